// Drawings for pen plotters written: SVG in millimetres on its page, HPGL at
// 40 units a millimetre and G-code for GRBL-style machines, from a drawing
// that LayoutDrawing made (or any other, which is checked first: numbers,
// sizes and points within bounds that keep every number's form short).
#include <charconv>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "exchange/decimal.h"
#include "exchange/exchange.h"

namespace {

// HPGL integers: HP-GL/2's coordinate range.
constexpr double kHpglUnitsPerMm = 40;
constexpr double kMaxHpgl = 1073741823;

// --- writing ---------------------------------------------------------------------

// Sizes and points that are numbers, and strokes with points: what every
// writer needs of a drawing that may come from anywhere. Points beyond
// `limit` mm either way are refused too, so that every number has a
// bounded form.
int CheckDrawing(const Drawing& drawing, double limit, std::string& error) {
  auto fits = [limit](double v) { return std::isfinite(v) && std::fabs(v) <= limit; };
  if (!fits(drawing.width_mm) || !fits(drawing.height_mm) || drawing.width_mm < 0 ||
      drawing.height_mm < 0 || !fits(drawing.page_left_mm) || !fits(drawing.page_bottom_mm)) {
    error = std::string("drawing: its page ") + ShownNumber(drawing.width_mm) + " x " +
            ShownNumber(drawing.height_mm) + " mm at " + ShownNumber(drawing.page_left_mm) + ", " +
            ShownNumber(drawing.page_bottom_mm) + " is not a size of 0 to " + ShownNumber(limit) +
            " mm";
    return 0;
  }
  if (!fits(drawing.start.x) || !fits(drawing.start.y) || !fits(drawing.park.x) ||
      !fits(drawing.park.y)) {
    error = "drawing: the pen's start or park lies beyond " + ShownNumber(limit) + " mm";
    return 0;
  }
  for (size_t s = 0; s < drawing.strokes.size(); ++s) {
    const PlotStroke& stroke = drawing.strokes[s];
    std::string where = std::string("drawing: stroke ") + std::to_string(s + 1);
    if (stroke.empty()) {
      error = where + " has no points";
      return 0;
    }
    for (size_t k = 0; k < stroke.size(); ++k) {
      if (!fits(stroke[k].x) || !fits(stroke[k].y)) {
        error = where + ", point " + std::to_string(k + 1) + " lies beyond " + ShownNumber(limit) +
                " mm or is not a number";
        return 0;
      }
    }
  }
  return 1;
}

// Beyond any sheet a plotter takes, with room for numbers to stay exact.
constexpr double kMaxDrawingMm = 1e7;

// A line of G-code of the user's: printable text. `what` names it for the
// message ("start line 2").
int CheckGcodeLine(const std::string& line, const std::string& what, std::string& error) {
  for (char ch : line) {
    unsigned char byte = static_cast<unsigned char>(ch);
    if (byte < 32 || byte == 127) {
      error = "G-code: " + what + " holds character " + std::to_string(byte) +
              ", which is not printable text";
      return 0;
    }
  }
  return 1;
}

// Pen up, down: one line of printable text, not empty.
int CheckPenCommand(const std::string& command, const char* which, std::string& error) {
  for (char ch : command) {
    unsigned char byte = static_cast<unsigned char>(ch);
    if (byte < 32 || byte == 127) {
      error = std::string("G-code: the ") + which +
              " command must be one line of printable text (it holds character " +
              std::to_string(byte) + ")";
      return 0;
    }
  }
  if (command.find_first_not_of(' ') == std::string::npos) {
    error = std::string("G-code: the ") + which + " command is empty";
    return 0;
  }
  return 1;
}

// The text of a drawing goes to its sink in pieces of about this size, each
// built in one buffer kept for the next: a drawing's text is not held whole.
constexpr size_t kPieceSize = 64 * 1024;

class Pieces {
 public:
  explicit Pieces(const TextSink& sink) : sink_(sink) { out_.reserve(kPieceSize + 4096); }
  std::string& out() { return out_; }
  // Between strokes: the piece goes once it is full enough.
  void Pass() {
    if (out_.size() >= kPieceSize) Flush();
  }
  void Flush() {
    if (!out_.empty()) sink_(out_);
    out_.clear();
  }

 private:
  const TextSink& sink_;
  std::string out_;
};

// The writers into one string, as a sink.
int WriteToString(int (*write)(const Drawing&, const PlotOptions&, const TextSink&, std::string&),
                  const Drawing& drawing, const PlotOptions& options, std::string& text,
                  std::string& error) {
  text.clear();
  std::string whole;
  if (!write(
          drawing, options, [&whole](const std::string& piece) { whole += piece; }, error))
    return 0;
  text = std::move(whole);
  return 1;
}

// Writes points of a drawing as SVG: from the page's top left, y down.
class SvgPoints {
 public:
  explicit SvgPoints(const Drawing& drawing)
      : left_(drawing.page_left_mm), top_(drawing.page_bottom_mm + drawing.height_mm) {}
  void Append(std::string& out, const PlotPoint& point) const {
    AppendShort(out, point.x - left_);
    out += ',';
    AppendShort(out, top_ - point.y);
  }
  std::string Of(const PlotPoint& point) const {
    std::string text;
    Append(text, point);
    return text;
  }

