// The line drivers of every screen type: the pixels a segment sets, clipping
// at each edge, the colour rules in replace and exclusive-or mode, and the
// adapter registers the EGA and planar drivers program.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "tests/graphics/screen_memory.h"

namespace {

// Runs the line drivers against emulated adapters and compares the screen memory or the port
// writes they leave with expected values. The parameterised tests run once per kDrivers entry:
// Start sets up the adapter and returns its memory layout, the test sets pen and mode in
// g_graphics, Draw calls the driver, and LitPixels, PixelAt or MemorySnapshot read the result back
// through that layout. The register tests instead bracket a call with PortTraceStart and
// PortTraceStop and compare the bytes sent. Pen, mode and clip rectangle are global state, so a
// test sets them after Start and before it draws. PixelsOf starts the driver again itself, which
// discards an earlier picture.
struct DriverCase {
  const char* name;
  Adapter adapter;
  int type;
  LineDriver driver;
  bool planar_family;  // orders by x and steps with the planar error term
};

// The flag in the last column selects only the expected stepping, not the memory format. The EGA
// has false although its pixels are spread over four planes, because it steps like the 1-bit
// drivers. Types 6, 7 and 8 share one driver and differ in the layout that Start returns.
const DriverCase kDrivers[] = {
    {"CGA", Adapter::Cga, 1, CgaLine, false},
    {"EGA", Adapter::Ega, 2, EgaLine, false},
    {"Hercules", Adapter::Hercules, 3, HerculesLine, false},
    {"Olivetti", Adapter::Vga, 4, OlivettiLine, false},
    {"VGA", Adapter::Vga, 5, PlanarLine80, true},
    {"W800x600", Adapter::Vga, 6, PlanarLine100, true},
    {"W800x560", Adapter::Vga, 7, PlanarLine100, true},
    {"Z800x600", Adapter::Vga, 8, PlanarLine100, true},
};

// GoogleTest finds this overload by argument-dependent lookup and prints the driver's name for a
// parameter instead of the raw bytes of the struct.
void PrintTo(const DriverCase& c, std::ostream* out) {
  *out << c.name;
}

struct Segment {
  int x1, y1, x2, y2;
};

// Both ends are included, and x1 must not exceed x2, or the set comes out empty. The segment
// (20,7)-(3,7) is therefore expected as Horizontal(3, 20, 7).
PointSet Horizontal(int x1, int x2, int y) {
  PointSet set;
  for (int x = x1; x <= x2; ++x) set.insert({x, y});
  return set;
}

PointSet Vertical(int x, int y1, int y2) {
  PointSet set;
  for (int y = y1; y <= y2; ++y) set.insert({x, y});
  return set;
}

// Keeps failure messages short: a set of 20 points prints the first 12 in set order, then " ..."
// and the full count as " [20]". An empty set gives just " [0]".
std::string Describe(const PointSet& set) {
  std::string text;
  int shown = 0;
  for (const Point& p : set) {
    if (++shown > 12) {
      text += " ...";
      break;
    }
    text += " (" + std::to_string(p.first) + "," + std::to_string(p.second) + ")";
  }
  return text + " [" + std::to_string(set.size()) + "]";
}

class DriverTest : public GraphicsTest, public ::testing::WithParamInterface<DriverCase> {
 protected:
  // The layout is kept in the fixture as well as returned, since LitPixels(layout_) has to decode
  // the memory of the screen type started last.
  MemoryLayout StartDriver() {
    layout_ = Start(GetParam().adapter, GetParam().type);
    return layout_;
  }
  // Segments hold int so that sums such as max_x + 100 need no casts in the tables. The values
  // must still fit 16 bits here, as the drivers take int16_t.
  void Draw(const Segment& s) {
    GetParam().driver(static_cast<int16_t>(s.x1), static_cast<int16_t>(s.y1),
                      static_cast<int16_t>(s.x2), static_cast<int16_t>(s.y2));
  }
  // The pixels of `s` alone, on a cleared screen in replace mode.
  PointSet PixelsOf(const Segment& s) {
    StartDriver();
    // Colour 15 sets the bit in all four planes, and on a 1-bit screen any colour but 0 sets the
    // pixel, so one pen serves both kinds of layout.
    g_graphics.PenColor = 15;
    Draw(s);
    return LitPixels(layout_);
  }
  MemoryLayout layout_{};
};

// A segment of no length has no axis to step along, yet must still plot its point. The far corners
// also show that the last column and row lie inside the initial clip rectangle.
TEST_P(DriverTest, EqualEndPointsPlotExactlyOnePixel) {
  MemoryLayout m = StartDriver();
  const Point points[] = {{0, 0}, {13, 7}, {m.width - 1, m.height - 1}, {m.width - 1, 0}};
  for (const Point& p : points) {
    PointSet lit = PixelsOf({p.first, p.second, p.first, p.second});
    EXPECT_EQ(lit, PointSet{p}) << Describe(lit);
  }
}

// The families differ only where the exact line passes midway between two pixels, since the tie
// goes in the direction of travel. From (10,0) to (6,2) the minor step is one half: starting at
// the top, the first step left already moves down to (9,1), while starting at (6,2) the first step
// right already moves up to (7,1). From (9,0) to (7,5) the step is 0.4, no tie arises and both
// families set the same pixels.
TEST_P(DriverTest, SegmentsStepAsTheDriverFamilyDoes) {
  struct Case {
    Segment segment;
    PointSet top_down;  // the 1-bit drivers and the EGA
    PointSet planar;    // the four-plane drivers
  };
  const Case cases[] = {
      {{0, 0, 4, 2},
       {{0, 0}, {1, 1}, {2, 1}, {3, 2}, {4, 2}},
       {{0, 0}, {1, 1}, {2, 1}, {3, 2}, {4, 2}}},
      {{4, 2, 0, 0},
       {{0, 0}, {1, 1}, {2, 1}, {3, 2}, {4, 2}},
       {{0, 0}, {1, 1}, {2, 1}, {3, 2}, {4, 2}}},
      {{0, 0, 2, 4},
       {{0, 0}, {1, 1}, {1, 2}, {2, 3}, {2, 4}},
       {{0, 0}, {1, 1}, {1, 2}, {2, 3}, {2, 4}}},
      // Leftwards and down: the top-down drivers start at the top, the planar
      // ones at the left end going up, so the middle pixels differ.
      {{10, 0, 6, 2},
       {{10, 0}, {9, 1}, {8, 1}, {7, 2}, {6, 2}},
       {{6, 2}, {7, 1}, {8, 1}, {9, 0}, {10, 0}}},
      {{9, 0, 7, 5},
       {{9, 0}, {9, 1}, {8, 2}, {8, 3}, {7, 4}, {7, 5}},
       {{9, 0}, {9, 1}, {8, 2}, {8, 3}, {7, 4}, {7, 5}}},
      {{3, 7, 20, 7}, Horizontal(3, 20, 7), Horizontal(3, 20, 7)},
      {{20, 7, 3, 7}, Horizontal(3, 20, 7), Horizontal(3, 20, 7)},
      {{5, 10, 5, 3}, Vertical(5, 3, 10), Vertical(5, 3, 10)},
      {{14, 9, 15, 9}, Horizontal(14, 15, 9), Horizontal(14, 15, 9)},
  };
  for (const Case& c : cases) {
    PointSet lit = PixelsOf(c.segment);
    const PointSet& expected = GetParam().planar_family ? c.planar : c.top_down;
    EXPECT_EQ(lit, expected) << "segment (" << c.segment.x1 << "," << c.segment.y1 << ")-("
                             << c.segment.x2 << "," << c.segment.y2 << "):" << Describe(lit);
  }
}

TEST_P(DriverTest, ClippingCutsAtEachEdgeAndEndsOnTheEdgePixels) {
  MemoryLayout m = StartDriver();
  int max_x = m.width - 1;
  int max_y = m.height - 1;
  PointSet diagonal;
  // The screens are wider than they are high, so the bottom edge ends the diagonal. With a slope
  // of one the cuts fall exactly on (0,0) and (max_y,max_y), and no rounding can shift a pixel.
  for (int i = 0; i <= max_y; ++i) diagonal.insert({i, i});
  struct Case {
    const char* what;
    Segment segment;
    PointSet expected;
  };
  const Case cases[] = {
      {"across the whole width", {-100, 5, max_x + 100, 5}, Horizontal(0, max_x, 5)},
      {"across the whole height", {7, max_y + 50, 7, -50}, Vertical(7, 0, max_y)},
      {"left edge", {-30, 9, 10, 9}, Horizontal(0, 10, 9)},
      {"right edge", {max_x - 4, 9, max_x + 30, 9}, Horizontal(max_x - 4, max_x, 9)},
      {"top edge", {3, -10, 3, 4}, Vertical(3, 0, 4)},
      {"bottom edge", {3, max_y - 2, 3, max_y + 9}, Vertical(3, max_y - 2, max_y)},
      {"corner to corner", {-10, -10, max_y + 10, max_y + 10}, diagonal},
      {"far beyond 16000", {-32768, 11, 32767, 11}, Horizontal(0, max_x, 11)},
      {"both beyond the left edge", {-5, 3, -1, 100}, {}},
      {"both beyond the right edge", {max_x + 1, 0, max_x + 50, max_y}, {}},
      {"both beyond the top edge", {0, -1, max_x, -20}, {}},
      {"both beyond the bottom edge", {0, max_y + 1, max_x, max_y + 1}, {}},
  };
  for (const Case& c : cases) {
    PointSet lit = PixelsOf(c.segment);
    EXPECT_EQ(lit, c.expected) << c.what << ":" << Describe(lit);
  }
}

TEST_P(DriverTest, ClippingFollowsTheClipRectangle) {
  StartDriver();
  // The arguments are left, right, top and bottom, with the edges included: x from 10 to 20 and y
  // from 30 to 40. The lines below go through Draw because PixelsOf would start the driver again.
  // They cross at (15,35), which the expected set holds once.
  SetClipRect(10, 20, 30, 40);
  g_graphics.PenColor = 15;
  Draw({0, 35, 100, 35});
  Draw({15, 0, 15, 100});
  PointSet expected = Horizontal(10, 20, 35);
  PointSet column = Vertical(15, 30, 40);
  expected.insert(column.begin(), column.end());
  EXPECT_EQ(LitPixels(layout_), expected);
}

// The colour rules, checked pixel by pixel over a scrambled screen.
TEST_P(DriverTest, ColourRulesInReplaceAndExclusiveOrMode) {
  const Segment segments[] = {{2, 3, 61, 40}, {70, 5, 70, 44}, {5, 50, 90, 50}, {80, 60, 41, 1}};
  // This asks for the memory format, not the stepping family: four-plane pixels hold a colour from
  // 0 to 15, the others only 0 or 1.
  bool planar = LayoutOfType(GetParam().type).planar;
  struct Mode {
    const char* what;
    int xor_mode;
    int pen;
  };
  const Mode modes[] = {{"replace, colour 5", 0, 5},
                        {"replace, colour 0", 0, 0},
                        {"exclusive-or, colour 5", 1, 5},
                        {"exclusive-or, colour 0", 1, 0}};
  for (const Segment& s : segments) {
    // The replace-mode drawing tells which pixels belong to the segment. It has to come before the
    // StartDriver call below, as it starts the driver itself and would wipe the pattern and the
    // mode.
    PointSet line = PixelsOf(s);
    for (const Mode& mode : modes) {
      MemoryLayout m = StartDriver();
      FillPattern(m);
      std::vector<int> before;
      // A window of 96 by 64 pixels holds the four segments, whose largest coordinates are x = 90
      // and y = 60, and leaves pixels around them that must keep their value.
      for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 96; ++x) before.push_back(PixelAt(m, x, y));
      }
      g_graphics.XorMode = static_cast<int16_t>(mode.xor_mode);
      g_graphics.PenColor = static_cast<int16_t>(mode.pen);
      Draw(s);
      int mismatches = 0;
      for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 96; ++x) {
          // The values were stored row by row, so pixel (61,40) is entry 40 * 96 + 61 = 3901.
          int old = before[static_cast<size_t>(y * 96 + x)];
          int expected = old;
          if (line.count({x, y})) {
            if (planar) {
              // With four planes the pen acts on the whole colour: old colour 12 under pen 5
              // becomes 9 in exclusive-or mode and 5 in replace mode.
              expected = mode.xor_mode ? old ^ mode.pen : mode.pen;
            } else {
              // On a 1-bit screen pen 0 clears the pixel in both modes. Other pens invert it in
              // exclusive-or mode and set it in replace mode.
              expected = mode.pen == 0 ? 0 : (mode.xor_mode ? old ^ 1 : 1);
            }
          }
          // The counter moves only when a pixel differs, because of the short-circuit, and it
          // limits the report to three pixels per segment and mode.
          if (PixelAt(m, x, y) != expected && ++mismatches <= 3) {
            ADD_FAILURE() << mode.what << ", segment (" << s.x1 << "," << s.y1 << ")-(" << s.x2
                          << "," << s.y2 << "): pixel (" << x << "," << y << ") is "
                          << PixelAt(m, x, y) << ", not " << expected;
          }
        }
      }
    }
  }
}

