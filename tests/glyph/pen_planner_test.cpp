// The pen planner: a table of small symbols whose best plans are worked out
// by hand, random small symbols against an exhaustive search of every order
// and direction of their segments, and the check that guards each plan.
#include "glyph/pen_planner.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <ostream>
#include <random>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "glyph/pen_geometry.h"
#include "tests/glyph/record_text.h"
#include "tests/support/case_names.h"

namespace {

using namespace record_text;

// The moves of a plan alone: they are the plan's lifts and travel.
std::string Moves(const Records& records) {
  Records moves;
  for (const SymbolRecord& r : records) {
    if (r.op == OP_MOVE) moves.push_back(r);
  }
  return Text(moves);
}

// Each undirected segment with how often it is drawn, counted here.
std::map<std::pair<std::pair<int, int>, std::pair<int, int>>, int> Drawn(const Records& records) {
  std::map<std::pair<std::pair<int, int>, std::pair<int, int>>, int> drawn;
  std::pair<int, int> pen{0, 0};
  for (const SymbolRecord& r : records) {
    std::pair<int, int> to{r.x, r.y};
    if (r.op != OP_MOVE) ++drawn[std::minmax(pen, to)];
    pen = to;
  }
  return drawn;
}

// --- symbols with plans worked out by hand -------------------------------------------

struct PlanCase {
  const char* name;
  const char* records;
  int result;           // PlanRecords: 1 planned, 0 kept
  const char* moves;    // the plan's moves; "A|B" when either is best
  const char* exactly;  // the whole plan when only one order is best; null: several
  int lifts;
  double travel;
};

std::ostream& operator<<(std::ostream& out, const PlanCase& c) {
  return out << c.name;
}

const double kStarTravel = std::sqrt(10.0) + std::sqrt(89.0);

// The pen starts up at (0, 0); distances are from 3-4-5 triangles where
// they can be.
const PlanCase kPlanCases[] = {
    {"one stroke given backwards", "M 9 4 D 3 4", 1, "M 3 4", "M 3 4 D 9 4", 1, 5},
    {"a closed loop is entered at its point nearest the origin", "M 9 4 D 9 12 D 3 4 D 9 4", 1,
     "M 3 4", nullptr, 1, 5},
    // (3,4) has degree 4: one closed trail draws both loops.
    {"two loops touching are one trail", "M 9 4 D 9 12 D 3 4 D 9 4 M 3 4 D -2 8 D -6 4 D 3 4", 1,
     "M 3 4", nullptr, 1, 5},
    // Four odd tips round a centre of degree 4: two trails. The nearest tip
    // (3,-1) first; the other trail's ends then the two tips closest
    // together, (-2,4) and (3,12), the pen moving from one to the other.
    {"a star with four odd tips", "M 3 4 D 3 12 M 3 4 D 10 4 M 3 4 D 3 -1 M 3 4 D -2 4", 1,
     "M 3 -1 M 3 12|M 3 -1 M -2 4", nullptr, 2, kStarTravel},
    {"strokes given backwards are turned round", "M 9 4 D 3 4 M 9 12 D 9 8", 1, "M 3 4 M 9 8",
     "M 3 4 D 9 4 M 9 8 D 9 12", 2, 9},
    {"a symbol already best is kept as it is", "M 3 4 D 9 4 M 9 8 D 9 12", 0, "M 3 4 M 9 8",
     "M 3 4 D 9 4 M 9 8 D 9 12", 2, 9},
    {"an empty symbol", "", 0, "", "", 0, 0},
    {"lone moves draw nothing and are kept", "M 3 4 M 9 9", 0, "M 3 4 M 9 9", "M 3 4 M 9 9", 0, 0},
    // The line from the origin to (3,4) is part of the drawing, and the
    // plan begins with it as the symbol did: no move to the origin first.
    {"a first record that draws keeps its line from the origin", "D 3 4 M 20 0 D 3 4", 1, "",
     "D 3 4 D 20 0", 1, 0},
    {"a first record that draws, best already, is kept", "D 3 4 D 9 4", 0, "", "D 3 4 D 9 4", 1, 0},
    {"a dot is a piece of its own", "M 9 4 D 3 4 M 0 1 D 0 1", 1, "M 0 1 M 3 4",
     "M 0 1 D 0 1 M 3 4 D 9 4", 2, 1 + std::sqrt(18.0)},
    {"moves that lead nowhere go", "M 5 5 M 3 4 D 9 4 M 0 0 M 20 20", 1, "M 3 4", "M 3 4 D 9 4", 1,
     5},
    {"a segment drawn twice is one closed trail", "M 3 4 D 9 4 M 3 4 D 9 4", 1, "M 3 4",
     "M 3 4 D 9 4 D 3 4", 1, 5},
};

class PlanCaseTest : public ::testing::TestWithParam<PlanCase> {};

TEST_P(PlanCaseTest, GivesTheBestPlan) {
  const PlanCase& c = GetParam();
  Records in = Parse(c.records);
  Records planned;
  ASSERT_EQ(PlanRecords(in.data(), static_cast<int>(in.size()), planned), c.result)
      << Text(planned);
  std::string moves = Moves(planned);
  std::string accepted = std::string("|") + c.moves + "|";
  EXPECT_NE(accepted.find("|" + moves + "|"), std::string::npos) << Text(planned);
  if (c.exactly) {
    EXPECT_EQ(Text(planned), c.exactly);
  }
  EXPECT_EQ(Drawn(planned), Drawn(in));
  PenPath figures = PenPathOf(planned.data(), static_cast<int>(planned.size()));
  EXPECT_EQ(figures.lifts, c.lifts);
  EXPECT_NEAR(figures.travel, c.travel, 1e-9);
  // A plan that replaces the symbol passes the check; a kept symbol need not.
  if (c.result == 1) {
    EXPECT_EQ(CheckPlan(in.data(), static_cast<int>(in.size()), planned), 1);
  }
}

INSTANTIATE_TEST_SUITE_P(Symbols, PlanCaseTest, ::testing::ValuesIn(kPlanCases), PrintedCaseName());

// --- a price on a lift ---------------------------------------------------------------

struct TradeCase {
  const char* name;
  double lift_cost;
  const char* plan;
  int lifts;
  double travel;
};
std::ostream& operator<<(std::ostream& out, const TradeCase& c) {
  return out << c.name;
}

// A line from (0,0) through (10,0) to (20,0) and a dot at (10,5), drawn
// badly. With the least lifts the dot comes after the line, sqrt(125) away;
// cut at (10,0), the pen goes to the dot and back, 10 in all, for a lift
// more: worth it while a lift costs less than sqrt(125) - 10.
const char kLineAndDot[] = "M 20 0 D 10 0 D 0 0 M 10 5 D 10 5";
const TradeCase kTradeCases[] = {
    {"the least lifts first", kLiftsFirst, "M 0 0 D 10 0 D 20 0 M 10 5 D 10 5", 2,
     std::sqrt(125.0)},
    {"a free lift cuts the line at the dot", 0, "M 0 0 D 10 0 M 10 5 D 10 5 M 10 0 D 20 0", 3, 10},
    {"a lift of 1 still pays", 1, "M 0 0 D 10 0 M 10 5 D 10 5 M 10 0 D 20 0", 3, 10},
    {"a lift of 2 does not", 2, "M 0 0 D 10 0 D 20 0 M 10 5 D 10 5", 2, std::sqrt(125.0)},
};

class TradeCaseTest : public ::testing::TestWithParam<TradeCase> {};

TEST_P(TradeCaseTest, GivesTheCheapestPlan) {
  const TradeCase& c = GetParam();
  Records in = Parse(kLineAndDot);
  Records planned;
  ASSERT_EQ(PlanRecords(in.data(), static_cast<int>(in.size()), planned, c.lift_cost), 1);
  EXPECT_EQ(Text(planned), c.plan);
  PenPath figures = PenPathOf(planned.data(), static_cast<int>(planned.size()));
  EXPECT_EQ(figures.lifts, c.lifts);
  EXPECT_NEAR(figures.travel, c.travel, 1e-9);
}

INSTANTIATE_TEST_SUITE_P(LiftCosts, TradeCaseTest, ::testing::ValuesIn(kTradeCases),
                         PrintedCaseName());

// --- against an exhaustive search ------------------------------------------------------

// The best (lifts, travel) over every order and direction of the segments:
// from a point with the pen down, any segment there goes on; or the pen
// lifts, travels to either end of any segment left and draws it.
struct Exhaustive {
  double lift_cost = kLiftsFirst;  // from 0: the least lift_cost x lifts + travel
  std::vector<std::pair<int, int>> points;
  std::vector<std::pair<int, int>> edges;  // point indexes
  std::map<std::pair<unsigned, int>, std::pair<int, double>> known;

