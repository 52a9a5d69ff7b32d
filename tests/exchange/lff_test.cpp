// The LibreCAD font reader and writer: Debian's 46 fonts read, their
// glyphs left out only where a symbol cannot hold them and named; points,
// arcs and references of standard.lff against values worked by hand; the
// quirks of the real files; faults named by file and line; every font
// written and read back to the same glyphs; and hostile files read in
// bounded time and depth.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <iterator>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "exchange/exchange.h"
#include "tests/exchange/glyph_helpers.h"
#include "tests/support/case_names.h"
#include "tests/support/harness.h"

namespace {

const char kFontDir[] = "/usr/share/librecad/fonts";

#define SKIP_WITHOUT_LIBRECAD_FONTS()                                                        \
  do {                                                                                       \
    if (!std::filesystem::exists(std::string(kFontDir) + "/standard.lff")) {                 \
      GTEST_SKIP() << "Debian's librecad-data is not installed (scripts/install-deps test)"; \
    }                                                                                        \
  } while (0)

std::string FontText(const std::string& font) {
  std::string text = ReadFile(std::string(kFontDir) + "/" + font + ".lff");
  if (text.empty()) ADD_FAILURE() << font << ".lff is missing: install Debian's librecad-data";
  return text;
}

// standard.lff at the sets' grid; without glyphs when it could not be read
// (the failure says why).
Font ReadStandard() {
  Font font;
  std::vector<std::string> notes;
  std::string error;
  EXPECT_EQ(ReadLff(FontText("standard"), "standard.lff", ReadOptions{}, font, notes, error), 1)
      << error;
  return font;
}

// A glyph as one line: code, widths and records.
std::string GlyphText(const Glyph& glyph) {
  return std::to_string(glyph.code) + " [" + std::to_string(glyph.left) + ", " +
         std::to_string(glyph.right) + "] " + RecordsText(glyph.records);
}

std::vector<std::string> FontLines(const Font& font) {
  std::vector<std::string> lines;
  for (const Glyph& glyph : font.glyphs) lines.push_back(GlyphText(glyph));
  return lines;
}

const Glyph* Find(const Font& font, int code) {
  for (const Glyph& glyph : font.glyphs) {
    if (glyph.code == code) return &glyph;
  }
  return nullptr;
}

bool HasControlByte(const std::string& text) {
  return std::any_of(text.begin(), text.end(),
                     [](char ch) { return static_cast<unsigned char>(ch) < 0x20 || ch == 0x7F; });
}

// Reads `text` (named t.lff) at the default grid, 21.
int Read(const std::string& text, Font& font, std::vector<std::string>& notes, std::string& error,
         bool strict = false) {
  ReadOptions options;
  options.strict = strict;
  return ReadLff(text, "t.lff", options, font, notes, error);
}

// A small font: a capital 'H' 9 units tall, so that the scale is 21/9 =
// 7/3, then `body`, which begins on line 5.
std::string SmallFont(const std::string& body) {
  return "# Format: LibreCAD Font 1\n[0048] H\n0,0;0,9\n\n" + body;
}

// The records of glyph 'x' of the small font with `lines`.
std::string RecordsOfX(const std::string& lines, std::vector<std::string>* notes = nullptr) {
  Font font;
  std::vector<std::string> read_notes;
  std::string error;
  if (!Read(SmallFont("[0078] x\n" + lines), font, read_notes, error)) return "fault: " + error;
  if (notes) *notes = read_notes;
  const Glyph* x = Find(font, 'x');
  return x ? RecordsText(x->records) : "no glyph x";
}

// --- Debian's fonts -------------------------------------------------------------------

// What each font gives read at 21: its glyphs (the space always among
// them) and its notes (what was left out and why, repeated codes, lines
// outside any character, points passed over).
struct FontCase {
  const char* font;
  size_t glyphs;
  size_t notes;
};

std::ostream& operator<<(std::ostream& out, const FontCase& font) {
  return out << font.font;
}

const FontCase kFonts[] = {
    {"OpenGostTypeA-Regular", 588, 37},
    {"OpenGostTypeB-Regular", 512, 33},
    {"amiri-regular", 1359, 288},
    {"azomix", 6459, 635},
    {"azomix_i", 6459, 635},
    {"cursive", 153, 1},  // its repeated U+2205
    {"cyrillic_ii", 291, 0},
    {"gothgbt", 98, 0},
    {"gothgrt", 98, 0},
    {"gothitt", 98, 0},
    {"greek_ol", 123, 1},
    {"greekc", 94, 0},
    {"greekcs", 91, 0},
    {"greekp", 91, 0},
    {"greeks", 94, 0},
    {"iso", 226, 0},
    {"iso3098", 320, 0},
    {"iso3098_i", 320, 0},
    {"italicc", 124, 0},
    {"italiccs", 209, 0},
    {"italict", 124, 0},
    {"kochigothic", 51, 45},
    {"kochimincho", 104, 33},
    {"kst32b", 6722, 5},  // five repeated codes
    {"lc_opengost-ar", 677, 0},
    {"lc_opengost-br", 677, 0},
    {"romanc", 209, 0},
    {"romancs", 209, 0},
    {"romand", 209, 0},
    {"romanp", 209, 0},
    {"romans", 140, 0},
    {"romansi", 116, 0},
    {"romant", 208, 1},
    {"scriptc", 209, 0},
    {"scripts", 209, 0},
    {"simplex", 160, 0},
    {"standard", 221, 0},
    {"syastro", 100, 1},  // four lines after '\' that belong to no character
    {"symap", 100, 1},
    {"symath", 100, 1},
    {"symbol", 105, 0},
    {"symbol_misc1", 97, 0},
    {"symbol_misc2", 41, 4},
    {"symeteo", 100, 1},
    {"symusic", 100, 1},
    {"unicode", 2438, 186},
};

TEST(LffFonts, DebianShipsThe46Fonts) {
  SKIP_WITHOUT_LIBRECAD_FONTS();
  std::vector<std::string> names, expected;
  for (const auto& entry : std::filesystem::directory_iterator(kFontDir)) {
    if (entry.path().extension() == ".lff") names.push_back(entry.path().stem().string());
  }
  for (const FontCase& font : kFonts) expected.push_back(font.font);
  std::sort(names.begin(), names.end());
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(names, expected);
}

class LffFontEach : public ::testing::TestWithParam<FontCase> {};

// Every font reads; every character of the file is accounted for: a glyph,
// or named in a note as repeated or left out; the space is always there;
// the glyphs are symbols in ascending code points.
TEST_P(LffFontEach, ReadsWithEveryCharacterAGlyphOrNamed) {
  SKIP_WITHOUT_LIBRECAD_FONTS();
  const FontCase& expected = GetParam();
  std::string text = FontText(expected.font);
  ASSERT_FALSE(text.empty());
  Font font;
  std::vector<std::string> notes;
  std::string error;
  ASSERT_EQ(ReadLff(text, expected.font, ReadOptions{}, font, notes, error), 1) << error;
  EXPECT_EQ(font.cap_height, 21);
  EXPECT_EQ(font.glyphs.size(), expected.glyphs);
  EXPECT_EQ(notes.size(), expected.notes);

  size_t characters = 0;
  bool has_space = false;
  for (const std::string& line : Lines(text)) {
    if (line.empty() || line[0] != '[') continue;
    ++characters;
    has_space = has_space || line.find("0020]") != std::string::npos;
  }
  size_t repeated = 0, left_out = 0;
  for (const std::string& note : notes) {
    EXPECT_EQ(note.rfind("line ", 0), 0u) << note;
    EXPECT_FALSE(HasControlByte(note)) << note;
    if (note.find(": code repeated, the first one kept") != std::string::npos) ++repeated;
    if (note.size() > 10 && note.compare(note.size() - 10, 10, "; left out") == 0) ++left_out;
  }
  EXPECT_EQ(font.glyphs.size(), characters - repeated - left_out + (has_space ? 0 : 1));

  ASSERT_NE(Find(font, ' '), nullptr);
  EXPECT_TRUE(Find(font, ' ')->records.empty());
  for (size_t k = 0; k < font.glyphs.size(); ++k) {
    const Glyph& glyph = font.glyphs[k];
    SCOPED_TRACE(glyph.code);
    if (k > 0) {
      EXPECT_LT(font.glyphs[k - 1].code, glyph.code);
    }
    EXPECT_GE(glyph.code, 32);
    EXPECT_EQ(glyph.left, 0);
    EXPECT_LE(glyph.records.size(), 127u);
    if (!glyph.records.empty()) {
      EXPECT_EQ(glyph.records[0].op, OP_MOVE);
    }
    for (const SymbolRecord& record : glyph.records) {
      EXPECT_TRUE(record.op == OP_MOVE || record.op == OP_DRAW);
    }
  }
}

// Written by WriteLff and read again: the same glyphs, record for record,
// and nothing to note.
TEST_P(LffFontEach, WrittenAndReadAgainGivesTheSameGlyphs) {
  SKIP_WITHOUT_LIBRECAD_FONTS();
  std::string text = FontText(GetParam().font);
  ASSERT_FALSE(text.empty());
  Font font, again;
  std::vector<std::string> notes;
  std::string error, written;
  ASSERT_EQ(ReadLff(text, GetParam().font, ReadOptions{}, font, notes, error), 1) << error;
  ASSERT_EQ(WriteLff(font, GetParam().font, written, error), 1) << error;
  ASSERT_EQ(ReadLff(written, "written.lff", ReadOptions{}, again, notes, error), 1) << error;
  EXPECT_TRUE(notes.empty()) << notes[0];
  EXPECT_EQ(again.cap_height, font.cap_height);
  std::vector<std::string> before = FontLines(font), after = FontLines(again);
  ASSERT_EQ(after.size(), before.size());
  for (size_t k = 0; k < before.size(); ++k) ASSERT_EQ(after[k], before[k]);
}

INSTANTIATE_TEST_SUITE_P(Fonts, LffFontEach, ::testing::ValuesIn(kFonts),
                         [](const ::testing::TestParamInfo<FontCase>& info) {
                           return CaseName(info.param.font, info.index);
                         });

// unicode.lff's 2,622 characters, less the 185 a symbol cannot hold, plus
// the space it lacks; those left out named with their reason.
TEST(LffFonts, UnicodeLeavesOutTheGlyphsASymbolCannotHoldByName) {
  SKIP_WITHOUT_LIBRECAD_FONTS();
  Font font;
  std::vector<std::string> notes;
  std::string error;
  ASSERT_EQ(ReadLff(FontText("unicode"), "unicode.lff", ReadOptions{}, font, notes, error), 1)
      << error;
  EXPECT_EQ(font.glyphs.size(), 2622u - 185u + 1u);
  auto noted = [&](const std::string& note) {
    return std::find(notes.begin(), notes.end(), note) != notes.end();
  };
  EXPECT_TRUE(noted(
      "line 1394: glyph '\xE2\x88\x9E' (U+221E): more than the 127 records a symbol holds; left "
      "out"));
  EXPECT_EQ(Find(font, 0x221E), nullptr);
  // "8.,1.41;8.;7.19,-1.41": the point of one number is passed over.
  EXPECT_TRUE(
      noted("line 85349: glyph '\xEF\xBC\x8C' (U+FF0C): point 2, '8.', is not x,y; "
            "passed over"));
  EXPECT_NE(Find(font, 0xFF0C), nullptr);

  ReadOptions strict;
  strict.strict = true;
  EXPECT_EQ(ReadLff(FontText("unicode"), "unicode.lff", strict, font, notes, error), 0);
  EXPECT_EQ(error.rfind("unicode.lff:", 0), 0u) << error;
  EXPECT_NE(error.find("more than the 127 records a symbol holds"), std::string::npos) << error;
}

// Read for a set of codes 32..127, the characters beyond are named and
// left out, and references to them still draw.
TEST(LffFonts, WithoutBeyondAsciiOnlyCodes32To127AreKept) {
  SKIP_WITHOUT_LIBRECAD_FONTS();
  ReadOptions options;
  options.beyond_ascii = false;
  Font font;
  std::vector<std::string> notes;
  std::string error;
  ASSERT_EQ(ReadLff(FontText("standard"), "standard.lff", options, font, notes, error), 1) << error;
  EXPECT_EQ(font.glyphs.size(), 95u);
  EXPECT_EQ(font.glyphs.front().code, 32);
  EXPECT_EQ(font.glyphs.back().code, 126);
  // 221 glyphs in all, the space among them: 126 beyond U+007F.
  EXPECT_EQ(notes.size(), 126u);
  EXPECT_NE(std::find(notes.begin(), notes.end(),
                      "line 635: glyph '\xC3\xA9' (U+00E9): code outside 32..127"),
            notes.end());
}

// --- standard.lff worked by hand ------------------------------------------------------

struct HandCase {
  const char* label;
  int code;
  int right;
  std::vector<SymbolRecord> records;
};

// standard.lff's capitals are 9 tall: scale 21/9 = 7/3. LetterSpacing 3
// becomes 7, WordSpacing 6.75 becomes 15.75, rounded 16.
std::ostream& operator<<(std::ostream& out, const HandCase& glyph) {
  return out << glyph.label;
}

const HandCase kStandard[] = {
    // "0,7;2,9;2,0": (0, 16.33) (4.67, 21) (4.67, 0); extent 5, right 5 + 7.
    {"one", '1', 12, {Move(0, 16), Draw(5, 21), Draw(5, 0)}},
    // "4,0;1.5,0;0,1.5,A-0.414214;0,4;4,4,A-1;4,3;0,3":
    // (9.33, 0) (3.5 -> 4, 0); then a quarter turn clockwise (bulge
    // -tan(22.5 deg)) round the centre (1.5, 1.5), radius 1.5, 3.5 on the
    // grid: a chord over an angle a strays 3.5 (1 - cos(a/2)), within 0.5
    // for a up to 62 deg, so 2 chords: the middle point at -135 deg is
    // (0.439, 0.439) -> (1.03, 1.03) -> (1, 1), the end (0, 3.5 -> 4);
    // (0, 9.33); then a half turn clockwise (bulge -1) round (2, 4),
    // radius 2, 4.67 on the grid: chords up to 53.5 deg, so 4 of 45 deg:
    // (2 - 1.414, 4 + 1.414) -> (1.37, 12.63) -> (1, 13), (2, 6) ->
    // (4.67, 14) -> (5, 14), (3.414, 5.414) -> (7.97, 12.63) -> (8, 13),
    // the end (4, 4) -> (9, 9); (9.33, 7); (0, 7). Extent 9: right 16.
    {"e",
     'e',
     16,
     {Move(9, 0), Draw(4, 0), Draw(1, 1), Draw(0, 4), Draw(0, 9), Draw(1, 13), Draw(5, 14),
      Draw(8, 13), Draw(9, 9), Draw(9, 7), Draw(0, 7)}},
    // "C0065" then "1,8.5;3,10": e's strokes, then (2.33, 19.83) (7, 23.33).
    {"e acute",
     0xE9,
     16,
     {Move(9, 0), Draw(4, 0), Draw(1, 1), Draw(0, 4), Draw(0, 9), Draw(1, 13), Draw(5, 14),
      Draw(8, 13), Draw(9, 9), Draw(9, 7), Draw(0, 7), Move(2, 20), Draw(7, 23)}},
    // The file has no [0020]: the space is WordSpacing wide.
    {"space", ' ', 16, {}},
};

class LffStandardGlyph : public ::testing::TestWithParam<HandCase> {};

TEST_P(LffStandardGlyph, IsAsWorkedByHand) {
  SKIP_WITHOUT_LIBRECAD_FONTS();
  const HandCase& expected = GetParam();
  Font font = ReadStandard();
  const Glyph* glyph = Find(font, expected.code);
  ASSERT_NE(glyph, nullptr);
  EXPECT_EQ(GlyphText(*glyph),
            GlyphText(MakeGlyph(expected.code, 0, expected.right, expected.records)));
}

INSTANTIATE_TEST_SUITE_P(Glyphs, LffStandardGlyph, ::testing::ValuesIn(kStandard),
                         [](const ::testing::TestParamInfo<HandCase>& info) {
                           return CaseName(info.param.label, info.index);
                         });

// An arc of a polyline, from the DXF bulge alone: the included angle is 4
// atan(bulge), counter-clockwise when positive; the radius half the chord
// over sin(angle / 2); the centre on the chord's perpendicular bisector,
// half the chord over tan(angle / 2) to the left of the way from the first
// point to the second.
struct TrueArc {
  double cx, cy, r;
};

TrueArc ArcFromBulge(double x0, double y0, double x1, double y1, double bulge) {
  double angle = 4 * std::atan(bulge);
  double chord = std::hypot(x1 - x0, y1 - y0);
  double ux = (x1 - x0) / chord, uy = (y1 - y0) / chord;
  double away = chord / 2 / std::tan(angle / 2);
  return {(x0 + x1) / 2 - uy * away, (y0 + y1) / 2 + ux * away,
          std::fabs(chord / 2 / std::sin(angle / 2))};
}

// '0' is four arcs: "3,8.5;1,8.5,A0.5;1,0.5,A0.25;3,0.5,A0.5;3,8.5,A0.25".
// Its corners land on the grid at (7, 20) (2, 20) (2, 1) (7, 1) (3 * 7/3 =
// 7, 8.5 * 7/3 = 19.83, 0.5 * 7/3 = 1.17); every point between lies on its
// arc but for rounding (at most half a diagonal, 0.71), and every chord's
// middle strays at most half a grid unit more.
TEST(LffStandard, ZeroIsFourArcsFlattenedWithinHalfAGridUnit) {
  SKIP_WITHOUT_LIBRECAD_FONTS();
  Font font = ReadStandard();
  const Glyph* zero = Find(font, '0');
  ASSERT_NE(zero, nullptr);
  const double scale = 7.0 / 3.0;
  const double corners[5][2] = {{3, 8.5}, {1, 8.5}, {1, 0.5}, {3, 0.5}, {3, 8.5}};
  const double bulges[4] = {0.5, 0.25, 0.5, 0.25};
  // The arcs by hand: centres (2, 7.75) (8.5, 4.5) (2, 1.25) (-4.5, 4.5),
  // radii 1.25 8.5 1.25 8.5 in file units.
  const TrueArc by_hand[4] = {{2, 7.75, 1.25}, {8.5, 4.5, 8.5}, {2, 1.25, 1.25}, {-4.5, 4.5, 8.5}};
  const std::vector<SymbolRecord>& records = zero->records;
  ASSERT_GE(records.size(), 5u);
  EXPECT_EQ(RecordsText({records[0]}), "M 7 20");
  EXPECT_EQ(zero->right, 9 + 7);  // the extent, x = 4 at most, 9.33 on the grid
  size_t at = 1;
  const int ends[4][2] = {{2, 20}, {2, 1}, {7, 1}, {7, 20}};
  for (int k = 0; k < 4; ++k) {
    SCOPED_TRACE(k);
    TrueArc arc =
        ArcFromBulge(corners[k][0], corners[k][1], corners[k + 1][0], corners[k + 1][1], bulges[k]);
    EXPECT_NEAR(arc.cx, by_hand[k].cx, 1e-9);
    EXPECT_NEAR(arc.cy, by_hand[k].cy, 1e-9);
    EXPECT_NEAR(arc.r, by_hand[k].r, 1e-9);
    double cx = arc.cx * scale, cy = arc.cy * scale, r = arc.r * scale;
    size_t first = at - 1;
    while (at < records.size() && !(records[at].x == ends[k][0] && records[at].y == ends[k][1])) {
      ++at;
    }
    ASSERT_LT(at, records.size()) << "no corner (" << ends[k][0] << ", " << ends[k][1] << ") in "
                                  << RecordsText(records);
    for (size_t p = first; p <= at; ++p) {
      EXPECT_EQ(records[p].op, p == 0 ? OP_MOVE : OP_DRAW);
      double off = std::fabs(std::hypot(records[p].x - cx, records[p].y - cy) - r);
      EXPECT_LE(off, std::sqrt(0.5)) << "record " << p << " of " << RecordsText(records);
      if (p > first) {
        double mx = (records[p - 1].x + records[p].x) / 2.0;
        double my = (records[p - 1].y + records[p].y) / 2.0;
        EXPECT_LE(r - std::hypot(mx - cx, my - cy), 0.5 + std::sqrt(0.5))
            << "chord to record " << p << " of " << RecordsText(records);
      }
    }
    ++at;
  }
  EXPECT_EQ(at, records.size());
}

// '%' draws "0,0;8,9", then two circles as pairs of half turns (bulge 1):
// "3,7.5;0,7.5,A1;3,7.5,A1" is radius 1.5 round (1.5, 7.5), on the grid
// 3.5 round (3.5, 17.5), from (7, 17.5 -> 18) and back to it.
TEST(LffStandard, PercentDrawsItsCirclesClosed) {
  SKIP_WITHOUT_LIBRECAD_FONTS();
  Font font = ReadStandard();
  const Glyph* percent = Find(font, '%');
  ASSERT_NE(percent, nullptr);
  const std::vector<SymbolRecord>& records = percent->records;
  ASSERT_GE(records.size(), 4u);
  EXPECT_EQ(RecordsText({records[0], records[1], records[2]}), "M 0 0 D 19 21 M 7 18");
  size_t end = 3;
  while (end < records.size() && records[end].op == OP_DRAW) ++end;
  EXPECT_EQ(RecordsText({records[end - 1]}), "D 7 18");
  EXPECT_GE(end - 2, 5u);  // more than a triangle and back
  for (size_t p = 2; p < end; ++p) {
    double off = std::fabs(std::hypot(records[p].x - 3.5, records[p].y - 17.5) - 3.5);
    EXPECT_LE(off, std::sqrt(0.5)) << "record " << p << " of " << RecordsText(records);
  }
}

// --- the files' quirks -------------------------------------------------------------

struct QuirkCase {
  const char* label;
  const char* lines;    // of glyph 'x' in the small font (line 6 on)
  const char* records;  // of x, 7/3 to the grid
  const char* note;     // the one note, or ""
};

std::ostream& operator<<(std::ostream& out, const QuirkCase& quirk) {
  return out << quirk.label;
}

const QuirkCase kQuirks[] = {
    {"plain", "0,0;3,0;3,3\n", "M 0 0 D 7 0 D 7 7", ""},
    // unicode.lff's "6.,1.5A.41": a bulge without its comma, as with it.
    {"bulge without comma", "3,0;6.,1.5A1\n", "M 7 0 D 9 -2 D 12 -2 D 14 1 D 14 4", ""},
    {"bulge with comma", "3,0;6.,1.5,A1\n", "M 7 0 D 9 -2 D 12 -2 D 14 1 D 14 4", ""},
    // A point of one number ("8.") is passed over.
    {"one number", "0,0;8.;3,0\n", "M 0 0 D 7 0",
     "line 6: glyph 'x' (U+0078): point 2, '8.', is not x,y; passed over"},
    {"exponent", "0,-3.09546e-06;3e0,0\n", "M 0 0 D 7 0", ""},
    {"signs and bare points", "+.5,-.5;-3.,0\n", "M 1 -1 D -7 0", ""},
    // A polyline of one point, or one that shrinks to one on the grid, is a dot.
    {"one point", "1,1\n", "M 2 2 D 2 2", ""},
    {"shrinks to a dot", "1,1;1.05,1.05\n", "M 2 2 D 2 2", ""},
    // A draw to where the pen stands is dropped, a move there kept.
    {"repeated point", "0,0;0.1,0;3,0\n3,0;3,3\n", "M 0 0 D 7 0 M 7 0 D 7 7", ""},
    {"comment inside", "0,0;3,0\n# a note\n3,3;0,3\n", "M 0 0 D 7 0 M 7 7 D 0 7", ""},
    {"blanks and CR LF", "  0 , 0 ; 3,0  \r\n", "M 0 0 D 7 0", ""},
};

class LffQuirk : public ::testing::TestWithParam<QuirkCase> {};

TEST_P(LffQuirk, ReadsAsTheFormatMeansIt) {
  std::vector<std::string> notes;
  EXPECT_EQ(RecordsOfX(GetParam().lines, &notes), GetParam().records);
  std::vector<std::string> expected;
  if (*GetParam().note) expected.push_back(GetParam().note);
  EXPECT_EQ(notes, expected);
}

INSTANTIATE_TEST_SUITE_P(Lines, LffQuirk, ::testing::ValuesIn(kQuirks),
                         [](const ::testing::TestParamInfo<QuirkCase>& info) {
                           return CaseName(info.param.label, info.index);
                         });

// "[[038c]" (greek_ol), "[#0041]" (the OpenGost fonts), "[0025] " without
// its character (azomix): the hex digits after the brackets count.
TEST(LffQuirks, HeadersTakeTheHexDigitsAfterTheBrackets) {
  Font font;
  std::vector<std::string> notes;
  std::string error;
  ASSERT_EQ(Read("\xEF\xBB\xBF[[038c] \xCE\x8C\n0,0;0,9\n\n[#0041]\n0,0;3,0\n\n[0025] \n0,0;0,3\n",
                 font, notes, error),
            1)
      << error;
  EXPECT_TRUE(notes.empty());
  std::vector<int> codes;
  for (const Glyph& glyph : font.glyphs) codes.push_back(glyph.code);
  EXPECT_EQ(codes, (std::vector<int>{0x20, 0x25, 0x41, 0x38C}));
}

// cursive's U+2205 and kst32b's five: the first kept, the repeat named,
// even when it would draw itself.
TEST(LffQuirks, ARepeatedCodeKeepsTheFirst) {
  Font font;
  std::vector<std::string> notes;
  std::string error;
  ASSERT_EQ(Read(SmallFont("[0078] x\n0,0;3,0\n\n[0078] x\nC0078\n"), font, notes, error), 1)
      << error;
  EXPECT_EQ(RecordsText(Find(font, 'x')->records), "M 0 0 D 7 0");
  EXPECT_EQ(notes, (std::vector<std::string>{
                       "line 8: glyph 'x' (U+0078): code repeated, the first one kept (line 5)"}));
}

// syastro and its kin have polylines after the blank line that ended '\':
// passed over, named once.
TEST(LffQuirks, LinesOutsideACharacterArePassedOverAndNamed) {
  Font font;
  std::vector<std::string> notes;
  std::string error;
  ASSERT_EQ(Read(SmallFont("[005c] \\\n0,9;3,0\n\n1,1;2,2\n3,3;4,4\n\n[0078] x\n0,0;1,0\n"), font,
                 notes, error),
            1)
      << error;
  EXPECT_EQ(RecordsText(Find(font, '\\')->records), "M 0 21 D 7 0");
  EXPECT_EQ(notes, (std::vector<std::string>{"line 8: 2 lines after the blank line that ended "
                                             "glyph '\\' (U+005C) belong to no character; "
                                             "passed over"}));
}

// The header's spacings: LetterSpacing 1 is 2.33 -> 2 on the grid, so x of
// extent 7 is 9 wide; WordSpacing 3 is 7.
TEST(LffQuirks, TheHeaderGivesTheSpacings) {
  Font font;
  std::vector<std::string> notes;
  std::string error;
  ASSERT_EQ(Read("# LetterSpacing: 1\n  # WordSpacing:  3 \n" + SmallFont("[0078] x\n0,0;3,0\n"),
                 font, notes, error),
            1)
      << error;
  EXPECT_EQ(Find(font, 'x')->right, 9);
  EXPECT_EQ(Find(font, ' ')->right, 7);
  EXPECT_EQ(Find(font, 'H')->right, 2);  // extent 0
}

// A capital of the file sets the scale: 'H' 18 tall fills 21, so a point
// 6 high is 7; a font without capitals has the format's 9; a grid of 63
// asked makes the same point 21 (63/9 * 3).
TEST(LffQuirks, TheCapitalsMedianHeightFillsTheGrid) {
  Font font;
  std::vector<std::string> notes;
  std::string error;
  ASSERT_EQ(Read("[0048] H\n0,0;0,18\n\n[0049] I\n0,0;0,17\n\n[004a] J\n0,0;0,30\n\n[0078] "
                 "x\n0,0;0,6\n",
                 font, notes, error),
            1)
      << error;
  EXPECT_EQ(RecordsText(Find(font, 'x')->records), "M 0 0 D 0 7");
  ASSERT_EQ(Read("[0078] x\n0,0;0,3\n", font, notes, error), 1) << error;
  EXPECT_EQ(RecordsText(Find(font, 'x')->records), "M 0 0 D 0 7");
  ReadOptions options;
  options.cap_height = 63;
  ASSERT_EQ(ReadLff("[0078] x\n0,0;0,3\n", "t.lff", options, font, notes, error), 1) << error;
  EXPECT_EQ(font.cap_height, 63);
  EXPECT_EQ(RecordsText(Find(font, 'x')->records), "M 0 0 D 0 21");
}

// An arc's top counts for the capitals: 'O' a circle of radius 4.5 round
// (4.5, 4.5) by two half turns, its points' highest y only 4.5.
TEST(LffQuirks, ACapitalsArcCountsForItsHeight) {
  Font font;
  std::vector<std::string> notes;
  std::string error;
  ASSERT_EQ(Read("[004f] O\n0,4.5;9,4.5,A-1;0,4.5,A-1\n", font, notes, error), 1) << error;
  int top = -128;
  for (const SymbolRecord& r : Find(font, 'O')->records) top = std::max(top, int{r.y});
  EXPECT_EQ(top, 21);
}

// --- faults ---------------------------------------------------------------------------

struct FaultCase {
  const char* label;
  std::string text;
  const char* error;  // exactly
};

std::ostream& operator<<(std::ostream& out, const FaultCase& fault) {
  return out << fault.label;
}

const FaultCase kFaults[] = {
    {"header without hex", "[zz] z\n0,0;1,1\n",
     "t.lff:1: '[zz] z' has no code point: a character begins \"[XXXX] c\", XXXX in hex"},
    {"header not closed", "[0041 A\n", "t.lff:1: '[0041 A': no ']' after the code point"},
    {"header too long", "[1234567] x\n", "t.lff:1: '[1234567] x': more than 6 hex digits"},
    {"surrogate", "[d800] x\n", "t.lff:1: U+D800 is no character"},
    {"beyond unicode", "[110000] x\n", "t.lff:1: U+110000 is no character"},
    {"word for x", "# Name: t\n[0041] A\n0,0;abc,1\n",
     "t.lff:3: glyph 'A' (U+0041): point 2, 'abc,1', has no number for its x (at most 1e+06 either "
     "way)"},
    {"word for y", "[0041] A\n0,0;1,y\n",
     "t.lff:2: glyph 'A' (U+0041): point 2, '1,y', has no number for its y (at most 1e+06 either "
     "way)"},
    {"no comma", "[0041] A\n0,0;1 1\n",
     "t.lff:2: glyph 'A' (U+0041): point 2, '1 1', has no ',' after its x"},
    {"more than a bulge", "[0041] A\n0,0;1,1,B2\n",
     "t.lff:2: glyph 'A' (U+0041): point 2, '1,1,B2', has more than x,y and a bulge A"},
    {"bulge no number", "[0041] A\n0,0;1,1,A\n",
     "t.lff:2: glyph 'A' (U+0041): point 2, '1,1,A', has no number for its bulge (at most 1e+06 "
     "either way)"},
    {"after the bulge", "[0041] A\n0,0;1,1,A1,2\n",
     "t.lff:2: glyph 'A' (U+0041): point 2, '1,1,A1,2', goes on after its bulge"},
    {"nan", "[0041] A\nnan,0;1,1\n",
     "t.lff:2: glyph 'A' (U+0041): point 1, 'nan,0', has no number for its x (at most 1e+06 either "
     "way)"},
    {"infinity", "[0041] A\n0,inf\n",
     "t.lff:2: glyph 'A' (U+0041): point 1, '0,inf', has no number for its y (at most 1e+06 either "
     "way)"},
    {"huge", "[0041] A\n1e300,0\n",
     "t.lff:2: glyph 'A' (U+0041): point 1, '1e300,0', has no number for its x (at most 1e+06 "
     "either way)"},
    {"hex float", "[0041] A\n0x10,0\n",
     "t.lff:2: glyph 'A' (U+0041): point 1, '0x10,0', has no ',' after its x"},
    {"reference", "[0041] A\nC00zz\n",
     "t.lff:2: glyph 'A' (U+0041): 'C00zz' is no reference: C and a code point in hex"},
    {"letter spacing", "# LetterSpacing: wide\n[0041] A\n0,0;1,1\n",
     "t.lff:1: LetterSpacing 'wide' is no number (at most 1e+06 either way)"},
    {"our grid", "# Glymorph-Cap-Height: 200\n[0041] A\n",
     "t.lff:1: Glymorph-Cap-Height '200' is no capital height 1 to 120"},
    {"no character", "# Format: LibreCAD Font 1\n\n0,0;1,1\n",
     "t.lff: no character (a line \"[XXXX] c\")"},
    {"empty", "", "t.lff: no character (a line \"[XXXX] c\")"},
    // Control bytes never reach a message, and file text is cut to 40.
    {"control bytes", std::string("[0041] A\n0,0;\x01\x1b[2J,1\n"),
     "t.lff:2: glyph 'A' (U+0041): point 2, '??[2J,1', has no number for its x (at most 1e+06 "
     "either way)"},
    {"long text", "[0041] A\n0,0;" + std::string(100, '7') + "x,1\n",
     "t.lff:2: glyph 'A' (U+0041): point 2, '7777777777777777777777777777777777777777...', has no "
     "number for its x (at most 1e+06 either way)"},
    // A loop of references, however long, names its characters.
    {"loop", "[0041] A\nC0042\n\n[0042] B\n0,0;1,1\nC0041\n",
     "t.lff:6: a loop of references: 'A' (U+0041) draws 'B' (U+0042), which draws 'A' (U+0041)"},
    {"self", "[0041] A\nC0041\n", "t.lff:2: a loop of references: 'A' (U+0041) draws 'A' (U+0041)"},
    {"long loop",
     "[0041] A\nC0042\n\n[0042] B\nC0043\n\n[0043] C\nC0044\n\n[0044] D\nC0045\n\n[0045] "
     "E\nC0046\n\n[0046] F\nC0047\n\n[0047] G\nC0048\n\n[0048] H\nC0041\n",
     "t.lff:23: a loop of references: 'A' (U+0041) draws 'B' (U+0042), which draws 'C' (U+0043), "
     "which draws 'D' (U+0044), which draws 'E' (U+0045), which draws 'F' (U+0046), and 2 more, "
     "back to 'A' (U+0041)"},
};

class LffFault : public ::testing::TestWithParam<FaultCase> {};

TEST_P(LffFault, EndsTheReadingNamingFileLineAndReason) {
  Font font;
  font.glyphs.push_back(MakeGlyph(65, 0, 1, {}));
  std::vector<std::string> notes = {"stale"};
  std::string error;
  EXPECT_EQ(Read(GetParam().text, font, notes, error), 0);
  EXPECT_EQ(error, GetParam().error);
  EXPECT_TRUE(font.glyphs.empty());
  EXPECT_TRUE(notes.empty());
}

INSTANTIATE_TEST_SUITE_P(Files, LffFault, ::testing::ValuesIn(kFaults),
                         [](const ::testing::TestParamInfo<FaultCase>& info) {
                           return CaseName(info.param.label, info.index);
                         });

// A loop among characters left out (beyond U+007F for a set) is still a
// fault of the file.
TEST(LffFaults, ALoopIsAFaultEvenAmongCharactersLeftOut) {
  ReadOptions options;
  options.beyond_ascii = false;
  Font font;
  std::vector<std::string> notes;
  std::string error;
  EXPECT_EQ(ReadLff("[0041] A\n0,0;1,1\n\n[00e9] \xC3\xA9\nC00e9\n", "t.lff", options, font, notes,
                    error),
            0);
  EXPECT_EQ(error, "t.lff:5: a loop of references: '\xC3\xA9' (U+00E9) draws '\xC3\xA9' (U+00E9)");
}

// "x" and the points of a glyph the symbol cannot hold: x is 130 distinct
// points (more than 127 records), y a point off the grid, z a width off it,
// w drawing what the file lacks, v drawing y. Each is left out and named,
// the rest read; under strict the first ends the reading.
std::string Points(int count) {
  std::string line;
  for (int k = 0; k < count; ++k) {
    if (k) line += ';';
    line += std::to_string(k % 20) + "," + std::to_string(k / 20);
  }
  return line + "\n";
}

TEST(LffFaults, GlyphsASymbolCannotHoldAreLeftOutAndNamed) {
  std::string body = "[0078] x\n" + Points(130) +
                     "\n[0079] y\n0,0;60,0\n"  // 140 on the grid
                     "\n[007a] z\n0,0;53,0\n"  // 123.67 -> 124, plus 7
                     "\n[0077] w\nC0100\n"     // no U+0100 in the file
                     "\n[0076] v\nC0079\n"     // y, left out
                     "\n[0075] u\n" +
                     Points(127);  // the most a symbol holds
  Font font;
  std::vector<std::string> notes;
  std::string error;
  ASSERT_EQ(Read(SmallFont(body), font, notes, error), 1) << error;
  EXPECT_EQ(notes, (std::vector<std::string>{
                       "line 5: glyph 'x' (U+0078): more than the 127 records a symbol holds; "
                       "left out",
                       "line 8: glyph 'y' (U+0079): the point (140, 0) lies outside -128..127 "
                       "(60, 0 in the file, scaled by 2.33333); left out",
                       "line 11: glyph 'z' (U+007A): its width 131 (its extent 124 and the "
                       "LetterSpacing 7) lies outside -128..127; left out",
                       "line 14: glyph 'w' (U+0077): it draws '\xC4\x80' (U+0100) (line 15), "
                       "which the file "
                       "has no character for; left out",
                       "line 17: glyph 'v' (U+0076): it draws 'y' (U+0079) (line 18), "
                       "which cannot be a symbol; left out"}));
  std::vector<int> codes;
  for (const Glyph& glyph : font.glyphs) codes.push_back(glyph.code);
  EXPECT_EQ(codes, (std::vector<int>{' ', 'H', 'u'}));
  EXPECT_EQ(Find(font, 'u')->records.size(), 127u);

  EXPECT_EQ(Read(SmallFont(body), font, notes, error, true), 0);
  EXPECT_EQ(error, "t.lff:5: glyph 'x' (U+0078): more than the 127 records a symbol holds");
  EXPECT_EQ(Read(SmallFont("[0077] w\nC0100\n"), font, notes, error, true), 0);
  EXPECT_EQ(error,
            "t.lff:5: glyph 'w' (U+0077): it draws '\xC4\x80' (U+0100) (line 6), which the file "
            "has no character for");
}

// Characters below U+0020 are never drawn by text: named, left out.
TEST(LffFaults, AControlCharacterIsNamedAndLeftOut) {
  Font font;
  std::vector<std::string> notes;
  std::string error;
  ASSERT_EQ(Read(SmallFont("[0009]\n0,0;1,1\n"), font, notes, error, true), 1) << error;
  EXPECT_EQ(notes, (std::vector<std::string>{
                       "line 5: glyph U+0009: a control character, which text never draws"}));
  EXPECT_EQ(Find(font, 9), nullptr);
}

// --- writing ------------------------------------------------------------------------

// The file as written: the header with our grid, every number in file
// units (3/7 of a grid unit at 21), each character's line and polylines.
TEST(LffWrite, WritesTheHeaderAndEachCharacter) {
  Font font;
  font.glyphs = {MakeGlyph(' ', 0, 16, {}),
                 MakeGlyph('1', 0, 12, {Move(0, 16), Draw(5, 21), Draw(5, 0)}),
                 MakeGlyph(0x38C, 0, 10, {Move(1, 1), Draw(1, 1)})};
  std::string text, error;
  ASSERT_EQ(WriteLff(font, "Tiny", text, error), 1) << error;
  // '1' is 7 wider than its extent 5: LetterSpacing 3; the space 16, 6.8571.
  EXPECT_EQ(text,
            "# Format:            LibreCAD Font 1\n"
            "# Creator:           GLYMORPH\n"
            "# Name:              Tiny\n"
            "# Encoding:          UTF-8\n"
            "# LetterSpacing:     3\n"
            "# WordSpacing:       6.8571\n"
            "# LineSpacingFactor: 1\n"
            "# Glymorph-Cap-Height: 21\n"
            "\n[0020]  \n"
            "\n[0031] 1\n0,6.8571;2.1429,9;2.1429,0\n"
            "\n[038c] \xCE\x8C\n0.4286,0.4286;0.4286,0.4286\n");
}

// A set's glyphs come back as their strokes: each cell from 0 (x moved by
// the left width), a first record that draws from the origin, a dot as a
// dot, a move that no draw follows left out; the widths the format gives,
// one LetterSpacing for all (the median, 8: 'B' and 'e' keep theirs).
TEST(LffWrite, ASetComesBackAsItsStrokes) {
  Font font;
  font.cap_height = 63;
  font.glyphs = {
      MakeGlyph(' ', -5, 10, {}),
      MakeGlyph('A', -4, 30,
                {Draw(10, 20), Draw(20, 0), Move(3, 5), Draw(3, 5), Move(8, 8)}),  // spacing 10
      MakeGlyph('B', 0, 20, {Move(0, 0), Draw(12, 63)}),                           // spacing 8
      MakeGlyph(0xE9, -2, 18, {Move(0, 0), Draw(10, 10)}),                         // spacing 8
  };
  std::string text, error;
  ASSERT_EQ(WriteLff(font, "Set", text, error), 1) << error;
  EXPECT_NE(text.find("# LetterSpacing:     1.1429\n"), std::string::npos) << text;  // 8 * 9/63
  EXPECT_NE(text.find("# Glymorph-Cap-Height: 63\n"), std::string::npos) << text;

  ReadOptions options;
  options.cap_height = 63;
  Font again;
  std::vector<std::string> notes;
  ASSERT_EQ(ReadLff(text, "set.lff", options, again, notes, error), 1) << error;
  EXPECT_TRUE(notes.empty());
  EXPECT_EQ(again.cap_height, 63);
  EXPECT_EQ(FontLines(again), (std::vector<std::string>{
                                  "32 [0, 15] ",
                                  "65 [0, 32] M 4 0 D 14 20 D 24 0 M 7 5 D 7 5",
                                  "66 [0, 20] M 0 0 D 12 63",
                                  "233 [0, 20] M 2 0 D 12 10",
                              }));
  // Asked for 21, a font of ours is scaled by its grid, not measured.
  ASSERT_EQ(ReadLff(text, "set.lff", ReadOptions{}, again, notes, error), 1) << error;
  EXPECT_EQ(again.cap_height, 21);
  EXPECT_EQ(RecordsText(Find(again, 'B')->records), "M 0 0 D 4 21");
  // Read as the grid it was written on.
  options.cap_height = 0;
  ASSERT_EQ(ReadLff(text, "set.lff", options, again, notes, error), 1) << error;
  EXPECT_EQ(again.cap_height, 63);
}

// A set without a space comes back without one; another program's font
// without a [0020] gains one, WordSpacing wide (see the standard glyphs).
TEST(LffWrite, ASetWithoutASpaceComesBackWithout) {
  Font font;
  font.glyphs = {MakeGlyph('a', 0, 9, {Move(0, 0), Draw(2, 2)})};
  std::string text, error;
  ASSERT_EQ(WriteLff(font, "No space", text, error), 1) << error;
  EXPECT_NE(text.find("# WordSpacing:       6.75\n"), std::string::npos) << text;
  Font again;
  std::vector<std::string> notes;
  ASSERT_EQ(ReadLff(text, "a.lff", ReadOptions{}, again, notes, error), 1) << error;
  EXPECT_EQ(FontLines(again), (std::vector<std::string>{"97 [0, 9] M 0 0 D 2 2"}));
}

struct RefusalCase {
  const char* label;
  Font font;
  std::string name;
  const char* error;
};

Font FontOf(std::vector<Glyph> glyphs, int cap_height = 21) {
  Font font;
  font.cap_height = cap_height;
  font.glyphs = std::move(glyphs);
  return font;
}

std::ostream& operator<<(std::ostream& out, const RefusalCase& refusal) {
  return out << refusal.label;
}

const RefusalCase kRefusals[] = {
    {"op code", FontOf({MakeGlyph('a', 0, 5, {Move(0, 0), SymbolRecord{1, 1, 7}})}), "f",
     "glyph 'a' (U+0061): a record of op-code 7"},
    {"control character", FontOf({MakeGlyph(0x1F, 0, 5, {})}), "f",
     "glyph U+001F: a control character, which a font does not hold"},
    {"descending", FontOf({MakeGlyph('b', 0, 5, {}), MakeGlyph('a', 0, 5, {})}), "f",
     "glyph 'a' (U+0061): code points must ascend, each once"},
    {"repeated", FontOf({MakeGlyph('a', 0, 5, {}), MakeGlyph('a', 0, 5, {})}), "f",
     "glyph 'a' (U+0061): code points must ascend, each once"},
    {"surrogate", FontOf({MakeGlyph(0xD800, 0, 5, {})}), "f",
     "glyph 55296: no character's code point"},
    {"no glyph", FontOf({}), "f", "no glyph to write"},
    {"grid", FontOf({MakeGlyph('a', 0, 5, {})}, 121), "f",
     "the capital height 121 is not 1 to 120"},
    {"name line end", FontOf({MakeGlyph('a', 0, 5, {})}), "a\nb",
     "the font name holds the control character U+000A"},
    {"name not utf8", FontOf({MakeGlyph('a', 0, 5, {})}), "a\xFF",
     "the font name is not UTF-8 (byte 1)"},
};

class LffRefusal : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(LffRefusal, IsRefusedByName) {
  std::string text = "stale", error;
  EXPECT_EQ(WriteLff(GetParam().font, GetParam().name, text, error), 0);
  EXPECT_EQ(error, GetParam().error);
  EXPECT_EQ(text, "");
}

INSTANTIATE_TEST_SUITE_P(Fonts, LffRefusal, ::testing::ValuesIn(kRefusals),
                         [](const ::testing::TestParamInfo<RefusalCase>& info) {
                           return CaseName(info.param.label, info.index);
                         });

// --- hostile files ------------------------------------------------------------------

// Sound whatever it read: 1 with glyphs that are symbols in ascending code
// points and a font that writes, or 0 with an error that names the file.
void ExpectSound(int read, const Font& font, const std::vector<std::string>& notes,
                 const std::string& error) {
  if (!read) {
    EXPECT_EQ(error.rfind("m.lff:", 0), 0u) << error;
    EXPECT_FALSE(HasControlByte(error)) << error;
    EXPECT_TRUE(font.glyphs.empty());
    return;
  }
  for (size_t k = 0; k < font.glyphs.size(); ++k) {
    const Glyph& glyph = font.glyphs[k];
    if (k > 0) {
      ASSERT_LT(font.glyphs[k - 1].code, glyph.code);
    }
    ASSERT_LE(glyph.records.size(), 127u);
    ASSERT_TRUE(glyph.right >= -128 && glyph.right <= 127);
  }
  for (const std::string& note : notes) EXPECT_FALSE(HasControlByte(note)) << note;
  if (font.glyphs.empty()) return;  // all left out, the space too
  std::string text, write_error;
  EXPECT_EQ(WriteLff(font, "m", text, write_error), 1) << write_error;
}

// Mutations of standard.lff: bytes changed to the format's own marks,
// spans cut or doubled, references and arcs put in. None may crash, hang
// or give what is no font.
TEST(LffHostile, MutationsOfStandardReadSoundly) {
  SKIP_WITHOUT_LIBRECAD_FONTS();
  const std::string original = FontText("standard");
  ASSERT_FALSE(original.empty());
  // Bytes the format gives meaning to (and a NUL, and one that is no
  // UTF-8), and whole lines of references, arcs and headers.
  const std::string bytes("[]#C;,A.-e9\n \r\xFF\0", 16);
  const char* const lines[] = {"\nC0041\n",      "\nC00e9\n",        "\n0,0;1e5,1e5\n",
                               "\n3,3;1,1,A9\n", "\n3,3;1,1,A1e6\n", "\n0;0,A-1e-300\n",
                               "\n\n[0041] A\n", "\n[#0045]\n",      "\n\n"};
  std::mt19937 rng(20240611);
  int outcomes[2] = {0, 0};
  for (int round = 0; round < 200; ++round) {
    std::string text = original;
    int changes = 1 + static_cast<int>(rng() % 3);
    for (int k = 0; k < changes; ++k) {
      size_t at = rng() % text.size();
      size_t span = std::min<size_t>(1 + rng() % 64, text.size() - at);
      switch (rng() % 5) {
        case 0:
          text[at] = bytes[rng() % bytes.size()];
          break;
        case 1:
          text.insert(at, 1, bytes[rng() % bytes.size()]);
          break;
        case 2:
          text.insert(at, lines[rng() % std::size(lines)]);
          break;
        case 3:
          text.erase(at, span);
          break;
        default:
          text.insert(at, text.substr(at, span));
          break;
      }
      if (text.empty()) text = "x";
    }
    SCOPED_TRACE(round);
    for (bool strict : {false, true}) {
      Font font;
      std::vector<std::string> notes;
      std::string error;
      ReadOptions options;
      options.strict = strict;
      int read = ReadLff(text, "m.lff", options, font, notes, error);
      ExpectSound(read, font, notes, error);
      ++outcomes[read];
    }
  }
  // The mutations reach both the faults and the fonts read.
  EXPECT_GT(outcomes[0], 20) << outcomes[1];
  EXPECT_GT(outcomes[1], 20) << outcomes[0];
}

// 10,000 characters each drawing the next, the last a line: every one the
// same line, read without deep recursion; closed into a loop, a fault.
TEST(LffHostile, ALongChainOfReferencesReadsAndALongLoopIsNamed) {
  constexpr int kChain = 10000;
  std::string text;
  auto header = [](int k) {
    char line[32];
    std::snprintf(line, sizeof line, "[%04x]\n", 0x4E00 + k);
    return std::string(line);
  };
  auto reference = [](int k) {
    char line[32];
    std::snprintf(line, sizeof line, "C%04x\n", 0x4E00 + k);
    return std::string(line);
  };
  for (int k = 0; k < kChain; ++k) text += header(k) + reference(k + 1) + "\n";
  Font font;
  std::vector<std::string> notes;
  std::string error;
  ASSERT_EQ(
      ReadLff(text + header(kChain) + "0,0;3,0\n", "m.lff", ReadOptions{}, font, notes, error), 1)
      << error;
  EXPECT_TRUE(notes.empty());
  ASSERT_EQ(font.glyphs.size(), static_cast<size_t>(kChain + 2));
  for (const Glyph& glyph : font.glyphs) {
    if (glyph.code == ' ') continue;
    ASSERT_EQ(GlyphText(glyph), std::to_string(glyph.code) + " [0, 14] M 0 0 D 7 0");
  }
  EXPECT_EQ(
      ReadLff(text + header(kChain) + reference(0), "m.lff", ReadOptions{}, font, notes, error), 0);
  EXPECT_EQ(error,
            "m.lff:" + std::to_string(3 * kChain + 2) +
                ": a loop of references: '\xE4\xB8\x80' (U+4E00) draws '\xE4\xB8\x81' (U+4E01), "
                "which draws '\xE4\xB8\x82' (U+4E02), which draws '\xE4\xB8\x83' (U+4E03), "
                "which draws '\xE4\xB8\x84' (U+4E04), which draws '\xE4\xB8\x85' (U+4E05), "
                "and 9995 more, back to '\xE4\xB8\x80' (U+4E00)");
}

// Each of 64 characters draws the next twice: the records would double at
// each step, but stop where a symbol is full. The line and the 5 above it
// (2, 4, ... 64 records) are kept, the other 59 named.
TEST(LffHostile, ReferencesThatDoubleStopWhereASymbolIsFull) {
  std::string text;
  for (int k = 0; k < 64; ++k) {
    char lines[64];
    std::snprintf(lines, sizeof lines, "[%04x]\nC%04x\nC%04x\n\n", 0x4E00 + k, 0x4E01 + k,
                  0x4E01 + k);
    text += lines;
  }
  text += "[4e40]\n0,0;3,0\n";
  Font font;
  std::vector<std::string> notes;
  std::string error;
  ASSERT_EQ(ReadLff(text, "m.lff", ReadOptions{}, font, notes, error), 1) << error;
  EXPECT_EQ(notes.size(), 59u);
  EXPECT_EQ(font.glyphs.size(), 1u + 6u);
  ASSERT_NE(Find(font, 0x4E3B), nullptr);
  EXPECT_EQ(Find(font, 0x4E3B)->records.size(), 64u);
  EXPECT_EQ(Find(font, 0x4E3A), nullptr);
}

}  // namespace
