// The SVG font reader and writer: Inkscape's single-line fonts import with
// their capitals in the band and HersheySans1 drawn as futural.jhf is; the
// path grammar, curves and arcs; the XML a font file may hold; bad files
// refused whole; and fonts written read back to the same set.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "exchange/exchange.h"
#include "glyph/symbol_text.h"
#include "symset/symbol_set.h"
#include "tests/exchange/glyph_helpers.h"
#include "tests/exchange/packages.h"
#include "tests/support/case_names.h"
#include "tests/support/harness.h"

namespace {

const char kFontDir[] = "/usr/share/inkscape/extensions/svg_fonts";
constexpr double kPi = 3.14159265358979323846;

// Debian's inkscape ships these single-line fonts (and OFL.txt beside them).
const char* const kInkscapeFonts[] = {
    "EMSAllure",        "EMSElfin",
    "EMSFelix",         "EMSNixish",
    "EMSNixishItalic",  "EMSOsmotron",
    "EMSReadability",   "EMSReadabilityItalic",
    "EMSTech",          "HersheyGothEnglish",
    "HersheySans1",     "HersheySansMed",
    "HersheyScript1",   "HersheyScriptMed",
    "HersheySerifBold", "HersheySerifBoldItalic",
    "HersheySerifMed",  "HersheySerifMedItalic",
};

// The whole file; empty with a test failure when it is missing.
std::string ReadData(const std::string& path, const char* package) {
  std::string text = ReadFile(path);
  if (text.empty()) {
    ADD_FAILURE() << path << " is missing: install Debian's " << package
                  << " (scripts/install-deps)";
  }
  return text;
}

std::string InkscapeFont(const std::string& font) {
  return ReadData(std::string(kFontDir) + "/" + font + ".svg", "inkscape");
}

std::string SetText(const GlyphSet& glyphs) {
  return WriteSymbolText(glyphs);
}

const Glyph* Find(const GlyphSet& glyphs, int code) {
  for (const Glyph& glyph : glyphs) {
    if (glyph.code == code) return &glyph;
  }
  return nullptr;
}

int Top(const Glyph& glyph) {
  int top = -1000;
  for (const SymbolRecord& r : glyph.records) top = std::max(top, static_cast<int>(r.y));
  return top;
}

// A font whose face declares grid units (scale 1) around `body`, which
// begins on line 4.
std::string GridFont(const std::string& body) {
  return std::string("<svg xmlns=\"http://www.w3.org/2000/svg\">\n<font horiz-adv-x=\"10\">\n") +
         "<font-face units-per-em=\"21\" ascent=\"21\" cap-height=\"21\"/>\n" + body +
         "\n</font>\n</svg>\n";
}

// The records of glyph 'X' with path data `d` in a grid font.
int ReadPath(const std::string& d, std::vector<SymbolRecord>& records, std::string& error) {
  GlyphSet glyphs;
  std::vector<std::string> skipped;
  std::string text = GridFont("<glyph unicode=\"X\" horiz-adv-x=\"20\" d=\"" + d + "\"/>");
  if (!ReadSvgFont(text, "path.svg", glyphs, skipped, error)) return 0;
  if (glyphs.size() != 1 || glyphs[0].code != 'X' || !skipped.empty()) {
    error = "not one glyph X";
    return 0;
  }
  records = glyphs[0].records;
  return 1;
}

// --- Inkscape's fonts ---------------------------------------------------------------

TEST(SvgFontInkscape, TheDirectoryHoldsTheEighteenFontsAndTheLicence) {
  SKIP_WITHOUT(GLY_HAVE_INKSCAPE_FONTS, "inkscape");
  std::vector<std::string> names;
  std::error_code status;
  for (const auto& entry : std::filesystem::directory_iterator(kFontDir, status)) {
    names.push_back(entry.path().filename().string());
  }
  ASSERT_FALSE(status) << kFontDir << ": install Debian's inkscape (scripts/install-deps)";
  std::vector<std::string> expected = {"OFL.txt"};
  for (const char* font : kInkscapeFonts) expected.push_back(std::string(font) + ".svg");
  std::sort(names.begin(), names.end());
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(names, expected);
}

class SvgFontInkscapeEach : public ::testing::TestWithParam<const char*> {};

// Every font imports whole: codes 32..126, each cell from 0, the capitals'
// median top on 21 (the scale's rule), no repeated point but the draw of a
// dot, and the rest (codes above 127) named as skipped.
TEST_P(SvgFontInkscapeEach, ImportsWithItsCapitalsInTheBand) {
  SKIP_WITHOUT(GLY_HAVE_INKSCAPE_FONTS, "inkscape");
  std::string text = InkscapeFont(GetParam());
  ASSERT_FALSE(text.empty());
  GlyphSet glyphs;
  std::vector<std::string> skipped;
  std::string error;
  ASSERT_EQ(ReadSvgFont(text, GetParam(), glyphs, skipped, error), 1) << error;
  EXPECT_EQ(error, "");
  ASSERT_EQ(glyphs.size(), 95u);
  std::vector<int> tops;
  for (size_t k = 0; k < glyphs.size(); ++k) {
    const Glyph& glyph = glyphs[k];
    SCOPED_TRACE(glyph.code);
    EXPECT_EQ(glyph.code, static_cast<int>(32 + k));
    EXPECT_EQ(glyph.left, 0);
    EXPECT_GT(glyph.right, 0);
    EXPECT_LE(glyph.records.size(), 127u);
    EXPECT_EQ(glyph.records.empty(), glyph.code == ' ');
    if (glyph.records.empty()) continue;
    EXPECT_EQ(glyph.records[0].op, OP_MOVE);
    for (size_t r = 1; r < glyph.records.size(); ++r) {
      const SymbolRecord& a = glyph.records[r - 1];
      const SymbolRecord& b = glyph.records[r];
      if (a.x != b.x || a.y != b.y) continue;
      // The same point twice only as a dot (a move and one draw on it) or
      // as a stroke that begins where the last one ended.
      bool dot = a.op == OP_MOVE && b.op == OP_DRAW &&
                 (r + 1 == glyph.records.size() || glyph.records[r + 1].op == OP_MOVE);
      bool joint = a.op == OP_DRAW && b.op == OP_MOVE;
      EXPECT_TRUE(dot || joint) << "record " << r
                                << " repeats its point: " << RecordsText(glyph.records);
    }
    if (glyph.code >= 'A' && glyph.code <= 'Z') tops.push_back(Top(glyph));
  }
  std::sort(tops.begin(), tops.end());
  ASSERT_EQ(tops.size(), 26u);
  EXPECT_EQ(tops[12], 21);
  EXPECT_EQ(tops[13], 21);
  EXPECT_GE(skipped.size(), 111u);
  for (const std::string& entry : skipped) {
    EXPECT_NE(entry.find(": code outside 32..127"), std::string::npos) << entry;
    EXPECT_EQ(entry.rfind("line ", 0), 0u) << entry;
  }
}

INSTANTIATE_TEST_SUITE_P(Fonts, SvgFontInkscapeEach, ::testing::ValuesIn(kInkscapeFonts),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                           return CaseName(info.param, info.index);
                         });

