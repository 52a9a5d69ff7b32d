// The plot figures: a table of small symbols whose figures are worked out by
// hand below, the least lifts against an exhaustive search on random
// symbols, the table and JSON forms against golden files (the JSON read back
// by a strict parser), and Debian's Hershey fonts, whose figures must agree
// with one another and stay as they are where the optimizer may not change
// them.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <ostream>
#include <random>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "exchange/exchange.h"
#include "glyph/symbol_text.h"
#include "symset/symbol_set.h"
#include "tests/exchange/hershey_fonts.h"
#include "tests/exchange/packages.h"
#include "tests/support/case_names.h"

namespace {

// A glyph of code 65 from the records of the set's text form ("M 3 4 D 9 4").
Glyph GlyphOf(const std::string& records, int code = 65) {
  GlyphSet glyphs;
  std::string error;
  std::string text = std::to_string(code) + " -5 5 : " + records + "\n";
  EXPECT_EQ(ReadSymbolText(text, "case", glyphs, error), 1) << error;
  EXPECT_EQ(glyphs.size(), 1u);
  return glyphs.empty() ? Glyph{} : glyphs[0];
}

void ExpectSameFigures(const PlotFigures& actual, const PlotFigures& expected) {
  EXPECT_EQ(actual.records, expected.records);
  EXPECT_EQ(actual.lifts, expected.lifts);
  EXPECT_DOUBLE_EQ(actual.pen_down, expected.pen_down);
  EXPECT_DOUBLE_EQ(actual.pen_up, expected.pen_up);
  EXPECT_EQ(actual.min_lifts, expected.min_lifts);
}

// --- symbols worked out by hand ---------------------------------------------------

struct HandCase {
  const char* name;
  const char* records;
  PlotFigures figures;  // records, lifts, pen-down, pen-up, least lifts
};

std::ostream& operator<<(std::ostream& out, const HandCase& c) {
  return out << c.name;
}

const double kRoot2 = std::sqrt(2.0);

// The pen starts up at (0, 0). Lengths come from 3-4-5 triangles where they
// can, so that the sums are plain to check.
const HandCase kHandCases[] = {
    {"an empty symbol", "", {0, 0, 0, 0, 0}},
    {"a lone move draws nothing", "M 3 4", {1, 0, 0, 0, 0}},
    {"a dot: one lift, a piece of its own", "M 3 4 D 3 4", {2, 1, 0, 5, 1}},
    {"a triangle as one closed trail", "M 3 4 D 9 4 D 9 12 D 3 4", {4, 1, 24, 5, 1}},
    {"the triangle as three strokes", "M 3 4 D 9 4 M 9 4 D 9 12 M 9 12 D 3 4", {6, 3, 24, 5, 1}},
    // The bar's ends are (0,21) and (16,21): the stem's top is no end point
    // of it, so the strokes do not meet.
    {"a T whose bar is not split at the stem", "M 0 21 D 16 21 M 8 21 D 8 0", {4, 2, 37, 29, 2}},
    // One piece, but four odd points: (0,21), (16,21), (8,0) and (8,21).
    {"a T whose bar is split at the stem", "M 0 21 D 8 21 D 16 21 M 8 21 D 8 0", {5, 2, 37, 29, 2}},
    {"an X: the strokes cross at no end point", "M 0 0 D 6 8 M 0 8 D 6 0", {4, 2, 20, 6, 2}},
    // The centre has degree 4, the four tips are odd: two trails.
    {"a star of four strokes from its centre",
     "M 3 4 D 3 9 M 3 4 D 8 4 M 3 4 D 3 -1 M 3 4 D -2 4",
     {8, 4, 20, 20, 2}},
    {"six strokes from one centre: six odd tips",
     "M 3 4 D 3 9 M 3 4 D 3 -1 M 3 4 D 8 4 M 3 4 D -2 4 M 3 4 D 6 8 M 3 4 D 0 0",
     {12, 6, 30, 30, 3}},
    // Travel 5 + 4, then 8 + 9; the two lines share no point.
    {"consecutive moves are one lift through each point",
     "M 3 4 M 3 0 D 9 0 M 9 8 M 0 8 D 0 0",
     {6, 2, 14, 26, 2}},
    // The pen goes down at the origin: a lift without travel.
    {"a first record that draws begins a line at the origin", "D 3 4 D 9 4", {2, 1, 11, 0, 1}},
    {"a first draw, then a move and a line", "D 3 4 M 9 4 D 9 12", {3, 2, 13, 6, 2}},
    {"moves at the end are neither a lift nor travel",
     "M 3 4 D 9 4 M 0 0 M 20 20",
     {4, 1, 6, 5, 1}},
    // Degree 2 at both ends, counted once per drawing: one closed trail.
    {"the same segment drawn twice", "M 3 4 D 9 4 M 3 4 D 9 4", {4, 2, 12, 11, 1}},
    {"a segment drawn there and back", "M 3 4 D 9 4 D 3 4", {3, 1, 12, 5, 1}},
    {"a repeated point draws nothing more", "M 3 4 D 9 4 D 9 4", {3, 1, 6, 5, 1}},
    {"a dot beside a line is a piece of its own", "M 3 4 D 9 4 M 9 12 D 9 12", {4, 2, 6, 13, 2}},
    // (3,4) has degree 4: every point is even, one trail draws both loops.
    {"two loops through one point drawn as two strokes",
     "M 3 4 D 9 4 D 9 12 D 3 4 M 3 4 D -3 4 D -3 -4 D 3 4",
     {8, 2, 48, 5, 1}},
    {"the extreme coordinates keep their signs",
     "M -128 -128 D 127 127",
     {2, 1, 255 * kRoot2, 128 * kRoot2, 1}},
};

class HandFiguresTest : public ::testing::TestWithParam<HandCase> {};

TEST_P(HandFiguresTest, FiguresAreTheHandCount) {
  const HandCase& c = GetParam();
  ExpectSameFigures(FiguresOf(GlyphOf(c.records)), c.figures);
}

INSTANTIATE_TEST_SUITE_P(Symbols, HandFiguresTest, ::testing::ValuesIn(kHandCases),
                         PrintedCaseName());

// The .jhf writer writes a first record that draws with the origin before
// it: the same drawing, one record more.
TEST(PlotFiguresTest, AFirstDrawIsDrawnAsAfterAMoveToTheOrigin) {
  PlotFigures first_draw = FiguresOf(GlyphOf("D 3 4 D 9 4 M 9 4 D 9 12"));
  PlotFigures moved = FiguresOf(GlyphOf("M 0 0 D 3 4 D 9 4 M 9 4 D 9 12"));
  EXPECT_EQ(first_draw.records + 1, moved.records);
  first_draw.records = moved.records;
  ExpectSameFigures(first_draw, moved);
}

// Only a move lifts the pen: any other op-code draws, as the optimizer and the
// drawings read it (the readers refuse such records).
TEST(PlotFiguresTest, AnOpCodeOtherThanAMoveDraws) {
  Glyph glyph;
  glyph.code = 65;
  glyph.records = {{3, 4, OP_MOVE}, {9, 4, 9}, {9, 12, 0}, {0, 0, OP_MOVE}};
  ExpectSameFigures(FiguresOf(glyph), {4, 1, 14, 5, 1});
}

// --- the least lifts against an exhaustive search ---------------------------------

using Edge = std::pair<int, int>;  // point indexes

// The least trails that draw every edge once, by trying every order: from
// the pen up, any edge starts a trail; from a point, any edge there goes on.
struct TrailSearch {
  std::vector<Edge> edges;
  std::map<std::pair<unsigned, int>, int> known;