// The segments cross, and one starts off the screen. The order of the second pass does not matter,
// since a pixel hit n times in one pass is hit 2n times in total and exclusive-or cancels in
// pairs. This also needs the clipping to give the same pixels both times.
TEST_P(DriverTest, ExclusiveOrTwiceRestoresTheScreen) {
  const Segment segments[] = {
      {-20, 3, 300, 170}, {70, 5, 70, 44}, {5, 50, 90, 50}, {80, 60, 41, 1}, {9, 9, 9, 9}};
  MemoryLayout m = StartDriver();
  FillPattern(m);
  std::vector<uint8_t> before = MemorySnapshot(m);
  g_graphics.XorMode = 1;
  g_graphics.PenColor = 9;
  for (const Segment& s : segments) Draw(s);
  // Without this check a driver that draws nothing would pass.
  EXPECT_NE(MemorySnapshot(m), before);
  for (const Segment& s : segments) Draw(s);
  EXPECT_EQ(MemorySnapshot(m), before);
}

TEST_P(DriverTest, ExclusiveOrTwiceWithColourZero) {
  const Segment s = {3, 4, 77, 33};
  PointSet line = PixelsOf(s);
  MemoryLayout m = StartDriver();
  FillPattern(m);
  std::vector<uint8_t> before = MemorySnapshot(m);
  g_graphics.XorMode = 1;
  g_graphics.PenColor = 0;
  Draw(s);
  Draw(s);
  // Exclusive-or with 0 changes no bit of a four-plane colour, so the whole snapshot must match
  // after the two passes.
  if (m.planar) {
    EXPECT_EQ(MemorySnapshot(m), before) << "colour 0 leaves four-plane pixels as they are";
    return;
  }
  // The 1-bit drivers clear the pixels in both passes.
  for (const Point& p : line) {
    EXPECT_EQ(PixelAt(m, p.first, p.second), 0) << p.first << "," << p.second;
  }
  EXPECT_NE(MemorySnapshot(m), before) << "the pattern had set pixels on the segment";
}

