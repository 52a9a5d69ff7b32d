// SVG path data for readers that draw with lines: the `d` attribute read
// into pieces (moves, lines, cubics and elliptical arcs, every command of
// SVG 1.1 absolute and relative, quadratics as the cubics they equal), and
// the pieces flattened to points within a tolerance. Also SVG's numbers, as
// other attributes (widths, units) write them. Only the C++ standard
// library is used.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace svg {

struct Point {
  double x = 0, y = 0;
};

bool operator==(const Point& a, const Point& b);

enum PieceKind { kMovePiece, kLinePiece, kCubicPiece, kArcPiece };

// One piece of a path, from the end of the one before, in the units of the
// path data.
struct Piece {
  PieceKind kind = kLinePiece;
  Point to;
  Point c1, c2;  // a cubic's control points
  // An arc around (cx, cy) with radii rx, ry turned by phi (its cosine and
  // sine), from angle theta through delta (radians).
  double cx = 0, cy = 0, rx = 0, ry = 0, cos_phi = 1, sin_phi = 0, theta = 0, delta = 0;
};
using Path = std::vector<Piece>;

// Path data (SVG 1.1's grammar) read piece by piece: M, L, H, V, C, S, Q,
// T, A and Z, absolute and relative, with their arguments repeated. Z is a
// line back to the subpath's start, so that a reader of single lines draws
// it. Each piece goes to `sink` as soon as it is read, so that no path is
// kept whole; a sink that returns 0 stops the reading (ReadPath returns 0,
// `reason` empty). 1 when read to the end; 0 with `reason` ("... at
// character N", counted from 1) on a fault.
using PieceSink = std::function<int(const Piece& piece)>;
int ReadPath(const std::string& d, const PieceSink& sink, std::string& reason);
// The same, the pieces kept in `path`.
int ParsePath(const std::string& d, Path& path, std::string& reason);

// Pieces flattened to lines within `tolerance` (in their units), one after
// the other: emit(point, draw) for every move and every line's end, the
// last point of a curve its exact end. Add gives 0 as soon as emit does.
class Flattener {
 public:
  Flattener(double tolerance, std::function<int(Point, bool)> emit);
  int Add(const Piece& piece);

 private:
  double tolerance_;
  std::function<int(Point, bool)> emit_;
  Point current_;
};
// A whole path flattened so.
int Flatten(const Path& path, double tolerance, const std::function<int(Point, bool)>& emit);

// A whole attribute value as one number in SVG's form (white space around
// it allowed), as path data writes its numbers.
int ReadAttributeNumber(const std::string& text, double& value);

}  // namespace svg
