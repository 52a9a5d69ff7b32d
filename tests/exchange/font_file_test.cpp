// Fonts of several sets: the .FNT text read and written, a font split into
// sets of 96, and glyphs moved onto a finer grid.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "exchange/exchange.h"
#include "tests/support/case_names.h"

namespace {

// Checks the path between one font and the symbol sets that hold its glyphs: ReadFontFile and
// WriteFontFile turn the text index of code points into a FontFile and back, SplitFont makes the
// sets, their names and that index out of a Font, ScaleGlyphToGrid changes one glyph's grid, and
// FontGlyph looks a glyph up by code point. ReadFontFile, WriteFontFile and SplitFont work on
// strings and vectors here, so no test touches the disk. Reading and scaling return 1 on success,
// or 0 with a message in their last argument. The split and lookup tests build their glyphs with
// GlyphOf, whose contents follow from the code, so a misplaced glyph shows.
TEST(FontFile, ReadsCommentsTheCapHeightAndCharacters) {
  // One text gathers the forms the reader accepts: a CRLF ending, an empty line, an indented
  // comment, a tab as separator, a set in a subfolder, and a last line with no newline.
  const std::string text =
      "# a font\r\n"
      "\n"
      "  # an indented comment\n"
      "cap-height 63\n"
      "U+0041 SANS.SYM 65\n"
      "U+00E9\tSANS1.SYM 32\n"
      "U+1F600 sub/SANS2.SYM 127\n"
      "U+10FFFF SANS2.SYM 33";
  FontFile file;
  std::string error;
  ASSERT_EQ(ReadFontFile(text, "F.FNT", file, error), 1) << error;
  EXPECT_EQ(file.cap_height, 63);
  // Fatal, because the lines below index the entries.
  ASSERT_EQ(file.entries.size(), 4u);
  EXPECT_EQ(file.entries[0].ch, U'A');
  EXPECT_EQ(file.entries[0].set, "SANS.SYM");
  EXPECT_EQ(file.entries[0].code, 65);
  EXPECT_EQ(file.entries[1].ch, U'\u00e9');
  EXPECT_EQ(file.entries[1].set, "SANS1.SYM");
  EXPECT_EQ(file.entries[2].ch, U'\U0001F600');
  EXPECT_EQ(file.entries[2].set, "sub/SANS2.SYM");
  EXPECT_EQ(file.entries[2].code, 127);
  EXPECT_EQ(file.entries[3].ch, U'\U0010FFFF');
}

TEST(FontFile, WithoutACapHeightLineHasTheSetsGrid) {
  FontFile file;
  std::string error;
  ASSERT_EQ(ReadFontFile("U+0020 A.SYM 32\n", "F.FNT", file, error), 1) << error;
  // The default is 21 units, and no cap-height line is needed to read the characters.
  EXPECT_EQ(file.cap_height, 21);
}

TEST(FontFile, WrittenTextReadsBackTheSame) {
  FontFile file;
  file.cap_height = 42;
  // The code points must ascend here, since the reader refuses a file whose characters do not.
  // They also cover four and five hex digits.
  file.entries = {{U' ', "A.SYM", 32}, {U'\u20ac', "A1.SYM", 40}, {U'\U0001D11E', "A1.SYM", 41}};
  std::string text = WriteFontFile(file, "three characters");
  EXPECT_EQ(text,
            "# three characters\n"
            "cap-height 42\n"
            "U+0020 A.SYM 32\n"
            "U+20AC A1.SYM 40\n"
            "U+1D11E A1.SYM 41\n");
  FontFile back;
  std::string error;
  ASSERT_EQ(ReadFontFile(text, "F.FNT", back, error), 1) << error;
  EXPECT_EQ(back.cap_height, 42);
  ASSERT_EQ(back.entries.size(), file.entries.size());
  for (size_t k = 0; k < back.entries.size(); ++k) {
    EXPECT_EQ(back.entries[k].ch, file.entries[k].ch);
    EXPECT_EQ(back.entries[k].set, file.entries[k].set);
    EXPECT_EQ(back.entries[k].code, file.entries[k].code);
  }
}

struct BadFont {
  std::string text;
  std::string error;
};
// Lets a failing case print its expected message instead of the raw bytes of the struct.
std::ostream& operator<<(std::ostream& out, const BadFont& c) {
  return out << c.error;
}

class FontFileFault : public ::testing::TestWithParam<BadFont> {};

// The entries must be empty after any fault, even a late one: in the case of U+0042 followed by
// U+0041, the first line is good by itself, yet its entry may not remain.
TEST_P(FontFileFault, NamesTheLineAndTheReason) {
  FontFile file;
  std::string error;
  EXPECT_EQ(ReadFontFile(GetParam().text, "F.FNT", file, error), 0);
  EXPECT_EQ(error, GetParam().error);
  EXPECT_TRUE(file.entries.empty());
}

// Numeric limits are tried one step outside the range: codes 31 and 128, cap heights 0 and 121,
// code points U+001F and U+110000. U+D800 is a surrogate, so it is no character although its
// digits are well formed. A second cap-height is refused even when it repeats the first value. A
// text without characters has no line to blame, so its message carries no line number.
INSTANTIATE_TEST_SUITE_P(
    Texts, FontFileFault,
    ::testing::Values(
        BadFont{"", "F.FNT: no character"}, BadFont{"# only a comment\n", "F.FNT: no character"},
        BadFont{"U+41 A.SYM 65\n",
                "F.FNT:1: 'U+41' is neither a comment, cap-height nor a character U+XXXX (4 to 6 "
                "hex digits, from U+0020)"},
        BadFont{"U+001F A.SYM 65\n",
                "F.FNT:1: 'U+001F' is neither a comment, cap-height nor a character U+XXXX (4 to "
                "6 hex digits, from U+0020)"},
        BadFont{"U+D800 A.SYM 65\n",
                "F.FNT:1: 'U+D800' is neither a comment, cap-height nor a character U+XXXX (4 to "
                "6 hex digits, from U+0020)"},
        BadFont{"U+110000 A.SYM 65\n",
                "F.FNT:1: 'U+110000' is neither a comment, cap-height nor a character U+XXXX (4 "
                "to 6 hex digits, from U+0020)"},
        BadFont{"U+0041 A.SYM\n", "F.FNT:1: U+0041 needs a set and a code: U+XXXX SET CODE"},
        BadFont{"U+0041 A.SYM 128\n", "F.FNT:1: U+0041: the code is 32 to 127, not '128'"},
        BadFont{"U+0041 A.SYM 31\n", "F.FNT:1: U+0041: the code is 32 to 127, not '31'"},
        BadFont{"U+0041 A.SYM 65 x\n", "F.FNT:1: U+0041: more than a set and a code on the line"},
        BadFont{"U+0041 /etc/A.SYM 65\n",
                "F.FNT:1: U+0041: the set name is not relative to the font file"},
        BadFont{"U+0042 A.SYM 66\nU+0041 A.SYM 65\n",
                "F.FNT:2: U+0041: characters ascend, each once (it follows U+0042)"},
        BadFont{"U+0041 A.SYM 65\nU+0041 A.SYM 66\n",
                "F.FNT:2: U+0041: characters ascend, each once (it follows U+0041)"},
        BadFont{"cap-height 121\nU+0041 A.SYM 65\n",
                "F.FNT:1: cap-height takes grid units 1 to 120, not '121'"},
        BadFont{"cap-height 0\n", "F.FNT:1: cap-height takes grid units 1 to 120, not '0'"},
        BadFont{"cap-height 21\ncap-height 21\n", "F.FNT:2: a second cap-height line"},
        BadFont{"U+0041 A.SYM 65\ncap-height 30\n",
                "F.FNT:2: cap-height comes before the characters"}),
    PrintedCaseName());

// The remainder keeps x within 0..99, which fits int8_t for any code used here; code 256 gives x =
// 56, for example.
Glyph GlyphOf(int code) {
  Glyph glyph;
  glyph.code = code;
  glyph.right = code % 7;
  glyph.records = {{0, 0, OP_MOVE}, {static_cast<int8_t>(code % 100), 1, OP_DRAW}};
  return glyph;
}

TEST(SplitFont, TheAsciiSetFirstThenNinetySixASetInCodePointOrder) {
  Font font;
  font.cap_height = 30;
  for (int code : {32, 65, 127}) font.glyphs.push_back(GlyphOf(code));
  // 200 characters from U+00A0 fill two sets of 96 and leave 8 for a third.
  for (int code = 0xA0; code < 0xA0 + 200; ++code) font.glyphs.push_back(GlyphOf(code));
  std::vector<GlyphSet> sets;
  std::vector<std::string> names;
  FontFile file;
  SplitFont(font, "SANS", ".SYM", sets, names, file);
  ASSERT_EQ(sets.size(), 4u);
  EXPECT_EQ(names, (std::vector<std::string>{"SANS.SYM", "SANS1.SYM", "SANS2.SYM", "SANS3.SYM"}));
  ASSERT_EQ(sets[0].size(), 3u);
  // The ASCII set keeps its own codes and closes up the gaps, so 65 is at index 1.
  EXPECT_EQ(sets[0][1].code, 65);
  EXPECT_EQ(sets[1].size(), 96u);
  EXPECT_EQ(sets[2].size(), 96u);
  ASSERT_EQ(sets[3].size(), 8u);
  // The 97th character beyond U+007F is the second set's code 32; the
  // last its code 39.
  EXPECT_EQ(sets[2][0].code, 32);
  // The records tell a moved glyph from a mixed-up one: U+0100 has x = 56, while a glyph made for
  // code 32 would have x = 32.
  EXPECT_EQ(sets[2][0].records, GlyphOf(0xA0 + 96).records);
  EXPECT_EQ(sets[3].back().code, 39);
  EXPECT_EQ(file.cap_height, 30);
  ASSERT_EQ(file.entries.size(), font.glyphs.size());
  EXPECT_EQ(file.entries[1].ch, U'A');
  EXPECT_EQ(file.entries[1].set, "SANS.SYM");
  EXPECT_EQ(file.entries[1].code, 65);
  // Entries run on across the sets: 3 ASCII ones, then the 96 of SANS1.SYM, so index 99 is the
  // first of SANS2.SYM.
  EXPECT_EQ(file.entries[3 + 96].ch, static_cast<char32_t>(0xA0 + 96));
  EXPECT_EQ(file.entries[3 + 96].set, "SANS2.SYM");
  EXPECT_EQ(file.entries[3 + 96].code, 32);
  EXPECT_EQ(file.entries.back().set, "SANS3.SYM");
  EXPECT_EQ(file.entries.back().code, 39);
}

// With nothing beyond U+007F no empty second set appears, and the folder in the stem stays in the
// set's name.
TEST(SplitFont, AFontOfAsciiAloneIsOneSet) {
  Font font;
  font.glyphs = {GlyphOf(33), GlyphOf(34)};
  std::vector<GlyphSet> sets;
  std::vector<std::string> names;
  FontFile file;
  SplitFont(font, "dir/A", ".SET", sets, names, file);
  ASSERT_EQ(sets.size(), 1u);
  EXPECT_EQ(names, std::vector<std::string>{"dir/A.SET"});
  EXPECT_EQ(file.entries.size(), 2u);
}

TEST(ScaleGlyphToGrid, RoundsPointsAndWidthsAndRefusesWhatLeavesTheGrid) {
  Glyph glyph;
  glyph.left = -5;
  glyph.right = 7;
  glyph.records = {{-5, 0, OP_MOVE}, {1, 21, OP_DRAW}, {7, -7, OP_DRAW}};
  std::string reason;
  // Scaling changes the glyph in place, so each case works on its own copy.
  Glyph at63 = glyph;
  ASSERT_EQ(ScaleGlyphToGrid(at63, 21, 63, reason), 1) << reason;
  EXPECT_EQ(at63.left, -15);
  EXPECT_EQ(at63.right, 21);
  EXPECT_EQ(at63.records,
            (std::vector<SymbolRecord>{{-15, 0, OP_MOVE}, {3, 63, OP_DRAW}, {21, -21, OP_DRAW}}));
  // Back to 21 exactly; to 30 rounded (1 x 30/21 = 1.43, -5 x 30/21 = -7.14).
  Glyph back = at63;
  // Exact because every coordinate at 63 is a multiple of 3; a coarser grid would lose the rounded
  // part.
  ASSERT_EQ(ScaleGlyphToGrid(back, 63, 21, reason), 1);
  EXPECT_EQ(back.records, glyph.records);
  Glyph at30 = glyph;
  ASSERT_EQ(ScaleGlyphToGrid(at30, 21, 30, reason), 1);
  EXPECT_EQ(at30.records[1].x, 1);
  EXPECT_EQ(at30.left, -7);
  // 21 x 120/21 fits; a point at 23 does not (131).
  Glyph tall = glyph;
  // 23 x 120/21 = 131.4 and 1 x 120/21 = 5.7, hence the (6, 131) in the message. The point before
  // it fits, so a glyph can be refused after some of its points have passed.
  tall.records[1].y = 23;
  EXPECT_EQ(ScaleGlyphToGrid(tall, 21, 120, reason), 0);
  EXPECT_EQ(reason, "the point (6, 131) at a capital height of 120 lies outside -128..127");
  EXPECT_EQ(tall.records[1].y, 23) << "a glyph that does not fit is left as it was";
  Glyph many = glyph;
  // One record too many, with equal grids, so that only the count can be the reason for the
  // refusal.
  many.records.assign(128, SymbolRecord{0, 0, OP_DRAW});
  EXPECT_EQ(ScaleGlyphToGrid(many, 21, 21, reason), 0);
  EXPECT_EQ(reason, "more than the 127 records a symbol holds");
}

TEST(FontGlyph, FindsACodePointOrNothing) {
  Font font;
  font.glyphs = {GlyphOf(32), GlyphOf(0xE9), GlyphOf(0x20AC)};
  // Fatal, because the next line dereferences the pointer.
  ASSERT_NE(FontGlyph(font, U'\u00e9'), nullptr);
  EXPECT_EQ(FontGlyph(font, U'\u00e9')->code, 0xE9);
  EXPECT_EQ(FontGlyph(font, U'\u20ac')->code, 0x20AC);
  // Missing code points are tried both between two glyphs and beyond the last one, where a search
  // could stop at a neighbour or run off the end.
  EXPECT_EQ(FontGlyph(font, U'A'), nullptr);
  EXPECT_EQ(FontGlyph(font, U'\U0010FFFF'), nullptr);
}

}  // namespace