TEST(SvgFontInkscape, SkippedGlyphsAreNamedByCharacterCodeAndLine) {
  SKIP_WITHOUT(GLY_HAVE_INKSCAPE_FONTS, "inkscape");
  std::string text = InkscapeFont("HersheySans1");
  ASSERT_FALSE(text.empty());
  GlyphSet glyphs;
  std::vector<std::string> skipped;
  std::string error;
  ASSERT_EQ(ReadSvgFont(text, "HersheySans1.svg", glyphs, skipped, error), 1) << error;
  // Each glyph of the file is on its own line: the line of the first one
  // above 127 is the line of its text.
  size_t at = text.find("unicode=\"&#xa1;\"");
  ASSERT_NE(at, std::string::npos);
  int line = 1 + static_cast<int>(std::count(text.begin(), text.begin() + at, '\n'));
  EXPECT_NE(std::find(skipped.begin(), skipped.end(),
                      "line " + std::to_string(line) +
                          ": glyph '\xC2\xA1' (U+00A1): code outside 32..127"),
            skipped.end());
}

// FORMATS.md expects EMSElfin's ';' outside -128..127: a dot of its lies at
// x = 4007..4051 font units, 128.6 at Hershey's 31.5 units a grid unit. But
// Elfin's capitals stand higher (median 731), so at its own scale the dot
// lands at x = 114..115 and the glyph fits: the file imports, the stray dot
// kept far right of its cell as the file draws it.
TEST(SvgFontInkscape, ElfinSemicolonFitsAtElfinsOwnScale) {
  SKIP_WITHOUT(GLY_HAVE_INKSCAPE_FONTS, "inkscape");
  std::string text = InkscapeFont("EMSElfin");
  ASSERT_FALSE(text.empty());
  GlyphSet glyphs;
  std::vector<std::string> skipped;
  std::string error;
  ASSERT_EQ(ReadSvgFont(text, "EMSElfin.svg", glyphs, skipped, error), 1) << error;
  const Glyph* semicolon = Find(glyphs, ';');
  ASSERT_NE(semicolon, nullptr);
  EXPECT_EQ(semicolon->right, 7);
  int far_right = 0;
  for (const SymbolRecord& r : semicolon->records) far_right = std::max(far_right, int{r.x});
  EXPECT_EQ(far_right, 115) << RecordsText(semicolon->records);
}

// The same glyph, word for word, in a font whose capitals are Hershey's
// 662 units high: now it does not fit, and the import ends naming it.
TEST(SvgFontInkscape, ElfinSemicolonAtHersheysScaleIsRefusedByName) {
  SKIP_WITHOUT(GLY_HAVE_INKSCAPE_FONTS, "inkscape");
  std::string elfin = InkscapeFont("EMSElfin");
  ASSERT_FALSE(elfin.empty());
  size_t begin = elfin.find("<glyph unicode=\";\"");
  ASSERT_NE(begin, std::string::npos);
  size_t end = elfin.find("/>", begin);
  ASSERT_NE(end, std::string::npos);
  std::string text =
      "<svg>\n<font horiz-adv-x=\"378\">\n"
      "<font-face units-per-em=\"1000\" ascent=\"800\"/>\n"
      "<glyph unicode=\"H\" horiz-adv-x=\"693\" d=\"M0 0 L0 662\"/>\n" +
      elfin.substr(begin, end + 2 - begin) + "\n</font>\n</svg>\n";
  GlyphSet glyphs;
  std::vector<std::string> skipped;
  std::string error;
  EXPECT_EQ(ReadSvgFont(text, "elfin.svg", glyphs, skipped, error), 0);
  EXPECT_EQ(error.rfind("elfin.svg:5: glyph ';' (U+003B): point (128.", 0), 0u) << error;
  EXPECT_NE(error.find("lies outside -128..127"), std::string::npos) << error;
  EXPECT_TRUE(glyphs.empty());
  EXPECT_TRUE(skipped.empty());
}

// --- HersheySans1 against futural.jhf -------------------------------------------------

using Stroke = std::vector<std::pair<int, int>>;

std::vector<Stroke> StrokesOf(const Glyph& glyph) {
  std::vector<Stroke> strokes;
  for (const SymbolRecord& r : glyph.records) {
    if (r.op == OP_MOVE || strokes.empty()) strokes.emplace_back();
    std::pair<int, int> point{r.x, r.y};
    if (strokes.back().empty() || strokes.back().back() != point) strokes.back().push_back(point);
  }
  return strokes;
}

// The capitals and digits of HersheySans1 are futural's strokes: as many,
// each point within one grid unit once x is moved by the best offset of the
// glyph (the SVG glyphs sit further right in their cells). They match
// exactly: at 21/662 a unit, 31.5 font units come within 0.001 of one.
TEST(SvgFontHershey, SansOneDrawsTheCapitalsAndDigitsOfFutural) {
  SKIP_WITHOUT(GLY_HAVE_INKSCAPE_FONTS, "inkscape");
  SKIP_WITHOUT(GLY_HAVE_HERSHEY_FONTS, "hershey-fonts-data");
  std::string svg = InkscapeFont("HersheySans1");
  std::string jhf = ReadData("/usr/share/hershey-fonts/futural.jhf", "hershey-fonts-data");
  ASSERT_FALSE(svg.empty());
  ASSERT_FALSE(jhf.empty());
  GlyphSet imported;
  std::vector<std::string> skipped;
  std::string error;
  ASSERT_EQ(ReadSvgFont(svg, "HersheySans1.svg", imported, skipped, error), 1) << error;
  GlyphSet futural;
  ASSERT_EQ(ReadJhf(jhf, "futural.jhf", 1, futural, error), 1) << error;
  std::string codes = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  int compared = 0;
  for (char code : codes) {
    SCOPED_TRACE(std::string("glyph ") + code);
    const Glyph* a = Find(imported, code);
    const Glyph* b = Find(futural, code);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    std::vector<Stroke> sa = StrokesOf(*a), sb = StrokesOf(*b);
    ASSERT_EQ(sa.size(), sb.size());
    bool same_shape = true;
    for (size_t s = 0; s < sa.size(); ++s) same_shape = same_shape && sa[s].size() == sb[s].size();
    ASSERT_TRUE(same_shape) << RecordsText(a->records) << "\nagainst\n" << RecordsText(b->records);
    int best = 1000, best_offset = 0;
    for (int offset = -40; offset <= 40; ++offset) {
      int worst = 0;
      for (size_t s = 0; s < sa.size(); ++s) {
        for (size_t p = 0; p < sa[s].size(); ++p) {
          worst = std::max(worst, std::abs(sa[s][p].first - (sb[s][p].first + offset)));
          worst = std::max(worst, std::abs(sa[s][p].second - sb[s][p].second));
        }
      }
      if (worst < best) best = worst, best_offset = offset;
    }
    EXPECT_LE(best, 1) << "offset " << best_offset << ": " << RecordsText(a->records)
                       << "\nagainst\n"
                       << RecordsText(b->records);
    // Every one 3 units right of where the .jhf cell (x 0 its middle)
    // would put it, and as wide.
    EXPECT_EQ(best_offset + b->left, 3);
    EXPECT_EQ(a->right, b->right - b->left);
    ++compared;
  }
  EXPECT_EQ(compared, 36);
  // The space is narrower than futural's.
  const Glyph* space = Find(imported, ' ');
  const Glyph* jhf_space = Find(futural, ' ');
  ASSERT_NE(space, nullptr);
  ASSERT_NE(jhf_space, nullptr);
  EXPECT_EQ(space->right, 12);
  EXPECT_EQ(jhf_space->right - jhf_space->left, 16);
}

