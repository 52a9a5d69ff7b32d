// Drawings for plotters: the layout of text and of the sheet (cells,
// advances, lines, the box and its origin, missing codes), and the three
// writers checked against real readers: the SVG rendered by librsvg's
// rsvg-convert against the program's own VGA driver, the HPGL read back
// by hp2xx, the G-code by a reader of its own; bad options and drawings are
// refused and produce nothing.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <png.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <ostream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "exchange/exchange.h"
#include "glyph/symbol_text.h"
#include "graphics/graphics.h"
#include "pc/host.h"
#include "screen/text_screen.h"
#include "symset/symbol_set.h"
#include "tests/exchange/packages.h"
#include "tests/support/case_names.h"
#include "tests/support/harness.h"

extern char** environ;

namespace fs = std::filesystem;

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

GlyphSet GlyphsOfText(const std::string& text) {
  GlyphSet glyphs;
  std::string error;
  EXPECT_EQ(ReadSymbolText(text, "fixture", glyphs, error), 1) << error;
  return glyphs;
}

// Real data: the sample set the program ships (some capitals, markers, a
// dot) ...
GlyphSet DemoGlyphs() {
  std::string path = std::string(GLY_SOURCE_DIR) + "/samples/DEMO.txt";
  std::string text = ReadFile(path);
  EXPECT_FALSE(text.empty()) << path;
  GlyphSet glyphs;
  std::string error;
  EXPECT_EQ(ReadSymbolText(text, path.c_str(), glyphs, error), 1) << error;
  return glyphs;
}

// ... and Debian's Hershey simplex roman, the plotter font.
GlyphSet HersheyGlyphs() {
  const char* path = "/usr/share/hershey-fonts/futural.jhf";
  std::string text = ReadFile(path);
  EXPECT_FALSE(text.empty()) << path << " is missing: install Debian's hershey-fonts-data";
  GlyphSet glyphs;
  std::string error;
  EXPECT_EQ(ReadJhf(text, path, 1, glyphs, error), 1) << error;
  EXPECT_EQ(glyphs.size(), 96u);
  return glyphs;
}

// A small set that shows each rule: an ordinary symbol; one with a negative
// left width whose first record draws and which holds a dot; one with moves
// that nothing draws from; one reaching outside its cell.
const char kSmallSet[] =
    "'A' 0 10 : M 0 0 D 5 10 D 10 0\n"
    "'B' -4 4 : D 2 2 M -3 1 D -3 1\n"
    "'C' 0 6 : M 1 1 M 2 2 D 3 3 M 5 5\n"
    "'D' 0 4 : M -2 -5 D 8 30\n";

Drawing Layout(const GlyphSet& glyphs, const PlotOptions& options) {
  Drawing drawing;
  std::string error;
  EXPECT_EQ(LayoutDrawing(glyphs, options, drawing, error), 1) << error;
  return drawing;
}

// The strokes in the order the text stores them, so that each can be
// found where it was set.
PlotOptions TextOptions(const std::string& text, double height_mm) {
  PlotOptions options;
  options.have_text = true;
  options.text = text;
  options.height_mm = height_mm;
  options.order = ORDER_STORED;
  return options;
}

std::string StrokesText(const std::vector<PlotStroke>& strokes) {
  std::ostringstream out;
  for (const PlotStroke& stroke : strokes) {
    for (const PlotPoint& point : stroke) out << " (" << point.x << "," << point.y << ")";
    out << "\n";
  }
  return out.str();
}

::testing::AssertionResult SameStrokes(const std::vector<PlotStroke>& actual,
                                       const std::vector<PlotStroke>& expected, double tolerance) {
  bool same = actual.size() == expected.size();
  for (size_t s = 0; same && s < actual.size(); ++s) {
    same = actual[s].size() == expected[s].size();
    for (size_t k = 0; same && k < actual[s].size(); ++k) {
      same = std::fabs(actual[s][k].x - expected[s][k].x) <= tolerance &&
             std::fabs(actual[s][k].y - expected[s][k].y) <= tolerance;
    }
  }
  if (same) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "strokes:\n"
                                       << StrokesText(actual) << "expected:\n"
                                       << StrokesText(expected);
}

// --- layout ----------------------------------------------------------------------

// "AB\nCA" in grid units, the first line's baseline from the origin: A at
// 0 (cell 0..10), B's cell 10..18 beginning where A's ended, so its origin
// at 14 (its first draw starts at its origin; its dot kept), the second
// line's baseline 31.5 below the first, C's lone moves left out, A after
// C's advance of 6.
const std::vector<PlotStroke> kSmallText = {
    {{0, 0}, {5, 10}, {10, 0}},
    {{14, 0}, {16, 2}},
    {{11, 1}, {11, 1}},
    {{2, -29.5}, {3, -28.5}},
    {{6, -31.5}, {11, -21.5}, {16, -31.5}},
};

class LayoutScale : public ::testing::TestWithParam<double> {};

TEST_P(LayoutScale, SetsEachCellWhereTheLastEndedAtTheBandHeight) {
  double height = GetParam();
  double mm = height / 21;
  Drawing drawing = Layout(GlyphsOfText(kSmallSet), TextOptions("AB\nCA", height));
  std::vector<PlotStroke> expected = kSmallText;
  for (PlotStroke& stroke : expected) {
    for (PlotPoint& point : stroke) point = {point.x * mm, point.y * mm};
  }
  EXPECT_TRUE(SameStrokes(drawing.strokes, expected, 1e-9));
  // The SVG's page: the box grown by the margin of 2 mm.
  EXPECT_NEAR(drawing.page_left_mm, -2, 1e-9);
  EXPECT_NEAR(drawing.page_bottom_mm, -31.5 * mm - 2, 1e-9);
  EXPECT_NEAR(drawing.width_mm, 18 * mm + 4, 1e-9);
  EXPECT_NEAR(drawing.height_mm, 52.5 * mm + 4, 1e-9);
  EXPECT_TRUE(drawing.missing.empty());
}

INSTANTIATE_TEST_SUITE_P(Heights, LayoutScale, ::testing::Values(21.0, 7.0, 10.0, 0.5),
                         [](const ::testing::TestParamInfo<double>& info) {
                           return CaseName("mm " + std::to_string(info.param), info.index);
                         });

struct BoxCase {
  const char* text;
  double left, bottom, width, height;  // grid units
  double first_x, first_y;
};
std::ostream& operator<<(std::ostream& out, const BoxCase& c) {
  return out << "text " << c.text;
}

class LayoutBox : public ::testing::TestWithParam<BoxCase> {};

