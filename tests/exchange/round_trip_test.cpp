// Every set a writer accepts reads back to the same set: the SVG font of
// any set, its widths at the edges of a byte, first records that draw,
// draws and moves to the point the pen is at, and random full sets.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "exchange/exchange.h"
#include "glyph/symbol_text.h"
#include "tests/support/case_names.h"

namespace {

GlyphSet FromText(const std::string& text) {
  GlyphSet glyphs;
  std::string error;
  EXPECT_EQ(ReadSymbolText(text, "case", glyphs, error), 1) << error;
  return glyphs;
}

// A full set of random symbols: any widths with left <= right, any points,
// any op-codes a set holds, up to 127 records.
GlyphSet RandomSet(unsigned seed) {
  std::mt19937 random(seed);
  auto any = [&](int low, int high) {
    return std::uniform_int_distribution<int>(low, high)(random);
  };
  GlyphSet glyphs;
  for (int code = kFirstSymbol; code <= kLastSymbol; ++code) {
    Glyph glyph;
    glyph.code = code;
    glyph.left = any(-128, 127);
    glyph.right = any(glyph.left, 127);
    int count = any(0, 4) == 0 ? 127 : any(0, 30);
    for (int k = 0; k < count; ++k) {
      glyph.records.push_back({static_cast<int8_t>(any(-128, 127)),
                               static_cast<int8_t>(any(-128, 127)),
                               any(0, 2) == 0 ? OP_MOVE : OP_DRAW});
    }
    glyphs.push_back(glyph);
  }
  return glyphs;
}

struct TripCase {
  const char* name;
  std::string text;  // the set, in its text form
};
std::ostream& operator<<(std::ostream& out, const TripCase& c) {
  return out << c.name;
}

const TripCase kTripCases[] = {
    // Its points lie beyond the byte once moved by the left width.
    {"a_point_beyond_the_byte_from_its_cell", "65 -10 10 : M 0 0 D 120 0\n"},
    {"the_widest_cell", "65 -128 127 : M 127 0 D -128 5\n"},
    {"a_first_record_that_draws", "66 2 9 : D 5 5 D 2 0\n"},
    {"draws_and_moves_to_where_the_pen_is", "67 0 9 : M 1 1 M 1 1 D 1 1 D 4 4 D 4 4 M 4 4 M 5 5\n"},
    {"a_dot_and_trailing_moves", "68 -3 3 : M 0 0 D 0 0 M 2 2\n"},
    {"no_records", "32 0 16 :\n"},
};

class SvgFontTripTest : public ::testing::TestWithParam<TripCase> {};

TEST_P(SvgFontTripTest, ReadsBackTheSameSet) {
  GlyphSet glyphs = FromText(GetParam().text);
  std::string svg, error;
  ASSERT_EQ(WriteSvgFont(glyphs, "F", svg, error), 1) << error;
  GlyphSet back;
  std::vector<std::string> skipped;
  ASSERT_EQ(ReadSvgFont(svg, "F.svg", back, skipped, error), 1) << error << "\n" << svg;
  EXPECT_TRUE(skipped.empty());
  EXPECT_EQ(WriteSymbolText(back), WriteSymbolText(glyphs)) << svg;
}

INSTANTIATE_TEST_SUITE_P(Sets, SvgFontTripTest, ::testing::ValuesIn(kTripCases), PrintedCaseName());

TEST(SvgFontTrip, RandomFullSetsReadBackTheSame) {
  for (unsigned seed = 1; seed <= 20; ++seed) {
    SCOPED_TRACE(seed);
    GlyphSet glyphs = RandomSet(seed);
    std::string svg, error;
    ASSERT_EQ(WriteSvgFont(glyphs, "random", svg, error), 1) << error;
    GlyphSet back;
    std::vector<std::string> skipped;
    ASSERT_EQ(ReadSvgFont(svg, "random.svg", back, skipped, error), 1) << error;
    EXPECT_EQ(WriteSymbolText(back), WriteSymbolText(glyphs));
  }
}

// What no SVG font of ours can hold is refused, naming the symbol.
TEST(SvgFontTrip, ASetThatCannotBeWrittenIsRefusedNamingTheSymbol) {
  struct Case {
    GlyphSet glyphs;
    const char* error;
  };
  const Case cases[] = {
      {FromText("65 5 4 : M 0 0 D 1 1\n"), "glyph 'A': right width below the left one"},
      {{{66, 0, 4, {{0, 0, 7}}}}, "glyph 'B': a record of op-code 7"},
      {{{31, 0, 4, {}}}, "glyph 31: codes are 32..127"},
      {{}, "no symbol to write"},
  };
  for (const Case& c : cases) {
    std::string svg, error;
    EXPECT_EQ(WriteSvgFont(c.glyphs, "F", svg, error), 0);
    EXPECT_EQ(error, c.error);
  }
}

}  // namespace