// --- path data --------------------------------------------------------------------

struct PathCase {
  const char* d;
  const char* records;
};

std::ostream& operator<<(std::ostream& out, const PathCase& c) {
  return out << c.d;
}

class SvgFontPath : public ::testing::TestWithParam<PathCase> {};

TEST_P(SvgFontPath, ReadsAsRecords) {
  std::vector<SymbolRecord> records;
  std::string error;
  ASSERT_EQ(ReadPath(GetParam().d, records, error), 1) << error;
  EXPECT_EQ(RecordsText(records), GetParam().records);
}

const PathCase kPathCases[] = {
    {"M1 2 L3 4", "M 1 2 D 3 4"},
    {"m1 2 l3 4 L0 0", "M 1 2 D 4 6 D 0 0"},
    // After M further pairs are lines; after m relative ones.
    {"M1 2 3 4 5 6", "M 1 2 D 3 4 D 5 6"},
    {"m1 2 3 4 5 6", "M 1 2 D 4 6 D 9 12"},
    {"M1 1 H5 V7 h-2 v-3", "M 1 1 D 5 1 D 5 7 D 3 7 D 3 4"},
    {"M1 1 H5 7 v2 2", "M 1 1 D 5 1 D 7 1 D 7 3 D 7 5"},
    // Numbers in every form SVG allows.
    {"M+1,+2L-3,-4", "M 1 2 D -3 -4"},
    {"M1e1-2E0l+1.75-.25", "M 10 -2 D 12 -2"},
    {"M0.4.6L3-2-1-1", "M 0 1 D 3 -2 D -1 -1"},
    {"M1e+1 2E-1 L 1.5e1,0", "M 10 0 D 15 0"},
    {"M 0 0\tL\n10\r\n0", "M 0 0 D 10 0"},
    // Z draws back to the start; the next command starts from there.
    {"M0 0 L5 0 L5 5 Z", "M 0 0 D 5 0 D 5 5 D 0 0"},
    {"M0 0 L5 0 z l0 5", "M 0 0 D 5 0 D 0 0 D 0 5"},
    {"M0 0 L5 0 Z m2 2 l1 0", "M 0 0 D 5 0 D 0 0 M 2 2 D 3 2"},
    {"M2 2 L4 2 Z Z", "M 2 2 D 4 2 D 2 2"},
    // Points that round onto the pen's are dropped; a stroke that shrinks
    // to its start stays a dot.
    {"M0 0 L0.2 0 L4 0 L4.1 0", "M 0 0 D 4 0"},
    {"M3 3 L3.2 3.1", "M 3 3 D 3 3"},
    {"M3 3 Z", "M 3 3 D 3 3"},
    {"M3 3 L3.2 3.1 M5 5 L6 6", "M 3 3 D 3 3 M 5 5 D 6 6"},
    {"M1 1 M1.2 1 L2 2", "M 1 1 D 2 2"},
    {"M1 1 M5 5 L6 6", "M 1 1 M 5 5 D 6 6"},
    {"M1 1 L2 2 M2 2 L3 3", "M 1 1 D 2 2 M 2 2 D 3 3"},
    {"M1 1", "M 1 1"},
    {"", ""},
    {" \n ", ""},
    // Arcs: a zero radius is a line, equal ends no arc at all.
    {"M0 0 A0 5 0 0 1 10 0", "M 0 0 D 10 0"},
    {"M0 0 A5 5 0 0 1 0 0 L3 0", "M 0 0 D 3 0"},
    // A straight curve is one line.
    {"M0 0 Q5 0 10 0", "M 0 0 D 10 0"},
    {"M0 0 C3 3 6 6 9 9", "M 0 0 D 9 9"},
    // Grid bounds: -128.4 rounds to -128, 127.4 to 127.
    {"M-128.4 0 L127.4 0", "M -128 0 D 127 0"},
};

INSTANTIATE_TEST_SUITE_P(Cases, SvgFontPath, ::testing::ValuesIn(kPathCases), PrintedCaseName());

struct SamePathCase {
  const char* d;
  const char* same_as;
};

std::ostream& operator<<(std::ostream& out, const SamePathCase& c) {
  return out << c.d;
}

class SvgFontSamePath : public ::testing::TestWithParam<SamePathCase> {};

// Two spellings of one curve read as the same records (and a curve, not
// one line).
TEST_P(SvgFontSamePath, ReadsAsTheOtherSpelling) {
  std::vector<SymbolRecord> a, b;
  std::string error;
  ASSERT_EQ(ReadPath(GetParam().d, a, error), 1) << error;
  ASSERT_EQ(ReadPath(GetParam().same_as, b, error), 1) << error;
  EXPECT_EQ(RecordsText(a), RecordsText(b));
  EXPECT_GT(a.size(), 3u) << RecordsText(a);
}

const SamePathCase kSamePathCases[] = {
    // S reflects the last control point; after a line it is the pen's.
    {"M0 0 C0 10 10 10 10 0 S20 -10 20 0", "M0 0 C0 10 10 10 10 0 C10 -10 20 -10 20 0"},
    {"M0 0 L5 5 S10 20 20 0", "M0 0 L5 5 C5 5 10 20 20 0"},
    {"M0 0 c0 10 10 10 10 0 s10 -10 10 0", "M0 0 C0 10 10 10 10 0 S20 -10 20 0"},
    // T reflects the quadratic's control; a quadratic is its cubic.
    {"M0 0 Q10 20 20 0 T40 0", "M0 0 Q10 20 20 0 Q30 -20 40 0"},
    {"m0 0 q10 20 20 0 t20 0", "M0 0 Q10 20 20 0 T40 0"},
    {"M0 0 Q30 30 60 0", "M0 0 C20 20 40 20 60 0"},
    {"M0 0 L5 0 T20 0 L20 10 Q30 20 40 10", "M0 0 L5 0 L20 0 L20 10 Q30 20 40 10"},
    // Arc flags need no separators; radii are taken absolute and scaled up
    // when too small; the rotation counts modulo 360.
    {"M0 0 a5 5 0 0010 0", "M0 0 A5 5 0 0 0 10 0"},
    {"M0 0 A1 1 0 0 1 10 0", "M0 0 A5 5 0 0 1 10 0"},
    {"M0 0 A-5 -5 0 0 1 10 0", "M0 0 A5 5 0 0 1 10 0"},
    {"M0 0 A10 5 390 0 1 20 10", "M0 0 A10 5 30 0 1 20 10"},
    {"M0 0 A2 1 0 0 1 20 0", "M0 0 A10 5 0 0 1 20 0"},
    {"M0 0 A5 5 0 0 1 10 0 5 5 0 0 1 10 10", "M0 0 A5 5 0 0 1 10 0 A5 5 0 0 1 10 10"},
};