// Without a page, the first line's baseline starts at the origin, whatever
// the characters, and the SVG's page is the box of every cell, every line's
// band and every stroke point, grown by the margin (2 mm, at least half the
// pen's width).
TEST_P(LayoutBox, HoldsCellsBandsAndPointsAroundTheOrigin) {
  const BoxCase& c = GetParam();
  for (double pen : {0.3, 6.0}) {
    PlotOptions options = TextOptions(c.text, 21);
    options.pen_width_mm = pen;
    double margin = std::max(2.0, pen / 2);
    Drawing drawing = Layout(GlyphsOfText(kSmallSet), options);
    EXPECT_NEAR(drawing.page_left_mm, c.left - margin, 1e-9);
    EXPECT_NEAR(drawing.page_bottom_mm, c.bottom - margin, 1e-9);
    EXPECT_NEAR(drawing.width_mm, c.width + 2 * margin, 1e-9);
    EXPECT_NEAR(drawing.height_mm, c.height + 2 * margin, 1e-9);
    for (const PlotStroke& stroke : drawing.strokes) {
      for (const PlotPoint& point : stroke) {
        EXPECT_GE(point.x, drawing.page_left_mm + margin - 1e-9);
        EXPECT_GE(point.y, drawing.page_bottom_mm + margin - 1e-9);
        EXPECT_LE(point.x, drawing.page_left_mm + drawing.width_mm - margin + 1e-9);
        EXPECT_LE(point.y, drawing.page_bottom_mm + drawing.height_mm - margin + 1e-9);
      }
    }
    ASSERT_FALSE(drawing.strokes.empty());
    EXPECT_NEAR(drawing.strokes[0][0].x, c.first_x, 1e-9);
    EXPECT_NEAR(drawing.strokes[0][0].y, c.first_y, 1e-9);
  }
}

INSTANTIATE_TEST_SUITE_P(Texts, LayoutBox,
                         ::testing::Values(BoxCase{"A", 0, 0, 10, 21, 0, 0},
                                           // Two lines, the second empty: both bands.
                                           BoxCase{"A\n", 0, -31.5, 10, 52.5, 0, 0},
                                           // The cell from -4: the origin 4 from the left.
                                           BoxCase{"B", 0, 0, 8, 21, 4, 0},
                                           // Points beyond the cell: x -2..8, y -5..30.
                                           BoxCase{"D", -2, -5, 10, 35, -2, -5},
                                           BoxCase{"AD", 0, -5, 18, 35, 0, 0},
                                           // A code without a symbol takes no room.
                                           BoxCase{"?A", 0, 0, 10, 21, 0, 0}),
                         PrintedCaseName());

TEST(Layout, ReportsMissingCharactersOnceInOrderAndSkipsThem) {
  GlyphSet glyphs = GlyphsOfText(kSmallSet);
  Drawing drawing = Layout(glyphs, TextOptions("A?xB\xC3\xA9?x\n\177A\xF0\x9F\x96\x8A", 21));
  EXPECT_EQ(drawing.missing, (std::vector<char32_t>{'?', 'x', 0xE9, 0x7F, 0x1F58A}));
  // Without an advance: the same drawing as the text without them.
  Drawing plain = Layout(glyphs, TextOptions("AB\nA", 21));
  EXPECT_TRUE(SameStrokes(drawing.strokes, plain.strokes, 1e-9));
  EXPECT_EQ(drawing.width_mm, plain.width_mm);
  EXPECT_EQ(drawing.height_mm, plain.height_mm);
  EXPECT_TRUE(plain.missing.empty());

  // The sample set has some capitals, a space and the markers ('o').
  Drawing hello = Layout(DemoGlyphs(), TextOptions("Hello, World", 10));
  EXPECT_EQ(hello.missing, (std::vector<char32_t>{'e', 'l', ',', 'W', 'r', 'd'}));
}

// A glyph of one stroke from its origin, for every code 32..127 but a row
// and one more, so that each stroke's start shows where its code went.
GlyphSet MarkedGlyphs(const std::vector<int>& left_out) {
  GlyphSet glyphs;
  for (int code = 32; code <= 127; ++code) {
    if (std::find(left_out.begin(), left_out.end(), code) != left_out.end()) continue;
    glyphs.push_back(Glyph{code, 0, 4, {{0, 0, OP_MOVE}, {1, 1, OP_DRAW}}});
  }
  return glyphs;
}

TEST(Layout, SheetHasTheViewPagesOrderEightARow) {
  std::vector<int> left_out = {40, 41, 42, 43, 44, 45, 46, 47, 65};
  GlyphSet glyphs = MarkedGlyphs(left_out);
  // Codes below 32 are not on the View page, nor on the sheet.
  glyphs.insert(glyphs.begin(), Glyph{5, 0, 4, {{0, 0, OP_MOVE}, {9, 9, OP_DRAW}}});
  PlotOptions options;
  options.height_mm = 21;
  options.order = ORDER_STORED;
  Drawing drawing = Layout(glyphs, options);
  ASSERT_EQ(drawing.strokes.size(), 96u - left_out.size());
  // Twelve rows 40 apart going down from the first's baseline at the
  // origin; the last column's cell ends at 7 x 40 + 4; 2 mm around.
  EXPECT_NEAR(drawing.width_mm, 284 + 4, 1e-9);
  EXPECT_NEAR(drawing.height_mm, 11 * 40 + 21 + 4, 1e-9);
  EXPECT_NEAR(drawing.page_bottom_mm, -11 * 40 - 2, 1e-9);
  size_t s = 0;
  for (int code = 32; code <= 127; ++code) {
    if (std::find(left_out.begin(), left_out.end(), code) != left_out.end()) continue;
    SCOPED_TRACE(code);
    int index = code - 32;
    std::vector<PlotStroke> expected = {
        {{index % 8 * 40.0, -index / 8 * 40.0}, {index % 8 * 40.0 + 1, 1.0 - index / 8 * 40.0}}};
    EXPECT_TRUE(SameStrokes({drawing.strokes[s]}, expected, 1e-9));
    ++s;
  }
  EXPECT_TRUE(drawing.missing.empty());
}

TEST(Layout, SheetWidensItsGridForSymbolsThatReachFurther) {
  // One symbol reaches from -20 to 45 and from -12 to 30: 65 and 42 units,
  // so the grid is 75 by 52 (10 between the reaches).
  GlyphSet glyphs = {
      Glyph{'A', 0, 10, {{0, 0, OP_MOVE}, {1, 0, OP_DRAW}}},
      Glyph{'B', -20, 45, {{-20, -12, OP_MOVE}, {45, 30, OP_DRAW}}},
      Glyph{'I', 0, 10, {{0, 0, OP_MOVE}, {1, 0, OP_DRAW}}},
  };
  PlotOptions options;
  options.height_mm = 21;
  options.order = ORDER_STORED;
  Drawing drawing = Layout(glyphs, options);
  ASSERT_EQ(drawing.strokes.size(), 3u);
  // 'A' is code 65: row 4, column 1; 'B' column 2; 'I' (73) row 5, column 1.
  PlotPoint a = drawing.strokes[0][0], b = drawing.strokes[1][1], i = drawing.strokes[2][0];
  EXPECT_NEAR(b.x - a.x, 75 + 45, 1e-9);
  EXPECT_NEAR(b.y - a.y, 30, 1e-9);
  EXPECT_NEAR(i.x - a.x, 0, 1e-9);
  EXPECT_NEAR(a.y - i.y, 52, 1e-9);
}

