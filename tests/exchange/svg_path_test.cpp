// The path data reader and its flattening on their own, in exact numbers
// that the font tests round to the grid: an arc ends on the very point
// given and its chords lie on its ellipse within the tolerance; relative
// commands after Z start from the subpath's start; and SVG's numbers as
// attribute values.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ostream>
#include <string>
#include <vector>

#include "exchange/svg_path.h"
#include "tests/support/case_names.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

struct Emitted {
  svg::Point point;
  bool draw;
};

// The points the flattening of `d` gives; none when it does not read.
std::vector<Emitted> Flattened(const std::string& d, double tolerance) {
  svg::Path path;
  std::string reason;
  EXPECT_EQ(svg::ParsePath(d, path, reason), 1) << d << ": " << reason;
  std::vector<Emitted> points;
  svg::Flatten(path, tolerance, [&](svg::Point p, bool draw) {
    points.push_back({p, draw});
    return 1;
  });
  return points;
}

// --- arcs --------------------------------------------------------------------------

struct ArcEndCase {
  const char* d;
  svg::Point end;
};

std::ostream& operator<<(std::ostream& out, const ArcEndCase& c) {
  return out << c.d;
}

class SvgPathArcEnd : public ::testing::TestWithParam<ArcEndCase> {};

// Awkward numbers, so that an end worked out from the centre and the angle
// would miss in the last bits.
TEST_P(SvgPathArcEnd, IsThePointGiven) {
  std::vector<Emitted> points = Flattened(GetParam().d, 0.01);
  ASSERT_GE(points.size(), 4u) << "not flattened as an arc";
  EXPECT_EQ(points.back().point.x, GetParam().end.x);
  EXPECT_EQ(points.back().point.y, GetParam().end.y);
  EXPECT_TRUE(points.back().draw);
}

const ArcEndCase kArcEndCases[] = {
    {"M0.1 0.2 A7.3 4.1 33 0 1 9.7 -3.3", {9.7, -3.3}},
    {"M0.1 0.2 a7.3 4.1 33 1 0 9.7 -3.3", {0.1 + 9.7, 0.2 + -3.3}},
    {"M1 1 A0.5 0.3 -17 0 1 100.3 7.9", {100.3, 7.9}},
    {"M3 3 L5 5 a1e-3 1e-3 0 1 1 -2.2 1.1", {5 - 2.2, 5 + 1.1}},
    {"M0 0 A5 5 0 0 1 10 0 5 5 0 0 1 10.1 10.3", {10.1, 10.3}},
    // Radii far too small to reach, as SVG scales them up: also ones so
    // small that their squares are no number.
    {"M0 0 A1e-200 1e-200 0 0 1 10 0", {10, 0}},
    {"M0 0 A1e-300 2e-300 30 1 1 7.5 -2.5", {7.5, -2.5}},
};

INSTANTIATE_TEST_SUITE_P(Cases, SvgPathArcEnd, ::testing::ValuesIn(kArcEndCases),
                         PrintedCaseName());

struct EllipseCase {
  const char* d;  // a move, then one arc
  svg::Point centre;
  double rx, ry, degrees;  // the radii after scaling up, if they were
};

std::ostream& operator<<(std::ostream& out, const EllipseCase& c) {
  return out << c.d;
}

// How far `p` is off the ellipse's equation ((u/rx)^2 + (v/ry)^2 = 1 in
// the ellipse's own axes).
double Residual(const EllipseCase& e, svg::Point p) {
  double phi = e.degrees * kPi / 180;
  double dx = p.x - e.centre.x, dy = p.y - e.centre.y;
  double u = dx * std::cos(phi) + dy * std::sin(phi);
  double v = -dx * std::sin(phi) + dy * std::cos(phi);
  return std::fabs((u / e.rx) * (u / e.rx) + (v / e.ry) * (v / e.ry) - 1);
}

// The distance of `p` from the ellipse, measured on many of its points.
double DistanceFromEllipse(const EllipseCase& e, svg::Point p) {
  double phi = e.degrees * kPi / 180;
  double nearest = HUGE_VAL;
  const int samples = 20000;
  for (int k = 0; k < samples; ++k) {
    double t = 2 * kPi * k / samples;
    double x = e.rx * std::cos(t), y = e.ry * std::sin(t);
    double ex = e.centre.x + x * std::cos(phi) - y * std::sin(phi);
    double ey = e.centre.y + x * std::sin(phi) + y * std::cos(phi);
    nearest = std::min(nearest, std::hypot(p.x - ex, p.y - ey));
  }
  return nearest;
}

class SvgPathArcEllipse : public ::testing::TestWithParam<EllipseCase> {};