INSTANTIATE_TEST_SUITE_P(Cases, SvgFontSamePath, ::testing::ValuesIn(kSamePathCases),
                         PrintedCaseName());

struct Extent {
  int x0, x1, y0, y1;
};

Extent ExtentOf(const std::vector<SymbolRecord>& records) {
  Extent e{1000, -1000, 1000, -1000};
  for (const SymbolRecord& r : records) {
    e.x0 = std::min(e.x0, int{r.x}), e.x1 = std::max(e.x1, int{r.x});
    e.y0 = std::min(e.y0, int{r.y}), e.y1 = std::max(e.y1, int{r.y});
  }
  return e;
}

struct ArcCase {
  const char* d;
  Extent extent;
};

std::ostream& operator<<(std::ostream& out, const ArcCase& c) {
  return out << c.d;
}

class SvgFontArc : public ::testing::TestWithParam<ArcCase> {};

// Where an arc goes follows from its flags: the box of its records.
TEST_P(SvgFontArc, LiesWhereItsFlagsPutIt) {
  std::vector<SymbolRecord> records;
  std::string error;
  ASSERT_EQ(ReadPath(GetParam().d, records, error), 1) << error;
  Extent e = ExtentOf(records), want = GetParam().extent;
  EXPECT_EQ(e.x0, want.x0) << RecordsText(records);
  EXPECT_EQ(e.x1, want.x1) << RecordsText(records);
  EXPECT_EQ(e.y0, want.y0) << RecordsText(records);
  EXPECT_EQ(e.y1, want.y1) << RecordsText(records);
}

const ArcCase kArcCases[] = {
    // The sweep flag picks the side (the positive angle direction).
    {"M0 0 A5 5 0 0 1 10 0", {0, 10, -5, 0}},
    {"M0 0 A5 5 0 0 0 10 0", {0, 10, 0, 5}},
    // Radius 5 between points 6 apart: centre (3, 4) or (3, -4); the large
    // flag the long way round.
    {"M0 0 A5 5 0 0 1 6 0", {0, 6, -1, 0}},
    {"M0 0 A5 5 0 1 1 6 0", {-2, 8, -9, 0}},
    {"M0 0 A5 5 0 1 0 6 0", {-2, 8, 0, 9}},
    // Turned by 90 degrees the long radius runs along y.
    {"M0 0 A10 5 90 0 1 0 20", {0, 5, 0, 20}},
    {"M0 0 A10 5 90 0 0 0 20", {-5, 0, 0, 20}},
    // Radii too small grow, in proportion, until they reach.
    {"M0 0 A2 1 0 0 1 20 0", {0, 20, -5, 0}},
};

INSTANTIATE_TEST_SUITE_P(Cases, SvgFontArc, ::testing::ValuesIn(kArcCases), PrintedCaseName());

// --- flattening ---------------------------------------------------------------

struct CurveCase {
  const char* name;
  const char* d;
  double (*x)(double t);
  double (*y)(double t);
};

std::ostream& operator<<(std::ostream& out, const CurveCase& c) {
  return out << c.name;
}

double Bezier(double t, double p0, double p1, double p2, double p3) {
  double u = 1 - t;
  return u * u * u * p0 + 3 * u * u * t * p1 + 3 * u * t * t * p2 + t * t * t * p3;
}

const CurveCase kCurves[] = {
    {"quarter circle", "M50 0 A50 50 0 0 1 0 50",
     [](double t) { return 50 * std::cos(t * kPi / 2); },
     [](double t) { return 50 * std::sin(t * kPi / 2); }},
    {"half ellipse", "M100 0 A100 40 0 0 1 -100 0",
     [](double t) { return 100 * std::cos(t * kPi); },
     [](double t) { return 40 * std::sin(t * kPi); }},
    {"cubic", "M-100 0 C-100 100 100 100 100 0",
     [](double t) { return Bezier(t, -100, -100, 100, 100); },
     [](double t) { return Bezier(t, 0, 100, 100, 0); }},
    {"quadratic", "M-100 -50 Q0 150 100 -50",
     [](double t) { return Bezier(t, -100, -100 + 200.0 / 3, 100 - 200.0 / 3, 100); },
     [](double t) { return Bezier(t, -50, -50 + 400.0 / 3, -50 + 400.0 / 3, -50); }},
    {"s curve", "M-120 -100 C200 -100 -200 100 120 100",
     [](double t) { return Bezier(t, -120, 200, -200, 120); },
     [](double t) { return Bezier(t, -100, -100, 100, 100); }},
};

double SegmentDistance(double px, double py, double ax, double ay, double bx, double by) {
  double dx = bx - ax, dy = by - ay;
  double length = dx * dx + dy * dy;
  double t = length > 0 ? ((px - ax) * dx + (py - ay) * dy) / length : 0;
  t = std::clamp(t, 0.0, 1.0);
  return std::hypot(px - (ax + t * dx), py - (ay + t * dy));
}

class SvgFontCurve : public ::testing::TestWithParam<CurveCase> {};

// The lines are within half a grid unit of the curve before rounding, so
// after it every point of the curve is within 0.5 + sqrt(0.5) of the lines
// and every record within sqrt(0.5) of the curve; and no more lines are
// made than that needs.
TEST_P(SvgFontCurve, StaysWithinHalfAGridUnitBeforeRounding) {
  const CurveCase& curve = GetParam();
  std::vector<SymbolRecord> records;
  std::string error;
  ASSERT_EQ(ReadPath(curve.d, records, error), 1) << error;
  ASSERT_GE(records.size(), 3u);
  const int samples = 20000;
  double worst_curve = 0;
  for (int k = 0; k <= samples; ++k) {
    double t = static_cast<double>(k) / samples;
    double px = curve.x(t), py = curve.y(t);
    double nearest = 1e9;
    for (size_t r = 1; r < records.size(); ++r) {
      nearest = std::min(nearest, SegmentDistance(px, py, records[r - 1].x, records[r - 1].y,
                                                  records[r].x, records[r].y));
    }
    worst_curve = std::max(worst_curve, nearest);
  }
  EXPECT_LE(worst_curve, 0.5 + std::sqrt(0.5)) << RecordsText(records);
  double worst_record = 0;
  for (const SymbolRecord& r : records) {
    double nearest = 1e9;
    for (int k = 0; k <= samples; ++k) {
      double t = static_cast<double>(k) / samples;
      nearest = std::min(nearest, std::hypot(r.x - curve.x(t), r.y - curve.y(t)));
    }
    worst_record = std::max(worst_record, nearest);
  }
  EXPECT_LE(worst_record, std::sqrt(0.5) + 0.05) << RecordsText(records);
  EXPECT_LE(records.size(), 40u) << RecordsText(records);
}

INSTANTIATE_TEST_SUITE_P(Curves, SvgFontCurve, ::testing::ValuesIn(kCurves), PrintedCaseName());