// The generator makes test names end in the driver's name instead of an index. GoogleTest requires
// such names to be unique and to consist of letters, digits and underscores, which binds the name
// column of kDrivers.
INSTANTIATE_TEST_SUITE_P(AllDrivers, DriverTest, ::testing::ValuesIn(kDrivers),
                         [](const auto& info) { return std::string(info.param.name); });

// --- the registers the EGA and planar drivers program ---

struct PortWrite {
  uint16_t port;
  uint8_t value;
  bool operator==(const PortWrite&) const = default;
};

// The trace can hold port reads too. Dropping them leaves a sequence that depends only on what the
// driver programs.
std::vector<PortWrite> Writes(const std::vector<PortEvent>& events) {
  std::vector<PortWrite> writes;
  for (const PortEvent& e : events) {
    if (e.out) writes.push_back({e.port, e.value});
  }
  return writes;
}

std::string Describe(const std::vector<PortWrite>& writes) {
  std::string text;
  char item[16];
  for (const PortWrite& w : writes) {
    // The longest item, such as " FFFF=FF", takes 8 characters and the terminator, so it fits the
    // 16-byte buffer.
    std::snprintf(item, sizeof item, " %X=%02X", w.port, w.value);
    text += item;
  }
  return text;
}

// The bit mask values written through 3CEh/3CFh, in order.
std::vector<int> BitMasks(const std::vector<PortWrite>& writes) {
  std::vector<int> masks;
  // The bound is written as i + 1 < size() because size() - 1 would wrap round for an empty list.
  // The body reads the entry after i.
  for (size_t i = 0; i + 1 < writes.size(); ++i) {
    if (writes[i] == PortWrite{0x3CE, 8} && writes[i + 1].port == 0x3CF) {
      masks.push_back(writes[i + 1].value);
    }
  }
  return masks;
}