// --- bad options and drawings ------------------------------------------------------

enum class Step { kLayout, kSvg, kHpgl, kGcode };

struct BadCase {
  const char* name;
  Step step;
  void (*spoil)(PlotOptions& options, GlyphSet& glyphs, Drawing& drawing);
  const char* message;  // a part of the error
};
std::ostream& operator<<(std::ostream& out, const BadCase& c) {
  return out << c.name;
}

class Refused : public ::testing::TestWithParam<BadCase> {};

TEST_P(Refused, WithAnErrorAndNoOutput) {
  const BadCase& c = GetParam();
  PlotOptions options = TextOptions("AB", 10);
  GlyphSet glyphs = GlyphsOfText(kSmallSet);
  Drawing drawing = Layout(glyphs, options);
  c.spoil(options, glyphs, drawing);
  std::string text = "old", error;
  int ok = 0;
  switch (c.step) {
    case Step::kLayout:
      ok = LayoutDrawing(glyphs, options, drawing, error);
      break;
    case Step::kSvg:
      ok = WriteSvgDrawing(drawing, options, text, error);
      break;
    case Step::kHpgl:
      ok = WriteHpgl(drawing, options, text, error);
      break;
    case Step::kGcode:
      ok = WriteGcode(drawing, options, text, error);
      break;
  }
  EXPECT_EQ(ok, 0);
  EXPECT_NE(error.find(c.message), std::string::npos) << error;
  if (c.step == Step::kLayout) {
    EXPECT_TRUE(drawing.strokes.empty());
  } else {
    EXPECT_EQ(text, "");
  }
}

INSTANTIATE_TEST_SUITE_P(
    Options, Refused,
    ::testing::Values(
        BadCase{"height 0", Step::kLayout,
                [](PlotOptions& o, GlyphSet&, Drawing&) { o.height_mm = 0; }, "band's height 0 mm"},
        BadCase{"height below 0", Step::kLayout,
                [](PlotOptions& o, GlyphSet&, Drawing&) { o.height_mm = -5; }, "band's height -5"},
        BadCase{"height NaN", Step::kLayout,
                [](PlotOptions& o, GlyphSet&, Drawing&) { o.height_mm = kNaN; }, "band's height"},
        BadCase{"height infinite", Step::kLayout,
                [](PlotOptions& o, GlyphSet&, Drawing&) { o.height_mm = kInf; }, "band's height"},
        BadCase{"height too large", Step::kLayout,
                [](PlotOptions& o, GlyphSet&, Drawing&) { o.height_mm = 10001; },
                "at most 10000 mm"},
        BadCase{"glyph op", Step::kLayout,
                [](PlotOptions&, GlyphSet& g, Drawing&) { g[1].records[2].op = 7; },
                "glyph 66 'B': record 3 has op 7"},
        BadCase{"glyph code", Step::kLayout,
                [](PlotOptions&, GlyphSet& g, Drawing&) { g[3].code = 128; }, "glyph 128: codes"},
        BadCase{"glyph twice", Step::kLayout,
                [](PlotOptions&, GlyphSet& g, Drawing&) { g[2].code = 'B'; },
                "glyph 66 'B': given twice"},
        BadCase{"glyph records", Step::kLayout,
                [](PlotOptions&, GlyphSet& g, Drawing&) {
                  g[0].records.resize(128, SymbolRecord{0, 0, OP_DRAW});
                },
                "more than 127 records"},
        BadCase{"pen up newline", Step::kGcode,
                [](PlotOptions& o, GlyphSet&, Drawing&) { o.pen_up = "M5\nG00 X0 Y0"; },
                "pen-up command must be one line of printable text (it holds character 10)"},
        BadCase{"pen down return", Step::kGcode,
                [](PlotOptions& o, GlyphSet&, Drawing&) { o.pen_down = "M3 S90\r"; },
                "pen-down command must be one line"},
        BadCase{"pen down tab", Step::kGcode,
                [](PlotOptions& o, GlyphSet&, Drawing&) { o.pen_down = "M3\tS90"; }, "character 9"},
        BadCase{"pen up empty", Step::kGcode,
                [](PlotOptions& o, GlyphSet&, Drawing&) { o.pen_up = ""; },
                "pen-up command is empty"},
        BadCase{"pen down blank", Step::kGcode,
                [](PlotOptions& o, GlyphSet&, Drawing&) { o.pen_down = "  "; },
                "pen-down command is empty"},
        BadCase{"feed 0", Step::kGcode,
                [](PlotOptions& o, GlyphSet&, Drawing&) { o.feed_mm_per_min = 0; }, "feed 0"},
        BadCase{"feed NaN", Step::kGcode,
                [](PlotOptions& o, GlyphSet&, Drawing&) { o.feed_mm_per_min = kNaN; }, "feed"},
        BadCase{"feed too fast", Step::kGcode,
                [](PlotOptions& o, GlyphSet&, Drawing&) { o.feed_mm_per_min = 2e6; }, "feed"},
        BadCase{"dwell below 0", Step::kGcode,
                [](PlotOptions& o, GlyphSet&, Drawing&) { o.dwell_s = -0.1; }, "dwell -0.1"},
        BadCase{"dwell NaN", Step::kGcode,
                [](PlotOptions& o, GlyphSet&, Drawing&) { o.dwell_s = kNaN; }, "dwell"},
        BadCase{"dwell too long", Step::kGcode,
                [](PlotOptions& o, GlyphSet&, Drawing&) { o.dwell_s = 3601; }, "dwell"},
        BadCase{"svg point NaN", Step::kSvg,
                [](PlotOptions&, GlyphSet&, Drawing& d) { d.strokes[1][1].y = kNaN; },
                "stroke 2, point 2"},
        BadCase{"hpgl point far", Step::kHpgl,
                [](PlotOptions&, GlyphSet&, Drawing& d) { d.strokes[0][0].x = 3e7; },
                "stroke 1, point 1"},
        BadCase{"gcode point infinite", Step::kGcode,
                [](PlotOptions&, GlyphSet&, Drawing& d) { d.strokes[2][0].x = -kInf; },
                "stroke 3, point 1"},
        BadCase{"hpgl empty stroke", Step::kHpgl,
                [](PlotOptions&, GlyphSet&, Drawing& d) { d.strokes[1].clear(); },
                "stroke 2 has no points"},
        BadCase{"svg size", Step::kSvg,
                [](PlotOptions&, GlyphSet&, Drawing& d) { d.width_mm = -1; }, "its page -1 x"},
        BadCase{"gcode size", Step::kGcode,
                [](PlotOptions&, GlyphSet&, Drawing& d) { d.height_mm = kNaN; }, "its page"},
        BadCase{"svg page far", Step::kSvg,
                [](PlotOptions&, GlyphSet&, Drawing& d) { d.page_left_mm = -2e7; }, "its page"},
        BadCase{"hpgl park far", Step::kHpgl,
                [](PlotOptions&, GlyphSet&, Drawing& d) { d.park.x = 1e8; }, "start or park"},
        BadCase{"svg pen width", Step::kSvg,
                [](PlotOptions& o, GlyphSet&, Drawing&) { o.pen_width_mm = 0; }, "pen width 0"},
        BadCase{"gcode start control", Step::kGcode,
                [](PlotOptions& o, GlyphSet&, Drawing&) { o.gcode_start = {"G28", "M3\x1b"}; },
                "start line 2 holds character 27"},
        BadCase{"gcode end control", Step::kGcode,
                [](PlotOptions& o, GlyphSet&, Drawing&) { o.gcode_end = {"M5\t"}; },
                "end line 1 holds character 9"},
        BadCase{"gcode travel feed", Step::kGcode,
                [](PlotOptions& o, GlyphSet&, Drawing&) { o.travel_feed_mm_per_min = 0; },
                "travel feed 0 mm/min"},
        BadCase{"gcode accel", Step::kGcode,
                [](PlotOptions& o, GlyphSet&, Drawing&) { o.accel_mm_s2 = kNaN; },
                "acceleration"},
        BadCase{"layout accel", Step::kLayout,
                [](PlotOptions& o, GlyphSet&, Drawing&) { o.accel_mm_s2 = -1; }, "acceleration"},
        BadCase{"layout feed", Step::kLayout,
                [](PlotOptions& o, GlyphSet&, Drawing&) { o.feed_mm_per_min = 0; }, "feed"},
        BadCase{"line spacing", Step::kLayout,
                [](PlotOptions& o, GlyphSet&, Drawing&) { o.line_spacing = -1; },
                "line spacing -1"},
        BadCase{"page size", Step::kLayout,
                [](PlotOptions& o, GlyphSet&, Drawing&) {
                  o.page_width_mm = 100;
                  o.page_height_mm = kNaN;
                },
                "the page 100 x nan mm"},
        BadCase{"no room", Step::kLayout,
                [](PlotOptions& o, GlyphSet&, Drawing&) {
                  o.page_width_mm = 100;
                  o.page_height_mm = 100;
                  o.margin_mm = 50;
                },
                "margins of 50 mm leave no room on a page of 100 x 100 mm"},
        BadCase{"too large", Step::kLayout,
                [](PlotOptions& o, GlyphSet&, Drawing&) {
                  o.page_width_mm = 25;
                  o.page_height_mm = 40;
                },
                "its ink is 7.6 x 4.8 mm, larger than the 5 x 20 mm within the page's margins"},
        BadCase{"nothing", Step::kLayout,
                [](PlotOptions& o, GlyphSet&, Drawing&) { o.text = "? \tx\n"; }, "nothing to draw"},
        BadCase{"empty set", Step::kLayout,
                [](PlotOptions& o, GlyphSet& g, Drawing&) {
                  o.have_text = false;
                  g.clear();
                },
                "nothing to draw"},
        BadCase{"missing refused", Step::kLayout,
                [](PlotOptions& o, GlyphSet&, Drawing&) {
                  o.missing = MISSING_ERROR;
                  o.text = "AB\xC3\xA9";
                },
                "no symbol for U+00E9 '\xC3\xA9' in the set"},
        BadCase{"not utf-8", Step::kLayout,
                [](PlotOptions& o, GlyphSet&, Drawing&) { o.text = "AB\xE9"; },
                "the byte at offset 2 is not UTF-8"}),
    PrintedCaseName());

