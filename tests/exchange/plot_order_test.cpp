// The order of a drawing's strokes for the pen: which ends are joined, the
// segments drawn kept to the bit, the same plan every time, and less pen-up
// travel on a page of prose than a greedy order improved by reversals,
// measured here by an implementation of the test's own.
#include "exchange/plot_order.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <iterator>
#include <limits>
#include <ostream>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "exchange/exchange.h"
#include "tests/exchange/greedy_order.h"
#include "tests/exchange/packages.h"
#include "tests/support/case_names.h"
#include "tests/support/harness.h"

namespace {

using Bits = std::pair<uint64_t, uint64_t>;

Bits BitsOf(const PlotPoint& p) {
  return {std::bit_cast<uint64_t>(p.x), std::bit_cast<uint64_t>(p.y)};
}

// What a drawing draws, to the bit: its segments without their direction
// (each pair of points, the lower first) and its dots, sorted.
struct Drawn {
  std::vector<std::pair<Bits, Bits>> segments;
  std::vector<Bits> dots;
  bool operator==(const Drawn&) const = default;
};
void PrintTo(const Drawn& drawn, std::ostream* out) {
  *out << drawn.segments.size() << " segments and " << drawn.dots.size() << " dots";
}

// Every point of every stroke, in order, to the bit.
std::vector<std::vector<Bits>> PointsOf(const std::vector<PlotStroke>& strokes) {
  std::vector<std::vector<Bits>> points;
  for (const PlotStroke& stroke : strokes) {
    points.emplace_back();
    for (const PlotPoint& p : stroke) points.back().push_back(BitsOf(p));
  }
  return points;
}

Drawn DrawnBy(const std::vector<PlotStroke>& strokes) {
  Drawn drawn;
  for (const PlotStroke& stroke : strokes) {
    if (stroke.size() == 1) drawn.dots.push_back(BitsOf(stroke[0]));
    for (size_t k = 1; k < stroke.size(); ++k) {
      Bits a = BitsOf(stroke[k - 1]), b = BitsOf(stroke[k]);
      drawn.segments.push_back(std::minmax(a, b));
    }
  }
  std::sort(drawn.segments.begin(), drawn.segments.end());
  std::sort(drawn.dots.begin(), drawn.dots.end());
  return drawn;
}

// The segments of `after` that `before` does not draw, taken out of it.
std::vector<std::pair<Bits, Bits>> Added(const Drawn& before, Drawn& after) {
  std::vector<std::pair<Bits, Bits>> added, kept;
  std::set_difference(after.segments.begin(), after.segments.end(), before.segments.begin(),
                      before.segments.end(), std::back_inserter(added));
  std::set_difference(after.segments.begin(), after.segments.end(), added.begin(), added.end(),
                      std::back_inserter(kept));
  after.segments = kept;
  return added;
}

std::vector<PlotStroke> Planned(std::vector<PlotStroke> strokes, PlotPoint start = {0, 0},
                                PlotPoint end = {0, 0}) {
  PlanStrokeOrder(strokes, start, end);
  return strokes;
}

// --- joining ---------------------------------------------------------------------

struct JoinCase {
  const char* name;
  std::vector<PlotStroke> strokes;
  std::vector<size_t> sizes;  // the points of each run, sorted
  int closed;                 // runs whose last point is their first
  int gaps;                   // segments drawn between ends that meet but differ
};
std::ostream& operator<<(std::ostream& out, const JoinCase& c) {
  return out << c.name;
}

// Strokes out from (0, 0) in every direction: more ends at one point than
// any list of the ends near an end holds.
std::vector<PlotStroke> Star(int strokes) {
  std::vector<PlotStroke> star;
  for (int s = 0; s < strokes; ++s) {
    double angle = 2 * M_PI * s / strokes;
    star.push_back({{0, 0}, {10 * std::cos(angle), 10 * std::sin(angle)}});
  }
  return star;
}

const JoinCase kJoinCases[] = {
    {"end to start", {{{0, 0}, {10, 0}}, {{10, 0}, {10, 10}}}, {3}, 0, 0},
    {"end to end", {{{0, 0}, {10, 0}}, {{10, 10}, {10, 0}}}, {3}, 0, 0},
    {"start to start", {{{10, 0}, {0, 0}}, {{10, 0}, {10, 10}}}, {3}, 0, 0},
    {"start to end", {{{10, 0}, {10, 10}}, {{0, 0}, {10, 0}}}, {3}, 0, 0},
    // 0.00085 mm apart: joined, both points kept.
    {"within the distance", {{{0, 0}, {10, 0}}, {{10.0006, 0.0006}, {10, 10}}}, {4}, 0, 1},
    {"just beyond it", {{{0, 0}, {10, 0}}, {{10.0011, 0}, {10, 10}}}, {2, 2}, 0, 0},
    // 0.0008 each way is 0.00113 mm.
    {"just beyond it aslant", {{{0, 0}, {10, 0}}, {{10.0008, 0.0008}, {10, 10}}}, {2, 2}, 0, 0},
    {"three at one point", {{{0, 0}, {5, 5}}, {{5, 5}, {10, 0}}, {{5, 5}, {5, 10}}}, {2, 3}, 0, 0},
    {"a ring of strokes",
     {{{0, 0}, {10, 0}}, {{10, 0}, {10, 10}}, {{0, 10}, {10, 10}}, {{0, 10}, {0, 0}}},
     {5},
     1,
     0},
    {"a stroke that closes", {{{0, 0}, {4, 0}, {0, 3}, {0, 0}}}, {4}, 1, 0},
    {"a dot at a stroke's end", {{{5, 5}}, {{5, 5}, {6, 6}}}, {1, 2}, 0, 0},
    {"two dots at one point", {{{5, 5}}, {{5, 5}}}, {1, 1}, 0, 0},
    // Two by two, through the middle, and one left over.
    {"a star of 41 strokes", Star(41),
     [] {
       std::vector<size_t> sizes(20, 3);
       sizes.insert(sizes.begin(), 2);
       return sizes;
     }(),
     0, 0},
};

class Joining : public ::testing::TestWithParam<JoinCase> {};

TEST_P(Joining, JoinsTheEndsThatMeet) {
  const JoinCase& c = GetParam();
  std::vector<PlotStroke> runs = Planned(c.strokes);
  std::vector<size_t> sizes;
  int closed = 0;
  for (const PlotStroke& run : runs) {
    sizes.push_back(run.size());
    closed += run.size() >= 3 && BitsOf(run.front()) == BitsOf(run.back());
  }
  std::sort(sizes.begin(), sizes.end());
  EXPECT_EQ(sizes, c.sizes);
  EXPECT_EQ(closed, c.closed);
  Drawn before = DrawnBy(c.strokes), after = DrawnBy(runs);
  std::vector<std::pair<Bits, Bits>> added = Added(before, after);
  EXPECT_EQ(after, before);
  EXPECT_EQ(static_cast<int>(added.size()), c.gaps);
}

INSTANTIATE_TEST_SUITE_P(Cases, Joining, ::testing::ValuesIn(kJoinCases), PrintedCaseName());

// --- what is drawn, and the same plan each time --------------------------------------

// Strokes on a 0.5 mm lattice, so that ends meet exactly: many begin or end
// where another did (joins, several ends at a point, rings), some are dots,
// some have segments of no length, some are drawn twice.
std::vector<PlotStroke> RandomDrawing(uint32_t seed, int count) {
  std::mt19937 random(seed);
  auto lattice = [&]() { return PlotPoint{(random() % 200) * 0.5, (random() % 200) * 0.5}; };
  std::vector<PlotPoint> ends{lattice()};
  std::vector<PlotStroke> strokes;
  for (int s = 0; s < count; ++s) {
    if (random() % 8 == 0 && !strokes.empty()) {
      strokes.push_back(strokes[random() % strokes.size()]);
      continue;
    }
    PlotStroke stroke{random() % 2 ? ends[random() % ends.size()] : lattice()};
    size_t points = random() % 10 == 0 ? 1 : 2 + random() % 4;
    while (stroke.size() < points) {
      PlotPoint p = stroke.back();
      switch (random() % 6) {
        case 0:
          break;  // no length
        case 1:
          p = ends[random() % ends.size()];
          break;
        default:
          p.x += (static_cast<int>(random() % 21) - 10) * 0.5;
          p.y += (static_cast<int>(random() % 21) - 10) * 0.5;
      }
      stroke.push_back(p);
    }
    ends.push_back(stroke.front());
    ends.push_back(stroke.back());
    strokes.push_back(stroke);
  }
  return strokes;
}

TEST(PlanStrokeOrder, DrawsTheSameSegmentsTheSameWayEachTime) {
  const struct {
    uint32_t seed;
    int strokes;
    PlotPoint start, end;
  } cases[] = {
      {1, 10, {0, 0}, {0, 0}},
      {2, 300, {0, 0}, {0, 0}},
      {3, 300, {-20, 150}, {120, -30}},
      {4, 2000, {50, 50}, {0, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("seed " + std::to_string(c.seed));
    std::vector<PlotStroke> strokes = RandomDrawing(c.seed, c.strokes);
    std::vector<PlotStroke> plan = Planned(strokes, c.start, c.end);
    EXPECT_EQ(DrawnBy(plan), DrawnBy(strokes));
    EXPECT_LE(plan.size(), strokes.size());
    EXPECT_LT(PenUpTravel(plan, c.start, c.end), PenUpTravel(strokes, c.start, c.end));
    EXPECT_TRUE(PointsOf(Planned(strokes, c.start, c.end)) == PointsOf(plan));
  }
}

TEST(PlanStrokeOrder, GoesFromTheStartAndEndsNearTheEnd) {
  // Three upright lines: from the right to the left.
  std::vector<PlotStroke> strokes = {{{0, 0}, {0, 10}}, {{100, 0}, {100, 10}}, {{50, 0}, {50, 10}}};
  std::vector<PlotStroke> plan = Planned(strokes, {100, -5}, {0, -5});
  ASSERT_EQ(plan.size(), 3u);
  EXPECT_EQ(plan[0][0].x, 100);
  EXPECT_EQ(plan[1][0].x, 50);
  EXPECT_EQ(plan[2][0].x, 0);
  // Up the first, down the second, and down the last, to end beneath it.
  EXPECT_DOUBLE_EQ(PenUpTravel(plan, {100, -5}, {0, -5}), 5 + 50 + std::hypot(50, 10) + 5);
}

TEST(PlanStrokeOrder, OnlyJoinsADrawingThatIsNotAllNumbers) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  std::vector<PlotStroke> strokes = {{{5, 0}, {6, 0}}, {{0, 0}, {1, 0}}, {}, {{1, 0}, {nan, 1}}};
  std::vector<PlotStroke> plan = Planned(strokes, {9, 9}, {9, 9});
  ASSERT_EQ(plan.size(), 3u);
  EXPECT_EQ(plan[0].size(), 2u);  // in the order given
  EXPECT_EQ(plan[1].size(), 3u);
  EXPECT_TRUE(plan[2].empty());  // left for the writers to refuse
  EXPECT_EQ(DrawnBy(plan), DrawnBy(strokes));
}

TEST(PenUpTravel, CountsFromTheStartBetweenStrokesAndToTheEnd) {
  std::vector<PlotStroke> strokes = {{{3, 4}, {6, 4}}, {}, {{6, 8}}, {{9, 12}, {0, 0}}};
  EXPECT_DOUBLE_EQ(PenUpTravel(strokes, {0, 0}, {0, -2}), 5 + 4 + 5 + 2);
  EXPECT_DOUBLE_EQ(PenUpTravel({}, {0, 0}, {3, 4}), 5);
}

// --- a page of prose ----------------------------------------------------------------

TEST(PlanStrokeOrder, TravelsLessOnProseThanAGreedyOrderReversedInStretches) {
  SKIP_WITHOUT(GLY_HAVE_HERSHEY_FONTS, "hershey-fonts-data");
  const char* font = "/usr/share/hershey-fonts/futural.jhf";
  GlyphSet glyphs;
  std::string error;
  ASSERT_EQ(ReadJhf(ReadFile(font), font, 1, glyphs, error), 1) << error;
  PlotOptions options;
  options.have_text = true;
  options.text = ReadFile(std::string(GLY_SOURCE_DIR) + "/tests/data/prose.txt");
  options.height_mm = 10;
  options.order = ORDER_STORED;  // as the symbols store them, to be planned here
  ASSERT_FALSE(options.text.empty());
  Drawing drawing;
  ASSERT_EQ(LayoutDrawing(glyphs, options, drawing, error), 1) << error;

  const PlotPoint origin{0, 0};
  std::vector<PlotStroke> greedy = greedy::NearestEndOrder(drawing.strokes, origin);
  double greedy_mm = PenUpTravel(greedy, origin, origin);
  greedy::ReverseStretches(greedy, origin, origin, 60);
  double reversed_mm = PenUpTravel(greedy, origin, origin);
  std::vector<PlotStroke> plan = Planned(drawing.strokes);
  double stored_mm = PenUpTravel(drawing.strokes, origin, origin);
  double plan_mm = PenUpTravel(plan, origin, origin);

  char figures[200];
  std::snprintf(figures, sizeof figures,
                "%zu strokes, pen-up mm: stored %.0f, greedy %.0f, greedy and 2-opt %.0f, "
                "plan %.0f (%zu runs)",
                drawing.strokes.size(), stored_mm, greedy_mm, reversed_mm, plan_mm, plan.size());
  RecordProperty("pen_up_mm", figures);
  std::printf("%s\n", figures);
  EXPECT_LT(plan_mm, reversed_mm);
  EXPECT_LT(plan_mm, 18000);
  EXPECT_EQ(DrawnBy(plan), DrawnBy(drawing.strokes));
  EXPECT_TRUE(PointsOf(Planned(drawing.strokes)) == PointsOf(plan));
}

}  // namespace
