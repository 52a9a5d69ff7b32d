// Stroke text: the built-in label set's contents and its copy in
// samples/DEFAULT.SYM, the lookup of characters, DrawText's placement,
// advance and rotation through the plotting layer, and FormatNumber.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "graphics/graphics.h"
#include "symset/symbol_set.h"
#include "tests/graphics/screen_memory.h"

namespace {

// Checks the stroke glyph table, its copy in a symbol file, the lookup by character code, and the
// lines that DrawText makes from the glyph records. For the drawing tests a recording function
// takes the place of the line driver, so the segments arrive in g_segments as device coordinates
// and no screen is needed. The expected segments are computed from the same table, or written out
// by hand for single letters. One test runs on an emulated VGA screen, and the last ones cover
// number formatting and its buffer limit.
struct Rec {
  int x, y, op;
  bool operator==(const Rec&) const = default;
};

// Each record takes three bytes: x, y and the operation. The coordinates are signed, so a byte of
// 0xFF means -1, and glyph.count counts records, not bytes.
std::vector<Rec> RecordsOf(const LabelGlyph& glyph) {
  std::vector<Rec> records;
  for (int k = 0; k < glyph.count; ++k) {
    const uint8_t* r = glyph.records + 3 * k;
    records.push_back({static_cast<int8_t>(r[0]), static_cast<int8_t>(r[1]), r[2]});
  }
  return records;
}

// The code indexes the table directly and must lie in 0 to 127. Callers with signed codes test for
// negative values first.
bool HasGlyph(int code) {
  return LabelSet[code].records != nullptr;
}

// --- the table ------------------------------------------------------------------

TEST(LabelSetTable, HoldsTheGlyphsAndRecordsOfTheSet) {
  int glyphs = 0, records = 0;
  for (int code = 0; code < 128; ++code) {
    if (!HasGlyph(code)) continue;
    ++glyphs;
    records += LabelSet[code].count;
  }
  // 128 codes less the six empty ones, which are 2 and 27 to 31.
  EXPECT_EQ(glyphs, 122);
  EXPECT_EQ(records, 1243);
}

TEST(LabelSetTable, OnlyCodes2And27To31AreEmpty) {
  for (int code = 0; code < 128; ++code) {
    bool empty = code == 2 || (code >= 27 && code <= 31);
    EXPECT_EQ(HasGlyph(code), !empty) << "code " << code;
  }
}

TEST(LabelSetTable, AsciiGlyphsShareOneCell) {
  int highest = -128, highest_code = 0;
  for (int code = 32; code < 128; ++code) {
    const LabelGlyph& glyph = LabelSet[code];
    EXPECT_EQ(glyph.left, 0) << "code " << code;
    EXPECT_EQ(glyph.right, 21) << "code " << code;
    for (const Rec& r : RecordsOf(glyph)) {
      EXPECT_GE(r.x, 0) << "code " << code;
      EXPECT_LE(r.x, 21) << "code " << code;
      EXPECT_GE(r.y, -5) << "code " << code;
      EXPECT_LE(r.y, 26) << "code " << code;
      // The strict comparison keeps the first code that reaches the maximum. Since codes are taken
      // in rising order, a result of 127 means that no other ASCII glyph reaches 26.
      if (r.y > highest) {
        highest = r.y;
        highest_code = code;
      }
    }
  }
  EXPECT_EQ(highest, 26);
  EXPECT_EQ(highest_code, 127);
}

TEST(LabelSetTable, MarkersAreCentredWithinTheirWidths) {
  for (int code = 0; code < 27; ++code) {
    if (code == 2) continue;
    const LabelGlyph& glyph = LabelSet[code];
    // Code 25 is the one marker with uneven sides, from -10 to 11. The others have a right edge
    // that mirrors the left one.
    if (code == 25) {
      EXPECT_EQ(glyph.left, -10);
      EXPECT_EQ(glyph.right, 11);
    } else {
      EXPECT_LE(glyph.left, -5) << "code " << code;
      EXPECT_GE(glyph.left, -20) << "code " << code;
      EXPECT_EQ(glyph.right, -glyph.left) << "code " << code;
    }
    int min_y = 127, max_y = -128;
    for (const Rec& r : RecordsOf(glyph)) {
      EXPECT_GE(r.x, glyph.left) << "code " << code;
      EXPECT_LE(r.x, glyph.right) << "code " << code;
      min_y = std::min(min_y, r.y);
      max_y = std::max(max_y, r.y);
    }
    // Together these require strokes on both sides of y = 0, so a marker surrounds its point
    // instead of standing on it.
    EXPECT_LT(min_y, 0) << "code " << code;
    EXPECT_GT(max_y, 0) << "code " << code;
  }
}

TEST(LabelSetTable, EveryGlyphStartsWithAMoveAndHasOnlyMovesAndDraws) {
  for (int code = 0; code < 128; ++code) {
    if (!HasGlyph(code)) continue;
    std::vector<Rec> records = RecordsOf(LabelSet[code]);
    ASSERT_FALSE(records.empty()) << "code " << code;
    // A glyph that began with a draw would join it to the previous one.
    EXPECT_EQ(records[0].op, OP_MOVE) << "code " << code;
    for (const Rec& r : records)
      EXPECT_TRUE(r.op == OP_MOVE || r.op == OP_DRAW) << "code " << code << " op " << r.op;
  }
}

struct ExampleGlyph {
  int code, left, right;
  std::vector<Rec> records;
};

// In the records 3 is a move and 2 is a draw. The space holds a single move, so it counts as a
// glyph with a width but has no strokes. The letter A is two strokes up to (8, 21) and down to
// (16, 0), then a move to (3, 8) and the crossbar to (13, 8).
const ExampleGlyph kExamples[] = {
    {32, 0, 21, {{0, 0, 3}}},
    {65, 0, 21, {{0, 0, 3}, {8, 21, 2}, {16, 0, 2}, {3, 8, 3}, {13, 8, 2}}},
    {45, 0, 21, {{0, 8, 3}, {11, 8, 2}}},
    {48,
     0,
     21,
     {{0, 3, 3},
      {16, 18, 2},
      {16, 16, 3},
      {11, 21, 2},
      {5, 21, 2},
      {0, 16, 2},
      {0, 5, 2},
      {5, 0, 2},
      {11, 0, 2},
      {16, 5, 2},
      {16, 16, 2}}},
    {3, -6, 6, {{-6, 6, 3}, {-6, -6, 2}, {6, -6, 2}, {6, 6, 2}, {-6, 6, 2}}},
    {7, -7, 7, {{0, 7, 3}, {0, -7, 2}, {-7, 0, 3}, {7, 0, 2}}},
};

TEST(LabelSetTable, ExampleGlyphsAreExact) {
  for (const ExampleGlyph& e : kExamples) {
    const LabelGlyph& glyph = LabelSet[e.code];
    EXPECT_EQ(glyph.left, e.left) << "code " << e.code;
    EXPECT_EQ(glyph.right, e.right) << "code " << e.code;
    EXPECT_EQ(RecordsOf(glyph), e.records) << "code " << e.code;
  }
}

TEST(LabelSetTable, CircleIsASixteenSidedPolygonOfRadiusSeven) {
  const LabelGlyph& glyph = LabelSet[1];
  EXPECT_EQ(glyph.left, -7);
  EXPECT_EQ(glyph.right, 7);
  std::vector<Rec> records = RecordsOf(glyph);
  // Sixteen corners and one more record that returns to the first corner to close the outline.
  ASSERT_EQ(records.size(), 17u);
  EXPECT_EQ(records.front(), (Rec{-1, 7, OP_MOVE}));
  EXPECT_EQ(records.back(), (Rec{-1, 7, OP_DRAW}));
  for (size_t k = 0; k < records.size(); ++k) {
    if (k > 0) {
      EXPECT_EQ(records[k].op, OP_DRAW);
    }
    double radius = std::hypot(records[k].x, records[k].y);
    // Corners sit on whole units, so the radius cannot be exactly 7 all round. The first one, (-1,
    // 7), is at about 7.07.
    EXPECT_GE(radius, 7.0) << k;
    EXPECT_LE(radius, 7.25) << k;
    // Sixteen different corners, every one taken once.
    for (size_t j = 0; j < k && k < 16; ++j) {
      EXPECT_FALSE(records[j].x == records[k].x && records[j].y == records[k].y) << j << " " << k;
    }
  }
}

TEST(LabelSetTable, CrossIsAnXOfHalfSizeFive) {
  const LabelGlyph& glyph = LabelSet[8];
  EXPECT_EQ(glyph.left, -5);
  EXPECT_EQ(glyph.right, 5);
  std::vector<Rec> records = RecordsOf(glyph);
  ASSERT_EQ(records.size(), 4u);
  for (int stroke = 0; stroke < 2; ++stroke) {
    const Rec& from = records[2 * stroke];
    const Rec& to = records[2 * stroke + 1];
    EXPECT_EQ(from.op, OP_MOVE);
    EXPECT_EQ(to.op, OP_DRAW);
    EXPECT_EQ(std::abs(from.x), 5);
    EXPECT_EQ(std::abs(from.y), 5);
    // Corner to opposite corner, through the origin.
    EXPECT_EQ(to.x, -from.x);
    EXPECT_EQ(to.y, -from.y);
  }
  // The product x * y is 25 on one diagonal and -25 on the other, so unequal products prove that
  // the two strokes are not the same diagonal.
  EXPECT_NE(records[0].x * records[0].y, records[2].x * records[2].y);
}

// After the three letters SYM, each glyph is its code, left edge, right edge and record count in
// one byte each, followed by three bytes a record. The space takes 4 + 3 bytes, so code 33 starts
// at byte 10.
TEST(LabelSetTable, DefaultSymHoldsTheAsciiGlyphsOfTheTable) {
  std::ifstream in(std::string(GLY_SOURCE_DIR) + "/samples/DEFAULT.SYM", std::ios::binary);
  ASSERT_TRUE(in) << "samples/DEFAULT.SYM";
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ASSERT_EQ(bytes.compare(0, 3, "SYM"), 0);
  size_t at = 3;
  for (int code = 32; code < 128; ++code) {
    const LabelGlyph& glyph = LabelSet[code];
    // The size is checked before each read, and fatally, so that a short file ends the test
    // instead of being read past its end.
    ASSERT_LE(at + 4, bytes.size()) << "code " << code;
    EXPECT_EQ(static_cast<uint8_t>(bytes[at]), code);
    EXPECT_EQ(static_cast<int8_t>(bytes[at + 1]), glyph.left) << "code " << code;
    EXPECT_EQ(static_cast<int8_t>(bytes[at + 2]), glyph.right) << "code " << code;
    ASSERT_EQ(static_cast<uint8_t>(bytes[at + 3]), glyph.count) << "code " << code;
    at += 4;
    ASSERT_LE(at + 3u * glyph.count, bytes.size()) << "code " << code;
    EXPECT_EQ(std::memcmp(bytes.data() + at, glyph.records, 3u * glyph.count), 0)
        << "code " << code;
    at += 3u * glyph.count;
  }
  // Nothing may follow the last glyph.
  EXPECT_EQ(at, bytes.size());
}

// --- lookup ------------------------------------------------------------------------

TEST(FindLabelSymbol, GivesTheTableEntryOrNone) {
  // The parameter is a signed byte, so characters 128 to 255 arrive as negative codes and must
  // find nothing.
  for (int code = -128; code < 128; ++code) {
    const LabelGlyph* found = FindLabelSymbol(static_cast<int8_t>(code));
    if (code < 0 || !HasGlyph(code)) {
      EXPECT_EQ(found, nullptr) << "code " << code;
    } else {
      EXPECT_EQ(found, &LabelSet[code]) << "code " << code;
    }
  }
}

TEST(SelectLabelSet, KeepsTheBuiltInSetWhateverTheName) {
  for (const char* name :
       {"DEFAULT.SYM", "default.sym", "Default.Sym", "OTHER.SYM", "DEFAULT", "DEFAULT.SYMX", ""}) {
    SelectLabelSet(name);
    EXPECT_EQ(FindLabelSymbol('A'), &LabelSet[static_cast<int>('A')]) << name;
    EXPECT_EQ(FindLabelSymbol(1), &LabelSet[1]) << name;
  }
}

// --- drawing -----------------------------------------------------------------------

struct Segment {
  int x1, y1, x2, y2;
  bool operator==(const Segment&) const = default;
};

// A global because the line driver is a plain function pointer and has no object to keep the
// segments in. Each drawing must clear it first, or it adds to the earlier segments.
std::vector<Segment> g_segments;

void RecordLine(int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
  g_segments.push_back({x1, y1, x2, y2});
}

std::ostream& operator<<(std::ostream& out, const Segment& s) {
  return out << "(" << s.x1 << "," << s.y1 << ")-(" << s.x2 << "," << s.y2 << ")";
}

// The plotting layer with a driver that records the device segments. The
// transform rounds to the nearest pixel: column = x * ppi, row = 10000 -
// y * ppi.
class DrawTextTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The reset comes first, so that it cannot undo the driver and the scale set after it.
    ResetGraphics();
    g_segments.clear();
    g_graphics.CurrentDriver = RecordLine;
    Scale(10);
  }
  void TearDown() override { ResetGraphics(); }
  // Keeps ppi_ and the transform equal, because Column and Row compute the expected pixels from
  // ppi_. Subtracting an OffsetX of -0.5 adds half a pixel, which turns truncation into rounding
  // for positive positions.
  void Scale(double ppi) {
    ppi_ = ppi;
    g_plot.PixelsPerInchX = ppi;
    g_plot.PixelsPerInchY = ppi;
    g_plot.OffsetX = -0.5;
    g_plot.OffsetY = 10000.5;
  }
  int Column(double x) const { return static_cast<int>(std::lround(x * ppi_)); }
  int Row(double y) const { return 10000 - static_cast<int>(std::lround(y * ppi_)); }
  std::pair<int, int> Current() const {
    int16_t column = 0, row = 0;
    CurrentPoint(column, row);
    return {column, row};
  }
  double ppi_ = 10;
};