// --- the scale ----------------------------------------------------------------------

struct ScaleCase {
  const char* name;
  const char* face;
  const char* glyphs;
  const char* expected;  // the set's text form
};

std::ostream& operator<<(std::ostream& out, const ScaleCase& c) {
  return out << c.name;
}

class SvgFontScale : public ::testing::TestWithParam<ScaleCase> {};

TEST_P(SvgFontScale, PutsTheCapitalsInTheBand) {
  std::string text = std::string("<svg><font horiz-adv-x=\"400\">") + GetParam().face +
                     GetParam().glyphs + "</font></svg>";
  GlyphSet glyphs;
  std::vector<std::string> skipped;
  std::string error;
  ASSERT_EQ(ReadSvgFont(text, "scale.svg", glyphs, skipped, error), 1) << error;
  EXPECT_EQ(SetText(glyphs), GetParam().expected);
}

const ScaleCase kScaleCases[] = {
    // Inkscape's trap: the face's numbers say nothing of the capitals,
    // which are 420 high here: 0.05 a unit. One swash capital does not
    // move the median (the mean would be 565).
    {"capitals median", "<font-face units-per-em=\"1000\" ascent=\"800\" cap-height=\"500\"/>",
     "<glyph unicode=\"H\" d=\"M0 0 L0 420 M300 0 L300 420\"/>"
     "<glyph unicode=\"E\" d=\"M0 0 L0 420\"/><glyph unicode=\"T\" d=\"M0 420 L200 420\"/>"
     "<glyph unicode=\"Q\" horiz-adv-x=\"500\" d=\"M0 0 L0 1000\"/>"
     "<glyph unicode=\"x\" d=\"M220 160\"/>",
     "'E' 0 20 : M 0 0 D 0 21\n'H' 0 20 : M 0 0 D 0 21 M 15 0 D 15 21\n"
     "'Q' 0 25 : M 0 0 D 0 50\n'T' 0 20 : M 0 21 D 10 21\n'x' 0 20 : M 11 8\n"},
    // The top of a curve counts, not its control points.
    {"curved capital", "",
     "<glyph unicode=\"O\" d=\"M0 0 C0 560 400 560 400 0\"/><glyph unicode=\"i\" d=\"M0 0 L0 "
     "420\"/>",
     "'O' 0 20 : M 0 0 D 1 9 D 3 16 D 6 20 D 10 21 D 14 20 D 17 16 D 19 9 D 20 0\n"
     "'i' 0 20 : M 0 0 D 0 21\n"},
    // Without capitals: cap-height, then ascent, then units-per-em
    // (1000 when the face is missing).
    {"cap-height", "<font-face units-per-em=\"1000\" ascent=\"800\" cap-height=\"500\"/>",
     "<glyph unicode=\"x\" d=\"M0 0 L500 500\"/>", "'x' 0 17 : M 0 0 D 21 21\n"},
    {"ascent", "<font-face units-per-em=\"1000\" ascent=\"700\"/>",
     "<glyph unicode=\"x\" d=\"M0 0 L700 700\"/>", "'x' 0 12 : M 0 0 D 21 21\n"},
    {"units-per-em", "<font-face units-per-em=\"2100\"/>",
     "<glyph unicode=\"x\" d=\"M0 0 L2100 2100\"/>", "'x' 0 4 : M 0 0 D 21 21\n"},
    {"no face", "", "<glyph unicode=\"x\" d=\"M0 0 L1000 1000\"/>", "'x' 0 8 : M 0 0 D 21 21\n"},
    // A face that declares its capitals fill its em is taken at its word,
    // whatever the capitals: this is how written fonts read at scale 1.
    {"declared grid", "<font-face units-per-em=\"42\" ascent=\"42\" cap-height=\"42\"/>",
     "<glyph unicode=\"H\" horiz-adv-x=\"40\" d=\"M0 0 L0 84\"/>", "'H' 0 20 : M 0 0 D 0 42\n"},
    {"not all three", "<font-face units-per-em=\"42\" ascent=\"42\"/>",
     "<glyph unicode=\"H\" horiz-adv-x=\"40\" d=\"M0 0 L0 84\"/>", "'H' 0 10 : M 0 0 D 0 21\n"},
};

INSTANTIATE_TEST_SUITE_P(Cases, SvgFontScale, ::testing::ValuesIn(kScaleCases), PrintedCaseName());

// --- XML ------------------------------------------------------------------------

// A file with what XML and SVG fonts allow around the glyphs: declaration,
// DOCTYPE with an internal subset, comments, CDATA and processing
// instructions that mention <font>, quotes of both kinds, references,
// missing-glyph, hkern, glyph content, a second font; and the glyphs that
// are left out, each for its reason.
TEST(SvgFontXml, ReadsTheFirstFontAndStepsOverTheRest) {
  std::string text = ReadFile(std::string(GLY_TEST_DATA) + "/svg/tricky.svg");
  ASSERT_FALSE(text.empty());
  GlyphSet glyphs;
  std::vector<std::string> skipped;
  std::string error;
  ASSERT_EQ(ReadSvgFont(text, "tricky.svg", glyphs, skipped, error), 1) << error;
  EXPECT_EQ(SetText(glyphs),
            "32 0 9 :\n"
            "'!' 0 3 : M 1 21 D 1 5 M 1 0 D 1 0\n"
            "'\"' 0 6 : M 1 21 D 1 15 M 5 21 D 5 15\n"
            "'&' 0 4 : M 0 0 D 4 4\n"
            "39 0 4 : M 2 21 D 2 15\n"
            "'<' 0 9 : M 8 18 D 0 9 D 8 0\n"
            "'>' 0 9 : M 0 18 D 8 9 D 0 0\n"
            "'A' 0 18 : M 0 0 D 9 21 D 18 0 M 4 9 D 14 9\n"
            "'B' 0 9 : M 0 0 D 0 21\n"
            "'C' 0 9 : M 7 21 D 0 10 D 7 0\n"
            "127 0 9 : M 0 0 D 1 1\n");
  std::vector<std::string> expected = {
      "line 40: glyph 'fi' (U+0066 U+0069): more than one character",
      "line 41: glyph '\xC3\xA9' (U+00E9): code outside 32..127",
      "line 42: glyph named 'nameless': no unicode",
      "line 43: glyph 'A' (U+0041): code repeated, the first one kept",
      "line 44: glyph U+0009: code outside 32..127",
      "line 45: glyph without unicode or glyph-name: no unicode",
  };
  EXPECT_EQ(skipped, expected);
}

// --- bad files --------------------------------------------------------------------

struct BadCase {
  const char* name;
  std::string text;
  const char* error;  // how the message begins
};

std::ostream& operator<<(std::ostream& out, const BadCase& c) {
  return out << c.name;
}

std::string Glyph1(const std::string& attributes) {
  return GridFont("<glyph " + attributes + "/>");
}

std::string Stairs(int records) {
  std::string d = "M-60 0";
  for (int k = 1; k < records; ++k) {
    d.append(" L").append(std::to_string(-60 + k)).append(" ").append(k % 2 ? "1" : "0");
  }
  return d;
}