using RegisterTest = GraphicsTest;

// Pixel 9 is bit 1 from the left of its byte, hence mask 40h. Replace mode opens all four planes
// before those of pen 6, since bits missing from the pen have to be cleared as well. Exclusive-or
// mode selects function 18h and repeats its eight writes for pixels 16 and 17 with masks 80h and
// 40h. The six closing writes, which put back planes, function and mask, come once per line.
TEST_F(RegisterTest, EgaPlotsEachPixelThroughTheLatches) {
  Start(Adapter::Ega, 2);
  g_graphics.PenColor = 6;
  PortTraceStart();
  EgaLine(9, 3, 9, 3);
  std::vector<PortWrite> replace = Writes(PortTraceStop());
  const std::vector<PortWrite> expected_replace = {
      {0x3CE, 8}, {0x3CF, 0x40}, {0x3C4, 2}, {0x3C5, 0x0F}, {0x3C4, 2}, {0x3C5, 6},
      {0x3C4, 2}, {0x3C5, 0x0F}, {0x3CE, 3}, {0x3CF, 0},    {0x3CE, 8}, {0x3CF, 0xFF}};
  EXPECT_EQ(replace, expected_replace) << Describe(replace);

  g_graphics.XorMode = 1;
  PortTraceStart();
  EgaLine(16, 0, 17, 0);
  std::vector<PortWrite> exclusive = Writes(PortTraceStop());
  const std::vector<PortWrite> expected_xor = {
      {0x3CE, 8}, {0x3CF, 0x80}, {0x3CE, 3}, {0x3CF, 0x18}, {0x3C4, 2}, {0x3C5, 0x0F},
      {0x3C4, 2}, {0x3C5, 6},    {0x3CE, 8}, {0x3CF, 0x40}, {0x3CE, 3}, {0x3CF, 0x18},
      {0x3C4, 2}, {0x3C5, 0x0F}, {0x3C4, 2}, {0x3C5, 6},    {0x3C4, 2}, {0x3C5, 0x0F},
      {0x3CE, 3}, {0x3CF, 0},    {0x3CE, 8}, {0x3CF, 0xFF}};
  EXPECT_EQ(exclusive, expected_xor) << Describe(exclusive);
}