// With a height of 21 inches one glyph unit is one inch, 10 pixels.
constexpr double kHeight = 21;

TEST_F(DrawTextTest, EmptyTextDrawsNothingAndKeepsTheCurrentPoint) {
  MoveTo(3, 4);
  std::pair<int, int> before = Current();
  // The start position (100, 100) is not moved to either when there is no character to draw.
  DrawText(100, 100, kHeight, 0, "");
  EXPECT_TRUE(g_segments.empty());
  EXPECT_EQ(Current(), before);
}

// One unit is 10 pixels, so the apex (8, 21) lies at page (108, 121), which is column 1080 and row
// 10000 - 1210 = 8790. The current point ends at the last record, (13, 8).
TEST_F(DrawTextTest, DrawsTheRecordsOfALetterAtTheOrigin) {
  DrawText(100, 100, kHeight, 0, "A");
  std::vector<Segment> expected = {
      {1000, 9000, 1080, 8790}, {1080, 8790, 1160, 9000}, {1030, 8920, 1130, 8920}};
  EXPECT_EQ(g_segments, expected);
  EXPECT_EQ(Current(), std::make_pair(1130, 8920));
}

// Every glyph is drawn as its records say: a line to each draw record from
// the point before it, nothing for a move; markers reach left of the origin.
TEST_F(DrawTextTest, EveryGlyphIsDrawnAsItsRecordsSay) {
  // Code 0 is left out because it would end the string.
  for (int code = 1; code < 128; ++code) {
    if (!HasGlyph(code)) continue;
    g_segments.clear();
    char text[2] = {static_cast<char>(code), 0};
    DrawText(100, 100, kHeight, 0, text);
    std::vector<Segment> expected;
    std::vector<Rec> records = RecordsOf(LabelSet[code]);
    // Starts at 1 because the first record is a move, so each draw has a record before it to start
    // from.
    for (size_t k = 1; k < records.size(); ++k) {
      if (records[k].op != OP_DRAW) continue;
      expected.push_back({Column(100 + records[k - 1].x), Row(100 + records[k - 1].y),
                          Column(100 + records[k].x), Row(100 + records[k].y)});
    }
    EXPECT_EQ(g_segments, expected) << "code " << code;
    EXPECT_EQ(Current(),
              std::make_pair(Column(100 + records.back().x), Row(100 + records.back().y)))
        << "code " << code;
  }
}

