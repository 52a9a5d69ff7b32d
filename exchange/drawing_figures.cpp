// The figures of a drawing and the time its plot takes, estimated as an
// upper bound: every straight move starts and ends at rest, accelerating and
// braking at the machine's acceleration towards its speed (a plotter's
// planner joins moves that go on straight, and is faster), and every pen
// change waits the dwell.
#include <cmath>
#include <cstdio>
#include <string>

#include "exchange/decimal.h"
#include "exchange/exchange.h"

namespace {

constexpr double kMaxFeed = 1e6;
constexpr double kMaxAccel = 1e7;
constexpr double kMaxDwell = 3600;

double Distance(const PlotPoint& a, const PlotPoint& b) {
  double dx = b.x - a.x, dy = b.y - a.y;
  return std::sqrt(dx * dx + dy * dy);
}

// A move of `length` mm from rest to rest at `speed` mm/s and `accel`
// mm/s2: the speed reached at half way when it is short, else held between
// the speeding up and the braking.
double MoveSeconds(double length, double speed, double accel) {
  if (length <= 0) return 0;
  if (length < speed * speed / accel) return 2 * std::sqrt(length / accel);
  return length / speed + speed / accel;
}

std::string Tenths(double v) {
  char text[48];
  std::snprintf(text, sizeof text, "%.1f", v);
  return text;
}

}  // namespace

int CheckMachineOptions(const PlotOptions& options, std::string& error) {
  struct Bound {
    double value, low, high;
    const char* what;
    const char* unit;
  };
  const Bound bounds[] = {
      {options.feed_mm_per_min, 1e-3, kMaxFeed, "feed", "mm/min"},
      {options.travel_feed_mm_per_min, 1e-3, kMaxFeed, "travel feed", "mm/min"},
      {options.accel_mm_s2, 1e-3, kMaxAccel, "acceleration", "mm/s2"},
      {options.dwell_s, 0, kMaxDwell, "dwell", "s"},
  };
  for (const Bound& bound : bounds) {
    if (!(bound.value >= bound.low && bound.value <= bound.high)) {
      error = std::string("drawing: the ") + bound.what + " " + ShownNumber(bound.value) + " " +
              bound.unit + " is not " + ShownNumber(bound.low) + " to " + ShownNumber(bound.high) +
              " " + bound.unit;
      return 0;
    }
  }
  return 1;
}

DrawingFigures FiguresOfDrawing(const Drawing& drawing, const PlotOptions& options) {
  DrawingFigures f;
  f.strokes = drawing.figures.strokes;
  f.lifts = static_cast<int>(drawing.strokes.size());
  double draw_speed = options.feed_mm_per_min / 60,
         travel_speed = options.travel_feed_mm_per_min / 60;
  double accel = options.accel_mm_s2;
  PlotPoint at = drawing.start;
  auto travel = [&](const PlotPoint& to) {
    double length = Distance(at, to);
    f.pen_up_mm += length;
    f.seconds += MoveSeconds(length, travel_speed, accel);
  };
  for (const PlotStroke& stroke : drawing.strokes) {
    if (stroke.empty()) continue;
    travel(stroke[0]);
    for (size_t k = 1; k < stroke.size(); ++k) {
      double length = Distance(stroke[k - 1], stroke[k]);
      f.pen_down_mm += length;
      f.seconds += MoveSeconds(length, draw_speed, accel);
    }
    at = stroke.back();
  }
  travel(drawing.park);
  // The pen raised first, then lowered and raised for every run.
  f.seconds += options.dwell_s * (1 + 2.0 * f.lifts);
  return f;
}

std::string DrawingFiguresText(const DrawingFigures& f) {
  return std::to_string(f.strokes) + " strokes, " + std::to_string(f.lifts) +
         " pen lifts, pen down " + Tenths(f.pen_down_mm) + " mm, pen up " + Tenths(f.pen_up_mm) +
         " mm, at most " + Tenths(f.seconds) + " s to plot\n";
}

std::string DrawingFiguresJson(const DrawingFigures& f) {
  std::string text = "{\"strokes\":" + std::to_string(f.strokes) +
                     ",\"lifts\":" + std::to_string(f.lifts) + ",\"pen_down_mm\":";
  AppendFixed(text, f.pen_down_mm);
  text += ",\"pen_up_mm\":";
  AppendFixed(text, f.pen_up_mm);
  text += ",\"seconds\":";
  AppendFixed(text, f.seconds);
  return text + "}\n";
}