  int IndexOf(std::pair<int, int> p) {
    auto found = std::find(points.begin(), points.end(), p);
    if (found != points.end()) return static_cast<int>(found - points.begin());
    points.push_back(p);
    return static_cast<int>(points.size() - 1);
  }
  double Distance(int a, int b) const {
    std::pair<int, int> p = a < 0 ? std::pair<int, int>{0, 0} : points[a];
    return std::hypot(p.first - points[b].first, p.second - points[b].second);
  }
  bool Less(std::pair<int, double> a, std::pair<int, double> b) const {
    if (lift_cost >= 0) {
      return lift_cost * a.first + a.second < lift_cost * b.first + b.second - 1e-9;
    }
    return a.first < b.first || (a.first == b.first && a.second < b.second - 1e-9);
  }
  // `at` -1: the pen up at the origin.
  std::pair<int, double> Best(unsigned used, int at) {
    if (used == (1u << edges.size()) - 1) return {0, 0};
    auto key = std::make_pair(used, at);
    auto found = known.find(key);
    if (found != known.end()) return found->second;
    std::pair<int, double> best{1 << 20, lift_cost >= 0 ? 1e300 : 0};
    for (size_t k = 0; k < edges.size(); ++k) {
      if (used & (1u << k)) continue;
      unsigned now = used | (1u << k);
      for (int way = 0; way < 2; ++way) {
        int from = way ? edges[k].second : edges[k].first;
        int to = way ? edges[k].first : edges[k].second;
        std::pair<int, double> rest = Best(now, to);
        if (from == at) {
          if (Less(rest, best)) best = rest;
        }
        std::pair<int, double> lifted{rest.first + 1, rest.second + Distance(at, from)};
        if (Less(lifted, best)) best = lifted;
      }
    }
    known[key] = best;
    return best;
  }
};

// The search over the segments that `records` draw.
Exhaustive SearchOf(const Records& records, double lift_cost = kLiftsFirst) {
  Exhaustive search;
  search.lift_cost = lift_cost;
  std::pair<int, int> pen{0, 0};
  for (const SymbolRecord& r : records) {
    std::pair<int, int> to{r.x, r.y};
    if (r.op != OP_MOVE) search.edges.push_back({search.IndexOf(pen), search.IndexOf(to)});
    pen = to;
  }
  return search;
}

// A random symbol of 1 to `most` records on a small grid away from the
// origin, so that segments share points, repeat and make dots; one record
// in `move_odds` a move.
Records SmallSymbol(std::mt19937& random, int most, int move_odds) {
  std::uniform_int_distribution<int> coordinate(-2, 3), length(1, most), coin(0, move_odds - 1);
  Records in;
  int count = length(random);
  for (int k = 0; k < count; ++k) {
    in.push_back({static_cast<int8_t>(coordinate(random) * 3 + 1),
                  static_cast<int8_t>(coordinate(random) * 2 + 5),
                  coin(random) == 0 ? OP_MOVE : OP_DRAW});
  }
  return in;
}

// Random symbols of up to 8 segments.
TEST(PlannerSearchTest, PlansAreAsGoodAsTheBestOfEveryOrder) {
  std::mt19937 random(20261224);
  int planned = 0;
  for (int round = 0; round < 300; ++round) {
    Records in = SmallSymbol(random, 12, 3);
    Exhaustive search = SearchOf(in);
    if (search.edges.size() > 8) continue;
    std::pair<int, double> best = search.Best(0, -1);
    Records out;
    int result = PlanRecords(in.data(), static_cast<int>(in.size()), out);
    SCOPED_TRACE(Text(in) + " -> " + Text(out));
    ASSERT_GE(result, 0);
    PenPath figures = PenPathOf(out.data(), static_cast<int>(out.size()));
    EXPECT_EQ(figures.lifts, best.first);
    EXPECT_NEAR(figures.travel, best.second, 1e-9);
    EXPECT_EQ(Drawn(out), Drawn(in));
    if (result == 1) ++planned;
  }
  EXPECT_GT(planned, 100) << "too few symbols could be bettered to show anything";
}

// With a price on a lift, against the best of every order: the planner's
// cuts reach it on all but a few of these symbols.
TEST(PlannerSearchTest, ALiftCostReachesTheBestOfEveryOrderNearlyAlways) {
  std::mt19937 random(20270102);
  int symbols = 0, reached = 0, cut = 0;
  for (int round = 0; round < 400; ++round) {
    Records in = SmallSymbol(random, 13, 4);
    for (double cost : {0.0, 1.0}) {
      Exhaustive search = SearchOf(in, cost);
      if (search.edges.size() > 9 || search.edges.empty()) break;
      std::pair<int, double> best = search.Best(0, -1);
      Records out, least;
      ASSERT_GE(PlanRecords(in.data(), static_cast<int>(in.size()), out, cost), 0);
      ASSERT_GE(PlanRecords(in.data(), static_cast<int>(in.size()), least), 0);
      PenPath figures = PenPathOf(out.data(), static_cast<int>(out.size()));
      PenPath fewest = PenPathOf(least.data(), static_cast<int>(least.size()));
      SCOPED_TRACE(Text(in) + " -> " + Text(out));
      double priced = cost * figures.lifts + figures.travel;
      EXPECT_GE(priced, cost * best.first + best.second - 1e-9);
      ++symbols;
      if (priced <= cost * best.first + best.second + 1e-9) ++reached;

      if (figures.lifts > fewest.lifts) ++cut;
    }
  }
  std::printf("%d symbols: %d at the best, %d with lifts added\n", symbols, reached, cut);
  EXPECT_GE(reached * 100, symbols * 99);
  EXPECT_GT(cut, symbols / 25) << "too few symbols where a lift more pays";
}

// The '5' of Debian's futuram: its least-lift plan travels 17.07 with 3
// lifts. With free lifts, cut where the bowl's curves meet and its trails
// paired again, 9.89 with 5; a cut tried on its own, the trails kept as
// they were, reached no better than 15.41 with 4. With a lift at 2.5 a
// plan of 4 lifts costs least.
TEST(PlannerSearchTest, FreeLiftsPairTheTrailsAgainAroundACut) {
  Records in = Parse(
      "M -5 21 D -6 12 M -4 20 D -5 13 M -5 21 D 5 21 D 5 20 M -4 20 D 5 20 M -5 13 D -2 14 "
      "D 1 14 D 4 13 D 6 11 D 7 8 D 7 6 D 6 3 D 4 1 D 1 0 D -2 0 D -5 1 D -6 2 D -7 4 D -6 4 "
      "M -6 12 D -5 12 D -3 13 D 1 13 D 4 12 D 6 9 M 2 13 D 5 11 D 6 8 D 6 6 D 5 3 D 2 1 "
      "M 6 5 D 4 2 D 1 1 D -2 1 D -5 2 D -6 4 M -3 1 D -6 3");
  struct {
    double lift_cost;
    int lifts;
    double travel;
  } const cases[] = {{kLiftsFirst, 3, 17.065}, {0, 5, 9.886}, {2.5, 4, 12.055}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.lift_cost);
    Records out;
    ASSERT_EQ(PlanRecords(in.data(), static_cast<int>(in.size()), out, c.lift_cost), 1);
    PenPath figures = PenPathOf(out.data(), static_cast<int>(out.size()));
    EXPECT_EQ(figures.lifts, c.lifts);
    EXPECT_NEAR(figures.travel, c.travel, 5e-4);
    EXPECT_EQ(Drawn(out), Drawn(in));
  }
}

