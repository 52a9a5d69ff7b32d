// The path data reader and the flattening of its pieces: the arc from its
// endpoints to its centre, and lines within the tolerance of every curve.
#include "exchange/svg_path.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <system_error>
#include <vector>

#include "exchange/xml_scanner.h"

namespace svg {

bool operator==(const Point& a, const Point& b) {
  return a.x == b.x && a.y == b.y;
}

namespace {

constexpr double kPi = 3.14159265358979323846;
// A bound on the lines of one arc: far more than any arc of a symbol needs
// (a circle across the whole -128..127 grid needs about 40 at half a unit),
// and a limit on the work an arc of absurd size can make.
constexpr int kMaxPiecesOfArc = 1000;

// "0x09": a byte that cannot be shown as itself.
std::string ByteHex(unsigned char byte) {
  char text[8];
  std::snprintf(text, sizeof text, "0x%02X", byte);
  return text;
}

// --- numbers ---------------------------------------------------------------------

bool IsDigit(char ch) {
  return ch >= '0' && ch <= '9';
}

bool BeginsNumber(const std::string& text, size_t at) {
  return at < text.size() &&
         (IsDigit(text[at]) || text[at] == '.' || text[at] == '-' || text[at] == '+');
}

// 1 when the number text[first, end), which a double cannot hold, is too
// small for one rather than too large: its decimal exponent (the place of
// its first digit that is not 0, with the exponent written) is negative.
bool Underflows(const std::string& text, size_t first, size_t end) {
  size_t k = first;
  if (k < end && text[k] == '-') ++k;
  long order = 0;
  bool found = false;
  long place = 0;  // of the digit at k, counted from the units' place
  size_t point = text.find('.', k);
  size_t mantissa_end = std::min(end, text.find_first_of("eE", k));
  long integer_digits = static_cast<long>(
      (point != std::string::npos && point < mantissa_end ? point : mantissa_end) - k);
  for (size_t j = k; j < mantissa_end && !found; ++j) {
    if (text[j] == '.') continue;
    if (text[j] != '0') {
      order = integer_digits - 1 - place;
      found = true;
    }
    ++place;
  }
  if (!found) return true;
  long exponent = 0;
  if (mantissa_end < end) {
    size_t e = mantissa_end + 1;
    bool negative = e < end && text[e] == '-';
    if (e < end && (text[e] == '-' || text[e] == '+')) ++e;
    for (; e < end; ++e) exponent = std::min(exponent * 10 + (text[e] - '0'), 100000L);
    if (negative) exponent = -exponent;
  }
  return order + exponent < 0;
}

// A number in SVG's form at `at` (sign, digits with or without a point,
// ".5", an exponent: "1e+03"), ending where the next one may begin ("1-2",
// "0.5.5"). 1 with `at` after it.
int ReadNumber(const std::string& text, size_t& at, double& value, std::string& reason) {
  size_t start = at;
  size_t k = at;
  if (k < text.size() && (text[k] == '+' || text[k] == '-')) ++k;
  size_t digits = 0;
  while (k < text.size() && IsDigit(text[k])) ++k, ++digits;
  if (k < text.size() && text[k] == '.') {
    ++k;
    while (k < text.size() && IsDigit(text[k])) ++k, ++digits;
  }
  if (digits == 0) {
    size_t shown = std::min<size_t>(k + 1, text.size()) - start;
    reason = std::string("bad number '") + text.substr(start, std::min<size_t>(shown, 12)) + "'";
    return 0;
  }
  // An exponent only when digits follow the 'e': "1e" leaves the 'e'.
  if (k < text.size() && (text[k] == 'e' || text[k] == 'E')) {
    size_t e = k + 1;
    if (e < text.size() && (text[e] == '+' || text[e] == '-')) ++e;
    if (e < text.size() && IsDigit(text[e])) {
      k = e;
      while (k < text.size() && IsDigit(text[k])) ++k;
    }
  }
  size_t first = text[start] == '+' ? start + 1 : start;
  const char* end = text.data() + k;
  auto [stop, status] = std::from_chars(text.data() + first, end, value);
  if (status == std::errc::result_out_of_range && stop == end && Underflows(text, first, k)) {
    // Closer to 0 than a double holds: 0, as SVG's numbers are reals.
    value = text[start] == '-' ? -0.0 : 0.0;
    status = std::errc();
  }
  if (status != std::errc() || stop != end || !std::isfinite(value)) {
    reason =
        std::string("bad number '") + text.substr(start, std::min<size_t>(k - start, 24)) + "'";
    return 0;
  }
  at = k;
  return 1;
}

// --- path data -----------------------------------------------------------------

Point ArcPoint(const Piece& arc, double angle) {
  double c = std::cos(angle), s = std::sin(angle);
  return {arc.cx + arc.rx * arc.cos_phi * c - arc.ry * arc.sin_phi * s,
          arc.cy + arc.rx * arc.sin_phi * c + arc.ry * arc.cos_phi * s};
}

// The elliptical arc from `from` to `to` as SVG's arc implementation notes
// put it: endpoints to centre, radii scaled up when they cannot reach, a
// zero radius a line, equal endpoints no arc at all.
// 0 with no piece when the endpoints are equal; 1 with `piece` set.
int ArcOf(Point from, Point to, double rx, double ry, double degrees, bool large, bool sweep,
          Piece& piece) {
  if (from == to) return 0;
  rx = std::fabs(rx);
  ry = std::fabs(ry);
  piece = Piece();
  piece.to = to;
  if (rx == 0 || ry == 0) return 1;
  double phi = std::fmod(degrees, 360.0) * kPi / 180;
  double cos_phi = std::cos(phi), sin_phi = std::sin(phi);
  double dx = (from.x - to.x) / 2, dy = (from.y - to.y) / 2;
  double x1 = cos_phi * dx + sin_phi * dy;
  double y1 = -sin_phi * dx + cos_phi * dy;
  double lambda = (x1 * x1) / (rx * rx) + (y1 * y1) / (ry * ry);
  if (!std::isfinite(lambda)) {
    // Radii so small (or coordinates so large) that their squares are no
    // number: the same sum with each ratio taken first.
    double a = x1 / rx, b = y1 / ry;
    lambda = a * a + b * b;
  }
  if (lambda > 1) {
    // Radii too small to reach are scaled up until they just do. Radii so
    // small that lambda is no number scale as well, by the same sums
    // written another way.
    double root = std::sqrt(lambda);
    if (std::isfinite(root)) {
      rx *= root;
      ry *= root;
    } else {
      double ratio = rx / ry;
      double scaled_rx = std::hypot(x1, y1 * ratio);
      ry = std::hypot(x1 / ratio, y1);
      rx = scaled_rx;
    }
  }
  double numerator = rx * rx * ry * ry - rx * rx * y1 * y1 - ry * ry * x1 * x1;
  double denominator = rx * rx * y1 * y1 + ry * ry * x1 * x1;
  double factor = denominator > 0 ? std::sqrt(std::max(0.0, numerator / denominator)) : 0;
  if (large == sweep) factor = -factor;
  double cx1 = factor * rx * y1 / ry;
  double cy1 = -factor * ry * x1 / rx;
  piece.kind = kArcPiece;
  piece.cx = cos_phi * cx1 - sin_phi * cy1 + (from.x + to.x) / 2;
  piece.cy = sin_phi * cx1 + cos_phi * cy1 + (from.y + to.y) / 2;
  piece.rx = rx;
  piece.ry = ry;
  piece.cos_phi = cos_phi;
  piece.sin_phi = sin_phi;
  double ux = (x1 - cx1) / rx, uy = (y1 - cy1) / ry;
  double vx = (-x1 - cx1) / rx, vy = (-y1 - cy1) / ry;
  piece.theta = std::atan2(uy, ux);
  double delta = std::atan2(ux * vy - uy * vx, ux * vx + uy * vy);
  if (!sweep && delta > 0) delta -= 2 * kPi;
  if (sweep && delta < 0) delta += 2 * kPi;
  piece.delta = delta;
  return 1;
}

Piece CubicOf(Point c1, Point c2, Point to) {
  Piece piece;
  piece.kind = kCubicPiece;
  piece.c1 = c1;
  piece.c2 = c2;
  piece.to = to;
  return piece;
}

int ArgumentCount(char upper) {
  switch (upper) {
    case 'H':
    case 'V':
      return 1;
    case 'M':
    case 'L':
    case 'T':
      return 2;
    case 'S':
    case 'Q':
      return 4;
    case 'C':
      return 6;
    case 'A':
      return 7;
  }
  return 0;
}

void SkipSpace(const std::string& d, size_t& at) {
  while (at < d.size() && xml::IsSpace(d[at])) ++at;
}

// --- flattening ----------------------------------------------------------------

double SegmentDistance(Point p, Point a, Point b) {
  double dx = b.x - a.x, dy = b.y - a.y;
  double length = dx * dx + dy * dy;
  double t = length > 0 ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / length : 0;
  t = std::clamp(t, 0.0, 1.0);
  return std::hypot(p.x - (a.x + t * dx), p.y - (a.y + t * dy));
}

Point Middle(Point a, Point b) {
  return {(a.x + b.x) / 2, (a.y + b.y) / 2};
}

// A cubic as lines, halved until each half is flat: a cubic lies in the
// hull of its four points, so when both controls are within `tolerance` of
// the chord, so is the whole curve (and the chord of the curve). The depth
// bounds the work on a curve of absurd size.
int FlattenCubic(Point p0, Point c1, Point c2, Point p3, double tolerance, int depth,
                 const std::function<int(Point, bool)>& emit) {
  if (depth >= 10 ||
      (SegmentDistance(c1, p0, p3) <= tolerance && SegmentDistance(c2, p0, p3) <= tolerance)) {
    return emit(p3, true);
  }
  Point a = Middle(p0, c1), b = Middle(c1, c2), c = Middle(c2, p3);
  Point ab = Middle(a, b), bc = Middle(b, c);
  Point mid = Middle(ab, bc);
  return FlattenCubic(p0, a, ab, mid, tolerance, depth + 1, emit) &&
         FlattenCubic(mid, bc, c, p3, tolerance, depth + 1, emit);
}

}  // namespace

int ReadPath(const std::string& d, const PieceSink& sink, std::string& reason) {
  reason.clear();
  Point current, start, cubic_control, quad_control;
  char previous = 0;  // the last command done, upper case, for S and T
  char command = 0;
  size_t at = 0;
  std::string why;
  auto fail = [&](const std::string& text) {
    reason = text + " at character " + std::to_string(at + 1);
    return 0;
  };
  while (true) {
    SkipSpace(d, at);
    if (at >= d.size()) break;
    char letter = d[at];
    if (BeginsNumber(d, at)) {
      if (command == 0) return fail("path data begins with M or m");
      return fail(std::string("a number after ") + command);
    }
    if (!std::strchr("MmLlHhVvCcSsQqTtAaZz", letter) || letter == 0) {
      auto byte = static_cast<unsigned char>(letter);
      if (byte < 33 || byte > 126) return fail("unknown path command, byte " + ByteHex(byte));
      return fail(std::string("unknown path command '") + letter + "'");
    }
    if (command == 0 && letter != 'M' && letter != 'm') {
      return fail("path data begins with M or m");
    }
    command = letter;
    ++at;
    bool relative = command >= 'a';
    char upper = relative ? static_cast<char>(command - 32) : command;
    if (upper == 'Z') {
      Piece line;
      line.to = start;
      if (!sink(line)) return 0;
      current = start;
      previous = 'Z';
      continue;
    }
    int count = ArgumentCount(upper);
    for (int set = 0;; ++set) {
      double a[7] = {};
      for (int k = 0; k < count; ++k) {
        if (k > 0) {
          SkipSpace(d, at);
          if (at < d.size() && d[at] == ',') ++at;
        }
        SkipSpace(d, at);
        bool flag = upper == 'A' && (k == 3 || k == 4);
        if (flag) {
          if (at >= d.size() || (d[at] != '0' && d[at] != '1')) {
            return fail(std::string("arc flags are 0 or 1 in ") + command);
          }
          a[k] = d[at++] - '0';
          continue;
        }
        if (!BeginsNumber(d, at)) {
          return fail(std::string(1, command) + " needs " + std::to_string(count) + " numbers");
        }
        if (!ReadNumber(d, at, a[k], why)) return fail(why);
      }
      Point base = relative ? current : Point{};
      Point to;
      switch (upper) {
        case 'M':
        case 'L':
        case 'T':
          to = {base.x + a[0], base.y + a[1]};
          break;
        case 'H':
          to = {base.x + a[0], current.y};
          break;
        case 'V':
          to = {current.x, (relative ? current.y : 0) + a[0]};
          break;
        case 'S':
        case 'Q':
          to = {base.x + a[2], base.y + a[3]};
          break;
        case 'C':
          to = {base.x + a[4], base.y + a[5]};
          break;
        case 'A':
          to = {base.x + a[5], base.y + a[6]};
          break;
      }
      if (!std::isfinite(to.x) || !std::isfinite(to.y)) return fail("a point too far out");
      char done = upper;
      Piece piece;
      bool has_piece = true;
      if (upper == 'M' && set == 0) {
        piece.kind = kMovePiece;
        piece.to = to;
        start = to;
      } else if (upper == 'M' || upper == 'L' || upper == 'H' || upper == 'V') {
        piece.to = to;
        done = 'L';
      } else if (upper == 'C' || upper == 'S') {
        Point c1 = current;
        if (upper == 'C') {
          c1 = {base.x + a[0], base.y + a[1]};
        } else if (previous == 'C' || previous == 'S') {
          c1 = {2 * current.x - cubic_control.x, 2 * current.y - cubic_control.y};
        }
        Point c2 = upper == 'C' ? Point{base.x + a[2], base.y + a[3]}
                                : Point{base.x + a[0], base.y + a[1]};
        piece = CubicOf(c1, c2, to);
        cubic_control = c2;
      } else if (upper == 'Q' || upper == 'T') {
        Point q = current;
        if (upper == 'Q') {
          q = {base.x + a[0], base.y + a[1]};
        } else if (previous == 'Q' || previous == 'T') {
          q = {2 * current.x - quad_control.x, 2 * current.y - quad_control.y};
        }
        // A quadratic is the cubic with its controls 2/3 of the way to q.
        piece =
            CubicOf({current.x + 2 * (q.x - current.x) / 3, current.y + 2 * (q.y - current.y) / 3},
                    {to.x + 2 * (q.x - to.x) / 3, to.y + 2 * (q.y - to.y) / 3}, to);
        quad_control = q;
      } else {
        has_piece = ArcOf(current, to, a[0], a[1], a[2], a[3] != 0, a[4] != 0, piece);
        if (has_piece && piece.kind == kArcPiece &&
            !(std::isfinite(piece.cx) && std::isfinite(piece.cy) && std::isfinite(piece.rx) &&
              std::isfinite(piece.ry) && std::isfinite(piece.delta))) {
          return fail("an arc too large");
        }
      }
      if (has_piece) {
        if (!std::isfinite(piece.c1.x) || !std::isfinite(piece.c1.y) ||
            !std::isfinite(piece.c2.x) || !std::isfinite(piece.c2.y)) {
          return fail("a control point too far out");
        }
        if (!sink(piece)) return 0;
      }
      current = to;
      previous = done;
      // Another set of arguments follows, after white space or a comma.
      SkipSpace(d, at);
      bool comma = at < d.size() && d[at] == ',';
      if (comma) {
        ++at;
        SkipSpace(d, at);
      }
      if (BeginsNumber(d, at)) continue;
      if (comma) return fail("a comma before no number");
      break;
    }
  }
  return 1;
}

int ParsePath(const std::string& d, Path& path, std::string& reason) {
  path.clear();
  return ReadPath(
      d,
      [&path](const Piece& piece) {
        path.push_back(piece);
        return 1;
      },
      reason);
}

Flattener::Flattener(double tolerance, std::function<int(Point, bool)> emit)
    : tolerance_(tolerance), emit_(std::move(emit)) {}

int Flattener::Add(const Piece& piece) {
  if (piece.kind == kCubicPiece) {
    if (!FlattenCubic(current_, piece.c1, piece.c2, piece.to, tolerance_, 0, emit_)) return 0;
  } else if (piece.kind == kArcPiece) {
    // A chord over an angle step a is within R (1 - cos(a/2)) of the arc.
    double radius = std::max(piece.rx, piece.ry);
    double step = tolerance_ >= radius ? kPi : 2 * std::acos(1 - tolerance_ / radius);
    double needed = std::ceil(std::fabs(piece.delta) / step);
    int pieces = needed < kMaxPiecesOfArc ? std::max(1, static_cast<int>(needed)) : kMaxPiecesOfArc;
    for (int k = 1; k < pieces; ++k) {
      if (!emit_(ArcPoint(piece, piece.theta + piece.delta * k / pieces), true)) return 0;
    }
    if (!emit_(piece.to, true)) return 0;
  } else if (!emit_(piece.to, piece.kind == kLinePiece)) {
    return 0;
  }
  current_ = piece.to;
  return 1;
}

int Flatten(const Path& path, double tolerance, const std::function<int(Point, bool)>& emit) {
  Flattener flattener(tolerance, emit);
  for (const Piece& piece : path) {
    if (!flattener.Add(piece)) return 0;
  }
  return 1;
}

int ReadAttributeNumber(const std::string& text, double& value) {
  size_t at = 0;
  while (at < text.size() && xml::IsSpace(text[at])) ++at;
  std::string reason;
  if (!ReadNumber(text, at, value, reason)) return 0;
  while (at < text.size() && xml::IsSpace(text[at])) ++at;
  return at == text.size();
}

}  // namespace svg