// --- the writers' forms ---------------------------------------------------------------

// Two strokes, a dot of one point and a dot of two.
Drawing SmallDrawing() {
  Drawing drawing;
  drawing.strokes = {{{1, 2}, {3.25, 4}, {5.0004, 0}}, {{2, 2}}, {{0.0125, 1}, {0.0125, 1}}};
  drawing.width_mm = 10;
  drawing.height_mm = 6;
  return drawing;
}

// The SVG's pen starts and ends at the page's top left.
Drawing SmallSvgDrawing() {
  Drawing drawing = SmallDrawing();
  drawing.start = drawing.park = {0, 6};
  return drawing;
}

TEST(Svg, WritesPathsYDownInMillimetres) {
  PlotOptions options;
  std::string text, error;
  ASSERT_EQ(WriteSvgDrawing(SmallSvgDrawing(), options, text, error), 1) << error;
  EXPECT_EQ(text,
            "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\"?>\n"
            "<svg xmlns=\"http://www.w3.org/2000/svg\" "
            "xmlns:inkscape=\"http://www.inkscape.org/namespaces/inkscape\" version=\"1.1\" "
            "width=\"10mm\" height=\"6mm\" viewBox=\"0 0 10 6\">\n"
            "<g id=\"strokes\" inkscape:groupmode=\"layer\" inkscape:label=\"Strokes\" "
            "fill=\"none\" stroke=\"black\" stroke-width=\"0.3\" stroke-linecap=\"round\" "
            "stroke-linejoin=\"round\">\n"
            "<path d=\"M 1,4 L 3.25,2 5,6\"/>\n"
            "<path d=\"M 2,4 L 2,4\"/>\n"
            "<path d=\"M 0.013,5 L 0.013,5\"/>\n"
            "</g>\n"
            "</svg>\n");
  options.travel_layer = true;
  ASSERT_EQ(WriteSvgDrawing(SmallSvgDrawing(), options, text, error), 1) << error;
  // From the pen's start to the first stroke, from each stroke's end to the
  // next one's start, and back.
  EXPECT_NE(text.find("</g>\n"
                      "<g id=\"pen-up-moves\" inkscape:groupmode=\"layer\" "
                      "inkscape:label=\"Pen-up moves\" style=\"display:none\" fill=\"none\" "
                      "stroke=\"red\" stroke-width=\"0.3\" stroke-linecap=\"round\" "
                      "stroke-dasharray=\"1,1\">\n"
                      "<path d=\"M 0,0 L 1,4\"/>\n"
                      "<path d=\"M 5,6 L 2,4\"/>\n"
                      "<path d=\"M 2,4 L 0.013,5\"/>\n"
                      "<path d=\"M 0.013,5 L 0,0\"/>\n"
                      "</g>\n"
                      "</svg>\n"),
            std::string::npos)
      << text;
}