struct AdvanceCase {
  const char* text;  // followed by "-" whose stroke shows where the pen is
  int units;
};

// The widths add up: A, the circle and B give 21 + 14 + 21 = 56. That literal is split before the
// B because B is a hex digit and would otherwise be read as part of the escape.
const AdvanceCase kAdvances[] = {
    {"", 0},
    {"8", 21},
    {"888", 63},
    {"12345678", 168},
    {"\x02", 21},      // no glyph: one height
    {"\x1b\x1f", 42},  // no glyphs
    {"\x80\xff", 42},  // bytes 128..255
    {"\x01", 14},      // the circle: its own width
    {"\x19", 21},      // the arrow: -10 to 11
    {"\x17", 40},      // the cross-hair: -20 to 20
    {"A\x01"
     "B",
     56},
};

TEST_F(DrawTextTest, EachCharacterAdvancesByItsWidthAndMissingOnesByTheHeight) {
  for (const AdvanceCase& c : kAdvances) {
    g_segments.clear();
    DrawText(100, 100, kHeight, 0, (std::string(c.text) + "-").c_str());
    ASSERT_FALSE(g_segments.empty()) << c.text;
    // The minus runs from (0, 8) to (11, 8) in glyph units, so the start of its only stroke
    // reveals how far the text before it advanced. Looking at the last segment alone makes the
    // strokes of that text irrelevant.
    Segment expected = {Column(100 + c.units), Row(108), Column(100 + c.units + 11), Row(108)};
    EXPECT_EQ(g_segments.back(), expected) << "\"" << c.text << "\"";
  }
}

