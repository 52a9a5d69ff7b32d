// Runs with nobody to answer: the program started without a terminal and
// without a key script (from a script, a cron job). A batch run answers its
// message boxes itself, on standard error, and goes on; a load that fails
// stays fatal; an interactive run says that nobody can answer and ends at
// once, leaving no file behind.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <string>
#include <vector>

#include "tests/app/program_fixture.h"

namespace {

class Unattended : public Program {
 protected:
  // The program in the scratch directory without --keys, its standard input
  // not a terminal, no display.
  Result RunAlone(const std::string& args) {
    std::string command = "cd " + dir_.string() + " && env -u DISPLAY -u WAYLAND_DISPLAY " +
                          (bin_ / "glymorph").string() + " " + args +
                          " </dev/null >out.txt 2>err.txt";
    int status = std::system(command.c_str());
    return Result{WIFEXITED(status) ? WEXITSTATUS(status) : -1, ReadFile(dir_ / "out.txt"),
                  ReadFile(dir_ / "err.txt")};
  }
  std::vector<std::string> Names() {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir_)) {
      std::string name = entry.path().filename().string();
      if (name != "out.txt" && name != "err.txt" && name != "bin") names.push_back(name);
    }
    std::sort(names.begin(), names.end());
    return names;
  }
};

// Two entries of code 65: the load warns "OPENSYM - freeing pointer" and
// goes to its end, the later entry winning.
const std::string kSecondA("A\x00\x06\x01\x02\x02\x03", 7);
const std::string kTwice =
    std::string("SYM") + std::string("A\x00\x04\x01\x01\x01\x03", 7) + kSecondA;

TEST_F(Unattended, BatchRunAnswersItsWarningsAndWritesItsOutput) {
  WriteFile(dir_ / "TWICE.SYM", kTwice);
  Result r = RunAlone("TWICE OUT /action=o");
  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(r.out, "Normal Termination");
  EXPECT_EQ(r.err, "glymorph: ERROR - OPENSYM - freeing pointer\n");
  EXPECT_EQ(ReadFile(dir_ / "OUT.SYM"),
            std::string("SYM") + std::string("A\x00\x06\x01\x02\x02\x03", 7));
}

TEST_F(Unattended, BatchRunWithAUserShowsTheWarningAndGoesOn) {
  WriteFile(dir_ / "TWICE.SYM", kTwice);
  Result r = Run("<Snap:warned><Enter>", "TWICE OUT /action=o");
  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(r.out, "Normal Termination");
  std::vector<std::string> rows = Lines(Snap("warned"));
  ASSERT_GT(rows.size(), 23u);
  EXPECT_NE(rows[23].find("ERROR - OPENSYM - freeing pointer"), std::string::npos) << rows[23];
  EXPECT_TRUE(fs::exists(dir_ / "OUT.SYM"));
}

TEST_F(Unattended, BatchRunWhoseLoadFailsStaysFatalAndWritesNothing) {
  WriteFile(dir_ / "OUT.SYM", "SYM precious");
  // A warning first (code 65 twice), then an entry cut short.
  WriteFile(dir_ / "CUT.SYM", kTwice + std::string("B\x00\x04\x02\x01", 5));
  Result r = RunAlone("CUT OUT /action=o");
  EXPECT_EQ(r.code, 1);
  EXPECT_EQ(r.out, "Fatal error - Too few records read");
  EXPECT_EQ(r.err, "glymorph: ERROR - OPENSYM - freeing pointer\n");
  EXPECT_EQ(ReadFile(dir_ / "OUT.SYM"), "SYM precious");
}

TEST_F(Unattended, InteractiveRunSaysNobodyCanAnswerAndLeavesNoFile) {
  Result r = RunAlone("");
  EXPECT_EQ(r.code, 3);
  EXPECT_EQ(r.err, "glymorph: no terminal and no key script (--keys): nobody to answer\n");
  EXPECT_TRUE(Names().empty()) << "no snapshot without a key script";
  // With a snapshot directory named, the last screen is kept there.
  fs::create_directory(dir_ / "snaps");
  r = RunAlone("--snap-dir=snaps");
  EXPECT_EQ(r.code, 3);
  EXPECT_TRUE(fs::exists(dir_ / "snaps" / "exhausted.txt"));
}

}  // namespace
