// A symbol as a pen plotter draws it: the segments its records draw, the
// lifts and pen-up travel of the order they are in, and the segments as a
// graph of connected pieces with their points of odd degree, from which the
// least possible lifts follow. The pen planner and the plot figures both
// count from here, so that their figures agree.
//
// How a symbol is plotted: the pen starts up at the symbol's origin (0, 0).
// A move (OP_MOVE) raises the pen and goes to its point; every other record
// draws from the pen's point to its own. A first record that draws begins a
// line at the origin.
#pragma once

#include <vector>

#include "glyph/glyph.h"

struct GridPoint {
  int x = 0, y = 0;
  bool operator==(const GridPoint&) const = default;
};
struct PenSegment {
  GridPoint from, to;
};
double Distance(GridPoint a, GridPoint b);

// The segments the records draw, in their order.
std::vector<PenSegment> DrawnSegments(const SymbolRecord* records, int count);

// How the pen moves through the records as they are: a lift is each time
// the pen is lowered to begin a stroke (a first record that draws is one,
// with no travel); the travel is the length of the pen-up path from the
// origin through every move that comes before a draw. A run of moves is one
// lift whose travel goes through each of its points; moves at the end, with
// nothing drawn after them, are neither a lift nor travel.
struct PenPath {
  int lifts = 0;
  double travel = 0;
};
PenPath PenPathOf(const SymbolRecord* records, int count);

// The drawn segments as an undirected multigraph: the points are its
// vertices, and segments meet only where they share an end point (the two
// strokes of an X, or of a T whose bar is not split at the stem, are two
// pieces). A zero-length segment is a loop at its point: a dot, a piece of
// its own that needs the pen down once.
struct PenGraph {
  std::vector<GridPoint> points;  // each once, in the order the segments reach them
  std::vector<int> from, to;      // each segment's ends, as indices of points
  std::vector<int> degree;        // of each point; a loop counts twice
  std::vector<int> piece;         // of each point: its connected piece
  // Of each piece, numbered in the order of their first points: its points,
  // and those of odd degree, each in the order of points.
  std::vector<std::vector<int>> piece_points;
  std::vector<std::vector<int>> piece_odd;
};
PenGraph PenGraphOf(const std::vector<PenSegment>& segments);

// The least lifts that draw every segment once: each piece takes
// max(1, its odd points / 2) strokes.
int LeastLifts(const PenGraph& graph);
