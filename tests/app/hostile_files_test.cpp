// Files that are not files where the program reads: a FIFO (which would
// block its open for ever) or a link to /dev/zero (a file without end) as
// the input set, the Xtract set, a command file or the help library. Each is refused as a
// missing file is, at once, and the run goes on or ends as it would then.
#include <sys/stat.h>

#include <string>
#include <vector>

#include "tests/app/program_fixture.h"
#include "tests/support/case_names.h"
#include "tests/support/sanitizer.h"

namespace {

struct HostileFile {
  const char* label;
  const char* where;  // the path under the scratch directory
  bool fifo;          // else a link to /dev/zero
  const char* args;
  const char* keys;
  int code;
  const char* out;
  const char* shown;  // on row 22 of the snapshot "shown"
};
std::ostream& operator<<(std::ostream& out, const HostileFile& c) {
  return out << c.label;
}

const HostileFile kHostileFiles[] = {
    {"InputSetFifo", "PIPE.SYM", true, "pipe", "<Snap:shown><Enter><Esc><Enter>", 0,
     "Normal Termination", "ERROR - Unable to open PIPE.SYM"},
    {"InputSetZero", "ZERO.SYM", false, "zero", "<Snap:shown><Enter><Esc><Enter>", 0,
     "Normal Termination", "ERROR - Unable to open ZERO.SYM"},
    {"XtractSetFifo", "PIPE.SYM", true, "",
     "xpipe<Enter><Enter><Enter><Snap:shown><Enter><Esc><Enter>", 0, "Normal Termination",
     "ERROR - Unable to open PIPE.SYM"},
    {"CommandFileFifo", "PIPE.CMD", true, "/cmd=pipe", "", 1,
     "Fatal error - Unable to open PIPE.CMD", nullptr},
    {"CommandFileZero", "ZERO.CMD", false, "/cmd=zero", "", 1,
     "Fatal error - Unable to open ZERO.CMD", nullptr},
    // The default command file is looked for and left out when it cannot
    // be read, as when it is missing.
    {"DefaultCommandFileZero", "bin/GLYMORPH.CMD", false, "", "<Esc><Enter>", 0,
     "Normal Termination", nullptr},
    {"HelpLibraryFifo", "bin/GLYMORPH.HLB", true, "", "<F1><Snap:shown><Esc><Esc><Enter>", 0,
     "Normal Termination", "ERROR - Missing help file"},
};

class HostileFileRun : public Program, public ::testing::WithParamInterface<HostileFile> {};

TEST_P(HostileFileRun, IsRefusedAtOnceAsAMissingFileIs) {
  const HostileFile& c = GetParam();
  fs::path path = dir_ / c.where;
  fs::remove(path);
  if (c.fifo) {
    ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
  } else {
    fs::create_symlink("/dev/zero", path);
  }
  // A run that blocks or spins is ended by timeout (code 124).
  Result r = Run(c.keys, c.args, "vga", "timeout 20 ");
  EXPECT_EQ(r.code, c.code) << r.out << r.err;
  EXPECT_EQ(r.out, c.out);
  if (c.shown) {
    std::vector<std::string> lines = Lines(Snap("shown"));
    ASSERT_GE(lines.size(), 26u);
    EXPECT_NE(lines[1 + 22].find(c.shown), std::string::npos) << lines[1 + 22];
  }
}

INSTANTIATE_TEST_SUITE_P(Program, HostileFileRun, ::testing::ValuesIn(kHostileFiles),
                         PrintedCaseName());

// A key script is a plain file of at most 16 MiB: a FIFO (which blocked),
// /dev/zero (which took a gigabyte in a second), a directory or a larger
// file end the run at once with exit code 2 and the reason.
struct HostileScript {
  const char* label;
  void (*make)(const fs::path& path);
  const char* reason;  // after "glymorph: "
};
std::ostream& operator<<(std::ostream& out, const HostileScript& c) {
  return out << c.label;
}

const HostileScript kHostileScripts[] = {
    {"Fifo", [](const fs::path& path) { ASSERT_EQ(mkfifo(path.c_str(), 0600), 0); },
     "key script bad.keys is not a plain file"},
    {"DevZero", [](const fs::path& path) { fs::create_symlink("/dev/zero", path); },
     "key script bad.keys is not a plain file"},
    {"Directory", [](const fs::path& path) { fs::create_directory(path); },
     "key script bad.keys is not a plain file"},
    {"Larger",
     [](const fs::path& path) {
       WriteFile(path, "");
       fs::resize_file(path, (16u << 20) + 1);
     },
     "key script bad.keys is larger than 16 MiB"},
    {"Missing", [](const fs::path&) {}, "cannot read key script bad.keys"},
};

class HostileScriptRun : public Program, public ::testing::WithParamInterface<HostileScript> {};

TEST_P(HostileScriptRun, EndsTheRunWithCode2AndTheReason) {
  const HostileScript& c = GetParam();
  fs::path path = dir_ / "bad.keys";
  c.make(path);
  std::string command = "cd " + dir_.string() + " && timeout 20 " + (bin_ / "glymorph").string() +
                        " --screen=none --keys=bad.keys >out.txt 2>err.txt";
  int status = std::system(command.c_str());
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 2);
  EXPECT_EQ(ReadFile(dir_ / "out.txt"), "");
  EXPECT_EQ(ReadFile(dir_ / "err.txt"), std::string("glymorph: ") + c.reason + "\n");
}

