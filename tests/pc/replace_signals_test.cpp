// A file replaced whole and a signal that ends the process in the middle:
// SIGINT, SIGTERM and SIGHUP remove the temporary file and end the process
// as the signal would, through the action that was the signal's before (a
// presenter's, which gives the terminal back); the old file stays as it
// was. A signal that was ignored stays ignored.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "pc/dos.h"
#include "pc/host.h"

namespace {

namespace fs = std::filesystem;

std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The names in `dir`.
std::vector<std::string> Names(const fs::path& dir) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir)) names.push_back(entry.path().filename());
  std::sort(names.begin(), names.end());
  return names;
}

const char* g_marker = nullptr;

// An action of the signal's from before: it marks that it ran, then ends
// the process by the signal.
void MarkAndEnd(int sig) {
  int fd = open(g_marker, O_WRONLY | O_CREAT | O_TRUNC, 0600);
  if (fd >= 0) close(fd);
  std::signal(sig, SIG_DFL);
  raise(sig);
}

class ReplaceSignals : public ::testing::TestWithParam<int> {
 protected:
  void SetUp() override {
    char templ[] = "/tmp/gly-replace-signals-XXXXXX";
    ASSERT_NE(mkdtemp(templ), nullptr);
    dir_ = templ;
    std::ofstream(dir_ / "OLD.TXT") << "old";
    marker_ = (dir_ / "marker").string();
    PcReset(Adapter::Vga);
  }
  void TearDown() override { fs::remove_all(dir_); }

  fs::path dir_;
  std::string marker_;
};

TEST_P(ReplaceSignals, TheTemporaryFileGoesAndTheSignalEndsTheProcess) {
  const int sig = GetParam();
  std::string target = (dir_ / "OLD.TXT").string();
  EXPECT_EXIT(
      {
        g_marker = marker_.c_str();
        std::signal(sig, MarkAndEnd);
        DosReplacement file;
        if (!DosReplaceBegin(&file, target.c_str())) std::_Exit(3);
        std::string text(1 << 20, 'n');
        DosReplaceWrite(&file, text.data(), text.size());
        if (Names(dir_).size() != 2) std::_Exit(4);  // the temporary file is there
        raise(sig);
        std::_Exit(5);
      },
      ::testing::KilledBySignal(sig), "");
  EXPECT_EQ(Names(dir_), (std::vector<std::string>{"OLD.TXT", "marker"}))
      << "the temporary file stays, or the action from before did not run";
  EXPECT_EQ(ReadAll(dir_ / "OLD.TXT"), "old");
}

INSTANTIATE_TEST_SUITE_P(Signals, ReplaceSignals, ::testing::Values(SIGINT, SIGTERM, SIGHUP),
                         [](const ::testing::TestParamInfo<int>& info) {
                           return std::string(info.param == SIGINT    ? "SIGINT"
                                              : info.param == SIGTERM ? "SIGTERM"
                                                                      : "SIGHUP");
                         });

TEST_F(ReplaceSignals, AnIgnoredSignalStaysIgnoredAndTheActionsComeBack) {
  std::string target = (dir_ / "OLD.TXT").string();
  std::signal(SIGINT, SIG_IGN);
  struct sigaction before {};
  sigaction(SIGTERM, nullptr, &before);
  DosReplacement file;
  ASSERT_EQ(DosReplaceBegin(&file, target.c_str()), 1);
  DosReplaceWriteText(&file, "new");
  raise(SIGINT);
  ASSERT_EQ(DosReplaceCommit(&file), 1);
  EXPECT_EQ(ReadAll(dir_ / "OLD.TXT"), "new");
  struct sigaction after {};
  sigaction(SIGINT, nullptr, &after);
  EXPECT_EQ(after.sa_handler, SIG_IGN);
  sigaction(SIGTERM, nullptr, &after);
  EXPECT_EQ(after.sa_handler, before.sa_handler) << "the action from before is back";
  std::signal(SIGINT, SIG_DFL);
}

}  // namespace