class SvgFontBad : public ::testing::TestWithParam<BadCase> {};

// Nothing is imported from a bad file: 0, no glyphs, nothing skipped, and
// the message names the file, the line and (for a glyph) the glyph.
TEST_P(SvgFontBad, IsRefusedWhole) {
  GlyphSet glyphs = {Glyph{65, 0, 1, {}}};
  std::vector<std::string> skipped = {"before"};
  std::string error;
  EXPECT_EQ(ReadSvgFont(GetParam().text, "bad.svg", glyphs, skipped, error), 0);
  EXPECT_EQ(error.rfind(GetParam().error, 0), 0u) << error;
  EXPECT_TRUE(glyphs.empty());
  EXPECT_TRUE(skipped.empty());
}

const BadCase kBadCases[] = {
    {"unknown command", Glyph1("unicode=\"X\" d=\"M0 0 K5 5\""),
     "bad.svg:4: glyph 'X' (U+0058): path data: unknown path command 'K' at character 6"},
    {"bad number", Glyph1("unicode=\"X\" d=\"M0 0 L- 5\""),
     "bad.svg:4: glyph 'X' (U+0058): path data: bad number '- ' at character 7"},
    {"bad point number", Glyph1("unicode=\"X\" d=\"M0 0 L. 5\""),
     "bad.svg:4: glyph 'X' (U+0058): path data: bad number '. '"},
    {"number too large", Glyph1("unicode=\"X\" d=\"M0 0 L1e999 5\""),
     "bad.svg:4: glyph 'X' (U+0058): path data: bad number '1e999'"},
    {"exponent without digits", Glyph1("unicode=\"X\" d=\"M0 0 L5 1e\""),
     "bad.svg:4: glyph 'X' (U+0058): path data: unknown path command 'e'"},
    {"numbers missing", Glyph1("unicode=\"X\" d=\"M0 0 L5\""),
     "bad.svg:4: glyph 'X' (U+0058): path data: L needs 2 numbers"},
    {"no move first", Glyph1("unicode=\"X\" d=\"L5 5\""),
     "bad.svg:4: glyph 'X' (U+0058): path data: path data begins with M or m"},
    {"number first", Glyph1("unicode=\"X\" d=\"5 5\""),
     "bad.svg:4: glyph 'X' (U+0058): path data: path data begins with M or m"},
    {"number after Z", Glyph1("unicode=\"X\" d=\"M0 0 L1 1 Z 5\""),
     "bad.svg:4: glyph 'X' (U+0058): path data: a number after Z"},
    {"two commas", Glyph1("unicode=\"X\" d=\"M0 0 L5,,5\""),
     "bad.svg:4: glyph 'X' (U+0058): path data: L needs 2 numbers"},
    {"comma before a command", Glyph1("unicode=\"X\" d=\"M0 0 L5 5, L6 6\""),
     "bad.svg:4: glyph 'X' (U+0058): path data: a comma before no number"},
    {"arc flag", Glyph1("unicode=\"X\" d=\"M0 0 A5 5 0 2 1 10 0\""),
     "bad.svg:4: glyph 'X' (U+0058): path data: arc flags are 0 or 1 in A"},
    {"bad path of a glyph above 127", Glyph1("unicode=\"&#xE9;\" d=\"M0 0 Q1 1\""),
     "bad.svg:4: glyph '\xC3\xA9' (U+00E9): path data: Q needs 4 numbers"},
    {"bad path of a glyph without unicode", Glyph1("glyph-name=\"g7\" d=\"M0 0 X\""),
     "bad.svg:4: glyph named 'g7': path data: unknown path command 'X'"},
    {"bad advance", Glyph1("unicode=\"X\" horiz-adv-x=\"wide\" d=\"M0 0\""),
     "bad.svg:4: glyph 'X' (U+0058): horiz-adv-x \"wide\" is no advance"},
    {"negative advance", Glyph1("unicode=\"X\" horiz-adv-x=\"-3\" d=\"M0 0\""),
     "bad.svg:4: glyph 'X' (U+0058): horiz-adv-x \"-3\" is no advance"},
    {"too many records", Glyph1("unicode=\"X\" d=\"" + Stairs(128) + "\""),
     "bad.svg:4: glyph 'X' (U+0058): more than 127 records"},
    {"point outside", Glyph1("unicode=\"X\" d=\"M0 0 L127.6 0\""),
     "bad.svg:4: glyph 'X' (U+0058): point (127.6, 0) lies outside -128..127"},
    {"point outside below", Glyph1("unicode=\"X\" d=\"M0 0 L0 -128.6\""),
     "bad.svg:4: glyph 'X' (U+0058): point (0, -128.6) lies outside -128..127"},
    {"curve outside", Glyph1("unicode=\"X\" d=\"M0 0 Q60 400 120 0\""),
     "bad.svg:4: glyph 'X' (U+0058): point ("},
    {"cell outside", Glyph1("unicode=\"X\" horiz-adv-x=\"128\" d=\"M0 0\""),
     "bad.svg:4: glyph 'X' (U+0058): horiz-adv-x 128 scaled by 1 lies outside -128..127"},
    {"no font", "<svg><defs><!-- <font> --></defs></svg>", "bad.svg: no <font> element"},
    {"empty file", "", "bad.svg: no <font> element"},
    {"font not closed", "<svg>\n<font>\n<glyph unicode=\"A\" d=\"M0 0\"/>\n",
     "bad.svg:2: <font> is not closed"},
    {"no glyph kept", GridFont("<glyph unicode=\"&#xE9;\"/>"),
     "bad.svg:2: no glyph of a code 32..127 in <font>"},
    {"unterminated tag", "<svg><font>\n<glyph unicode=\"A\" d=\"M0 0\"",
     "bad.svg:2: unterminated tag <glyph>"},
    {"unterminated value", "<svg><font>\n<glyph unicode=\"A\" d=\"M0 0/></font></svg>",
     "bad.svg:2: unterminated value of attribute d of <glyph>"},
    {"unterminated comment", "<svg><!-- <font></font>", "bad.svg:1: unterminated comment"},
    {"unterminated CDATA", "<svg>\n\n<![CDATA[ <font>", "bad.svg:3: unterminated CDATA section"},
    {"unterminated doctype", "<!DOCTYPE svg [ <!ENTITY a \"b\"> ", "bad.svg:1: unterminated <!"},
    {"unterminated processing instruction", "<?xml version=\"1.0\"",
     "bad.svg:1: unterminated processing"},
    {"end tag of another element", "<svg><defs>\n<font></defs></font></svg>",
     "bad.svg:2: </defs> where <font> of line 2 is open"},
    {"end tag of nothing", "</svg><font></font>", "bad.svg:1: </svg> closes no element"},
    {"unknown entity", Glyph1("unicode=\"&nbsp;\""),
     "bad.svg:4: attribute unicode of <glyph>: unknown entity &nbsp;"},
    {"bare ampersand", Glyph1("unicode=\"&\""),
     "bad.svg:4: attribute unicode of <glyph>: '&' begins no entity reference"},
    {"no character", Glyph1("unicode=\"&#0;\""),
     "bad.svg:4: attribute unicode of <glyph>: &#0; is no character"},
    {"character too high", Glyph1("unicode=\"&#x110000;\""),
     "bad.svg:4: attribute unicode of <glyph>: &#x110000; is no character"},
    {"not utf-8", Glyph1("unicode=\"\xE9\""), "bad.svg:4: <glyph> unicode is not UTF-8"},
    {"attribute twice", Glyph1("unicode=\"A\" unicode=\"B\""),
     "bad.svg:4: attribute unicode twice in <glyph>"},
    {"attribute without quotes", Glyph1("unicode=A"),
     "bad.svg:4: attribute unicode of <glyph> without quotes"},
    {"attributes run together", Glyph1("unicode=\"A\"d=\"M0 0\""),
     "bad.svg:4: attributes of <glyph> without space between them"},
    {"less-than in a value", Glyph1("unicode=\"<\""),
     "bad.svg:4: '<' in attribute unicode of <glyph>"},
    {"stray less-than", "<svg>\n< font></font></svg>", "bad.svg:2: '<' begins no tag"},
    {"bad units-per-em", "<svg><font>\n<font-face units-per-em=\"em\"/></font></svg>",
     "bad.svg:2: <font-face> units-per-em \"em\" is no number"},
    {"units-per-em not above 0", "<svg><font>\n<font-face units-per-em=\"0\"/></font></svg>",
     "bad.svg:2: <font-face> units-per-em is not above 0"},
    {"left width no number", Glyph1("unicode=\"X\" glymorph:left=\"x\" d=\"M0 0 L1 1\""),
     "bad.svg:4: glyph 'X' (U+0058): glymorph:left \"x\" is no left width"},
    {"left width not whole", Glyph1("unicode=\"X\" glymorph:left=\"1.5\" d=\"M0 0 L1 1\""),
     "bad.svg:4: glyph 'X' (U+0058): glymorph:left \"1.5\" is no left width"},
    {"left width moves a point out",
     Glyph1("unicode=\"X\" glymorph:left=\"-100\" d=\"M-50 0 L1 1\""),
     "bad.svg:4: glyph 'X' (U+0058): point (-150, 0) lies outside -128..127 (-50, 0 in font "
     "units, scaled by 1, moved by its glymorph:left)"},
    {"first draw that is no draw from the origin",
     Glyph1("unicode=\"X\" glymorph:first-draw=\"1\" d=\"M3 0 L1 1\""),
     "bad.svg:4: glyph 'X' (U+0058): glymorph:first-draw where the path does not draw from the "
     "origin first"},
    {"first draw not 1", Glyph1("unicode=\"X\" glymorph:first-draw=\"yes\" d=\"M0 0 L1 1\""),
     "bad.svg:4: glyph 'X' (U+0058): glymorph:first-draw \"yes\" is not 1"},
};

