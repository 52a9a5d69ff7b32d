// The clipper shared by every line driver: Cohen-Sutherland on the inclusive
// clip rectangle, with the intersections rounded by ClipRound.
//
// Coordinates are signed 16-bit; the products of two differences can reach
// 2^32, so the intersection arithmetic is carried in 64 bits, which gives
// the exact 32-bit results wherever those fit.
#include <cstdlib>
#include <utility>

#include "graphics/graphics.h"

namespace {

constexpr int kLeft = 1;
constexpr int kRight = 2;
constexpr int kTop = 4;
constexpr int kBottom = 8;
// Each step moves the outside point onto one edge, so four steps a point
// suffice; the bound only guards against a rounding that keeps landing one
// pixel outside another edge.
constexpr int kMaxSteps = 32;

int Outcode(int16_t x, int16_t y) {
  const int16_t* r = g_graphics.ClipRect;
  int code = 0;
  if (x < r[0]) code |= kLeft;
  if (x > r[1]) code |= kRight;
  if (y < r[2]) code |= kTop;
  if (y > r[3]) code |= kBottom;
  return code;
}

int64_t RoundQuotient(int64_t numerator, int64_t denominator) {
  int64_t quotient = numerator / denominator;
  int64_t remainder = numerator % denominator;
  if (2 * std::llabs(remainder) >= std::llabs(denominator)) {
    int64_t up = quotient + 1;
    return up >= 0 ? up : quotient - 1;
  }
  return quotient;
}

// The coordinate on the far axis where the segment from (a1, b1) to
// (a2, b2) meets the edge a = edge.
int16_t Intersect(int16_t edge, int16_t a1, int16_t b1, int16_t a2, int16_t b2) {
  int64_t numerator = (int64_t{edge} - a2) * (int64_t{b1} - b2);
  return static_cast<int16_t>(b2 + RoundQuotient(numerator, int64_t{a1} - a2));
}

}  // namespace

int32_t ClipRound(int32_t numerator, int32_t denominator) {
  // The clipper never divides by 0; a caller that does gets no quotient.
  if (denominator == 0) return 0;
  return static_cast<int32_t>(RoundQuotient(numerator, denominator));
}

int ClipLine(int16_t& x1, int16_t& y1, int16_t& x2, int16_t& y2) {
  const int16_t* r = g_graphics.ClipRect;
  int code1 = Outcode(x1, y1);
  int code2 = Outcode(x2, y2);
  for (int step = 0; step < kMaxSteps; ++step) {
    if ((code1 | code2) == 0) return 1;
    if (code1 & code2) return 0;
    if (code1 == 0) {
      std::swap(x1, x2);
      std::swap(y1, y2);
      std::swap(code1, code2);
    }
    // The first point is outside and the two do not share an edge, so the
    // differences divided by below are never 0.
    if (code1 & kLeft) {
      y1 = Intersect(r[0], x1, y1, x2, y2);
      x1 = r[0];
    } else if (code1 & kRight) {
      y1 = Intersect(r[1], x1, y1, x2, y2);
      x1 = r[1];
    } else if (code1 & kTop) {
      x1 = Intersect(r[2], y1, x1, y2, x2);
      y1 = r[2];
    } else {
      x1 = Intersect(r[3], y1, x1, y2, x2);
      y1 = r[3];
    }
    code1 = Outcode(x1, y1);
  }
  return 0;
}