// With a price on a lift, a plan never costs more than the symbol did, nor
// more than the plan with the least lifts: the same segments, cheaper or as
// cheap, whatever the price.
TEST(PlannerSearchTest, ALiftCostNeverCostsMoreThanTheLeastLifts) {
  std::mt19937 random(99);
  std::uniform_int_distribution<int> coordinate(-6, 6), length(1, 40), coin(0, 2);
  int traded = 0;
  for (int round = 0; round < 200; ++round) {
    Records in;
    int count = length(random);
    for (int k = 0; k < count; ++k) {
      in.push_back({static_cast<int8_t>(coordinate(random) * 3),
                    static_cast<int8_t>(coordinate(random) * 3),
                    coin(random) == 0 ? OP_MOVE : OP_DRAW});
    }
    Records least;
    ASSERT_GE(PlanRecords(in.data(), static_cast<int>(in.size()), least), 0);
    PenPath before = PenPathOf(in.data(), static_cast<int>(in.size()));
    PenPath first = PenPathOf(least.data(), static_cast<int>(least.size()));
    for (double cost : {0.0, 1.5, 6.0}) {
      Records out;
      SCOPED_TRACE(Text(in) + " at " + std::to_string(cost));
      ASSERT_GE(PlanRecords(in.data(), static_cast<int>(in.size()), out, cost), 0);
      PenPath after = PenPathOf(out.data(), static_cast<int>(out.size()));
      EXPECT_EQ(Drawn(out), Drawn(in));
      EXPECT_LE(out.size(), 127u);
      EXPECT_LE(cost * after.lifts + after.travel, cost * before.lifts + before.travel + 1e-9);
      EXPECT_LE(cost * after.lifts + after.travel, cost * first.lifts + first.travel + 1e-9);
      if (after.lifts > first.lifts) ++traded;
    }
  }
  EXPECT_GT(traded, 8) << "too few symbols where a lift more pays";
}

