// Optimize: a symbol's records are split into strokes at every move, the
// strokes that share an end point are joined in one pass over the table of
// strokes, and the strokes left are written back as the symbol's records.
// The point buffers and the new record array come from the program's heap,
// so that running out of memory is reported and leaves the symbol as it was.
#include "editor/optimizer.h"

#include <climits>
#include <cstddef>
#include <utility>

#include "pc/dos.h"
#include "symset/symbol_set.h"
#include "ui/ui.h"

StrokeChain ChainTable[kChainTableSize];

// A record count is a signed byte, and every stroke takes one record at
// least: the table cannot run out of entries.
static_assert(kChainTableSize > INT8_MAX, "one entry for every possible stroke");
static_assert(sizeof(StrokePoint) == 2, "two bytes a point");

namespace {

// A point as one number, equal exactly when both coordinates are.
inline uint16_t Packed(int8_t x, int8_t y) {
  return static_cast<uint16_t>(static_cast<uint8_t>(x) | static_cast<uint8_t>(y) << 8);
}
inline uint16_t StartOf(const StrokeChain& chain) {
  return Packed(chain.start_x, chain.start_y);
}
inline uint16_t EndOf(const StrokeChain& chain) {
  return Packed(chain.end_x, chain.end_y);
}

void ReleaseChain(StrokeChain& chain) {
  HeapFree(chain.points);
  chain.points = nullptr;
  chain.count = 0;
}

void ReleaseChains(int n) {
  for (int k = 0; k < n; ++k) {
    if (ChainTable[k].points) ReleaseChain(ChainTable[k]);
  }
}

}  // namespace

int SplitChains(int code, int* n) {
  *n = 0;
  const SymbolSlot& slot = g_symbols.slots[code];
  if (!slot.records) return 0;
  const SymbolRecord* records = slot.records;
  int count = slot.count;
  int strokes = 0;
  int next = 0;
  while (next < count) {
    // The first record begins a stroke whatever its op-code; only a move
    // begins the next one.
    int first = next++;
    while (next < count && records[next].op != OP_MOVE) ++next;
    int points = next - first;
    auto* buffer = static_cast<StrokePoint*>(HeapAlloc(points * sizeof(StrokePoint)));
    if (!buffer) {
      ReleaseChains(strokes);
      return NOMEM("Put character routine");
    }
    for (int k = 0; k < points; ++k) buffer[k] = {records[first + k].x, records[first + k].y};
    StrokeChain& chain = ChainTable[strokes++];
    chain.start_x = buffer[0].x;
    chain.start_y = buffer[0].y;
    chain.end_x = buffer[points - 1].x;
    chain.end_y = buffer[points - 1].y;
    chain.count = static_cast<int16_t>(points);
    chain.points = buffer;
  }
  *n = strokes;
  return 1;
}

void ReverseChain(int k) {
  StrokeChain& chain = ChainTable[k];
  StrokePoint* points = chain.points;
  for (int low = 0, high = chain.count - 1; low < chain.count / 2; ++low, --high) {
    std::swap(points[low], points[high]);
  }
  std::swap(chain.start_x, chain.end_x);
  std::swap(chain.start_y, chain.end_y);
}

int Merge(int a, int b) {
  StrokeChain& to = ChainTable[a];
  StrokeChain& from = ChainTable[b];
  if (EndOf(to) != StartOf(from)) {
    return ERRMSG("Merge - mismatch");
  }
  size_t room = static_cast<size_t>(to.count + from.count) * sizeof(StrokePoint);
  auto* grown = static_cast<StrokePoint*>(HeapResize(to.points, room));
  if (!grown) return NOMEM("Merge");
  to.points = grown;
  // The first point of b is the last point of a.
  for (int k = 1; k < from.count; ++k) grown[to.count + k - 1] = from.points[k];
  to.end_x = from.end_x;
  to.end_y = from.end_y;
  to.count = static_cast<int16_t>(to.count + from.count - 1);
  ReleaseChain(from);
  return 1;
}

void JoinChains(int n) {
  for (int p = 0; p < n; ++p) {
    const StrokeChain& low = ChainTable[p];
    if (!low.points) continue;
    const uint16_t low_start = StartOf(low);
    const uint16_t low_end = EndOf(low);
    for (int q = p + 1; q < n; ++q) {
      const StrokeChain& high = ChainTable[q];
      const uint16_t high_start = StartOf(high);
      const uint16_t high_end = EndOf(high);
      // Most pairs share no end at all: one test for all four keeps this
      // quadratic loop short.
      if (!((high_start == low_end) | (high_end == low_start) | (high_start == low_start) |
            (high_end == low_end)) ||
          !high.points) {
        continue;
      }
      // In this order; each reversal leaves the end of q at the start of p,
      // as Merge needs.
      if (low_end == high_start) {
        ReverseChain(p);
        ReverseChain(q);
      } else if (low_start == high_end) {
      } else if (low_start == high_start) {
        ReverseChain(q);
      } else {
        ReverseChain(p);
      }
      // A join that runs out of memory is reported and simply not made.
      Merge(q, p);
      break;
    }
  }
}

int RebuildSymbol(int code, int n) {
  int total = 0;
  for (int k = 0; k < n; ++k) {
    if (ChainTable[k].points) total += ChainTable[k].count;
  }
  // A defined symbol keeps an array even when it has no records.
  size_t room = static_cast<size_t>(total > 0 ? total : 1) * sizeof(SymbolRecord);
  auto* records = static_cast<SymbolRecord*>(HeapAlloc(room));
  if (!records) {
    ReleaseChains(n);
    return NOMEM("Put character routine");
  }
  SymbolSlot& slot = g_symbols.slots[code];
  HeapFree(slot.records);
  slot.records = records;
  slot.count = static_cast<int8_t>(total);
  int written = 0;
  for (int k = 0; k < n; ++k) {
    StrokeChain& chain = ChainTable[k];
    if (!chain.points) continue;
    for (int point = 0; point < chain.count; ++point) {
      records[written++] = {chain.points[point].x, chain.points[point].y,
                            point == 0 ? OP_MOVE : OP_DRAW};
    }
    ReleaseChain(chain);
  }
  if (written != total) ERRMSG("Etwas Los");
  return 1;
}

int OptimizeSymbol(int code) {
  int n = 0;
  if (!SplitChains(code, &n)) return 0;
  JoinChains(n);
  return RebuildSymbol(code, n);
}