// Pixel (11,2) lies in byte 80 * 2 + 1 under mask 10h. Pen 10 is binary 1010, so planes 1 and 3
// gain that bit (2Ch becomes 3Ch) and planes 0 and 2 lose it (B5h becomes A5h), while the other
// seven bits stay.
TEST_F(RegisterTest, EgaKeepsTheOtherPixelsOfTheByte) {
  MemoryLayout m = Start(Adapter::Ega, 2);
  const uint8_t planes[4] = {0xB5, 0x2C, 0xFF, 0x00};
  for (int p = 0; p < 4; ++p) SetPlaneByte(p, 80 * 2 + 1, planes[p]);
  g_graphics.PenColor = 10;
  EgaLine(11, 2, 11, 2);
  const uint8_t expected[4] = {0xA5, 0x3C, 0xEF, 0x10};
  for (int p = 0; p < 4; ++p) {
    EXPECT_EQ(PlaneByte(p, 80 * 2 + 1), expected[p]) << "plane " << p;
  }
  EXPECT_EQ(PixelAt(m, 11, 2), 10);
}

// The pen goes into the set/reset register, with set/reset enabled for all four planes, and 18h
// selects exclusive-or. The closing writes undo this and reopen the bit mask, as later code may
// write to the same memory through the CPU.
TEST_F(RegisterTest, PlanarDriverSetsUpAndPutsBackTheGraphicsController) {
  Start(Adapter::Vga, 5);
  g_graphics.PenColor = 12;
  g_graphics.XorMode = 1;
  PortTraceStart();
  PlanarLine80(0, 0, 3, 9);
  std::vector<PortWrite> writes = Writes(PortTraceStop());
  // Six setup and eight closing writes are the least possible. The assertion also keeps the
  // iterator ranges below inside the vector.
  ASSERT_GE(writes.size(), 14u) << Describe(writes);
  const std::vector<PortWrite> setup = {{0x3CE, 0},    {0x3CF, 12}, {0x3CE, 1},
                                        {0x3CF, 0x0F}, {0x3CE, 3},  {0x3CF, 0x18}};
  EXPECT_EQ(std::vector<PortWrite>(writes.begin(), writes.begin() + 6), setup);
  const std::vector<PortWrite> after = {{0x3CE, 0}, {0x3CF, 0}, {0x3CE, 1}, {0x3CF, 0},
                                        {0x3CE, 3}, {0x3CF, 0}, {0x3CE, 8}, {0x3CF, 0xFF}};
  EXPECT_EQ(std::vector<PortWrite>(writes.end() - 8, writes.end()), after);

  g_graphics.XorMode = 0;
  PortTraceStart();
  PlanarLine80(1, 1, 1, 1);
  writes = Writes(PortTraceStop());
  ASSERT_GE(writes.size(), 6u);
  EXPECT_EQ(writes[5], (PortWrite{0x3CF, 0})) << "data rotate 0 in replace mode";
}

