// The Alter screen through key scripts: every command's effect on the
// records and widths, the pending and cancelled moves and insertions, the
// steps to other symbols and the ends of the screen; the bottom text row and
// the records listing; the figures drawn in exclusive-or mode, so that the
// cross moved away and back, or a change and its undoing, leave the video
// memory exactly as it was; and the highlighted segment of an insertion.
#include "editor/symbol_editor.h"

#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "editor/record_list.h"
#include "pc/machine.h"
#include "tests/editor/editor_fixture.h"

namespace {

using namespace editor_test;

constexpr int kCode = 65;
constexpr int kVgaTextRow = 29;

std::string Repeat(const std::string& keys, int times) {
  std::string text;
  for (int k = 0; k < times; ++k) text += keys;
  return text;
}

class AlterTest : public ::testing::Test {
 protected:
  void TearDown() override { StopMachine(); }
};

// --- what the commands do to the set ---------------------------------------------------

// One session of the screen on symbol `code` with widths `left` and
// `right`. What a case leaves out stays as the screen opened with it: the
// caller's code, the records, the widths; and no beep. Every field has a
// default so that a case names only what it needs.
struct SessionCase {
  const char* name;
  int code = kCode;
  int left = 0, right = 20;
  Recs before = {};
  std::string keys = {};
  // The caller's variable afterwards, and the symbol whose records `after`
  // gives.
  std::optional<int> code_after = std::nullopt;
  std::optional<Recs> after = std::nullopt;
  std::optional<int> left_after = std::nullopt, right_after = std::nullopt;  // of symbol `code`
  int beeps = 0;
};
void PrintTo(const SessionCase& c, std::ostream* out) {
  *out << c.name;
}
class SessionTest : public AlterTest, public ::testing::WithParamInterface<SessionCase> {};

TEST_P(SessionTest, ChangesTheSetAsTheKeysSay) {
  const SessionCase& c = GetParam();
  StartMachine(c.keys);
  Define(c.code, c.left, c.right, c.before);
  int beeps = SpeakerBeeps();
  int code = c.code;
  EXPECT_EQ(RunAlterScreen(code), 1);
  const int code_after = c.code_after.value_or(c.code);
  EXPECT_EQ(code, code_after);
  EXPECT_EQ(Records(code_after), c.after.value_or(c.before));
  EXPECT_EQ(g_symbols.slots[c.code].left, c.left_after.value_or(c.left));
  EXPECT_EQ(g_symbols.slots[c.code].right, c.right_after.value_or(c.right));
  EXPECT_EQ(SpeakerBeeps() - beeps, c.beeps);
  // Back in the text mode with everything given back.
  EXPECT_EQ(GetDisplayView().mode, 3);
  EXPECT_EQ(g_graphics.XorMode, 0);
  EXPECT_EQ(g_messages.graphics_screen, 0);
}

const Recs kLine = {{0, 0, M}, {4, 0, D}};
const Recs kTwiceOnOrigin = {{0, 0, M}, {4, 0, D}, {0, 0, D}};
const Recs kCorner = {{0, 0, M}, {10, 0, D}, {10, 10, D}};
const Recs kMovesOnly = {{0, 0, M}, {4, 0, M}};

INSTANTIATE_TEST_SUITE_P(
    Keys, SessionTest,
    ::testing::Values(
        SessionCase{.name = "StartAndDraw",
                    .keys = "<Right><Right>s<Up><Up><Up>d<Right>D<Esc>",
                    .after = Recs{{2, 0, M}, {2, 3, D}, {3, 3, D}}},
        SessionCase{.name = "DrawOnAnEmptySymbolRecordsAMove",
                    .keys = "<Up>d<Esc>",
                    .after = Recs{{0, 1, M}}},
        SessionCase{.name = "StartOrDrawOnTheLastPointDoNothing",
                    .before = kLine,
                    .keys = Repeat("<Right>", 4) + "sSdD<Esc>"},
        SessionCase{.name = "StartOnAnEarlierPointAdds",
                    .before = kLine,
                    .keys = "s<Esc>",
                    .after = Recs{{0, 0, M}, {4, 0, D}, {0, 0, M}}},
        SessionCase{.name = "DrawGoesOnFromAMove",
                    .before = kMovesOnly,
                    .keys = "<Up>d<Esc>",
                    .after = Recs{{0, 0, M}, {4, 0, M}, {0, 1, D}}},
        SessionCase{.name = "RemoveTakesTheLastRecordOnTheCursor",
                    .before = kTwiceOnOrigin,
                    .keys = "r<Esc>",
                    .after = kLine},
        SessionCase{.name = "RemoveTwiceReachesTheEarlierRecord",
                    .before = kTwiceOnOrigin,
                    .keys = "rR<Esc>",
                    .after = Recs{{4, 0, D}}},
        SessionCase{.name = "RemoveWithNothingOnTheCursorBeeps",
                    .before = kLine,
                    .keys = "<Up>r<Esc>",
                    .beeps = 1},
        SessionCase{.name = "ToggleFlipsTheLastRecordOnTheCursor",
                    .before = kTwiceOnOrigin,
                    .keys = "t<Esc>",
                    .after = Recs{{0, 0, M}, {4, 0, D}, {0, 0, M}}},
        SessionCase{.name = "MoveTakesTheLastRecordOnTheSource",
                    .before = kTwiceOnOrigin,
                    .keys = "m<Right><Up><Up>M<Esc>",
                    .after = Recs{{0, 0, M}, {4, 0, D}, {1, 2, D}}},
        SessionCase{.name = "MoveCancelledByEnter",
                    .before = kTwiceOnOrigin,
                    .keys = "m<Right><Enter><Esc>"},
        // The first Esc only cancels: the editor is still open for "s".
        SessionCase{.name = "MoveCancelledByEscStaysOpen",
                    .before = kLine,
                    .keys = "m<Right><Esc>s<Esc>",
                    .after = Recs{{0, 0, M}, {4, 0, D}, {1, 0, M}}},
        SessionCase{
            .name = "MoveCancelledByAnotherCommand", .before = kLine, .keys = "m<Right>s<Esc>"},
        SessionCase{.name = "InsertGoesBetweenKAndKPlusOne",
                    .before = kCorner,
                    .keys = Repeat("<Right>", 5) + "<Up>i<Up><Up>I<Esc>",
                    .after = Recs{{0, 0, M}, {5, 3, D}, {10, 0, D}, {10, 10, D}}},
        SessionCase{.name = "InsertIntoTheNearestSegment",
                    .before = kCorner,
                    .keys = Repeat("<Right>", 9) + Repeat("<Up>", 6) + "i<Right><Right>i<Esc>",
                    .after = Recs{{0, 0, M}, {10, 0, D}, {11, 6, D}, {10, 10, D}}},
        SessionCase{
            .name = "InsertCancelledByEnter", .before = kCorner, .keys = "i<Up><Enter><Esc>"},
        // "M" cancels the insertion and starts nothing: "s" then adds.
        SessionCase{.name = "InsertCancelledByMove",
                    .before = kCorner,
                    .keys = "im<Up>s<Esc>",
                    .after = Recs{{0, 0, M}, {10, 0, D}, {10, 10, D}, {0, 1, M}}},
        SessionCase{.name = "MoveCancelledByInsert",
                    .before = kCorner,
                    .keys = "m<Up>i<Up>s<Esc>",
                    .after = Recs{{0, 0, M}, {10, 0, D}, {10, 10, D}, {0, 2, M}}},
        SessionCase{.name = "InsertOnMovesOnlyBeepsAndStaysIdle",
                    .before = kMovesOnly,
                    .keys = "i<Right>s<Esc>",
                    .after = Recs{{0, 0, M}, {4, 0, M}, {1, 0, M}},
                    .beeps = 1},
        SessionCase{.name = "WidthsTyped",
                    .before = kLine,
                    .keys = "w200<Enter>5<Enter><Esc>",
                    .left_after = -56,
                    .right_after = 5},
        SessionCase{.name = "WidthsUnreadableLeaveTheWidth",
                    .before = kLine,
                    .keys = "w-3<Enter>-<Enter><Esc>",
                    .left_after = -3},
        SessionCase{.name = "WidthsEscAtTheFirstPrompt", .before = kLine, .keys = "w12<Esc><Esc>"},
        SessionCase{.name = "WidthsEscAtTheSecondKeepsTheFirst",
                    .before = kLine,
                    .keys = "w7<Enter>3<Esc><Esc>",
                    .left_after = 7},
        SessionCase{.name = "WidthsBackspace",
                    .before = kLine,
                    .keys = "w12<Backspace>3<Enter><Backspace><Enter><Esc>",
                    .left_after = 13,
                    .beeps = 1},
        SessionCase{.name = "WidthsOtherKeysBeep",
                    .before = kLine,
                    .keys = "w1x2<Up><Enter><Enter><Esc>",
                    .left_after = 12,
                    .beeps = 2},
        SessionCase{.name = "WidthsAtMostFifteenCharacters",
                    .left = 5,
                    .before = kLine,
                    .keys = "w" + std::string(15, '0') + "7<Enter><Enter><Esc>",
                    .left_after = 0,
                    .beeps = 1},
        SessionCase{.name = "WidthsKeepTheLowEightBits",
                    .before = kLine,
                    .keys = "w99999999999<Enter>-129<Enter><Esc>",
                    .left_after = -1,
                    .right_after = 127},
        // The editor starts again at the new lower left corner.
        SessionCase{.name = "AfterWidthsTheCursorStartsAtTheNewCorner",
                    .before = kLine,
                    .keys = "w-4<Enter><Enter>s<Esc>",
                    .after = Recs{{0, 0, M}, {4, 0, D}, {-4, 0, M}},
                    .left_after = -4},
        // Symbol 66 is empty: its window is -1..1, the cursor starts at -1.
        SessionCase{.name = "PlusStepsToTheNextSymbol",
                    .before = kLine,
                    .keys = "+s<Esc>",
                    .code_after = 66,
                    .after = Recs{{-1, 0, M}}},
        SessionCase{.name = "EqualsAndPgDnStepToo",
                    .before = kLine,
                    .keys = "=<PgDn>s<Esc>",
                    .code_after = 67,
                    .after = Recs{{-1, 0, M}}},
        SessionCase{.name = "MinusAndPgUpStepBack",
                    .before = kLine,
                    .keys = "-<PgUp>s<Esc>",
                    .code_after = 63,
                    .after = Recs{{-1, 0, M}}},
        SessionCase{.name = "StepForwardAndBack",
                    .before = kLine,
                    .keys = "+-s<Esc>",
                    .after = Recs{{0, 0, M}, {4, 0, D}, {0, 0, M}}},
        SessionCase{.name = "PlusOn127EndsTheScreen", .code = 127, .before = kLine, .keys = "+"},
        SessionCase{
            .name = "PgDnOn127EndsTheScreen", .code = 127, .before = kLine, .keys = "<PgDn>"},
        SessionCase{.name = "MinusOn32EndsTheScreen", .code = 32, .before = kLine, .keys = "-"},
        SessionCase{.name = "CursorStopsAt127",
                    .keys = Repeat("<Left>", 130) + Repeat("<Down>", 130) + "s" +
                            Repeat("<Right>", 260) + Repeat("<Up>", 260) + "d<Esc>",
                    .after = Recs{{-127, -127, M}, {127, 127, D}}},
        SessionCase{.name = "OtherKeysBeepAndChangeNothing",
                    .before = kLine,
                    .keys = "x1<F1><F3><Enter><Esc>",
                    .beeps = 4},
        // --- undo and redo, G, the fast cursor --------------------------------------
        SessionCase{.name = "UndoTakesBackAStart", .before = kLine, .keys = "<Up>s<Ctrl-Z><Esc>"},
        SessionCase{.name = "RedoMakesItAgain",
                    .before = kLine,
                    .keys = "<Up>s<Ctrl-Z><Ctrl-Y><Esc>",
                    .after = Recs{{0, 0, M}, {4, 0, D}, {0, 1, M}}},
        // 1,001 toggles, each a change, and as many undos: no beep.
        SessionCase{.name = "TheHistoryHoldsMoreThanAThousandSteps",
                    .before = kLine,
                    .keys = Repeat("t", 1001) + Repeat("<Ctrl-Z>", 1001) + "<Esc>"},
        SessionCase{.name = "NothingToUndoOrRedoBeeps",
                    .before = kLine,
                    .keys = "<Ctrl-Z><Ctrl-Y><Esc>",
                    .beeps = 2},
        SessionCase{.name = "ANewChangeEndsWhatCouldBeRedone",
                    .before = kLine,
                    .keys = "<Up>s<Ctrl-Z><Up>s<Ctrl-Y><Esc>",
                    .after = Recs{{0, 0, M}, {4, 0, D}, {0, 2, M}},
                    .beeps = 1},
        // Every kind of change, then as many undos: the symbol as it was;
        // as many redos: as the keys left it.
        SessionCase{.name = "EveryKindOfChangeUndoneInTurn",
                    .before = kCorner,
                    .keys = "<Up>s<Right>d" + Repeat("<Right>", 9) + "<Down>" + "t" + "r" +
                            Repeat("<Left>", 10) + "m<Up>M" + "<Right><Right>i<Up>I" +
                            "w-2<Enter>9<Enter>" + Repeat("<Ctrl-Z>", 7) + "<Esc>"},
        SessionCase{.name = "EveryKindOfChangeRedoneInTurn",
                    .before = kCorner,
                    .keys = "<Up>s<Right>dw-2<Enter>9<Enter>" + Repeat("<Ctrl-Z>", 3) +
                            Repeat("<Ctrl-Y>", 3) + "<Esc>",
                    .after = Recs{{0, 0, M}, {10, 0, D}, {10, 10, D}, {0, 1, M}, {1, 1, D}},
                    .left_after = -2,
                    .right_after = 9},
        SessionCase{.name = "UndoOfAWidthChangeRedrawsAndKeepsTheRecords",
                    .before = kLine,
                    .keys = "w-4<Enter><Enter><Ctrl-Z>s<Esc>",
                    .after = Recs{{0, 0, M}, {4, 0, D}, {0, 0, M}}},
        // The change to 65 is undone from 66: the screen shows 65 again.
        SessionCase{.name = "UndoAcrossPlusShowsTheSymbolChanged",
                    .before = kLine,
                    .keys = "<Up>s+<Ctrl-Z><Esc>",
                    .code_after = kCode},
        SessionCase{.name = "RedoAcrossMinus",
                    .before = kLine,
                    .keys = "<Up>s<Ctrl-Z>-<Ctrl-Y><Esc>",
                    .after = Recs{{0, 0, M}, {4, 0, D}, {0, 1, M}}},
        // A pending move is cancelled first, as by any other key, then the
        // start before it undone: no beep.
        SessionCase{.name = "UndoCancelsAPendingMoveFirst",
                    .before = kLine,
                    .keys = "<Up>sm<Right><Ctrl-Z><Esc>"},
        SessionCase{.name = "RedoCancelsAPendingInsertionFirst",
                    .before = kCorner,
                    .keys = "<Up>s<Ctrl-Z><Right>i<Ctrl-Y><Esc>",
                    .after = Recs{{0, 0, M}, {10, 0, D}, {10, 10, D}, {0, 1, M}}},
        // futural's A: two strokes from the apex (9, 21); G moves both.
        SessionCase{
            .name = "GMovesEveryRecordOnThePoint",
            .before = Recs{{9, 21, M}, {1, 0, D}, {9, 21, M}, {17, 0, D}, {4, 7, M}, {14, 7, D}},
            .keys = Repeat("<Right>", 9) + Repeat("<Up>", 21) + "g<Up><Up>G<Esc>",
            .after = Recs{{9, 23, M}, {1, 0, D}, {9, 23, M}, {17, 0, D}, {4, 7, M}, {14, 7, D}}},
        SessionCase{.name = "GIsUndoneAsOneStep",
                    .before = Recs{{9, 21, M}, {1, 0, D}, {9, 21, M}, {17, 0, D}},
                    .keys = Repeat("<Right>", 9) + Repeat("<Up>", 21) + "g<Up>G<Ctrl-Z><Esc>"},
        SessionCase{.name = "GCancelledByM",
                    .before = kTwiceOnOrigin,
                    .keys = "g<Up>Ms<Esc>",
                    .after = Recs{{0, 0, M}, {4, 0, D}, {0, 0, D}, {0, 1, M}}},
        SessionCase{
            .name = "GOnAnEmptyPointBeeps", .before = kLine, .keys = "<Up>g<Up>G<Esc>", .beeps = 1},
        SessionCase{.name = "CtrlArrowsStepFive",
                    .keys = "<Ctrl-Up><Ctrl-Right>s<Ctrl-Down><Ctrl-Left><Ctrl-Left>d<Esc>",
                    .after = Recs{{5, 5, M}, {-5, 0, D}}},
        SessionCase{.name = "CtrlArrowsStopAt127",
                    .keys = Repeat("<Ctrl-Left>", 30) + Repeat("<Ctrl-Down>", 30) + "s" +
                            Repeat("<Ctrl-Right>", 60) + Repeat("<Ctrl-Up>", 60) + "d<Esc>",
                    .after = Recs{{-127, -127, M}, {127, 127, D}}},
        SessionCase{.name = "HomePutsTheCursorOnTheOrigin",
                    .left = -6,
                    .keys = "<Up><Up><Home>s<Esc>",
                    .after = Recs{{0, 0, M}}},
        // The arrows' kin keep a pending move: Home is where it goes.
        SessionCase{.name = "HomeKeepsAPendingMove",
                    .before = kLine,
                    .keys = Repeat("<Right>", 4) + "m<Home>M<Esc>",
                    .after = Recs{{0, 0, M}, {0, 0, D}}}),
    [](const ::testing::TestParamInfo<SessionCase>& info) { return std::string(info.param.name); });

TEST_F(AlterTest, AFullSymbolIsReportedForStartDrawAndInsert) {
  StartMachine("<Right>s<Snap:s><Enter>d<Snap:d><Enter>i<Snap:i><Enter><Esc>");
  Define(kCode, 0, 20, Many(127));
  int code = kCode;
  EXPECT_EQ(RunAlterScreen(code), 1);
  // Written over the command line, which the key then blanks: the later
  // messages find the row empty.
  const std::string text = "ERROR - Maximum of 127 records. Press any key to continue...";
  EXPECT_EQ(SnapRow("s", kVgaTextRow), text + "+ - Esc=Exit");
  EXPECT_EQ(SnapRow("d", kVgaTextRow), text);
  EXPECT_EQ(SnapRow("i", kVgaTextRow), text);
  EXPECT_EQ(Records(kCode), Many(127));
}

TEST_F(AlterTest, NoMemoryForTheSavedScreenKeepsTheTextScreen) {
  StartMachine("<Snap:m0><Enter>");
  Define(kCode, 0, 20, kLine);
  HeapSetLimit(HeapInUse() + 3999);
  int code = kCode;
  EXPECT_EQ(RunAlterScreen(code), 0);
  EXPECT_EQ(code, kCode);
  EXPECT_EQ(TextMessage(0), "ERROR - Insufficient memory: SAVESCREEN");
  EXPECT_EQ(GetDisplayView().mode, 3);
}

TEST_F(AlterTest, HotKeysDoNotRunOnTheScreen) {
  int runs = 0;
  TestServices& services = StartMachine("<F1><F2><F3><F4><F5><Esc>");
  services.help = services.view = services.store_all = services.main_menu = [&runs] { ++runs; };
  services.directory = [&runs](const char*) { ++runs; };
  int code = kCode;
  EXPECT_EQ(RunAlterScreen(code), 1);
  EXPECT_EQ(runs, 0);
}

// --- the bottom text row and the listing --------------------------------------------------

std::string Row(const std::string& at15, const std::string& position = "") {
  std::string text = std::string(15, ' ') + at15;
  if (!position.empty()) text.replace(4, position.size(), position);
  return TrimRight(text);
}

std::string CommandLine(int code, const std::string& position) {
  char text[96];
  std::snprintf(text, sizeof text,
                "%3d              Start Draw Remove Toggle Move Width Insert + - Esc=Exit", code);
  std::string line = text;
  line.replace(4, position.size(), position);
  return line;
}

TEST_F(AlterTest, TheBottomRowShowsTheCommandsThePositionAndEachPrompt) {
  StartMachine(
      "<Snap:t0><Right><Up><Snap:t1>m<Snap:t2><Right><Snap:t3><Enter><Snap:t4>"
      "i<Snap:t5><Enter><Snap:t6>w<Snap:t7>-12<Snap:t8><Backspace><Snap:t9>2<Enter><Snap:t10>"
      "3<Snap:t11><Enter><Snap:t12>" +
      Repeat("<Left>", 120) + "<Snap:t13><Esc>");
  Define(kCode, 0, 20, kCorner);
  int code = kCode;
  EXPECT_EQ(RunAlterScreen(code), 1);
  EXPECT_EQ(SnapRow("t0", kVgaTextRow), CommandLine(65, "X= 0 Y= 0 "));
  EXPECT_EQ(SnapRow("t1", kVgaTextRow), CommandLine(65, "X= 1 Y= 1 "));
  EXPECT_EQ(SnapRow("t2", kVgaTextRow),
            Row("Moving  1, 1 - hit M at new location, hit Enter to cancel"));
  EXPECT_EQ(SnapRow("t3", kVgaTextRow),
            Row("Moving  1, 1 - hit M at new location, hit Enter to cancel", "X= 2 Y= 1"));
  EXPECT_EQ(SnapRow("t4", kVgaTextRow), CommandLine(65, "X= 2 Y= 1 "));
  EXPECT_EQ(SnapRow("t5", kVgaTextRow),
            Row("Inserting new point #1 - hit Enter to cancel, I to Insert"));
  EXPECT_EQ(SnapRow("t6", kVgaTextRow), CommandLine(65, "X= 2 Y= 1 "));
  EXPECT_EQ(SnapRow("t7", kVgaTextRow), Row("Left: 00 Right: 20   New Left:"));
  EXPECT_EQ(SnapRow("t8", kVgaTextRow), Row("Left: 00 Right: 20   New Left:     -12"));
  EXPECT_EQ(SnapRow("t9", kVgaTextRow), Row("Left: 00 Right: 20   New Left:     -1"));
  EXPECT_EQ(SnapRow("t10", kVgaTextRow), Row("Left: -12 Right: 20  New Right:"));
  EXPECT_EQ(SnapRow("t11", kVgaTextRow), Row("Left: -12 Right: 20  New Right:    3"));
  // Redrawn with the new widths: the cursor at the new corner.
  EXPECT_EQ(SnapRow("t12", kVgaTextRow), CommandLine(65, "X=-12 Y= 0 "));
  EXPECT_EQ(SnapRow("t13", kVgaTextRow), CommandLine(65, "X=-127 Y= 0 "));
  // All of it in attribute 7.
  std::vector<std::string> lines = Lines(ReadSnapshot("t0"));
  ASSERT_GT(lines.size(), 32u + kVgaTextRow);
  EXPECT_EQ(lines[32 + kVgaTextRow], Repeat("07", 80));
  // The whole text grid of the graphics screen: only the bottom row holds
  // text.
  EXPECT_TRUE(MatchesGoldenScreen("alter_vga_65_commands", SnapshotScreen(ReadSnapshot("t0"))));
  EXPECT_TRUE(MatchesGoldenScreen("alter_vga_65_moving", SnapshotScreen(ReadSnapshot("t2"))));
  EXPECT_TRUE(
      MatchesGoldenScreen("alter_vga_65_new_left_width", SnapshotScreen(ReadSnapshot("t7"))));
  EXPECT_EQ(g_symbols.slots[kCode].left, -12);
  EXPECT_EQ(g_symbols.slots[kCode].right, 3);
}

// Columns 70 to 79 of text rows 4 to 7 of a snapshot.
std::vector<std::string> ListingOf(const std::string& name) {
  std::vector<std::string> lines = Lines(ReadSnapshot(name));
  std::vector<std::string> rows;
  for (int row = 4; row <= 7 && row + 1 < static_cast<int>(lines.size()); ++row) {
    rows.push_back(TrimRight(Columns(lines[row + 1], 70, 10)));
  }
  return rows;
}

TEST_F(AlterTest, QListsTheRecordsUnderTheCursorBeforeEveryKey) {
  StartMachine(
      "<Snap:q0>q<Snap:q1><Right><Snap:q2><Left><Snap:q3>Q<Snap:q4><Right><Left><Snap:q5>"
      "q<Right><Snap:q6>q<Left><Snap:q7><Esc>");
  Define(kCode, 0, 20, kTwiceOnOrigin);
  int code = kCode;
  EXPECT_EQ(RunAlterScreen(code), 1);
  using Rows = std::vector<std::string>;
  const Rows blank = {"", "", "", ""};
  const Rows origin = {"Records", "   0", "   2", ""};
  EXPECT_EQ(ListingOf("q0"), blank) << "off at the start";
  EXPECT_EQ(ListingOf("q1"), origin);
  EXPECT_EQ(ListingOf("q2"), blank) << "nothing at (1, 0)";
  EXPECT_EQ(ListingOf("q3"), origin);
  // Switched off, the last listing stays and is not brought up to date.
  EXPECT_EQ(ListingOf("q4"), origin);
  EXPECT_EQ(ListingOf("q5"), origin);
  EXPECT_EQ(ListingOf("q6"), blank);
  EXPECT_EQ(ListingOf("q7"), blank);
  EXPECT_TRUE(
      MatchesGoldenScreen("alter_vga_65_records_listing", SnapshotScreen(ReadSnapshot("q1"))));
}

// --- exclusive-or drawing -------------------------------------------------------------------

// A presenter that types a list of keys and keeps a copy of the video memory
// each time the program waits for one; Esc once the list is used up.
class CapturingPresenter : public Presenter {
 public:
  explicit CapturingPresenter(std::vector<int> keys) : keys_(std::move(keys)) {}
  void KeyWanted() override {
    captures.push_back(VideoMemory());
    int key = next_ < keys_.size() ? keys_[next_++] : KEY_ESC;
    KeyboardPush(KeyFromCode(key));
  }
  void KeyLook(bool) override {}
  void ClockRead() override { ClockAdvance(1); }
  void SpeakerChanged(bool, uint16_t) override {}
  void Shutdown() override {}