INSTANTIATE_TEST_SUITE_P(Program, HostileScriptRun, ::testing::ValuesIn(kHostileScripts),
                         PrintedCaseName());

// The program takes its default command file from its own folder, however
// long that folder's path or whether /proc is there, and never from the
// current folder: a command file there with action=o and an outname would
// overwrite a set.
class OwnFolder : public Program {
 protected:
  // A folder for the program whose path is longer than a DOS path and than
  // the 251 bytes that once made the program give up looking for it.
  void Deepen() {
    fs::path deep = dir_ / std::string(120, 'd') / std::string(120, 'e') / std::string(60, 'f');
    fs::create_directories(deep);
    fs::copy_file(bin_ / "glymorph", deep / "glymorph");
    fs::permissions(deep / "glymorph", fs::perms::owner_all);
    bin_ = deep;
  }
  // Its own command file batch-optimizes IN into OWN; the current folder's
  // into LOST.
  void CommandFiles() {
    fs::copy_file(fs::path(GLY_SOURCE_DIR) / "samples/DEMO.SYM", dir_ / "IN.SYM");
    WriteFile(bin_ / "GLYMORPH.CMD", "action=o\ninname=\"IN\"\noutname=\"OWN\"\n");
    WriteFile(dir_ / "GLYMORPH.CMD", "action=o\ninname=\"IN\"\noutname=\"LOST\"\n");
  }
  void ExpectOwnCommandFileRead(const Result& r) {
    EXPECT_EQ(r.code, 0) << r.out << r.err;
    EXPECT_TRUE(fs::exists(dir_ / "OWN.SYM")) << "its own command file was not read";
    EXPECT_FALSE(fs::exists(dir_ / "LOST.SYM")) << "the current folder's command file was read";
  }
};

TEST_F(OwnFolder, IsFoundHoweverLongItsPath) {
  Deepen();
  ASSERT_GT(bin_.string().size(), 251u);
  CommandFiles();
  ExpectOwnCommandFileRead(Run("", ""));
}

TEST_F(OwnFolder, IsFoundWithoutProc) {
  if (geteuid() != 0 || std::system("unshare --mount true 2>/dev/null") != 0) {
    GTEST_SKIP() << "hiding /proc needs root and unshare";
  }
  if (GLY_UNDER_ASAN)
    GTEST_SKIP() << "the sanitizer's runtime reads its options and checks leaks through /proc";
  CommandFiles();
  ExpectOwnCommandFileRead(Run(
      "", "", "vga", "unshare --mount sh -c 'mount -t tmpfs none /proc && exec \"$0\" \"$@\"' "));
}

// A FIFO named like a presenter's module is not opened (the open would wait
// for ever): the run ends at once naming it.
TEST_F(OwnFolder, AModuleThatIsNoPlainFileIsNotOpened) {
  ASSERT_EQ(mkfifo((bin_ / "glymorph-window.so").c_str(), 0600), 0);
  std::string command =
      "cd " + dir_.string() + " && timeout 20 env -u DISPLAY -u WAYLAND_DISPLAY " +
      (bin_ / "glymorph").string() + " --screen=window </dev/null >out.txt 2>err.txt";
  int status = std::system(command.c_str());
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 2);
  EXPECT_EQ(ReadFile(dir_ / "err.txt"), "glymorph: the window presenter cannot be loaded: " +
                                            (bin_ / "glymorph-window.so").string() +
                                            " is not a plain file\n");
}

}  // namespace
