// The plot figures of a symbol and of a set: records, pen lifts, pen-down
// length, pen-up travel and the least lifts the same segments could be drawn
// with, and the table and JSON forms that --stats writes.
//
// The pen's path, its segments and their least lifts are counted as the pen
// planner counts them (glyph/pen_geometry.h): a lift is each time the pen is
// lowered to begin a stroke, so that lifts and least lifts count the same
// thing, and every op-code but a move draws, as the optimizer and the
// drawings take them. A first record that draws begins a line at the
// origin, as the drawings and the .jhf writer have it: a lift with no travel
// (the optimizer takes that point for its stroke's start instead, and drops
// the line).
#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "exchange/exchange.h"
#include "glyph/pen_geometry.h"

namespace {

// Summed shortest first, so that the same segments in another order or
// direction (the optimizer's output) give exactly the same length.
double SummedLength(std::vector<double>& lengths) {
  std::sort(lengths.begin(), lengths.end());
  double sum = 0;
  for (double length : lengths) sum += length;
  return sum;
}

void Add(PlotFigures& total, const PlotFigures& part) {
  total.records += part.records;
  total.lifts += part.lifts;
  total.pen_down += part.pen_down;
  total.pen_up += part.pen_up;
  total.min_lifts += part.min_lifts;
}

__attribute__((format(printf, 2, 3))) void Appendf(std::string& text, const char* format, ...) {
  va_list args;
  va_start(args, format);
  va_list again;
  va_copy(again, args);
  int length = std::vsnprintf(nullptr, 0, format, args);
  va_end(args);
  if (length > 0) {
    std::string part(static_cast<size_t>(length) + 1, '\0');
    std::vsnprintf(part.data(), part.size(), format, again);
    part.resize(static_cast<size_t>(length));
    text += part;
  }
  va_end(again);
}

// --- the table ------------------------------------------------------------------

// "%3d %c": the code and, when it is a visible character, the character.
void AppendCode(std::string& text, int code) {
  char shown = code > 32 && code < 127 ? static_cast<char>(code) : ' ';
  Appendf(text, "%3d %c", code, shown);
}

// One set's columns in the side-by-side table: 36 characters.
void AppendHalf(std::string& text, const PlotFigures* figures) {
  if (!figures) {
    Appendf(text, "%6s%6s%6s%9s%9s", "-", "-", "-", "-", "-");
    return;
  }
  Appendf(text, "%6d%6d%6d%9.1f%9.1f", figures->records, figures->lifts, figures->min_lifts,
          figures->pen_down, figures->pen_up);
}

// The heading of a half: its name centred in dashes.
std::string HalfTitle(const char* name) {
  const int width = 35;
  std::string title = std::string(" ") + name + " ";
  int dashes = width - static_cast<int>(title.size());
  int left = dashes / 2;
  return std::string(" ") + std::string(left, '-') + title + std::string(dashes - left, '-');
}

std::string OneTable(const SetFigures& figures) {
  std::string text;
  Appendf(text, "%-5s%9s%7s%11s%11s%10s\n", "code", "records", "lifts", "min lifts", "pen-down",
          "pen-up");
  for (size_t k = 0; k < figures.codes.size() && k < figures.symbols.size(); ++k) {
    const PlotFigures& f = figures.symbols[k];
    AppendCode(text, figures.codes[k]);
    Appendf(text, "%9d%7d%11d%11.1f%10.1f\n", f.records, f.lifts, f.min_lifts, f.pen_down,
            f.pen_up);
  }
  const PlotFigures& t = figures.total;
  Appendf(text, "%-5s%9d%7d%11d%11.1f%10.1f\n", "total", t.records, t.lifts, t.min_lifts,
          t.pen_down, t.pen_up);
  return text;
}

// The figures of each code of a set, for finding a code's row.
std::map<int, const PlotFigures*> ByCode(const SetFigures& figures) {
  std::map<int, const PlotFigures*> by_code;
  for (size_t k = 0; k < figures.codes.size() && k < figures.symbols.size(); ++k) {
    by_code[figures.codes[k]] = &figures.symbols[k];
  }
  return by_code;
}

std::string TwoTables(const SetFigures& before, const SetFigures& after) {
  std::map<int, const PlotFigures*> old_rows = ByCode(before);
  std::map<int, const PlotFigures*> new_rows = ByCode(after);
  std::set<int> codes;
  for (const auto& row : old_rows) codes.insert(row.first);
  for (const auto& row : new_rows) codes.insert(row.first);

  std::string text;
  Appendf(text, "%5s%s |%s\n", "", HalfTitle("before").c_str(), HalfTitle("after").c_str());
  std::string columns;
  Appendf(columns, "%6s%6s%6s%9s%9s", "recs", "lifts", "min", "pen-down", "pen-up");
  Appendf(text, "%-5s%s |%s\n", "code", columns.c_str(), columns.c_str());
  for (int code : codes) {
    auto old_row = old_rows.find(code);
    auto new_row = new_rows.find(code);
    AppendCode(text, code);
    AppendHalf(text, old_row == old_rows.end() ? nullptr : old_row->second);
    text += " |";
    AppendHalf(text, new_row == new_rows.end() ? nullptr : new_row->second);
    text += '\n';
  }
  Appendf(text, "%-5s", "total");
  AppendHalf(text, &before.total);
  text += " |";
  AppendHalf(text, &after.total);
  text += '\n';
  const PlotFigures& o = before.total;
  const PlotFigures& n = after.total;
  Appendf(text, "%-41s |%+6d%+6d%+6d%+9.1f%+9.1f\n", "change", n.records - o.records,
          n.lifts - o.lifts, n.min_lifts - o.min_lifts, n.pen_down - o.pen_down,
          n.pen_up - o.pen_up);
  return text;
}

// --- JSON -----------------------------------------------------------------------

// The keys after "code", in the order of every object; lengths with three
// decimals, so that each has its decimal point.
void AppendFiguresJson(std::string& text, const PlotFigures& f) {
  Appendf(text, "\"records\": %d, \"lifts\": %d, \"pen_down\": %.3f, \"pen_up\": %.3f, ", f.records,
          f.lifts, f.pen_down, f.pen_up);
  Appendf(text, "\"min_lifts\": %d}", f.min_lifts);
}

// One set's object, a symbol a line.
std::string SetJson(const SetFigures& figures) {
  std::string text = "{\"symbols\": [";
  for (size_t k = 0; k < figures.codes.size() && k < figures.symbols.size(); ++k) {
    text += k == 0 ? "\n  " : ",\n  ";
    Appendf(text, "{\"code\": %d, ", figures.codes[k]);
    AppendFiguresJson(text, figures.symbols[k]);
  }
  if (!figures.codes.empty() && !figures.symbols.empty()) text += '\n';
  text += "], \"total\": {";
  AppendFiguresJson(text, figures.total);
  text += '}';
  return text;
}

}  // namespace