TEST(Hpgl, WritesIntegersAtFortyUnitsAMillimetre) {
  std::string text, error;
  ASSERT_EQ(WriteHpgl(SmallDrawing(), PlotOptions{}, text, error), 1) << error;
  EXPECT_EQ(text,
            "IN;DF;SP1;\n"
            "PU40,80;PD130,160,200,0;\n"
            "PU80,80;PD80,80;\n"
            "PU1,40;PD1,40;\n"
            "PU0,0;SP0;IN;\n");
  // It ends pen up at the park point.
  Drawing empty;
  empty.park = {12.5, -3};
  ASSERT_EQ(WriteHpgl(empty, PlotOptions{}, text, error), 1) << error;
  EXPECT_EQ(text, "IN;DF;SP1;\nPU500,-120;SP0;IN;\n");
}

// The page moves what SVG shows, not the strokes: the page's top left is
// SVG's 0,0.
TEST(Svg, MeasuresFromThePagesTopLeft) {
  Drawing drawing = SmallSvgDrawing();
  drawing.page_left_mm = -2.5;
  drawing.page_bottom_mm = -1;
  PlotOptions options;
  options.pen_width_mm = 0.55;
  std::string text, error;
  ASSERT_EQ(WriteSvgDrawing(drawing, options, text, error), 1) << error;
  EXPECT_NE(text.find("stroke-width=\"0.55\""), std::string::npos) << text;
  EXPECT_NE(text.find("<path d=\"M 3.5,3 L 5.75,1 7.5,5\"/>"), std::string::npos) << text;
}

// --- real readers ----------------------------------------------------------------

// Runs a tool with its arguments, standard output and error into `log`:
// its exit status, or -1 when it could not be started.
int RunTool(const std::vector<std::string>& args, const std::string& log) {
  std::vector<char*> argv;
  for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_adddup2(&actions, 1, 2);
  pid_t pid = 0;
  int failed = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (failed) return -1;
  int status = 0;
  if (waitpid(pid, &status, 0) != pid) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

class WithTempDir : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "plot_export_XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
  }
  void TearDown() override {
    std::error_code ignored;
    fs::remove_all(dir_, ignored);
  }
  std::string Path(const std::string& name) const { return (dir_ / name).string(); }
  fs::path dir_;
};

// The drawings the real readers get: a line of text and the sheet, from
// real data.
struct Subject {
  const char* name;
  bool hershey;  // futural.jhf, else the sample set
  bool have_text;
  const char* text;
  double height_mm;
  bool travel_layer;
  double page_width_mm = 0, page_height_mm = 0;  // none
};
std::ostream& operator<<(std::ostream& out, const Subject& s) {
  return out << s.name;
}
const Subject kSubjects[] = {
    {"hello", true, true, "Hello, World", 21, false},
    {"sheet", true, false, "", 21, false},
    // The pen-up moves' layer is hidden: the picture stays the same.
    {"hello_travel", true, true, "Hello, World", 21, true},
    // Closed strokes, a dot, strokes that begin where the last one ended.
    {"demo_sheet", false, false, "", 21, false},
    {"demo_two_lines_small", false, true, "HELLO\nTO ZOE.", 14, false},
    // On a page, centred.
    {"hello_on_a6", true, true, "Hello,\nWorld", 12, false, 105, 148},
};

Drawing SubjectDrawing(const Subject& subject, PlotOptions& options, PlotAxes axes = AXES_MACHINE) {
  options.have_text = subject.have_text;
  options.text = subject.text;
  options.height_mm = subject.height_mm;
  options.travel_layer = subject.travel_layer;
  options.page_width_mm = subject.page_width_mm;
  options.page_height_mm = subject.page_height_mm;
  options.align = ALIGN_CENTER;
  options.valign = VALIGN_MIDDLE;
  options.axes = axes;
  return Layout(subject.hershey ? HersheyGlyphs() : DemoGlyphs(), options);
}

// --- SVG through rsvg-convert -----------------------------------------------------------

// Pixels inked or not. A margin keeps what falls just off the picture: a
// line on the drawing's edge lands on the pixel beyond it.
struct Raster {
  int width = 0, height = 0, margin = 0;
  std::vector<uint8_t> ink;  // 1 where inked
  void Size(int w, int h, int m) {
    width = w;
    height = h;
    margin = m;
    ink.assign(size_t(w + 2 * m) * (h + 2 * m), 0);
  }
  bool Inside(int x, int y) const {
    return x >= -margin && y >= -margin && x < width + margin && y < height + margin;
  }
  size_t Index(int x, int y) const {
    return size_t(y + margin) * (width + 2 * margin) + (x + margin);
  }
  bool At(int x, int y) const { return Inside(x, y) && ink[Index(x, y)]; }
  bool Near(int x, int y) const {
    for (int dy = -1; dy <= 1; ++dy) {
      for (int dx = -1; dx <= 1; ++dx) {
        if (At(x + dx, y + dy)) return true;
      }
    }
    return false;
  }
  void Set(int x, int y) {
    if (Inside(x, y)) ink[Index(x, y)] = 1;
  }
};

// The program's own pixels: the drawing's lines as device pixels (the
// plotting layer's mapping: truncated, y down) drawn by the graphics
// layer's VGA driver, through its clipper, into the emulated PC's 640 x 480
// screen, one tile of the picture at a time.
Raster ProgramPicture(const Drawing& drawing, int pixels_per_mm, int width, int height) {
  Raster raster;
  raster.Size(width, height, 1);
  auto column = [&](double x) {
    return static_cast<int>(std::trunc((x - drawing.page_left_mm) * pixels_per_mm));
  };
  double top = drawing.page_bottom_mm + drawing.height_mm;
  auto row = [&](double y) { return static_cast<int>(std::trunc((top - y) * pixels_per_mm)); };
  constexpr int kTileWidth = 640, kTileHeight = 480;
  // Only a tile's inside is kept: where the clipper cuts a line at the
  // screen's edge, its pixels are the clipper's, not the line's.
  constexpr int kEdge = 20;
  for (int top = -1 - kEdge; top <= height; top += kTileHeight - 2 * kEdge) {
    for (int left = -1 - kEdge; left <= width; left += kTileWidth - 2 * kEdge) {
      PcReset(Adapter::Vga);
      ResetGraphicsSettings();
      ResetTextScreen();
      ResetGraphics();
      g_scrtype = 5;
      StartGraphics();
      g_graphics.PenColor = 15;
      for (const PlotStroke& stroke : drawing.strokes) {
        for (size_t k = 1; k < stroke.size(); ++k) {
          int x1 = column(stroke[k - 1].x) - left, y1 = row(stroke[k - 1].y) - top;
          int x2 = column(stroke[k].x) - left, y2 = row(stroke[k].y) - top;
          DrawDeviceLine(static_cast<int16_t>(x1), static_cast<int16_t>(y1),
                         static_cast<int16_t>(x2), static_cast<int16_t>(y2));
        }
      }
      std::vector<uint8_t> pixels;
      DisplayPixels(pixels);
      for (int y = kEdge; y < kTileHeight - kEdge; ++y) {
        for (int x = kEdge; x < kTileWidth - kEdge; ++x) {
          if (pixels[size_t(y) * kTileWidth + x] != 0) raster.Set(left + x, top + y);
        }
      }
    }
  }
  PcReset(Adapter::Vga);
  return raster;
}

