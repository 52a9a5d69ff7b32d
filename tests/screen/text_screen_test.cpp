// The text screen: cell operations in both back ends, control codes, frames,
// clearing and scrolling, the cursor, the main screen and the snow wait.
#include "screen/text_screen.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pc/host.h"
#include "pc/machine.h"
#include "screen/keyboard.h"
#include "tests/support/golden.h"
#include "tests/support/harness.h"

namespace {

using Cells = std::vector<uint16_t>;

// Reads cells row by row, so the cell at (row, col) has index row * 80 + col; CellAt and the i /
// 80, i % 80 arithmetic of the back end comparison depend on that order.
Cells AllCells(int rows = 25) {
  Cells cells;
  for (int r = 0; r < rows; ++r) {
    for (int k = 0; k < 80; ++k) cells.push_back(DisplayCell(r, k));
  }
  return cells;
}

// Undoes the row-major order of AllCells: (23, 70) is element 23 * 80 + 70 = 1910. There is no
// range check, so row and col must lie inside the snapshot.
uint16_t CellAt(const Cells& cells, int row, int col) {
  return cells[row * 80 + col];
}

// Builds a cell word with the character in the low byte and the attribute in the high byte:
// Cell('#', 0x1E) is 0x1E23. A ch above 255 would spill into the attribute bits.
uint16_t Cell(int ch, int attr) {
  return static_cast<uint16_t>(ch | attr << 8);
}

// Packs the cursor as row in the high byte and column in the low byte, so row 12, column 40 reads
// 0x0C28. It asks the emulated display and not g_screen, so a test sees where the cursor really
// is.
uint16_t CursorPosition() {
  DisplayView view = GetDisplayView();
  return static_cast<uint16_t>(view.cursor_row << 8 | view.cursor_col);
}

// Asks the video BIOS (function 03h) for the cursor, which comes back in CX with the first scan
// line in the high byte and the last in the low byte. The zeroed regs also select page 0.
uint16_t CursorShape() {
  REGS regs{};
  regs.h.ah = 0x03;
  Int86(0x10, &regs, &regs);
  return regs.x.cx;
}

// Resets the machine first, then the screen and keyboard state. ResetTextScreen puts in the colour
// values (segment B800, mode 3), so the monochrome values must be stored after it or they would be
// overwritten.
void FreshScreen(Adapter adapter = Adapter::Vga) {
  PcReset(adapter);
  ResetTextScreen();
  ResetKeyboard();
  if (adapter == Adapter::Mono || adapter == Adapter::Hercules || adapter == Adapter::EgaMono) {
    g_screen.video_segment = 0xB000;
    g_screen.text_mode = 7;
    g_screen.startup_mode = 7;
  }
}

// Runs each test once per back end: parameter 0 stores cells directly, parameter 1 goes through
// the BIOS.
class TextScreen : public ::testing::TestWithParam<int> {
 protected:
  // The back end is chosen after FreshScreen because the reset inside it sets g_screen.bios to 0.
  void SetUp() override {
    FreshScreen();
    g_screen.bios = static_cast<int16_t>(GetParam());
  }
  // g_screen and the co colours are globals, so they go back to their start values before another
  // test runs.
  void TearDown() override { ResetTextScreen(); }
};

// Supplies the test name suffix; GoogleTest accepts only letters, digits and underscores here, and
// the names must differ.
std::string BackEndName(const ::testing::TestParamInfo<int>& info) {
  return info.param ? "Bios" : "Direct";
}

INSTANTIATE_TEST_SUITE_P(BackEnds, TextScreen, ::testing::Values(0, 1), BackEndName);

// --- the same cells from both back ends ---------------------------------------

struct Scene {
  const char* name;
  // A plain function pointer suffices because the scene lambdas capture nothing. A scene may only
  // rely on the state that FreshScreen leaves and must set any other colour itself.
  void (*run)();
};

// Each scene is played by two tests: on a VGA with both back ends, and on a CGA with the snow flag
// off and on. A new scene has to change at least one cell, since the first of these tests rejects
// a blank result.
const Scene kScenes[] = {
    {"main screen",
     [] {
       // The colours have to be set before ScreenSetUp, which draws the rule in co1 and the hot
       // key bar in co2.
       co1 = 10;
       co2 = 112;
       ScreenSetUp();
     }},
    {"cells running on to the next row",
     [] {
       // Three lengths: 20 cells from column 70 fill ten on row 23 and ten on row 24, a count of 0
       // must draw nothing, and 80 cells from column 0 end exactly at the row's edge.
       PutCells(23, 70, 20, 0x1E, '#');
       PutCells(0, 0, 0, 0x4F, '!');
       PutCells(4, 0, 80, 0x2F, 177);
     }},
    {"text with control codes",
     [] {
       PutText(5, 10, 0x1F, "AB\rX");
       PutText(7, 0, 0x2E, "A\nB\bC\x01\x1F\x07\x09");
       PutText(3, 75, 0x70, "wrapping text");
       // Two backspaces from column 79 lead to column 77, where the '<' lands.
       PutText(10, 79, 0x0C, "\b\b<");
     }},
    {"coloured text",
     [] {
       SetAttr(0x17);
       // Codes 1, 2 and 3 pick the first, second and third attribute argument; text before the
       // first code uses the current attribute, 0x17.
       PutTextColors(8, 0, "start\x02X\x01Y\x03Z\rR\nnext\bline\x04\x1F", 0x1A, 0x2B, 0x3C);
       // "wr" fills columns 78 and 79 of row 12, "ap" continues on row 13, and the colour change
       // falls after the wrap.
       PutTextColors(12, 78, "wrap\x03on", 0x1A, 0x2B, 0x3C);
     }},
    {"formatted text",
     [] {
       PrintAt(12, 4, 0x0E, "%s=%d %5.2f|%-6s|", "value", 42, 3.5, "ab");
       // PrintAt cuts the 300 characters to 239, which fill rows 14 and 15 and 79 columns of row
       // 16.
       PrintAt(14, 0, 0x0B, "%s", std::string(300, 'z').c_str());
     }},
    {"boxes",
     [] {
       SetAttr(0x1B);
       DrawBox(9, 19, 15, 61, 2);
       SetAttr(0x4E);
       // A 3 x 3 box leaves one inside cell, and the box below runs along the edges of the whole
       // screen with a style other than 1 or 2.
       DrawBox(1, 1, 3, 3, 1);
       SetAttr(0x30);
       DrawBox(0, 0, 24, 79, 7);
     }},
    {"attributes only",
     [] {
       PutText(20, 0, 7, "keep these characters");
       SetCellAttrs(20, 5, 0x5D, 10);
       PutText(20, 76, 0x07, "wrap");
       // Four attributes from column 78 cover (20, 78), (20, 79), (21, 0) and (21, 1), so the wrap
       // is compared for attribute stores too.
       SetCellAttrs(20, 78, 0x3A, 4);
     }},
    {"scrolling",
     [] {
       // Each row gets its own attribute, 0x07 up to 0x1F, so a scroll that moves characters
       // without their attributes shows up.
       for (int r = 0; r < 25; ++r) PrintAt(r, 0, 0x07 + r, "row %02d %s", r, "..........");
       SetAttr(0x21);
       // The three calls cover a move up by one row, a move down by two, and a count of 0, which
       // blanks the rectangle.
       ScrollWindow(2, 2, 10, 40, 1);
       ScrollWindow(12, 0, 20, 79, -2);
       ScrollWindow(22, 4, 23, 8, 0);
     }},
    {"clearing",
     [] {
       PutText(0, 0, 0x4F, "gone");
       SetAttr(0x1F);
       ClearScreen();
       PutText(1, 1, 0x70, "after");
     }},
    {"windows left open",
     [] {
       co1 = 10;
       ScreenSetUp();
       SetAttr(15);
       OpenWindow(5, 10, 15, 60);
       PutText(7, 12, 15, "a form");
       SetAttr(10);
       OpenWindow(12, 0, 15, 79);
       PutText(13, 2, 0x70, "a message");
     }},
    {"windows opened and closed",
     [] {
       co1 = 10;
       ScreenSetUp();
       SetAttr(15);
       OpenWindow(5, 10, 15, 60);
       SetAttr(10);
       OpenWindow(12, 0, 15, 79);
       CloseWindow();
       // Written after the message window is closed, on cells of the form that remains open.
       PutText(6, 11, 0x1E, "under the message");
     }},
    {"saved screen",
     [] {
       co2 = 0x4F;
       ScreenSetUp();
       SAVESCREEN();
       // Clears in attribute 0 and scribbles on top, so RESTORESCREEN has to bring back characters
       // and attributes alike.
       SetAttr(0);
       ClearScreen();
       PutText(0, 0, 0x0F, "scribble");
       RESTORESCREEN();
     }},
    {"status window",
     [] {
       co1 = 0x1B;
       co2 = 0x70;
       OPENSTAT();
       SHOWSTAT("Writing GLYMOUT.CMD");
     }},
};

TEST(BackEnds, GiveTheSameCellsForTheSameOperations) {
  FreshScreen();
  // Kept for the check that a scene drew something: two back ends that both did nothing would
  // otherwise agree.
  const Cells blank = AllCells();
  for (const Scene& scene : kScenes) {
    Cells results[2];
    for (int bios = 0; bios < 2; ++bios) {
      FreshScreen();
      g_screen.bios = static_cast<int16_t>(bios);
      scene.run();
      results[bios] = AllCells();
      ResetTextScreen();
    }
    EXPECT_NE(results[0], blank) << scene.name << ": the scene must draw something";
    // Compares all 25 * 80 = 2000 cells but stops at the first difference, so one wrong scene
    // gives one message. The row and column are written before std::hex takes effect and so appear
    // in decimal.
    for (int i = 0; i < 2000; ++i) {
      if (results[0][i] == results[1][i]) continue;
      ADD_FAILURE() << scene.name << ": cell (" << i / 80 << ", " << i % 80 << ") direct "
                    << std::hex << results[0][i] << ", BIOS " << results[1][i];
      break;
    }
  }
}

TEST(BackEnds, SnowWaitChangesNoCell) {
  // The direct back end stays selected, since the reset clears g_screen.bios. The snow flag may
  // change when a cell is stored, but not what is stored or where.
  for (const Scene& scene : kScenes) {
    Cells results[2];
    for (int snow = 0; snow < 2; ++snow) {
      FreshScreen(Adapter::Cga);
      g_screen.snow = static_cast<int16_t>(snow);
      scene.run();
      results[snow] = AllCells();
      ResetTextScreen();
    }
    EXPECT_EQ(results[0], results[1]) << scene.name;
  }
}

// --- cells --------------------------------------------------------------------

TEST_P(TextScreen, PutCellsOfCountZeroWritesNothing) {
  const Cells before = AllCells();
  // The cursor is compared as well, because with a nonzero count the BIOS back end moves it to the
  // start of the run.
  const uint16_t cursor = CursorPosition();
  PutCells(10, 10, 0, 0x4F, 'X');
  EXPECT_EQ(AllCells(), before);
  EXPECT_EQ(CursorPosition(), cursor);
}

TEST_P(TextScreen, PutCellsRunsOnFromColumn79ToTheNextRow) {
  PutCells(23, 70, 20, 0x1E, '#');
  const Cells cells = AllCells();
  // Checks all 160 cells of the two rows, so a gap at the wrap or a run that is too long is caught
  // as well as a missing cell.
  for (int k = 0; k < 80; ++k) {
    EXPECT_EQ(CellAt(cells, 23, k), k >= 70 ? Cell('#', 0x1E) : Cell(' ', 7)) << "23," << k;
    EXPECT_EQ(CellAt(cells, 24, k), k < 10 ? Cell('#', 0x1E) : Cell(' ', 7)) << "24," << k;
  }
  EXPECT_EQ(CellAt(cells, 22, 79), Cell(' ', 7));
}

TEST_P(TextScreen, PutCellsLeavesTheCursorAtTheStartInTheBiosBackEnd) {
  SetCursor(3, 3);
  PutCells(12, 40, 5, 0x07, '=');
  // 0x0C28 is row 12, column 40: the BIOS back end leaves the cursor on the first cell of the run
  // and not after its fifth. Direct stores leave it at (3, 3).
  EXPECT_EQ(CursorPosition(), GetParam() ? 0x0C28 : 0x0303);
}

TEST_P(TextScreen, SetCellAttrsKeepsTheCharactersAndTheCursor) {
  PutText(6, 0, 0x07, "abcdefghij");
  SetCursor(1, 2);
  SetCellAttrs(6, 2, 0x4E, 5);
  EXPECT_EQ(ScreenText(6, 0, 10), "abcdefghij");
  // ScreenAttrs gives two hex digits per cell, so 20 digits are ten cells: two in 07, five in 4E
  // from column 2 to 6, then three in 07.
  EXPECT_EQ(ScreenAttrs(6).substr(0, 20), "07074E4E4E4E4E070707");
  EXPECT_EQ(CursorPosition(), 0x0102);
}

// --- text ---------------------------------------------------------------------

TEST_P(TextScreen, CarriageReturnGoesBackToColumnZeroOfTheRow) {
  // Column 0 is where the row begins, not where the text began.
  PutText(5, 10, 0x1F, "AB\rX");
  EXPECT_EQ(CellChar(5, 0), 'X');
  EXPECT_EQ(CellAttr(5, 0), 0x1F);
  EXPECT_EQ(ScreenText(5, 10, 2), "AB");
  // Started in column 0, the X overwrites the A while the B stays, because a carriage return
  // erases nothing.
  PutText(8, 0, 0x1F, "AB\rX");
  EXPECT_EQ(ScreenText(8, 0, 3), "XB ");
}

TEST_P(TextScreen, LineFeedKeepsTheColumnAndBackspaceStepsBack) {
  // After the A the position is (5, 11); the line feed changes only the row, so the B lands at (6,
  // 11) and (6, 10) stays blank.
  PutText(5, 10, 0x07, "A\nB");
  EXPECT_EQ(CellChar(5, 10), 'A');
  EXPECT_EQ(CellChar(6, 11), 'B');
  EXPECT_EQ(CellChar(6, 10), ' ');
  // The backspace moves from column 2 to column 1 without erasing, and the C then replaces the B.
  PutText(9, 0, 0x07, "AB\bC");
  EXPECT_EQ(ScreenText(9, 0, 3), "AC ");
  // From column 0 a backspace steps back into the row above.
  PutText(11, 0, 0x07, "\bZ");
  EXPECT_EQ(CellChar(10, 79), 'Z');
}

TEST_P(TextScreen, OtherControlCodesShowTheirGlyphs) {
  // Bell, tab, form feed and escape are ordinary glyphs to PutText. The codes above 0x7F are
  // negative where char is signed, so this also catches a sign extension that would spoil the
  // attribute byte.
  const char text[] = {'\x01', '\x07', '\x09', '\x0C', '\x1B', '\x1F', 'a', '\xB3', '\xFF', 0};
  PutText(2, 3, 0x2A, text);
  const uint8_t expected[] = {0x01, 0x07, 0x09, 0x0C, 0x1B, 0x1F, 'a', 0xB3, 0xFF};
  for (int i = 0; i < 9; ++i) {
    EXPECT_EQ(CellChar(2, 3 + i), expected[i]) << i;
    EXPECT_EQ(CellAttr(2, 3 + i), 0x2A) << i;
  }
  // The terminating 0 takes no cell: nine characters from column 3 end at column 11.
  EXPECT_EQ(CellChar(2, 12), ' ');
}

TEST_P(TextScreen, TextRunsOnFromColumn79ToTheNextRow) {
  PutText(3, 78, 0x70, "wxyz");
  EXPECT_EQ(ScreenText(3, 78, 2), "wx");
  EXPECT_EQ(ScreenText(4, 0, 2), "yz");
}

TEST_P(TextScreen, TextMovesTheCursorOnlyInTheBiosBackEnd) {
  SetCursor(0, 0);
  PutText(5, 10, 0x07, "ABC\r");
  // 0x050C is row 5, column 12, the cell of the C: the BIOS back end leaves the cursor on the last
  // character written, and the closing carriage return does not move it.
  EXPECT_EQ(CursorPosition(), GetParam() ? 0x050C : 0x0000);
}

TEST_P(TextScreen, ColourCodesSwitchTheAttributeAndTakeNoCell) {
  SetAttr(0x17);
  // The codes come in the order 2, 1, 3, which shows that the code's value picks the attribute and
  // not its place in the text.
  PutTextColors(8, 4, "s\x02X\x01Y\x03Z\r", 0x1A, 0x2B, 0x3C);
  EXPECT_EQ(DisplayCell(8, 4), Cell('s', 0x17));
  EXPECT_EQ(DisplayCell(8, 5), Cell('X', 0x2B));
  EXPECT_EQ(DisplayCell(8, 6), Cell('Y', 0x1A));
  EXPECT_EQ(DisplayCell(8, 7), Cell('Z', 0x3C));
  EXPECT_EQ(DisplayCell(8, 8), Cell(13, 0x3C)) << "13 is a glyph here";
  EXPECT_EQ(DisplayCell(8, 9), Cell(' ', 7));
}

TEST_P(TextScreen, ColourTextLineFeedStartsTheNextRowAtColumnZero) {
  // Unlike in PutText, a line feed here also returns to column 0. The backspace then puts the E
  // over the d, giving "cE".
  PutTextColors(8, 30, "ab\ncd\bE", 1, 2, 3);
  EXPECT_EQ(ScreenText(8, 30, 2), "ab");
  EXPECT_EQ(ScreenText(9, 0, 3), "cE ");
  // No colour code appears in the text, so the arguments 1, 2 and 3 go unused and the attribute 7
  // from the reset applies.
  EXPECT_EQ(CellAttr(9, 0), 7) << "begins in the current attribute";
}

TEST_P(TextScreen, PrintAtFormatsAtMost239Characters) {
  PrintAt(12, 4, 0x0E, "%s=%d %5.2f|%-4s|", "value", 42, 3.5, "ab");
  EXPECT_EQ(ScreenText(12, 4, 20), "value=42  3.50|ab  |");
  EXPECT_EQ(CellAttr(12, 4), 0x0E);

  // 239 characters are 80 + 80 + 79, so the last cell of row 2 must still be blank.
  PrintAt(0, 0, 0x07, "%s", std::string(300, 'z').c_str());
  EXPECT_EQ(ScreenText(0, 0, 80), std::string(80, 'z'));
  EXPECT_EQ(ScreenText(1, 0, 80), std::string(80, 'z'));
  EXPECT_EQ(ScreenText(2, 0, 80), std::string(79, 'z') + " ");
}

// --- frames -------------------------------------------------------------------

TEST_P(TextScreen, DoubleBoxHasItsCornersOnTheRectangle) {
  // Written before the box, so a DrawBox that filled its inside would wipe it out.
  PutText(12, 30, 0x4F, "inside");
  SetAttr(0x1B);
  DrawBox(9, 19, 15, 61, 2);
  EXPECT_EQ(DisplayCell(9, 19), Cell(201, 0x1B));
  EXPECT_EQ(DisplayCell(9, 61), Cell(187, 0x1B));
  EXPECT_EQ(DisplayCell(15, 61), Cell(188, 0x1B));
  EXPECT_EQ(DisplayCell(15, 19), Cell(200, 0x1B));
  // The corners were checked above; the loops take the edges between them, columns 20 to 60 and
  // rows 10 to 14.
  for (int k = 20; k < 61; ++k) {
    EXPECT_EQ(DisplayCell(9, k), Cell(205, 0x1B)) << k;
    EXPECT_EQ(DisplayCell(15, k), Cell(205, 0x1B)) << k;
  }
  for (int r = 10; r < 15; ++r) {
    EXPECT_EQ(DisplayCell(r, 19), Cell(186, 0x1B)) << r;
    EXPECT_EQ(DisplayCell(r, 61), Cell(186, 0x1B)) << r;
  }
  EXPECT_EQ(ScreenText(12, 30, 6), "inside") << "the inside is left alone";
  // The cells just left of the top corner and just below the bottom corner must keep their start
  // values.
  EXPECT_EQ(DisplayCell(9, 18), Cell(' ', 7));
  EXPECT_EQ(DisplayCell(16, 19), Cell(' ', 7));
}

TEST_P(TextScreen, BoxStyleOneIsSingleAndEveryOtherStyleDouble) {
  struct Case {
    int style;
    // Glyph codes of the line-drawing characters: the corners clockwise from the top left, then
    // the horizontal and the vertical edge.
    uint8_t tl, tr, br, bl, h, v;
  };
  const Case cases[] = {
      {1, 218, 191, 217, 192, 196, 179},
      {2, 201, 187, 188, 200, 205, 186},
      {0, 201, 187, 188, 200, 205, 186},
      {5, 201, 187, 188, 200, 205, 186},
  };
  for (const Case& c : cases) {
    // The boxes are all drawn in the same place, and three of them use the same glyphs. An
    // attribute that changes with the style, such as 0x32 and then 0x30, keeps cells left from the
    // box before from passing.
    SetAttr(0x30 + c.style);
    DrawBox(2, 2, 4, 4, c.style);
    int attr = 0x30 + c.style;
    EXPECT_EQ(DisplayCell(2, 2), Cell(c.tl, attr)) << c.style;
    EXPECT_EQ(DisplayCell(2, 3), Cell(c.h, attr)) << c.style;
    EXPECT_EQ(DisplayCell(2, 4), Cell(c.tr, attr)) << c.style;
    EXPECT_EQ(DisplayCell(3, 2), Cell(c.v, attr)) << c.style;
    EXPECT_EQ(DisplayCell(3, 3), Cell(' ', 7)) << c.style;
    EXPECT_EQ(DisplayCell(3, 4), Cell(c.v, attr)) << c.style;
    EXPECT_EQ(DisplayCell(4, 4), Cell(c.br, attr)) << c.style;
    EXPECT_EQ(DisplayCell(4, 3), Cell(c.h, attr)) << c.style;
    EXPECT_EQ(DisplayCell(4, 2), Cell(c.bl, attr)) << c.style;
  }
}

// --- clearing and scrolling -------------------------------------------------------

TEST_P(TextScreen, ClearScreenUsesTheCurrentAttributeAndKeepsTheCursor) {
  // Marks the first and the last cell of the screen, so the clear has to reach both ends.
  PutText(0, 0, 0x4F, "gone");
  PutText(24, 79, 0x4F, "!");
  SetCursor(7, 9);
  SetAttr(0x1E);
  ClearScreen();
  for (uint16_t cell : AllCells()) ASSERT_EQ(cell, Cell(' ', 0x1E));
  EXPECT_EQ(CursorPosition(), 0x0709);
}

TEST(ClearScreen, InMode18Clears30RowsInAttributeZero) {
  FreshScreen();
  // Mode 18 is the 640 x 480 graphics mode; with characters 16 lines high it holds 30 rows, five
  // more than the text screen.
  SetVideoMode(18);
  // Text on a graphics screen always goes through the BIOS.
  g_screen.bios = 1;
  for (int r = 0; r < 30; ++r) PutText(r, 0, 15, "text on the graphics screen");
  ASSERT_EQ(CellChar(29, 0), 't');
  // A nonzero attribute shows that ClearScreen ignores it in this mode; used as in text mode, it
  // would leave a coloured background.
  SetAttr(0x1F);
  ClearScreen();
  // The text is 27 characters long, so columns 0 and 26 are its first and last cells.
  for (int r = 0; r < 30; ++r) {
    EXPECT_EQ(DisplayCell(r, 0), Cell(' ', 0)) << r;
    EXPECT_EQ(DisplayCell(r, 26), Cell(' ', 0)) << r;
  }
  // Checks the pixels too, because a blank on a coloured background would still be a blank
  // character.
  std::vector<uint8_t> pixels;
  DisplayPixels(pixels);
  ASSERT_EQ(pixels.size(), 640u * 480u);
  for (uint8_t p : pixels) ASSERT_EQ(p, 0);
  ResetTextScreen();
}

TEST_P(TextScreen, ScrollWindowMovesRowsAndBlanksInTheCurrentAttribute) {
  for (int r = 0; r < 25; ++r) PrintAt(r, 0, 0x07, "row %02d", r);
  SetAttr(0x21);
  // A positive count moves rows up: row 3 arrives on row 2, row 5 on row 4, and row 5 is blanked.
  // Columns 0 to 5 are just as wide as "row 03", so column 6 is the first one outside.
  ScrollWindow(2, 0, 5, 5, 1);
  EXPECT_EQ(ScreenText(2, 0, 6), "row 03");
  EXPECT_EQ(ScreenText(4, 0, 6), "row 05");
  EXPECT_EQ(DisplayCell(5, 0), Cell(' ', 0x21));
  EXPECT_EQ(DisplayCell(5, 5), Cell(' ', 0x21));
  EXPECT_EQ(CellChar(5, 6), ' ');
  EXPECT_EQ(CellAttr(5, 6), 7) << "outside the rectangle";

  // A negative count moves rows down: row 10 arrives on row 12 and row 12 on row 14, while rows 10
  // and 11 are blanked.
  ScrollWindow(10, 0, 14, 5, -2);
  EXPECT_EQ(DisplayCell(10, 0), Cell(' ', 0x21));
  EXPECT_EQ(DisplayCell(11, 3), Cell(' ', 0x21));
  EXPECT_EQ(ScreenText(12, 0, 6), "row 10");
  EXPECT_EQ(ScreenText(14, 0, 6), "row 12");

  // A count of 0 blanks the whole rectangle. Columns 1 to 3 hold "ow ", so "row 20" becomes "r
  // 20".
  ScrollWindow(20, 1, 21, 3, 0);
  EXPECT_EQ(ScreenText(20, 0, 6), "r   20");
  EXPECT_EQ(ScreenText(21, 0, 6), "r   21");
  EXPECT_EQ(CellAttr(21, 1), 0x21);
}

// --- cursor and mode ----------------------------------------------------------------

TEST(Cursor, ShapesFollowTheMode) {
  struct Case {
    Adapter adapter;
    uint16_t normal, insert;
  };
  const Case cases[] = {{Adapter::Vga, 0x0607, 0x0307}, {Adapter::Mono, 0x0B0C, 0x060C}};
  for (const Case& c : cases) {
    FreshScreen(c.adapter);
    HideCursor();
    // Bit 5 of the first scan line byte switches the cursor off, hence 0x20 in the high byte.
    EXPECT_EQ(CursorShape(), 0x2000);
    EXPECT_TRUE(GetDisplayView().cursor_hidden);
    NormalCursor();
    EXPECT_EQ(CursorShape(), c.normal);
    InsertCursor();
    EXPECT_EQ(CursorShape(), c.insert);
  }
  ResetTextScreen();
}

TEST(Cursor, RestoreCursorPutsBackShapeAndPosition) {
  FreshScreen();
  SetCursor(12, 34);
  InsertCursor();
  SaveCursor();
  // Row 12 is 0x0C and column 34 is 0x22.
  EXPECT_EQ(g_screen.saved_cursor_pos, 0x0C22);
  EXPECT_EQ(g_screen.saved_cursor_shape, 0x0307);
  // Changes both shape and position, so a RestoreCursor that brought back only one of them would
  // fail.
  HideCursor();
  SetCursor(0, 0);
  RestoreCursor();
  EXPECT_EQ(CursorShape(), 0x0307);
  EXPECT_EQ(CursorPosition(), 0x0C22);
  ResetTextScreen();
}

TEST(VideoMode, ModeNumbersAndMonochrome) {
  FreshScreen(Adapter::Vga);
  EXPECT_EQ(GetVideoMode(), 3);
  EXPECT_EQ(IsMonoMode(), 0);
  SetVideoMode(18);
  EXPECT_EQ(GetVideoMode(), 18);
  EXPECT_EQ(IsMonoMode(), 0);
  // Mode 15 is a monochrome graphics mode, so the monochrome test cannot simply compare with mode
  // 7.
  SetVideoMode(15);
  EXPECT_EQ(IsMonoMode(), 1);
  SetVideoMode(7);
  EXPECT_EQ(IsMonoMode(), 1);
  FreshScreen(Adapter::Mono);
  EXPECT_EQ(GetVideoMode(), 7);
  EXPECT_EQ(IsMonoMode(), 1);
  ResetTextScreen();
}

TEST(ScreenState, ResetGivesTheStartUpValues) {
  // Calls PcReset and not FreshScreen, which would itself run the reset under test before the
  // fields have been given other values.
  PcReset(Adapter::Vga);
  g_screen.current_attr = 0x55;
  g_screen.snow = 1;
  g_screen.bios = 1;
  g_screen.video_segment = 0xB000;
  co1 = co2 = co3 = 1;
  ResetTextScreen();
  EXPECT_EQ(g_screen.video_segment, 0xB800);
  EXPECT_EQ(g_screen.text_mode, 3);
  EXPECT_EQ(g_screen.startup_mode, 3);
  EXPECT_EQ(g_screen.current_attr, 7);
  EXPECT_EQ(g_screen.snow, 0);
  EXPECT_EQ(g_screen.bios, 0);
  EXPECT_EQ(co1, 7);
  EXPECT_EQ(co2, 112);
  EXPECT_EQ(co3, 15);
}

// --- the main screen --------------------------------------------------------------

TEST_P(TextScreen, MainScreenHasTheRuleAndTheHotKeyBar) {
  co1 = 10;
  co2 = 112;
  // Old text in the work area, which ScreenSetUp has to clear.
  PutText(10, 10, 0x4F, "old");
  ScreenSetUp();
  EXPECT_TRUE(GetDisplayView().cursor_hidden);
  // Row 2 is the double rule in co1, row 10 stands for the cleared work area in co1, and row 24 is
  // the hot key bar, which must have co2 in all 80 columns.
  for (int k = 0; k < 80; ++k) {
    EXPECT_EQ(DisplayCell(2, k), Cell(205, 10)) << k;
    EXPECT_EQ(DisplayCell(10, k), Cell(' ', 10)) << k;
    EXPECT_EQ(CellAttr(24, k), 112) << k;
  }
  EXPECT_EQ(ScreenText(24, 0, 80),
            "F1=Help F2=View F3=Main F4=StoreAll F5=Directory Esc=Backup Arrows=Move pointer ");
  // Both back ends draw the same screen.
  EXPECT_TRUE(MatchesGoldenScreen("main_screen_frame", DisplayScreen()));
}

// --- the snow wait --------------------------------------------------------------

// Checks that each store of the trace was preceded by reads of the status
// port until bit 0 was 0 (interrupts on) and then until it was 1 (interrupts
// off); returns the number of waits.
int CountRetraceWaits(const std::vector<PortEvent>& events) {
  // Each pass of the outer loop consumes the reads of one wait. Waiting first for bit 0 to clear
  // matters because a retrace already under way might end before the store; interrupts stay off
  // afterwards so that no handler can delay the store past the new retrace.
  int waits = 0;
  size_t i = 0;
  while (i < events.size()) {
    // Step 1: outside a retrace, interrupts on.
    while (i < events.size() && (events[i].value & 1)) {
      EXPECT_FALSE(events[i].out);
      EXPECT_EQ(events[i].port, 0x3DA);
      EXPECT_TRUE(events[i].interrupts_enabled);
      ++i;
    }
    // Reads that end here, before bit 0 was seen clear, do not count as a wait.
    if (i == events.size()) break;
    EXPECT_EQ(events[i].port, 0x3DA);
    EXPECT_TRUE(events[i].interrupts_enabled) << "the first read that sees bit 0 clear";
    ++i;
    // Steps 2 and 3: interrupts off until the retrace begins.
    bool began = false;
    while (i < events.size() && !began) {
      EXPECT_FALSE(events[i].out);
      EXPECT_EQ(events[i].port, 0x3DA);
      EXPECT_FALSE(events[i].interrupts_enabled);
      // Any number of reads may see bit 0 clear; the first that sees it set ends the wait.
      began = (events[i].value & 1) != 0;
      ++i;
    }
    // Fails when the trace stops in the middle of a wait.
    EXPECT_TRUE(began);
    ++waits;
  }
  return waits;
}

TEST(SnowWait, EachCellStoreWaitsForOneRetrace) {
  struct Case {
    const char* name;
    void (*run)();
    // How many cells the operation stores, and so how many waits the trace must hold.
    int cells;
  };
  // Control and colour codes store nothing: "abc\r\nd" makes 4 cells, and the coloured text 3. The
  // box has 3 rows of 4 columns, so its outline is 4 + 4 + 2 = 10 cells.
  const Case cases[] = {
      {"PutCells", [] { PutCells(0, 0, 5, 0x1F, 'x'); }, 5},
      {"PutText", [] { PutText(1, 0, 0x1F, "abc\r\nd"); }, 4},
      {"PutTextColors",
       [] {
         // The literal is split after the colour code because b and c are hex digits and would
         // otherwise be read as part of the \x escape.
         PutTextColors(1, 0,
                       "a\x02"
                       "bc",
                       1, 2, 3);
       },
       3},
      {"DrawBox", [] { DrawBox(0, 0, 2, 3, 1); }, 10},
      {"PrintAt", [] { PrintAt(0, 0, 7, "%d", 1234); }, 4},
  };
  for (const Case& c : cases) {
    FreshScreen(Adapter::Cga);
    g_screen.snow = 1;
    // Started after the reset, so that only the port accesses of the operation are recorded.
    PortTraceStart();
    c.run();
    std::vector<PortEvent> events = PortTraceStop();
    EXPECT_EQ(CountRetraceWaits(events), c.cells) << c.name;
    EXPECT_TRUE(InterruptsEnabled()) << c.name;

    // The reset clears the snow flag, so this second run must not touch any port.
    FreshScreen(Adapter::Cga);
    PortTraceStart();
    c.run();
    EXPECT_TRUE(PortTraceStop().empty()) << c.name << ": without the snow flag no waiting";
  }
  ResetTextScreen();
}

TEST(SnowWait, StoreHappensInsideTheRetraceWithInterruptsOff) {
  FreshScreen(Adapter::Cga);
  g_screen.snow = 1;
  PortTraceStart();
  PutCells(3, 3, 1, 0x1F, 'Q');
  // A store to video memory is not a port event, so the trace can only show the state just before
  // it: the last read saw the retrace with interrupts off.
  std::vector<PortEvent> events = PortTraceStop();
  ASSERT_FALSE(events.empty());
  EXPECT_EQ(events.back().port, 0x3DA);
  EXPECT_EQ(events.back().value & 1, 1) << "the wait ends when the retrace has begun";
  EXPECT_FALSE(events.back().interrupts_enabled);
  EXPECT_TRUE(InterruptsEnabled()) << "interrupts come back on after the store";
  EXPECT_EQ(DisplayCell(3, 3), Cell('Q', 0x1F));
  ResetTextScreen();
}

TEST(SnowWait, AttributeStoresWaitOnEveryColourAdapter) {
  struct Case {
    Adapter adapter;
    int snow;
    int waits;
  };
  // SetCellAttrs waits once for each of its 6 cells whenever the adapter is a colour one, whatever
  // the snow flag says; on the monochrome adapter it does not wait even with the flag set.
  const Case cases[] = {
      {Adapter::Cga, 0, 6}, {Adapter::Cga, 1, 6}, {Adapter::Vga, 0, 6}, {Adapter::Mono, 1, 0}};
  for (const Case& c : cases) {
    FreshScreen(c.adapter);
    g_screen.snow = static_cast<int16_t>(c.snow);
    PortTraceStart();
    SetCellAttrs(4, 10, 0x70, 6);
    std::vector<PortEvent> events = PortTraceStop();
    EXPECT_EQ(CountRetraceWaits(events), c.waits) << AdapterName(c.adapter) << " snow " << c.snow;
    // Six cells from column 10 end at column 15; column 16 keeps the start attribute.
    EXPECT_EQ(CellAttr(4, 15), 0x70);
    EXPECT_EQ(CellAttr(4, 16), 0x07);
  }
  ResetTextScreen();
}

TEST(SnowWait, BiosBackEndNeverWaits) {
  FreshScreen(Adapter::Cga);
  // The snow flag is set on purpose: the choice of the BIOS has to win over it, and over the waits
  // that direct attribute stores make without the flag.
  g_screen.snow = 1;
  g_screen.bios = 1;
  PortTraceStart();
  PutCells(0, 0, 5, 0x1F, 'x');
  PutText(1, 0, 0x1F, "abc");
  SetCellAttrs(1, 0, 0x70, 3);
  DrawBox(3, 3, 6, 6, 2);
  EXPECT_TRUE(PortTraceStop().empty());
  ResetTextScreen();
}

TEST(Monochrome, DirectStoresGoToSegmentB000) {
  FreshScreen(Adapter::Mono);
  PutText(0, 0, 0x70, "mono");
  EXPECT_EQ(ScreenText(0, 0, 4), "mono");
  // Reads the memory word itself, past the display helpers: 'm' in attribute 0x70 is 0x706D at
  // offset 0.
  EXPECT_EQ(PeekW(0xB000, 0), Cell('m', 0x70));
  ResetTextScreen();
}

}  // namespace