// Symbols with many pieces take the local search; they still get the least
// lifts, the same segments, and never more travel than they had.
TEST(PlannerSearchTest, LargeSymbolsStillGetTheLeastLifts) {
  // 63 segments with 126 different ends: 63 pieces, 63 lifts at least.
  std::vector<std::pair<int, int>> grid;
  for (int x = -40; x <= 40; x += 4) {
    for (int y = -40; y <= 40; y += 4) grid.push_back({x, y});
  }
  std::mt19937 random(7);
  PenPlanner planner;
  for (int round = 0; round < 20; ++round) {
    std::shuffle(grid.begin(), grid.end(), random);
    Records in;
    for (int k = 0; k < 126; ++k) {
      in.push_back({static_cast<int8_t>(grid[k].first), static_cast<int8_t>(grid[k].second),
                    k % 2 == 0 ? OP_MOVE : OP_DRAW});
    }
    Records out;
    ASSERT_EQ(planner.Plan(in.data(), static_cast<int>(in.size()), out), 1);
    EXPECT_EQ(Drawn(out), Drawn(in));
    PenPath before = PenPathOf(in.data(), static_cast<int>(in.size()));
    PenPath after = PenPathOf(out.data(), static_cast<int>(out.size()));
    EXPECT_EQ(after.lifts, 63);
    EXPECT_LT(after.travel, before.travel / 2) << "random order is far from a good one";
  }
  EXPECT_EQ(planner.counts().heuristic, 20);
}

