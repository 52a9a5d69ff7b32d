// Batch runs as whole processes: loading, optimizing or planning and saving
// a full set (96 symbols of 127 records, every stroke sharing its ends with
// others), and planning a full set of separate lines, the planner's hardest
// (63 pieces a symbol: too many for its exact search), next to the program
// started and ended with no work.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench/spawn_program.h"

namespace {

std::string g_dir;
// The same sets in memory (tmpfs), where a sync waits for no disk: the
// program's own time beside the disk's.
std::string g_memory_dir;

// A full set: each symbol is a zigzag cut into strokes of two points whose
// ends meet, so that the joining pass has the most to do.
void WriteFullSet(const std::string& path) {
  std::string bytes = "SYM";
  for (int code = 32; code <= 127; ++code) {
    bytes += static_cast<char>(code);
    bytes += static_cast<char>(0);
    bytes += static_cast<char>(21);
    bytes += static_cast<char>(127);
    for (int k = 0; k < 127; ++k) {
      int stroke = k / 2, end = k % 2;
      int point = stroke + end;
      bytes += static_cast<char>(point % 64 - 32);
      bytes += static_cast<char>((point * 7) % 50 - 25);
      bytes += static_cast<char>(end ? 2 : 3);
    }
  }
  std::ofstream(path, std::ios::binary) << bytes;
}

// A full set of separate lines: each symbol 63 lines with 126 different
// ends, scattered over the grid, and a last lone move.
void WriteSeparateSet(const std::string& path) {
  std::string bytes = "SYM";
  for (int code = 32; code <= 127; ++code) {
    bytes += static_cast<char>(code);
    bytes += static_cast<char>(0);
    bytes += static_cast<char>(21);
    bytes += static_cast<char>(127);
    for (int k = 0; k < 127; ++k) {
      // 127 points of a 13 x 13 grid, in an order that jumps about.
      int point = (k * 37 + code) % 169;
      bytes += static_cast<char>((point % 13) * 9 - 54);
      bytes += static_cast<char>((point / 13) * 9 - 54);
      bytes += static_cast<char>(k % 2 == 0 ? 3 : 2);
    }
  }
  std::ofstream(path, std::ios::binary) << bytes;
}

// The sets go with the benchmark's end: those in memory would stay in it.
struct RemoveSets {
  ~RemoveSets() {
    std::error_code ignored;
    if (!g_dir.empty()) std::filesystem::remove_all(g_dir, ignored);
    if (!g_memory_dir.empty()) std::filesystem::remove_all(g_memory_dir, ignored);
  }
} g_remove_sets;

void Setup() {
  if (!g_dir.empty()) return;
  char templ[] = "/tmp/gly-batch-bench-XXXXXX";
  if (!mkdtemp(templ)) std::abort();
  g_dir = templ;
  WriteFullSet(g_dir + "/FULL.SYM");
  WriteSeparateSet(g_dir + "/LINES.SYM");
  std::ofstream(g_dir + "/EMPTY.SYM", std::ios::binary) << "SYM";
  char memory_templ[] = "/dev/shm/gly-batch-bench-XXXXXX";
  if (mkdtemp(memory_templ)) {
    g_memory_dir = memory_templ;
    WriteFullSet(g_memory_dir + "/FULL.SYM");
  }
}

void RunProgram(benchmark::State& state, const std::vector<std::string>& args,
                const std::string* dir = &g_dir) {
  Setup();
  if (dir->empty()) {
    state.SkipWithError("no directory for the sets");
    return;
  }
  for (auto _ : state) {
    if (!SpawnProgram(*dir, args)) {
      state.SkipWithError("the program failed");
      break;
    }
  }
}

// The floor of any run: a process that does nothing (true, from
// bench/spawn_program.h), beside which a batch run's start is measured.
// Every run here is timed by the clock, as BM_True is.
BENCHMARK(BM_True)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ProgramWithNoWork(benchmark::State& state) {
  RunProgram(state, {"--version"});
}
BENCHMARK(BM_ProgramWithNoWork)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_BatchOfAnEmptySet(benchmark::State& state) {
  RunProgram(state, {"--screen=none", "EMPTY", "OUT", "/action=o"});
}
BENCHMARK(BM_BatchOfAnEmptySet)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_BatchOfAFullSet(benchmark::State& state) {
  RunProgram(state, {"--screen=none", "FULL", "OUT", "/action=o"});
}
BENCHMARK(BM_BatchOfAFullSet)->Unit(benchmark::kMillisecond)->UseRealTime();

// In memory: what is left when the safe save's two syncs cost nothing.
void BM_BatchOfAFullSetInMemory(benchmark::State& state) {
  RunProgram(state, {"--screen=none", "FULL", "OUT", "/action=o"}, &g_memory_dir);
}
BENCHMARK(BM_BatchOfAFullSetInMemory)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_PlanBatchOfAFullSet(benchmark::State& state) {
  RunProgram(state, {"--screen=none", "FULL", "OUT", "/action=p"});
}
BENCHMARK(BM_PlanBatchOfAFullSet)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_PlanBatchOfAFullSetOfSeparateLines(benchmark::State& state) {
  RunProgram(state, {"--screen=none", "LINES", "OUT", "/action=p"});
}
BENCHMARK(BM_PlanBatchOfAFullSetOfSeparateLines)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
