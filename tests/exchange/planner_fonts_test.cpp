// The pen planner on Debian's Hershey fonts: every symbol of the 35 sets
// the 32 fonts give, planned, must draw the same segments (counted here
// apart from the planner's own check), with the least lifts possible, at
// most 127 records, and in every set no more pen-up travel than a careful
// reference plan's (tests/data/hershey-best-plans.tsv).
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "exchange/exchange.h"
#include "glyph/pen_planner.h"
#include "tests/exchange/hershey_fonts.h"
#include "tests/exchange/packages.h"

namespace {

std::string ReadText(const std::string& name) {
  std::ifstream file(name, std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

// Each drawn segment with its ends as four numbers, the smaller end first,
// and how often it is drawn: read straight from the records, a draw being
// any op-code but a move, from the pen's point that starts at the origin.
std::map<std::vector<int>, int> SegmentCounts(const std::vector<SymbolRecord>& records) {
  std::map<std::vector<int>, int> counts;
  int x = 0, y = 0;
  for (const SymbolRecord& record : records) {
    if (record.op != OP_MOVE) {
      std::pair<int, int> a{x, y}, b{record.x, record.y};
      if (b < a) std::swap(a, b);
      ++counts[{a.first, a.second, b.first, b.second}];
    }
    x = record.x;
    y = record.y;
  }
  return counts;
}

// A set's line of tests/data/hershey-best-plans.tsv.
struct ReferencePlan {
  int symbols = 0, exact_symbols = 0, least_lifts = 0, free_lifts = 0;
  double best_travel = 0, free_travel = 0;
};

// By set name (the font's name in capitals, and 2 or 3 after it for the
// second and third set of a font of more than 96 symbols).
std::map<std::string, ReferencePlan> ReadReference() {
  std::map<std::string, ReferencePlan> plans;
  std::ifstream file(std::string(GLY_TEST_DATA) + "/hershey-best-plans.tsv");
  std::string line;
  while (std::getline(file, line)) {
    if (line.empty() || line[0] == '#' || line.rfind("set\t", 0) == 0) continue;
    std::istringstream fields(line);
    std::string name;
    ReferencePlan plan;
    fields >> name >> plan.symbols >> plan.exact_symbols >> plan.least_lifts >> plan.best_travel >>
        plan.free_lifts >> plan.free_travel;
    if (fields) plans[name] = plan;
  }
  return plans;
}

// The reference's name of a set: "timesrb.jhf:1" is TIMESRB, "japanese.jhf:97"
// JAPANESE2.
std::string ReferenceName(const std::string& file, int first) {
  std::string name = std::filesystem::path(file).stem().string();
  for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  if (first > 1) name += std::to_string(1 + (first - 1) / 96);
  return name;
}

// Travel is summed in another order here than in the reference: this much
// room in a set's total.
constexpr double kTravelRoom = 1e-3;

struct PlannedSet {
  std::string name;
  std::string reference;  // its name in the reference
  GlyphSet before, after;
  GlyphSet free_lifts;  // planned with a lift costing nothing
};

// Plans every glyph; 0 with `error` set when a plan failed its check.
int PlanSet(const std::string& name, GlyphSet& glyphs, PenPlanner& planner, double lift_cost,
            std::string& error) {
  for (Glyph& glyph : glyphs) {
    std::vector<SymbolRecord> planned;
    int result = planner.Plan(glyph.records.data(), static_cast<int>(glyph.records.size()), planned,
                              lift_cost);
    if (result < 0) {
      error = name + " code " + std::to_string(glyph.code) + ": the plan failed";
      return 0;
    }
    glyph.records = planned;
  }
  return 1;
}

class PlannerFontsTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    sets_ = new std::vector<PlannedSet>;
    error_ = new std::string;
    std::vector<std::string> files = HersheyFontFiles(*error_);
    if (files.empty()) return;
    PenPlanner least, free;
    for (const std::string& file : files) {
      std::string text = ReadText(file);
      int lines = static_cast<int>(std::count(text.begin(), text.end(), '\n'));
      if (!text.empty() && text.back() != '\n') ++lines;
      for (int first = 1; first <= lines; first += 96) {
        PlannedSet set;
        set.name = std::filesystem::path(file).filename().string() + ":" + std::to_string(first);
        set.reference = ReferenceName(file, first);
        std::string why;
        if (!ReadJhf(text, file.c_str(), first, set.before, why)) {
          *error_ = set.name + ": " + why;
          return;
        }
        set.after = set.before;
        auto start = std::chrono::steady_clock::now();
        if (!PlanSet(set.name, set.after, least, kLiftsFirst, *error_)) return;
        seconds_ += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        set.free_lifts = set.before;
        if (!PlanSet(set.name, set.free_lifts, free, 0, *error_)) return;
        sets_->push_back(set);
      }
    }
    counts_ = least.counts();
  }
  static void TearDownTestSuite() {
    delete sets_;
    delete error_;
    sets_ = nullptr;
    error_ = nullptr;
  }
  void SetUp() override {
    SKIP_WITHOUT(GLY_HAVE_HERSHEY_FONTS, "hershey-fonts-data");
    ASSERT_TRUE(error_->empty()) << *error_;
  }

  static std::vector<PlannedSet>* sets_;
  static std::string* error_;
  static double seconds_;
  static PlannerCounts counts_;  // of the plans with the least lifts
};
std::vector<PlannedSet>* PlannerFontsTest::sets_ = nullptr;
std::string* PlannerFontsTest::error_ = nullptr;
double PlannerFontsTest::seconds_ = 0;
PlannerCounts PlannerFontsTest::counts_;

TEST_F(PlannerFontsTest, EverySymbolDrawsTheSameSegmentsInAtMost127Records) {
  ASSERT_EQ(sets_->size(), 35u);
  for (const PlannedSet& set : *sets_) {
    for (const GlyphSet* planned : {&set.after, &set.free_lifts}) {
      ASSERT_EQ(planned->size(), set.before.size());
      for (size_t k = 0; k < set.before.size(); ++k) {
        const Glyph& before = set.before[k];
        const Glyph& after = (*planned)[k];
        SCOPED_TRACE(set.name + " code " + std::to_string(before.code));
        EXPECT_EQ(SegmentCounts(after.records), SegmentCounts(before.records));
        EXPECT_LE(after.records.size(), 127u);
        if (!after.records.empty()) {
          EXPECT_EQ(after.records[0].op, OP_MOVE);
        }
        EXPECT_EQ(after.left, before.left);
        EXPECT_EQ(after.right, before.right);
      }
    }
  }
}

// Never worse than the symbol as it stands, and always the least lifts.
TEST_F(PlannerFontsTest, EverySymbolHasTheLeastLiftsAndNoMoreTravel) {
  for (const PlannedSet& set : *sets_) {
    for (size_t k = 0; k < set.before.size(); ++k) {
      PlotFigures before = FiguresOf(set.before[k]);
      PlotFigures after = FiguresOf(set.after[k]);
      SCOPED_TRACE(set.name + " code " + std::to_string(set.before[k].code));
      EXPECT_EQ(after.lifts, before.min_lifts);
      EXPECT_LE(after.pen_up, before.pen_up + 1e-9);
      EXPECT_DOUBLE_EQ(after.pen_down, before.pen_down);
    }
  }
}

// Set by set, the least lifts and no more travel than the reference plan
// with the least lifts.
TEST_F(PlannerFontsTest, EverySetIsNoWorseThanTheReferencePlan) {
  std::map<std::string, ReferencePlan> reference = ReadReference();
  ASSERT_EQ(reference.size(), 35u) << "tests/data/hershey-best-plans.tsv";
  for (const PlannedSet& set : *sets_) {
    SCOPED_TRACE(set.name + " (" + set.reference + ")");
    auto found = reference.find(set.reference);
    ASSERT_NE(found, reference.end());
    const ReferencePlan& plan = found->second;
    SetFigures after = FiguresOfSet(set.after);
    EXPECT_EQ(static_cast<int>(set.after.size()), plan.symbols);
    EXPECT_EQ(after.total.lifts, plan.least_lifts);
    EXPECT_EQ(after.total.min_lifts, plan.least_lifts);
    EXPECT_LE(after.total.pen_up, plan.best_travel + kTravelRoom);
  }
}

// The sums for the README's table: the least lifts exactly, and the travel
// no more than the reference plan's 46,028.
TEST_F(PlannerFontsTest, TotalsReachTheReferencePlan) {
  PlotFigures total;
  for (const PlannedSet& set : *sets_) {
    SetFigures after = FiguresOfSet(set.after);
    total.records += after.total.records;
    total.lifts += after.total.lifts;
    total.pen_up += after.total.pen_up;
    total.min_lifts += after.total.min_lifts;
  }
  std::printf(
      "planned: %d records, %d lifts, pen-up %.1f, least %d; %d exact, %d by local "
      "search, %.3f s\n",
      total.records, total.lifts, total.pen_up, total.min_lifts, counts_.exact, counts_.heuristic,
      seconds_);
  EXPECT_EQ(total.lifts, 11323);
  EXPECT_EQ(total.min_lifts, 11323);
  EXPECT_LE(total.pen_up, 46028);
}

// A lift that costs nothing: more lifts, less travel, never more travel in
// any symbol than it had, and no lift that goes nowhere; in all no more
// travel than the reference's free-lift plan (44,221).
TEST_F(PlannerFontsTest, FreeLiftsTradeLiftsForTravel) {
  std::map<std::string, ReferencePlan> reference = ReadReference();
  PlotFigures total;
  double reference_travel = 0;
  for (const PlannedSet& set : *sets_) {
    auto found = reference.find(set.reference);
    ASSERT_NE(found, reference.end()) << set.reference;
    reference_travel += found->second.free_travel;
    for (size_t k = 0; k < set.before.size(); ++k) {
      SCOPED_TRACE(set.name + " code " + std::to_string(set.before[k].code));
      PlotFigures before = FiguresOf(set.before[k]);
      PlotFigures after = FiguresOf(set.free_lifts[k]);
      EXPECT_LE(after.pen_up, before.pen_up + 1e-9);
      const std::vector<SymbolRecord>& records = set.free_lifts[k].records;
      for (size_t r = 1; r < records.size(); ++r) {
        bool nowhere = records[r].op == OP_MOVE && records[r].x == records[r - 1].x &&
                       records[r].y == records[r - 1].y;
        EXPECT_FALSE(nowhere) << "record " << r;
      }
      total.lifts += after.lifts;
      total.pen_up += after.pen_up;
    }
  }
  std::printf("planned with free lifts: %d lifts, pen-up %.1f (the reference's %.1f)\n",
              total.lifts, total.pen_up, reference_travel);
  EXPECT_GT(total.lifts, 11323);
  EXPECT_NEAR(reference_travel, 44220.874, 1e-3);
  EXPECT_LE(total.pen_up, reference_travel);
}

}  // namespace
