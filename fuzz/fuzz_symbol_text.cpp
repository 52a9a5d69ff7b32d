// Fuzzing the text form's reader (ReadSymbolText): any text gives glyphs
// that fit a symbol set or an error naming the line, and what
// WriteSymbolText makes of the glyphs reads back to the same glyphs.
#include <string>

#include "fuzz/fuzz_support.h"
#include "glyph/symbol_text.h"
#include "symset/symbol_set.h"

namespace fuzz {
void CheckGlyphs(const GlyphSet& glyphs);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  GlyphSet glyphs;
  std::string error;
  if (!ReadSymbolText(text, "s.txt", glyphs, error)) {
    FUZZ_CHECK(error.rfind("s.txt:", 0) == 0, "an error names the file and line");
    return 0;
  }
  fuzz::CheckGlyphs(glyphs);
  GlyphSet back;
  FUZZ_CHECK(ReadSymbolText(WriteSymbolText(glyphs), "back.txt", back, error) == 1,
             "the text written reads");
  FUZZ_CHECK(back.size() == glyphs.size(), "the same glyphs come back");
  for (size_t k = 0; k < back.size(); ++k) {
    const Glyph& a = glyphs[k];
    const Glyph& b = back[k];
    FUZZ_CHECK(a.code == b.code && a.left == b.left && a.right == b.right &&
                   a.records.size() == b.records.size(),
               "each glyph comes back the same");
    for (size_t r = 0; r < a.records.size(); ++r) {
      FUZZ_CHECK(a.records[r].x == b.records[r].x && a.records[r].y == b.records[r].y &&
                     a.records[r].op == b.records[r].op,
                 "each record comes back the same");
    }
  }
  return 0;
}
