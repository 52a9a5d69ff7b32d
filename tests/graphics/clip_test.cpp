// The clipper: its rounding of the intersections and the end points it
// leaves on the clip rectangle, also for coordinates at the ends of 16 bits.
#include <gtest/gtest.h>

#include <cstdint>

#include "graphics/graphics.h"

namespace {

TEST(ClipRoundTest, RoundsHalvesUpUnlessThatStaysNegative) {
  struct Case {
    int32_t numerator, denominator, expected;
  };
  const Case cases[] = {
      {0, 5, 0},
      {4, 3, 1},
      {5, 3, 2},
      {7, 2, 4},
      {5, 2, 3},
      {7, -2, -4},
      {-7, -2, 4},
      {-4, 3, -1},
      {-7, 2, -4},
      {-5, 2, -3},
      // The rounding step goes up whenever that gives 0 or more, even when the
      // exact quotient is negative.
      {-5, 3, 0},
      {-3, 2, 0},
      {-1, 2, 1},
      {1, -2, 1},
      {2000000001, 2, 1000000001},
      {-2147483647, 2, -1073741824},
      {2147483647, 65535, 32768},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ClipRound(c.numerator, c.denominator), c.expected)
        << c.numerator << " / " << c.denominator;
  }
}

struct Line {
  int16_t x1, y1, x2, y2;
  bool operator==(const Line&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Line& l) {
  return out << "(" << l.x1 << "," << l.y1 << ")-(" << l.x2 << "," << l.y2 << ")";
}

TEST(ClipLineTest, MovesOutsidePointsOntoTheRectangle) {
  struct Case {
    const char* what;
    Line in;
    int accepted;
    Line out;  // as ClipLine leaves it, the points possibly swapped
  };
  const Case cases[] = {
      {"inside", {10, 20, 30, 40}, 1, {10, 20, 30, 40}},
      {"on the corners", {0, 0, 639, 479}, 1, {0, 0, 639, 479}},
      {"across the width", {-100, 10, 800, 10}, 1, {639, 10, 0, 10}},
      {"inside to the right", {10, 10, 700, 10}, 1, {639, 10, 10, 10}},
      {"left to inside", {-10, 0, 10, 20}, 1, {0, 10, 10, 20}},
      {"rounded half away", {-4, 3, 4, 0}, 1, {0, 2, 4, 0}},
      {"below to inside", {100, 500, 107, 470}, 1, {105, 479, 107, 470}},
      {"corner to corner", {-10, -10, 700, 700}, 1, {479, 479, 0, 0}},
      {"the whole 16-bit range", {-32768, -32768, 32767, 32767}, 1, {479, 479, 0, 0}},
      // (639 + 32767) x 65534 is beyond 32 bits: the products stay exact.
      {"through the origin from far off", {32767, -32767, -32767, 32767}, 1, {0, 0, 0, 0}},
      {"both left", {-5, 0, -1, 400}, 0, {}},
      {"both right", {640, 0, 900, 479}, 0, {}},
      {"both above", {0, -1, 639, -20}, 0, {}},
      {"both below", {0, 480, 639, 480}, 0, {}},
      {"past the corner", {-10, 5, 5, -10}, 0, {}},
      {"past the corner from far off", {32767, -32768, -32768, 32767}, 0, {}},
  };
  for (const Case& c : cases) {
    SetClipRect(0, 639, 0, 479);
    Line l = c.in;
    int accepted = ClipLine(l.x1, l.y1, l.x2, l.y2);
    EXPECT_EQ(accepted, c.accepted) << c.what;
    if (accepted && c.accepted) {
      EXPECT_EQ(l, c.out) << c.what;
    }
  }
}

TEST(ClipLineTest, UsesTheCurrentRectangleInclusively) {
  SetClipRect(10, 20, 30, 40);
  Line l = {0, 35, 100, 35};
  ASSERT_EQ(ClipLine(l.x1, l.y1, l.x2, l.y2), 1);
  EXPECT_EQ(l, (Line{20, 35, 10, 35}));
  l = {15, 41, 15, 90};
  EXPECT_EQ(ClipLine(l.x1, l.y1, l.x2, l.y2), 0);
  l = {15, 40, 15, 90};
  ASSERT_EQ(ClipLine(l.x1, l.y1, l.x2, l.y2), 1);
  EXPECT_EQ(l, (Line{15, 40, 15, 40}));
}

}  // namespace