// Rows of parallel strokes, each 10 long and 2 from the next, the nearest
// end 2 from the origin, given in a scrambled order and direction: every
// move is at least 2 (no two ends are nearer), so the zigzag of 2 a stroke
// is the best there is. Up to 27 strokes, the rows of triplex bold letters,
// the exact search finishes; beyond, the local search still finds it.
struct StrokesCase {
  const char* name;
  int strokes;
  int exact;  // 1: solved by the exact search
};
std::ostream& operator<<(std::ostream& out, const StrokesCase& c) {
  return out << c.name;
}
const StrokesCase kStrokesCases[] = {
    {"four strokes", 4, 1},    {"ten strokes", 10, 1},          {"sixteen strokes", 16, 1},
    {"twenty strokes", 20, 1}, {"twenty-seven strokes", 27, 1}, {"forty strokes", 40, 0},
};

class StrokesTest : public ::testing::TestWithParam<StrokesCase> {};

TEST_P(StrokesTest, TheZigzagIsFound) {
  const StrokesCase& c = GetParam();
  Records in;
  std::mt19937 random(static_cast<unsigned>(c.strokes));
  std::vector<int> order(c.strokes);
  for (int k = 0; k < c.strokes; ++k) order[k] = k;
  std::shuffle(order.begin(), order.end(), random);
  for (int k : order) {
    int x = 2 + 2 * k - 60;
    bool up = random() % 2 == 0;
    in.push_back({static_cast<int8_t>(x), static_cast<int8_t>(up ? 0 : 10), OP_MOVE});
    in.push_back({static_cast<int8_t>(x), static_cast<int8_t>(up ? 10 : 0), OP_DRAW});
  }
  // The origin 2 left of the first stroke's foot.
  for (SymbolRecord& r : in) r.x = static_cast<int8_t>(r.x + 60);
  PenPlanner planner;
  Records out;
  ASSERT_EQ(planner.Plan(in.data(), static_cast<int>(in.size()), out), 1);
  EXPECT_EQ(Drawn(out), Drawn(in));
  EXPECT_EQ(CheckPlan(in.data(), static_cast<int>(in.size()), out), 1);
  PenPath figures = PenPathOf(out.data(), static_cast<int>(out.size()));
  EXPECT_EQ(figures.lifts, c.strokes);
  EXPECT_NEAR(figures.travel, 2.0 * c.strokes, 1e-9);
  EXPECT_EQ(planner.counts().exact, c.exact);
  EXPECT_EQ(planner.counts().heuristic, 1 - c.exact);
}

