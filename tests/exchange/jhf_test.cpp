// The .jhf reader and writer: Debian's 32 Hershey fonts read and written back
// line for line, their original-distribution form (split lines, CR LF, a
// final 0x1A) read the same, broken glyph lines refused with their place and
// reason, and symbols that cannot be written refused by name.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "exchange/exchange.h"
#include "glyph/symbol_text.h"
#include "symset/symbol_set.h"
#include "tests/exchange/glyph_helpers.h"
#include "tests/exchange/hershey_fonts.h"
#include "tests/exchange/packages.h"
#include "tests/support/case_names.h"

namespace {

// Splits at '\n' only, so the CR of a CR LF stays on its line. A final line end adds no empty
// line, but blank lines inside or at the end are kept: "a\n\n" gives "a" and "".
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// Right-justifies in five columns, as the writer does with codes: 32 becomes "   32". The value
// may have at most five characters; with more, the unsigned subtraction would wrap and ask for a
// huge string. The callers pass 32 to 127.
std::string Number5(int value) {
  std::string digits = std::to_string(value);
  return std::string(5 - digits.size(), ' ') + digits;
}

// Glyph sets compared through their text form: codes, widths and every
// record's op and point, readable when they differ.
std::string Shown(const GlyphSet& glyphs) {
  return WriteSymbolText(glyphs);
}

TEST(JhfFontsTest, DebianShipsThe32Fonts) {
  SKIP_WITHOUT(GLY_HAVE_HERSHEY_FONTS, "hershey-fonts-data");
  // EXPECT keeps the loop going after a missing font, so one run lists all that are absent.
  for (const char* font : kHersheyFonts) {
    std::ifstream in(FontPath(font));
    EXPECT_TRUE(in.is_open()) << FontPath(font)
                              << " is missing: install Debian's hershey-fonts-data";
  }
}

// --- real fonts read and written back --------------------------------------------

struct FontCase {
  std::string font;
  // File line, counted from 1, that is read as code 32.
  int first;
};
// Both fields are printed because the same font occurs with several starts, and the name alone
// would not tell those cases apart.
std::ostream& operator<<(std::ostream& out, const FontCase& c) {
  return out << c.font << " from " << c.first;
}

std::vector<FontCase> FontCases() {
  std::vector<FontCase> cases;
  for (int first : {1, 2}) {
    for (const char* font : kHersheyFonts) cases.push_back(FontCase{font, first});
  }
  // The second half of japanese.jhf's 193 lines: 97..192, and 98..193.
  cases.push_back(FontCase{"japanese", 97});
  // 98 is the last start that still fills all the codes: 193 - 97 = 96 lines remain. Starting at
  // 97 leaves one line over, which must stay unread.
  cases.push_back(FontCase{"japanese", 98});
  return cases;
}

class JhfRoundTripTest : public ::testing::TestWithParam<FontCase> {};

// Line `first` is code 32 and so on up to 127; written back, every line read
// is the file's own but for the glyph number, which becomes the code.
TEST_P(JhfRoundTripTest, WritesBackEveryLineReadButTheGlyphNumber) {
  SKIP_WITHOUT(GLY_HAVE_HERSHEY_FONTS, "hershey-fonts-data");
  const FontCase& c = GetParam();
  std::string text = ReadFont(c.font);
  ASSERT_FALSE(text.empty());
  std::vector<std::string> file_lines = Lines(text);
  GlyphSet glyphs;
  std::string error;
  ASSERT_EQ(ReadJhf(text, FontPath(c.font).c_str(), c.first, glyphs, error), 1) << error;
  // 96 is the number of codes 32..127, and c.first - 1 lines are passed over. For japanese from
  // 97, 193 - 96 = 97 lines remain and the 96 caps them. Counting lines as glyphs holds because
  // these files keep one glyph to a line.
  size_t expected = std::min<size_t>(96, file_lines.size() - (c.first - 1));
  ASSERT_EQ(glyphs.size(), expected);
  // Codes run on from 32 without a gap, which lets the index k below stand for both the glyph and
  // its written line.
  for (size_t k = 0; k < glyphs.size(); ++k) ASSERT_EQ(glyphs[k].code, 32 + static_cast<int>(k));

  std::string written;
  ASSERT_EQ(WriteJhf(glyphs, written, error), 1) << error;
  // Checked on the text itself, since Lines() gives the same result with or without the final line
  // end.
  ASSERT_EQ(written.back(), '\n');
  std::vector<std::string> out_lines = Lines(written);
  ASSERT_EQ(out_lines.size(), expected);
  for (size_t k = 0; k < out_lines.size(); ++k) {
    // Written line k came from file line first + k counted from 1, hence the - 1 for the index
    // into the vector.
    const std::string& original = file_lines[c.first - 1 + k];
    SCOPED_TRACE("file line " + std::to_string(c.first + k));
    // Five columns of glyph number, three of pair count and two of bearings make the shortest
    // line. The check also keeps the substr calls below within the line, as substr throws when it
    // starts beyond the end.
    ASSERT_GE(out_lines[k].size(), 10u);
    EXPECT_EQ(out_lines[k].substr(0, 5), Number5(32 + static_cast<int>(k)));
    // From column 6 on, the pair count, bearings and points must agree byte for byte, so nothing
    // was normalised or lost on the way through the glyph set.
    EXPECT_EQ(out_lines[k].substr(5), original.substr(5));
  }
}

INSTANTIATE_TEST_SUITE_P(Debian, JhfRoundTripTest, ::testing::ValuesIn(FontCases()),
                         PrintedCaseName());

// The values as the symbol set takes them: y flipped about the baseline, x
// and the bearings as they are, a move at each stroke's start.
TEST(JhfReadTest, FuturalCapitalAAndSpaceAsSymbols) {
  SKIP_WITHOUT(GLY_HAVE_HERSHEY_FONTS, "hershey-fonts-data");
  std::string text = ReadFont("futural");
  ASSERT_FALSE(text.empty());
  GlyphSet glyphs;
  std::string error;
  ASSERT_EQ(ReadJhf(text, "futural.jhf", 1, glyphs, error), 1) << error;
  ASSERT_EQ(glyphs.size(), 96u);
  // "12345  9I[RFJ[ RRFZ[ RMTWT"
  GlyphSet expected = {MakeGlyph(32, -8, 8, {}), MakeGlyph(65, -9, 9,
                                                           {Move(0, 21), Draw(-8, 0), Move(0, 21),
                                                            Draw(8, 0), Move(-5, 7), Draw(5, 7)})};
  // Characters count from 'R' (82): "I[" gives the bearings 73 - 82 = -9 and 91 - 82 = 9. For
  // points y is 9 less the value, so "RF" is x 0 and y 9 - (70 - 82) = 21, and "J[" is (-8, 0).
  // 'A' sits at index 33 because index 0 is the space.
  EXPECT_EQ(Shown({glyphs[0], glyphs[65 - 32]}), Shown(expected));
}

// Files of the original distribution: long glyphs split over lines of at
// most `width` characters, CR LF line ends, 0x1A at the end.
std::string OriginalForm(const std::string& text, size_t width) {
  std::string out;
  for (const std::string& line : Lines(text)) {
    // Cuts at fixed columns without regard to pairs. A line of 26 characters at width 11 becomes
    // pieces of 11, 11 and 4, and only its pair count tells a reader that they belong together. An
    // empty line would yield no piece at all.
    for (size_t at = 0; at < line.size(); at += width) out += line.substr(at, width) + "\r\n";
  }
  return out + '\x1A';
}

TEST(JhfReadTest, OriginalDistributionFormReadsAsDebiansLines) {
  SKIP_WITHOUT(GLY_HAVE_HERSHEY_FONTS, "hershey-fonts-data");
  // Counts the font and width combinations that really gained lines, so that the comparison below
  // cannot pass merely because nothing was split.
  int split = 0;
  for (const char* font : kHersheyFonts) {
    std::string text = ReadFont(font);
    ASSERT_FALSE(text.empty());
    GlyphSet plain;
    std::string error;
    // The plain form read first is the reference for both widths.
    ASSERT_EQ(ReadJhf(text, font, 1, plain, error), 1) << error;
    // 72 columns as the distribution has them; 11 splits pairs in two.
    for (size_t width : {72u, 11u}) {
      std::string original = OriginalForm(text, width);
      // The comparison adds 1 or 0. Both sides are counted by Lines(), which sees the final 0x1A
      // as a line of its own; a text left unsplit would therefore also count as longer by one.
      split += Lines(original).size() > Lines(text).size();
      GlyphSet joined;
      ASSERT_EQ(ReadJhf(original, font, 1, joined, error), 1) << font << " " << width << error;
      EXPECT_EQ(Shown(joined), Shown(plain)) << font << " split at " << width;
    }
  }
  // 32 fonts at two widths.
  EXPECT_EQ(split, 64) << "every font has a line longer than 72 characters";
}

struct GoodCase {
  const char* what;
  std::string text;
  // Passed on to ReadJhf; the expected glyphs start at code 32 whatever its value.
  int first;
  GlyphSet glyphs;
};
std::ostream& operator<<(std::ostream& out, const GoodCase& c) {
  return out << c.what;
}

class JhfReadGoodTest : public ::testing::TestWithParam<GoodCase> {};

TEST_P(JhfReadGoodTest, Reads) {
  const GoodCase& c = GetParam();
  GlyphSet glyphs = {MakeGlyph(40, 0, 0, {})};  // replaced, not added to
  std::string error;
  ASSERT_EQ(ReadJhf(c.text, "t.jhf", c.first, glyphs, error), 1) << error;
  EXPECT_EQ(Shown(glyphs), Shown(c.glyphs));
}

// The count 9 takes in the bearings "I[" and the eight pairs after them. Two of those are the lift
// " R", which leaves the six records of A(). The number 12345 does not reach the glyph, whose code
// comes from its line's place.
const char kA[] = "12345  9I[RFJ[ RRFZ[ RMTWT";
// A set of one glyph, so that it can serve as a whole expected result or give its glyph, as in
// A(32)[0], to a longer one.
GlyphSet A(int code) {
  return {MakeGlyph(code, -9, 9,
                    {Move(0, 21), Draw(-8, 0), Move(0, 21), Draw(8, 0), Move(-5, 7), Draw(5, 7)})};
}

std::vector<GoodCase> GoodCases() {
  std::string ninety_six;
  // 96 such lines use up the codes 32 to 127. The faulty lines put after them in the table must
  // then go unnoticed, as reading has ended.
  for (int k = 0; k < 96; ++k) ninety_six += "    1  1JZ\n";
  GlyphSet spaces;
  for (int code = 32; code <= 127; ++code) spaces.push_back(MakeGlyph(code, -8, 8, {}));
  // The extremes follow from the printable range: ' ' is 32 - 82 = -50 and '~' is 126 - 82 = 44,
  // so x spans -50..44 and y, being 9 less the value, spans 59 down to -35. " S" is the point
  // (-50, 9 - 1 = 8); only " R" lifts the pen. Lines before `first` may have crossed bearings or
  // control bytes, but their pair counts still matter, since they tell where a split glyph ends.
  return {
      {"empty glyph keeps its bearings", "    0  1JZ\n", 1, {MakeGlyph(32, -8, 8, {})}},
      {"no final line end", kA, 1, A(32)},
      {"CR LF", std::string(kA) + "\r\n" + kA + "\r\n", 1, {A(32)[0], A(33)[0]}},
      {"final 0x1A after the line end", std::string(kA) + "\n\x1A", 1, A(32)},
      {"final 0x1A ending the line", std::string(kA) + "\x1A", 1, A(32)},
      {"empty lines at the end", std::string(kA) + "\n\n\r\n\n", 1, A(32)},
      {"nothing", "", 1, {}},
      {"first beyond the last line", std::string(kA) + "\n", 2, {}},
      {"lines before first are not read", std::string("12345  1ZJ\n12345  1J\x07\n") + kA + "\n", 3,
       A(32)},
      {"a split line before first is passed whole",
       std::string("12345  9I[RF\nJ[ RRFZ[ RMTWT\n") + kA + "\n", 2, A(32)},
      {"lines after code 127 are not read", ninety_six + "12345  1ZJ\n\x01\n", 1, spaces},
      {"a lift at the start and a repeated lift are one lift",
       "12345  6JZ RRF R RRT",
       1,
       {MakeGlyph(32, -8, 8, {Move(0, 21), Move(0, 7)})}},
      {"x of -50 with y other than 'R' is a point",
       "12345  3JZ SRF",
       1,
       {MakeGlyph(32, -8, 8, {Move(-50, 8), Draw(0, 21)})}},
      {"the extreme characters",
       "12345  3 ~ ~~ ",
       1,
       {MakeGlyph(32, -50, 44, {Move(-50, -35), Draw(44, 59)})}},
      {"a pair count written left-justified",
       "123452  JZRF",
       1,
       {MakeGlyph(32, -8, 8, {Move(0, 21)})}},
  };
}

INSTANTIATE_TEST_SUITE_P(Forms, JhfReadGoodTest, ::testing::ValuesIn(GoodCases()),
                         PrintedCaseName());

// --- broken glyph lines ----------------------------------------------------------

struct BadCase {
  const char* what;
  std::string text;
  int first;
  // The whole message, compared exactly. The place is the line of the file, which for a fault in a
  // continuation line is that line and not the glyph's first.
  std::string error;
};
std::ostream& operator<<(std::ostream& out, const BadCase& c) {
  return out << c.what;
}

class JhfReadBadTest : public ::testing::TestWithParam<BadCase> {};

TEST_P(JhfReadBadTest, RefusesWithPlaceAndReasonAndNoGlyphs) {
  const BadCase& c = GetParam();
  // A glyph left from before, to show that a refused reading empties the set instead of leaving
  // old contents.
  GlyphSet glyphs = {MakeGlyph(40, 0, 0, {})};
  std::string error;
  // EXPECT, not ASSERT, so that the message and the set are still checked when the return value is
  // wrong.
  EXPECT_EQ(ReadJhf(c.text, "t.jhf", c.first, glyphs, error), 0);
  EXPECT_EQ(error, c.error);
  EXPECT_TRUE(glyphs.empty());
}

std::string Good() {
  return std::string(kA) + "\n";
}

std::vector<BadCase> BadCases() {
  // The count 129 is the bearings and 128 points, one more than a symbol holds. The line is
  // otherwise well formed, so the limit is what refuses it.
  std::string many = "12345129JZ";
  for (int k = 0; k < 128; ++k) many += "RF";
  // In "count too large", 5 pairs ask for 10 characters where the line has 6, so the next line's
  // 26 are joined on; 32 is then too many and the message names both lines. A short line is a
  // fault even before `first`, unlike crossed bearings there, because it has no pair count to pass
  // over it by. Control bytes are shown as '?' or in hex in these messages.
  return {
      {"short line", Good() + "1234\n" + Good(), 1,
       "t.jhf:2: too short for a glyph line: 4 characters, less than the 8 of the glyph number "
       "and pair count"},
      {"empty line between glyphs", Good() + "\n" + Good(), 1,
       "t.jhf:2: too short for a glyph line: 0 characters, less than the 8 of the glyph number "
       "and pair count"},
      {"right bearing missing at the end", Good() + "12345  1J\n", 1,
       "t.jhf:2: the pair count 1 asks for 2 characters after column 8, the line has 1: the "
       "file ends first"},
      {"count too small", Good() + "12345  2JZRFRT\n", 1,
       "t.jhf:2: the pair count 2 asks for 4 characters after column 8, the line has 6"},
      {"count too large takes the next line", "12345  5JZRFRT\n" + Good(), 1,
       "t.jhf:1: the pair count 5 asks for 10 characters after column 8, the line (lines 1 to "
       "2 joined) has 32"},
      {"count not a number", Good() + "12345  xJZ\n", 1,
       "t.jhf:2: the pair count in columns 6-8 is not a number: '  x'"},
      {"count blank", Good() + "12345   JZ\n", 1,
       "t.jhf:2: the pair count in columns 6-8 is not a number: '   '"},
      {"count split by a blank", Good() + "123451 1JZ\n", 1,
       "t.jhf:2: the pair count in columns 6-8 is not a number: '1 1'"},
      {"count with a control byte",
       Good() + "12345 \x01"
                "1JZ\n",
       1, "t.jhf:2: the pair count in columns 6-8 is not a number: ' ?1'"},
      {"count 0", Good() + "12345  0\n", 1,
       "t.jhf:2: the pair count is 0: the bearings in columns 9-10 count as one pair"},
      {"left beyond right", Good() + "12345  1ZJ\n", 1,
       "t.jhf:2: the left bearing 8 lies right of the right bearing -8"},
      {"bell in a pair", Good() + "12345  2JZR\x07\n", 1,
       "t.jhf:2: character 0x07 in column 12 is not a printable one"},
      {"tab in the glyph number", Good() + "1234\t  1JZ\n", 1,
       "t.jhf:2: character 0x09 in column 5 is not a printable one"},
      {"DEL", Good() + "12345  2JZ\x7FR\n", 1,
       "t.jhf:2: character 0x7F in column 11 is not a printable one"},
      {"UTF-8", Good() + "12345  2JZ\xC3\xA9\n", 1,
       "t.jhf:2: character 0xC3 in column 11 is not a printable one"},
      {"CR inside a line", Good() + "12345  2JZ\rR\n", 1,
       "t.jhf:2: character 0x0D in column 11 is not a printable one"},
      {"0x1A not at the end", Good() + "\x1A" + Good(), 1,
       "t.jhf:2: character 0x1A in column 1 is not a printable one"},
      {"control byte in a continuation line",
       Good() + "12345  5JZRF\nRT\x02"
                "FRT\n",
       1, "t.jhf:3: character 0x02 in column 3 is not a printable one"},
      {"too many points", Good() + many + "\n", 1,
       "t.jhf:2: more than the 127 points a symbol holds"},
      {"lift as the last pair", Good() + "12345  3JZRF R\n", 1,
       "t.jhf:2: the last pair lifts the pen (\" R\") with no point after it"},
      {"lift as the only pair", "12345  2JZ R\n", 1,
       "t.jhf:1: the last pair lifts the pen (\" R\") with no point after it"},
      {"short line before first", "garbage\n" + Good(), 2,
       "t.jhf:1: too short for a glyph line: 7 characters, less than the 8 of the glyph number "
       "and pair count"},
      {"first 0", Good(), 0, "t.jhf: the first glyph line is counted from 1, not 0"},
  };
}

INSTANTIATE_TEST_SUITE_P(Lines, JhfReadBadTest, ::testing::ValuesIn(BadCases()), PrintedCaseName());

// --- writing ---------------------------------------------------------------------

// Missing codes become empty lines so that each code keeps its line; a first
// draw starts from the origin; moves that draw nothing are left out (even
// ones no character could hold); " S" at x = -50 is a point, not a lift.
// Outside the strict rule a glyph of more points than a symbol holds, or
// one that leaves a finer grid, is left out and named; the others are read,
// their points scaled to the grid (x 3 at a capital height of 63).
TEST(JhfReadTest, AGlyphThatCannotBeASymbolIsLeftOutAndTheOthersScaled) {
  std::string many = "12345129JZ";
  for (int k = 0; k < 128; ++k) many += "RF";
  // 'B' reaches y 9 - (-35) = 44: 132 on the grid of 63.
  const std::string text = Good() + many + "\n" + "12345  2JZR/\n";
  ReadOptions options;
  options.cap_height = 63;
  GlyphSet glyphs;
  std::vector<std::string> notes;
  std::string error;
  ASSERT_EQ(ReadJhf(text, "t.jhf", options, glyphs, notes, error), 1) << error;
  EXPECT_EQ(notes, (std::vector<std::string>{
                       "line 2: symbol 33 '!': more than the 127 points a symbol holds; left out",
                       "line 3: symbol 34 '\"': the point (0, 132) at a capital height of 63 "
                       "lies outside -128..127; left out"}));
  ASSERT_EQ(glyphs.size(), 1u);
  GlyphSet at21;
  // The overload that takes a start line reads at the capital height 21, which gives the unscaled
  // glyph to compare with.
  ASSERT_EQ(ReadJhf(Good(), "t.jhf", 1, at21, error), 1) << error;
  ASSERT_EQ(at21.size(), 1u);
  std::string reason;
  // Scales at21[0] in place by 63 / 21 = 3, so its top point (0, 21) becomes (0, 63). The reader's
  // own scaling must give the same records.
  ASSERT_EQ(ScaleGlyphToGrid(at21[0], 21, 63, reason), 1);
  EXPECT_EQ(RecordsText(glyphs[0].records), RecordsText(at21[0].records));
  // The same text under the strict rule stops at its first fault: the call returns 0, and the
  // message has the file and line form instead of a note.
  options.strict = true;
  EXPECT_EQ(ReadJhf(text, "t.jhf", options, glyphs, notes, error), 0);
  EXPECT_EQ(error, "t.jhf:2: more than the 127 points a symbol holds");
}

TEST(JhfWriteTest, WritesLinesInPlaceWithStartPointsAndNoIdleMoves) {
  GlyphSet glyphs = {
      MakeGlyph(33, -5, 5,
                {Draw(1, 2), Move(-50, 9), Move(90, 90), Move(0, 21), Draw(0, 0), Move(4, 4)}),
      MakeGlyph(36, -8, 8, {}),
      MakeGlyph(37, -1, 1, {Move(3, 3), Move(4, 4)}),
      MakeGlyph(38, -50, 44, {Move(-50, 8), Draw(44, 59), Draw(-50, -35), Move(1, 1), Draw(1, 1)}),
  };
  // Filled beforehand to show that the writer replaces the text and does not append to it.
  std::string text = "left over";
  std::string error;
  ASSERT_EQ(WriteJhf(glyphs, text, error), 1) << error;
  EXPECT_EQ(text,
            "   32  1RR\n"
            "   33  6MWR[SY RRFR[\n"
            "   34  1RR\n"
            "   35  1RR\n"
            "   36  1JZ\n"
            "   37  1QS\n"
            "   38  7 ~ S~  ~ RSZSZ\n");

  GlyphSet back;
  ASSERT_EQ(ReadJhf(text, "back.jhf", 1, back, error), 1) << error;
  // The set read back differs from the one written where the form has no room for the difference:
  // 32, 34 and 35 now exist with zero bearings, 33 has gained its start point, and the moves that
  // drew nothing are gone.
  GlyphSet expected = {
      MakeGlyph(32, 0, 0, {}),
      MakeGlyph(33, -5, 5, {Move(0, 0), Draw(1, 2), Move(0, 21), Draw(0, 0)}),
      MakeGlyph(34, 0, 0, {}),
      MakeGlyph(35, 0, 0, {}),
      MakeGlyph(36, -8, 8, {}),
      MakeGlyph(37, -1, 1, {}),
      MakeGlyph(38, -50, 44, {Move(-50, 8), Draw(44, 59), Draw(-50, -35), Move(1, 1), Draw(1, 1)}),
  };
  EXPECT_EQ(Shown(back), Shown(expected));
}

TEST(JhfWriteTest, EmptySetIsEmptyText) {
  std::string text = "left over", error;
  // No glyphs is a success and not a refusal, and no filler lines are written for it.
  ASSERT_EQ(WriteJhf({}, text, error), 1) << error;
  EXPECT_EQ(text, "");
}

// Sets that keep to what the form holds come back record for record:
// every stroke starting with a move, values at and inside the limits.
TEST(JhfWriteTest, WrittenSetsReadBackTheSame) {
  // A fixed seed repeats the same sequence, so a round named in a failure can be run again.
  std::mt19937 random(20240611);
  // Both ends are included, so the limits themselves can come up.
  auto value = [&](int least, int most) {
    return std::uniform_int_distribution<int>(least, most)(random);
  };
  for (int round = 0; round < 50; ++round) {
    GlyphSet glyphs;
    for (int code = 32; code <= 127; ++code) {
      // About one code in six is left out, which makes the writer fill its line.
      if (value(0, 5) == 0) continue;  // gaps
      int left = value(-50, 44);
      // The right bearing is drawn from `left` upwards, because the writer refuses a left bearing
      // beyond the right one.
      Glyph glyph = MakeGlyph(code, left, value(left, 44), {});
      int records = value(0, 127);
      bool after_move = false;
      for (int k = 0; k < records; ++k) {
        // A move only where a draw follows it.
        bool move = k == 0 || (!after_move && k + 1 < records && value(0, 4) == 0);
        // Remembering the last op keeps two moves from following each other; the first of them
        // would draw nothing and be dropped by the writer. The first record is a move, so no start
        // point is added and 127 records stay within the limit.
        after_move = move;
        int x = value(-50, 44), y = value(-35, 59);
        // (-50, 9) would be written " R", the lift, and is refused by the writer. One step down
        // gives " S", an ordinary point.
        if (x == -50 && y == 9) y = 8;
        glyph.records.push_back(move ? Move(x, y) : Draw(x, y));
      }
      // With one record the rule above yields a lone move, which the writer leaves out, so the
      // glyph could not come back the same.
      if (!glyph.records.empty() && records == 1) glyph.records.clear();
      glyphs.push_back(glyph);
    }
    std::string text, error;
    ASSERT_EQ(WriteJhf(glyphs, text, error), 1) << error;
    GlyphSet back;
    ASSERT_EQ(ReadJhf(text, "back.jhf", 1, back, error), 1) << error;
    // The filled codes come back as empty glyphs.
    GlyphSet defined;
    for (const Glyph& glyph : back) {
      // A code read back that the set lacks is one the writer filled. These must be empty with
      // zero bearings and are kept apart, so that the rest can be compared with the set directly.
      bool filled = std::none_of(glyphs.begin(), glyphs.end(),
                                 [&](const Glyph& g) { return g.code == glyph.code; });
      if (filled) {
        EXPECT_EQ(Shown({glyph}), Shown({MakeGlyph(glyph.code, 0, 0, {})}));
      } else {
        defined.push_back(glyph);
      }
    }
    ASSERT_EQ(Shown(defined), Shown(glyphs)) << "round " << round;
  }
}

struct RefusedCase {
  const char* what;
  GlyphSet glyphs;
  std::string error;
};
std::ostream& operator<<(std::ostream& out, const RefusedCase& c) {
  return out << c.what;
}

class JhfWriteRefusedTest : public ::testing::TestWithParam<RefusedCase> {};

TEST_P(JhfWriteRefusedTest, RefusesNamingTheSymbolAndWritesNothing) {
  const RefusedCase& c = GetParam();
  // Old text, to show that a refusal clears the output.
  std::string text = "left over", error;
  EXPECT_EQ(WriteJhf(c.glyphs, text, error), 0);
  EXPECT_EQ(error, c.error);
  EXPECT_EQ(text, "");
}

// `count` must be at least 1, as the first element is overwritten. The draws all go to (1, 1), a
// point within the limits, so that only the number of records or the first op can cause a refusal.
std::vector<SymbolRecord> Records(size_t count, SymbolRecord first) {
  std::vector<SymbolRecord> records(count, Draw(1, 1));
  records[0] = first;
  return records;
}

// The limit is on points written, not records held: 127 records that start with a draw need the
// origin added and make 128, while 127 that start with a move would fit. Messages count records
// from 1 and name the symbol by its code, adding the character where it is visible; 32 and 127
// appear as numbers alone.
std::vector<RefusedCase> RefusedCases() {
  // A sound glyph put ahead of the faulty one in some sets, to show that the message names the
  // symbol at fault and that nothing of the earlier one is left in the text.
  const Glyph space = MakeGlyph(32, -8, 8, {});
  return {
      {"x above 44",
       {space, MakeGlyph(65, -9, 9, {Move(0, 0), Draw(45, 0)})},
       "symbol 65 'A': record 2: the point (45, 0) lies outside what characters hold (x -50..44, "
       "y -35..59)"},
      {"x below -50",
       {MakeGlyph(65, -9, 9, {Move(-51, 0), Draw(0, 0)})},
       "symbol 65 'A': record 1: the point (-51, 0) lies outside what characters hold (x "
       "-50..44, y -35..59)"},
      {"y above 59",
       {MakeGlyph(66, -9, 9, {Move(0, 0), Draw(0, 60)})},
       "symbol 66 'B': record 2: the point (0, 60) lies outside what characters hold (x -50..44, "
       "y -35..59)"},
      {"y below -35",
       {MakeGlyph(66, -9, 9, {Move(0, -36), Draw(0, 0)})},
       "symbol 66 'B': record 1: the point (0, -36) lies outside what characters hold (x "
       "-50..44, y -35..59)"},
      {"left below -50",
       {MakeGlyph(32, -51, 8, {})},
       "symbol 32: the bearings -51 and 8 must lie in -50..44 to be characters"},
      {"right above 44",
       {MakeGlyph(127, -8, 45, {})},
       "symbol 127: the bearings -8 and 45 must lie in -50..44 to be characters"},
      {"left beyond right",
       {MakeGlyph(67, 3, 2, {})},
       "symbol 67 'C': the left bearing 3 lies right of the right bearing 2, which readers "
       "refuse"},
      {"the lift pair drawn",
       {MakeGlyph(68, -9, 9, {Move(0, 0), Draw(-50, 9)})},
       "symbol 68 'D': record 2: the point (-50, 9) would be written \" R\" and read as a "
       "pen-up"},
      {"the lift pair starting a stroke",
       {MakeGlyph(68, -9, 9, {Move(-50, 9), Draw(0, 0)})},
       "symbol 68 'D': record 1: the point (-50, 9) would be written \" R\" and read as a "
       "pen-up"},
      {"128 records",
       {MakeGlyph(69, -9, 9, Records(128, Move(0, 0)))},
       "symbol 69 'E': 128 records, more than 127"},
      {"127 records and a start point",
       {MakeGlyph(70, -9, 9, Records(127, Draw(0, 0)))},
       "symbol 70 'F': its first record draws, and with the start point (0, 0) it has 128 "
       "points, more than the 127 a symbol holds"},
      {"unknown op",
       {MakeGlyph(71, -9, 9, {Move(0, 0), SymbolRecord{1, 1, 5}})},
       "symbol 71 'G': record 2: op 5 is neither a move nor a draw"},
      {"code below 32", {MakeGlyph(31, -9, 9, {})}, "symbol 31: a .jhf holds codes 32..127 only"},
      {"code above 127",
       {space, MakeGlyph(128, -9, 9, {})},
       "symbol 128: a .jhf holds codes 32..127 only"},
      {"codes descending",
       {MakeGlyph(66, -9, 9, {}), MakeGlyph(65, -9, 9, {})},
       "symbol 65 'A': codes must ascend, each once (it follows code 66)"},
      {"code twice",
       {MakeGlyph(65, -9, 9, {}), MakeGlyph(65, -9, 9, {})},
       "symbol 65 'A': codes must ascend, each once (it follows code 65)"},
  };
}

INSTANTIATE_TEST_SUITE_P(Sets, JhfWriteRefusedTest, ::testing::ValuesIn(RefusedCases()),
                         PrintedCaseName());

}  // namespace
