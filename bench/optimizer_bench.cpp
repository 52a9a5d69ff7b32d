// How fast Optimize is on symbols of the most records (127), shaped so that
// the joining pass does the most work, one symbol alone and all 96 symbols
// of a set as the menu's "All" and batch runs optimize them. Only the
// optimizing is timed; the symbols are filled in again outside the clock.
#include <benchmark/benchmark.h>

#include <vector>

#include "editor/optimizer.h"
#include "pc/dos.h"
#include "symset/symbol_set.h"

namespace {

using Records = std::vector<SymbolRecord>;

// Point k of a shape: all distinct for k < 32768, away from each other.
SymbolRecord Point(int k, uint8_t op) {
  return {static_cast<int8_t>(k % 256 - 128), static_cast<int8_t>(k / 256 - 64), op};
}

// 127 lone moves where move k and move 126 - k are at one point: every
// stroke scans to the far end of the table for its partner, and the strokes
// joined in the upper half are scanned again against each other.
Records FarPairsOfPoints() {
  Records records;
  for (int k = 0; k < kMaxRecords; ++k) records.push_back(Point(k < 64 ? k : 126 - k, OP_MOVE));
  return records;
}

// 63 lines and a lone move, where line k and line 62 - k share an end.
Records FarPairsOfLines() {
  Records records;
  for (int k = 0; k < 63; ++k) {
    int pair = k < 32 ? k : 62 - k;
    // The partners share the point 1000 + pair; the other ends are their own.
    records.push_back(Point(1000 + pair, OP_MOVE));
    records.push_back(Point(2000 + k, OP_DRAW));
  }
  records.push_back(Point(3000, OP_MOVE));
  return records;
}

// 63 lines, each starting where the stroke joined so far ends, and a lone
// move there too: every join turns the whole joined stroke round (the first
// test) and copies it, so the work grows with the square of its length.
Records GrowingPath() {
  Records records;
  int start = 0, end = 1, next = 2;
  records.push_back(Point(start, OP_MOVE));
  records.push_back(Point(end, OP_DRAW));
  for (int k = 1; k < 63; ++k) {
    records.push_back(Point(end, OP_MOVE));
    records.push_back(Point(next, OP_DRAW));
    // The join reverses both: the new line's far point leads.
    end = start;
    start = next++;
  }
  records.push_back(Point(end, OP_MOVE));
  return records;
}

// 127 lone moves at distinct points: the most comparisons, no join at all.
Records NoJoins() {
  Records records;
  for (int k = 0; k < kMaxRecords; ++k) records.push_back(Point(k, OP_MOVE));
  return records;
}

using Shape = Records (*)();
const Shape kShapes[] = {FarPairsOfPoints, FarPairsOfLines, GrowingPath, NoJoins};
const char* const kShapeNames[] = {"far pairs of points", "far pairs of lines", "growing path",
                                   "no joins"};

// Puts `records` into slot `code` as a defined symbol, reusing its array.
void Fill(int code, const Records& records) {
  SymbolSlot& slot = g_symbols.slots[code];
  size_t bytes = records.size() * sizeof(SymbolRecord);
  slot.records = static_cast<SymbolRecord*>(HeapResize(slot.records, bytes));
  for (size_t k = 0; k < records.size(); ++k) slot.records[k] = records[k];
  slot.code = static_cast<uint8_t>(code);
  slot.count = static_cast<int8_t>(records.size());
}

void BM_OptimizeSymbol(benchmark::State& state) {
  const Records records = kShapes[state.range(0)]();
  state.SetLabel(kShapeNames[state.range(0)]);
  int left = 0;
  for (auto _ : state) {
    state.PauseTiming();
    Fill(65, records);
    state.ResumeTiming();
    benchmark::DoNotOptimize(OptimizeSymbol(65));
    left = g_symbols.slots[65].count;
  }
  state.counters["records_left"] = left;
  DeleteSymbol(65);
}
BENCHMARK(BM_OptimizeSymbol)->DenseRange(0, 3);

// The whole set, every symbol of the shape given.
void BM_OptimizeFullSet(benchmark::State& state) {
  const Records records = kShapes[state.range(0)]();
  state.SetLabel(kShapeNames[state.range(0)]);
  for (auto _ : state) {
    state.PauseTiming();
    for (int code = kFirstSymbol; code <= kLastSymbol; ++code) Fill(code, records);
    state.ResumeTiming();
    for (int code = kFirstSymbol; code <= kLastSymbol; ++code) {
      benchmark::DoNotOptimize(OptimizeSymbol(code));
    }
  }
  state.SetItemsProcessed(state.iterations() * (kLastSymbol - kFirstSymbol + 1));
  DeleteAllSymbols();
}
BENCHMARK(BM_OptimizeFullSet)->DenseRange(0, 3)->Unit(benchmark::kMicrosecond);

}  // namespace
