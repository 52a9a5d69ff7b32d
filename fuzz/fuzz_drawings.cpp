// Fuzzing the drawings for plotters: a set made of any bytes (as a .SYM
// file, or else as the text form of a set), drawn as a sheet of all its
// symbols or, after a 0xFF byte, as the text that follows it, is written as
// HPGL and as G-code that read back to the drawing's strokes point for point
// (in the writers' own units), and the sheet draws every segment of the set.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "exchange/exchange.h"
#include "fuzz/fuzz_support.h"
#include "glyph/pen_geometry.h"
#include "glyph/sym_file.h"
#include "glyph/symbol_text.h"

namespace {

using Strokes = std::vector<std::vector<std::string>>;

// The strokes of HPGL as written: PU x,y starts one, PD x,y,... draws on.
Strokes StrokesOfHpgl(const std::string& hpgl) {
  Strokes strokes;
  size_t at = 0;
  while (at < hpgl.size()) {
    size_t end = hpgl.find(';', at);
    if (end == std::string::npos) break;
    std::string command = hpgl.substr(at, end - at);
    at = end + 1;
    while (!command.empty() && (command[0] == '\n')) command.erase(0, 1);
    // Pen selection and initialisation carry no points.
    bool up = command.compare(0, 2, "PU") == 0, down = command.compare(0, 2, "PD") == 0;
    if ((!up && !down) || command.size() <= 2) continue;
    std::string numbers = command.substr(2);
    std::vector<std::string> values;
    size_t from = 0;
    while (from <= numbers.size()) {
      size_t comma = numbers.find(',', from);
      if (comma == std::string::npos) comma = numbers.size();
      values.push_back(numbers.substr(from, comma - from));
      from = comma + 1;
    }
    FUZZ_CHECK(values.size() % 2 == 0, "HPGL points come in pairs");
    if (up) strokes.emplace_back();
    FUZZ_CHECK(!strokes.empty(), "HPGL draws after a move");
    for (size_t k = 0; k + 1 < values.size(); k += 2) {
      strokes.back().push_back(values[k] + "," + values[k + 1]);
    }
  }
  return strokes;
}

// The strokes of G-code as written: G00 starts one, G01 draws on.
Strokes StrokesOfGcode(const std::string& gcode) {
  Strokes strokes;
  size_t at = 0;
  while (at < gcode.size()) {
    size_t end = gcode.find('\n', at);
    if (end == std::string::npos) end = gcode.size();
    std::string line = gcode.substr(at, end - at);
    at = end + 1;
    bool start = line.compare(0, 4, "G00 ") == 0, draw = line.compare(0, 4, "G01 ") == 0;
    if (!start && !draw) continue;
    size_t f = line.find(" F");
    std::string point = line.substr(4, f == std::string::npos ? std::string::npos : f - 4);
    if (start) strokes.emplace_back();
    FUZZ_CHECK(!strokes.empty(), "G-code draws after a move");
    strokes.back().push_back(point);
  }
  return strokes;
}

std::string Fixed(double v) {
  char text[64];
  double rounded = std::round(v * 1000) / 1000;
  if (rounded == 0) rounded = 0;
  std::snprintf(text, sizeof text, "%.3f", rounded);
  return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 16384) return 0;
  std::string bytes(reinterpret_cast<const char*>(data), size);
  PlotOptions options;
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
  if (!options.have_text) {
    size_t segments = 0, drawn = 0;
    for (const Glyph& glyph : glyphs) {
      if (glyph.code < kFirstSymbol) continue;
      segments +=
          DrawnSegments(glyph.records.data(), static_cast<int>(glyph.records.size())).size();
    }
    for (const PlotStroke& stroke : drawing.strokes) drawn += stroke.size() - 1;
    FUZZ_CHECK(drawn == segments, "the sheet draws every segment of the set");
  }
  Strokes hpgl_expected, gcode_expected;
  for (const PlotStroke& stroke : drawing.strokes) {
    FUZZ_CHECK(!stroke.empty(), "a stroke has points");
    std::vector<std::string> hpgl, gcode;
    for (const PlotPoint& point : stroke) {
      hpgl.push_back(std::to_string(std::lround(point.x * 40)) + "," +
                     std::to_string(std::lround(point.y * 40)));
      gcode.push_back("X" + Fixed(point.x) + " Y" + Fixed(point.y));
    }
    // One point is a dot: HPGL puts the pen down where it is.
    if (stroke.size() == 1) hpgl.push_back(hpgl[0]);
    hpgl_expected.push_back(hpgl);
    gcode_expected.push_back(gcode);
  }
  std::string text;
  if (WriteHpgl(drawing, options, text, error)) {
    FUZZ_CHECK(StrokesOfHpgl(text) == hpgl_expected, "the HPGL reads back to the drawing");
  }
  if (WriteGcode(drawing, options, text, error)) {
    FUZZ_CHECK(StrokesOfGcode(text) == gcode_expected, "the G-code reads back to the drawing");
  }
  return 0;
}