  int Least(unsigned used, int at) {
    if (used == (1u << edges.size()) - 1) return 0;
    auto key = std::make_pair(used, at);
    auto found = known.find(key);
    if (found != known.end()) return found->second;
    int best = 1 << 20;
    for (size_t k = 0; k < edges.size(); ++k) {
      if (used & (1u << k)) continue;
      unsigned now = used | (1u << k);
      const Edge& e = edges[k];
      if (at < 0) {
        best = std::min(best, 1 + Least(now, e.second));
        best = std::min(best, 1 + Least(now, e.first));
      } else if (e.first == at) {
        best = std::min(best, Least(now, e.second));
      } else if (e.second == at) {
        best = std::min(best, Least(now, e.first));
      }
    }
    if (at >= 0) best = std::min(best, Least(used, -1));
    known[key] = best;
    return best;
  }
};

// Random symbols on a 3 x 3 grid, so that strokes share points, repeat
// segments and make dots.
TEST(PlotFiguresTest, LeastLiftsMatchAnExhaustiveSearch) {
  std::mt19937 random(20240601);
  std::uniform_int_distribution<int> coordinate(0, 2), length(0, 10), coin(0, 2);
  int searched = 0;
  for (int round = 0; round < 400; ++round) {
    Glyph glyph;
    glyph.code = 65;
    int count = length(random);
    for (int k = 0; k < count; ++k) {
      uint8_t op = coin(random) == 0 ? OP_MOVE : OP_DRAW;
      glyph.records.push_back(
          {static_cast<int8_t>(coordinate(random)), static_cast<int8_t>(coordinate(random)), op});
    }
    // The pen starts at the origin, grid point 0.
    TrailSearch search;
    int at = 0;
    for (const SymbolRecord& record : glyph.records) {
      int point = record.x * 3 + record.y;
      if (record.op != OP_MOVE) search.edges.push_back({at, point});
      at = point;
    }
    PlotFigures figures = FiguresOf(glyph);
    SCOPED_TRACE(WriteSymbolText({glyph}));
    EXPECT_EQ(figures.min_lifts, search.Least(0, -1));
    EXPECT_LE(figures.min_lifts, figures.lifts);
    if (search.edges.size() >= 4) ++searched;
  }
  EXPECT_GT(searched, 100) << "the random symbols are too small to show anything";
}

// --- a set ------------------------------------------------------------------------

// A small set for the set's figures and its table and JSON forms: a space,
// capitals, code 127 and a code only one of two sets has.
GlyphSet SmallSet() {
  GlyphSet glyphs;
  std::string error;
  const char* text =
      "32 -8 8 :\n"
      "'A' -9 9 : M 0 12 D -8 -9 M 0 12 D 8 -9 M -5 -2 D 5 -2\n"
      "'T' -8 8 : M -8 12 D 8 12 M 0 12 D 0 -9\n"
      "'x' -7 7 : M -6 5 D 6 -9 M 6 5 D -6 -9\n"
      "127 -3 3 : D 1 1 D 1 1\n";
  EXPECT_EQ(ReadSymbolText(text, "small", glyphs, error), 1) << error;
  return glyphs;
}

// The small set as the optimizer leaves it (the A's legs joined at the apex,
// the first draw of 127 taken as its start point), without the x and with a
// new '.'.
GlyphSet SmallSetAfter() {
  GlyphSet glyphs;
  std::string error;
  const char* text =
      "32 -8 8 :\n"
      "'.' -3 3 : M 0 0 D 0 0\n"
      "'A' -9 9 : M 8 -9 D 0 12 D -8 -9 M -5 -2 D 5 -2\n"
      "'T' -8 8 : M -8 12 D 8 12 M 0 12 D 0 -9\n"
      "127 -3 3 : M 1 1 D 1 1\n";
  EXPECT_EQ(ReadSymbolText(text, "after", glyphs, error), 1) << error;
  return glyphs;
}

TEST(PlotFiguresTest, ASetHasEachGlyphInOrderAndTheirSums) {
  GlyphSet glyphs = SmallSet();
  SetFigures set = FiguresOfSet(glyphs);
  ASSERT_EQ(set.codes, (std::vector<int>{32, 65, 84, 120, 127}));
  ASSERT_EQ(set.symbols.size(), glyphs.size());
  PlotFigures sum;
  for (size_t k = 0; k < glyphs.size(); ++k) {
    SCOPED_TRACE(set.codes[k]);
    ExpectSameFigures(set.symbols[k], FiguresOf(glyphs[k]));
    sum.records += set.symbols[k].records;
    sum.lifts += set.symbols[k].lifts;
    sum.pen_down += set.symbols[k].pen_down;
    sum.pen_up += set.symbols[k].pen_up;
    sum.min_lifts += set.symbols[k].min_lifts;
  }
  // The A: legs sqrt(64 + 441) each and the bar 10; travel 12 to the apex,
  // a leg back up to it, and sqrt(169 + 49) from the right foot to the bar.
  const double leg = std::sqrt(505.0);
  ExpectSameFigures(set.symbols[1], {6, 3, 2 * leg + 10, 12 + leg + std::sqrt(218.0), 2});
  ExpectSameFigures(set.total, sum);
  EXPECT_EQ(sum.records, 0 + 6 + 4 + 4 + 2);
  EXPECT_EQ(sum.lifts, 0 + 3 + 2 + 2 + 1);
  EXPECT_EQ(sum.min_lifts, 0 + 2 + 2 + 2 + 1);
}

TEST(PlotFiguresTest, AnEmptySetHasNoFigures) {
  SetFigures set = FiguresOfSet({});
  EXPECT_TRUE(set.codes.empty());
  EXPECT_TRUE(set.symbols.empty());
  ExpectSameFigures(set.total, {});
}

// --- golden files -----------------------------------------------------------------

std::string ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// tests/data/figures/NAME in the source tree; a difference leaves
// NAME.actual beside it, and GLY_UPDATE_GOLDEN=1 writes the golden file.
::testing::AssertionResult MatchesGolden(const std::string& name, const std::string& actual) {
  std::string path = std::string(GLY_TEST_DATA) + "/figures/" + name;
  const char* update = std::getenv("GLY_UPDATE_GOLDEN");
  if (update && std::string(update) == "1") {
    std::ofstream(path, std::ios::binary) << actual;
    return ::testing::AssertionSuccess() << "written";
  }
  if (!std::filesystem::exists(path)) {
    return ::testing::AssertionFailure() << path << " is missing (GLY_UPDATE_GOLDEN=1 writes it)";
  }
  std::string expected = ReadText(path);
  if (expected == actual) return ::testing::AssertionSuccess();
  std::ofstream(path + ".actual", std::ios::binary) << actual;
  std::vector<std::string> want = SplitLines(expected), got = SplitLines(actual);
  size_t k = 0;
  while (k < want.size() && k < got.size() && want[k] == got[k]) ++k;
  return ::testing::AssertionFailure()
         << path << " differs first at line " << k + 1
         << ":\n  golden: " << (k < want.size() ? want[k] : "(no line)")
         << "\n  actual: " << (k < got.size() ? got[k] : "(no line)") << "\n(see " << path
         << ".actual)";
}

// Every line within one screen width, ending in a newline.
void ExpectFitsTheScreen(const std::string& text) {
  ASSERT_FALSE(text.empty());
  EXPECT_EQ(text.back(), '\n');
  for (const std::string& line : SplitLines(text)) {
    EXPECT_LE(line.size(), 79u) << line;
  }
}

TEST(PlotFiguresTest, TheTableOfOneSet) {
  std::string table = FiguresTable(FiguresOfSet(SmallSet()), nullptr);
  EXPECT_TRUE(MatchesGolden("table.txt", table));
  ExpectFitsTheScreen(table);
}

TEST(PlotFiguresTest, TheTableOfTwoSetsSideBySide) {
  SetFigures before = FiguresOfSet(SmallSet());
  SetFigures after = FiguresOfSet(SmallSetAfter());
  std::string table = FiguresTable(before, &after);
  EXPECT_TRUE(MatchesGolden("table_before_after.txt", table));
  ExpectFitsTheScreen(table);
}

// --- JSON -------------------------------------------------------------------------

// A JSON value as read by the strict parser below; numbers keep their text.
struct Json {
  enum Kind { kObject, kArray, kString, kNumber } kind = kNumber;
  std::vector<std::string> keys;  // an object's, in order, with their values
  std::vector<Json> values;       // an object's values, or an array's items
  std::string text;

