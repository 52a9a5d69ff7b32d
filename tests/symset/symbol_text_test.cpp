// The set's text form and the set as glyphs: the sample sets and the label
// set read and write back to the same glyphs, the text written is the text
// read, every malformed line is refused with its place, and the set in
// memory goes to glyphs and back unchanged.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "glyph/symbol_text.h"
#include "pc/dos.h"
#include "symset/symbol_set.h"
#include "tests/support/case_names.h"
#include "tests/support/harness.h"
#include "tests/symset/message_capture.h"
#include "ui/ui.h"

namespace {

// Compares glyph by glyph in order, so the same glyphs in another order count as different. On the
// first difference it returns false and fills `why`, which is left alone when the sets agree.
bool SameGlyphs(const GlyphSet& a, const GlyphSet& b, std::string& why) {
  if (a.size() != b.size()) {
    why = std::to_string(a.size()) + " glyphs against " + std::to_string(b.size());
    return false;
  }
  for (size_t k = 0; k < a.size(); ++k) {
    const Glyph& x = a[k];
    const Glyph& y = b[k];
    // The record counts are part of `same`, which the loop below tests before it indexes, so a
    // shorter list in b is not read past its end.
    bool same = x.code == y.code && x.left == y.left && x.right == y.right &&
                x.records.size() == y.records.size();
    for (size_t r = 0; same && r < x.records.size(); ++r) {
      same = x.records[r].x == y.records[r].x && x.records[r].y == y.records[r].y &&
             x.records[r].op == y.records[r].op;
    }
    if (!same) {
      why = "glyph " + std::to_string(x.code) + " differs";
      return false;
    }
  }
  return true;
}

TEST(SymbolText, SampleSetsReadWriteAndReadBackTheSame) {
  for (const char* file : {"samples/DEMO.txt", "samples/JOIN.txt", "graphics/label_set.txt"}) {
    SCOPED_TRACE(file);
    std::string text = ReadFile(std::string(GLY_SOURCE_DIR) + "/" + file);
    // Stops here if the sample could not be read or is empty, before the reader gets the blame.
    ASSERT_FALSE(text.empty());
    GlyphSet glyphs, again;
    std::string error;
    ASSERT_EQ(ReadSymbolText(text, file, glyphs, error), 1) << error;
    // Guards against a reader that accepts the text but drops its symbols: two nearly empty sets
    // would compare equal.
    ASSERT_GT(glyphs.size(), 5u);
    std::string written = WriteSymbolText(glyphs);
    // The second argument is the name put before the line number in an error, so a failure here is
    // seen to concern the text just written.
    ASSERT_EQ(ReadSymbolText(written, "written", again, error), 1) << error << "\n" << written;
    std::string why;
    EXPECT_TRUE(SameGlyphs(glyphs, again, why)) << why;
    // What is written is a fixed point: written again, it is the same text.
    EXPECT_EQ(WriteSymbolText(again), written);
    // A symbol with many records has to be broken over continuation lines to stay within 80
    // columns, and the second read above has shown that they are joined again.
    for (const std::string& line : Lines(written)) EXPECT_LE(line.size(), 80u) << line;
  }
}

TEST(SymbolText, ReadsCodesWidthsStrokesCommentsAndContinuations) {
  // Each line has a point to prove: a whole-line comment, a comment after records, an indented
  // line that continues 'A', a quoted '#' that must not start a comment, a numeric code, a symbol
  // without records, a blank line, and a lowest code that comes last.
  const std::string text =
      "# a comment line\n"
      "'A' 0 18 : M 0 0 D 9 21 D 18 0  # the legs\n"
      "           M 4 9 D 14 9\n"
      "'#' -8 8 : M -6 -6 D 6 6\n"
      "32 0 12 :\n"
      "\n"
      "1 -3 3 : D 0 0\n";
  GlyphSet glyphs;
  std::string error;
  ASSERT_EQ(ReadSymbolText(text, "t.txt", glyphs, error), 1) << error;
  ASSERT_EQ(glyphs.size(), 4u);
  // In ascending codes, whatever the order of the text.
  EXPECT_EQ(glyphs[0].code, 1);
  EXPECT_EQ(glyphs[0].records[0].op, OP_DRAW);
  EXPECT_EQ(glyphs[1].code, 32);
  EXPECT_TRUE(glyphs[1].records.empty());
  EXPECT_EQ(glyphs[2].code, '#');
  EXPECT_EQ(glyphs[2].left, -8);
  EXPECT_EQ(glyphs[3].code, 'A');
  // Three records from the first line of 'A' and two from its continuation; index 3 is the move
  // that begins the second line.
  ASSERT_EQ(glyphs[3].records.size(), 5u);
  EXPECT_EQ(glyphs[3].records[3].op, OP_MOVE);
  EXPECT_EQ(glyphs[3].records[4].x, 14);
  // The writer has a form of its own: '#' comes out as 35 while 'A' stays quoted, the comments are
  // gone, and the two lines of 'A' are joined because they fit in one.
  EXPECT_EQ(WriteSymbolText(glyphs),
            "1 -3 3 : D 0 0\n"
            "32 0 12 :\n"
            "35 -8 8 : M -6 -6 D 6 6\n"
            "'A' 0 18 : M 0 0 D 9 21 D 18 0 M 4 9 D 14 9\n");
}

struct BadText {
  std::string text;
  // The whole message, with the file name and the line number counted from 1.
  std::string error;
};
std::ostream& operator<<(std::ostream& out, const BadText& c) {
  // Prints the error in place of the text, which contains line breaks.
  return out << c.error;
}

class BadSymbolText : public ::testing::TestWithParam<BadText> {};

TEST_P(BadSymbolText, IsRefusedWithItsLineAndReason) {
  GlyphSet glyphs;
  std::string error;
  EXPECT_EQ(ReadSymbolText(GetParam().text, "bad.txt", glyphs, error), 0);
  EXPECT_EQ(error, GetParam().error);
}

INSTANTIATE_TEST_SUITE_P(
    Lines, BadSymbolText,
    ::testing::Values(
        BadText{"'A' 0 18 M 0 0\n", "bad.txt:1: a symbol begins with CODE LEFT RIGHT :"},
        BadText{"A 0 18 : M 0 0\n", "bad.txt:1: a symbol begins with CODE LEFT RIGHT :"},
        BadText{"128 0 1 :\n", "bad.txt:1: codes are 0 to 127"},
        BadText{"-1 0 1 :\n", "bad.txt:1: codes are 0 to 127"},
        BadText{"65 0 1 :\n'A' 0 1 :\n", "bad.txt:2: code 65 twice"},
        BadText{"65 0 200 :\n", "bad.txt:1: widths are -128 to 127"},
        BadText{"\n  M 0 0\n", "bad.txt:2: records before any symbol"},
        BadText{"65 0 1 : M 0\n", "bad.txt:1: records are M X Y or D X Y"},
        BadText{"65 0 1 : X 0 0\n", "bad.txt:1: records are M X Y or D X Y"},
        BadText{"65 0 1 : M 0 zero\n", "bad.txt:1: records are M X Y or D X Y"},
        BadText{"65 0 1 : M 0 128\n", "bad.txt:1: points are -128 to 127"},
        // A number too long for any field is out of its range, not no number.
        BadText{"65 0 1 : D 99999999999999999999 0\n", "bad.txt:1: points are -128 to 127"},
        BadText{"65 0 -99999999999 :\n", "bad.txt:1: widths are -128 to 127"},
        BadText{"12345678901234567 0 1 :\n", "bad.txt:1: codes are 0 to 127"},
        BadText{"65 0 1 : M +-1 0\n", "bad.txt:1: records are M X Y or D X Y"},
        BadText{"65 0 1 :" +
                    [] {
                      std::string records;
                      for (int k = 0; k < 128; ++k) records += " D 1 1";
                      return records;
                    }() +
                    "\n",
                "bad.txt:1: at most 127 records a symbol"}),
    PrintedCaseName());

// Some editors begin a UTF-8 file with a byte-order mark: it is no part of
// the text, and the first line reads as it would without it.
TEST(SymbolText, AByteOrderMarkIsNoPartOfTheText) {
  GlyphSet glyphs;
  std::string error;
  ASSERT_EQ(ReadSymbolText("\xEF\xBB\xBF'A' 0 4 : M 0 0 D 4 4\n", "bom.txt", glyphs, error), 1)
      << error;
  ASSERT_EQ(glyphs.size(), 1u);
  EXPECT_EQ(glyphs[0].code, 'A');
  EXPECT_EQ(glyphs[0].records.size(), 2u);
}

TEST(SymbolText, SetInMemoryGoesToGlyphsAndBackUnchanged) {
  // These tests have no fixture, so each one that touches the set starts and stops the harness and
  // empties the set itself.
  StartAnsweringMessages(0);
  GlyphSet glyphs;
  std::string error;
  ASSERT_EQ(ReadSymbolText(ReadFile(std::string(GLY_SOURCE_DIR) + "/samples/DEMO.txt"), "DEMO",
                           glyphs, error),
            1)
      << error;
  // A code below the set's is left out of the set.
  GlyphSet with_low = glyphs;
  // Code 5 goes in front to keep the codes ascending. The result is compared below with the set
  // without it.
  with_low.insert(with_low.begin(), Glyph{5, 0, 1, {{1, 1, OP_MOVE}}});
  ASSERT_EQ(SymbolSetOfGlyphs(with_low), 1);
  EXPECT_EQ(g_symbols.slots[5].records, nullptr);
  ASSERT_NE(g_symbols.slots[32].records, nullptr) << "an empty symbol is still defined";
  EXPECT_EQ(g_symbols.slots[32].count, 0);
  std::string why;
  EXPECT_TRUE(SameGlyphs(GlyphsOfSymbolSet(), glyphs, why)) << why;
  DeleteAllSymbols();
  StopHarness();
}

TEST(SymbolText, NoMemoryLeavesTheSetEmpty) {
  StartAnsweringMessages(1);
  GlyphSet glyphs = {Glyph{65, 0, 4, {{1, 1, OP_MOVE}}}, Glyph{66, 0, 4, {{2, 2, OP_MOVE}}}};
  // Room for the first symbol's records only.
  HeapSetLimit(HeapInUse() + 3);
  EXPECT_EQ(SymbolSetOfGlyphs(glyphs), 0);
  HeapSetLimit(0);
  EXPECT_EQ(AnsweredMessages(1),
            std::vector<std::string>{"ERROR - Insufficient memory: SymbolSetOfGlyphs"});
  EXPECT_TRUE(GlyphsOfSymbolSet().empty());
  StopHarness();
}

}  // namespace

