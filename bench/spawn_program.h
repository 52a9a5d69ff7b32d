// The program run once as a whole process, for the benchmarks that time runs
// of it: started in `dir` with `args`, standard output and error to
// /dev/null. 1 when it ended with exit code 0.
//
// BM_True, `true` run as a process the same way, is the yardstick of the
// times that the README and docs/ quote: each is given as so many times
// this, which holds on a machine of another speed or under another load far
// better than a time alone. A benchmark file registers it with
//   BENCHMARK(BM_True)->Unit(benchmark::kMillisecond)->UseRealTime();
#pragma once

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <string>
#include <utility>
#include <vector>

extern char** environ;

inline int SpawnProgram(const std::string& dir, std::vector<std::string> args,
                        std::string program) {
  std::vector<char*> argv;
  argv.push_back(program.data());
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addchdir_np(&actions, dir.c_str());
  pid_t pid = 0;
  int started = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (started != 0) return 0;
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

#ifdef GLY_PROGRAM
inline int SpawnProgram(const std::string& dir, std::vector<std::string> args) {
  return SpawnProgram(dir, std::move(args), GLY_PROGRAM);
}
#endif

// A process that does nothing. Timed by the clock (UseRealTime), not by this
// process's CPU time, which a spawned program hardly uses (else the library
// runs thousands of times more of them than it needs).
inline void BM_True(benchmark::State& state) {
  for (auto _ : state) {
    if (!SpawnProgram("/", {}, "/bin/true")) {
      state.SkipWithError("true failed");
      break;
    }
  }
}