// Every point on the ellipse, and the middle of every chord within the
// tolerance of it.
TEST_P(SvgPathArcEllipse, ChordsLieOnItsEllipseWithinTheTolerance) {
  const EllipseCase& e = GetParam();
  const double tolerance = 0.05;
  std::vector<Emitted> points = Flattened(e.d, tolerance);
  ASSERT_GE(points.size(), 4u);
  for (size_t k = 1; k < points.size(); ++k) {
    svg::Point p = points[k].point, q = points[k - 1].point;
    EXPECT_LT(Residual(e, p), 1e-9) << "point " << k;
    svg::Point middle = {(p.x + q.x) / 2, (p.y + q.y) / 2};
    EXPECT_LE(DistanceFromEllipse(e, middle), tolerance + 1e-3) << "chord " << k;
  }
}

const EllipseCase kEllipseCases[] = {
    {"M0 0 A5 5 0 0 1 10 0", {5, 0}, 5, 5, 0},
    {"M0 0 A5 5 0 1 1 6 0", {3, -4}, 5, 5, 0},
    {"M0 0 A5 5 0 1 0 6 0", {3, 4}, 5, 5, 0},
    {"M0 0 A1 1 0 0 1 10 0", {5, 0}, 5, 5, 0},
    {"M0 0 A2 1 0 0 1 20 0", {10, 0}, 10, 5, 0},
    {"M0 0 A10 5 90 0 1 0 20", {0, 10}, 10, 5, 90},
    {"m10 10 a10 5 450 0 0 0 20", {10, 20}, 10, 5, 90},
};

INSTANTIATE_TEST_SUITE_P(Cases, SvgPathArcEllipse, ::testing::ValuesIn(kEllipseCases),
                         PrintedCaseName());

// --- subpaths ----------------------------------------------------------------------

struct SubpathCase {
  const char* d;
  const char* points;  // "M x y" for a move, "L x y" for a line's end
};

std::ostream& operator<<(std::ostream& out, const SubpathCase& c) {
  return out << c.d;
}

std::string Text(const std::vector<Emitted>& points) {
  std::string text;
  for (const Emitted& e : points) {
    char item[64];
    std::snprintf(item, sizeof item, "%s%c%g %g", text.empty() ? "" : " ", e.draw ? 'L' : 'M',
                  e.point.x, e.point.y);
    text += item;
  }
  return text;
}

class SvgPathSubpath : public ::testing::TestWithParam<SubpathCase> {};

TEST_P(SvgPathSubpath, RelativeCommandsAfterZStartFromItsStart) {
  EXPECT_EQ(Text(Flattened(GetParam().d, 0.5)), GetParam().points);
}

const SubpathCase kSubpathCases[] = {
    {"M10 10 l5 0 l0 5 z l3 0", "M10 10 L15 10 L15 15 L10 10 L13 10"},
    {"M10 10 l5 0 z m1 1 l1 0", "M10 10 L15 10 L10 10 M11 11 L12 11"},
    {"M5 5 z v1 h2", "M5 5 L5 5 L5 6 L7 6"},
    // The start is the last move's, not a line's the move's numbers go on to.
    {"M1 1 5 5 z l1 0", "M1 1 L5 5 L1 1 L2 1"},
    {"m1 1 2 2 z l1 1", "M1 1 L3 3 L1 1 L2 2"},
    {"M1 1 L2 2 M10 10 l5 0 z h2", "M1 1 L2 2 M10 10 L15 10 L10 10 L12 10"},
    // The curve halved once: its middle, (p0 + 3 c1 + 3 c2 + p3) / 8.
    {"M10 10 L20 10 Z c0 1 1 1 1 0", "M10 10 L20 10 L10 10 L10.5 10.75 L11 10"},
    {"M10 10 L20 10 Z a1 1 0 0 1 2 0", "M10 10 L20 10 L10 10 L11 9 L12 10"},
};

INSTANTIATE_TEST_SUITE_P(Cases, SvgPathSubpath, ::testing::ValuesIn(kSubpathCases),
                         PrintedCaseName());

// --- numbers -----------------------------------------------------------------------

TEST(SvgPathNumber, AWholeAttributeValueIsOneNumber) {
  struct Case {
    const char* text;
    double value;
  };
  // Closer to 0 than a double holds is 0, however written.
  for (const Case& c : {Case{"12", 12}, Case{" \t12\n", 12}, Case{"-.5", -0.5}, Case{"+3", 3},
                        Case{"5.", 5}, Case{"1e2", 100}, Case{"2.5E-1", 0.25}, Case{"1e-400", 0},
                        Case{"-2.5e-999", 0}, Case{"0.000001e-320", 0}, Case{"123e-500", 0}}) {
    double value = -1;
    ASSERT_EQ(svg::ReadAttributeNumber(c.text, value), 1) << c.text;
    EXPECT_EQ(value, c.value) << c.text;
  }
  for (const char* text :
       {"", " ", ".", "-", "1e", "1 2", "1,", "0x10", "1e999", "wide", "5px", "1000e306"}) {
    double value = 0;
    EXPECT_EQ(svg::ReadAttributeNumber(text, value), 0) << text;
  }
}

}  // namespace
