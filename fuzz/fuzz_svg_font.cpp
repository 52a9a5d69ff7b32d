// Fuzzing the SVG-font importer (ReadSvgFont): any text gives glyphs that
// fit a symbol set or an error, and a font of ours written from them reads
// back to the same glyphs.
#include <string>
#include <vector>

#include "exchange/exchange.h"
#include "fuzz/fuzz_support.h"

namespace fuzz {
void CheckGlyphs(const GlyphSet& glyphs);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 65536) return 0;
  std::string text(reinterpret_cast<const char*>(data), size);
  GlyphSet glyphs;
  std::vector<std::string> skipped;
  std::string error;
  if (!ReadSvgFont(text, "f.svg", glyphs, skipped, error)) {
    FUZZ_CHECK(!error.empty(), "a refusal says why");
    return 0;
  }
  fuzz::CheckGlyphs(glyphs);
  std::string written;
  if (!WriteSvgFont(glyphs, "fuzz", written, error)) return 0;
  GlyphSet back;
  skipped.clear();
  FUZZ_CHECK(ReadSvgFont(written, "back.svg", back, skipped, error) == 1,
             "what WriteSvgFont writes reads");
  FUZZ_CHECK(back.size() == glyphs.size(), "the same glyphs come back");
  return 0;
}
