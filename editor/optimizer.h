// Optimize: joins the strokes of a symbol that share an end point, so that a
// pen plotter lifts the pen less often. The lines drawn stay the same; only
// the direction of some strokes and the order of the strokes change.
#pragma once

#include <cstdint>

// One point of a stroke, two bytes as in a record without its op-code.
struct StrokePoint {
  int8_t x;
  int8_t y;
};

// One stroke while a symbol is being optimized.
struct StrokeChain {
  int8_t start_x, start_y;  // the first point of the stroke
  int8_t end_x, end_y;      // the last point of the stroke
  int16_t count;            // points in the buffer, at least 1
  StrokePoint* points;      // HeapAlloc'd, in drawing order; null: merged away
};

// Shared by all calls: a call fills entries 0..n-1 and leaves them empty
// when it is done. A symbol has at most 127 records, so at most 127 strokes.
constexpr int kChainTableSize = 128;
extern StrokeChain ChainTable[kChainTableSize];

// Rewrites symbol `code` (32..127) in place. 1 when it was rewritten; 0 when
// it has no record array or memory ran out before it was replaced, and the
// symbol is then exactly as before.
int OptimizeSymbol(int code);

// The steps of OptimizeSymbol, internal to it; declared here for the tests.
// Fills ChainTable[0..*n-1] with the strokes of symbol `code`; 1 when done.
int SplitChains(int code, int* n);
// The one joining pass over ChainTable[0..n-1].
void JoinChains(int n);
// Turns stroke k round.
void ReverseChain(int k);
// Appends stroke b to stroke a, whose end must be b's start, and empties b.
int Merge(int a, int b);
// Writes the strokes left in ChainTable[0..n-1] back as the records of
// `code` and empties the table; 1 when done.
int RebuildSymbol(int code, int n);