namespace {

// The mark closing the window asks by: set by a change, cleared by a load
// or a save, and the same set again is no change.
TEST(ModifiedMark, ChangesLoadsAndSaves) {
  StartAnsweringMessages(0);
  char dir_template[] = "/tmp/gly-modified-XXXXXX";
  // mkdtemp writes the real name over the X characters, so the template has to be a writable
  // array.
  ASSERT_NE(mkdtemp(dir_template), nullptr);
  std::string dir = dir_template;
  ClearSymbolTable();
  EXPECT_EQ(SymbolSetModified(), 0) << "the empty set at start";
  GlyphSet glyphs = {Glyph{65, 0, 4, {{1, 1, OP_MOVE}, {2, 2, OP_DRAW}}}};
  ASSERT_EQ(SymbolSetOfGlyphs(glyphs), 1);
  EXPECT_EQ(SymbolSetModified(), 1);
  ASSERT_EQ(SaveSymbolSet((dir + "/A.SYM").c_str()), 1);
  EXPECT_EQ(SymbolSetModified(), 0) << "saved";
  COPYSYM(65, 66);
  EXPECT_EQ(SymbolSetModified(), 1) << "a copy";
  DeleteSymbol(66);
  // The answer follows from the contents. A mark raised by COPYSYM and left standing would fail
  // here, as the copy and its deletion cancel out.
  EXPECT_EQ(SymbolSetModified(), 0) << "the same set as saved again";
  // Written straight into the slot, with no call that could note the change, so SymbolSetModified
  // has to compare the set with the one last saved or loaded.
  g_symbols.slots[65].right = 9;
  EXPECT_EQ(SymbolSetModified(), 1) << "a width";
  DeleteAllSymbols();
  // The file holds the width 4 from before the direct change to 9, and loading it makes that the
  // set to compare with.
  ASSERT_EQ(OPENSYM((dir + "/A.SYM").c_str()), 1);
  EXPECT_EQ(SymbolSetModified(), 0) << "loaded";
  g_symbols.slots[65].records[1].x = 5;
  EXPECT_EQ(SymbolSetModified(), 1) << "a record";
  DeleteAllSymbols();
  std::filesystem::remove_all(dir);
  StopHarness();
}

}  // namespace