INSTANTIATE_TEST_SUITE_P(Cases, SvgFontBad, ::testing::ValuesIn(kBadCases), PrintedCaseName());

TEST(SvgFontLimits, AHundredAndTwentySevenRecordsStillFit) {
  std::vector<SymbolRecord> records;
  std::string error;
  ASSERT_EQ(ReadPath(Stairs(127), records, error), 1) << error;
  EXPECT_EQ(records.size(), 127u);
}

// --- writing -------------------------------------------------------------------------

TEST(SvgFontWrite, WritesOpenPathsAtInkscapesSizeWithTheirCellsFromZeroAndTheirLeftWidths) {
  GlyphSet glyphs = {
      {' ', 0, 12, {}},
      {'"', -3, 3, {{-1, 21, OP_MOVE}, {-1, 15, OP_DRAW}, {1, 21, OP_MOVE}, {1, 15, OP_DRAW}}},
      {'&', 0, 4, {{0, 0, OP_MOVE}, {4, 4, OP_DRAW}}},
      {'<', 2, 9, {{5, 5, OP_DRAW}, {2, 0, OP_DRAW}}},
      {'>', 0, 9, {{0, -7, OP_MOVE}, {0, -7, OP_DRAW}}},
      {'A', 0, 18, {{0, 0, OP_MOVE}, {9, 21, OP_DRAW}, {18, 0, OP_DRAW}}},
      {127, -8, 8, {{-7, 0, OP_MOVE}, {7, 0, OP_DRAW}}},
  };
  std::string text, error;
  ASSERT_EQ(WriteSvgFont(glyphs, "A&B <\"x\">", text, error), 1) << error;
  // 31.5 font units a grid unit: the capitals 661.5 tall, as in
  // Inkscape's own fonts.
  EXPECT_EQ(text,
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
            "<svg xmlns=\"http://www.w3.org/2000/svg\" "
            "xmlns:glymorph=\"urn:x-glymorph:symbol-set\" version=\"1.1\"><defs>\n"
            "<font id=\"A_B___x__\" horiz-adv-x=\"378\">\n"
            "<font-face font-family=\"A&amp;B &lt;&#x22;x&#x22;&gt;\" units-per-em=\"1000\" "
            "ascent=\"800\" descent=\"-200\" cap-height=\"500\" x-height=\"300\" "
            "glymorph:cap-height=\"21\"/>\n"
            "<missing-glyph horiz-adv-x=\"378\"/>\n"
            "<glyph unicode=\" \" glyph-name=\"uni0020\" horiz-adv-x=\"378\"/>\n"
            "<glyph unicode=\"&#x22;\" glyph-name=\"uni0022\" horiz-adv-x=\"189\" "
            "glymorph:left=\"-3\" d=\"M63 661.5 L63 472.5 M126 661.5 L126 472.5\"/>\n"
            "<glyph unicode=\"&amp;\" glyph-name=\"uni0026\" horiz-adv-x=\"126\" "
            "d=\"M0 0 L126 126\"/>\n"
            "<glyph unicode=\"&lt;\" glyph-name=\"uni003C\" horiz-adv-x=\"220.5\" "
            "glymorph:left=\"2\" glymorph:first-draw=\"1\" d=\"M-63 0 L94.5 157.5 L0 0\"/>\n"
            "<glyph unicode=\"&gt;\" glyph-name=\"uni003E\" horiz-adv-x=\"283.5\" "
            "d=\"M0 -220.5 L0 -220.5\"/>\n"
            "<glyph unicode=\"A\" glyph-name=\"A\" horiz-adv-x=\"567\" "
            "d=\"M0 0 L283.5 661.5 L567 0\"/>\n"
            "<glyph unicode=\"&#x7F;\" glyph-name=\"uni007F\" horiz-adv-x=\"504\" "
            "glymorph:left=\"-8\" d=\"M31.5 0 L472.5 0\"/>\n"
            "</font></defs></svg>\n");
  // Read back: the same set, record for record.
  GlyphSet again;
  std::vector<std::string> skipped;
  ASSERT_EQ(ReadSvgFont(text, "written.svg", again, skipped, error), 1) << error;
  EXPECT_TRUE(skipped.empty());
  EXPECT_EQ(SetText(again),
            "32 0 12 :\n"
            "'\"' -3 3 : M -1 21 D -1 15 M 1 21 D 1 15\n"
            "'&' 0 4 : M 0 0 D 4 4\n"
            "'<' 2 9 : D 5 5 D 2 0\n"
            "'>' 0 9 : M 0 -7 D 0 -7\n"
            "'A' 0 18 : M 0 0 D 9 21 D 18 0\n"
            "127 -8 8 : M -7 0 D 7 0\n");
  // Another program sees only the glyphs, each cell from x = 0: without our
  // attributes the same file reads so.
  std::string plain = text;
  for (size_t at; (at = plain.find(" glymorph:", plain.find("<font"))) != std::string::npos;) {
    size_t quote = plain.find('"', at);
    plain.erase(at, plain.find('"', quote + 1) + 1 - at);
  }
  ASSERT_EQ(ReadSvgFont(plain, "plain.svg", again, skipped, error), 1) << error;
  EXPECT_EQ(SetText(again),
            "32 0 12 :\n"
            "'\"' 0 6 : M 2 21 D 2 15 M 4 21 D 4 15\n"
            "'&' 0 4 : M 0 0 D 4 4\n"
            "'<' 0 7 : M -2 0 D 3 5 D 0 0\n"
            "'>' 0 9 : M 0 -7 D 0 -7\n"
            "'A' 0 18 : M 0 0 D 9 21 D 18 0\n"
            "127 0 16 : M 1 0 D 15 0\n");
}

