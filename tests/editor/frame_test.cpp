// The symbol frame, seen through a recording line driver: the border, a tic
// at every unit and a label at every second one on each edge, the dashed
// grid, the symbol with its markers, single segments, the width box and the
// cursor cross, and the keys that cut the frame and the grid short.
#include "editor/frame.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "graphics/graphics.h"
#include "pc/dos.h"
#include "pc/host.h"
#include "screen/keyboard.h"
#include "screen/text_screen.h"
#include "settings/settings.h"
#include "symset/symbol_set.h"
#include "tests/editor/editor_fixture.h"
#include "tests/editor/line_recorder.h"
#include "tests/support/harness.h"
#include "tests/support/symbols.h"
#include "ui/ui.h"

namespace {

struct Point {
  int x, y;
};
// The device point of a page point (inches).
Point Dev(double x, double y) {
  return {ToDevice(x * g_plot.PixelsPerInchX - g_plot.OffsetX),
          ToDevice(g_plot.OffsetY - y * g_plot.PixelsPerInchY)};
}
Line Seg(double x1, double y1, double x2, double y2, int pen) {
  Point a = Dev(x1, y1);
  Point b = Dev(x2, y2);
  return {a.x, a.y, b.x, b.y, pen};
}

using editor_test::Define;
using editor_test::Rec;

// The frame values of the enlarged view of `code` with `unit` inches a unit.
void FrameFor(int code, double unit) {
  SetFrameFromExtent(code);
  g_frame.unit_x = unit;
  g_frame.unit_y = unit;
  g_frame.page_width = (g_frame.columns - 1) * unit;
  g_frame.page_height = (g_frame.rows - 1) * unit;
}

int RunFrame() {
  return DrawFrame(g_frame.columns, g_frame.rows, g_frame.page_width, g_frame.page_height,
                   g_frame.unit_x, g_frame.unit_y);
}
int RunGrid() {
  return DrawGrid(g_frame.columns - 1, g_frame.rows - 1, g_frame.unit_x, g_frame.unit_y,
                  g_frame.page_width, g_frame.page_height);
}

constexpr int kCode = 65;
constexpr double kUnit = 0.25;

class FrameTest : public ::testing::Test {
 protected:
  // The machine on a VGA at the start-up plotting scale (14 inches across,
  // origin 1 inch from the left and 0.75 from the bottom), in graphics with
  // the recorder behind the plotting layer.
  void Start(const std::string& keys = "") {
    editor_test::StartMachine(keys);
    StartGraphics();
    g_messages.graphics_screen = 1;
    g_screen.bios = 1;
    StartRecording();
  }
  void SetUp() override { Start(); }
  void TearDown() override {
    DeleteAllSymbols();
    StopRecording();
    ResetKeyboard();
    ResetUi();
    StopHarness();
  }
};

TEST_F(FrameTest, ResetStartsTheDashLengthAt008) {
  g_frame.dash_length = 3;
  ResetFrame();
  EXPECT_DOUBLE_EQ(g_frame.dash_length, 0.08);
}

// --- border, tics and labels -----------------------------------------------------

struct FrameCase {
  const char* name;
  const char* what;
  int left = 0, right = 0;
  std::vector<Rec> records = {};
  int tics_x = 0, tics_y = 0;
  std::vector<int> bottom_labels = {};  // along the bottom and the top
  std::vector<int> side_labels = {};    // along the left and the right
};

std::vector<int> Every2(int from, int to) {
  std::vector<int> values;
  for (int v = from; v <= to; v += 2) values.push_back(v);
  return values;
}

const FrameCase kFrameCases[] = {
    {.name = "MinusFiveToFifteen",
     .what = "x -5 to 15, y 0 to 22",
     .left = -5,
     .right = 15,
     .records = {{0, 22, OP_MOVE}},
     .tics_x = 21,
     .tics_y = 23,
     .bottom_labels = Every2(-5, 15),
     .side_labels = Every2(0, 22)},
    {.name = "EmptyWithBothWidthsZero",
     .what = "empty, both widths 0: x -1 to 1",
     .left = 0,
     .right = 0,
     .tics_x = 3,
     .tics_y = 23,
     .bottom_labels = {-1, 1},
     .side_labels = Every2(0, 22)},
    {.name = "ThreeCharacterLabels",
     .what = "three-character labels",
     .left = -10,
     .right = 10,
     .tics_x = 21,
     .tics_y = 23,
     .bottom_labels = Every2(-10, 10),
     .side_labels = Every2(0, 22)},
    {.name = "RecordsBelowTheBaselineAndAbove22",
     .what = "records below the baseline and above 22",
     .left = 0,
     .right = 5,
     .records = {{-3, -4, OP_MOVE}, {7, 25, OP_DRAW}},
     .tics_x = 11,
     .tics_y = 30,
     .bottom_labels = Every2(-3, 7),
     .side_labels = Every2(-4, 24)},
};

void PrintTo(const FrameCase& c, std::ostream* out) {
  *out << c.what;
}
class FrameCaseTest : public FrameTest, public ::testing::WithParamInterface<FrameCase> {};

TEST_P(FrameCaseTest, BorderTicsAndLabels) {
  const FrameCase& c = GetParam();
  Define(kCode, c.left, c.right, c.records);
  FrameFor(kCode, kUnit);
  ASSERT_EQ(g_frame.columns, c.tics_x);
  ASSERT_EQ(g_frame.rows, c.tics_y);
  EXPECT_EQ(RunFrame(), 0);
  Segments lines = g_lines;
  double w = g_frame.page_width;
  double h = g_frame.page_height;

  ASSERT_GE(lines.size(), 4u);
  EXPECT_EQ(lines[0], Seg(0, 0, 0, h, kFrameColour));
  EXPECT_EQ(lines[1], Seg(0, h, w, h, kFrameColour));
  EXPECT_EQ(lines[2], Seg(w, h, w, 0, kFrameColour));
  EXPECT_EQ(lines[3], Seg(w, 0, 0, 0, kFrameColour));

  // Tics point 0.1 inch into the frame from every edge, one per unit.
  for (int t = 0; t < c.tics_y; ++t) {
    double y = t * kUnit;
    EXPECT_TRUE(Contains(lines, Seg(0, y, 0.1, y, kFrameColour))) << "left tic " << t;
    EXPECT_TRUE(Contains(lines, Seg(w, y, w - 0.1, y, kFrameColour))) << "right tic " << t;
  }
  for (int t = 0; t < c.tics_x; ++t) {
    double x = t * kUnit;
    EXPECT_TRUE(Contains(lines, Seg(x, 0, x, 0.1, kFrameColour))) << "bottom tic " << t;
    EXPECT_TRUE(Contains(lines, Seg(x, h, x, h - 0.1, kFrameColour))) << "top tic " << t;
  }

  // Bottom labels centred under their tics with the baseline 0.3 below the
  // frame, top labels 0.1 above it; side labels centred on their tics,
  // ending 0.1 left of the frame or beginning 0.1 right of it.
  size_t label_lines = 0;
  for (int v : c.bottom_labels) {
    std::string text = std::to_string(v);
    double x = (v - g_frame.xmin) * kUnit - text.size() * 0.2 / 2;
    Segments bottom = TextLines(x, 0 - 0.1 - 0.2, 0.2, text, kLabelColour);
    Segments top = TextLines(x, h + 0.1, 0.2, text, kLabelColour);
    EXPECT_TRUE(Contains(lines, bottom)) << "bottom label " << text;
    EXPECT_TRUE(Contains(lines, top)) << "top label " << text;
    label_lines += bottom.size() + top.size();
  }
  for (int v : c.side_labels) {
    std::string text = std::to_string(v);
    double y = (v - g_frame.ymin) * kUnit - 0.1;
    Segments left = TextLines(-0.1 - text.size() * 0.2, y, 0.2, text, kLabelColour);
    Segments right = TextLines(w + 0.1, y, 0.2, text, kLabelColour);
    EXPECT_TRUE(Contains(lines, left)) << "left label " << text;
    EXPECT_TRUE(Contains(lines, right)) << "right label " << text;
    label_lines += left.size() + right.size();
  }
  // Nothing else: no label on the odd tics, no tic twice.
  EXPECT_EQ(lines.size(), 4 + 2u * c.tics_x + 2u * c.tics_y + label_lines);
}

INSTANTIATE_TEST_SUITE_P(Windows, FrameCaseTest, ::testing::ValuesIn(kFrameCases),
                         [](const ::testing::TestParamInfo<FrameCase>& info) {
                           return std::string(info.param.name);
                         });

TEST_F(FrameTest, MinusTenIsCentredAsSixTenthsOfAnInchWide) {
  Define(kCode, -10, 10, {});
  FrameFor(kCode, kUnit);
  EXPECT_EQ(RunFrame(), 0);
  EXPECT_TRUE(Contains(g_lines, TextLines(-3 * 0.2 / 2, 0 - 0.1 - 0.2, 0.2, "-10", kLabelColour)));
  // Left of the frame it ends 0.1 inch short of the edge.
  EXPECT_TRUE(Contains(g_lines, TextLines(-0.1 - 0.4, 20 * kUnit - 0.1, 0.2, "20", kLabelColour)));
}

TEST_F(FrameTest, LeftWidthAboveRightWidthReportsTooManyTicsAndKeepsTheBorder) {
  Start("<Snap:m0><Enter>");
  Define(kCode, 4, 2, {});
  FrameFor(kCode, kUnit);
  EXPECT_EQ(RunFrame(), 0);
  std::vector<std::string> rows = Lines(ReadSnapshot("m0"));
  ASSERT_GT(rows.size(), 30u);
  EXPECT_EQ(rows[30].substr(0, 51), "ERROR - Too many tics. Press any key to continue...");
  EXPECT_EQ(g_lines.size(), 4u);
}

struct StopCase {
  const char* name;
  int key;
};
void PrintTo(const StopCase& c, std::ostream* out) {
  *out << c.name;
}
class StopKeyTest : public FrameTest, public ::testing::WithParamInterface<StopCase> {};

TEST_P(StopKeyTest, AKeyTypedAheadStopsTheFrameAfterTheBorder) {
  Define(kCode, -5, 15, {});
  FrameFor(kCode, kUnit);
  KeyboardPush(KeyFromCode(GetParam().key));
  EXPECT_EQ(RunFrame(), GetParam().key);
  EXPECT_EQ(g_lines.size(), 4u);
  EXPECT_EQ(KeyboardCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(Keys, StopKeyTest,
                         ::testing::Values(StopCase{"Esc", KEY_ESC}, StopCase{"CtrlC", KEY_CTRL_C},
                                           StopCase{"Plus", '+'}, StopCase{"Minus", '-'},
                                           StopCase{"Equals", '='}, StopCase{"PgDn", KEY_PGDN},
                                           StopCase{"PgUp", KEY_PGUP}),
                         [](const ::testing::TestParamInfo<StopCase>& info) {
                           return std::string(info.param.name);
                         });

TEST_F(FrameTest, OtherKeysAreDroppedAndTheFrameCompletes) {
  Define(kCode, -5, 15, {});
  FrameFor(kCode, kUnit);
  Segments full;
  RunFrame();
  full = g_lines;
  g_lines.clear();
  KeyboardPush(KeyFromCode('x'));
  KeyboardPush(KeyFromCode(KEY_F1));
  EXPECT_EQ(RunFrame(), 0);
  EXPECT_EQ(g_lines, full);
  EXPECT_EQ(KeyboardCount(), 0);
}

TEST_F(FrameTest, AKeyDuringTheLeftEdgeStopsBeforeTheRightEdge) {
  Define(kCode, -5, 15, {});
  FrameFor(kCode, kUnit);
  g_key_after = 5;  // the first tic of the left edge
  g_key_code = KEY_PGUP;
  EXPECT_EQ(RunFrame(), KEY_PGUP);
  // The left edge is finished: all its tics, and nothing right of its labels.
  for (int t = 0; t < 23; ++t) {
    EXPECT_TRUE(Contains(g_lines, Seg(0, t * kUnit, 0.1, t * kUnit, 1))) << t;
  }
  Point inside = Dev(0.2, 0);
  for (size_t k = 4; k < g_lines.size(); ++k) {
    EXPECT_LT(std::max(g_lines[k].x1, g_lines[k].x2), inside.x) << g_lines[k];
  }
}

// --- grid -------------------------------------------------------------------------

// The dashed lines of the grid, grouped by the column (vertical) or row
// (horizontal) they run along.
struct GridLines {
  std::vector<std::pair<int, Segments>> vertical, horizontal;
};
GridLines SplitGrid(const Segments& lines) {
  GridLines grid;
  for (const Line& line : lines) {
    // A dash cut to a single pixel at the end of a line stays with its line.
    if (line.x1 == line.x2 && line.y1 == line.y2 && !grid.horizontal.empty()) {
      grid.horizontal.back().second.push_back(line);
      continue;
    }
    if (line.x1 == line.x2 && line.y1 == line.y2 && !grid.vertical.empty()) {
      grid.vertical.back().second.push_back(line);
      continue;
    }
    bool vertical = line.x1 == line.x2;
    auto& group = vertical ? grid.vertical : grid.horizontal;
    int at = vertical ? line.x1 : line.y1;
    if (group.empty() || group.back().first != at) group.push_back({at, {}});
    group.back().second.push_back(line);
  }
  return grid;
}

TEST_F(FrameTest, GridLinesFallOnEverySecondTicInsideTheFrame) {
  Define(kCode, -5, 15, {{0, 22, OP_MOVE}});
  FrameFor(kCode, kUnit);
  EXPECT_EQ(RunGrid(), 0);
  double dash = 2 * kUnit / 6;
  EXPECT_DOUBLE_EQ(g_frame.dash_length, dash);
  GridLines grid = SplitGrid(g_lines);

  // x = -3, -1, ..., 13 and y = 2, 4, ..., 20 in data units.
  ASSERT_EQ(grid.vertical.size(), 9u);
  ASSERT_EQ(grid.horizontal.size(), 10u);
  for (int k = 0; k < 9; ++k) {
    double x = (-3 + 2 * k - g_frame.xmin) * kUnit;
    const Segments& dashes = grid.vertical[k].second;
    EXPECT_EQ(grid.vertical[k].first, Dev(x, 0).x);
    EXPECT_EQ(dashes.front(), Seg(x, 0, x, dash, kGridColour)) << "x " << -3 + 2 * k;
    // Dash, gap, dash: 5.5 inches of 1/12-inch pieces, every other one drawn.
    EXPECT_GE(dashes.size(), 32u);
    EXPECT_LE(dashes.size(), 34u);
    for (size_t d = 1; d < dashes.size(); ++d) EXPECT_NE(dashes[d].y1, dashes[d - 1].y2);
    EXPECT_GE(dashes.back().y2, Dev(x, g_frame.page_height).y);
  }
  for (int k = 0; k < 10; ++k) {
    double y = (2 + 2 * k) * kUnit;
    const Segments& dashes = grid.horizontal[k].second;
    EXPECT_EQ(grid.horizontal[k].first, Dev(0, y).y);
    EXPECT_EQ(dashes.front(), Seg(0, y, dash, y, kGridColour)) << "y " << 2 + 2 * k;
    EXPECT_GE(dashes.size(), 30u);
    EXPECT_LE(dashes.size(), 31u);
    EXPECT_LE(dashes.back().x2, Dev(g_frame.page_width, y).x);
  }
}

TEST_F(FrameTest, TheShorterDashOfTheTwoDirectionsIsKept) {
  Define(kCode, 0, 10, {});
  FrameFor(kCode, kUnit);
  g_frame.unit_y = 0.1;
  g_frame.page_height = 22 * 0.1;
  EXPECT_EQ(RunGrid(), 0);
  EXPECT_DOUBLE_EQ(g_frame.dash_length, 2 * 0.1 / 6);
  GridLines grid = SplitGrid(g_lines);
  ASSERT_EQ(grid.horizontal.size(), 10u);
  double y = 2 * 0.1;
  EXPECT_EQ(grid.horizontal[0].second.front(), Seg(0, y, 2 * 0.1 / 6, y, kGridColour));
}

TEST_F(FrameTest, EscDuringTheGridStopsAfterTheCurrentLine) {
  Define(kCode, -5, 15, {{0, 22, OP_MOVE}});
  FrameFor(kCode, kUnit);
  EXPECT_EQ(RunGrid(), 0);
  GridLines full = SplitGrid(g_lines);
  size_t first_two = full.vertical[0].second.size() + full.vertical[1].second.size();
  g_lines.clear();
  g_key_after = first_two + 1;  // the first dash of the third line
  g_key_code = KEY_ESC;
  EXPECT_EQ(RunGrid(), KEY_ESC);
  GridLines cut = SplitGrid(g_lines);
  ASSERT_EQ(cut.vertical.size(), 3u);
  EXPECT_TRUE(cut.horizontal.empty());
  for (int k = 0; k < 3; ++k) EXPECT_EQ(cut.vertical[k].second, full.vertical[k].second);
}

// --- the symbol, markers and single segments -----------------------------------

// The page point of a data point with the frame scale in force.
Line DataSeg(double x1, double y1, double x2, double y2, int pen) {
  return Seg((x1 - g_frame.xmin) * g_frame.scale_x, (y1 - g_frame.ymin) * g_frame.scale_y,
             (x2 - g_frame.xmin) * g_frame.scale_x, (y2 - g_frame.ymin) * g_frame.scale_y, pen);
}
Segments Marker(double x, double y, int pen) {
  double px = (x - g_frame.xmin) * g_frame.scale_x;
  double py = (y - g_frame.ymin) * g_frame.scale_y;
  return {Seg(px + 0.05, py + 0.05, px - 0.05, py - 0.05, pen),
          Seg(px + 0.05, py - 0.05, px - 0.05, py + 0.05, pen)};
}

TEST_F(FrameTest, SetFrameScaleIsTheUnitOverTheDataStep) {
  Define(kCode, -5, 15, {});
  FrameFor(kCode, 0.3);
  g_frame.unit_y = 0.2;
  SetFrameScale();
  EXPECT_DOUBLE_EQ(g_frame.scale_x, 0.3);
  EXPECT_DOUBLE_EQ(g_frame.scale_y, 0.2);
  // The overview page: 40 data units to a cell.
  g_frame.columns = 9;
  g_frame.rows = 5;
  g_frame.xmin = 0;
  g_frame.xmax = 320;
  g_frame.ymin = 0;
  g_frame.ymax = 160;
  g_frame.unit_x = g_frame.unit_y = 7 / 4.5;
  SetFrameScale();
  EXPECT_DOUBLE_EQ(g_frame.scale_x, 7 / 4.5 / 40);
  EXPECT_DOUBLE_EQ(g_frame.scale_y, 7 / 4.5 / 40);
}

TEST_F(FrameTest, SymbolStartsAtTheLeftWidthAndSkipsUnknownOpcodes) {
  // A first draw starts at (left, 0); op-code 7 is neither drawn nor moved
  // to, yet gets its marker like every record.
  Define(kCode, 3, 12, {{5, 10, OP_DRAW}, {-2, 4, OP_MOVE}, {1, 1, 7}, {8, 0, OP_DRAW}});
  FrameFor(kCode, kUnit);
  g_frame.scale_x = g_frame.scale_y = 99;  // SetFrameScale must put it right
  EXPECT_EQ(DrawSymbolWithMarkers(kCode), 0);
  EXPECT_DOUBLE_EQ(g_frame.scale_x, kUnit);
  Segments expected = {DataSeg(3, 0, 5, 10, kSymbolColour), DataSeg(-2, 4, 8, 0, kSymbolColour)};
  for (Rec r : std::vector<Rec>{{5, 10, 0}, {-2, 4, 0}, {1, 1, 0}, {8, 0, 0}}) {
    Segments marker = Marker(r.x, r.y, kSymbolColour);
    expected.insert(expected.end(), marker.begin(), marker.end());
  }
  EXPECT_EQ(g_lines, expected);
}

TEST_F(FrameTest, StrokesUseTheFrameScaleAsItStands) {
  Define(kCode, 0, 10, {{0, 0, OP_MOVE}, {10, 20, OP_DRAW}});
  FrameFor(kCode, kUnit);
  g_frame.scale_x = 0.3;
  g_frame.scale_y = 0.1;
  EXPECT_EQ(DrawSymbolStrokes(kCode), 0);
  EXPECT_DOUBLE_EQ(g_frame.scale_x, 0.3);
  EXPECT_EQ(g_lines, (Segments{Seg(0, 0, 3, 2, kSymbolColour)}));
}

TEST_F(FrameTest, EmptyAndHeaderOnlySlotsDrawNothing) {
  FrameFor(kCode, kUnit);
  EXPECT_EQ(DrawSymbolWithMarkers(kCode), 0);
  DefineHeaderOnly(kCode, 0, 4, 3);
  EXPECT_EQ(DrawSymbolWithMarkers(kCode), 0);
  DeleteSymbol(kCode);
  EXPECT_TRUE(g_lines.empty());
}

TEST_F(FrameTest, MarkerIsATenthOfAnInchAcrossInTheCurrentPen) {
  Define(kCode, -5, 15, {});
  FrameFor(kCode, kUnit);
  SetFrameScale();
  SetPen(12);
  DrawPointMarker(4, 7);
  EXPECT_EQ(g_lines, Marker(4, 7, 12));
  EXPECT_EQ(g_lines[0], Seg(2.3, 1.8, 2.2, 1.7, 12));
}

TEST_F(FrameTest, FrameLinesSolidAndDashed) {
  Define(kCode, -5, 15, {});
  FrameFor(kCode, kUnit);
  SetFrameScale();
  SetPen(10);
  DrawFrameLine(-5, 0, 3, 8);
  EXPECT_EQ(g_lines, (Segments{Seg(0, 0, 2, 2, 10)}));
  g_lines.clear();
  // 2.5 inches in dashes of 0.25: five dashes with gaps between.
  g_frame.dash_length = 0.25;
  DrawFrameDashedLine(-5, 0, 5, 0);
  Segments dashes;
  for (int k = 0; k < 5; ++k) dashes.push_back(Seg(0.5 * k, 0, 0.5 * k + 0.25, 0, 10));
  EXPECT_EQ(g_lines, dashes);
}

TEST_F(FrameTest, WidthBoxSpansTheCellFromTheBaselineTo22) {
  Define(kCode, -3, 12, {{0, 30, OP_MOVE}});
  FrameFor(kCode, kUnit);
  SetFrameScale();
  SetPen(10);
  DrawWidthBox(kCode);
  EXPECT_EQ(g_lines,
            (Segments{DataSeg(-3, 0, -3, 22, kFrameColour), DataSeg(-3, 22, 12, 22, kFrameColour),
                      DataSeg(12, 22, 12, 0, kFrameColour), DataSeg(12, 0, -3, 0, kFrameColour)}));
}

struct CrossCase {
  int i, j;
  double unit;
  int column, row;
};
void PrintTo(const CrossCase& c, std::ostream* out) {
  *out << c.i << "," << c.j;
}
class CrossTest : public FrameTest, public ::testing::WithParamInterface<CrossCase> {};

TEST_P(CrossTest, CrossStandsOnTheTruncatedPagePoint) {
  // VGA at 14 inches across: 639 / 14 pixels an inch both ways, the page
  // origin at column 45.64 and row 444.77.
  const CrossCase& c = GetParam();
  g_frame.unit_x = g_frame.unit_y = c.unit;
  SetPen(10);
  DrawCursorCross(static_cast<int16_t>(c.i), static_cast<int16_t>(c.j));
  EXPECT_EQ(g_lines, (Segments{{c.column, c.row - 5, c.column, c.row + 5, 10},
                               {c.column - 12, c.row, c.column + 12, c.row, 10}}));
}

INSTANTIATE_TEST_SUITE_P(Points, CrossTest,
                         ::testing::Values(CrossCase{4, 3, 0.25, 91, 410},
                                           // -0.46 and -16.23 go toward zero.
                                           CrossCase{-1, 10, 1.01, 0, -16},
                                           CrossCase{0, 0, 0.25, 45, 444}),
                         [](const ::testing::TestParamInfo<CrossCase>& info) {
                           auto number = [](int v) {
                             return v < 0 ? std::string("Minus").append(std::to_string(-v))
                                          : std::to_string(v);
                           };
                           return std::string("At")
                               .append(number(info.param.i))
                               .append("_")
                               .append(number(info.param.j));
                         });

}  // namespace
