// A drawing on a page: the sizes, the text placed within the margins by its
// ink (each line across, the block down), lines broken to fit and drawings
// scaled to fit, against placements worked by hand; the baseline at the
// origin without a page; the time model on moves worked by hand; and the
// pieces under it: UTF-8, the writers' numbers, G-code's own lines.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "exchange/decimal.h"
#include "exchange/exchange.h"
#include "glyph/symbol_text.h"
#include "tests/exchange/packages.h"
#include "tests/support/case_names.h"
#include "tests/support/harness.h"

namespace {

// At 21 mm a band, a grid unit is a millimetre. 'I' draws at x 2 of its
// cell 0..4, 'W' across its cell 0..10, both from the baseline to 21; a
// space is 5 wide.
const char kPageSet[] =
    "32 0 5 :\n"
    "'I' 0 4 : M 2 0 D 2 21\n"
    "'W' 0 10 : M 0 0 D 10 21\n";

GlyphSet PageGlyphs() {
  GlyphSet glyphs;
  std::string error;
  EXPECT_EQ(ReadSymbolText(kPageSet, "page set", glyphs, error), 1) << error;
  return glyphs;
}

PlotOptions OnPage(const std::string& text, double width, double height) {
  PlotOptions options;
  options.have_text = true;
  options.text = text;
  options.height_mm = 21;
  options.page_width_mm = width;
  options.page_height_mm = height;
  options.order = ORDER_STORED;
  return options;
}

Drawing Laid(const PlotOptions& options) {
  Drawing drawing;
  std::string error;
  EXPECT_EQ(LayoutDrawing(PageGlyphs(), options, drawing, error), 1) << error;
  return drawing;
}

// The strokes' first points, in order.
std::vector<PlotPoint> Starts(const Drawing& drawing) {
  std::vector<PlotPoint> starts;
  for (const PlotStroke& stroke : drawing.strokes) starts.push_back(stroke.front());
  return starts;
}

void ExpectPoints(const std::vector<PlotPoint>& actual, const std::vector<PlotPoint>& expected) {
  ASSERT_EQ(actual.size(), expected.size());
  for (size_t k = 0; k < actual.size(); ++k) {
    EXPECT_NEAR(actual[k].x, expected[k].x, 1e-9) << "point " << k;
    EXPECT_NEAR(actual[k].y, expected[k].y, 1e-9) << "point " << k;
  }
}

void ExpectWithinMargins(const Drawing& drawing, double margin) {
  for (const PlotStroke& stroke : drawing.strokes) {
    for (const PlotPoint& point : stroke) {
      EXPECT_GE(point.x, margin - 1e-9);
      EXPECT_LE(point.x, drawing.width_mm - margin + 1e-9);
      EXPECT_GE(point.y, margin - 1e-9);
      EXPECT_LE(point.y, drawing.height_mm - margin + 1e-9);
    }
  }
}

TEST(Page, SizesByNameInAnyCase) {
  struct Size {
    const char* name;
    double width, height;
  };
  const Size sizes[] = {
      {"A3", 297, 420},          {"a4", 210, 297},         {"A5", 148, 210},
      {"a6", 105, 148},          {"Letter", 215.9, 279.4}, {"LEGAL", 215.9, 355.6},
      {"tabloid", 279.4, 431.8},
  };
  for (const Size& size : sizes) {
    double width = 0, height = 0;
    ASSERT_EQ(PageSizeNamed(size.name, width, height), 1) << size.name;
    EXPECT_EQ(width, size.width) << size.name;
    EXPECT_EQ(height, size.height) << size.name;
  }
  double width = 0, height = 0;
  for (const char* none : {"A7", "B5", "", "a4 ", "210x297"}) {
    EXPECT_EQ(PageSizeNamed(none, width, height), 0) << none;
  }
}

// The SVG is the page: its size, its view box, the strokes where the page
// puts them, y down from the top left.
TEST(Page, TheSvgIsThePage) {
  PlotOptions options = OnPage("W", 215.9, 279.4);
  options.axes = AXES_PAGE;
  Drawing drawing = Laid(options);
  std::string svg, error;
  ASSERT_EQ(WriteSvgDrawing(drawing, options, svg, error), 1) << error;
  EXPECT_NE(svg.find("width=\"215.9mm\" height=\"279.4mm\" viewBox=\"0 0 215.9 279.4\""),
            std::string::npos)
      << svg;
  // W from the margin's corner: up from (10, 10 + 21) to (20, 10).
  EXPECT_NE(svg.find("<path d=\"M 10,31 L 20,10\"/>"), std::string::npos) << svg;
  // The pen starts and ends at the page's top left.
  EXPECT_NEAR(drawing.start.x, 0, 1e-9);
  EXPECT_NEAR(drawing.start.y, 279.4, 1e-9);
  EXPECT_NEAR(drawing.park.y, 279.4, 1e-9);
}

// "W\nIW" on a page of 100 x 100 with margins of 10: line 1's ink is 0..10
// across and 0..21 up, line 2's (I's stroke at 2, W from 4) 2..14 across
// and -31.5..-10.5 up; the block 52.5 high.
TEST(Page, PlacesEachLineAcrossAndTheBlockDownByTheirInk) {
  struct Case {
    PlotAlign align;
    PlotVAlign valign;
    double dx1, dx2, dy;  // each line's shift across, the block's up
  };
  const Case cases[] = {
      {ALIGN_LEFT, VALIGN_TOP, 10, 8, 69},        {ALIGN_CENTER, VALIGN_TOP, 45, 42, 69},
      {ALIGN_RIGHT, VALIGN_TOP, 80, 76, 69},      {ALIGN_LEFT, VALIGN_MIDDLE, 10, 8, 55.25},
      {ALIGN_RIGHT, VALIGN_BOTTOM, 80, 76, 41.5}, {ALIGN_CENTER, VALIGN_BOTTOM, 45, 42, 41.5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.align) + " " + std::to_string(c.valign));
    PlotOptions options = OnPage("W\nIW", 100, 100);
    options.align = c.align;
    options.valign = c.valign;
    Drawing drawing = Laid(options);
    EXPECT_EQ(drawing.width_mm, 100);
    EXPECT_EQ(drawing.height_mm, 100);
    ExpectPoints(Starts(drawing),
                 {{c.dx1, c.dy}, {2 + c.dx2, -31.5 + c.dy}, {4 + c.dx2, -31.5 + c.dy}});
    ExpectWithinMargins(drawing, 10);
  }
}