// rsvg-convert's pixels: inked where the pen covers at least `min_alpha`
// of 255 (any touch at 1: a dot, a round cap 0.9 pixels across, can cover
// four pixels by 15 % each).
int ReadInk(const std::string& path, int min_alpha, Raster& raster, std::string& error) {
  std::string png = ReadFile(path);
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, png.data(), png.size())) {
    error = path + ": not a PNG";
    return 0;
  }
  image.format = PNG_FORMAT_GA;
  std::vector<uint8_t> pixels(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) {
    error = path + ": " + image.message;
    return 0;
  }
  raster.Size(static_cast<int>(image.width), static_cast<int>(image.height), 0);
  for (size_t k = 0; k < raster.ink.size(); ++k) {
    raster.ink[k] = pixels[2 * k + 1] >= min_alpha && pixels[2 * k] < 128;
  }
  return 1;
}

void WriteRaster(const std::string& path, const Raster& raster) {
  std::vector<uint8_t> gray;
  for (int y = 0; y < raster.height; ++y) {
    for (int x = 0; x < raster.width; ++x) gray.push_back(raster.At(x, y) ? 0 : 255);
  }
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(raster.width);
  image.height = static_cast<png_uint_32>(raster.height);
  image.format = PNG_FORMAT_GRAY;
  png_image_write_to_file(&image, path.c_str(), 0, gray.data(), 0, nullptr);
}

class SvgRendered : public WithTempDir, public ::testing::WithParamInterface<Subject> {};

TEST_P(SvgRendered, CoversTheProgramsPixelsWithinOnePixel) {
  const Subject& subject = GetParam();
  SKIP_WITHOUT(GLY_HAVE_RSVG_CONVERT, "librsvg2-bin");
  if (subject.hershey) SKIP_WITHOUT(GLY_HAVE_HERSHEY_FONTS, "hershey-fonts-data");
  PlotOptions options;
  Drawing drawing = SubjectDrawing(subject, options, AXES_PAGE);
  ASSERT_FALSE(drawing.strokes.empty());
  std::string svg, error;
  ASSERT_EQ(WriteSvgDrawing(drawing, options, svg, error), 1) << error;
  WriteFile(Path("in.svg"), svg);
  // 3 pixels a millimetre: the 0.3 mm pen about one pixel wide.
  constexpr int kPixelsPerMm = 3;
  double width = drawing.width_mm * kPixelsPerMm, height = drawing.height_mm * kPixelsPerMm;
  int w = static_cast<int>(std::lround(width)), h = static_cast<int>(std::lround(height));
  ASSERT_NEAR(width, w, 1e-6) << "the drawing is not a whole number of pixels wide";
  ASSERT_NEAR(height, h, 1e-6);
  int status = RunTool({"rsvg-convert", "-w", std::to_string(w), "-h", std::to_string(h), "-o",
                        Path("out.png"), Path("in.svg")},
                       Path("log"));
  ASSERT_NE(status, -1) << "rsvg-convert is missing: install Debian's librsvg2-bin";
  ASSERT_EQ(status, 0) << ReadFile(Path("log"));
  // Every program pixel must have ink within a pixel, however faint; every
  // pixel the pen covers by a quarter or more must have a program pixel
  // within one. The fainter edge of the pen can lie a little further: the
  // program's pixels are its device mapping's (truncated) and its driver's
  // (ties stepped one way), each up to a pixel from the true line.
  Raster rsvg, rsvg_solid;
  ASSERT_EQ(ReadInk(Path("out.png"), 1, rsvg, error), 1) << error;
  ASSERT_EQ(ReadInk(Path("out.png"), 64, rsvg_solid, error), 1) << error;
  ASSERT_EQ(rsvg.width, w);
  ASSERT_EQ(rsvg.height, h);
  Raster program = ProgramPicture(drawing, kPixelsPerMm, w, h);
  // No stroke is cut at the page's edge: no ink on a border pixel.
  for (int x = 0; x < w; ++x) {
    EXPECT_FALSE(rsvg.At(x, 0) || rsvg.At(x, h - 1)) << "ink at the edge, column " << x;
  }
  for (int y = 0; y < h; ++y) {
    EXPECT_FALSE(rsvg.At(0, y) || rsvg.At(w - 1, y)) << "ink at the edge, row " << y;
  }

  int program_pixels = 0, uncovered = 0, stray = 0;
  std::string first;
  for (int y = -1; y <= h; ++y) {
    for (int x = -1; x <= w; ++x) {
      if (program.At(x, y)) {
        ++program_pixels;
        if (!rsvg.Near(x, y)) {
          if (!uncovered++) first = "program pixel " + std::to_string(x) + "," + std::to_string(y);
        }
      }
      if (rsvg_solid.At(x, y) && !program.Near(x, y)) {
        if (!stray++ && first.empty()) {
          first = "rsvg pixel " + std::to_string(x) + "," + std::to_string(y);
        }
      }
    }
  }
  EXPECT_GT(program_pixels, 300);
  EXPECT_EQ(uncovered, 0) << "program pixels without rsvg ink within a pixel; first: " << first;
  EXPECT_EQ(stray, 0) << "rsvg ink farther than a pixel from the program's; first: " << first;
  if (uncovered || stray) {
    std::string stem = std::string(GLY_TEST_DATA) + "/plot/" + subject.name;
    fs::create_directories(std::string(GLY_TEST_DATA) + "/plot");
    fs::copy_file(Path("out.png"), stem + ".actual.png", fs::copy_options::overwrite_existing);
    WriteRaster(stem + ".program.actual.png", program);
    ADD_FAILURE() << "pictures: " << stem << ".actual.png (rsvg-convert), " << stem
                  << ".program.actual.png (the program's pixels)";
  }
}

INSTANTIATE_TEST_SUITE_P(Drawings, SvgRendered, ::testing::ValuesIn(kSubjects), PrintedCaseName());

// --- HPGL through hp2xx -------------------------------------------------------------------

struct Polyline {
  std::vector<std::pair<double, double>> points;  // HPGL units
};

// hp2xx -m hpgl: "PA;PUx,y;PDx,y;PDx,y;..." in units from the lower left.
int ReadHp2xxHpgl(const std::string& text, std::vector<Polyline>& lines, std::string& error) {
  std::stringstream in(text);
  std::string command;
  while (std::getline(in, command, ';')) {
    while (!command.empty() && (command[0] == '\n' || command[0] == ' ')) command.erase(0, 1);
    if (command.size() <= 2) continue;  // PA, PU, SP without points
    std::string op = command.substr(0, 2);
    double x = 0, y = 0;
    if (std::sscanf(command.c_str() + 2, "%lf,%lf", &x, &y) != 2 || (op != "PU" && op != "PD")) {
      if (op == "SP") continue;
      error = "unexpected: " + command;
      return 0;
    }
    if (op == "PU") lines.push_back({});
    if (lines.empty()) {
      error = "PD before any PU";
      return 0;
    }
    lines.back().points.push_back({x, y});
  }
  return 1;
}

