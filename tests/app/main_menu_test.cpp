// The main menu's actions and batch runs, as processes through the headless
// presenter, on the sample set JOIN.SYM; the status panel and the Optimize
// All display against golden screens.
#include <string>
#include <vector>

#include "app/glymorph.h"
#include "app/program_state.h"
#include "batch/batch.h"
#include "pc/host.h"
#include "settings/settings.h"
#include "symset/symbol_set.h"
#include "tests/app/program_fixture.h"

namespace {

// What optimizing JOIN.SYM must give, worked out by hand from the joining
// rules: one symbol for each case.
const char kJoinOptimized[] =
    "'1' 0 20 : M 10 10 D 10 0 D 0 0\n"
    "'2' 0 20 : M 10 10 D 0 0 D 10 0\n"
    "'3' 0 20 : M 0 10 D 0 0 D 10 0\n"
    "'4' 0 20 : M 10 10 D 10 0 D 0 0\n"
    "'C' 0 20 : M 20 0 D 15 5 D 10 0 D 5 5 D 0 0\n"
    "'D' 0 20 : M 0 0 D 10 0 D 10 10\n"
    "'L' 0 20 : M 0 0 D 0 10 D 10 10 D 10 0 D 0 0\n"
    "'M' 0 20 : M 15 5 D 5 5\n"
    "'N' 0 20 : M 0 0 D 10 10 M 20 0 D 10 -10\n"
    "'S' 0 20 : M 20 20 D 20 15 M 5 5 D 5 0 D 0 0\n";

// What planning JOIN.SYM for the pen must give, worked out by hand: each
// piece from its end nearest the origin (a tie for '3', whose ends are both
// 10 away), a closed loop entered at the origin; 'D', 'M' and 'N' need no
// fewer lifts and no less travel, and stay exactly as they were.
const char kJoinPlanned[] =
    "'1' 0 20 : M 0 0 D 10 0 D 10 10\n"
    "'2' 0 20 : M 10 0 D 0 0 D 10 10\n"
    "'3' 0 20 : M 0 10 D 0 0 D 10 0\n"
    "'4' 0 20 : M 0 0 D 10 0 D 10 10\n"
    "'C' 0 20 : M 0 0 D 5 5 D 10 0 D 15 5 D 20 0\n"
    "'D' 0 20 : D 0 0 D 10 0 D 10 10\n"
    "'L' 0 20 : M 0 0 D 10 0 D 10 10 D 0 10 D 0 0\n"
    "'M' 0 20 : M 5 5 M 5 5 D 15 5\n"
    "'N' 0 20 : M 0 0 D 10 10 M 20 0 D 10 -10\n"
    "'S' 0 20 : M 0 0 D 5 0 D 5 5 M 20 15 D 20 20\n";

// Every test starts with its own JOIN.SYM in a fresh scratch directory, so one that overwrites or
// edits the set can't affect the next.
class MainMenu : public Program {
 protected:
  void SetUp() override {
    // The base set-up has to run first, because it creates dir_, the target of the copy.
    Program::SetUp();
    fs::copy_file(std::string(GLY_SOURCE_DIR) + "/samples/JOIN.SYM", dir_ / "JOIN.SYM");
  }
  // The bytes symtext makes of a set's text.
  std::string Built(const std::string& text) {
    WriteFile(dir_ / "expected.txt", text);
    std::string command = std::string(GLY_SYMTEXT) + " build " + (dir_ / "expected.txt").string() +
                          " " + (dir_ / "expected.sym").string();
    // EXPECT rather than ASSERT, since a fatal assertion can't be used in a function that returns
    // a value.
    EXPECT_EQ(std::system(command.c_str()), 0);
    return ReadFile(dir_ / "expected.sym");
  }
};

// The set is named by keys alone, with no argument, so the panel can only come from the Input
// form.
TEST_F(MainMenu, InputLoadsTheSetAndThePanelShowsItsSymbols) {
  Result r = Run("<Enter>join<Enter><Snap:panel><Esc><Enter>", "");
  ASSERT_EQ(r.code, 0) << r.out << r.err;
  EXPECT_TRUE(MatchesGoldenScreen("status_panel_join", SnapshotScreen(Snap("panel"))));
}

// Down moves on from the typed name and Esc leaves the form before it is carried out. The golden
// screen differs from the loaded one, which tells keeping a name from reading its file.
TEST_F(MainMenu, EscAfterTypingANameKeepsTheNameButLoadsNothing) {
  Result r = Run("<Enter>join<Down><Esc><Snap:panel><Esc><Enter>", "");
  ASSERT_EQ(r.code, 0) << r.out << r.err;
  EXPECT_TRUE(MatchesGoldenScreen("status_panel_join_not_loaded", SnapshotScreen(Snap("panel"))));
}

// 200 is past the highest code, 127, so the form stays open under the message, and the first Enter
// only dismisses that. The field then shows 32 again, and typing 49 replaces it. The snapshot
// follows that Enter directly, so a confirming question would appear in it and break the golden
// match.
TEST_F(MainMenu, DeleteRefusesCodesOutsideTheSetAndDeletesWithoutAsking) {
  Result r =
      Run("d200<Enter><Snap:refused><Enter><Snap:kept>49<Enter><Snap:deleted><Esc><Enter>", "JOIN");
  ASSERT_EQ(r.code, 0) << r.out << r.err;
  std::vector<std::string> refused = Lines(Snap("refused"));
  ASSERT_GE(refused.size(), 25u);
  EXPECT_EQ(refused[1 + 22].rfind("\u2551 ERROR - Value must be < 128", 0), 0u) << refused[1 + 22];
  EXPECT_EQ(refused[1 + 4].rfind("\u2502 Number of symbol to delete:", 0), 0u)
      << "the form's frame is single while the message shows";
  std::vector<std::string> kept = Lines(Snap("kept"));
  ASSERT_GE(kept.size(), 25u);
  EXPECT_EQ(kept[1 + 4].rfind("\u2551 Number of symbol to delete: 32  ", 0), 0u)
      << "the field keeps its value: " << kept[1 + 4];
  EXPECT_TRUE(MatchesGoldenScreen("status_panel_join_49_deleted", SnapshotScreen(Snap("deleted"))));
}

// The exit question of a set with changes says so, one row taller; a set
// as it was read asks the question alone, and so does one brought back to
// its bytes (deleted and copied back from the file).
TEST_F(MainMenu, TheExitQuestionSaysWhenChangesAreNotSaved) {
  Result r =
      Run("<Esc><Snap:same><Esc>d49<Enter><Esc><Snap:changed><Esc>xjoin<Enter>49<Enter>49<Enter>"
          "<Esc><Snap:back><Enter>",
          "JOIN");
  ASSERT_EQ(r.code, 0) << r.out << r.err;
  for (const char* name : {"same", "back"}) {
    std::vector<std::string> rows = Lines(Snap(name));
    ASSERT_GE(rows.size(), 26u);
    EXPECT_EQ(rows[1 + 5].rfind("\u2551 Exit GLYMORPH? Yes  \u2551", 0), 0u) << name;
    EXPECT_EQ(rows[1 + 6].rfind("\u255a", 0), 0u) << name << ": " << rows[1 + 6];
  }
  std::vector<std::string> rows = Lines(Snap("changed"));
  ASSERT_GE(rows.size(), 26u);
  EXPECT_EQ(rows[1 + 5].rfind("\u2551 Exit GLYMORPH? Yes  \u2551", 0), 0u) << rows[1 + 5];
  EXPECT_EQ(rows[1 + 6].rfind("\u2551 Changes not saved   \u2551", 0), 0u) << rows[1 + 6];
  EXPECT_EQ(rows[1 + 7].rfind("\u255a", 0), 0u) << rows[1 + 7];
}

// Copy works within the loaded set, 49 to 97; Xtract takes code 76 from the named file and stores
// it as 120. Both targets lie outside JOIN's own codes, so the panel must gain two symbols.
TEST_F(MainMenu, CopyAndXtractFillOtherCodes) {
  Result r =
      Run("c49<Enter>97<Enter>xjoin<Enter>76<Enter>120<Enter><Snap:panel><Esc><Enter>", "JOIN");
  ASSERT_EQ(r.code, 0) << r.out << r.err;
  EXPECT_TRUE(MatchesGoldenScreen("status_panel_join_97_copied_120_extracted",
                                  SnapshotScreen(Snap("panel"))));
}

// Nothing is edited between load and save, so the two files must agree byte for byte. The typed
// "out" becomes OUT.SYM.
TEST_F(MainMenu, SaveWritesTheSetUnderTheOutputName) {
  Result r = Run("sout<Enter><Esc><Enter>", "JOIN");
  ASSERT_EQ(r.code, 0) << r.out << r.err;
  EXPECT_EQ(ReadFile(dir_ / "OUT.SYM"), ReadFile(dir_ / "JOIN.SYM"));
}

// The screen and the saved set are checked separately: the first covers the reported savings, the
// second the symbols themselves. The Enter after the snapshot leaves the display so that Save can
// be reached.
TEST_F(MainMenu, OptimizeAllShowsWhatEachSymbolSaved) {
  Result r = Run("oa<Enter><Snap:all><Enter>sout<Enter><Esc><Enter>", "JOIN");
  ASSERT_EQ(r.code, 0) << r.out << r.err;
  EXPECT_TRUE(MatchesGoldenScreen("optimize_all_join", SnapshotScreen(Snap("all"))));
  EXPECT_EQ(ReadFile(dir_ / "OUT.SYM"), Built(kJoinOptimized));
}

// After the refusal, Enter dismisses the message and Esc leaves the form, so the second "o"
// reaches the menu and not the number field. 67 is the code of 'C'.
TEST_F(MainMenu, OptimizeOneSymbolAndRefuseAnotherCode) {
  Result r = Run("o200<Enter><Snap:refused><Enter><Esc>o67<Enter>sout<Enter><Esc><Enter>", "JOIN");
  ASSERT_EQ(r.code, 0) << r.out << r.err;
  std::vector<std::string> refused = Lines(Snap("refused"));
  ASSERT_GE(refused.size(), 25u);
  EXPECT_EQ(refused[1 + 22].rfind("\u2551 ERROR - Value must be < 128", 0), 0u) << refused[1 + 22];
  std::string out = ReadFile(dir_ / "OUT.SYM");
  std::string join = ReadFile(dir_ / "JOIN.SYM");
  // Only 'C' changed: 8 records in, 5 out.
  EXPECT_EQ(out.size(), join.size() - 9);
}

// These runs get an empty key script. One that stopped to wait for a key would end with code 3, so
// the expected codes 0 and 1 also show that nothing was asked.
class Batch : public MainMenu {};

// The first name is the input and the second the output. The expected bytes are those of the
// menu's Optimize All, so both ways must give the same result.
TEST_F(Batch, OptimizesEverySymbolAndWritesTheOutputSet) {
  Result r = Run("", "JOIN OUT /action=o");
  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(r.out, "Normal Termination");
  EXPECT_EQ(ReadFile(dir_ / "OUT.SYM"), Built(kJoinOptimized));
}

TEST_F(Batch, PlansEverySymbolForThePenAndWritesTheOutputSet) {
  Result r = Run("", "JOIN OUT /action=p");
  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(r.out, "Normal Termination");
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(ReadFile(dir_ / "OUT.SYM"), Built(kJoinPlanned));
}

// The action may be a whole word in mixed case, not just its letter, and may come from the file
// beside the program. The lower-case output name is written as PLANNED.SYM.
TEST_F(Batch, PlanFromTheCommandFileSpelledOut) {
  WriteFile(bin_ / "GLYMORPH.CMD", "action=Plan\n");
  Result r = Run("", "join planned");
  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(r.out, "Normal Termination");
  EXPECT_EQ(ReadFile(dir_ / "PLANNED.SYM"), Built(kJoinPlanned));
}

// With one name for both sets, the result is right only if the input has been read before its file
// is replaced.
TEST_F(Batch, ActionFromTheCommandFileAndTheSameFileInAndOut) {
  WriteFile(bin_ / "GLYMORPH.CMD", "action=o\n");
  Result r = Run("", "join join");
  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(ReadFile(dir_ / "JOIN.SYM"), Built(kJoinOptimized));
}

TEST_F(Batch, MissingNamesEndBeforeAnythingIsWritten) {
  struct Case {
    const char* args;
    const char* out;
  };
  // The first three cases lack a name; the last is refused for its value, before missing names
  // matter. Both actions are tried without an output name, as each must make the same check.
  const Case cases[] = {
      {"/outname=out /action=o", "Fatal error - BATCH:  Missing input symbol file name"},
      {"JOIN /action=o", "Fatal error - BATCH:  Missing output symbol file name"},
      {"JOIN /action=p", "Fatal error - BATCH:  Missing output symbol file name"},
      {"/action=x", "Fatal error - Invalid argument: /action=x. Invalid value"},
  };
  for (const Case& c : cases) {
    Result r = Run("", c.args);
    EXPECT_EQ(r.code, 1) << c.args;
    EXPECT_EQ(r.out, c.out) << c.args;
    EXPECT_FALSE(fs::exists(dir_ / "OUT.SYM")) << c.args;
  }
}

// The old output isn't a valid set, just a marker: emptying or rewriting it would change the text.
// One input is absent and the other breaks off inside its first entry, so failure to open and
// failure to read are both covered.
TEST_F(Batch, AnInputSetThatCannotBeReadLeavesTheOutputAlone) {
  WriteFile(dir_ / "OUT.SYM", "SYM precious");
  WriteFile(dir_ / "BAD.SYM", "SYM\x41\x00");
  const std::pair<const char*, const char*> cases[] = {
      {"MISSING OUT /action=o", "Fatal error - Unable to open MISSING.SYM"},
      {"BAD OUT /action=o", "Fatal error - Unknown read error #1"},
  };
  for (const auto& [args, out] : cases) {
    Result r = Run("", args);
    EXPECT_EQ(r.code, 1) << args;
    EXPECT_EQ(r.out, out) << args;
    EXPECT_EQ(ReadFile(dir_ / "OUT.SYM"), "SYM precious") << args;
  }
}

// Argument parsing already refuses a value such as /action=x, so this calls RunBatch directly with
// the global set by hand. The state is reset first because no new process does it here.
// EXPECT_EXIT runs the call in a child process, which keeps the exit from ending the test program;
// the empty pattern accepts any error output.
TEST(BatchAction, AnUnknownActionValueIsFatal) {
  PcReset(Adapter::Vga);
  ResetProgramState();
  // 2 is the first value past the last action, p.
  for (int16_t action : {2, 5}) {
    g_action = action;
    EXPECT_EXIT(RunBatch(), ::testing::ExitedWithCode(1), "") << action;
  }
}

}  // namespace
