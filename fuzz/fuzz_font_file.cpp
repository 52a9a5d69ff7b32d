// Fuzzing the font file reader (ReadFontFile): any text gives characters
// ascending from U+0020, each with a relative set name and a code 32..127,
// or an error; what is written of them reads back the same.
#include <string>

#include "exchange/exchange.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  FontFile file;
  std::string error;
  if (!ReadFontFile(text, "f.fnt", file, error)) {
    FUZZ_CHECK(!error.empty(), "a refusal says why");
    return 0;
  }
  FUZZ_CHECK(file.cap_height >= 1 && file.cap_height <= kMaxCapHeight, "a capital height 1..120");
  char32_t last = 0;
  for (const FontEntry& entry : file.entries) {
    FUZZ_CHECK(entry.ch > last && entry.ch >= 0x20 && entry.ch <= 0x10FFFF, "characters ascend");
    FUZZ_CHECK(entry.code >= 32 && entry.code <= 127, "codes of a set");
    FUZZ_CHECK(!entry.set.empty() && entry.set[0] != '/', "a set named relative to the font");
    last = entry.ch;
  }
  FontFile back;
  FUZZ_CHECK(ReadFontFile(WriteFontFile(file, "again"), "back.fnt", back, error) == 1,
             "what is written reads");
  FUZZ_CHECK(back.cap_height == file.cap_height && back.entries.size() == file.entries.size(),
             "the same font comes back");
  for (size_t k = 0; k < back.entries.size(); ++k) {
    FUZZ_CHECK(back.entries[k].ch == file.entries[k].ch &&
                   back.entries[k].set == file.entries[k].set &&
                   back.entries[k].code == file.entries[k].code,
               "each character with its set and code");
  }
  return 0;
}
