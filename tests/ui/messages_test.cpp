// Messages on the text screen and on a graphics screen, messages without a
// user, and the end of the program through FATAL.
#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "tests/ui/ui_test_support.h"

namespace {

// Calls the message functions with a scripted key as the user's answer and checks the message
// while it waits and the screen after it. The flags in g_messages pick the form: a framed window
// on rows 21 to 24, one text row on a graphics screen, or the behaviour without a user. Calls that
// end the program run in the child process of a death test, which sends its standard output to a
// file that the parent reads afterwards.
class MessagesTest : public UiTest {};

TEST_F(MessagesTest, ErrorOverAFormSingleFramesItThenPutsTheScreenBack) {
  Start("<Snap:shown>x");
  ScreenSetUp();
  // Lies under the message window, so the later comparison fails if the covered cells are not put
  // back.
  PrintAt(23, 50, co1, "under the message");
  SetAttr(co3);
  ASSERT_EQ(OpenWindow(15, 0, 22, 40), 1);  // a form reaching into the message rows
  // Taken with the form already open, so "before" includes its double frame.
  std::vector<std::string> before = ScreenRows();
  std::vector<std::string> before_attrs;
  for (int row = 0; row < 25; ++row) before_attrs.push_back(ScreenAttrs(row));
  // If this key answered the message, the x of the script would be left over and KeyboardCount
  // would not be 0.
  PushBackKey('q');  // typed ahead, before the message could be seen

  EXPECT_EQ(ERRMSG("Unable to open %s", "X.SYM"), 0);

  EXPECT_EQ(SnapRow("shown", 21), "╔" + Repeat("═", 78) + "╗");
  EXPECT_EQ(SnapRow("shown", 22), MessageRow("ERROR - Unable to open X.SYM"));
  EXPECT_EQ(SnapRow("shown", 23), MessageRow("Press any key to continue..."));
  EXPECT_EQ(SnapRow("shown", 24), "╚" + Repeat("═", 78) + "╝");
  // A box character is three bytes long in UTF-8, so this compares one cell.
  EXPECT_EQ(SnapRow("shown", 15).substr(0, 3), "┌") << "the form below has a single frame";
  EXPECT_EQ(SnapAttrs("shown", 21).substr(0, 2), Hex(kCo1));
  // One frame cell, 78 cells inside and one frame cell make up the 80 columns.
  EXPECT_EQ(SnapAttrs("shown", 22), Hex(kCo1) + Repeat(Hex(kCo2), 78) + Hex(kCo1));
  EXPECT_EQ(SnapAttrs("shown", 23), Hex(kCo1) + Repeat(Hex(kCo2), 78) + Hex(kCo1));
  EXPECT_NE(SnapHeader("shown").find("beeps 1"), std::string::npos);
  EXPECT_TRUE(
      MatchesGoldenScreen("error_message_over_a_form", SnapshotScreen(ReadSnapshot("shown"))));

  EXPECT_EQ(ScreenRows(), before);
  for (int row = 0; row < 25; ++row) EXPECT_EQ(ScreenAttrs(row), before_attrs[row]) << row;
  EXPECT_EQ(CellChar(15, 0), 201) << "double frame again";
  EXPECT_EQ(g_keyboard.pending_key, 0);
  EXPECT_EQ(KeyboardCount(), 0) << "the one key answered the message";
  EXPECT_EQ(SpeakerBeeps(), 1);
  EXPECT_EQ(OpenWindowCount(), 1);
  CloseWindow();
}

// The frame leaves 78 cells and the first stays blank, so prefix and text share 77: 8 + 69 for an
// error, 10 + 67 for a warning, 7 + 70 for a note.
TEST_F(MessagesTest, TextIsCutToSeventySevenMinusThePrefix) {
  struct Case {
    int (*show)(const char* format, ...);
    std::string prefix;
    int kept;
    int beeps;
  };
  const Case cases[] = {
      {ERRMSG, "ERROR - ", 69, 1},
      {WARNMSG, "WARNING - ", 67, 1},
      {NOTEMSG, "NOTE - ", 70, 0},
  };
  const std::string hundred(100, 'a');
  for (const Case& c : cases) {
    Start("<Snap:m>x");
    EXPECT_EQ(c.show("%s", hundred.c_str()), 0) << c.prefix;
    EXPECT_EQ(SnapRow("m", 22), MessageRow(c.prefix + std::string(c.kept, 'a'))) << c.prefix;
    EXPECT_EQ(SpeakerBeeps(), c.beeps) << c.prefix;
  }
}

TEST_F(MessagesTest, GraphicsScreenUsesTheBottomTextRowAndBlanksItAfterTheKey) {
  struct Case {
    // Null stands for a run without services, which must fall back to row 24.
    int (*row_of_screen)();
    int row;
  };
  const Case cases[] = {
      {nullptr, 24},
      {[] { return 29; }, 29},
  };
  for (const Case& c : cases) {
    Start("<Snap:short>x<Snap:long>y");
    SetVideoMode(0x12);
    g_screen.bios = 1;
    g_messages.graphics_screen = 1;
    // Without services the row is the bottom one of 25.
    if (c.row_of_screen) {
      TheTestServices().message_row = c.row_of_screen;
    } else {
      InstallServices(nullptr);
    }

    EXPECT_EQ(ERRMSG("Unable to open %s", "X.SYM"), 0);
    // With a single row to use, the text and the request for a key are joined by a full stop and a
    // blank.
    std::string shown = "ERROR - Unable to open X.SYM. Press any key to continue...";
    EXPECT_EQ(SnapRow("short", c.row), shown + std::string(80 - shown.size(), ' ')) << c.row;
    // Unlike the text screen, the row is cleared and its former contents are not brought back.
    EXPECT_EQ(ScreenText(c.row, 0, 80), std::string(80, ' ')) << c.row;

    // The ending is cut away with the text: 79 cells at most.
    EXPECT_EQ(ERRMSG("%s", std::string(100, 'b').c_str()), 0);
    // The prefix takes 8 cells and the text 71, which makes 79; the last column stays blank.
    EXPECT_EQ(SnapRow("long", c.row), "ERROR - " + std::string(71, 'b') + " ") << c.row;
    EXPECT_EQ(CellAttr(c.row, 8), 7);
    EXPECT_EQ(ScreenText(c.row, 0, 80), std::string(80, ' ')) << c.row;
    EXPECT_EQ(SpeakerBeeps(), 2);
  }
}

TEST_F(MessagesTest, WithoutAUserWarningsAreSkippedAndNotesShown) {
  Start("<Snap:note>x");
  ScreenSetUp();
  std::vector<std::string> before = ScreenRows();
  g_messages.non_interactive = 1;

  // Returns 1 for a skipped warning, where a shown one returns 0. No key is read, so the snapshot
  // and the x remain in the script for the note below.
  EXPECT_EQ(WARNMSG("Symbol %d is empty", 65), 1);
  EXPECT_EQ(ScreenRows(), before);
  EXPECT_EQ(SpeakerBeeps(), 0);

  EXPECT_EQ(NOTEMSG("%d symbols optimized", 96), 0);
  EXPECT_EQ(SnapRow("note", 22), MessageRow("NOTE - 96 symbols optimized"));
  EXPECT_EQ(ScreenRows(), before);
}

TEST_F(MessagesTest, MemoryReportsOfTheScreenAreShownWhenTheHeapIsExhausted) {
  Start("<Snap:direct>x<Snap:screen>y");
  // One spare byte makes practically any allocation fail, so the report has to appear without
  // getting memory to save the screen beneath it. TearDown resets the limit.
  HeapSetLimit(HeapInUse() + 1);

  EXPECT_EQ(NOMEM("OPENSYM"), 0);
  EXPECT_EQ(SnapRow("direct", 22), MessageRow("ERROR - Insufficient memory: OPENSYM"));
  // Here the failing call reports itself, under its own name, and returns 0.
  EXPECT_EQ(SAVESCREEN(), 0);
  EXPECT_EQ(SnapRow("screen", 22), MessageRow("ERROR - Insufficient memory: SAVESCREEN"));
  EXPECT_EQ(OpenWindowCount(), 0);
}

using MessagesDeathTest = MessagesTest;

TEST_F(MessagesDeathTest, EveryEndPrintsOneLineWithItsExitCode) {
  struct Case {
    const char* name;
    std::function<void()> run;
    int code;
    const char* printed;
  };
  // A text gives exit code 1 and the "Fatal error - " prefix; an empty text means a normal end
  // with code 0.
  const Case cases[] = {
      {"error without a user", [] { ERRMSG("Unable to open %s", "X.SYM"); }, 1,
       "Fatal error - Unable to open X.SYM"},
      {"NOMEM without a user", [] { NOMEM("OPENSYM"); }, 1,
       "Fatal error - Insufficient memory: OPENSYM"},
      {"WRITEERR without a user", [] { WRITEERR(); }, 1, "Fatal error - Write error or disk full"},
      {"fatal text", [] { FATAL("VANO internal error: %s", "GO"); }, 1,
       "Fatal error - VANO internal error: GO"},
      {"normal end", [] { FATAL("%s", ""); }, 0, "Normal Termination"},
  };
  for (const Case& c : cases) {
    Start("");
    g_messages.non_interactive = 1;
    // The redirection happens in the child, so the parent's own output is untouched. The empty
    // pattern accepts whatever the child writes to standard error.
    EXPECT_EXIT(
        {
          CaptureStdout();
          c.run();
        },
        ::testing::ExitedWithCode(c.code), "")
        << c.name;
    EXPECT_EQ(CapturedStdout(), c.printed) << c.name;
  }
}

// Global because an atexit handler takes no arguments and, as a plain function pointer, cannot
// capture.
std::string g_state_path;

// Runs at the process end, after FATAL has done its work on the screen.
void WriteScreenState() {
  // A cell holds its attribute in the high byte and its character in the low one. The screen
  // counts as blank if the characters are blanks or zeros and the attributes are all 7.
  DisplayView view = GetDisplayView();
  bool blank = true;
  for (int row = 0; row < 25; ++row) {
    for (int col = 0; col < 80; ++col) {
      uint16_t cell = DisplayCell(row, col);
      if ((cell & 0xFF) != ' ' && (cell & 0xFF) != 0) blank = false;
      if ((cell >> 8) != 7) blank = false;
    }
  }
  std::ofstream file(g_state_path);
  // The switch to hex comes after the cursor position, so just the shape is written in hex.
  file << "mode " << view.mode << " cursor " << view.cursor_row << "," << view.cursor_col
       << " shape " << std::hex << view.cursor_shape << (view.cursor_hidden ? " hidden" : "")
       << (blank ? " blank" : " written");
}

TEST_F(MessagesDeathTest, FatalClosesTheHelpLibraryAndPutsTheStartUpModeBack) {
  Start("");
  g_state_path = HarnessDir() + "/state.txt";
  // The graphics mode and the hidden cursor give FATAL something to undo; the expected state has
  // mode 3 and a visible cursor.
  SetVideoMode(0x12);
  HideCursor();
  EXPECT_EXIT(
      {
        CaptureStdout();
        std::atexit(WriteScreenState);
        TheTestServices().close_help_library = [] { std::fputs("[library closed]", stdout); };
        FATAL("%s", "Unable to open GLYMORPH.HLB");
      },
      ::testing::ExitedWithCode(1), "");
  // The order matters: the help library is closed before the final line is printed.
  EXPECT_EQ(CapturedStdout(), "[library closed]Fatal error - Unable to open GLYMORPH.HLB");
  std::ifstream file(g_state_path);
  std::string state;
  std::getline(file, state);
  EXPECT_EQ(state, "mode 3 cursor 0,0 shape 607 blank");
}

}  // namespace
