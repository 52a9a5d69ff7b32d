// Fuzzing the SVG fonts: any text read as a font gives glyphs that fit a
// symbol set or an error; and every set the writer accepts, whether read
// from that font or made of the same bytes taken as a .SYM file or as the
// text form of a set, reads back to the same set, record for record.
#include <string>
#include <vector>

#include "exchange/exchange.h"
#include "fuzz/fuzz_support.h"
#include "glyph/sym_file.h"
#include "glyph/symbol_text.h"

namespace fuzz {
void CheckGlyphs(const GlyphSet& glyphs);
void CheckFont(const Font& font);
}  // namespace fuzz

namespace {

// The glyphs a set can hold, as the writer takes them.
GlyphSet OfASet(const GlyphSet& glyphs) {
  GlyphSet kept;
  for (const Glyph& glyph : glyphs) {
    if (glyph.code >= kFirstSymbol && glyph.code <= kLastSymbol) kept.push_back(glyph);
  }
  return kept;
}

void CheckRoundTrip(const GlyphSet& glyphs) {
  std::string written, error;
  if (!WriteSvgFont(glyphs, "fuzz", written, error)) {
    FUZZ_CHECK(!error.empty(), "a refusal of the writer says why");
    return;
  }
  GlyphSet back;
  std::vector<std::string> skipped;
  FUZZ_CHECK(ReadSvgFont(written, "back.svg", back, skipped, error) == 1,
             "what WriteSvgFont writes reads");
  FUZZ_CHECK(skipped.empty(), "what WriteSvgFont writes reads whole");
  FUZZ_CHECK(WriteSymbolText(back) == WriteSymbolText(glyphs),
             "what WriteSvgFont writes reads back to the same set");
}

// A font of every character, on a finer grid, written and read again on
// the grid it was written from.
void CheckFontRoundTrip(const std::string& text, int cap_height) {
  ReadOptions options;
  options.cap_height = cap_height;
  Font font;
  std::vector<std::string> notes;
  std::string error;
  if (!ReadSvgFont(text, "f.svg", options, font, notes, error)) return;
  fuzz::CheckFont(font);
  std::string written;
  if (!WriteSvgFont(font, "fuzz", written, error)) return;
  Font back;
  options.cap_height = 0;
  FUZZ_CHECK(ReadSvgFont(written, "back.svg", options, back, notes, error) == 1,
             "what WriteSvgFont writes of a font reads");
  FUZZ_CHECK(notes.empty() && back.cap_height == font.cap_height,
             "a font written reads whole, on its grid");
  FUZZ_CHECK(WriteSymbolText(back.glyphs) == WriteSymbolText(font.glyphs),
             "a font written reads back to the same glyphs");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 65536) return 0;
  std::string text(reinterpret_cast<const char*>(data), size);
  GlyphSet glyphs;
  std::vector<std::string> notes;
  std::string error;
  if (ReadSvgFont(text, "f.svg", glyphs, notes, error)) {
    fuzz::CheckGlyphs(glyphs);
    CheckRoundTrip(glyphs);
  } else {
    FUZZ_CHECK(!error.empty(), "a refusal says why");
  }
  CheckFontRoundTrip(text, size % 2 ? 63 : 0);
  GlyphSet set;
  if (ReadSym(text, set, notes, error)) CheckRoundTrip(OfASet(set));
  if (ReadSymbolText(text, "t.txt", set, error)) CheckRoundTrip(OfASet(set));
  return 0;
}