// hp2xx -m gpt: "#PU" or "#PD" and then a line "x  y" in mm.
int ReadHp2xxGpt(const std::string& text, std::vector<Polyline>& lines, std::string& error) {
  std::vector<std::string> rows = Lines(text);
  for (size_t k = 0; k < rows.size(); ++k) {
    if (rows[k] != "#PU" && rows[k] != "#PD") continue;
    double x = 0, y = 0;
    if (k + 1 >= rows.size() || std::sscanf(rows[k + 1].c_str(), "%lf %lf", &x, &y) != 2) {
      error = "no point after " + rows[k];
      return 0;
    }
    if (rows[k] == "#PU") lines.push_back({});
    if (lines.empty()) {
      error = "#PD before any #PU";
      return 0;
    }
    // Six significant digits: whole units below 1000 mm.
    lines.back().points.push_back({std::round(x * 40), std::round(y * 40)});
    ++k;
  }
  return 1;
}

// What hp2xx makes of the drawing: the points in whole units, from the
// lower left of all of them; a repeated point dropped (it draws nothing),
// so that a dot is left as its pen-up move alone.
std::vector<Polyline> ExpectedHp2xx(const Drawing& drawing) {
  std::vector<Polyline> lines;
  double xmin = kInf, ymin = kInf;
  for (const PlotStroke& stroke : drawing.strokes) {
    Polyline line;
    for (const PlotPoint& point : stroke) {
      std::pair<double, double> units(std::lround(point.x * 40), std::lround(point.y * 40));
      xmin = std::min(xmin, units.first);
      ymin = std::min(ymin, units.second);
      if (line.points.empty() || line.points.back() != units) line.points.push_back(units);
    }
    lines.push_back(line);
  }
  for (Polyline& line : lines) {
    for (auto& point : line.points) point = {point.first - xmin, point.second - ymin};
  }
  return lines;
}

// The pen's motion without its lifts in place. hp2xx lifts the pen where it
// is to break long polylines into pieces (-m hpgl after 9 segments, -m gpt
// after more, now and then with nothing drawn after the lift), so that a
// piece which begins where the last one ended is one pen-down path with
// it, on both sides; such a lift moves nothing and draws nothing.
std::vector<Polyline> WithoutLiftsInPlace(const std::vector<Polyline>& lines) {
  std::vector<Polyline> kept;
  for (const Polyline& line : lines) {
    if (!kept.empty() && kept.back().points.back() == line.points.front()) {
      kept.back().points.insert(kept.back().points.end(), line.points.begin() + 1,
                                line.points.end());
      continue;
    }
    kept.push_back(line);
  }
  return kept;
}

std::string PolylinesText(const std::vector<Polyline>& lines) {
  std::ostringstream out;
  for (const Polyline& line : lines) {
    for (const auto& point : line.points) out << " " << point.first << "," << point.second;
    out << "\n";
  }
  return out.str();
}

struct Hp2xxCase {
  Subject subject;
  const char* mode;
};
std::ostream& operator<<(std::ostream& out, const Hp2xxCase& c) {
  return out << c.subject.name << " " << c.mode;
}

class HpglReadBack : public WithTempDir, public ::testing::WithParamInterface<Hp2xxCase> {};

TEST_P(HpglReadBack, ByHp2xxGivesTheStrokes) {
  const Hp2xxCase& c = GetParam();
  SKIP_WITHOUT(GLY_HAVE_HP2XX, "hp2xx");
  if (c.subject.hershey) SKIP_WITHOUT(GLY_HAVE_HERSHEY_FONTS, "hershey-fonts-data");
  PlotOptions options;
  Drawing drawing = SubjectDrawing(c.subject, options);
  ASSERT_FALSE(drawing.strokes.empty());
  std::string hpgl, error;
  ASSERT_EQ(WriteHpgl(drawing, options, hpgl, error), 1) << error;
  WriteFile(Path("in.hpgl"), hpgl);
  // -t: true size, 40 units a millimetre.
  int status =
      RunTool({"hp2xx", "-q", "-t", "-m", c.mode, "-f", Path("out"), Path("in.hpgl")}, Path("log"));
  ASSERT_NE(status, -1) << "hp2xx is missing: install Debian's hp2xx";
  ASSERT_EQ(status, 0) << ReadFile(Path("log"));
  std::vector<Polyline> lines;
  std::string out = ReadFile(Path("out"));
  bool gpt = std::string(c.mode) == "gpt";
  ASSERT_EQ(gpt ? ReadHp2xxGpt(out, lines, error) : ReadHp2xxHpgl(out, lines, error), 1)
      << error << "\n"
      << out;
  lines = WithoutLiftsInPlace(lines);
  std::vector<Polyline> expected = WithoutLiftsInPlace(ExpectedHp2xx(drawing));
  if (gpt) {
    ASSERT_LT(std::max(drawing.width_mm, drawing.height_mm), 1000);
  }
  bool same = lines.size() == expected.size();
  for (size_t s = 0; same && s < lines.size(); ++s) {
    same = lines[s].points.size() == expected[s].points.size();
    for (size_t k = 0; same && k < lines[s].points.size(); ++k) {
      same = lines[s].points[k] == expected[s].points[k];
    }
  }
  EXPECT_TRUE(same) << "hp2xx:\n"
                    << PolylinesText(lines) << "expected:\n"
                    << PolylinesText(expected);
}

std::vector<Hp2xxCase> Hp2xxCases() {
  std::vector<Hp2xxCase> cases;
  for (const Subject& subject : kSubjects) {
    if (subject.travel_layer) continue;
    for (const char* mode : {"hpgl", "gpt"}) cases.push_back({subject, mode});
  }
  return cases;
}

INSTANTIATE_TEST_SUITE_P(Drawings, HpglReadBack, ::testing::ValuesIn(Hp2xxCases()),
                         PrintedCaseName());

// --- G-code through a reader of its own -------------------------------------------------------

struct PenSetup {
  const char* name;
  const char* pen_up;
  const char* pen_down;
  double feed;
  double dwell;
};
std::ostream& operator<<(std::ostream& out, const PenSetup& p) {
  return out << p.name;
}

