// The property every importer's glyphs must have: codes ascending within
// 0..127, each at most once, at most 127 records, op-codes of the pen only.
#include "exchange/exchange.h"
#include "fuzz/fuzz_support.h"
#include "symset/symbol_set.h"

namespace fuzz {

namespace {

// What every symbol is: widths of a byte, at most 127 records of the pen.
void CheckSymbol(const Glyph& glyph) {
  FUZZ_CHECK(glyph.left >= -128 && glyph.left <= 127 && glyph.right >= -128 && glyph.right <= 127,
             "widths fit a byte");
  FUZZ_CHECK(glyph.records.size() <= static_cast<size_t>(kMaxRecords), "at most 127 records");
  for (const SymbolRecord& record : glyph.records) {
    FUZZ_CHECK(record.op == OP_MOVE || record.op == OP_DRAW, "pen op-codes only");
  }
}

}  // namespace

void CheckGlyphs(const GlyphSet& glyphs) {
  int last = -1;
  for (const Glyph& glyph : glyphs) {
    FUZZ_CHECK(glyph.code > last && glyph.code <= 127, "codes ascend within 0..127");
    last = glyph.code;
    CheckSymbol(glyph);
  }
}

// A font's glyphs: code points ascending from U+0020, each a sound symbol.
void CheckFont(const Font& font) {
  FUZZ_CHECK(font.cap_height >= 1 && font.cap_height <= kMaxCapHeight, "a capital height 1..120");
  int last = 0x1F;
  for (const Glyph& glyph : font.glyphs) {
    FUZZ_CHECK(glyph.code > last && glyph.code <= 0x10FFFF, "characters ascend from U+0020");
    last = glyph.code;
    CheckSymbol(glyph);
  }
}

}  // namespace fuzz