 private:
  double left_, top_;
};

}  // namespace

int WriteSvgDrawing(const Drawing& drawing, const PlotOptions& options, const TextSink& sink,
                    std::string& error) {
  if (!CheckDrawing(drawing, kMaxDrawingMm, error)) return 0;
  if (!(options.pen_width_mm > 0 && options.pen_width_mm <= 100)) {
    error = "drawing: the pen width " + ShownNumber(options.pen_width_mm) +
            " mm is not above 0 and at most 100";
    return 0;
  }
  std::string width, height, pen;
  AppendShort(width, drawing.width_mm);
  AppendShort(height, drawing.height_mm);
  AppendShort(pen, options.pen_width_mm);
  SvgPoints svg(drawing);
  Pieces pieces(sink);
  std::string& out = pieces.out();
  out.append("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\"?>\n");
  out.append(
      "<svg xmlns=\"http://www.w3.org/2000/svg\" "
      "xmlns:inkscape=\"http://www.inkscape.org/namespaces/inkscape\" version=\"1.1\" width=\"");
  out.append(width).append("mm\" height=\"").append(height).append("mm\" viewBox=\"0 0 ");
  out.append(width).append(" ").append(height).append("\">\n");
  out.append("<g id=\"strokes\" inkscape:groupmode=\"layer\" inkscape:label=\"Strokes\" ");
  out.append("fill=\"none\" stroke=\"black\" stroke-width=\"").append(pen);
  out.append("\" stroke-linecap=\"round\" stroke-linejoin=\"round\">\n");
  for (const PlotStroke& stroke : drawing.strokes) {
    out.append("<path d=\"M ");
    svg.Append(out, stroke[0]);
    // One point is a dot: a line of no length, which round caps show.
    size_t from = stroke.size() == 1 ? 0 : 1;
    for (size_t k = from; k < stroke.size(); ++k) {
      out.append(k == from ? " L " : " ");
      svg.Append(out, stroke[k]);
    }
    out.append("\"/>\n");
    pieces.Pass();
  }
  out.append("</g>\n");
  if (options.travel_layer) {
    // Hidden, so that a plot of the file does not draw it; shown in
    // Inkscape's layers to look at. Moves of no length are left out.
    out.append("<g id=\"pen-up-moves\" inkscape:groupmode=\"layer\" ");
    out.append("inkscape:label=\"Pen-up moves\" style=\"display:none\" fill=\"none\" ");
    out.append("stroke=\"red\" stroke-width=\"").append(pen);
    out.append("\" stroke-linecap=\"round\" stroke-dasharray=\"1,1\">\n");
    PlotPoint at = drawing.start;
    auto travel = [&](const PlotPoint& to_point) {
      std::string from = svg.Of(at), to = svg.Of(to_point);
      if (from != to) out.append("<path d=\"M ").append(from).append(" L ").append(to + "\"/>\n");
    };
    for (const PlotStroke& stroke : drawing.strokes) {
      travel(stroke[0]);
      at = stroke.back();
      pieces.Pass();
    }
    travel(drawing.park);
    out.append("</g>\n");
  }
  out.append("</svg>\n");
  pieces.Flush();
  return 1;
}

int WriteSvgDrawing(const Drawing& drawing, const PlotOptions& options, std::string& text,
                    std::string& error) {
  return WriteToString(WriteSvgDrawing, drawing, options, text, error);
}

int WriteHpgl(const Drawing& drawing, const PlotOptions& /*options*/, const TextSink& sink,
              std::string& error) {
  if (!CheckDrawing(drawing, kMaxHpgl / kHpglUnitsPerMm, error)) return 0;
  Pieces pieces(sink);
  std::string& out = pieces.out();
  out.append("IN;DF;SP1;\n");
  char number[24];
  auto units = [&](const PlotPoint& point) {
    auto end =
        std::to_chars(number, number + sizeof number, std::lround(point.x * kHpglUnitsPerMm)).ptr;
    out.append(number, end);
    out += ',';
    end = std::to_chars(number, number + sizeof number, std::lround(point.y * kHpglUnitsPerMm)).ptr;
    out.append(number, end);
  };
  for (const PlotStroke& stroke : drawing.strokes) {
    out.append("PU");
    units(stroke[0]);
    out.append(";PD");
    // One point is a dot: the pen put down where it is.
    size_t from = stroke.size() == 1 ? 0 : 1;
    for (size_t k = from; k < stroke.size(); ++k) {
      if (k > from) out.append(",");
      units(stroke[k]);
    }
    out.append(";\n");
    pieces.Pass();
  }
  // Pen up at the park point, the pen put away.
  out.append("PU");
  units(drawing.park);
  out.append(";SP0;IN;\n");
  pieces.Flush();
  return 1;
}

