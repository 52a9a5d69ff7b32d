// The command line read in this process: set names, settings and their
// order.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/glymorph.h"
#include "app/program_state.h"
#include "graphics/graphics.h"
#include "pc/dos.h"
#include "pc/host.h"
#include "screen/text_screen.h"
#include "settings/settings.h"
#include "symset/symbol_set.h"
#include "tests/support/harness.h"

namespace {

// Keeps a command line in the shape main receives: a list {"one", "two"} gives argc 3 and four
// pointers, the last one null. The pointers refer into strings, so the object must outlive their
// use.
struct Args {
  explicit Args(std::vector<std::string> list) : strings(std::move(list)) {
    // The program's word goes in before any pointer is taken, since an insertion moves the strings
    // and would leave earlier pointers dangling.
    strings.insert(strings.begin(), "glymorph");
    for (std::string& s : strings) pointers.push_back(s.data());
    pointers.push_back(nullptr);
  }
  int argc() const { return static_cast<int>(strings.size()); }
  std::vector<std::string> strings;
  std::vector<char*> pointers;
};

class CommandLine : public ::testing::Test {
 protected:
  // The settings are globals that outlive a test, so each test starts by putting them back.
  void SetUp() override {
    PcReset(Adapter::Vga);
    ResetProgramState();
  }
  void Read(std::vector<std::string> list) {
    Args args(std::move(list));
    ReadCommandLine(args.argc(), args.pointers.data());
  }
};

// The middle name ends up in neither place: "two" is passed over.
TEST_F(CommandLine, FirstSetIsTheInputAndTheLastOneTheOutput) {
  Read({"one", "two", "three"});
  EXPECT_STREQ(g_symbols.input_name, "ONE.SYM");
  EXPECT_STREQ(g_symbols.output_name, "THREE.SYM");
}

TEST_F(CommandLine, SettingsTakeSlashOrDashAndKeysInAnyCase) {
  Read({"-SCRTYPE=e", "/co2=7", "/inname=demo", "out.x"});
  EXPECT_EQ(g_scrtype, 2);
  EXPECT_EQ(co2, 7);
  EXPECT_STREQ(g_symbols.input_name, "DEMO.SYM");
  EXPECT_STREQ(g_symbols.output_name, "OUT.X") << "an inname makes the first set the output";
}

// EXPECT_EXIT runs its statement in a child process, so the exit does not end the test run.
TEST_F(CommandLine, AnAbsolutePathIsASetNameAndASlashWordAnOption) {
  Read({"/home/user/sets/demo", "/tmp/out.sym"});
  EXPECT_STREQ(g_symbols.input_name, "/HOME/USER/SETS/DEMO.SYM");
  EXPECT_STREQ(g_symbols.output_name, "/TMP/OUT.SYM");
  EXPECT_EXIT(Read({"/co1"}), ::testing::ExitedWithCode(1), "");
}

TEST_F(CommandLine, LaterSettingsWin) {
  Read({"/co1=3", "-co1=4"});
  EXPECT_EQ(co1, 4);
}

TEST_F(CommandLine, ErrorsEndTheProgram) {
  EXPECT_EXIT(Read({"/co1"}), ::testing::ExitedWithCode(1), "");
  EXPECT_EXIT(Read({"/colour=3"}), ::testing::ExitedWithCode(1), "");
}

// When the program cannot know its own folder it reads no default command
// file and finds no help library: files of those names in the current
// folder are somebody else's (one with action=o and an outname would
// overwrite a set).
TEST_F(CommandLine, WithoutItsOwnFolderNoDefaultFileIsTaken) {
  // A writable array, because mkdtemp puts the real name in place of the X's.
  char templ[] = "/tmp/gly-cwd-XXXXXX";
  ASSERT_NE(mkdtemp(templ), nullptr);
  std::string dir = templ;
  WriteFile(dir + "/GLYMORPH.CMD", "co2=5\n");
  WriteFile(dir + "/GLYMORPH.HLB", std::string(1024, '\0'));
  // The current folder belongs to the whole process, so it is put back before the checks and
  // before its removal.
  std::string before = std::filesystem::current_path();
  std::filesystem::current_path(dir);
  DosForgetProgramPath();
  Read({});
  std::filesystem::current_path(before);
  std::filesystem::remove_all(dir);
  EXPECT_STREQ(g_startup.command_file, "");
  EXPECT_STREQ(g_startup.help_library, "");
  EXPECT_STREQ(g_default_command_file, "");
  EXPECT_EQ(co2, 112) << "the current folder's GLYMORPH.CMD was read";
}

}  // namespace
