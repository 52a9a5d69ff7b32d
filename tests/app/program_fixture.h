// The program run as a process through the headless presenter, for the
// whole-program tests; their screens are compared with golden text files
// (tests/support/golden.h).
#pragma once

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/golden.h"
#include "tests/support/harness.h"

namespace fs = std::filesystem;

struct Result {
  int code;
  std::string out, err;
};

class Program : public ::testing::Test {
 protected:
  void SetUp() override {
    char templ[] = "/tmp/gly-program-XXXXXX";
    ASSERT_NE(mkdtemp(templ), nullptr);
    dir_ = templ;
    // A copy of the program, so that its own command file can lie beside it.
    bin_ = dir_ / "bin";
    fs::create_directory(bin_);
    fs::copy_file(GLY_PROGRAM, bin_ / "glymorph");
    fs::permissions(bin_ / "glymorph", fs::perms::owner_all);
    // Its help library goes with it, as an installation puts it beside it.
    fs::path help = fs::path(GLY_PROGRAM).parent_path() / "GLYMORPH.HLB";
    if (fs::exists(help)) fs::copy_file(help, bin_ / "GLYMORPH.HLB");
  }
  void TearDown() override { fs::remove_all(dir_); }

  // `before` goes in front of the program in the same shell command (a
  // ulimit, a timeout).
  Result Run(const std::string& keys, const std::string& args, const std::string& adapter = "vga",
             const std::string& before = "") {
    WriteFile(dir_ / "t.keys", keys);
    std::string command = "cd " + dir_.string() + " && " + before + (bin_ / "glymorph").string() +
                          " --screen=none --adapter=" + adapter + " --keys=t.keys " + args +
                          " >out.txt 2>err.txt";
    int status = std::system(command.c_str());
    return Result{WIFEXITED(status) ? WEXITSTATUS(status) : -1, ReadFile(dir_ / "out.txt"),
                  ReadFile(dir_ / "err.txt")};
  }
  std::string Snap(const std::string& name) { return ReadFile(dir_ / (name + ".txt")); }

  fs::path dir_, bin_;
};