  // The four planes of A000h and the 1-bit pages at B000h and B800h.
  static std::vector<uint8_t> VideoMemory() {
    std::vector<uint8_t> bytes;
    for (int plane = 0; plane < 4; ++plane) {
      for (int offset = 0; offset < 0x10000; ++offset) {
        bytes.push_back(PlaneByte(plane, static_cast<uint16_t>(offset)));
      }
    }
    std::vector<uint8_t> page(0x8000);
    MemRead(0xB000, 0, page.data(), page.size());
    bytes.insert(bytes.end(), page.begin(), page.end());
    MemRead(0xB800, 0, page.data(), page.size());
    bytes.insert(bytes.end(), page.begin(), page.end());
    return bytes;
  }

  std::vector<std::vector<uint8_t>> captures;

 private:
  std::vector<int> keys_;
  size_t next_ = 0;
};

std::vector<int> KeyCodes(const std::string& keys) {
  std::vector<int> codes;
  for (char ch : keys) {
    switch (ch) {
      case '^':
        codes.push_back(KEY_UP);
        break;
      case 'v':
        codes.push_back(KEY_DOWN);
        break;
      case '<':
        codes.push_back(KEY_LEFT);
        break;
      case '>':
        codes.push_back(KEY_RIGHT);
        break;
      case '\n':
        codes.push_back(KEY_ENTER);
        break;
      default:
        codes.push_back(static_cast<unsigned char>(ch));
    }
  }
  return codes;
}

struct TraceCase {
  const char* name;
  const AdapterSetup* setup;
  std::string keys;  // ^ v < > arrows, \n Enter, other characters as typed
  // Key reads whose captures must be equal: before the change and after its
  // undoing.
  size_t first, second;
  bool shows;  // the change is on the screen at a key read in between
};
void PrintTo(const TraceCase& c, std::ostream* out) {
  *out << c.name;
}
class TraceTest : public AlterTest, public ::testing::WithParamInterface<TraceCase> {};

TEST_P(TraceTest, DrawingAgainRemovesWithoutATrace) {
  const TraceCase& c = GetParam();
  StartMachine("", *c.setup);
  CapturingPresenter presenter(KeyCodes(c.keys));
  AttachPresenter(&presenter);
  Define(kCode, 0, 20, {{0, 0, M}, {10, 0, D}, {10, 10, D}, {4, 4, M}, {6, 8, D}});
  int code = kCode;
  EXPECT_EQ(RunAlterScreen(code), 1);
  AttachPresenter(nullptr);
  ASSERT_GT(presenter.captures.size(), c.second);
  EXPECT_TRUE(presenter.captures[c.first] == presenter.captures[c.second])
      << "the video memory differs between key reads " << c.first << " and " << c.second;
  bool shown = false;
  for (size_t k = c.first + 1; k < c.second; ++k) {
    shown = shown || presenter.captures[k] != presenter.captures[c.first];
  }
  EXPECT_EQ(shown, c.shows);
}

std::vector<TraceCase> TraceCases() {
  struct Keys {
    const char* name;
    std::string keys;
    size_t first, second;
    bool shows;
  };
  const Keys keys[] = {
      {"CrossMovedAndBack", "><^v", 0, 2, true},
      {"CrossAllRound", ">^<v", 0, 4, true},
      {"StartThenRemove", ">>^^sr", 4, 6, true},
      {"DrawThenRemove", ">>>^dr", 4, 6, true},
      {"ToggleTwice", "tt", 0, 2, true},
      {"MoveAndBack", "m>mm<m", 0, 6, true},
      {"MoveCancelled", "m>\n<", 0, 4, true},
      {"InsertCancelled", ">>>>>i\n", 5, 7, true},
      {"InsertThenRemove", ">>>>>i^irv", 5, 10, true},
      {"NothingToRemove", "^r", 1, 2, false},
      {"KeysThatBeep", "x\n", 0, 2, false},
      // An undo leaves the picture as the state undone to was drawn.
      {"StartThenUndo", ">>^^s\x1A", 4, 6, true},
      {"UndoRedoUndo", ">>^^s\x1A\x19\x1A", 4, 8, true},
      {"MoveAllThenUndo", "g^g\x1Av", 0, 5, true},
      {"WidthsThenUndo", "w-4\n\n\x1A", 0, 6, true},
      {"NothingToUndo", "\x1A", 0, 1, false},
  };
  const AdapterSetup* setups[] = {&kVga, &kEga, &kCga, &kHercules};
  std::vector<TraceCase> cases;
  for (const AdapterSetup* setup : setups) {
    for (const Keys& k : keys) {
      cases.push_back(TraceCase{k.name, setup, k.keys, k.first, k.second, k.shows});
    }
  }
  return cases;
}

INSTANTIATE_TEST_SUITE_P(Keys, TraceTest, ::testing::ValuesIn(TraceCases()),
                         [](const ::testing::TestParamInfo<TraceCase>& info) {
                           return std::string(info.param.name) + "_" + info.param.setup->name;
                         });

// --- what is drawn ---------------------------------------------------------------------------

class DrawnTest : public AlterTest {
 protected:
  // The enlarged view of kCode with the recorder behind the driver, ready
  // for EditSymbol.
  void Show(const std::string& keys, const Recs& records) {
    StartMachine(keys);
    Define(kCode, 0, 20, records);
    ASSERT_EQ(EnterGraphicsScreen(), 1);
    SetFrameFromExtent(kCode);
    int code = kCode;
    ASSERT_EQ(ShowSymbolLarge(code), 1);
    StartRecording();
  }
  void TearDown() override {
    LeaveGraphicsScreen();
    AlterTest::TearDown();
  }
  static Segments Cross(int x, int y) {
    return LinesOf([&] {
      SetPen(10);
      DrawCursorCross(static_cast<int16_t>(x), static_cast<int16_t>(y));
    });
  }
  static Segments WithPen(int pen, void (*draw)()) {
    return LinesOf([&] {
      SetPen(pen);
      draw();
    });
  }
};

Segments operator+(Segments a, const Segments& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// With the guides on, they come under the symbol in colour 3: the
// baseline and the cap line across the frame, the widths up it; off, none.
TEST_F(AlterTest, GuidesAreDrawnUnderTheSymbolOnlyWhenTheSettingIsOn) {
  for (int guides : {0, 1}) {
    SCOPED_TRACE(guides);
    StartMachine("");
    Define(kCode, -3, 17, kCorner);
    ASSERT_EQ(EnterGraphicsScreen(), 1);
    SetFrameFromExtent(kCode);
    StartRecording();
    int code = kCode;
    EXPECT_EQ(ShowSymbolLarge(code, guides != 0), 1);
    Segments lines = g_lines;
    StopRecording();
    LeaveGraphicsScreen();
    size_t first_symbol = lines.size(), guide_lines = 0;
    std::vector<Line> guide;
    for (size_t k = 0; k < lines.size(); ++k) {
      if (lines[k].pen == kGuideColour) guide.push_back(lines[k]);
      if (lines[k].pen == kSymbolColour && first_symbol == lines.size()) first_symbol = k;
    }
    for (size_t k = 0; k < first_symbol; ++k) guide_lines += lines[k].pen == kGuideColour;
    ASSERT_EQ(guide.size(), guides ? 4u : 0u);
    EXPECT_EQ(guide_lines, guide.size()) << "every guide comes before the symbol";
    if (!guides) continue;
    // Two across (equal rows), two up (equal columns), the cap line above
    // the baseline, the left width left of the right one.
    EXPECT_EQ(guide[0].y1, guide[0].y2);
    EXPECT_EQ(guide[1].y1, guide[1].y2);
    EXPECT_LT(guide[1].y1, guide[0].y1);
    EXPECT_EQ(guide[2].x1, guide[2].x2);
    EXPECT_EQ(guide[3].x1, guide[3].x2);
    EXPECT_LT(guide[2].x1, guide[3].x1);
  }
}

// A click puts the cross on the grid point nearest it, as the arrows would;
// one outside the frame on the nearest point of the frame.
TEST_F(AlterTest, AClickPutsTheCrossOnTheNearestGridPoint) {
  // A first session to learn where the frame lies on the screen.
  StartMachine("<Esc>");
  Define(kCode, 0, 20, kLine);
  int code = kCode;
  ASSERT_EQ(RunAlterScreen(code), 1);
  auto pixel = [](double x, double y) {
    double i = x - static_cast<int>(g_frame.xmin), j = y - static_cast<int>(g_frame.ymin);
    int column = static_cast<int>(i * g_frame.unit_x * g_plot.PixelsPerInchX - g_plot.OffsetX);
    int row = static_cast<int>(g_plot.OffsetY - j * g_frame.unit_y * g_plot.PixelsPerInchY);
    return "<Click:" + std::to_string(column) + "," + std::to_string(row) + ">";
  };
  // (3.3, 4.4) is nearest (3, 4); the screen's top left corner is nearest
  // the frame's top left point; a pending move stays pending; the listing
  // on changes nothing.
  // A string first: GCC 12 at -O3 warns falsely on "literal" + std::string.
  std::string keys = std::string("q") + pixel(3.3, 4.4) + "s<Click:0,0>s" + pixel(6, 2) + "m" +
                     pixel(7, 1) + "M<Esc>";
  StopMachine();
  StartMachine(keys);
  Define(kCode, 0, 20, kLine);
  int beeps = SpeakerBeeps();
  code = kCode;
  ASSERT_EQ(RunAlterScreen(code), 1);
  int top = static_cast<int>(g_frame.ymin) + g_frame.rows - 1;
  EXPECT_EQ(Records(kCode),
            (Recs{{0, 0, M}, {4, 0, D}, {3, 4, M}, {static_cast<int>(g_frame.xmin), top, M}}));
  EXPECT_EQ(SpeakerBeeps() - beeps, 1) << "the move finds nothing on (6, 2)";
}

TEST_F(DrawnTest, TheInsertionHighlightIsTheSegmentDashedInColour12) {
  Show("<Right>i<Enter><Esc>", kCorner);
  int code = kCode;
  EditSymbol(code);
  EXPECT_EQ(code, kCode);
  EXPECT_EQ(g_graphics.XorMode, 0);
  EXPECT_EQ(g_graphics.PenColor, 10);
  g_graphics.XorMode = 1;
  Segments solid = WithPen(10, [] { DrawFrameLine(0, 0, 10, 0); });
  Segments dashed = WithPen(12, [] { DrawFrameDashedLine(0, 0, 10, 0); });
  Segments expected =
      Cross(0, 0) + Cross(0, 0) + Cross(1, 0) + solid + dashed + dashed + solid + Cross(1, 0);
  EXPECT_EQ(g_lines, expected);
  for (const Line& line : g_lines) EXPECT_TRUE(line.xor_mode) << line;
  ASSERT_GT(dashed.size(), 1u);
  for (const Line& line : dashed) EXPECT_EQ(line.pen, 12);
}

TEST_F(DrawnTest, DrawPutsAMarkerAndTheLineFromTheLastPoint) {
  Show("<Up>d<Esc>", kCorner);
  int code = kCode;
  EditSymbol(code);
  g_graphics.XorMode = 1;
  Segments marker_and_line = WithPen(10, [] {
    DrawPointMarker(0, 1);
    DrawFrameLine(10, 10, 0, 1);
  });
  EXPECT_EQ(g_lines, Cross(0, 0) + Cross(0, 0) + Cross(0, 1) + marker_and_line + Cross(0, 1));
}

TEST_F(DrawnTest, RemoveDrawsTheSymbolOutAndIn) {
  Show(Repeat("<Right>", 10) + "r<Esc>", kCorner);
  g_graphics.XorMode = 1;
  Segments old_picture = LinesOf([] { DrawSymbolWithMarkers(kCode); });
  g_graphics.XorMode = 0;
  int code = kCode;
  EditSymbol(code);
  ASSERT_EQ(Records(kCode), (Recs{{0, 0, M}, {10, 10, D}}));
  g_graphics.XorMode = 1;
  Segments new_picture = LinesOf([] { DrawSymbolWithMarkers(kCode); });
  EXPECT_NE(old_picture, new_picture);
  ASSERT_GE(g_lines.size(), 4u + old_picture.size() + new_picture.size());
  Segments middle(g_lines.end() - 2 - static_cast<long>(old_picture.size() + new_picture.size()),
                  g_lines.end() - 2);
  EXPECT_EQ(middle, old_picture + new_picture);
  for (const Line& line : g_lines) EXPECT_TRUE(line.xor_mode);
}

}  // namespace