int WriteHpgl(const Drawing& drawing, const PlotOptions& options, std::string& text,
              std::string& error) {
  return WriteToString(WriteHpgl, drawing, options, text, error);
}

int WriteGcode(const Drawing& drawing, const PlotOptions& options, const TextSink& sink,
               std::string& error) {
  if (!CheckPenCommand(options.pen_up, "pen-up", error) ||
      !CheckPenCommand(options.pen_down, "pen-down", error) ||
      !CheckMachineOptions(options, error)) {
    return 0;
  }
  for (size_t k = 0; k < options.gcode_start.size(); ++k) {
    if (!CheckGcodeLine(options.gcode_start[k], "start line " + std::to_string(k + 1), error))
      return 0;
  }
  for (size_t k = 0; k < options.gcode_end.size(); ++k) {
    if (!CheckGcodeLine(options.gcode_end[k], "end line " + std::to_string(k + 1), error)) return 0;
  }
  if (!CheckDrawing(drawing, kMaxDrawingMm, error)) return 0;
  std::string dwell;
  if (options.dwell_s > 0) {
    dwell = "G4 P";
    AppendFixed(dwell, options.dwell_s);
    dwell += '\n';
  }
  std::string up = options.pen_up + "\n" + dwell;
  std::string down = options.pen_down + "\n" + dwell;
  std::string feed = " F";
  AppendFixed(feed, options.feed_mm_per_min);
  feed += '\n';
  // Travel at the machine's rapid rate, or at a feed of the user's.
  std::string travel = "\n";
  if (options.travel_feed_given) {
    travel = " F";
    AppendFixed(travel, options.travel_feed_mm_per_min);
    travel += '\n';
  }
  const char* travel_move = options.travel_feed_given ? "G01 X" : "G00 X";
  Pieces pieces(sink);
  std::string& out = pieces.out();
  auto xy = [&out](const PlotPoint& point) {
    AppendFixed(out, point.x);
    out.append(" Y");
    AppendFixed(out, point.y);
  };
  // The figures first, as comments that GRBL and the senders pass over.
  const DrawingFigures& f = drawing.figures;
  out.append("(glymorph drawing: ").append(std::to_string(f.strokes)).append(" strokes, ");
  out.append(std::to_string(f.lifts)).append(" pen lifts)\n(pen down ");
  AppendFixed(out, f.pen_down_mm);
  out.append(" mm, pen up ");
  AppendFixed(out, f.pen_up_mm);
  out.append(" mm)\n(estimated time ");
  AppendFixed(out, f.seconds);
  out.append(" s at most)\n");
  out.append("G21 G17 G90\n");
  out.append(up);
  for (const std::string& line : options.gcode_start) out.append(line).append("\n");
  for (const PlotStroke& stroke : drawing.strokes) {
    out.append(travel_move);
    xy(stroke[0]);
    out.append(travel);
    out.append(down);
    // Every draw carries the feed: a pen command may set one of its own.
    for (size_t k = 1; k < stroke.size(); ++k) {
      out.append("G01 X");
      xy(stroke[k]);
      out.append(feed);
    }
    out.append(up);
    pieces.Pass();
  }
  out.append(travel_move);
  xy(drawing.park);
  out.append(travel);
  for (const std::string& line : options.gcode_end) out.append(line).append("\n");
  out.append("M2\n");
  pieces.Flush();
  return 1;
}

int WriteGcode(const Drawing& drawing, const PlotOptions& options, std::string& text,
               std::string& error) {
  return WriteToString(WriteGcode, drawing, options, text, error);
}

int GcodeLines(const std::string& text, std::vector<std::string>& lines, std::string& error) {
  lines.clear();
  std::string line;
  auto finish = [&]() {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.find_first_not_of(' ') != std::string::npos) lines.push_back(line);
    line.clear();
  };
  for (size_t k = 0; k < text.size(); ++k) {
    if (text[k] == '\n') {
      finish();
    } else if (text[k] == '\\' && k + 1 < text.size() && text[k + 1] == 'n') {
      finish();
      ++k;
    } else {
      line += text[k];
    }
  }
  finish();
  for (size_t k = 0; k < lines.size(); ++k) {
    if (!CheckGcodeLine(lines[k], "line " + std::to_string(k + 1), error)) return 0;
  }
  return 1;
}