// The line spacing and the margin as given; a margin never less than half
// the pen's width.
TEST(Page, LineSpacingAndMargins) {
  PlotOptions options = OnPage("W\nW", 100, 100);
  options.line_spacing = 2;
  options.margin_mm = 5;
  ExpectPoints(Starts(Laid(options)), {{5, 74}, {5, 32}});
  options.margin_mm = 0;
  options.pen_width_mm = 1;
  ExpectPoints(Starts(Laid(options)), {{0.5, 78.5}, {0.5, 36.5}});
}

// Wrapped at spaces to the 40 between the margins of a page 60 wide, a word
// longer than that broken between its characters; the spaces at a break
// left out.
TEST(Page, WrapsAtSpacesAndBreaksAWordTooLong) {
  struct Case {
    const char* text;
    std::vector<PlotPoint> starts;  // before the shift to the margins
  };
  const Case cases[] = {
      // "WW" | "WW W": the second line's last W after a space.
      {"WW WW W", {{0, 0}, {10, 0}, {0, -31.5}, {10, -31.5}, {25, -31.5}}},
      // "WWWW" | "W I".
      {"WWWWW I", {{0, 0}, {10, 0}, {20, 0}, {30, 0}, {0, -31.5}, {17, -31.5}}},
      // A line end still begins a line; one that fits stays whole.
      {"W\nW W W", {{0, 0}, {0, -31.5}, {15, -31.5}, {30, -31.5}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    PlotOptions options = OnPage(c.text, 60, 200);
    options.wrap = true;
    Drawing drawing = Laid(options);
    std::vector<PlotPoint> expected = c.starts;
    double top = 200 - 10 - 21;
    for (PlotPoint& point : expected) point = {point.x + 10, point.y + top};
    ExpectPoints(Starts(drawing), expected);
    ExpectWithinMargins(drawing, 10);
    // Without --wrap the same text is one line too wide for the page.
    options.wrap = false;
    std::string error;
    Drawing wide;
    if (std::string(c.text).find('\n') == std::string::npos) {
      EXPECT_EQ(LayoutDrawing(PageGlyphs(), options, wide, error), 0);
    }
  }
}

// Too large for the page: refused, or with --fit scaled down to the room
// between the margins (here 30 across: 40 of ink at three quarters).
TEST(Page, FitScalesDownWhatDoesNotFit) {
  PlotOptions options = OnPage("WWWW", 50, 50);
  Drawing drawing;
  std::string error;
  EXPECT_EQ(LayoutDrawing(PageGlyphs(), options, drawing, error), 0);
  EXPECT_EQ(error,
            "drawing: its ink is 40 x 21 mm, larger than the 30 x 30 mm within the page's margins");
  options.fit = true;
  drawing = Laid(options);
  ExpectPoints(Starts(drawing), {{10, 24.25}, {17.5, 24.25}, {25, 24.25}, {32.5, 24.25}});
  EXPECT_NEAR(drawing.strokes[3][1].x, 40, 1e-9);
  EXPECT_NEAR(drawing.strokes[3][1].y, 40, 1e-9);
  // What fits is never scaled up.
  options.text = "W";
  ExpectPoints(Starts(Laid(options)), {{10, 19}});
}

// Without a page the first line's baseline starts at the origin (moved by
// the offset in the machine's axes), whatever the characters: every point
// is where the symbol's records put it.
TEST(Origin, IsTheFirstBaselineAtThePensStart) {
  SKIP_WITHOUT(GLY_HAVE_HERSHEY_FONTS, "hershey-fonts-data");
  GlyphSet glyphs;
  std::string error;
  ASSERT_EQ(ReadJhf(ReadFile("/usr/share/hershey-fonts/futural.jhf"), "futural", 1, glyphs, error),
            1)
      << error;
  for (const char* text : {"Hi", "jg"}) {
    SCOPED_TRACE(text);
    for (PlotPoint offset : {PlotPoint{0, 0}, PlotPoint{12.5, -40}}) {
      PlotOptions options;
      options.have_text = true;
      options.text = text;
      options.height_mm = 10;
      options.order = ORDER_STORED;
      options.offset_x_mm = offset.x;
      options.offset_y_mm = offset.y;
      Drawing drawing;
      ASSERT_EQ(LayoutDrawing(glyphs, options, drawing, error), 1) << error;
      double mm = 10.0 / 21, pen = 0, ymin = 1e9;
      size_t s = 0;
      for (const char* ch = text; *ch; ++ch) {
        const Glyph& glyph = glyphs[static_cast<size_t>(*ch - 32)];
        double origin = pen - glyph.left;
        // The glyph's first record moves; each later move starts a stroke.
        for (size_t k = 0; k < glyph.records.size(); ++k) {
          const SymbolRecord& record = glyph.records[k];
          if (record.op != OP_MOVE || k + 1 >= glyph.records.size() ||
              glyph.records[k + 1].op == OP_MOVE) {
            continue;
          }
          ASSERT_LT(s, drawing.strokes.size());
          EXPECT_NEAR(drawing.strokes[s][0].x, (origin + record.x) * mm + offset.x, 1e-9);
          EXPECT_NEAR(drawing.strokes[s][0].y, record.y * mm + offset.y, 1e-9);
          ++s;
        }
        for (const SymbolRecord& record : glyph.records) ymin = std::min(ymin, record.y * mm);
        pen += glyph.right - glyph.left;
      }
      EXPECT_EQ(s, drawing.strokes.size());
      // 'H' stands on the baseline; 'j' and 'g' reach below it.
      double lowest = 1e9;
      for (const PlotStroke& stroke : drawing.strokes) {
        for (const PlotPoint& point : stroke) lowest = std::min(lowest, point.y - offset.y);
      }
      EXPECT_NEAR(lowest, ymin, 1e-9);
      if (std::string(text) == "Hi") {
        EXPECT_NEAR(lowest, 0, 1e-9);
      } else {
        EXPECT_LT(lowest, -2);
      }
    }
  }
}

// A tab goes on to the next multiple of eight spaces from the line's start.
TEST(Text, TabsStopEveryEightSpaces) {
  // No page: the first baseline at the origin. At a stop, a tab goes on to
  // the next one.
  PlotOptions options = OnPage("I\tW\n\t\tW\nWWWW\tI", 0, 0);
  ExpectPoints(
      Starts(Laid(options)),
      {{2, 0}, {40, 0}, {80, -31.5}, {0, -63}, {10, -63}, {20, -63}, {30, -63}, {82, -63}});
}

// --- the time -----------------------------------------------------------------------------

// Each move from rest to rest: 2 sqrt(L / a) below v^2 / a, else L / v + v / a;
// the dwell after the first raise and after each lowering and raising.
TEST(Time, IsReckonedMoveByMoveFromRestToRest) {
  PlotOptions options;
  options.feed_mm_per_min = 600;          // 10 mm/s: v^2 / a = 1 mm
  options.travel_feed_mm_per_min = 3000;  // 50 mm/s: v^2 / a = 25 mm
  options.accel_mm_s2 = 100;
  options.dwell_s = 0.5;
  Drawing drawing;
  drawing.figures.strokes = 3;
  drawing.strokes = {{{0, 0}, {0, 10}, {0, 10.25}}, {{30, 10.25}, {30, 50.25}}};
  drawing.start = {0, 0};
  drawing.park = {0, 0};
  DrawingFigures f = FiguresOfDrawing(drawing, options);
  EXPECT_EQ(f.strokes, 3);
  EXPECT_EQ(f.lifts, 2);
  EXPECT_NEAR(f.pen_down_mm, 10.25 + 40, 1e-9);
  EXPECT_NEAR(f.pen_up_mm, 30 + std::hypot(30, 50.25), 1e-9);
  double drawn = (10.0 / 10 + 10.0 / 100) + 2 * std::sqrt(0.25 / 100) + (40.0 / 10 + 0.1);
  double travelled = (30.0 / 50 + 50.0 / 100) + (std::hypot(30, 50.25) / 50 + 0.5);
  EXPECT_NEAR(f.seconds, drawn + travelled + 0.5 * 5, 1e-9);
  EXPECT_EQ(DrawingFiguresJson(f),
            "{\"strokes\":3,\"lifts\":2,\"pen_down_mm\":50.250,\"pen_up_mm\":88.524,"
            "\"seconds\":10.570}\n");
  EXPECT_EQ(DrawingFiguresText(f),
            "3 strokes, 2 pen lifts, pen down 50.2 mm, pen up 88.5 mm, at most 10.6 s to plot\n");
}

// --- pieces ------------------------------------------------------------------------------------

TEST(Utf8, DecodesOnlyWellFormedText) {
  struct Case {
    const char* bytes;
    int ok;
    std::u32string decoded;
    size_t bad;
  };
  const Case cases[] = {
      {"caf\xC3\xA9", 1, U"caf\u00E9", 0},
      {"\xE2\x82\xAC \xF0\x9F\x96\x8A", 1, U"\u20AC \U0001F58A", 0},
      {"ab\xE9", 0, U"", 2},            // Latin-1, not UTF-8
      {"\xC0\x80", 0, U"", 0},          // an overlong NUL
      {"x\xE0\x80\xAF", 0, U"", 1},     // an overlong '/'
      {"\xED\xA0\x80", 0, U"", 0},      // a surrogate
      {"\xF4\x90\x80\x80", 0, U"", 0},  // beyond U+10FFFF
      {"ok\xE2\x82", 0, U"", 2},        // cut short
      {"\x80", 0, U"", 0},              // a lone continuation
      {"\xE2\x28\xA1", 0, U"", 0},      // a continuation missing
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bytes);
    std::u32string decoded;
    size_t bad = 99;
    EXPECT_EQ(DecodeUtf8(c.bytes, decoded, bad), c.ok);
    if (c.ok) {
      EXPECT_EQ(decoded, c.decoded);
    } else {
      EXPECT_EQ(bad, c.bad);
    }
  }
  EXPECT_EQ(CharacterName(U'\u00E9'), "U+00E9 '\xC3\xA9'");
  EXPECT_EQ(CharacterName(U'A'), "U+0041 'A'");
  EXPECT_EQ(CharacterName(U'\t'), "U+0009");
  EXPECT_EQ(CharacterName(U'\U0001F58A'), "U+1F58A '\xF0\x9F\x96\x8A'");
}

// The writers' numbers are what printf's "%.3f" makes of the value rounded
// to thousandths, byte for byte.
TEST(Decimal, WritesWhatPrintfWrites) {
  std::vector<double> values = {0,      -0.0,      0.0004,   -0.0004,    0.0005, -0.0005, 0.0015,
                                1.2345, 12.5,      -12.5,    100,        1e7,    -1e7,    0.3,
                                1.0625, 2.0000001, 999.9995, 123456.789, -0.2505};
  std::mt19937_64 random(20270102);
  std::uniform_real_distribution<double> any(-1e7, 1e7), small(-2, 2);
  for (int k = 0; k < 20000; ++k) values.push_back(k % 2 ? any(random) : small(random));
  for (double v : values) {
    char text[64];
    double rounded = std::round(v * 1000) / 1000;
    if (rounded == 0) rounded = 0;
    std::snprintf(text, sizeof text, "%.3f", rounded);
    std::string fixed = text, shortened = text;
    size_t last = shortened.find_last_not_of('0');
    shortened.resize(shortened[last] == '.' ? last : last + 1);
    std::string got_fixed, got_short;
    AppendFixed(got_fixed, v);
    AppendShort(got_short, v);
    ASSERT_EQ(got_fixed, fixed) << v;
    ASSERT_EQ(got_short, shortened) << v;
  }
}

TEST(Gcode, LinesOfTheUsersOwn) {
  std::vector<std::string> lines;
  std::string error;
  ASSERT_EQ(GcodeLines("$H\\nG92 X0 Y0\n\nM3 S0\r\n  \\n", lines, error), 1) << error;
  EXPECT_EQ(lines, (std::vector<std::string>{"$H", "G92 X0 Y0", "M3 S0"}));
  EXPECT_EQ(GcodeLines("G28\\nM3\tS90", lines, error), 0);
  EXPECT_EQ(error, "G-code: line 2 holds character 9, which is not printable text");
}

}  // namespace

