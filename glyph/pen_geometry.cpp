/*
 * Turns stroke records into drawn segments, pen-up figures and a graph of connected pieces.
 * DrawnSegments supplies the input of PenGraphOf, whose odd points per piece are all that
 * LeastLifts reads. PenPathOf walks the records by itself, but moves the pen's point after every
 * record just as DrawnSegments does.
 */
#include "glyph/pen_geometry.h"

#include <algorithm>
#include <cmath>

namespace {

// Union-find lookup: a root is its own parent, and each point passed is relinked to its
// grandparent, which shortens later lookups.
int Root(std::vector<int>& parent, int k) {
  while (parent[k] != k) {
    parent[k] = parent[parent[k]];
    k = parent[k];
  }
  return k;
}

}  // namespace

double Distance(GridPoint a, GridPoint b) {
  return std::hypot(static_cast<double>(a.x - b.x), static_cast<double>(a.y - b.y));
}

std::vector<PenSegment> DrawnSegments(const SymbolRecord* records, int count) {
  std::vector<PenSegment> segments;
  GridPoint pen;
  for (int k = 0; k < count; ++k) {
    GridPoint to{records[k].x, records[k].y};
    if (records[k].op != OP_MOVE) segments.push_back({pen, to});
    pen = to;
  }
  return segments;
}

PenPath PenPathOf(const SymbolRecord* records, int count) {
  PenPath path;
  GridPoint pen;
  double run_travel = 0;  // of the moves since the last draw
  bool pen_up = true;
  for (int k = 0; k < count; ++k) {
    GridPoint to{records[k].x, records[k].y};
    if (records[k].op == OP_MOVE) {
      run_travel += Distance(pen, to);
      pen_up = true;
    } else if (pen_up) {
      ++path.lifts;
      // Added only once a draw follows, so trailing moves drop out: moves to (3, 4) and (3, 0),
      // then a draw, add 5 + 4 = 9.
      path.travel += run_travel;
      run_travel = 0;
      pen_up = false;
    }
    pen = to;
  }
  return path;
}

PenGraph PenGraphOf(const std::vector<PenSegment>& segments) {
  PenGraph graph;
  auto index_of = [&graph](GridPoint p) {
    auto found = std::find(graph.points.begin(), graph.points.end(), p);
    if (found != graph.points.end()) return static_cast<int>(found - graph.points.begin());
    graph.points.push_back(p);
    return static_cast<int>(graph.points.size() - 1);
  };
  for (const PenSegment& segment : segments) {
    graph.from.push_back(index_of(segment.from));
    graph.to.push_back(index_of(segment.to));
  }
  int n = static_cast<int>(graph.points.size());
  std::vector<int> parent(n);
  for (int k = 0; k < n; ++k) parent[k] = k;
  graph.degree.assign(n, 0);
  for (size_t e = 0; e < graph.from.size(); ++e) {
    ++graph.degree[graph.from[e]];
    ++graph.degree[graph.to[e]];
    // Where both ends already share a root, as in a loop or a closed stroke, this assigns the root
    // to itself.
    parent[Root(parent, graph.from[e])] = Root(parent, graph.to[e]);
  }
  // Every point is the end of a segment, so every root is a piece.
  std::vector<int> piece_of_root(n, -1);
  graph.piece.assign(n, -1);
  for (int k = 0; k < n; ++k) {
    int root = Root(parent, k);
    if (piece_of_root[root] < 0) {
      piece_of_root[root] = static_cast<int>(graph.piece_points.size());
      graph.piece_points.emplace_back();
      graph.piece_odd.emplace_back();
    }
    int piece = piece_of_root[root];
    graph.piece[k] = piece;
    graph.piece_points[piece].push_back(k);
    if (graph.degree[k] % 2 != 0) graph.piece_odd[piece].push_back(k);
  }
  return graph;
}

int LeastLifts(const PenGraph& graph) {
  int least = 0;
  for (const std::vector<int>& odd : graph.piece_odd) {
    // Degrees within a piece sum to an even number, so its odd points pair up exactly: four give 2
    // lifts, none gives 1.
    least += std::max(1, static_cast<int>(odd.size()) / 2);
  }
  return least;
}