TEST_F(DrawTextTest, TextOfNCharactersIsNHeightsLong) {
  // Labels are centred and right-aligned on this: at 0.2 inch, "-10" is 0.6.
  Scale(1000);
  // Three characters of 21 units at a height of 0.2 inch move the pen 0.6 inch, so the trailing
  // minus starts at column 1600.
  DrawText(1, 1, 0.2, 0, "-10-");
  ASSERT_FALSE(g_segments.empty());
  EXPECT_EQ(g_segments.back().x1, Column(1 + 3 * 0.2));
}

TEST_F(DrawTextTest, MissingGlyphsDrawNothing) {
  DrawText(100, 100, kHeight, 0, "\x02\x1b\x1c\x1d\x1e\x1f\x80\xfe\xff");
  EXPECT_TRUE(g_segments.empty());
}

TEST_F(DrawTextTest, MarkerInsideTextIsCentredOnThePen) {
  DrawText(100, 100, kHeight, 0, "A\x01");
  // Three strokes of the A, then sixteen sides of the circle, which makes index 3 the circle's
  // first side.
  ASSERT_EQ(g_segments.size(), 3u + 16u);
  // The circle starts at (-1, 7), 21 units on.
  EXPECT_EQ(g_segments[3].x1, Column(100 + 21 - 1));
  EXPECT_EQ(g_segments[3].y1, Row(100 + 7));
  // The closed outline ends where it began, so the current point is the same corner as the start
  // of the first side.
  EXPECT_EQ(Current(), std::make_pair(Column(100 + 21 - 1), Row(100 + 7)));
}

