// Drawings for pen plotters: a line of text (or several) set in a set's
// glyphs, or a sheet of all its symbols, laid out in millimetres, and written
// as SVG, HPGL and G-code.
//
// A drawing's points are in mm, y up, from (0, 0) at the lower left of its
// box: the cells of the placed symbols (left to right, the 0..21 band of
// their line), the band of every line at the line's start, and every stroke
// point. width_mm and height_mm are that box's size, so that every point
// lies in 0..width by 0..height.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "exchange/exchange.h"
#include "glyph/glyph.h"

namespace {

constexpr double kBand = 21;          // grid units of the 0..21 band
constexpr double kLineSpacing = 1.5;  // bands from one baseline to the next
// The View page's overview: 8 symbols a row, 40 units from one origin to the
// next either way; a set whose symbols reach further gets a wider grid, with
// 10 units between the furthest reaches of neighbours.
constexpr int kSheetColumns = 8;
constexpr double kSheetPitch = 40;
constexpr double kSheetGap = 10;
// The bounds the command line puts on its options, kept here too: options
// can come from elsewhere.
constexpr double kMaxHeightMm = 10000;
constexpr double kMaxFeed = 1e6;
constexpr double kMaxDwell = 3600;
// HPGL integers: HP-GL/2's coordinate range.
constexpr double kHpglUnitsPerMm = 40;
constexpr double kMaxHpgl = 1073741823;
// SVG pen width, mm: a fine plotter pen.
constexpr const char* kSvgPenWidth = "0.3";

// A number as messages show it, whatever it is ("0", "1e+300", "nan").
std::string Shown(double v) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", v);
  return text;
}

std::string CodeName(int code) {
  std::string text = std::to_string(code);
  if (code > 32 && code < 127) text.append(" '").append(1, static_cast<char>(code)).append("'");
  return text;
}

struct Box {
  bool empty = true;
  double xmin = 0, xmax = 0, ymin = 0, ymax = 0;
  void Add(double x, double y) {
    if (empty) {
      xmin = xmax = x;
      ymin = ymax = y;
      empty = false;
      return;
    }
    xmin = std::min(xmin, x);
    xmax = std::max(xmax, x);
    ymin = std::min(ymin, y);
    ymax = std::max(ymax, y);
  }
};

// The glyphs by code; 0 with `error` set on a glyph that cannot be drawn.
int IndexGlyphs(const GlyphSet& glyphs, const Glyph* (&table)[128], std::string& error) {
  for (const Glyph*& entry : table) entry = nullptr;
  for (const Glyph& glyph : glyphs) {
    if (glyph.code < 0 || glyph.code > 127) {
      error = std::string("glyph ") + std::to_string(glyph.code) + ": codes are 0 to 127";
      return 0;
    }
    std::string where = std::string("glyph ") + CodeName(glyph.code) + ": ";
    if (table[glyph.code]) {
      error = where + "given twice";
      return 0;
    }
    if (const char* fault = GlyphBoundsFault(glyph)) {
      error = where + fault;
      return 0;
    }
    for (size_t k = 0; k < glyph.records.size(); ++k) {
      uint8_t op = glyph.records[k].op;
      if (op != OP_MOVE && op != OP_DRAW) {
        error = where + "record " + std::to_string(k + 1) + " has op " + std::to_string(op) +
                ", neither a move (3) nor a draw (2)";
        return 0;
      }
    }
    table[glyph.code] = &glyph;
  }
  return 1;
}

// The symbol's cell and strokes with its origin at (x, y), in grid units.
// A move starts a stroke, a draw extends it; a first record that draws
// starts its stroke at the origin. A move that nothing draws from is no
// stroke: the pen never touches the paper there.
void PlaceSymbol(const Glyph& glyph, double x, double y, std::vector<PlotStroke>& strokes,
                 Box& box) {
  box.Add(x + glyph.left, y);
  box.Add(x + glyph.right, y + kBand);
  PlotStroke stroke;
  auto finish = [&]() {
    if (stroke.size() >= 2) {
      for (const PlotPoint& point : stroke) box.Add(point.x, point.y);
      strokes.push_back(stroke);
    }
    stroke.clear();
  };
  for (const SymbolRecord& record : glyph.records) {
    PlotPoint point{x + record.x, y + record.y};
    if (record.op == OP_MOVE) {
      finish();
    } else if (stroke.empty()) {
      stroke.push_back(PlotPoint{x, y});
    }
    stroke.push_back(point);
  }
  finish();
}