TEST_F(RegisterTest, PlanarWritesGatherThePixelsOfAByte) {
  struct Case {
    const char* what;
    Segment segment;
    std::vector<int> masks;  // the final FFh included
  };
  // The leftmost pixel of a byte is bit 7. The span from 3 to 20 covers pixels 3 to 7 (1Fh), 8 to
  // 15 (FFh) and 16 to 20 (F8h). From 3 to 44 the four whole bytes in the middle need the mask
  // only once. From (0,0) to (15,1) the row changes between x = 7 and x = 8, so each row fills one
  // whole byte.
  const Case cases[] = {
      {"a span over three bytes", {3, 0, 20, 0}, {0x1F, 0xFF, 0xF8, 0xFF}},
      {"whole bytes share one mask", {44, 4, 3, 4}, {0x1F, 0xFF, 0xF8, 0xFF}},
      {"a span inside one byte", {2, 0, 5, 0}, {0x3C, 0xFF}},
      {"a vertical line", {6, 2, 6, 30}, {0x02, 0xFF}},
      {"an x-major line: one write per byte and row", {0, 0, 15, 1}, {0xFF, 0xFF, 0xFF}},
      {"a diagonal: one write per pixel", {0, 0, 2, 2}, {0x80, 0x40, 0x20, 0xFF}},
      {"a y-major line: one write per pixel", {0, 0, 1, 3}, {0x80, 0x80, 0x40, 0x40, 0xFF}},
  };
  for (const Case& c : cases) {
    MemoryLayout m = Start(Adapter::Vga, 5);
    g_graphics.PenColor = 15;
    PortTraceStart();
    PlanarLine80(static_cast<int16_t>(c.segment.x1), static_cast<int16_t>(c.segment.y1),
                 static_cast<int16_t>(c.segment.x2), static_cast<int16_t>(c.segment.y2));
    EXPECT_EQ(BitMasks(Writes(PortTraceStop())), c.masks) << c.what;
    PointSet lit = LitPixels(m);
    // The masks say nothing about the addresses written, so the end points are looked up in memory
    // too.
    EXPECT_TRUE(lit.count({c.segment.x1, c.segment.y1}) && lit.count({c.segment.x2, c.segment.y2}))
        << c.what;
  }
}

