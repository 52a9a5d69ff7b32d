// The glyph model: a symbol's stroke records and widths as values, apart
// from the set in memory, so that readers, writers, figures and the pen
// planner can work on them without a screen, a heap limit or a file.
//
// Everything in glyph/ and exchange/ is a library of values and functions
// that take and return them, with faults reported as text: no global state,
// no screen, no file system beyond the bytes or the stream passed in.
#pragma once

#include <cstdint>
#include <vector>

// Pen op-codes of a record; no other value is valid in a file.
constexpr uint8_t OP_DRAW = 2;  // a line from the previous point to (x, y)
constexpr uint8_t OP_MOVE = 3;  // pen up, to (x, y): a new stroke

// Three bytes, as in the file.
struct SymbolRecord {
  int8_t x;
  int8_t y;  // upwards; the baseline is 0
  uint8_t op;
  friend bool operator==(const SymbolRecord&, const SymbolRecord&) = default;
};
static_assert(sizeof(SymbolRecord) == 3, "records are stored and read as three bytes");

// The codes a set holds, and the records a symbol may have.
constexpr int kFirstSymbol = 32;
constexpr int kLastSymbol = 127;
constexpr int kMaxRecords = 127;

// A symbol as the readers and writers of other forms pass it.
struct Glyph {
  int code = 0;                       // 0..127; in a font, the character's code point
  int left = 0, right = 0;            // -128..127
  std::vector<SymbolRecord> records;  // at most kMaxRecords
};
// In ascending codes, each at most once.
using GlyphSet = std::vector<Glyph>;

// Why `glyph` cannot be a symbol of a set: "widths are -128 to 127" or
// "more than 127 records"; null when it can (its code and op-codes are the
// caller's to judge).
const char* GlyphBoundsFault(const Glyph& glyph);
