// Fuzzing the Hershey .jhf importer (ReadJhf): any text gives glyphs that
// fit a symbol set or an error, and glyphs that can be written as .jhf
// read back to the same drawing: WriteJhf leaves out a move that draws
// nothing and starts a first draw from the origin, as the format has it.
#include <string>
#include <vector>

#include "exchange/exchange.h"
#include "fuzz/fuzz_support.h"

namespace fuzz {
void CheckGlyphs(const GlyphSet& glyphs);
}

namespace {

// The records as they draw: no move that draws nothing, and a pen that
// starts at the origin.
std::vector<SymbolRecord> Drawn(const std::vector<SymbolRecord>& records) {
  std::vector<SymbolRecord> drawn;
  for (size_t k = 0; k < records.size(); ++k) {
    const SymbolRecord& record = records[k];
    if (record.op == OP_MOVE && (k + 1 == records.size() || records[k + 1].op != OP_DRAW)) continue;
    if (record.op == OP_DRAW && drawn.empty()) drawn.push_back({0, 0, OP_MOVE});
    drawn.push_back(record);
  }
  return drawn;
}

bool SameRecords(const std::vector<SymbolRecord>& a, const std::vector<SymbolRecord>& b) {
  if (a.size() != b.size()) return false;
  for (size_t k = 0; k < a.size(); ++k) {
    if (a[k].x != b[k].x || a[k].y != b[k].y || a[k].op != b[k].op) return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  int first = 1 + data[0] % 4;
  std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
  GlyphSet glyphs;
  std::string error;
  if (!ReadJhf(text, "f.jhf", first, glyphs, error)) {
    FUZZ_CHECK(!error.empty(), "a refusal says why");
    return 0;
  }
  fuzz::CheckGlyphs(glyphs);
  std::string written;
  if (!WriteJhf(glyphs, written, error)) return 0;
  GlyphSet back;
  FUZZ_CHECK(ReadJhf(written, "back.jhf", 1, back, error) == 1, "what WriteJhf writes reads");
  FUZZ_CHECK(back.size() == glyphs.size(), "the same glyphs come back");
  for (size_t k = 0; k < back.size(); ++k) {
    FUZZ_CHECK(back[k].code == glyphs[k].code && back[k].left == glyphs[k].left &&
                   back[k].right == glyphs[k].right,
               "each glyph comes back with its code and widths");
    FUZZ_CHECK(SameRecords(Drawn(back[k].records), Drawn(glyphs[k].records)),
               "each glyph comes back to the same drawing");
  }
  return 0;
}
