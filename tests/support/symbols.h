// Symbols put straight into the set in memory, for the tests of every layer
// that works on it: a defined symbol with given records, a header-only slot,
// and a symbol's records read back, in the record type a test prefers.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "glyph/glyph.h"
#include "pc/dos.h"
#include "symset/symbol_set.h"

// Makes `code` a defined symbol with exactly these widths and records, its
// array from the heap as a loaded symbol's is, with room for one record when
// there are none. Whatever the slot held is released first.
inline void DefineSymbol(int code, int left, int right, const std::vector<SymbolRecord>& records) {
  DeleteSymbol(code);
  size_t room = std::max<size_t>(records.size(), 1);
  auto* array = static_cast<SymbolRecord*>(HeapAlloc(room * sizeof(SymbolRecord)));
  ASSERT_NE(array, nullptr) << "no memory for the records of symbol " << code;
  std::copy(records.begin(), records.end(), array);
  g_symbols.slots[code] =
      SymbolSlot{static_cast<uint8_t>(code), static_cast<int8_t>(left), static_cast<int8_t>(right),
                 static_cast<int8_t>(records.size()), array};
}

// Makes `code` a slot whose header was read but whose records were not.
inline void DefineHeaderOnly(int code, int left, int right, int count) {
  DeleteSymbol(code);
  g_symbols.slots[code] =
      SymbolSlot{static_cast<uint8_t>(code), static_cast<int8_t>(left), static_cast<int8_t>(right),
                 static_cast<int8_t>(count), nullptr};
}

// Records of a test's own type (int fields x, y and op, easier to write in
// tables) as the set holds them.
template <typename Rec>
std::vector<SymbolRecord> SymbolRecords(const std::vector<Rec>& records) {
  std::vector<SymbolRecord> out;
  for (const Rec& r : records) {
    out.push_back({static_cast<int8_t>(r.x), static_cast<int8_t>(r.y), static_cast<uint8_t>(r.op)});
  }
  return out;
}

// The records of slot `code` in a test's own type; none when the slot has
// no array.
template <typename Rec>
std::vector<Rec> RecordsOfSymbol(int code) {
  const SymbolSlot& slot = g_symbols.slots[code];
  std::vector<Rec> records;
  if (!slot.records) return records;
  for (int k = 0; k < slot.count; ++k) {
    records.push_back(Rec{slot.records[k].x, slot.records[k].y, slot.records[k].op});
  }
  return records;
}