// A drawing's text goes out in bounded pieces that make up the whole, and an
// error comes before any piece.
TEST(Writers, GiveTheTextInPiecesThatMakeTheWhole) {
  PlotOptions options;
  options.have_text = true;
  options.text = std::string(4000, 'W');
  options.height_mm = 21;
  options.order = ORDER_STORED;
  Drawing drawing = Laid(options);
  // Each stroke begins with its marker once; the text ends as the format does.
  const struct {
    const char* name;
    const char* stroke;
    const char* ending;
  } kWriters[] = {{"svg", "<path d=\"M ", "</g>\n</svg>\n"},
                  {"hpgl", ";PD", ";SP0;IN;\n"},
                  {"gcode", "G00 X", "\nM2\n"}};
  for (const auto& writer : kWriters) {
    SCOPED_TRACE(writer.name);
    const Format& format = *FormatNamed(writer.name);
    std::vector<std::string> pieces;
    std::string error, whole;
    ASSERT_EQ(
        format.write_drawing(
            drawing, options, [&](const std::string& piece) { pieces.push_back(piece); }, error),
        1)
        << error;
    ASSERT_GE(pieces.size(), 2u);
    std::string joined;
    for (const std::string& piece : pieces) {
      EXPECT_LE(piece.size(), 80u * 1024);
      joined += piece;
    }
    size_t strokes = 0;
    for (size_t at = joined.find(writer.stroke); at != std::string::npos;
         at = joined.find(writer.stroke, at + 1)) {
      ++strokes;
    }
    // G-code's park is a travel move too.
    EXPECT_EQ(strokes, drawing.strokes.size() + (std::string(writer.name) == "gcode" ? 1 : 0));
    EXPECT_TRUE(joined.ends_with(writer.ending));

    Drawing bad = drawing;
    bad.strokes[1][0].x = std::nan("");
    pieces.clear();
    EXPECT_EQ(format.write_drawing(
                  bad, options, [&](const std::string& piece) { pieces.push_back(piece); }, error),
              0);
    EXPECT_TRUE(pieces.empty());
  }
}
