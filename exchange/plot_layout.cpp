// Drawings for pen plotters laid out: a text (or a sheet of all symbols) set
// in a set's glyphs in grid units, then scaled to millimetres and placed:
// without a page, the first line's baseline starts at the origin; on a
// page, the block lies within the margins by its ink (the box of its
// strokes). Then the strokes are ordered for the pen and the figures
// reckoned.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <unordered_map>
#include <vector>

#include "exchange/decimal.h"
#include "exchange/exchange.h"
#include "exchange/plot_order.h"
#include "exchange/xml_scanner.h"
#include "glyph/glyph.h"

namespace {

constexpr int kTabSpaces = 8;
// The View page's overview: 8 symbols a row, 40 units from one origin to the
// next either way; a set whose symbols reach further gets a wider grid, with
// 10 units between the furthest reaches of neighbours.
constexpr int kSheetColumns = 8;
constexpr double kSheetPitch = 40;
constexpr double kSheetGap = 10;
// The bounds the command line puts on its options, kept here too: options
// can come from elsewhere.
constexpr double kMaxHeightMm = 10000;
constexpr double kMaxPageMm = 100000;
constexpr double kMaxOffsetMm = 1e6;
constexpr double kMaxSpacing = 100;
constexpr double kMaxPenWidthMm = 100;
constexpr double kDefaultPageMarginMm = 10;
constexpr double kDefaultMarginMm = 2;

// A length as messages show it: at most a tenth of a millimetre.
std::string Mm(double v) {
  char text[48];
  std::snprintf(text, sizeof text, "%.1f", v);
  std::string shown = text;
  if (shown.size() > 2 && shown.compare(shown.size() - 2, 2, ".0") == 0)
    shown.resize(shown.size() - 2);
  return shown;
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
  void Add(const Box& other) {
    if (other.empty) return;
    Add(other.xmin, other.ymin);
    Add(other.xmax, other.ymax);
  }
  double Width() const { return empty ? 0 : xmax - xmin; }
  double Height() const { return empty ? 0 : ymax - ymin; }
};

// The glyphs by code; 0 with `error` set on a glyph that cannot be drawn.
int IndexGlyphs(const GlyphSet& glyphs, std::vector<const Glyph*>& table, std::string& error) {
  table.assign(128, nullptr);
  for (const Glyph& glyph : glyphs) {
    if (glyph.code < 0 || glyph.code > 127) {
      error = std::string("glyph ") + std::to_string(glyph.code) + ": codes are 0 to 127";
      return 0;
    }
    std::string where = std::string("glyph ") + std::to_string(glyph.code);
    if (glyph.code > 32 && glyph.code < 127)
      where.append(" '").append(1, static_cast<char>(glyph.code)).append("'");
    where += ": ";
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

// The strokes of a symbol with its origin at (x, y), in grid units. A move
// starts a stroke, a draw extends it; a first record that draws starts its
// stroke at the origin. A move that nothing draws from is no stroke: the
// pen never touches the paper there.
void StrokesOf(const Glyph& glyph, double x, double y, std::vector<PlotStroke>& strokes) {
  const std::vector<SymbolRecord>& records = glyph.records;
  size_t k = 0;
  while (k < records.size()) {
    // A stroke: a move and the draws after it, or draws from the origin.
    size_t end = k + 1;
    while (end < records.size() && records[end].op != OP_MOVE) ++end;
    bool from_origin = records[k].op != OP_MOVE;
    size_t points = end - k + (from_origin ? 1 : 0);
    if (points >= 2) {
      // Each stroke's points in one allocation of its size: a drawing holds
      // thousands of them.
      PlotStroke stroke;
      stroke.reserve(points);
      if (from_origin) stroke.push_back(PlotPoint{x, y});
      for (size_t r = k; r < end; ++r)
        stroke.push_back(PlotPoint{x + records[r].x, y + records[r].y});
      strokes.push_back(std::move(stroke));
    }
    k = end;
  }
}

// The box of what a symbol draws, from its origin; empty when it draws
// nothing.
Box InkOf(const Glyph& glyph) {
  std::vector<PlotStroke> strokes;
  StrokesOf(glyph, 0, 0, strokes);
  Box ink;
  for (const PlotStroke& stroke : strokes) {
    for (const PlotPoint& point : stroke) ink.Add(point.x, point.y);
  }
  return ink;
}

double Advance(const Glyph& glyph) {
  return glyph.right - glyph.left;
}

// A symbol placed on a line: its origin's x from the line's start.
struct Placed {
  const Glyph* glyph;
  double origin;
};

struct Line {
  std::vector<Placed> placed;
  double pen = 0;  // where the next cell begins
  Box ink;         // from the line's start, its baseline at 0
};

// Sets text into lines of placed symbols, in grid units, each character
// looked up once in the font.
class Typesetter {
 public:
  Typesetter(const GlyphLookup& font, const PlotOptions& options, std::vector<char32_t>& missing)
      : font_(font), options_(options), missing_(missing) {
    space_ = font_(U' ');
  }

  // `wrap_width`: the widest ink a line may have, in grid units; 0: none.
  void SetParagraph(const std::u32string& paragraph, double wrap_width, std::vector<Line>& lines) {
    Line line;
    std::u32string word;
    std::u32string gap;  // the spaces and tabs before the word
    auto flush_word = [&]() {
      if (word.empty()) return;
      if (wrap_width <= 0) {
        SetRun(gap, line);
        SetRun(word, line);
      } else {
        Line tried = line;
        SetRun(gap, tried);
        SetRun(word, tried);
        if (tried.ink.Width() <= wrap_width || line.placed.empty()) {
          if (tried.ink.Width() <= wrap_width) {
            line = tried;
          } else {
            // A word longer than a line: broken between its characters.
            SetRun(gap, line);
            BreakWord(word, wrap_width, line, lines);
          }
        } else {
          lines.push_back(line);
          line = Line{};
          Line alone;
          SetRun(word, alone);
          if (alone.ink.Width() <= wrap_width) {
            line = alone;
          } else {
            BreakWord(word, wrap_width, line, lines);
          }
        }
      }
      word.clear();
      gap.clear();
    };
    for (char32_t ch : paragraph) {
      if (ch == U' ' || ch == U'\t') {
        flush_word();
        gap += ch;
      } else {
        word += ch;
      }
    }
    flush_word();
    if (wrap_width <= 0) SetRun(gap, line);
    lines.push_back(line);
  }

 private:
  void Missing(char32_t ch) {
    if (std::find(missing_.begin(), missing_.end(), ch) == missing_.end()) missing_.push_back(ch);
  }

  const Glyph* GlyphFor(char32_t ch) {
    const Glyph* glyph = font_(ch);
    if (glyph) return glyph;
    Missing(ch);
    return options_.missing == MISSING_CHAR ? font_(options_.missing_char) : nullptr;
  }

  const Box& InkOfGlyph(const Glyph& glyph) {
    auto found = inks_.find(&glyph);
    if (found == inks_.end()) found = inks_.emplace(&glyph, InkOf(glyph)).first;
    return found->second;
  }

  void Place(const Glyph& glyph, Line& line) {
    // Each cell begins where the last one ended: the origin lies -left on
    // from the pen, and the pen moves on by the advance, right - left. For
    // the program's own sets (left 0) that is where its stroke text puts
    // them; fonts with the origin in the glyph's middle (Hershey's) keep
    // their even spacing.
    double origin = line.pen - glyph.left;
    const Box& ink = InkOfGlyph(glyph);
    if (!ink.empty) {
      line.ink.Add(origin + ink.xmin, ink.ymin);
      line.ink.Add(origin + ink.xmax, ink.ymax);
    }
    line.placed.push_back({&glyph, origin});
    line.pen += Advance(glyph);
  }

  void SetRun(const std::u32string& run, Line& line) {
    for (char32_t ch : run) {
      if (ch == U'\t') {
        // On to the next multiple of eight spaces from the line's start.
        double stop = space_ ? kTabSpaces * Advance(*space_) : 0;
        if (stop <= 0) {
          Missing(ch);
          continue;
        }
        line.pen = (std::floor(line.pen / stop + 1e-9) + 1) * stop;
        continue;
      }
      if (const Glyph* glyph = GlyphFor(ch)) Place(*glyph, line);
    }
  }

  // Each character on the line while its ink fits, then on a new one; at
  // least one a line.
  void BreakWord(const std::u32string& word, double wrap_width, Line& line,
                 std::vector<Line>& lines) {
    for (char32_t ch : word) {
      Line tried = line;
      SetRun(std::u32string(1, ch), tried);
      if (tried.ink.Width() <= wrap_width || line.placed.empty()) {
        line = tried;
        continue;
      }
      lines.push_back(line);
      line = Line{};
      SetRun(std::u32string(1, ch), line);
    }
  }

  const GlyphLookup& font_;
  const PlotOptions& options_;
  std::vector<char32_t>& missing_;
  const Glyph* space_ = nullptr;
  std::unordered_map<const Glyph*, Box> inks_;  // each glyph's once
};

// The text's paragraphs: split at line ends ("\r\n" as one).
std::vector<std::u32string> Paragraphs(const std::u32string& text) {
  std::vector<std::u32string> paragraphs(1);
  for (size_t k = 0; k < text.size(); ++k) {
    char32_t ch = text[k];
    if (ch == U'\r' && k + 1 < text.size() && text[k + 1] == U'\n') continue;
    if (ch == U'\n') {
      paragraphs.emplace_back();
      continue;
    }
    paragraphs.back() += ch;
  }
  return paragraphs;
}

// A block of strokes in grid units, from the origin: the first line's
// baseline at 0, and the boxes that place it.
struct Block {
  std::vector<PlotStroke> strokes;
  std::vector<size_t> line_of;      // each stroke's line
  std::vector<Box> line_ink;        // each line's ink
  Box cells;                        // every cell, line start and stroke point
  double band = kDefaultCapHeight;  // the capitals' band in grid units
};

void AddStrokes(const Glyph& glyph, double x, double y, size_t line, Block& block) {
  size_t from = block.strokes.size();
  StrokesOf(glyph, x, y, block.strokes);
  block.cells.Add(x + glyph.left, y);
  block.cells.Add(x + glyph.right, y + block.band);
  for (size_t k = from; k < block.strokes.size(); ++k) {
    block.line_of.push_back(line);
    for (const PlotPoint& point : block.strokes[k]) {
      block.cells.Add(point.x, point.y);
      block.line_ink[line].Add(point.x, point.y);
    }
  }
}

void SetLines(const std::vector<Line>& lines, double spacing, Block& block) {
  block.line_ink.assign(lines.size(), Box{});
  for (size_t k = 0; k < lines.size(); ++k) {
    double baseline = -static_cast<double>(k) * spacing * block.band;
    block.cells.Add(0, baseline);
    block.cells.Add(0, baseline + block.band);
    for (const Placed& placed : lines[k].placed) {
      AddStrokes(*placed.glyph, placed.origin, baseline, k, block);
    }
  }
}

// The reach of a symbol from its origin: its cell and its points.
void AddReach(const Glyph& glyph, double band, Box& reach) {
  reach.Add(glyph.left, 0);
  reach.Add(glyph.right, band);
  for (const SymbolRecord& record : glyph.records) reach.Add(record.x, record.y);
}

// The sheet: codes 32..127 in the View page's order, 8 to a row, each at
// its own place in the grid whether or not the set has it; one block, as
// one line is.
void SetSheet(const GlyphLookup& font, Block& block) {
  block.line_ink.assign(1, Box{});
  Box reach;
  for (int code = kFirstSymbol; code <= kLastSymbol; ++code) {
    if (const Glyph* glyph = font(static_cast<char32_t>(code))) AddReach(*glyph, block.band, reach);
  }
  // The pitch and gap scale with the grid, so that a finer one draws the
  // same sheet.
  double grid = block.band / kDefaultCapHeight;
  double pitch_x = kSheetPitch * grid, pitch_y = kSheetPitch * grid;
  if (!reach.empty) {
    pitch_x = std::max(pitch_x, reach.xmax - reach.xmin + kSheetGap * grid);
    pitch_y = std::max(pitch_y, reach.ymax - reach.ymin + kSheetGap * grid);
  }
  for (int code = kFirstSymbol; code <= kLastSymbol; ++code) {
    int index = code - kFirstSymbol;
    double x = (index % kSheetColumns) * pitch_x;
    double y = -(index / kSheetColumns) * pitch_y;
    if (index % kSheetColumns == 0) {
      block.cells.Add(0, y);
      block.cells.Add(0, y + block.band);
    }
    if (const Glyph* glyph = font(static_cast<char32_t>(code))) AddStrokes(*glyph, x, y, 0, block);
  }
}

bool HasPage(const PlotOptions& o) {
  return o.page_width_mm != 0 || o.page_height_mm != 0;
}

// The margin, never less than half the pen's width: a stroke on the page's
// edge would be cut by half its width.
double MarginMm(const PlotOptions& o) {
  double margin = o.margin_mm >= 0 ? o.margin_mm
                  : HasPage(o)     ? kDefaultPageMarginMm
                                   : kDefaultMarginMm;
  return std::max(margin, o.pen_width_mm / 2);
}

int CheckOptions(const PlotOptions& o, std::string& error) {
  auto within = [](double v, double low, double high) { return v >= low && v <= high; };
  if (!within(o.height_mm, 1e-9, kMaxHeightMm)) {
    error = "drawing: the band's height " + ShownNumber(o.height_mm) +
            " mm is not above 0 and at most " + ShownNumber(kMaxHeightMm) + " mm";
    return 0;
  }
  if (o.cap_height < 1 || o.cap_height > kMaxCapHeight) {
    error = "drawing: the capital height " + std::to_string(o.cap_height) + " is not 1 to " +
            std::to_string(kMaxCapHeight) + " grid units";
    return 0;
  }
  if (!within(o.line_spacing, 0, kMaxSpacing)) {
    error = "drawing: the line spacing " + ShownNumber(o.line_spacing) + " is not 0 to " +
            ShownNumber(kMaxSpacing);
    return 0;
  }
  if (HasPage(o) &&
      !(within(o.page_width_mm, 1e-9, kMaxPageMm) && within(o.page_height_mm, 1e-9, kMaxPageMm))) {
    error = "drawing: the page " + ShownNumber(o.page_width_mm) + " x " +
            ShownNumber(o.page_height_mm) + " mm is not a size above 0 and at most " +
            ShownNumber(kMaxPageMm) + " mm";
    return 0;
  }
  if (!(o.margin_mm < 0 || within(o.margin_mm, 0, kMaxPageMm)) ||
      !within(o.pen_width_mm, 1e-9, kMaxPenWidthMm) ||
      !within(o.offset_x_mm, -kMaxOffsetMm, kMaxOffsetMm) ||
      !within(o.offset_y_mm, -kMaxOffsetMm, kMaxOffsetMm) ||
      !within(o.park_x_mm, -kMaxOffsetMm, kMaxOffsetMm) ||
      !within(o.park_y_mm, -kMaxOffsetMm, kMaxOffsetMm)) {
    error = "drawing: a margin, pen width, offset or park point out of range";
    return 0;
  }
  return 1;
}

// Scales the block to mm and places it: on the page by its ink, or with
// the origin at the offset. 0 with `error` when it does not fit the page.
int Place(Block& block, const PlotOptions& o, Drawing& drawing, std::string& error) {
  bool page = HasPage(o);
  double margin = MarginMm(o);
  double mm = o.height_mm / o.cap_height;
  Box ink;
  double widest = 0;
  for (const Box& line : block.line_ink) {
    ink.Add(line);
    widest = std::max(widest, line.Width());
  }
  if (!page) {
    double dx = o.axes == AXES_MACHINE ? o.offset_x_mm : 0;
    double dy = o.axes == AXES_MACHINE ? o.offset_y_mm : 0;
    for (PlotStroke& stroke : block.strokes) {
      for (PlotPoint& point : stroke) point = {point.x * mm + dx, point.y * mm + dy};
    }
    drawing.page_left_mm = block.cells.xmin * mm + dx - margin;
    drawing.page_bottom_mm = block.cells.ymin * mm + dy - margin;
    drawing.width_mm = block.cells.Width() * mm + 2 * margin;
    drawing.height_mm = block.cells.Height() * mm + 2 * margin;
  } else {
    double room_x = o.page_width_mm - 2 * margin, room_y = o.page_height_mm - 2 * margin;
    if (room_x <= 0 || room_y <= 0) {
      error = "drawing: margins of " + Mm(margin) + " mm leave no room on a page of " +
              Mm(o.page_width_mm) + " x " + Mm(o.page_height_mm) + " mm";
      return 0;
    }
    double need_x = widest * mm, need_y = ink.Height() * mm;
    if (need_x > room_x * (1 + 1e-12) || need_y > room_y * (1 + 1e-12)) {
      if (!o.fit) {
        error = "drawing: its ink is " + Mm(need_x) + " x " + Mm(need_y) + " mm, larger than the " +
                Mm(room_x) + " x " + Mm(room_y) + " mm within the page's margins";
        return 0;
      }
      double scale = 1;
      if (need_x > room_x) scale = room_x / need_x;
      if (need_y * scale > room_y) scale = room_y / need_y;
      mm *= scale;
    }
    double top = o.page_height_mm - margin, right = o.page_width_mm - margin;
    double dy = o.valign == VALIGN_TOP      ? top - ink.ymax * mm
                : o.valign == VALIGN_BOTTOM ? margin - ink.ymin * mm
                                            : o.page_height_mm / 2 - (ink.ymin + ink.ymax) / 2 * mm;
    std::vector<double> dx(block.line_ink.size(), 0);
    for (size_t k = 0; k < block.line_ink.size(); ++k) {
      const Box& line = block.line_ink[k];
      if (line.empty) continue;
      dx[k] = o.align == ALIGN_LEFT    ? margin - line.xmin * mm
              : o.align == ALIGN_RIGHT ? right - line.xmax * mm
                                       : o.page_width_mm / 2 - (line.xmin + line.xmax) / 2 * mm;
    }
    for (size_t s = 0; s < block.strokes.size(); ++s) {
      for (PlotPoint& point : block.strokes[s]) {
        point = {point.x * mm + dx[block.line_of[s]], point.y * mm + dy};
      }
    }
    drawing.page_left_mm = 0;
    drawing.page_bottom_mm = 0;
    drawing.width_mm = o.page_width_mm;
    drawing.height_mm = o.page_height_mm;
  }
  if (o.axes == AXES_PAGE) {
    drawing.start = {drawing.page_left_mm, drawing.page_bottom_mm + drawing.height_mm};
    drawing.park = drawing.start;
  } else {
    drawing.start = {0, 0};
    drawing.park = {o.park_x_mm, o.park_y_mm};
  }
  return 1;
}

}  // namespace

std::string CharacterName(char32_t ch) {
  std::string name = CodePointText(ch);
  bool control = ch < 0x20 || (ch >= 0x7F && ch < 0xA0);
  if (control || ch > 0x10FFFF || (ch >= 0xD800 && ch <= 0xDFFF)) return name;
  std::string utf8;
  xml::AppendUtf8(utf8, ch);
  return name + " '" + utf8 + "'";
}

int DecodeUtf8(const std::string& text, std::u32string& decoded, size_t& bad_offset) {
  std::vector<uint32_t> codes;
  int ok = xml::DecodeUtf8(text, codes, &bad_offset);
  decoded.assign(codes.begin(), codes.end());
  return ok;
}

int LayoutDrawingIn(const GlyphLookup& font, const PlotOptions& options, Drawing& drawing,
                    std::string& error) {
  drawing = Drawing{};
  if (!CheckOptions(options, error) || !CheckMachineOptions(options, error)) return 0;
  Block block;
  block.band = options.cap_height;
  if (options.have_text) {
    std::u32string text;
    size_t bad = 0;
    if (!DecodeUtf8(options.text, text, bad)) {
      error = "text: the byte at offset " + std::to_string(bad) + " is not UTF-8";
      return 0;
    }
    // The width between the margins, in grid units.
    double wrap_width = 0;
    if (HasPage(options) && options.wrap) {
      wrap_width = std::max(0.0, options.page_width_mm - 2 * MarginMm(options)) /
                   (options.height_mm / options.cap_height);
    }
    Typesetter typesetter(font, options, drawing.missing);
    std::vector<Line> lines;
    for (const std::u32string& paragraph : Paragraphs(text)) {
      typesetter.SetParagraph(paragraph, wrap_width, lines);
    }
    SetLines(lines, options.line_spacing, block);
    if (options.missing == MISSING_ERROR && !drawing.missing.empty()) {
      error = "no symbol for " + CharacterName(drawing.missing[0]) + " in the set";
      return 0;
    }
  } else {
    SetSheet(font, block);
  }
  if (block.strokes.empty()) {
    error = "nothing to draw";
    return 0;
  }
  if (!Place(block, options, drawing, error)) return 0;
  drawing.strokes = std::move(block.strokes);
  drawing.figures.strokes = static_cast<int>(drawing.strokes.size());
  if (options.order == ORDER_PLAN) PlanStrokeOrder(drawing.strokes, drawing.start, drawing.park);
  drawing.figures = FiguresOfDrawing(drawing, options);
  return 1;
}

int LayoutDrawing(const GlyphSet& glyphs, const PlotOptions& options, Drawing& drawing,
                  std::string& error) {
  drawing = Drawing{};
  std::vector<const Glyph*> table;
  if (!IndexGlyphs(glyphs, table, error)) return 0;
  GlyphLookup font = [&table](char32_t ch) -> const Glyph* {
    return ch < table.size() ? table[ch] : nullptr;
  };
  return LayoutDrawingIn(font, options, drawing, error);
}

int PageSizeNamed(const std::string& name, double& width_mm, double& height_mm) {
  struct Page {
    const char* name;
    double width, height;
  };
  static const Page kPages[] = {
      {"a3", 297, 420},          {"a4", 210, 297},         {"a5", 148, 210},
      {"a6", 105, 148},          {"letter", 215.9, 279.4}, {"legal", 215.9, 355.6},
      {"tabloid", 279.4, 431.8},
  };
  std::string lower = name;
  for (char& ch : lower) {
    if (ch >= 'A' && ch <= 'Z') ch = static_cast<char>(ch - 'A' + 'a');
  }
  for (const Page& page : kPages) {
    if (lower == page.name) {
      width_mm = page.width;
      height_mm = page.height;
      return 1;
    }
  }
  return 0;
}
