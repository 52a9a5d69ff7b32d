// Fuzzing the LibreCAD font reader (ReadLff): any text gives a font of
// sound glyphs or an error; a glyph that cannot be a symbol is left out
// and named, or under the strict rule ends the reading; and a font read is
// written (WriteLff) and read again to the same glyphs.
#include <string>
#include <vector>

#include "exchange/exchange.h"
#include "fuzz/fuzz_support.h"

namespace fuzz {
void CheckFont(const Font& font);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  ReadOptions options;
  // The file's own grid, the sets' one, and finer ones up to the most.
  static const int kCapHeights[] = {0, 21, 7, 63, 120};
  options.cap_height = kCapHeights[data[0] % 5];
  options.strict = (data[0] & 0x80) != 0;
  std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
  Font font;
  std::vector<std::string> notes;
  std::string error;
  if (!ReadLff(text, "f.lff", options, font, notes, error)) {
    FUZZ_CHECK(!error.empty(), "a refusal says why");
    FUZZ_CHECK(font.glyphs.empty(), "a refused font holds nothing");
    return 0;
  }
  fuzz::CheckFont(font);
  std::string written;
  if (!WriteLff(font, "F", written, error)) return 0;
  Font back;
  ReadOptions again;
  again.cap_height = 0;
  FUZZ_CHECK(ReadLff(written, "back.lff", again, back, notes, error) == 1,
             "what WriteLff writes reads");
  FUZZ_CHECK(back.cap_height == font.cap_height, "on the grid it was written from");
  FUZZ_CHECK(back.glyphs.size() == font.glyphs.size(), "the same glyphs come back");
  for (size_t k = 0; k < back.glyphs.size(); ++k) {
    const Glyph& a = font.glyphs[k];
    const Glyph& b = back.glyphs[k];
    FUZZ_CHECK(a.code == b.code && a.records == b.records, "each glyph with its strokes");
  }
  return 0;
}
