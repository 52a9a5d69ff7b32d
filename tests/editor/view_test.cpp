// The View screen and the enlarged view: paging through the three pages,
// every other key ending the screen with the text screen back as it was,
// no memory for the saved screen, the overview page's layout, the enlarged
// view's scale and the keys typed ahead that cut it short, and whole pictures
// on VGA, EGA, CGA and Hercules against golden PNG files and their text rows
// against golden screens (GLY_UPDATE_GOLDEN=1 writes those of this build over
// them).
#include "editor/view.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <ostream>
#include <string>
#include <vector>

#include "editor/frame.h"
#include "graphics/graphics.h"
#include "names/file_names.h"
#include "pc/dos.h"
#include "pc/host.h"
#include "pc/machine.h"
#include "screen/keyboard.h"
#include "screen/text_screen.h"
#include "settings/settings.h"
#include "symset/symbol_set.h"
#include "tests/editor/editor_fixture.h"
#include "tests/editor/line_recorder.h"
#include "tests/support/golden.h"
#include "tests/support/harness.h"
#include "ui/ui.h"

namespace {

// Turns a segment in plot inches into the device pixels the recorder holds. Rows count downwards,
// so y is subtracted from OffsetY. It reads g_plot when called, so graphics must already have been
// entered, and a result from one adapter does not fit another.
Line Seg(double x1, double y1, double x2, double y2, int pen) {
  auto column = [](double x) { return ToDevice(x * g_plot.PixelsPerInchX - g_plot.OffsetX); };
  auto row = [](double y) { return ToDevice(g_plot.OffsetY - y * g_plot.PixelsPerInchY); };
  return {column(x1), row(y1), column(x2), row(y2), pen};
}

// --- symbols ------------------------------------------------------------------------

using editor_test::Define;
using editor_test::Rec;

// The path has to be in g_data_path before OPENSYM runs; TearDown empties it again. A failed
// ASSERT here returns from this helper and not from the test that called it.
void LoadDemoSet() {
  std::snprintf(g_data_path, sizeof g_data_path, "%s/../../samples/", GLY_TEST_DATA);
  ASSERT_EQ(OPENSYM("DEMO.SYM"), 1);
}

// --- the machine ----------------------------------------------------------------------

using editor_test::AdapterSetup;
using editor_test::kCga;
using editor_test::kEga;
using editor_test::kHercules;
using editor_test::kVga;

// Colour roles that differ from each other and from the defaults.
constexpr int kCo3 = 14;
constexpr int kCode = 65;

// Fixture for the whole file. The code under test works on globals (colours, frame, keyboard, heap
// limit, symbols), so each test begins with Start or StartInGraphics and TearDown puts the globals
// back.
class ViewTest : public ::testing::Test {
 protected:
  // The machine after start-up on `setup`'s adapter with scrtype 0, in text
  // mode, nothing drawn yet.
  TestServices& Start(const std::string& keys, const AdapterSetup& setup = kVga) {
    TestServices& services = editor_test::StartMachine(keys, setup);
    // 14 appears as 0E in the attribute rows of a snapshot, which is what the colour checks look
    // for.
    co3 = kCo3;
    return services;
  }
  // As Start, then in graphics as the View and Alter screens are, with the
  // recorder behind the plotting layer.
  void StartInGraphics(const std::string& keys, const AdapterSetup& setup = kVga) {
    Start(keys, setup);
    ASSERT_EQ(EnterGraphicsScreen(), 1);
    // Recording begins after the mode is entered, so g_lines holds what the test itself draws. If
    // entering fails, the ASSERT returns before this line and the test body still goes on.
    StartRecording();
  }
  // gtest runs this after a failed ASSERT too, so a heap limit or a loaded symbol set does not
  // reach the next test.
  void TearDown() override {
    DeleteAllSymbols();
    HeapSetLimit(0);
    StopRecording();
    g_data_path[0] = '\0';
    ResetKeyboard();
    ResetUi();
    StopHarness();
  }
};

std::vector<std::string> SnapLines(const std::string& name) {
  return Lines(ReadSnapshot(name));
}
using editor_test::Columns;
// Fills a row out to the 80 columns a snapshot line has. The text must not be longer than 80
// characters: the subtraction is unsigned and would wrap to a huge count.
std::string Padded(const std::string& text) {
  return text + std::string(80 - text.size(), ' ');
}

// --- paging and leaving ---------------------------------------------------------------

TEST_F(ViewTest, PagesGoRoundThroughTheThreePages) {
  // Pages follow the cycle 32, 64, 96 and back to 32. PgUp from 32 gives 96, PgDn from 96 gives
  // 32, and plus, equals and minus make the same steps; the last PgDn goes from 32 to 64, the one
  // page not reached by wrapping.
  Start(
      "<Snap:p0><PgUp><Snap:p1><PgDn><Snap:p2><PgUp><Snap:p3>+<Snap:p4>-<Snap:p5>=<Snap:p6>"
      "<PgDn><Snap:p7><Esc>");
  EXPECT_EQ(ViewSymbols(32), 1);
  const char* expected[] = {"Symbols 32 to 63",  "Symbols 96 to 127", "Symbols 32 to 63",
                            "Symbols 96 to 127", "Symbols 32 to 63",  "Symbols 96 to 127",
                            "Symbols 32 to 63",  "Symbols 64 to 95"};
  // Pages that come round again share a golden file, so p2, p4 and p6 must match the same text
  // rows as p0.
  const char* goldens[] = {"view_symbols_32_to_63", "view_symbols_96_to_127",
                           "view_symbols_32_to_63", "view_symbols_96_to_127",
                           "view_symbols_32_to_63", "view_symbols_96_to_127",
                           "view_symbols_32_to_63", "view_symbols_64_to_95"};
  for (int k = 0; k < 8; ++k) {
    std::string name = Numbered("p", k);
    std::vector<std::string> lines = SnapLines(name);
    // A snapshot in mode 12 is a header line, 30 text rows, one line between, and 30 attribute
    // rows. Screen row r is therefore lines[1 + r] for its text and lines[32 + r] for its
    // attributes.
    ASSERT_EQ(lines.size(), 1u + 30 + 1 + 30) << name;
    EXPECT_EQ(lines[0].substr(0, 7), "mode 12") << name;
    // Each page starts on a cleared screen: nothing is left of the last one.
    EXPECT_EQ(lines[1], Padded(expected[k])) << name;
    EXPECT_EQ(lines[30], Padded("Press + or - for the next set of 32 symbols")) << name;
    // These are screen rows 1 to 28, between the title and the prompt; the labels and symbols
    // there are drawn as graphics and leave the text cells blank.
    for (int row = 2; row < 30; ++row) EXPECT_EQ(lines[row], Padded("")) << name << " " << row;
    // In the co3 colour.
    std::string attrs = lines[32];
    // Attributes are two hex digits a cell, so column col starts at character 2 * col.
    for (size_t col = 0; col < std::string(expected[k]).size(); ++col) {
      EXPECT_EQ(attrs.substr(2 * col, 2), "0E") << name << " column " << col;
    }
    EXPECT_EQ(lines[32 + 29].substr(0, 2), "0E");
    // The text rows of the graphics screen, whole.
    EXPECT_TRUE(MatchesGoldenScreen(goldens[k], SnapshotScreen(ReadSnapshot(name)))) << name;
  }
  // The pictures too: page 32 after page 96 is page 32 as first drawn.
  std::string first = ReadFile(HarnessDir() + "/p0.png");
  // Without this check, two empty strings would compare equal below and the test would pass with
  // no picture at all.
  EXPECT_FALSE(first.empty());
  EXPECT_EQ(ReadFile(HarnessDir() + "/p2.png"), first);
  EXPECT_EQ(ReadFile(HarnessDir() + "/p4.png"), first);
  EXPECT_NE(ReadFile(HarnessDir() + "/p1.png"), first);
}

// A text screen that shows any cell put back wrongly.
void FillTextScreen(uint16_t segment) {
  // The factors 7 and 13 are odd, so characters and attributes both run through 256 different
  // values before repeating. Cell 0 holds 0x0121 and cell 1 holds 0x0E28; a screen put back one
  // cell or one row off (80 cells) cannot match.
  for (int cell = 0; cell < 2000; ++cell) {
    auto ch = static_cast<uint16_t>((cell * 7 + 33) & 0xFF);
    auto attr = static_cast<uint16_t>((cell * 13 + 1) & 0xFF);
    PokeW(segment, static_cast<uint16_t>(2 * cell), static_cast<uint16_t>(attr << 8 | ch));
  }
  SetCursor(7, 33);
  InsertCursor();
}

// Reads the 25 by 80 cells through the display and not from a segment, so the same comparison
// serves each adapter.
std::vector<uint16_t> AllCells() {
  std::vector<uint16_t> cells;
  for (int row = 0; row < 25; ++row) {
    for (int col = 0; col < 80; ++col) cells.push_back(DisplayCell(row, col));
  }
  return cells;
}

// One adapter together with the value g_screen.bios has before the screen is entered. Entering
// sets that flag to 1, so a start at 0 shows that it is put back, and a start at 1 shows that it
// is not simply cleared.
struct RestoreCase {
  const char* name;
  const AdapterSetup* setup;
  int16_t bios;
};
// gtest finds this by the argument's type, so it must stay in the same namespace as the struct.
// Without it a failure would print the raw bytes of the case, pointers included.
void PrintTo(const RestoreCase& c, std::ostream* out) {
  *out << c.name;
}
class RestoreTest : public ViewTest, public ::testing::WithParamInterface<RestoreCase> {};

TEST_P(RestoreTest, LeavingPutsTheTextScreenBackExactly) {
  const RestoreCase& c = GetParam();
  Start("<Snap:shown><Esc>", *c.setup);
  FillTextScreen(c.setup->text_segment);
  g_screen.bios = c.bios;
  std::vector<uint16_t> cells = AllCells();
  DisplayView before = GetDisplayView();
  // Taken after the screen is filled and just before the call, so the equality at the end means
  // the memory for the saved screen has been given back.
  size_t heap = HeapInUse();

  EXPECT_EQ(ViewSymbols(32), 1);

  // The page was shown in graphics.
  EXPECT_FALSE(ReadFile(HarnessDir() + "/shown.png").empty());
  DisplayView after = GetDisplayView();
  EXPECT_EQ(after.kind, DisplayKind::Text);
  EXPECT_EQ(after.mode, c.setup->text_mode);
  EXPECT_EQ(AllCells(), cells);
  EXPECT_EQ(after.cursor_row, before.cursor_row);
  EXPECT_EQ(after.cursor_col, before.cursor_col);
  EXPECT_EQ(after.cursor_shape, before.cursor_shape);
  EXPECT_EQ(after.cursor_hidden, before.cursor_hidden);
  EXPECT_EQ(g_screen.bios, c.bios);
  EXPECT_EQ(g_messages.graphics_screen, 0);
  EXPECT_EQ(HeapInUse(), heap);
  EXPECT_EQ(HerculesTextInstalled(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Adapters, RestoreTest,
    ::testing::Values(RestoreCase{"VgaDirect", &kVga, 0}, RestoreCase{"VgaBios", &kVga, 1},
                      RestoreCase{"Ega", &kEga, 0}, RestoreCase{"Cga", &kCga, 0},
                      RestoreCase{"Hercules", &kHercules, 0}),
    [](const ::testing::TestParamInfo<RestoreCase>& info) { return std::string(info.param.name); });

// Shared by the cases of EndKeyTest, hence the reset at the start of the test body.
int g_hot_key_runs = 0;

struct EndKeyCase {
  const char* name;
  const char* script;
};
void PrintTo(const EndKeyCase& c, std::ostream* out) {
  *out << c.name;
}
class EndKeyTest : public ViewTest, public ::testing::WithParamInterface<EndKeyCase> {};

TEST_P(EndKeyTest, AnyOtherKeyEndsTheScreenWithoutRunningHotKeys) {
  g_hot_key_runs = 0;
  // The counter is hooked up before ViewSymbols reads its first key; a hot key run by that key
  // would raise it above 0.
  Start(GetParam().script).CountHotKeys(g_hot_key_runs);
  EXPECT_EQ(ViewSymbols(32), 1);
  EXPECT_EQ(g_hot_key_runs, 0);
  EXPECT_EQ(GetDisplayView().mode, 3);
}

// AfterPaging goes from 32 to 64 and back before Up ends the screen, so leaving is also tried
// after a redraw. F1 to F5 and Shift-F4 are the function keys tried against the hot key counter.
INSTANTIATE_TEST_SUITE_P(
    Keys, EndKeyTest,
    ::testing::Values(EndKeyCase{"F1", "<F1>"}, EndKeyCase{"F2", "<F2>"}, EndKeyCase{"F3", "<F3>"},
                      EndKeyCase{"F4", "<F4>"}, EndKeyCase{"F5", "<F5>"},
                      EndKeyCase{"ShiftF4", "<Shift-F4>"}, EndKeyCase{"Esc", "<Esc>"},
                      EndKeyCase{"Enter", "<Enter>"}, EndKeyCase{"Letter", "x"},
                      EndKeyCase{"Down", "<Down>"}, EndKeyCase{"AfterPaging", "+-<Up>"}),
    [](const ::testing::TestParamInfo<EndKeyCase>& info) { return std::string(info.param.name); });

TEST_F(ViewTest, NoMemoryForTheSavedScreenIsReportedAndStaysInText) {
  // The snapshot is taken while the error message waits for its key, and Enter then dismisses it.
  Start("<Snap:m0><Enter>");
  FillTextScreen(0xB800);
  std::vector<uint16_t> cells = AllCells();
  // The saved screen needs 2000 cells of 2 bytes, 4000 bytes. One byte less must make the
  // allocation fail; a smaller limit would hide a change in the size asked for.
  HeapSetLimit(HeapInUse() + 3999);
  EXPECT_EQ(ViewSymbols(32), 0);
  std::vector<std::string> lines = SnapLines("m0");
  ASSERT_GT(lines.size(), 23u);
  EXPECT_EQ(lines[0].substr(0, 7), "mode 03");
  EXPECT_EQ(Columns(lines[23], 2, 39), "ERROR - Insufficient memory: SAVESCREEN");
  EXPECT_EQ(GetDisplayView().mode, 3);
  EXPECT_EQ(g_graphics.MaxX, 0);  // no graphics mode was started
  EXPECT_EQ(g_messages.graphics_screen, 0);
  EXPECT_EQ(g_screen.bios, 0);
  // The cells under the message must be back as well, although the saving of the whole screen
  // failed.
  EXPECT_EQ(AllCells(), cells);
}

TEST_F(ViewTest, EnteringSwitchesMessagesAndBiosOutputToTheGraphicsScreen) {
  Start("");
  // Set to 0 so that both the switch to 1 and the return to 0 can be seen.
  g_screen.bios = 0;
  ASSERT_EQ(EnterGraphicsScreen(), 1);
  EXPECT_EQ(g_messages.graphics_screen, 1);
  EXPECT_EQ(g_screen.bios, 1);
  EXPECT_EQ(GetDisplayView().mode, 0x12);
  // Row 29 is the last of the 30 text rows of mode 12; prompts and messages go there.
  EXPECT_EQ(g_graphics.GraphicsTextRow, 29);
  LeaveGraphicsScreen();
  EXPECT_EQ(g_screen.bios, 0);
  EXPECT_EQ(g_messages.graphics_screen, 0);
  EXPECT_EQ(GetDisplayView().mode, 3);
}

// --- the overview page ------------------------------------------------------------------

TEST_F(ViewTest, OverviewPageLaysOutFourRowsOfEight) {
  StartInGraphics("");
  // Row 2, column 5 of page 32, and page 32's first slot left empty.
  Define(53, -2, 30, {{0, 0, OP_MOVE}, {10, 20, OP_DRAW}});
  // Code 53 is 21 past the first code of the page, and 21 = 2 * 8 + 5 gives row 2, column 5.
  EXPECT_EQ(ShowSymbolPage(32), 1);

  double unit = 7 / 4.5;
  // A cell is 40 symbol units wide and 7 / 4.5 inches, about 1.556, so one symbol unit is about
  // 0.0389 inches.
  double s = unit / (320.0 / 8);
  // The counts are one more than the 8 columns and 4 rows of cells, as they count the lines that
  // bound the cells.
  EXPECT_EQ(g_frame.columns, 9);
  EXPECT_EQ(g_frame.rows, 5);
  EXPECT_DOUBLE_EQ(g_frame.unit_x, unit);
  EXPECT_DOUBLE_EQ(g_frame.unit_y, unit);
  EXPECT_DOUBLE_EQ(g_frame.page_width, 8 * unit);
  EXPECT_DOUBLE_EQ(g_frame.page_height, 4 * unit);
  EXPECT_DOUBLE_EQ(g_frame.scale_x, s);
  EXPECT_DOUBLE_EQ(g_frame.scale_y, s);

  // Row r, column j shows its symbol in the window shifted by 40 units a
  // step: the origin lands at ((j + 0.25) x unit, (3.25 - r) x unit).
  auto cell = [&](int r, int j, double x1, double y1, double x2, double y2, int pen) {
    // For row 2, column 5 this gives xmin = -210 and ymin = -50, so the symbol's origin lies 5.25
    // units across and 1.25 units up. Rows count from the top while y grows upwards, hence the
    // opposite signs.
    double xmin = -10.0 - 40 * j;
    double ymin = 40.0 * r - 130;
    EXPECT_NEAR((0 - xmin) * s, (j + 0.25) * unit, 1e-12);
    EXPECT_NEAR((0 - ymin) * s, (3.25 - r) * unit, 1e-12);
    return Seg((x1 - xmin) * s, (y1 - ymin) * s, (x2 - xmin) * s, (y2 - ymin) * s, pen);
  };
  // The box runs from the symbol's left edge -2 to its right edge 30 and from 0 to 22, drawn with
  // pen 1: up, across, down and back. The stroke itself follows with pen 10.
  Segments box_and_strokes = {cell(2, 5, -2, 0, -2, 22, 1), cell(2, 5, -2, 22, 30, 22, 1),
                              cell(2, 5, 30, 22, 30, 0, 1), cell(2, 5, 30, 0, -2, 0, 1),
                              cell(2, 5, 0, 0, 10, 20, 10)};
  EXPECT_TRUE(Contains(g_lines, box_and_strokes));
  // An empty slot still gets its box: a vertical line from 0 to 22.
  Segments empty_box = {cell(0, 0, 0, 0, 0, 22, 1), cell(0, 0, 0, 22, 0, 22, 1),
                        cell(0, 0, 0, 22, 0, 0, 1), cell(0, 0, 0, 0, 0, 0, 1)};
  EXPECT_TRUE(Contains(g_lines, empty_box));
}

TEST_F(ViewTest, RowsAreLabelledWithTheirFirstAndLastCodes) {
  StartInGraphics("");
  double s = 7 / 4.5 / (320.0 / 8);
  for (int first : {32, 96}) {
    // Without clearing, labels recorded for page 32 would still be in the list while page 96 is
    // checked.
    g_lines.clear();
    ShowSymbolPage(first);
    for (int r = 0; r < 4; ++r) {
      double ymin = 40.0 * r - 130;
      // For page 32 and r = 1 the two labels are "40-" and "47".
      std::string head = std::to_string(first + 8 * r) + "-";
      std::string last = std::to_string(first + 8 * r + 7);
      // The x values are negative, 20 and 12 symbol units left of the frame's edge, so the labels
      // stand outside the cells.
      EXPECT_TRUE(Contains(g_lines, TextLines((-10.0 - 10) * s, (15 - ymin) * s, 0.25, head, 1)))
          << head;
      EXPECT_TRUE(Contains(g_lines, TextLines((-10.0 - 2) * s, (5 - ymin) * s, 0.25, last, 1)))
          << last;
    }
  }
  EXPECT_EQ(ScreenText(0, 0, 20), "Symbols 96 to 127   ");
  EXPECT_EQ(CellAttr(0, 0), kCo3);
  EXPECT_EQ(ScreenText(29, 0, 44), "Press + or - for the next set of 32 symbols ");
  // The prompt has 43 characters, so column 42 is its last one.
  EXPECT_EQ(CellAttr(29, 42), kCo3);
}

// --- the enlarged view ------------------------------------------------------------------

struct ScaleCase {
  // Expected results for one symbol extent: unit is in inches per symbol unit, width and height
  // are the page size in inches.
  const char* name;
  int left = 0, right = 0;
  std::vector<Rec> records = {};
  double unit = 0;  // the same both ways
  double width = 0, height = 0;
};
void PrintTo(const ScaleCase& c, std::ostream* out) {
  *out << c.name;
}
class ScaleTest : public ViewTest, public ::testing::WithParamInterface<ScaleCase> {};

TEST_P(ScaleTest, TheLongerSideIsSevenInches) {
  const ScaleCase& c = GetParam();
  StartInGraphics("");
  Define(kCode, c.left, c.right, c.records);
  // ShowSymbolLarge draws with the frame already in g_frame, so the extent has to be set first. It
  // takes the code by reference, which is why a variable is passed and checked afterwards.
  SetFrameFromExtent(kCode);
  int code = kCode;
  EXPECT_EQ(ShowSymbolLarge(code), 1);
  EXPECT_EQ(code, kCode);
  EXPECT_DOUBLE_EQ(g_frame.unit_x, c.unit);
  EXPECT_DOUBLE_EQ(g_frame.unit_y, c.unit);
  EXPECT_DOUBLE_EQ(g_frame.page_width, c.width);
  EXPECT_DOUBLE_EQ(g_frame.page_height, c.height);
  ASSERT_GE(g_lines.size(), 4u);
  // The border is the first four lines recorded; numbers 1 and 2 are its top and right sides,
  // which depend on the page size.
  EXPECT_EQ(g_lines[1], Seg(0, c.height, c.width, c.height, 1));
  EXPECT_EQ(g_lines[2], Seg(c.width, c.height, c.width, 0, 1));
  EXPECT_EQ(ScreenText(29, 0, 4), " 65 ");
  // The code is shown in attribute 7, not in the co3 colour that the overview page uses.
  EXPECT_EQ(CellAttr(29, 1), 7);
  // The picture ends with the symbol's markers.
  EXPECT_EQ(g_lines.back().pen, 10);
  EXPECT_DOUBLE_EQ(g_frame.scale_x, c.unit);
}

// The unit is 7 divided by the larger extent. Tall is 20 wide and 22 high, giving 7/22; Wide is 60
// wide, giving 7/60. The height is at least 22 even when the records stay at 0, a width of 0
// counts as 2, and Deep reaches from -20 to 30, a height of 50.
INSTANTIATE_TEST_SUITE_P(
    Windows, ScaleTest,
    ::testing::Values(ScaleCase{.name = "Tall",
                                .left = -5,
                                .right = 15,
                                .records = {{0, 22, OP_MOVE}},
                                .unit = 7.0 / 22,
                                .width = 20 * 7.0 / 22,
                                .height = 7},
                      ScaleCase{.name = "Wide",
                                .left = -30,
                                .right = 30,
                                .records = {{0, 0, OP_MOVE}},
                                .unit = 7.0 / 60,
                                .width = 7,
                                .height = 22 * 7.0 / 60},
                      ScaleCase{.name = "Square",
                                .left = 0,
                                .right = 22,
                                .records = {{0, 0, OP_MOVE}},
                                .unit = 7.0 / 22,
                                .width = 7,
                                .height = 7},
                      ScaleCase{.name = "Narrow",
                                .left = 0,
                                .right = 0,
                                .records = {{0, 0, OP_MOVE}},
                                .unit = 7.0 / 22,
                                .width = 2 * 7.0 / 22,
                                .height = 7},
                      ScaleCase{.name = "Deep",
                                .left = 0,
                                .right = 10,
                                .records = {{5, -20, OP_MOVE}, {5, 30, OP_DRAW}},
                                .unit = 7.0 / 50,
                                .width = 10 * 7.0 / 50,
                                .height = 7}),
    [](const ::testing::TestParamInfo<ScaleCase>& info) { return std::string(info.param.name); });

// The keys waiting before the drawing starts, the code drawn, and the code left in the variable
// afterwards.
struct AheadCase {
  const char* name;
  const char* keys;
  int code_in, code_out;
};
void PrintTo(const AheadCase& c, std::ostream* out) {
  *out << c.name;
}
class AheadTest : public ViewTest, public ::testing::WithParamInterface<AheadCase> {};

TEST_P(AheadTest, AKeyTypedAheadCutsTheDrawingShort) {
  const AheadCase& c = GetParam();
  StartInGraphics(std::string("<Ahead>") + c.keys);
  Define(c.code_in, 0, 18, {{0, 0, OP_MOVE}, {9, 21, OP_DRAW}});
  SetFrameFromExtent(c.code_in);
  int code = c.code_in;
  // A result of 0 means the drawing was cut short, and the code then tells the caller which symbol
  // comes next.
  EXPECT_EQ(ShowSymbolLarge(code), 0);
  EXPECT_EQ(code, c.code_out);
  // The keyboard is looked at first after the border.
  EXPECT_EQ(g_lines.size(), 4u);
}

// Stepping stops at 32 and 127, where the overview pages wrap round. Esc and Ctrl-C also return 0
// but leave the code alone. In DroppedBeforeEsc the four keys in front are thrown away and Esc
// still ends the drawing.
INSTANTIATE_TEST_SUITE_P(
    Keys, AheadTest,
    ::testing::Values(
        AheadCase{"PlusSteps", "+", 65, 66}, AheadCase{"EqualsSteps", "=", 65, 66},
        AheadCase{"PgDnSteps", "<PgDn>", 65, 66}, AheadCase{"MinusSteps", "-", 65, 64},
        AheadCase{"PgUpSteps", "<PgUp>", 65, 64}, AheadCase{"PlusStopsAt127", "+", 127, 127},
        AheadCase{"PgDnStopsAt127", "<PgDn>", 127, 127}, AheadCase{"MinusStopsAt32", "-", 32, 32},
        AheadCase{"PgUpStopsAt32", "<PgUp>", 32, 32}, AheadCase{"MinusFrom127", "-", 127, 126},
        AheadCase{"PlusFrom32", "+", 32, 33}, AheadCase{"Esc", "<Esc>", 65, 65},
        AheadCase{"CtrlC", "<Ctrl-C>", 65, 65},
        AheadCase{"DroppedBeforeEsc", "xy<Enter><F1><Esc>", 65, 65}),
    [](const ::testing::TestParamInfo<AheadCase>& info) { return std::string(info.param.name); });

TEST_F(ViewTest, OtherKeysTypedAheadAreDroppedAndTheDrawingCompletes) {
  StartInGraphics("<Ahead>xy<Enter><F3>");
  Define(kCode, 0, 18, {{0, 0, OP_MOVE}, {9, 21, OP_DRAW}});
  SetFrameFromExtent(kCode);
  int code = kCode;
  EXPECT_EQ(ShowSymbolLarge(code), 1);
  EXPECT_EQ(code, kCode);
  EXPECT_EQ(g_lines.back().pen, 10);
  // The dropped keys have been taken out of the buffer, so the next read cannot receive them.
  EXPECT_EQ(KeyboardCount(), 0);
}

TEST_F(ViewTest, AKeyDuringTheGridSkipsTheSymbol) {
  StartInGraphics("");
  Define(kCode, 0, 18, {{0, 0, OP_MOVE}, {9, 21, OP_DRAW}});
  SetFrameFromExtent(kCode);
  int code = kCode;
  ASSERT_EQ(ShowSymbolLarge(code), 1);
  // The line counts of a whole drawing and of the frame alone are measured first and serve as
  // bounds below, so the test holds no fixed numbers of lines.
  size_t whole = g_lines.size();
  g_lines.clear();
  DrawFrame(g_frame.columns, g_frame.rows, g_frame.page_width, g_frame.page_height, g_frame.unit_x,
            g_frame.unit_y);
  size_t frame = g_lines.size();
  g_lines.clear();
  // The recorder delivers the key once this many lines are recorded. The list must be empty at
  // this point, or lines from the measuring runs would count too.
  g_key_after = frame + 1;  // the first dash of the grid
  g_key_code = '+';
  EXPECT_EQ(ShowSymbolLarge(code), 0);
  EXPECT_EQ(code, kCode + 1);
  EXPECT_GT(g_lines.size(), frame);
  EXPECT_LT(g_lines.size(), whole);
  // Pen 10 draws the symbol, so no such line means the drawing stopped before it.
  for (const Line& line : g_lines) EXPECT_NE(line.pen, 10) << line;
}

TEST_F(ViewTest, TooManyTicsLeavesTheBorderGridAndSymbol) {
  StartInGraphics("<Snap:m0><Enter>");
  // The left edge 4 lies right of the right edge 2, so the width is -2; with no records there are
  // no strokes either.
  Define(kCode, 4, 2, {});
  SetFrameFromExtent(kCode);
  int code = kCode;
  // The message does not count as an interruption: the drawing still returns 1 once Enter has
  // dismissed it.
  EXPECT_EQ(ShowSymbolLarge(code), 1);
  std::vector<std::string> lines = SnapLines("m0");
  ASSERT_GT(lines.size(), 30u);
  EXPECT_EQ(lines[30].substr(0, 21), "ERROR - Too many tics");
  // After the border only the grid's horizontal lines: the frame is less
  // than no columns wide, so there are no vertical ones, and no tics.
  ASSERT_GT(g_lines.size(), 4u);
  // Starts at 4 to pass over the border, whose vertical sides would fail the check.
  for (size_t k = 4; k < g_lines.size(); ++k) {
    EXPECT_EQ(g_lines[k].y1, g_lines[k].y2) << g_lines[k];
    EXPECT_EQ(g_lines[k].pen, 1);
  }
}

// --- whole pictures ---------------------------------------------------------------------

// Compares the snapshot picture `name` with its golden file; a difference
// leaves NAME.actual.png beside the golden one.
void ExpectGolden(const std::string& name) {
  // The files are compared byte for byte, so a change in how the PNG is encoded fails just as
  // changed pixels do.
  std::string actual = ReadFile(HarnessDir() + "/" + name + ".png");
  ASSERT_FALSE(actual.empty()) << name;
  std::string golden = std::string(GLY_TEST_DATA) + "/golden/" + name + ".png";
  const char* update = std::getenv("GLY_UPDATE_GOLDEN");
  // Exactly "1" turns updating on; an empty value or "0" still compares.
  if (update && std::string(update) == "1") {
    WriteFile(golden, actual);
    return;
  }
  std::string expected = ReadFile(golden);
  if (actual == expected) return;
  std::string beside = std::string(GLY_TEST_DATA) + "/golden/" + name + ".actual.png";
  WriteFile(beside, actual);
  // Not fatal, so the caller goes on to compare the text rows as well and one run reports both
  // differences.
  ADD_FAILURE() << name << ": the picture differs from " << golden << "; see " << beside;
}

// A page other than 0 takes the path through ViewSymbols and leaves code unused; page 0 draws code
// with ShowSymbolLarge.
struct PictureCase {
  const char* name;
  const AdapterSetup* setup;
  int page;  // the overview page, or 0 for the enlarged view
  int code;
};
void PrintTo(const PictureCase& c, std::ostream* out) {
  *out << c.name;
}
class PictureTest : public ViewTest, public ::testing::WithParamInterface<PictureCase> {};

TEST_P(PictureTest, MatchesTheGoldenPicture) {
  const PictureCase& c = GetParam();
  std::string name = c.name;
  // As display detection leaves it: bright white, which a CGA shows too (it
  // takes only the low bit of the colour).
  int text_colour = 15;
  if (c.page != 0) {
    // ViewSymbols starts at page 32, so one plus brings up 64. Any other page value sends no
    // paging key and gets page 32.
    std::string paging = c.page == 64 ? "+" : "";
    Start(paging + "<Snap:" + name + "><Esc>", *c.setup);
    // Has to come after Start, which sets co3 to kCo3.
    co3 = text_colour;
    LoadDemoSet();
    EXPECT_EQ(ViewSymbols(32), 1);
  } else {
    Start("<Snap:" + name + "><Esc>", *c.setup);
    LoadDemoSet();
    ASSERT_EQ(EnterGraphicsScreen(), 1);
    SetFrameFromExtent(c.code);
    int code = c.code;
    EXPECT_EQ(ShowSymbolLarge(code), 1);
    // ShowSymbolLarge does not wait for a key when it finishes. This read runs the script on to
    // the snapshot and takes Esc, so it must come before the graphics screen is left.
    ReadKey();
    LeaveGraphicsScreen();
  }
  ExpectGolden(name);
  // The text rows of the graphics screen as the snapshot holds them (on
  // Hercules the program's own text).
  EXPECT_TRUE(MatchesGoldenScreen(name, SnapshotScreen(ReadSnapshot(name))));
}

INSTANTIATE_TEST_SUITE_P(Adapters, PictureTest,
                         ::testing::Values(PictureCase{"view32_vga", &kVga, 32, 0},
                                           PictureCase{"view64_vga", &kVga, 64, 0},
                                           PictureCase{"view64_ega", &kEga, 64, 0},
                                           PictureCase{"view64_cga", &kCga, 64, 0},
                                           PictureCase{"view64_hercules", &kHercules, 64, 0},
                                           PictureCase{"large66_vga", &kVga, 0, 66},
                                           PictureCase{"large66_ega", &kEga, 0, 66},
                                           PictureCase{"large66_cga", &kCga, 0, 66},
                                           PictureCase{"large66_hercules", &kHercules, 0, 66},
                                           PictureCase{"large43_vga", &kVga, 0, 43}),
                         [](const ::testing::TestParamInfo<PictureCase>& info) {
                           // gtest allows just letters, digits and underscores in these names and
                           // wants them unique. Here the name also serves as the file name of the
                           // snapshot and its golden files, so renaming a case means renaming
                           // those.
                           return std::string(info.param.name);
                         });

}  // namespace