// One unit is 100 pixels; the text starts at column 10000, row 10000.
class RotatedTextTest : public DrawTextTest {
 protected:
  void SetUp() override {
    // The base must run first: it installs the recording driver and sets a scale of 10, which the
    // next line then replaces.
    DrawTextTest::SetUp();
    Scale(100);
  }
  // Returns a copy, so that results for several angles can be compared although every call clears
  // the global list.
  std::vector<Segment> Draw(double angle) {
    g_segments.clear();
    DrawText(100, 0, kHeight, angle, "A");
    return g_segments;
  }
};

TEST_F(RotatedTextTest, NinetyDegreesTurnsCounterClockwise) {
  // (u, v) goes to (-v, u).
  std::vector<Segment> expected = {
      {10000, 10000, 7900, 9200}, {7900, 9200, 10000, 8400}, {9200, 9700, 9200, 8700}};
  // The apex (8, 21) turns to (-21, 8), which is column 10000 - 2100 = 7900 and row 10000 - 800 =
  // 9200.
  EXPECT_EQ(Draw(90), expected);
}

TEST_F(RotatedTextTest, MinusNinetyDegreesTurnsClockwise) {
  // (u, v) goes to (v, -u).
  std::vector<Segment> expected = {
      {10000, 10000, 12100, 10800}, {12100, 10800, 10000, 11600}, {10800, 10300, 10800, 11300}};
  // Here the apex (8, 21) turns to (21, -8), which is column 12100 and row 10800.
  EXPECT_EQ(Draw(-90), expected);
}

TEST_F(RotatedTextTest, AnglesRepeatEvery360Degrees) {
  std::vector<Segment> ninety = Draw(90);
  EXPECT_EQ(Draw(450), ninety);
  EXPECT_EQ(Draw(810), ninety);
  std::vector<Segment> minus_ninety = Draw(-90);
  EXPECT_EQ(Draw(-450), minus_ninety);
  EXPECT_EQ(Draw(720), Draw(0));
  // Far from 0 the turns are taken off first: the sine and cosine of so
  // large an angle would be off by several pixels.
  EXPECT_EQ(Draw(36000090), ninety);
  EXPECT_EQ(Draw(-36000090), minus_ninety);
}