void AddMissing(std::vector<int>& missing, int code) {
  if (std::find(missing.begin(), missing.end(), code) == missing.end()) missing.push_back(code);
}

// Text: every line from x = 0, the first line's baseline at y = 0.
void LayOutText(const Glyph* const (&table)[128], const std::string& text,
                std::vector<PlotStroke>& strokes, Box& box, std::vector<int>& missing) {
  double baseline = 0;
  double pen = 0;
  box.Add(0, baseline);
  box.Add(0, baseline + kBand);
  for (char ch : text) {
    if (ch == '\n') {
      baseline -= kLineSpacing * kBand;
      pen = 0;
      box.Add(0, baseline);
      box.Add(0, baseline + kBand);
      continue;
    }
    int code = static_cast<unsigned char>(ch);
    const Glyph* glyph = code <= 127 ? table[code] : nullptr;
    if (!glyph) {
      AddMissing(missing, code);
      continue;
    }
    // Each cell begins where the last one ended: the origin lies -left on
    // from the pen, and the pen moves on by the advance, right - left. For
    // the program's own sets (left 0) that is where its stroke text puts
    // them; fonts with the origin in the glyph's middle (Hershey's) keep
    // their even spacing.
    PlaceSymbol(*glyph, pen - glyph->left, baseline, strokes, box);
    pen += glyph->right - glyph->left;
  }
}

// The reach of a symbol from its origin: its cell and its points.
void AddReach(const Glyph& glyph, Box& reach) {
  reach.Add(glyph.left, 0);
  reach.Add(glyph.right, kBand);
  for (const SymbolRecord& record : glyph.records) reach.Add(record.x, record.y);
}

// The sheet: codes 32..127 in the View page's order, 8 to a row, each at
// its own place in the grid whether or not the set has it.
void LayOutSheet(const Glyph* const (&table)[128], std::vector<PlotStroke>& strokes, Box& box) {
  Box reach;
  for (int code = kFirstSymbol; code <= kLastSymbol; ++code) {
    if (table[code]) AddReach(*table[code], reach);
  }
  double pitch_x = kSheetPitch, pitch_y = kSheetPitch;
  if (!reach.empty) {
    pitch_x = std::max(pitch_x, reach.xmax - reach.xmin + kSheetGap);
    pitch_y = std::max(pitch_y, reach.ymax - reach.ymin + kSheetGap);
  }
  for (int code = kFirstSymbol; code <= kLastSymbol; ++code) {
    int index = code - kFirstSymbol;
    double x = (index % kSheetColumns) * pitch_x;
    double y = -(index / kSheetColumns) * pitch_y;
    if (index % kSheetColumns == 0) {
      box.Add(0, y);
      box.Add(0, y + kBand);
    }
    if (table[code]) PlaceSymbol(*table[code], x, y, strokes, box);
  }
}

// --- writing ---------------------------------------------------------------------

// v with at most three decimals, without trailing zeros ("12.5", "0").
std::string Short(double v) {
  char text[64];
  double rounded = std::round(v * 1000) / 1000;
  if (rounded == 0) rounded = 0;  // no "-0"
  std::snprintf(text, sizeof text, "%.3f", rounded);
  std::string out = text;
  size_t dot = out.find('.');
  if (dot != std::string::npos) {
    size_t last = out.find_last_not_of('0');
    out.resize(last == dot ? dot : last + 1);
  }
  return out;
}

// v with three decimals ("12.500").
std::string Fixed(double v) {
  char text[64];
  double rounded = std::round(v * 1000) / 1000;
  if (rounded == 0) rounded = 0;
  std::snprintf(text, sizeof text, "%.3f", rounded);
  return text;
}