INSTANTIATE_TEST_SUITE_P(Rows, StrokesTest, ::testing::ValuesIn(kStrokesCases), PrintedCaseName());

// The same symbol planned twice, by one planner and by a new one, gives the
// same records: the tables kept between symbols change nothing.
TEST(PlannerSearchTest, PlansAreTheSameEachTime) {
  std::mt19937 random(4242);
  std::uniform_int_distribution<int> coordinate(-8, 8), coin(0, 2);
  PenPlanner kept;
  for (int round = 0; round < 40; ++round) {
    Records in;
    for (int k = 0; k < 60; ++k) {
      in.push_back({static_cast<int8_t>(coordinate(random) * 2),
                    static_cast<int8_t>(coordinate(random) * 2),
                    coin(random) == 0 ? OP_MOVE : OP_DRAW});
    }
    for (double cost : {kLiftsFirst, 0.0}) {
      Records first, second;
      kept.Plan(in.data(), static_cast<int>(in.size()), first, cost);
      PlanRecords(in.data(), static_cast<int>(in.size()), second, cost);
      EXPECT_EQ(Text(first), Text(second)) << Text(in);
    }
  }
}

// --- the check ------------------------------------------------------------------------

struct CheckCase {
  const char* name;
  const char* plan;
  int ok;
};
std::ostream& operator<<(std::ostream& out, const CheckCase& c) {
  return out << c.name;
}

// Against "M 3 4 D 9 4 D 9 12": what a plan may and may not be.
const CheckCase kCheckCases[] = {
    {"the same segments the other way", "M 9 12 D 9 4 D 3 4", 1},
    {"the same segments as two strokes", "M 9 4 D 3 4 M 9 4 D 9 12", 1},
    {"a segment lost", "M 3 4 D 9 4", 0},
    {"a segment doubled", "M 3 4 D 9 4 D 9 12 D 9 4", 0},
    {"another segment", "M 3 4 D 9 4 D 9 11", 0},
    {"a first record that draws", "D 3 4 D 9 4 D 9 12", 0},
};

class CheckPlanTest : public ::testing::TestWithParam<CheckCase> {};

TEST_P(CheckPlanTest, AcceptsOnlyTheSameDrawing) {
  Records in = Parse("M 3 4 D 9 4 D 9 12");
  Records plan = Parse(GetParam().plan);
  EXPECT_EQ(CheckPlan(in.data(), static_cast<int>(in.size()), plan), GetParam().ok);
}

INSTANTIATE_TEST_SUITE_P(Plans, CheckPlanTest, ::testing::ValuesIn(kCheckCases), PrintedCaseName());

// A full symbol that begins with a draw is planned beginning with that
// draw: the better order fits its 127 records as the symbol does.
TEST(CheckPlanTest, AFullSymbolThatBeganWithADrawIsPlannedBeginningWithIt) {
  Records in = FullWithFirstDraw();
  ASSERT_EQ(in.size(), 127u);
  Records out;
  ASSERT_EQ(PlanRecords(in.data(), static_cast<int>(in.size()), out), 1);
  EXPECT_EQ(out.size(), 127u);
  EXPECT_EQ(Text({out[0]}), "D 1 0");
  EXPECT_EQ(Drawn(out), Drawn(in));
  PenPath before = PenPathOf(in.data(), static_cast<int>(in.size()));
  PenPath after = PenPathOf(out.data(), static_cast<int>(out.size()));
  EXPECT_EQ(after.lifts, before.lifts);
  EXPECT_LT(after.travel, before.travel);
}

// The check holds every plan to 127 records, and to a move first unless the
// symbol began with a draw.
TEST(CheckPlanTest, HoldsPlansToTheRecordsAndTheFirstDrawOfTheSymbol) {
  Records full = FullWithFirstDraw();
  Records longer = full;
  longer.insert(longer.begin(), {0, 0, OP_MOVE});
  EXPECT_EQ(CheckPlan(full.data(), static_cast<int>(full.size()), longer), 0)
      << "128 records are refused";
  Records moved = Parse("M 0 0 D 3 4");
  EXPECT_EQ(CheckPlan(moved.data(), 2, Parse("D 3 4")), 0)
      << "a symbol that began with a move is planned with one";
  Records drew = Parse("D 3 4");
  EXPECT_EQ(CheckPlan(drew.data(), 1, Parse("D 3 4")), 1);
  EXPECT_EQ(CheckPlan(drew.data(), 1, Parse("M 0 0 D 3 4")), 1);
}

}  // namespace