TEST_F(RotatedTextTest, TheAdvanceTurnsWithTheText) {
  g_segments.clear();
  // The second character starts 21 units along the turned baseline, which is straight up. An
  // advance that ignored the angle would move it sideways instead.
  DrawText(100, 0, kHeight, 90, "8-");
  ASSERT_FALSE(g_segments.empty());
  // The minus of the second character: (21, 8) to (32, 8), turned.
  EXPECT_EQ(g_segments.back(), (Segment{10000 - 800, 10000 - 2100, 10000 - 800, 10000 - 3200}));
}

// On a real screen: the minus sign lights one run of pixels on one row.
class StrokeTextScreenTest : public GraphicsTest {};

TEST_F(StrokeTextScreenTest, MinusSignLightsOneRowOfPixels) {
  MemoryLayout layout = Start(Adapter::Vga, 5);
  SetPen(15);
  // At a height of 0.21 inch one unit is 0.01 inch, so the minus runs from page x = 1 to 1.11.
  // That is 91.3 to 96.3 in device columns, or the six pixels 91 to 96.
  DrawText(1, 1, 0.21, 0, "-");
  int16_t end_column = 0, row = 0;
  CurrentPoint(end_column, row);
  int start_column = ToDevice(1.0 * g_plot.PixelsPerInchX - g_plot.OffsetX);
  PointSet lit = LitPixels(layout);
  // The count matches the length of the run, and the loop keeps every pixel on one row within it.
  // Together they leave no room for a hole.
  ASSERT_EQ(static_cast<int>(lit.size()), end_column - start_column + 1);
  for (const Point& p : lit) {
    EXPECT_EQ(p.second, row);
    EXPECT_GE(p.first, start_column);
    EXPECT_LE(p.first, end_column);
  }
  // This fixture has no TearDown of its own, so the state changed by the start is reset here.
  ResetGraphics();
}

// --- numbers -----------------------------------------------------------------------

struct NumberCase {
  int decimals;
  double value;
  const char* text;
};

// The value is rounded to the given decimals, so -0.76 becomes -0.8, and padded with zeros, so 2
// becomes 2.000. With no decimals there is no point, and the zero of -10 must survive.
const NumberCase kNumbers[] = {
    {0, -3.0, "-3"},      {0, 12.0, "12"},   {0, 0.0, "0"},      {0, -10.0, "-10"},
    {2, 3.14159, "3.14"}, {3, 2.0, "2.000"}, {1, -0.76, "-0.8"}, {0, 32767.0, "32767"},
};

TEST(FormatNumber, WritesFixedPointWithTheGivenDecimals) {
  for (const NumberCase& c : kNumbers) {
    char text[32];
    // Filling the buffer with a letter exposes an absent terminator, which a zeroed buffer would
    // hide.
    std::memset(text, 'x', sizeof text);
    int length = FormatNumber(text, c.decimals, c.value);
    EXPECT_STREQ(text, c.text) << c.value;
    EXPECT_EQ(length, static_cast<int>(std::strlen(c.text))) << c.value;
  }
}

// The last argument is the buffer size including the terminator, and the result is the number of
// characters stored, not the number the full text would need. A size of 4 therefore keeps 123 and
// returns 3.
TEST(FormatNumber, StaysWithinTheBuffer) {
  char text[8];
  std::memset(text, 'x', sizeof text);
  EXPECT_EQ(FormatNumber(text, 0, 123456.0, 4), 3);
  EXPECT_STREQ(text, "123");
  EXPECT_EQ(text[4], 'x');
  EXPECT_EQ(FormatNumber(text, 2, 1e300, 8), 7);
  EXPECT_EQ(std::strlen(text), 7u);
  // A size of 1 has room for the terminator only, and a size of 0 must leave the buffer untouched.
  EXPECT_EQ(FormatNumber(text, 0, 5.0, 1), 0);
  EXPECT_STREQ(text, "");
  text[0] = 'x';
  EXPECT_EQ(FormatNumber(text, 0, 5.0, 0), 0);
  EXPECT_EQ(text[0], 'x');
}

}  // namespace
