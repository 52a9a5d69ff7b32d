// Fuzzing the drawings for plotters: a set made of any bytes (as a .SYM
// file, or else as the text form of a set), drawn as a sheet of all its
// symbols or, after a 0xFF byte, as the text that follows it, the last byte
// choosing a page and how the text lies on it, the order and the park. On
// a page it lies within the margins; its HPGL and G-code read back to the
// drawing's strokes point for point (within half the writer's unit) and
// end at the park point; the sheet draws every segment of the set.
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "exchange/exchange.h"
#include "fuzz/fuzz_support.h"
#include "glyph/pen_geometry.h"
#include "glyph/sym_file.h"
#include "glyph/symbol_text.h"

namespace {

struct Point {
  double x, y;
};
using Strokes = std::vector<std::vector<Point>>;

// A number as written, all of it: anything else in its place is a fault.
double Number(const std::string& text) {
  FUZZ_CHECK(!text.empty(), "a number is written");
  char* end = nullptr;
  double v = std::strtod(text.c_str(), &end);
  FUZZ_CHECK(*end == '\0', "a number is all number");
  return v;
}

// The strokes of HPGL as written, in millimetres: PU x,y starts one, PD
// x,y,... draws on; pen selection and initialisation carry no points. The
// last PU with nothing drawn after it is the park, into `park`.
Strokes StrokesOfHpgl(const std::string& hpgl, Point& park) {
  Strokes strokes;
  bool drawn = true;
  size_t at = 0;
  while (at < hpgl.size()) {
    size_t end = hpgl.find(';', at);
    if (end == std::string::npos) break;
    std::string command = hpgl.substr(at, end - at);
    at = end + 1;
    while (!command.empty() && command[0] == '\n') command.erase(0, 1);
    bool up = command.compare(0, 2, "PU") == 0, down = command.compare(0, 2, "PD") == 0;
    if ((!up && !down) || command.size() <= 2) continue;
    std::string numbers = command.substr(2);
    std::vector<double> values;
    size_t from = 0;
    while (from <= numbers.size()) {
      size_t comma = numbers.find(',', from);
      if (comma == std::string::npos) comma = numbers.size();
      values.push_back(Number(numbers.substr(from, comma - from)) / 40);
      from = comma + 1;
    }
    FUZZ_CHECK(values.size() % 2 == 0, "HPGL points come in pairs");
    if (up) {
      FUZZ_CHECK(drawn, "HPGL draws after each move but the last");
      strokes.emplace_back();
    }
    drawn = down;
    FUZZ_CHECK(!strokes.empty(), "HPGL draws after a move");
    for (size_t k = 0; k + 1 < values.size(); k += 2) {
      strokes.back().push_back({values[k], values[k + 1]});
    }
  }
  FUZZ_CHECK(!drawn && !strokes.empty() && strokes.back().size() == 1, "HPGL ends with a park");
  park = strokes.back()[0];
  strokes.pop_back();
  return strokes;
}

// The strokes of G-code as written: the pen put down starts one where the
// last move went, G01 with the pen down draws on; where the moves end with
// the pen up is the park, into `park`.
Strokes StrokesOfGcode(const std::string& gcode, const PlotOptions& options, Point& park) {
  Strokes strokes;
  bool down = false;
  Point at{0, 0};
  size_t from = 0;
  while (from < gcode.size()) {
    size_t end = gcode.find('\n', from);
    if (end == std::string::npos) end = gcode.size();
    std::string line = gcode.substr(from, end - from);
    from = end + 1;
    if (line == options.pen_down || line == options.pen_up) {
      down = line == options.pen_down;
      if (down) strokes.push_back({at});
      continue;
    }
    bool travel = line.compare(0, 5, "G00 X") == 0, draw = line.compare(0, 5, "G01 X") == 0;
    if (!travel && !draw) continue;
    FUZZ_CHECK(travel != down, "G-code travels with the pen up and draws with it down");
    size_t y = line.find(" Y");
    FUZZ_CHECK(y != std::string::npos, "a G-code point has its Y");
    size_t f = line.find(" F", y);
    at = {Number(line.substr(5, y - 5)),
          Number(line.substr(y + 2, f == std::string::npos ? std::string::npos : f - (y + 2)))};
    if (draw) strokes.back().push_back(at);
  }
  FUZZ_CHECK(!down, "G-code ends with the pen up");
  park = at;
  return strokes;
}

// The strokes read back are the drawing's, point for point, each within
// half the writer's unit.
bool SameStrokes(const Strokes& read, const Strokes& drawn, double unit) {
  if (read.size() != drawn.size()) return false;
  double within = unit / 2 + 1e-9;
  for (size_t s = 0; s < read.size(); ++s) {
    if (read[s].size() != drawn[s].size()) return false;
    for (size_t k = 0; k < read[s].size(); ++k) {
      if (std::fabs(read[s][k].x - drawn[s][k].x) > within ||
          std::fabs(read[s][k].y - drawn[s][k].y) > within) {
        return false;
      }
    }
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1 || size > 16384) return 0;
  // The last byte chooses the options: a page, wrapping, fitting, the
  // alignment, the stored order, a park point elsewhere.
  uint8_t choice = data[size - 1];
  std::string bytes(reinterpret_cast<const char*>(data), size - 1);
  PlotOptions options;
  if (choice & 1) {
    options.page_width_mm = 105;
    options.page_height_mm = 148;
    options.wrap = (choice & 2) != 0;
    options.fit = (choice & 4) != 0;
    options.align = static_cast<PlotAlign>((choice >> 3) % 3);
    options.valign = static_cast<PlotVAlign>((choice >> 5) % 3);
  }
  if (choice & 0x80) options.order = ORDER_STORED;
  if (choice & 0x40) {
    options.park_x_mm = 37.5;
    options.park_y_mm = -12;
  }
  size_t mark = bytes.find('\xFF');
  std::string set_bytes = bytes.substr(0, mark);
  if (mark != std::string::npos) {
    options.have_text = true;
    options.text = bytes.substr(mark + 1);
  }
  GlyphSet glyphs;
  std::vector<std::string> warnings;
  std::string error;
  if (!ReadSym(set_bytes, glyphs, warnings, error) &&
      !ReadSymbolText(set_bytes, "set.txt", glyphs, error)) {
    return 0;
  }
  Drawing drawing;
  if (!LayoutDrawing(glyphs, options, drawing, error)) return 0;
  if (options.page_width_mm != 0) {
    // On the page, every point within its margins.
    for (const PlotStroke& stroke : drawing.strokes) {
      for (const PlotPoint& point : stroke) {
        FUZZ_CHECK(point.x >= 10 - 1e-6 && point.x <= 95 + 1e-6 && point.y >= 10 - 1e-6 &&
                       point.y <= 138 + 1e-6,
                   "a drawing on a page lies within its margins");
      }
    }
  }
  if (!options.have_text) {
    size_t segments = 0, drawn_segments = 0;
    for (const Glyph& glyph : glyphs) {
      if (glyph.code < kFirstSymbol) continue;
      segments +=
          DrawnSegments(glyph.records.data(), static_cast<int>(glyph.records.size())).size();
    }
    for (const PlotStroke& stroke : drawing.strokes) drawn_segments += stroke.size() - 1;
    FUZZ_CHECK(drawn_segments == segments, "the sheet draws every segment of the set");
  }
  Strokes drawn, dotted;
  for (const PlotStroke& stroke : drawing.strokes) {
    FUZZ_CHECK(!stroke.empty(), "a stroke has points");
    std::vector<Point> points;
    for (const PlotPoint& point : stroke) points.push_back({point.x, point.y});
    drawn.push_back(points);
    // One point is a dot: HPGL puts the pen down where it is.
    if (points.size() == 1) points.push_back(points[0]);
    dotted.push_back(points);
  }
  std::string text;
  Point park{0, 0};
  std::vector<Point> parked = {{drawing.park.x, drawing.park.y}};
  if (WriteHpgl(drawing, options, text, error)) {
    FUZZ_CHECK(SameStrokes(StrokesOfHpgl(text, park), dotted, 1.0 / 40),
               "the HPGL reads back to the drawing");
    FUZZ_CHECK(SameStrokes({{park}}, {parked}, 1.0 / 40), "the HPGL parks at the park point");
  }
  if (WriteGcode(drawing, options, text, error)) {
    FUZZ_CHECK(SameStrokes(StrokesOfGcode(text, options, park), drawn, 0.001),
               "the G-code reads back to the drawing");
    FUZZ_CHECK(SameStrokes({{park}}, {parked}, 0.001), "the G-code parks at the park point");
  }
  return 0;
}