  const Json* Member(const std::string& key) const {
    for (size_t k = 0; k < keys.size(); ++k) {
      if (keys[k] == key) return &values[k];
    }
    return nullptr;
  }
};

// RFC 8259 for objects, arrays, strings without escapes, and numbers: what
// the figures write. Anything else, or anything after the value, is refused.
class JsonParser {
 public:
  explicit JsonParser(const std::string& text) : text_(text) {}
  bool Parse(Json& value) {
    if (!Value(value, 0)) return false;
    Blank();
    return at_ == text_.size();
  }

 private:
  void Blank() {
    while (at_ < text_.size() &&
           (text_[at_] == ' ' || text_[at_] == '\n' || text_[at_] == '\t' || text_[at_] == '\r')) {
      ++at_;
    }
  }
  bool Take(char ch) {
    Blank();
    if (at_ < text_.size() && text_[at_] == ch) {
      ++at_;
      return true;
    }
    return false;
  }
  bool Digits() {
    size_t start = at_;
    while (at_ < text_.size() && text_[at_] >= '0' && text_[at_] <= '9') ++at_;
    return at_ > start;
  }
  bool String(std::string& out) {
    if (!Take('"')) return false;
    size_t start = at_;
    while (at_ < text_.size() && text_[at_] != '"') {
      if (text_[at_] == '\\' || static_cast<unsigned char>(text_[at_]) < 0x20) return false;
      ++at_;
    }
    if (at_ >= text_.size()) return false;
    out = text_.substr(start, at_ - start);
    ++at_;
    return true;
  }
  bool Number(std::string& out) {
    Blank();
    size_t start = at_;
    if (at_ < text_.size() && text_[at_] == '-') ++at_;
    if (at_ < text_.size() && text_[at_] == '0') {
      ++at_;
    } else if (!Digits()) {
      return false;
    }
    if (at_ < text_.size() && text_[at_] == '.') {
      ++at_;
      if (!Digits()) return false;
    }
    if (at_ < text_.size() && (text_[at_] == 'e' || text_[at_] == 'E')) {
      ++at_;
      if (at_ < text_.size() && (text_[at_] == '+' || text_[at_] == '-')) ++at_;
      if (!Digits()) return false;
    }
    out = text_.substr(start, at_ - start);
    return true;
  }
  bool Value(Json& value, int depth) {
    if (depth > 8) return false;
    Blank();
    if (at_ >= text_.size()) return false;
    if (text_[at_] == '{') {
      ++at_;
      value.kind = Json::kObject;
      if (Take('}')) return true;
      do {
        std::string key;
        Json member;
        if (!String(key) || !Take(':') || !Value(member, depth + 1)) return false;
        value.keys.push_back(key);
        value.values.push_back(member);
      } while (Take(','));
      return Take('}');
    }
    if (text_[at_] == '[') {
      ++at_;
      value.kind = Json::kArray;
      if (Take(']')) return true;
      do {
        Json item;
        if (!Value(item, depth + 1)) return false;
        value.values.push_back(item);
      } while (Take(','));
      return Take(']');
    }
    if (text_[at_] == '"') {
      value.kind = Json::kString;
      return String(value.text);
    }
    value.kind = Json::kNumber;
    return Number(value.text);
  }

