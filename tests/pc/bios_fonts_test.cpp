// The BIOS fonts hold all 256 code page 437 glyphs as the IBM VGA draws
// them: every two codes whose characters differ have different glyphs (the
// console fonts they come from fold double lines into single ones and give
// the triangles the arrows' glyphs), a few glyphs are exactly as drawn here,
// and the Hercules text draws the 14-line font's glyphs.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "pc/host.h"

namespace {

constexpr int kHerculesLines = 14;
const uint8_t kHerculesGlyphs[96 * kHerculesLines] = {
#include "graphics/hercules_glyphs.inc"
};

std::vector<uint8_t> Glyph(int height, int code) {
  const uint8_t* font = BiosFont(height);
  return std::vector<uint8_t>(font + code * height, font + (code + 1) * height);
}

// Rows as text, '#' a pixel, for a readable failure.
std::string Picture(const std::vector<uint8_t>& glyph) {
  std::string text;
  for (uint8_t row : glyph) {
    for (int bit = 7; bit >= 0; --bit) text += (row >> bit) & 1 ? '#' : '.';
    text += '\n';
  }
  return text;
}

// The blank cells are the only codes that code page 437 draws alike.
bool DrawnAlike(int a, int b) {
  auto blank = [](int code) { return code == 0 || code == 32 || code == 255; };
  return blank(a) && blank(b);
}

class BiosFontTest : public ::testing::TestWithParam<int> {};

TEST_P(BiosFontTest, CodesThatCodePage437DrawsDifferentlyHaveDifferentGlyphs) {
  int height = GetParam();
  ASSERT_NE(BiosFont(height), nullptr);
  for (int a = 0; a < 256; ++a) {
    for (int b = a + 1; b < 256; ++b) {
      if (DrawnAlike(a, b)) continue;
      EXPECT_NE(Glyph(height, a), Glyph(height, b))
          << "codes " << a << " and " << b << " look alike:\n"
          << Picture(Glyph(height, a));
    }
  }
}

// The box-drawing codes once more on their own: each pair that differs in
// code page 437 (every pair of 179..218) differs in the font.
TEST_P(BiosFontTest, EveryBoxDrawingCodeHasItsOwnGlyph) {
  int height = GetParam();
  for (int a = 179; a <= 218; ++a) {
    for (int b = a + 1; b <= 218; ++b) {
      EXPECT_NE(Glyph(height, a), Glyph(height, b)) << "codes " << a << " and " << b;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Heights, BiosFontTest, ::testing::Values(8, 14, 16),
                         [](const ::testing::TestParamInfo<int>& info) {
                           return "lines" + std::to_string(info.param);
                         });

struct Drawn {
  int height;
  int code;
  const char* rows;  // one line of 8 characters for each row
};

std::vector<uint8_t> Rows(const char* rows) {
  std::vector<uint8_t> glyph;
  for (const char* p = rows; *p; p += 8) {
    uint8_t bits = 0;
    for (int k = 0; k < 8; ++k) bits = static_cast<uint8_t>(bits << 1 | (p[k] == '#'));
    glyph.push_back(bits);
  }
  return glyph;
}

TEST(BiosFontGlyphs, AFewAreAsTheVgaDrawsThem) {
  const Drawn kGlyphs[] = {
      // ╔ in 16 lines: the outer line turns the corner, the inner one stops.
      {16, 201,
       "........"
       "........"
       "........"
       "........"
       "........"
       "..######"
       "..##...."
       "..##.###"
       "..##.##."
       "..##.##."
       "..##.##."
       "..##.##."
       "..##.##."
       "..##.##."
       "..##.##."
       "..##.##."},
      // ╬ in 14 lines.
      {14, 206,
       "..##.##."
       "..##.##."
       "..##.##."
       "..##.##."
       "..##.##."
       "####.###"
       "........"
       "####.###"
       "..##.##."
       "..##.##."
       "..##.##."
       "..##.##."
       "..##.##."
       "..##.##."},
      // ═ and ─ in 8 lines: the single line between the double one's.
      {8, 205,
       "........"
       "........"
       "########"
       "........"
       "########"
       "........"
       "........"
       "........"},
      {8, 196,
       "........"
       "........"
       "........"
       "........"
       "########"
       "........"
       "........"
       "........"},
      // ╟ in 16 lines: a single line from the double one's right.
      {16, 199,
       "..##.##."
       "..##.##."
       "..##.##."
       "..##.##."
       "..##.##."
       "..##.##."
       "..##.##."
       "..##.###"
       "..##.##."
       "..##.##."
       "..##.##."
       "..##.##."
       "..##.##."
       "..##.##."
       "..##.##."
       "..##.##."},
      // ╕ in 16 lines: a double line across, a single one down.
      {16, 184,
       "........"
       "........"
       "........"
       "........"
       "........"
       "#####..."
       "...##..."
       "#####..."
       "...##..."
       "...##..."
       "...##..."
       "...##..."
       "...##..."
       "...##..."
       "...##..."
       "...##..."},
  };
  for (const Drawn& d : kGlyphs) {
    EXPECT_EQ(Picture(Glyph(d.height, d.code)), Picture(Rows(d.rows)))
        << d.height << " lines, code " << d.code;
  }
}

TEST(HerculesGlyphs, AreTheFourteenLineFontsAndAllDifferent) {
  for (int code = 32; code <= 127; ++code) {
    std::vector<uint8_t> hercules(kHerculesGlyphs + (code - 32) * kHerculesLines,
                                  kHerculesGlyphs + (code - 31) * kHerculesLines);
    EXPECT_EQ(hercules, Glyph(14, code)) << "code " << code;
    for (int other = code + 1; other <= 127; ++other) {
      if (DrawnAlike(code, other)) continue;
      EXPECT_NE(hercules, std::vector<uint8_t>(kHerculesGlyphs + (other - 32) * kHerculesLines,
                                               kHerculesGlyphs + (other - 31) * kHerculesLines))
          << "codes " << code << " and " << other;
    }
  }
}

}  // namespace