// Sizes and points that are numbers, and strokes with points: what every
// writer needs of a drawing that may come from anywhere. Points beyond
// `limit` mm either way are refused too, so that every number has a
// bounded form.
int CheckDrawing(const Drawing& drawing, double limit, std::string& error) {
  auto fits = [limit](double v) { return std::isfinite(v) && std::fabs(v) <= limit; };
  if (!fits(drawing.width_mm) || !fits(drawing.height_mm) || drawing.width_mm < 0 ||
      drawing.height_mm < 0) {
    error = std::string("drawing: its size ") + Shown(drawing.width_mm) + " x " +
            Shown(drawing.height_mm) + " mm is not a size of 0 to " + Shown(limit) + " mm";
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
        error = where + ", point " + std::to_string(k + 1) + " lies beyond " + Shown(limit) +
                " mm or is not a number";
        return 0;
      }
    }
  }
  return 1;
}

// Beyond any sheet a plotter takes, with room for numbers to stay exact.
constexpr double kMaxDrawingMm = 1e7;

std::string SvgPoint(const PlotPoint& point, double height) {
  return Short(point.x) + "," + Short(height - point.y);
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

}  // namespace

int LayoutDrawing(const GlyphSet& glyphs, const PlotOptions& options, Drawing& drawing,
                  std::string& error) {
  drawing = Drawing{};
  if (!(options.height_mm > 0 && options.height_mm <= kMaxHeightMm)) {
    error = std::string("drawing: the band's height ") + Shown(options.height_mm) +
            " mm is not above 0 and at most " + Shown(kMaxHeightMm) + " mm";
    return 0;
  }
  const Glyph* table[128];
  if (!IndexGlyphs(glyphs, table, error)) return 0;

  std::vector<PlotStroke> strokes;
  Box box;
  std::vector<int> missing;
  if (options.have_text) {
    LayOutText(table, options.text, strokes, box, missing);
  } else {
    LayOutSheet(table, strokes, box);
  }

  double mm = options.height_mm / kBand;
  for (PlotStroke& stroke : strokes) {
    for (PlotPoint& point : stroke) {
      point.x = (point.x - box.xmin) * mm;
      point.y = (point.y - box.ymin) * mm;
    }
  }
  drawing.width_mm = (box.xmax - box.xmin) * mm;
  drawing.height_mm = (box.ymax - box.ymin) * mm;
  drawing.strokes = std::move(strokes);
  drawing.missing_codes = std::move(missing);
  return 1;
}

int WriteSvgDrawing(const Drawing& drawing, const PlotOptions& options, std::string& text,
                    std::string& error) {
  text.clear();
  if (!CheckDrawing(drawing, kMaxDrawingMm, error)) return 0;
  std::string width = Short(drawing.width_mm);
  std::string height = Short(drawing.height_mm);
  double h = drawing.height_mm;
  std::string out;
  out.append("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\"?>\n");
  out.append(
      "<svg xmlns=\"http://www.w3.org/2000/svg\" "
      "xmlns:inkscape=\"http://www.inkscape.org/namespaces/inkscape\" version=\"1.1\" width=\"");
  out.append(width).append("mm\" height=\"").append(height).append("mm\" viewBox=\"0 0 ");
  out.append(width).append(" ").append(height).append("\">\n");
  out.append("<g id=\"strokes\" inkscape:groupmode=\"layer\" inkscape:label=\"Strokes\" ");
  out.append("fill=\"none\" stroke=\"black\" stroke-width=\"").append(kSvgPenWidth);
  out.append("\" stroke-linecap=\"round\" stroke-linejoin=\"round\">\n");
  for (const PlotStroke& stroke : drawing.strokes) {
    out.append("<path d=\"M ").append(SvgPoint(stroke[0], h));
    // One point is a dot: a line of no length, which round caps show.
    size_t from = stroke.size() == 1 ? 0 : 1;
    for (size_t k = from; k < stroke.size(); ++k) {
      out.append(k == from ? " L " : " ").append(SvgPoint(stroke[k], h));
    }
    out.append("\"/>\n");
  }
  out.append("</g>\n");
  if (options.travel_layer) {
    // Hidden, so that a plot of the file does not draw it; shown in
    // Inkscape's layers to look at. Moves of no length are left out.
    out.append("<g id=\"pen-up-moves\" inkscape:groupmode=\"layer\" ");
    out.append("inkscape:label=\"Pen-up moves\" style=\"display:none\" fill=\"none\" ");
    out.append("stroke=\"red\" stroke-width=\"").append(kSvgPenWidth);
    out.append("\" stroke-linecap=\"round\" stroke-dasharray=\"1,1\">\n");
    PlotPoint at{0, 0};
    for (const PlotStroke& stroke : drawing.strokes) {
      std::string from = SvgPoint(at, h), to = SvgPoint(stroke[0], h);
      if (from != to) out.append("<path d=\"M ").append(from).append(" L ").append(to + "\"/>\n");
      at = stroke.back();
    }
    out.append("</g>\n");
  }
  out.append("</svg>\n");
  text = std::move(out);
  return 1;
}