// Reads what WriteGcode writes, checking the pen as it goes: raised first,
// up for every G00, down for every G01, each pen change followed by its
// dwell (none when 0), every draw at the feed. The pen-down stretches are
// the strokes.
int ReadGcode(const std::string& text, const PenSetup& pen, std::vector<PlotStroke>& strokes,
              std::string& error) {
  static const std::regex kMove(R"(G00 X(-?\d+\.\d{3}) Y(-?\d+\.\d{3}))");
  static const std::regex kDraw(R"(G01 X(-?\d+\.\d{3}) Y(-?\d+\.\d{3}) F(\d+\.\d{3}))");
  std::vector<std::string> lines = Lines(text);
  char dwell_text[32];
  std::snprintf(dwell_text, sizeof dwell_text, "G4 P%.3f", pen.dwell);
  enum { kUnknown, kUp, kDown } state = kUnknown;
  PlotPoint at{0, 0};
  bool moved = false, ended = false;
  // The figures first, as comments.
  size_t first = 0;
  while (first < lines.size() && !lines[first].empty() && lines[first].front() == '(' &&
         lines[first].back() == ')') {
    ++first;
  }
  if (first != 3 || lines.size() == first || lines[first] != "G21 G17 G90") {
    error = "not three comments and then G21 G17 G90";
    return 0;
  }
  for (size_t k = first + 1; k < lines.size(); ++k) {
    const std::string& line = lines[k];
    std::string where = "line " + std::to_string(k + 1) + " '" + line + "': ";
    std::smatch match;
    if (ended) {
      error = where + "after M2";
      return 0;
    }
    if (line == pen.pen_up || line == pen.pen_down) {
      bool up = line == pen.pen_up;
      if (state == kUnknown && !up) {
        error = where + "the pen is put down before it is raised";
        return 0;
      }
      state = up ? kUp : kDown;
      if (!up) strokes.push_back({at});
      if (pen.dwell > 0) {
        if (k + 1 >= lines.size() || lines[k + 1] != dwell_text) {
          error = where + "not followed by " + dwell_text;
          return 0;
        }
        ++k;
      }
    } else if (std::regex_match(line, match, kMove)) {
      if (state != kUp) {
        error = where + "a move with the pen not raised";
        return 0;
      }
      at = {std::stod(match[1]), std::stod(match[2])};
      moved = true;
    } else if (std::regex_match(line, match, kDraw)) {
      if (state != kDown || !moved) {
        error = where + "a draw with the pen not down";
        return 0;
      }
      char feed[32];
      std::snprintf(feed, sizeof feed, "%.3f", pen.feed);
      if (match[3] != feed) {
        error = where + "not at the feed " + feed;
        return 0;
      }
      at = {std::stod(match[1]), std::stod(match[2])};
      strokes.back().push_back(at);
    } else if (line == "M2") {
      if (state != kUp) {
        error = where + "the end with the pen down";
        return 0;
      }
      ended = true;
    } else {
      error = where + "not a line of the drawing";
      return 0;
    }
  }
  if (!ended) {
    error = "no M2 at the end";
    return 0;
  }
  return 1;
}

class GcodeRead : public ::testing::TestWithParam<PenSetup> {};

TEST_P(GcodeRead, PenUpForMovesDownForDrawsAlongTheStrokes) {
  SKIP_WITHOUT(GLY_HAVE_HERSHEY_FONTS, "hershey-fonts-data");
  const PenSetup& pen = GetParam();
  for (const Subject& subject : kSubjects) {
    SCOPED_TRACE(subject.name);
    PlotOptions options;
    Drawing drawing = SubjectDrawing(subject, options);
    options.pen_up = pen.pen_up;
    options.pen_down = pen.pen_down;
    options.feed_mm_per_min = pen.feed;
    options.dwell_s = pen.dwell;
    std::string text, error;
    ASSERT_EQ(WriteGcode(drawing, options, text, error), 1) << error;
    std::vector<PlotStroke> strokes;
    ASSERT_EQ(ReadGcode(text, pen, strokes, error), 1) << error;
    // Three decimals: within half a thousandth of a millimetre.
    EXPECT_TRUE(SameStrokes(strokes, drawing.strokes, 0.0005 + 1e-9));
    if (pen.dwell == 0) {
      EXPECT_EQ(text.find("G4"), std::string::npos);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Pens, GcodeRead,
                         ::testing::Values(PenSetup{"servo", "M5", "M3 S90", 1000, 0.15},
                                           PenSetup{"z moves", "G00 Z5", "G01 Z-1 F300", 600, 0.5},
                                           PenSetup{"no dwell", "M5", "M3 S30", 2500.5, 0}),
                         PrintedCaseName());

TEST(Gcode, WritesTheSmallDrawingLineByLine) {
  PlotOptions options;
  options.pen_up = "G00 Z5";
  options.pen_down = "G01 Z-1 F300";
  options.feed_mm_per_min = 600;
  options.dwell_s = 0.25;
  Drawing drawing = SmallDrawing();
  drawing.figures = {4, 3, 12.5, 7.25, 61.0625};
  std::string text, error;
  ASSERT_EQ(WriteGcode(drawing, options, text, error), 1) << error;
  const std::string header =
      "(glymorph drawing: 4 strokes, 3 pen lifts)\n"
      "(pen down 12.500 mm, pen up 7.250 mm)\n"
      "(estimated time 61.063 s at most)\n";
  EXPECT_EQ(text, header +
                      "G21 G17 G90\nG00 Z5\nG4 P0.250\n"
                      "G00 X1.000 Y2.000\nG01 Z-1 F300\nG4 P0.250\n"
                      "G01 X3.250 Y4.000 F600.000\nG01 X5.000 Y0.000 F600.000\nG00 Z5\nG4 P0.250\n"
                      "G00 X2.000 Y2.000\nG01 Z-1 F300\nG4 P0.250\nG00 Z5\nG4 P0.250\n"
                      "G00 X0.013 Y1.000\nG01 Z-1 F300\nG4 P0.250\n"
                      "G01 X0.013 Y1.000 F600.000\nG00 Z5\nG4 P0.250\n"
                      "G00 X0.000 Y0.000\n"
                      "M2\n");

  // The user's lines after the set-up and before the end; travel at a feed
  // of its own; the park point.
  options.gcode_start = {"$H", "G92 X0 Y0"};
  options.gcode_end = {"M5", "M30 (done)"};
  options.travel_feed_given = true;
  options.travel_feed_mm_per_min = 4500;
  options.dwell_s = 0;
  drawing.strokes.resize(1);
  drawing.park = {-10, 200.5};
  ASSERT_EQ(WriteGcode(drawing, options, text, error), 1) << error;
  EXPECT_EQ(text, header +
                      "G21 G17 G90\nG00 Z5\n$H\nG92 X0 Y0\n"
                      "G01 X1.000 Y2.000 F4500.000\nG01 Z-1 F300\n"
                      "G01 X3.250 Y4.000 F600.000\nG01 X5.000 Y0.000 F600.000\nG00 Z5\n"
                      "G01 X-10.000 Y200.500 F4500.000\n"
                      "M5\nM30 (done)\nM2\n");
}

}  // namespace
