// Glyphs written out in tests: records made by name, and records shown as
// the set's text form writes them, readable when two differ.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "glyph/glyph.h"

inline SymbolRecord Move(int x, int y) {
  return SymbolRecord{static_cast<int8_t>(x), static_cast<int8_t>(y), OP_MOVE};
}
inline SymbolRecord Draw(int x, int y) {
  return SymbolRecord{static_cast<int8_t>(x), static_cast<int8_t>(y), OP_DRAW};
}

inline Glyph MakeGlyph(int code, int left, int right, std::vector<SymbolRecord> records) {
  Glyph glyph;
  glyph.code = code;
  glyph.left = left;
  glyph.right = right;
  glyph.records = std::move(records);
  return glyph;
}

// "M 1 2 D 3 4".
inline std::string RecordsText(const std::vector<SymbolRecord>& records) {
  std::string text;
  for (const SymbolRecord& r : records) {
    if (!text.empty()) text += ' ';
    text.append(r.op == OP_MOVE   ? "M "
                : r.op == OP_DRAW ? "D "
                                  : "? ")
        .append(std::to_string(r.x))
        .append(" ")
        .append(std::to_string(r.y));
  }
  return text;
}
