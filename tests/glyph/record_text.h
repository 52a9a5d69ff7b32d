// Records written as the text form writes them ("M 3 4 D 9 4"), for the
// tests of the pen planner, and a symbol that fills 127 records.
#pragma once

#include <sstream>
#include <string>
#include <vector>

#include "glyph/glyph.h"

namespace record_text {

using Records = std::vector<SymbolRecord>;

// Records from the text form's "M 3 4 D 9 4".
inline Records Parse(const std::string& text) {
  Records records;
  std::istringstream in(text);
  std::string op;
  int x = 0, y = 0;
  while (in >> op >> x >> y) {
    records.push_back(
        {static_cast<int8_t>(x), static_cast<int8_t>(y), op == "M" ? OP_MOVE : OP_DRAW});
  }
  return records;
}

inline std::string Text(const Records& records) {
  std::string text;
  for (const SymbolRecord& r : records) {
    if (!text.empty()) text += ' ';
    text += std::string(r.op == OP_MOVE ? "M " : "D ") + std::to_string(r.x) + " " +
            std::to_string(r.y);
  }
  return text;
}

// 64 separate segments drawn from a first draw at the origin fill 127
// records, the least lifts already; a better order needs a move for each,
// 128 records, and is refused.
inline Records FullWithFirstDraw() {
  Records in = {{1, 0, OP_DRAW}};
  for (int k = 0; k < 63; ++k) {
    int x = k % 2 == 0 ? 60 - k : k - 60;
    in.push_back({static_cast<int8_t>(x), static_cast<int8_t>(k), OP_MOVE});
    in.push_back({static_cast<int8_t>(x), static_cast<int8_t>(k + 1), OP_DRAW});
  }
  return in;
}

}  // namespace record_text