int WriteHpgl(const Drawing& drawing, const PlotOptions& /*options*/, std::string& text,
              std::string& error) {
  text.clear();
  if (!CheckDrawing(drawing, kMaxHpgl / kHpglUnitsPerMm, error)) return 0;
  auto units = [](const PlotPoint& point) {
    return std::to_string(std::lround(point.x * kHpglUnitsPerMm)) + "," +
           std::to_string(std::lround(point.y * kHpglUnitsPerMm));
  };
  std::string out = "IN;DF;SP1;\n";
  for (const PlotStroke& stroke : drawing.strokes) {
    out.append("PU").append(units(stroke[0])).append(";PD");
    // One point is a dot: the pen put down where it is.
    size_t from = stroke.size() == 1 ? 0 : 1;
    for (size_t k = from; k < stroke.size(); ++k) {
      if (k > from) out.append(",");
      out.append(units(stroke[k]));
    }
    out.append(";\n");
  }
  out.append("PU;SP0;IN;\n");
  text = std::move(out);
  return 1;
}

int WriteGcode(const Drawing& drawing, const PlotOptions& options, std::string& text,
               std::string& error) {
  text.clear();
  if (!CheckPenCommand(options.pen_up, "pen-up", error) ||
      !CheckPenCommand(options.pen_down, "pen-down", error)) {
    return 0;
  }
  if (!(options.feed_mm_per_min > 0 && options.feed_mm_per_min <= kMaxFeed)) {
    error = std::string("G-code: the feed ") + Shown(options.feed_mm_per_min) +
            " mm/min is not above 0 and at most " + Shown(kMaxFeed);
    return 0;
  }
  if (!(options.dwell_s >= 0 && options.dwell_s <= kMaxDwell)) {
    error = std::string("G-code: the dwell ") + Shown(options.dwell_s) + " s is not 0 to " +
            Shown(kMaxDwell) + " s";
    return 0;
  }
  if (!CheckDrawing(drawing, kMaxDrawingMm, error)) return 0;
  std::string dwell =
      options.dwell_s > 0 ? std::string("G4 P") + Fixed(options.dwell_s) + "\n" : "";
  std::string up = options.pen_up + "\n" + dwell;
  std::string down = options.pen_down + "\n" + dwell;
  std::string feed = std::string(" F") + Fixed(options.feed_mm_per_min) + "\n";
  auto xy = [](const PlotPoint& point) {
    return std::string("X") + Fixed(point.x) + " Y" + Fixed(point.y);
  };
  std::string out = "G21 G17 G90\n";
  out.append(up);
  for (const PlotStroke& stroke : drawing.strokes) {
    out.append("G00 ").append(xy(stroke[0])).append("\n");
    out.append(down);
    // Every draw carries the feed: a pen command may set one of its own.
    for (size_t k = 1; k < stroke.size(); ++k)
      out.append("G01 ").append(xy(stroke[k])).append(feed);
    out.append(up);
  }
  out.append("M2\n");
  text = std::move(out);
  return 1;
}