TEST_F(RegisterTest, PlanarRowsAreEightyOrOneHundredBytes) {
  Start(Adapter::Vga, 5);
  g_graphics.PenColor = 1;
  PlanarLine80(8, 3, 8, 3);
  EXPECT_EQ(PlaneByte(0, 3 * 80 + 1), 0x80);
  Start(Adapter::Vga, 6);
  g_graphics.PenColor = 1;
  PlanarLine100(8, 3, 8, 3);
  EXPECT_EQ(PlaneByte(0, 3 * 100 + 1), 0x80);
  // Byte 241 would hold the pixel if the rows were still 80 bytes long. With 100 it moves to byte
  // 301.
  EXPECT_EQ(PlaneByte(0, 3 * 80 + 1), 0x00);
}

TEST_F(RegisterTest, BankedLayoutsPutEachLineInItsBank) {
  struct Case {
    int type;
    Adapter adapter;
    LineDriver driver;
    int y;
    uint16_t segment;
    uint16_t offset;  // of pixel (8, y)
  };
  const Case cases[] = {
      {1, Adapter::Cga, CgaLine, 0, 0xB800, 1},
      {1, Adapter::Cga, CgaLine, 1, 0xB800, 0x2000 + 1},
      {1, Adapter::Cga, CgaLine, 199, 0xB800, 0x2000 + 80 * 99 + 1},
      {3, Adapter::Hercules, HerculesLine, 6, 0xB000, 0x4000 + 90 + 1},
      {3, Adapter::Hercules, HerculesLine, 347, 0xB000, 0x6000 + 90 * 86 + 1},
      {4, Adapter::Vga, OlivettiLine, 7, 0xB800, 0x6000 + 80 + 1},
      {4, Adapter::Vga, OlivettiLine, 399, 0xB800, 0x6000 + 80 * 99 + 1},
  };
  for (const Case& c : cases) {
    Start(c.adapter, c.type);
    g_graphics.PenColor = 1;
    c.driver(8, static_cast<int16_t>(c.y), 8, static_cast<int16_t>(c.y));
    EXPECT_EQ(PeekB(c.segment, c.offset), 0x80) << "type " << c.type << " line " << c.y;
  }
}

TEST_F(RegisterTest, StepsDownCrossTheBanksInOrder) {
  // A vertical line of 9 pixels visits every bank of each layout in turn.
  const int types[] = {1, 3, 4};
  const Adapter adapters[] = {Adapter::Cga, Adapter::Hercules, Adapter::Vga};
  for (int i = 0; i < 3; ++i) {
    MemoryLayout m = Start(adapters[i], types[i]);
    g_graphics.PenColor = 1;
    DrawDeviceLine(17, 2, 17, 10);
    EXPECT_EQ(LitPixels(m), Vertical(17, 2, 10)) << "type " << types[i];
    DrawDeviceLine(30, 10, 27, 3);
    // Pixels on these screens are 0 or 1, so a sum of 2 means that both end points of the slanted
    // line are set.
    EXPECT_EQ(PixelAt(m, 30, 10) + PixelAt(m, 27, 3), 2) << "type " << types[i];
  }
}

}  // namespace