// A set this reader made is written and read back unchanged, and written
// again to the same text.
TEST(SvgFontWrite, ImportedFontsReadBackTheSame) {
  SKIP_WITHOUT(GLY_HAVE_INKSCAPE_FONTS, "inkscape");
  for (const char* font : {"HersheySans1", "HersheySerifBoldItalic", "HersheyScript1", "EMSElfin",
                           "EMSTech", "EMSOsmotron"}) {
    SCOPED_TRACE(font);
    std::string svg = InkscapeFont(font);
    ASSERT_FALSE(svg.empty());
    GlyphSet glyphs, again;
    std::vector<std::string> skipped;
    std::string error, text, text_again;
    ASSERT_EQ(ReadSvgFont(svg, font, glyphs, skipped, error), 1) << error;
    ASSERT_EQ(WriteSvgFont(glyphs, font, text, error), 1) << error;
    ASSERT_EQ(ReadSvgFont(text, "written.svg", again, skipped, error), 1) << error;
    EXPECT_TRUE(skipped.empty());
    EXPECT_EQ(SetText(again), SetText(glyphs));
    ASSERT_EQ(WriteSvgFont(again, font, text_again, error), 1) << error;
    EXPECT_EQ(text_again, text);
    // Single-line: open paths of moves and lines, every glyph its advance.
    int paths = 0;
    for (size_t at = text.find(" d=\""); at != std::string::npos; at = text.find(" d=\"", at + 1)) {
      size_t end = text.find('"', at + 4);
      ASSERT_NE(end, std::string::npos);
      std::string d = text.substr(at + 4, end - at - 4);
      EXPECT_EQ(d.find_first_not_of("ML0123456789.- "), std::string::npos) << d;
      ++paths;
    }
    EXPECT_EQ(paths, 94);
    size_t glyph_tags = 0, advances = 0;
    for (const std::string& line : Lines(text)) {
      if (line.rfind("<glyph ", 0) != 0) continue;
      ++glyph_tags;
      if (line.find(" horiz-adv-x=\"") != std::string::npos) ++advances;
    }
    EXPECT_EQ(glyph_tags, glyphs.size());
    EXPECT_EQ(advances, glyphs.size());
  }
}

// DEMO.SYM's glyphs come back with their cells moved to start at 0 (the
// markers' x by +8) and nothing else changed, the dot '.' included.
TEST(SvgFontWrite, DemoSetReadsBackTheSame) {
  std::string source = ReadFile(std::string(GLY_SOURCE_DIR) + "/samples/DEMO.txt");
  ASSERT_FALSE(source.empty());
  GlyphSet glyphs, again;
  std::string error, text;
  ASSERT_EQ(ReadSymbolText(source, "DEMO.txt", glyphs, error), 1) << error;
  ASSERT_EQ(WriteSvgFont(glyphs, "DEMO", text, error), 1) << error;
  std::vector<std::string> skipped;
  ASSERT_EQ(ReadSvgFont(text, "DEMO.svg", again, skipped, error), 1) << error;
  EXPECT_TRUE(skipped.empty());
  // Seven of its symbols have their origin inside their cells.
  int inside = 0;
  for (const Glyph& glyph : glyphs) inside += glyph.left != 0;
  EXPECT_EQ(inside, 7);
  EXPECT_EQ(SetText(again), SetText(glyphs));
  const Glyph* dot = Find(again, '.');
  ASSERT_NE(dot, nullptr);
  EXPECT_EQ(RecordsText(dot->records), "M 0 0 D 0 0");
}

struct BadSetCase {
  const char* name;
  GlyphSet glyphs;
  std::string font_name;
  const char* error;
};

std::ostream& operator<<(std::ostream& out, const BadSetCase& c) {
  return out << c.name;
}

class SvgFontWriteBad : public ::testing::TestWithParam<BadSetCase> {};

TEST_P(SvgFontWriteBad, IsRefusedByName) {
  std::string text = "before", error;
  EXPECT_EQ(WriteSvgFont(GetParam().glyphs, GetParam().font_name, text, error), 0);
  EXPECT_EQ(error, GetParam().error);
  EXPECT_TRUE(text.empty());
}

std::vector<SymbolRecord> Dots(int count) {
  return std::vector<SymbolRecord>(count, SymbolRecord{0, 0, OP_MOVE});
}

const BadSetCase kBadSets[] = {
    {"code below 32", {{31, 0, 4, {}}}, "F", "glyph 31: codes are 32..127"},
    {"code above 127", {{128, 0, 4, {}}}, "F", "glyph 128: codes are 32..127"},
    {"code twice",
     {{'A', 0, 4, {}}, {'A', 0, 4, {}}},
     "F",
     "glyph 'A': codes must ascend, each once"},
    {"codes descending",
     {{'B', 0, 4, {}}, {'A', 0, 4, {}}},
     "F",
     "glyph 'A': codes must ascend, each once"},
    {"right below left", {{'A', 3, 2, {}}}, "F", "glyph 'A': right width below the left one"},
    {"too many records", {{'A', 0, 4, Dots(128)}}, "F", "glyph 'A': more than 127 records"},
    {"bad op", {{'A', 0, 4, {{0, 0, 1}}}}, "F", "glyph 'A': a record of op-code 1"},
    {"name not utf-8", {{'A', 0, 4, {}}}, "caf\xE9", "font name \"caf\xE9\" is not UTF-8"},
    {"name with a control",
     {{'A', 0, 4, {}}},
     "a\x01",
     "font name has the control character U+0001"},
};

INSTANTIATE_TEST_SUITE_P(Cases, SvgFontWriteBad, ::testing::ValuesIn(kBadSets), PrintedCaseName());

}  // namespace