  const std::string& text_;
  size_t at_ = 0;
};

struct BadJson {
  const char* name;
  const char* text;
};
std::ostream& operator<<(std::ostream& out, const BadJson& c) {
  return out << c.name;
}

const BadJson kBadJson[] = {
    {"a trailing comma", "{\"a\": 1,}"},
    {"no comma between items", "[1 2]"},
    {"no colon", "{\"a\" 1}"},
    {"a leading zero", "[01]"},
    {"a point without digits", "[1.]"},
    {"something after the value", "{\"a\": 1}}"},
    {"an unclosed array", "[1, 2"},
    {"a key that is no string", "{a: 1}"},
    {"nothing", ""},
};

class FiguresJsonParserTest : public ::testing::TestWithParam<BadJson> {};

// The parser is strict enough to tell the figures' JSON from near misses.
TEST_P(FiguresJsonParserTest, RefusesText) {
  Json value;
  EXPECT_FALSE(JsonParser(GetParam().text).Parse(value));
}

INSTANTIATE_TEST_SUITE_P(Bad, FiguresJsonParserTest, ::testing::ValuesIn(kBadJson),
                         PrintedCaseName());

// An integer is written as one, a length with its decimal point, three
// decimals, and each as the figures have it.
void ExpectInteger(const Json* value, int expected, const char* key) {
  ASSERT_NE(value, nullptr) << key;
  ASSERT_EQ(value->kind, Json::kNumber) << key;
  EXPECT_EQ(value->text.find_first_of(".eE"), std::string::npos) << key << " " << value->text;
  EXPECT_EQ(std::atoi(value->text.c_str()), expected) << key;
}

void ExpectLength(const Json* value, double expected, const char* key) {
  ASSERT_NE(value, nullptr) << key;
  ASSERT_EQ(value->kind, Json::kNumber) << key;
  size_t point = value->text.find('.');
  ASSERT_NE(point, std::string::npos) << key << " " << value->text;
  EXPECT_EQ(value->text.size() - point - 1, 3u) << key << " " << value->text;
  EXPECT_NEAR(std::atof(value->text.c_str()), expected, 0.0005) << key;
}

void ExpectFiguresObject(const Json& object, const PlotFigures& figures, bool with_code, int code) {
  ASSERT_EQ(object.kind, Json::kObject);
  std::vector<std::string> keys = {"records", "lifts", "pen_down", "pen_up", "min_lifts"};
  if (with_code) keys.insert(keys.begin(), "code");
  EXPECT_EQ(object.keys, keys);
  if (with_code) ExpectInteger(object.Member("code"), code, "code");
  ExpectInteger(object.Member("records"), figures.records, "records");
  ExpectInteger(object.Member("lifts"), figures.lifts, "lifts");
  ExpectLength(object.Member("pen_down"), figures.pen_down, "pen_down");
  ExpectLength(object.Member("pen_up"), figures.pen_up, "pen_up");
  ExpectInteger(object.Member("min_lifts"), figures.min_lifts, "min_lifts");
}

void ExpectSetObject(const Json& object, const SetFigures& set) {
  ASSERT_EQ(object.kind, Json::kObject);
  EXPECT_EQ(object.keys, (std::vector<std::string>{"symbols", "total"}));
  const Json* symbols = object.Member("symbols");
  const Json* total = object.Member("total");
  ASSERT_NE(symbols, nullptr);
  ASSERT_NE(total, nullptr);
  ASSERT_EQ(symbols->kind, Json::kArray);
  ASSERT_EQ(symbols->values.size(), set.codes.size());
  for (size_t k = 0; k < set.codes.size(); ++k) {
    SCOPED_TRACE(set.codes[k]);
    ExpectFiguresObject(symbols->values[k], set.symbols[k], true, set.codes[k]);
  }
  ExpectFiguresObject(*total, set.total, false, 0);
}

TEST(PlotFiguresTest, TheJsonOfOneSetReadsBackAsTheFigures) {
  SetFigures set = FiguresOfSet(SmallSet());
  std::string text = FiguresJson(set, nullptr);
  EXPECT_TRUE(MatchesGolden("figures.json", text));
  Json json;
  ASSERT_TRUE(JsonParser(text).Parse(json)) << text;
  ExpectSetObject(json, set);
}

TEST(PlotFiguresTest, TheJsonOfTwoSetsHasBeforeAndAfter) {
  SetFigures before = FiguresOfSet(SmallSet());
  SetFigures after = FiguresOfSet(SmallSetAfter());
  std::string text = FiguresJson(before, &after);
  EXPECT_TRUE(MatchesGolden("figures_before_after.json", text));
  Json json;
  ASSERT_TRUE(JsonParser(text).Parse(json)) << text;
  ASSERT_EQ(json.kind, Json::kObject);
  EXPECT_EQ(json.keys, (std::vector<std::string>{"before", "after"}));
  ASSERT_NE(json.Member("before"), nullptr);
  ASSERT_NE(json.Member("after"), nullptr);
  ExpectSetObject(*json.Member("before"), before);
  ExpectSetObject(*json.Member("after"), after);
}

TEST(PlotFiguresTest, TheJsonOfAnEmptySet) {
  std::string text = FiguresJson(FiguresOfSet({}), nullptr);
  Json json;
  ASSERT_TRUE(JsonParser(text).Parse(json)) << text;
  ExpectSetObject(json, FiguresOfSet({}));
}

// --- Debian's Hershey fonts -------------------------------------------------------

struct FontSet {
  std::string name;  // "futural.jhf:1": the file and the first line
  SetFigures imported, optimized;
};

int RunShell(const std::string& command) {
  int status = std::system(command.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Every set that Debian's 32 fonts give (96 lines each, from lines 1, 97,
// ...), with the figures as read and after the program's batch optimizer:
// each set is made a .SYM by symtext, optimized by `glymorph IN OUT
// /action=o` and printed back by symtext.
class FiguresOfFontsTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    sets_ = new std::vector<FontSet>;
    error_ = new std::string;
    Load(*sets_, *error_);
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

  static void Load(std::vector<FontSet>& sets, std::string& error) {
    std::vector<std::string> files = HersheyFontFiles(error);
    if (files.empty()) return;
    char pattern[] = "/tmp/gly_figures_XXXXXX";
    if (!mkdtemp(pattern)) {
      error = "no temporary directory";
      return;
    }
    std::filesystem::path dir = pattern;
    // A copy of the program, away from any command file beside the build's.
    std::error_code failed;
    std::filesystem::copy_file(GLY_PROGRAM, dir / "glymorph", failed);
    for (const std::string& file : files) {
      std::string text = ReadText(file);
      int lines = static_cast<int>(std::count(text.begin(), text.end(), '\n'));
      if (!text.empty() && text.back() != '\n') ++lines;
      for (int first = 1; first <= lines && error.empty(); first += 96) {
        FontSet set;
        set.name = std::filesystem::path(file).filename().string() + ":" + std::to_string(first);
        GlyphSet glyphs;
        std::string why;
        if (!ReadJhf(text, file.c_str(), first, glyphs, why)) {
          error = set.name + ": " + why;
          break;
        }
        set.imported = FiguresOfSet(glyphs);
        std::string stem = (dir / std::string("S").append(std::to_string(sets.size()))).string();
        std::ofstream(stem + ".txt") << WriteSymbolText(glyphs);
        std::string command = std::string(GLY_SYMTEXT) + " build " + stem + ".txt " + stem +
                              ".SYM && cd " + dir.string() + " && ./glymorph --screen=none " +
                              stem + ".SYM " + stem + "O.SYM /action=o >" + stem + ".out 2>&1 && " +
                              GLY_SYMTEXT + " print " + stem + "O.SYM >" + stem + "O.txt";
        if (RunShell(command) != 0) {
          error = set.name + ": optimizing failed: " + command + "\n" + ReadText(stem + ".out");
          break;
        }
        GlyphSet optimized;
        if (!ReadSymbolText(ReadText(stem + "O.txt"), "optimized", optimized, why)) {
          error = set.name + ": " + why;
          break;
        }
        set.optimized = FiguresOfSet(optimized);
        sets.push_back(set);
      }
    }
    std::filesystem::remove_all(dir, failed);
  }

  static std::vector<FontSet>* sets_;
  static std::string* error_;
};
std::vector<FontSet>* FiguresOfFontsTest::sets_ = nullptr;
std::string* FiguresOfFontsTest::error_ = nullptr;

// markers.jhf has 97 lines and japanese.jhf 193: 2 and 3 sets.
TEST_F(FiguresOfFontsTest, TheFontsGiveThirtyFiveSets) {
  EXPECT_EQ(sets_->size(), 35u);
  size_t symbols = 0;
  for (const FontSet& set : *sets_) symbols += set.imported.codes.size();
  EXPECT_EQ(symbols, 31u * 96 + 1 + 96 + 96 + 1);
}

TEST_F(FiguresOfFontsTest, NoSymbolHasFewerLiftsThanTheLeastPossible) {
  for (const FontSet& set : *sets_) {
    for (const SetFigures* figures : {&set.imported, &set.optimized}) {
      for (size_t k = 0; k < figures->codes.size(); ++k) {
        EXPECT_LE(figures->symbols[k].min_lifts, figures->symbols[k].lifts)
            << set.name << " code " << figures->codes[k];
      }
    }
  }
}

// The optimizer only turns strokes round and joins them: the same segments,
// so the same length and the same least lifts, and never more lifts.
TEST_F(FiguresOfFontsTest, TheOptimizerKeepsTheDrawingAndLiftsNoMore) {
  for (const FontSet& set : *sets_) {
    ASSERT_EQ(set.optimized.codes, set.imported.codes) << set.name;
    for (size_t k = 0; k < set.imported.codes.size(); ++k) {
      const PlotFigures& before = set.imported.symbols[k];
      const PlotFigures& after = set.optimized.symbols[k];
      SCOPED_TRACE(set.name + " code " + std::to_string(set.imported.codes[k]));
      EXPECT_EQ(after.pen_down, before.pen_down);  // summed in one order: exactly
      EXPECT_EQ(after.min_lifts, before.min_lifts);
      EXPECT_LE(after.lifts, before.lifts);
      EXPECT_LE(after.records, before.records);
    }
  }
}

// The sums over the 35 sets, for the README; they change only with the
// fonts, the reader, the optimizer or these figures.
TEST_F(FiguresOfFontsTest, TotalsOverAllSets) {
  PlotFigures imported, optimized;
  for (const FontSet& set : *sets_) {
    for (auto [total, part] :
         {std::pair{&imported, &set.imported.total}, std::pair{&optimized, &set.optimized.total}}) {
      total->records += part->records;
      total->lifts += part->lifts;
      total->pen_down += part->pen_down;
      total->pen_up += part->pen_up;
      total->min_lifts += part->min_lifts;
    }
  }
  std::printf("as imported:     %d records, %d lifts, pen-up %.1f, pen-down %.1f, least %d\n",
              imported.records, imported.lifts, imported.pen_up, imported.pen_down,
              imported.min_lifts);
  std::printf("after optimizer: %d records, %d lifts, pen-up %.1f, pen-down %.1f, least %d\n",
              optimized.records, optimized.lifts, optimized.pen_up, optimized.pen_down,
              optimized.min_lifts);
  // As counted for the issue that asked for these figures.
  EXPECT_EQ(imported.lifts, 14754);
  EXPECT_NEAR(imported.pen_up, 200862, 0.5);
  EXPECT_EQ(optimized.lifts, 11448);
  EXPECT_NEAR(optimized.pen_up, 150918, 0.5);
  EXPECT_EQ(imported.min_lifts, 11323);
  EXPECT_EQ(optimized.min_lifts, 11323);
  EXPECT_EQ(imported.records, 77313);
  EXPECT_EQ(optimized.records, 74007);
  EXPECT_NEAR(imported.pen_down, 257678.3, 0.05);
}

}  // namespace
