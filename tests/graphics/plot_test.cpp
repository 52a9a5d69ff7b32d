// The plotting layer: the page-to-device transform, the 16-bit guard of
// ToDevice, solid and dashed lines, the pens and the cursor cross.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "tests/graphics/screen_memory.h"

namespace {

using PlotTest = GraphicsTest;

// Checks how page coordinates in inches become device pixels and what the line, dash and cross
// calls leave in screen memory. The tests set up a transform, either through Start or by writing
// g_plot directly, then move or draw and read back the current point and the lit pixels.
// StartGraphics computes the transform from the settings, so a changed setting counts only after
// the next start. The dash pattern has its own position and its own progress, apart from the
// current point, and several tests depend on that difference.
struct Device {
  int16_t column, row;
  bool operator==(const Device&) const = default;
};

// Lets a failed EXPECT_EQ print the point as (column,row) instead of the raw bytes of the struct.
std::ostream& operator<<(std::ostream& out, const Device& d) {
  return out << "(" << d.column << "," << d.row << ")";
}

Device Current() {
  Device d{};
  CurrentPoint(d.column, d.row);
  return d;
}

// Reads the transform's result through the current point, so each call also moves that point.
Device DeviceOf(double x, double y) {
  MoveTo(x, y);
  return Current();
}

// Column is x * PixelsPerInchX - OffsetX and row is OffsetY - y * PixelsPerInchY, both truncated.
// With 45.64 pixels an inch, page (1, 1) gives 91.28 and 399.13, hence (91, 399). Rows grow
// downwards while page y grows upwards, which is why y is subtracted.
TEST_F(PlotTest, TransformOfTheVgaScreenWithTheDefaultSettings) {
  Start(Adapter::Vga, 5);
  EXPECT_DOUBLE_EQ(g_plot.PixelsPerInchX, 639.0 / 14.0);
  EXPECT_DOUBLE_EQ(g_plot.PixelsPerInchY, 639.0 / 14.0);
  EXPECT_DOUBLE_EQ(g_plot.OffsetX, -639.0 / 14.0);
  EXPECT_DOUBLE_EQ(g_plot.OffsetY, -0.75 * 639.0 / 14.0 + 479.0);
  EXPECT_EQ(DeviceOf(0, 0), (Device{45, 444}));
  EXPECT_EQ(DeviceOf(1, 1), (Device{91, 399}));
  EXPECT_EQ(DeviceOf(-1, -0.75), (Device{0, 479})) << "scrpos is the bottom-left pixel";
}

TEST_F(PlotTest, TransformFollowsTheAspectAndTheSettingsAtEachStart) {
  Start(Adapter::Cga, 1);
  EXPECT_DOUBLE_EQ(g_plot.PixelsPerInchY, 639.0 / 14.0 * 0.483);
  // Halving the width from 14 to 7 inches doubles the scale to 91.29 pixels an inch across.
  // Vertically the aspect 0.483 leaves 44.09, so page (3.5, 1) is 319.5 and 154.9, truncated to
  // (319, 154).
  g_scrwid = 7.0;
  g_scrpos[0] = 0.0;
  g_scrpos[1] = 0.0;
  EXPECT_DOUBLE_EQ(g_plot.PixelsPerInchX, 639.0 / 14.0) << "not until the next start";
  StartGraphics();
  EXPECT_DOUBLE_EQ(g_plot.PixelsPerInchX, 639.0 / 7.0);
  EXPECT_DOUBLE_EQ(g_plot.OffsetY, 199.0);
  EXPECT_EQ(DeviceOf(0, 0), (Device{0, 199}));
  EXPECT_EQ(DeviceOf(3.5, 1), (Device{319, 154}));
}

// Values strictly between -32768 and 32768 are truncated towards zero. Anything else becomes 16000
// or -16000 by its sign, and NaN takes the negative side. The 32767.9 case shows that the limit
// applies before the truncation.
TEST(ToDeviceTest, TruncatesWithinSixteenBitsAndParksTheRestFarOff) {
  struct Case {
    double v;
    int16_t expected;
  };
  const double inf = std::numeric_limits<double>::infinity();
  const Case cases[] = {
      {0.0, 0},           {-0.7, 0},          {45.64, 45},
      {-45.64, -45},      {16000.5, 16000},   {20000.0, 20000},
      {32767.9, 32767},   {-32767.9, -32767}, {32768.0, 16000},
      {-32768.0, -16000}, {1e10, 16000},      {-1e10, -16000},
      {inf, 16000},       {-inf, -16000},     {std::numeric_limits<double>::quiet_NaN(), -16000},
  };
  for (const Case& c : cases) EXPECT_EQ(ToDevice(c.v), c.expected) << c.v;
}

class LineTest : public GraphicsTest {
 protected:
  // A VGA screen where page (x, y) is device (x, -y) exactly.
  MemoryLayout StartUnitScale() {
    MemoryLayout m = Start(Adapter::Vga, 5);
    // Must follow Start, because StartGraphics computes g_plot anew and would overwrite these
    // values.
    g_plot = PlotTransform{1.0, 1.0, 0.0, 0.0};
    SetPen(15);
    return m;
  }
};

TEST_F(LineTest, DrawToTheCurrentPointPlotsOnePixel) {
  MemoryLayout m = StartUnitScale();
  MoveTo(30, -40);
  // Truncates to (30, 40), the point already current, so the line has no length and still plots
  // its single pixel.
  DrawTo(30.9, -40.2);
  EXPECT_EQ(LitPixels(m), (PointSet{{30, 40}}));
  EXPECT_EQ(Current(), (Device{30, 40}));
}

TEST_F(LineTest, DrawToDrawsFromTheCurrentPointAndMovesIt) {
  MemoryLayout m = StartUnitScale();
  MoveTo(10, -10);
  EXPECT_TRUE(LitPixels(m).empty()) << "MoveTo draws nothing";
  DrawTo(20, -10);
  DrawTo(20, -15);
  PointSet expected;
  for (int x = 10; x <= 20; ++x) expected.insert({x, 10});
  for (int y = 10; y <= 15; ++y) expected.insert({20, y});
  EXPECT_EQ(LitPixels(m), expected);
  EXPECT_EQ(Current(), (Device{20, 15}));
}

// Each case draws the line twice on a fresh screen, once directly in device coordinates and once
// through MoveTo and DrawTo, and compares the pixels. In the third case y = 1e9 becomes row -1e9,
// which is out of range and therefore -16000.
TEST_F(LineTest, FarPointsAreDrawnAsIfAtSixteenThousand) {
  struct Case {
    double x, y;
    int16_t column, row;  // where the line is drawn to
  };
  const Case cases[] = {
      {40000, 5000, 16000, -5000},
      {-40000, 5000, -16000, -5000},
      {300, 1e9, 300, -16000},
      {20000, 5000, 20000, -5000},
  };
  for (const Case& c : cases) {
    MemoryLayout m = StartUnitScale();
    DrawDeviceLine(100, 100, c.column, c.row);
    PointSet direct = LitPixels(m);
    m = StartUnitScale();
    MoveTo(100, -100);
    DrawTo(c.x, c.y);
    EXPECT_EQ(LitPixels(m), direct) << c.x << "," << c.y;
    EXPECT_EQ(Current(), (Device{c.column, c.row}));
  }
  // The two end points give lines of different slope on the visible screen. This proves that the
  // comparison above can tell 20000 from 16000.
  MemoryLayout m = StartUnitScale();
  DrawDeviceLine(100, 100, 16000, -5000);
  PointSet parked = LitPixels(m);
  m = StartUnitScale();
  DrawDeviceLine(100, 100, 20000, -5000);
  EXPECT_NE(LitPixels(m), parked) << "values below 32768 are not parked";
}

class DashTest : public GraphicsTest {
 protected:
  // Ten device pixels a page inch, half a pixel off the grid lines so that
  // truncation never meets a rounding error: page (x, y) is device
  // (10x + 0.5, 100.5 - 10y).
  MemoryLayout StartDashes() {
    layout_ = Start(Adapter::Vga, 5);
    // Replaces the transform that Start has just computed, so the order matters. Column is 10x +
    // 0.5 because OffsetX is subtracted.
    g_plot = PlotTransform{10.0, 10.0, -0.5, 100.5};
    SetPen(15);
    return layout_;
  }
  // The pixels of device row 100, which is page y = 0, from column x1 to x2 with both ends
  // included.
  PointSet Row100(int x1, int x2) {
    PointSet set;
    for (int x = x1; x <= x2; ++x) set.insert({x, 100});
    return set;
  }
  PointSet Lit() { return LitPixels(layout_); }
  MemoryLayout layout_{};
};

// A piece that ends exactly at a line's end counts as finished, so the pen toggles there and not
// at the start of the next line. With dashes of 1 inch, 0 to 1 is drawn, 1 to 2 is skipped and 2
// to 3 is drawn as columns 20 to 30.
TEST_F(DashTest, ADashExactlyOneLongLeavesThePenSkipping) {
  StartDashes();
  DashStart(0, 0, 1);
  DashTo(1, 0);
  EXPECT_EQ(Lit(), Row100(0, 10));
  DashTo(2, 0);
  EXPECT_EQ(Lit(), Row100(0, 10)) << "the next line begins with a gap";
  DashTo(3, 0);
  PointSet expected = Row100(0, 10);
  PointSet second = Row100(20, 30);
  expected.insert(second.begin(), second.end());
  EXPECT_EQ(Lit(), expected);
}

TEST_F(DashTest, ThePatternCarriesOnFromOneDashToTheNext) {
  StartDashes();
  DashStart(0, 0, 1);
  DashTo(0.25, 0);
  EXPECT_EQ(Lit(), Row100(0, 3));
  DashTo(1.5, 0);  // the rest of the dash, then half a gap
  EXPECT_EQ(Lit(), Row100(0, 10));
  // Gaps do not move the current point: the dash position is at 1.5 here, while the current point
  // stays at column 10, where the dash ended.
  EXPECT_EQ(Current(), (Device{10, 100})) << "the end of the last dash drawn";
  DashTo(3.2, 0);  // the other half of the gap, a dash, a bit of gap
  PointSet expected = Row100(0, 10);
  PointSet second = Row100(20, 30);
  expected.insert(second.begin(), second.end());
  EXPECT_EQ(Lit(), expected);
  DashTo(4.5, 0);  // the gap ends at 4, a dash from there
  PointSet third = Row100(40, 45);
  expected.insert(third.begin(), third.end());
  EXPECT_EQ(Lit(), expected);
}

// A line of no length must neither plot a pixel nor use up the dash or toggle the pen.
TEST_F(DashTest, ADashToTheDashPositionChangesNothing) {
  StartDashes();
  DashStart(2, 0, 1);
  DashTo(2, 0);
  EXPECT_TRUE(Lit().empty());
  DashTo(3, 0);
  EXPECT_EQ(Lit(), Row100(20, 30)) << "still drawing, with the whole dash left";
}

TEST_F(DashTest, DiagonalDashesAndGapsAlternate) {
  StartDashes();
  DashStart(0, 0, 0.5);
  DashTo(3, 4);  // five units: five dashes and five gaps
  // The direction is (0.6, 0.8), so 4.5 units along is page (2.7, 3.6), which is device (27.5,
  // 64.5) before truncation.
  EXPECT_EQ(Current(), (Device{27, 64})) << "the last dash ends 4.5 along";
  PointSet lit = Lit();
  auto row_lit = [&lit](int row) {
    for (const Point& p : lit) {
      if (p.second == row) return true;
    }
    return false;
  };
  // Dash k covers page y from 0.8 k to 0.8 k + 0.4 (rows 100 - 8 k down to
  // 96 - 8 k); the gaps between them are dark.
  for (int k = 0; k < 5; ++k) {
    for (int row = 96 - 8 * k; row <= 100 - 8 * k; ++row) EXPECT_TRUE(row_lit(row)) << row;
    // Only three rows are tested as dark, because row 92 - 8k already belongs to the start of the
    // next dash.
    for (int row = 93 - 8 * k; row <= 95 - 8 * k; ++row) EXPECT_FALSE(row_lit(row)) << row;
  }
  DashTo(3.3, 4.4);  // five gaps and dashes toggled the pen back to drawing
  EXPECT_EQ(Current(), (Device{33, 56}));
}

TEST_F(DashTest, DashesOfNoLengthDrawTheLineSolid) {
  StartDashes();
  DashStart(0, 0, 0);
  DashTo(2, 0);
  EXPECT_EQ(Lit(), Row100(0, 20));
}

// The pen number is reduced to its low four bits, so 17 acts as 1 and -1 as 15. With four-colour
// pens on, 0 stays 0 and the others cycle through 3, 12 and 15: pen 4 gives 3 again, and pen 17
// gives 3 by way of 1.
TEST_F(PlotTest, PenColourAndTheFourColourPenMap) {
  Reset(Adapter::Vga);
  struct Case {
    int pen;
    int16_t colour;
    int16_t four_colour;
  };
  const Case cases[] = {
      {0, 0, 0},    {1, 1, 3},    {2, 2, 12}, {3, 3, 15},  {4, 4, 3},    {5, 5, 12},   {6, 6, 15},
      {7, 7, 3},    {8, 8, 12},   {9, 9, 15}, {10, 10, 3}, {11, 11, 12}, {12, 12, 15}, {13, 13, 3},
      {14, 14, 12}, {15, 15, 15}, {16, 0, 0}, {17, 1, 3},  {-1, 15, 15}, {-16, 0, 0},
  };
  for (const Case& c : cases) {
    g_four_colour_pens = 0;
    SetPen(c.pen);
    EXPECT_EQ(g_graphics.PenColor, c.colour) << "pen " << c.pen;
    g_four_colour_pens = 1;
    SetPen(c.pen);
    EXPECT_EQ(g_graphics.PenColor, c.four_colour) << "four-colour pen " << c.pen;
  }
  g_four_colour_pens = 0;
}

TEST_F(PlotTest, StartGraphicsKeepsThePenTheCurrentPointAndTheDashes) {
  MemoryLayout m = Start(Adapter::Vga, 5);
  SetPen(7);
  g_graphics.XorMode = 1;
  MoveTo(0, 0);
  DashStart(0, 0, 1);
  DashTo(1.5, 0);
  // Restarts in the middle of a gap. The dash from columns 45 to 91 must be gone from the screen
  // afterwards, since every lit pixel is later required to be at column 136 or beyond.
  StartGraphics();
  EXPECT_EQ(g_graphics.PenColor, 7);
  EXPECT_EQ(g_graphics.XorMode, 0);
  EXPECT_EQ(Current(), (Device{91, 444})) << "the end of the dash drawn before";
  DashTo(2.5, 0);  // the rest of the gap, then half a dash
  PointSet lit = LitPixels(m);
  EXPECT_FALSE(lit.empty());
  for (const Point& p : lit) {
    // The gap ends at page x = 2, which is 2 * 45.64 + 45.64 = 136.9, so the next dash starts at
    // column 136.
    EXPECT_GE(p.first, 136) << "nothing inside the gap";
    EXPECT_EQ(PixelAt(m, p.first, p.second), 7);
  }
}

TEST_F(PlotTest, TheCrossIsElevenHighAndTwentyFiveWide) {
  MemoryLayout m = Start(Adapter::Vga, 5);
  SetPen(15);
  MoveTo(1, 1);
  Device before = Current();
  // DrawCross takes device coordinates, and its arms reach 5 rows up and down and 12 columns to
  // each side of the centre.
  DrawCross(100, 200);
  PointSet expected;
  for (int y = 195; y <= 205; ++y) expected.insert({100, y});
  for (int x = 88; x <= 112; ++x) expected.insert({x, 200});
  EXPECT_EQ(LitPixels(m), expected);
  EXPECT_EQ(Current(), before) << "the current point stays";

  m = Start(Adapter::Vga, 5);
  SetPen(15);
  DrawCross(0, 479);
  expected.clear();
  for (int y = 474; y <= 479; ++y) expected.insert({0, y});
  for (int x = 0; x <= 12; ++x) expected.insert({x, 479});
  EXPECT_EQ(LitPixels(m), expected) << "clipped at the corner";
}

TEST_F(PlotTest, ExclusiveOrCrossKeepsItsCentreAndComesOffAgain) {
  MemoryLayout m = Start(Adapter::Vga, 5);
  // A patterned screen gives the exclusive-or varied pixels to work on. On a blank one, plain
  // drawing of the arms would look the same.
  FillPattern(m);
  std::vector<uint8_t> before = MemorySnapshot(m);
  int centre = PixelAt(m, 300, 200);
  int arm = PixelAt(m, 300, 203);
  SetPen(6);
  g_graphics.XorMode = 1;
  DrawCross(300, 200);
  // Both arms pass through the centre, so it is exclusive-ored twice with the pen colour and
  // returns to its old value. The other pixels of the cross change once, and the second DrawCross
  // changes them back.
  EXPECT_EQ(PixelAt(m, 300, 200), centre);
  EXPECT_EQ(PixelAt(m, 300, 203), arm ^ 6);
  DrawCross(300, 200);
  EXPECT_EQ(MemorySnapshot(m), before);
}

}  // namespace