PlotFigures FiguresOf(const Glyph& glyph) {
  const SymbolRecord* records = glyph.records.data();
  int count = static_cast<int>(glyph.records.size());
  PlotFigures figures;
  figures.records = count;
  PenPath path = PenPathOf(records, count);
  figures.lifts = path.lifts;
  figures.pen_up = path.travel;
  std::vector<PenSegment> segments = DrawnSegments(records, count);
  std::vector<double> drawn;
  for (const PenSegment& segment : segments) drawn.push_back(Distance(segment.from, segment.to));
  figures.pen_down = SummedLength(drawn);
  figures.min_lifts = LeastLifts(PenGraphOf(segments));
  return figures;
}

SetFigures FiguresOfSet(const GlyphSet& glyphs) {
  SetFigures figures;
  for (const Glyph& glyph : glyphs) {
    figures.codes.push_back(glyph.code);
    figures.symbols.push_back(FiguresOf(glyph));
    Add(figures.total, figures.symbols.back());
  }
  return figures;
}

std::string FiguresTable(const SetFigures& figures, const SetFigures* after) {
  return after ? TwoTables(figures, *after) : OneTable(figures);
}

std::string FiguresJson(const SetFigures& figures, const SetFigures* after) {
  if (!after) return SetJson(figures) + "\n";
  return "{\"before\": " + SetJson(figures) + ",\n\"after\": " + SetJson(*after) + "}\n";
}
