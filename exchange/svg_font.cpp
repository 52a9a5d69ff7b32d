// SVG fonts in and out. The reader takes the first <font> of an SVG document
// through the XML scanner (exchange/xml_scanner.h), reads the path data of
// every glyph (exchange/svg_path.h: all SVG path commands, curves and arcs
// flattened to lines) and scales the glyphs of codes 32..127 onto the symbol
// grid. The writer makes a single-line font of a set that this reader reads
// back to the same set.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <unordered_set>
#include <vector>

#include "exchange/decimal.h"
#include "exchange/exchange.h"
#include "exchange/svg_path.h"
#include "exchange/xml_scanner.h"

namespace {

using svg::Piece;
using svg::Point;

// Font units of the capitals' height in the fonts we write, as in
// Inkscape's own Hershey fonts (21 Hershey units of 31.5).
constexpr double kWrittenCapitals = 661.5;
// Curves are flattened within this many grid units of the true curve.
constexpr double kFlatness = 0.5;

std::string Hex(uint32_t code, int digits) {
  char text[16];
  std::snprintf(text, sizeof text, "%0*X", digits, static_cast<unsigned>(code & 0xFFFFFF));
  return text;
}

std::string Number(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.5g", value);
  return text;
}

// The highest point of path data `d` (read without fault once already)
// above the baseline, measured on the path flattened finely for its size;
// 0 when it has no points. The path is read twice, for its size and for its
// points, and kept neither time.
int TopOf(const std::string& d, double& top) {
  double size = 0;
  bool any = false;
  std::string reason;
  svg::ReadPath(
      d,
      [&](const Piece& piece) {
        any = true;
        for (double value : {piece.to.x, piece.to.y, piece.c1.x, piece.c1.y, piece.c2.x, piece.c2.y,
                             piece.rx, piece.ry}) {
          size = std::max(size, std::fabs(value));
        }
        return 1;
      },
      reason);
  if (!any) return 0;
  top = -HUGE_VAL;
  svg::Flattener flattener(std::max(1e-9, size / 4000), [&](Point p, bool) {
    top = std::max(top, p.y);
    return 1;
  });
  svg::ReadPath(
      d, [&](const Piece& piece) { return flattener.Add(piece); }, reason);
  return 1;
}

// --- glyphs --------------------------------------------------------------------

bool IsShown(uint32_t code) {
  return code >= 32 && code != 127 && !(code >= 0x80 && code <= 0x9F);
}

// "glyph 'é' (U+00E9)", "glyph U+0009", "glyph named 'fi'": how messages
// name a glyph.
std::string GlyphLabel(const std::string* unicode, const std::vector<uint32_t>& codes,
                       const std::string* glyph_name) {
  if (!unicode || codes.empty()) {
    if (glyph_name && !glyph_name->empty()) return "glyph named '" + *glyph_name + "'";
    return "glyph without unicode or glyph-name";
  }
  bool shown = true;
  std::string numbers;
  for (uint32_t code : codes) {
    shown = shown && IsShown(code);
    if (!numbers.empty()) numbers += ' ';
    numbers += CodePointText(code);
  }
  if (!shown) return "glyph " + numbers;
  return "glyph '" + *unicode + "' (" + numbers + ")";
}

// A glyph to be made a symbol once the scale is known.
// Where a font of ours keeps each glyph's left width; other programs see
// only the glyph, its cell starting at x = 0.
constexpr const char kOwnNamespace[] = "urn:x-glymorph:symbol-set";
constexpr const char kLeftAttribute[] = "glymorph:left";
// A symbol whose first record draws (from its origin) is written with a
// move to the origin first, as a path must begin; this marks that move as
// no record of its own.
constexpr const char kFirstDrawAttribute[] = "glymorph:first-draw";

struct Candidate {
  int code = 0;
  int line = 0;
  std::string label;
  double advance = 0;
  std::string d;  // the path data, read without fault
  // Our own fonts keep a symbol's left width (kLeftAttribute), so that a
  // set whose origins lie inside their cells comes back as it was.
  bool has_left = false;
  int left = 0;
  bool first_draw = false;  // kFirstDrawAttribute
};

// The font-face's numbers: units-per-em, ascent, cap-height; `have` says
// which were given. A font of ours says its grid's capital height.
struct FontFace {
  double value[3] = {1000, 0, 0};
  bool have[3] = {};
  int grid = 0;  // kGridAttribute, 0 when not given
};
// Where a font of ours keeps the capital height of the grid it was written
// from, so that it reads back on that grid exactly.
constexpr const char kGridAttribute[] = "glymorph:cap-height";
constexpr const char* kFaceNumbers[3] = {"units-per-em", "ascent", "cap-height"};

// The scale, grid units per font unit, for capitals `capitals` grid units
// tall:
// - A font of ours that gives its grid: its capitals are kWrittenCapitals
//   font units tall.
// - A font that declares units-per-em, ascent and cap-height all equal
//   says its capitals fill its em: that height is the band. Our fonts of
//   grid units wrote 21 for all three, and still read at scale 1, exactly.
// - Otherwise (Inkscape's fonts: units-per-em 1000, ascent 800, cap-height
//   500, while their capitals stand about 610 to 735 high) the capitals measure the
//   band: the median of the tops of the capitals A-Z present. The median is
//   the height most capitals share (every capital of the Hershey fonts is
//   662 high, 21 Hershey units of 31.5), and one swash capital or a missing
//   one does not move it.
// - A font without capitals falls back on cap-height, then ascent, then
//   units-per-em.
double ScaleOf(const FontFace& face, const std::vector<Candidate>& glyphs, double capitals) {
  const double* value = face.value;
  const bool* have = face.have;
  if (face.grid > 0) return capitals / kWrittenCapitals;
  if (have[0] && have[1] && have[2] && value[0] == value[1] && value[1] == value[2] &&
      value[0] > 0) {
    return capitals / value[0];
  }
  std::vector<double> tops;
  for (const Candidate& glyph : glyphs) {
    double top = 0;
    if (glyph.code >= 'A' && glyph.code <= 'Z' && TopOf(glyph.d, top) && top > 0) {
      tops.push_back(top);
    }
  }
  if (!tops.empty()) {
    std::sort(tops.begin(), tops.end());
    size_t middle = tops.size() / 2;
    double median = tops.size() % 2 ? tops[middle] : (tops[middle - 1] + tops[middle]) / 2;
    return capitals / median;
  }
  if (have[2] && value[2] > 0) return capitals / value[2];
  if (have[1] && value[1] > 0) return capitals / value[1];
  return capitals / value[0];
}

// A value of font units on the grid, moved by `shift` grid units; 0 when
// it falls outside -128..127.
int ToGrid(double units, double scale, int& grid, int shift = 0) {
  double value = units * scale + shift;
  if (!(value > -128.5 && value < 127.5)) return 0;
  grid = static_cast<int>(std::lround(value));
  return grid >= -128 && grid <= 127;
}

// The records of path data `d` (read without fault once already) at
// `scale`, x moved by `shift`: points rounded to
// the grid; a draw to the point the pen stands on dropped, and so is a move
// there after a move (a move there after a draw stays: a stroke that begins
// where the last one ended); a stroke that shrank to its start kept as a
// move and a draw of no length, so that its dot is still plotted. An
// `exact` font (one of ours, in grid units) gives a record for every point,
// as it was written from one. More than `limit` records is a fault.
int RecordsOf(const std::string& d, double scale, int shift, bool exact, size_t limit,
              std::vector<SymbolRecord>& records, std::string& reason) {
  records.clear();
  int pen_x = 0, pen_y = 0;
  bool has_pen = false;
  bool stroke_drew = false;   // the stroke has drawing commands
  bool stroke_shown = false;  // one of them left a record
  auto end_stroke = [&]() {
    if (stroke_drew && !stroke_shown) {
      records.push_back({static_cast<int8_t>(pen_x), static_cast<int8_t>(pen_y), OP_DRAW});
    }
  };
  // Read piece by piece, so that a path of more records than a symbol
  // holds is given up where it gets there.
  svg::Flattener flattener(kFlatness / scale, [&](Point p, bool draw) {
    int x = 0, y = 0;
    if (!ToGrid(p.x, scale, x, shift) || !ToGrid(p.y, scale, y)) {
      reason = "point (" + Number(p.x * scale + shift) + ", " + Number(p.y * scale) +
               ") lies outside -128..127 (" + Number(p.x) + ", " + Number(p.y) +
               " in font units, scaled by " + Number(scale) +
               (shift ? ", moved by its " + std::string(kLeftAttribute) : std::string()) + ")";
      return 0;
    }
    if (exact) {
      records.push_back({static_cast<int8_t>(x), static_cast<int8_t>(y), draw ? OP_DRAW : OP_MOVE});
      if (records.size() > limit) {
        reason = "more than " + std::to_string(kMaxRecords) + " records";
        return 0;
      }
      return 1;
    }
    bool same = has_pen && x == pen_x && y == pen_y;
    if (draw) {
      stroke_drew = true;
      if (same) return 1;
      stroke_shown = true;
    } else {
      end_stroke();
      if (same && records.back().op == OP_MOVE) return 1;
      stroke_drew = stroke_shown = false;
    }
    // A path begins with a move: a draw always has a pen position.
    records.push_back({static_cast<int8_t>(x), static_cast<int8_t>(y), draw ? OP_DRAW : OP_MOVE});
    pen_x = x, pen_y = y, has_pen = true;
    if (records.size() > limit) {
      reason = "more than " + std::to_string(kMaxRecords) + " records";
      return 0;
    }
    return 1;
  });
  std::string fault;
  if (!svg::ReadPath(
          d, [&](const Piece& piece) { return flattener.Add(piece); }, fault)) {
    return 0;
  }
  if (exact) return 1;
  end_stroke();
  if (records.size() > limit) {
    reason = "more than " + std::to_string(kMaxRecords) + " records";
    return 0;
  }
  return 1;
}

// --- writing -----------------------------------------------------------------------

// ASCII's letters and digits: what glyph names and ids keep as they are.
bool IsLetterOrDigit(char ch) {
  return (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9');
}

// Text for an attribute value in double quotes: &, <, > and " as
// references, and control characters as character references so that they
// survive XML's normalising of attribute values.
std::string Escaped(const std::string& text) {
  std::string out;
  for (char ch : text) {
    auto byte = static_cast<unsigned char>(ch);
    if (ch == '&') {
      out += "&amp;";
    } else if (ch == '<') {
      out += "&lt;";
    } else if (ch == '>') {
      out += "&gt;";
    } else if (ch == '"') {
      out += "&#x22;";
    } else if (byte < 0x20 || byte == 0x7F) {
      out += "&#x" + Hex(byte, 2) + ";";
    } else {
      out += ch;
    }
  }
  return out;
}

// An XML name for the font's id: letters, digits, '-', '_' and '.' kept,
// every other byte '_', and a '_' first when it would begin otherwise.
std::string IdOf(const std::string& name) {
  std::string id;
  for (char ch : name) {
    bool keep = IsLetterOrDigit(ch) || ch == '-' || ch == '_' || ch == '.';
    id += keep ? ch : '_';
  }
  if (id.empty() || !xml::IsNameStart(id[0])) id.insert(0, "_");
  return id;
}

std::string CodeLabel(int code) {
  if (code > 32 && code < 127) return std::string("'") + static_cast<char>(code) + "'";
  return std::to_string(code);
}

}  // namespace

int ReadSvgFont(const std::string& text, const char* name, GlyphSet& glyphs,
                std::vector<std::string>& skipped, std::string& error) {
  ReadOptions options;
  options.strict = true;
  options.beyond_ascii = false;
  Font font;
  glyphs.clear();
  if (!ReadSvgFont(text, name, options, font, skipped, error)) return 0;
  glyphs = std::move(font.glyphs);
  return 1;
}

int ReadSvgFont(const std::string& text, const char* name, const ReadOptions& options, Font& font,
                std::vector<std::string>& notes, std::string& error) {
  font = Font{};
  notes.clear();
  error.clear();
  const std::string file = name ? name : "";
  auto fail = [&](int line, const std::string& reason) {
    // Built piece by piece: GCC 12 at -O3 takes the one expression for an
    // overlapping copy (a false -Wrestrict).
    error = file;
    if (line > 0) error.append(":").append(std::to_string(line));
    error.append(": ").append(reason);
    font = Font{};
    notes.clear();
    return 0;
  };
  // A fault already said in `error`.
  auto give_up = [&]() {
    font = Font{};
    notes.clear();
    return 0;
  };
  xml::Cursor cursor{text};
  std::vector<std::string> open;  // the elements open at the cursor
  std::vector<int> open_lines;
  int font_depth = -1;  // open.size() inside the font, -1 before it
  int font_line = 0;
  bool font_closed = false;
  bool have_face = false;
  bool ours = false;  // the document declares our namespace
  double default_advance = 0;
  FontFace face;
  std::vector<Candidate> candidates;
  std::unordered_set<uint32_t> seen;
  while (true) {
    xml::Tag tag;
    std::string reason;
    int line = 0;
    if (!xml::NextTag(cursor, tag, reason, line)) {
      if (!reason.empty()) return fail(line, reason);
      break;
    }
    if (tag.kind == xml::kEndTag) {
      if (open.empty()) return fail(tag.line, "</" + tag.name + "> closes no element");
      if (open.back() != tag.name) {
        return fail(tag.line, "</" + tag.name + "> where <" + open.back() + "> of line " +
                                  std::to_string(open_lines.back()) + " is open");
      }
      open.pop_back();
      open_lines.pop_back();
      if (font_depth >= 0 && static_cast<int>(open.size()) < font_depth) {
        font_closed = true;
        break;
      }
      continue;
    }
    int depth = static_cast<int>(open.size());
    if (depth == 0 && tag.name == "svg") {
      const std::string* space = xml::ValueOf(tag, "xmlns:glymorph");
      ours = space && *space == kOwnNamespace;
    }
    if (font_depth < 0 && tag.name == "font") {
      font_depth = depth + 1;
      font_line = tag.line;
      if (const std::string* advance = xml::ValueOf(tag, "horiz-adv-x")) {
        if (!svg::ReadAttributeNumber(*advance, default_advance) || default_advance < 0) {
          return fail(tag.line, "<font> horiz-adv-x \"" + *advance + "\" is no advance");
        }
      }
      if (tag.kind == xml::kEmptyTag) {
        font_closed = true;
        break;
      }
    } else if (font_depth >= 0 && depth == font_depth && tag.name == "font-face" && !have_face) {
      have_face = true;
      for (int k = 0; k < 3; ++k) {
        const std::string* value = xml::ValueOf(tag, kFaceNumbers[k]);
        if (!value) continue;
        if (!svg::ReadAttributeNumber(*value, face.value[k])) {
          return fail(tag.line, std::string("<font-face> ") + kFaceNumbers[k] + " \"" + *value +
                                    "\" is no number");
        }
        face.have[k] = true;
      }
      if (face.have[0] && face.value[0] <= 0) {
        return fail(tag.line, "<font-face> units-per-em is not above 0");
      }
      const std::string* grid = ours ? xml::ValueOf(tag, kGridAttribute) : nullptr;
      double grid_value = 0;
      if (grid && (!svg::ReadAttributeNumber(*grid, grid_value) || grid_value < 1 ||
                   grid_value > kMaxCapHeight || grid_value != std::floor(grid_value))) {
        return fail(tag.line, std::string("<font-face> ") + kGridAttribute + " \"" + *grid +
                                  "\" is no capital height 1 to " + std::to_string(kMaxCapHeight));
      }
      face.grid = static_cast<int>(grid_value);
    } else if (font_depth >= 0 && depth == font_depth && tag.name == "glyph") {
      const std::string* unicode = xml::ValueOf(tag, "unicode");
      const std::string* glyph_name = xml::ValueOf(tag, "glyph-name");
      std::vector<uint32_t> codes;
      if (unicode && !xml::DecodeUtf8(*unicode, codes)) {
        return fail(tag.line, "<glyph> unicode is not UTF-8");
      }
      Candidate glyph;
      glyph.line = tag.line;
      glyph.label = GlyphLabel(unicode, codes, glyph_name);
      // Every glyph's path is read, kept or not: a file with a malformed
      // one is a bad file. Only its text is kept, no longer than the file.
      if (std::string* d = xml::ValueOf(tag, "d")) {
        if (!svg::ReadPath(
                *d, [](const Piece&) { return 1; }, reason)) {
          return fail(tag.line, glyph.label + ": path data: " + reason);
        }
        glyph.d = std::move(*d);
      }
      if (const std::string* left = xml::ValueOf(tag, kLeftAttribute)) {
        double value = 0;
        if (!svg::ReadAttributeNumber(*left, value) || value != std::floor(value) || value < -128 ||
            value > 127) {
          return fail(tag.line,
                      glyph.label + ": " + kLeftAttribute + " \"" + *left + "\" is no left width");
        }
        glyph.has_left = true;
        glyph.left = static_cast<int>(value);
      }
      if (const std::string* first = xml::ValueOf(tag, kFirstDrawAttribute)) {
        if (*first != "1") {
          return fail(tag.line,
                      glyph.label + ": " + kFirstDrawAttribute + " \"" + *first + "\" is not 1");
        }
        glyph.first_draw = true;
      }
      glyph.advance = default_advance;
      if (const std::string* advance = xml::ValueOf(tag, "horiz-adv-x")) {
        if (!svg::ReadAttributeNumber(*advance, glyph.advance) || glyph.advance < 0) {
          return fail(tag.line, glyph.label + ": horiz-adv-x \"" + *advance + "\" is no advance");
        }
      }
      std::string why;
      if (!unicode || codes.empty()) {
        why = "no unicode";
      } else if (codes.size() > 1) {
        why = "more than one character";
      } else if (codes[0] < kFirstSymbol) {
        why = options.beyond_ascii ? "a control character, which text never draws"
                                   : "code outside 32..127";
      } else if (codes[0] > kLastSymbol && !options.beyond_ascii) {
        why = "code outside 32..127";
      } else if (seen.count(codes[0])) {
        why = "code repeated, the first one kept";
      }
      std::string where = "line " + std::to_string(tag.line) + ": ";
      if (!why.empty()) {
        notes.push_back(where + glyph.label + ": " + why);
      } else {
        glyph.code = static_cast<int>(codes[0]);
        seen.insert(codes[0]);
        candidates.push_back(std::move(glyph));
      }
    }
    if (tag.kind == xml::kStartTag) {
      open.push_back(tag.name);
      open_lines.push_back(tag.line);
    }
  }
  if (font_depth < 0) return fail(0, "no <font> element");
  if (!font_closed) return fail(font_line, "<font> is not closed");
  if (candidates.empty()) {
    return fail(font_line, options.beyond_ascii ? "no glyph of a character in <font>"
                                                : "no glyph of a code 32..127 in <font>");
  }
  // The grid: as given, or a font of ours on its own, or the sets' 21.
  int capitals = options.cap_height > 0 ? options.cap_height
                 : face.grid > 0        ? face.grid
                                        : kDefaultCapHeight;
  double scale = ScaleOf(face, candidates, capitals);
  // A font of ours is read back as it was written, on the grid it was
  // written from: every point a record, x moved back by the left width it
  // was moved by. One in grid units (as we wrote them before) has scale 1.
  bool own_grid = face.grid > 0 ? face.grid == capitals : scale == 1;
  bool exact = ours && own_grid;
  GlyphSet made;
  for (const Candidate& candidate : candidates) {
    Glyph glyph;
    glyph.code = candidate.code;
    // On its own grid only: a left width means nothing at another scale.
    int shift = candidate.has_left && own_grid ? candidate.left : 0;
    glyph.left = shift;
    std::string reason;
    std::string where = "line " + std::to_string(candidate.line) + ": " + candidate.label;
    std::string file_where = file + ":" + std::to_string(candidate.line) + ": " + candidate.label;
    if (!ToGrid(candidate.advance, scale, glyph.right, shift)) {
      reason = "horiz-adv-x " + Number(candidate.advance) + " scaled by " + Number(scale) +
               (shift ? " and moved by its " + std::string(kLeftAttribute) : std::string()) +
               " lies outside -128..127";
      if (!LeaveOutGlyph(options, where, file_where, reason, notes, error)) return give_up();
      continue;
    }
    // A first draw's move from the origin is one record more, taken away.
    bool first_draw = candidate.first_draw && own_grid;
    size_t limit = static_cast<size_t>(kMaxRecords) + (first_draw ? 1 : 0);
    if (!RecordsOf(candidate.d, scale, shift, exact, limit, glyph.records, reason)) {
      if (!LeaveOutGlyph(options, where, file_where, reason, notes, error)) return give_up();
      continue;
    }
    if (first_draw) {
      if (glyph.records.empty() || glyph.records[0].op != OP_MOVE || glyph.records[0].x != 0 ||
          glyph.records[0].y != 0 || glyph.records.size() < 2 || glyph.records[1].op != OP_DRAW) {
        return fail(candidate.line, candidate.label + ": " + kFirstDrawAttribute +
                                        " where the path does not draw from the origin first");
      }
      glyph.records.erase(glyph.records.begin());
    }
    made.push_back(std::move(glyph));
  }
  std::sort(made.begin(), made.end(),
            [](const Glyph& a, const Glyph& b) { return a.code < b.code; });
  font.cap_height = capitals;
  font.glyphs = std::move(made);
  return 1;
}

int WriteSvgFont(const GlyphSet& glyphs, const std::string& font_name, std::string& text,
                 std::string& error) {
  // A set's codes.
  for (const Glyph& glyph : glyphs) {
    if (glyph.code < kFirstSymbol || glyph.code > kLastSymbol) {
      text.clear();
      error = "glyph " + CodeLabel(glyph.code) + ": codes are 32..127";
      return 0;
    }
  }
  Font font;
  font.glyphs = glyphs;
  return WriteSvgFont(font, font_name, text, error);
}

int WriteSvgFont(const Font& font, const std::string& font_name, std::string& text,
                 std::string& error) {
  text.clear();
  error.clear();
  const GlyphSet& glyphs = font.glyphs;
  std::vector<uint32_t> name_codes;
  if (!xml::DecodeUtf8(font_name, name_codes)) {
    error = "font name \"" + font_name + "\" is not UTF-8";
    return 0;
  }
  for (uint32_t code : name_codes) {
    if (!xml::IsChar(code)) {
      error = "font name has the control character " + CodePointText(code);
      return 0;
    }
  }
  if (font.cap_height < 1 || font.cap_height > kMaxCapHeight) {
    error = "the capital height " + std::to_string(font.cap_height) + " is not 1 to " +
            std::to_string(kMaxCapHeight);
    return 0;
  }
  // A font must hold a glyph for a reader to take it.
  if (glyphs.empty()) {
    error = "no symbol to write";
    return 0;
  }
  int previous = -1;
  int default_advance = -1;
  int widest = 0;
  for (const Glyph& glyph : glyphs) {
    std::string label = "glyph " + CodeLabel(glyph.code);
    if (glyph.code < kFirstSymbol || glyph.code > 0x10FFFF || !xml::IsChar(glyph.code)) {
      error = label + ": no character an SVG font can hold";
      return 0;
    }
    if (glyph.code <= previous) {
      error = label + ": codes must ascend, each once";
      return 0;
    }
    if (glyph.right < glyph.left) {
      error = label + ": right width below the left one";
      return 0;
    }
    if (glyph.records.size() > static_cast<size_t>(kMaxRecords)) {
      error = label + ": more than 127 records";
      return 0;
    }
    for (const SymbolRecord& record : glyph.records) {
      if (record.op != OP_MOVE && record.op != OP_DRAW) {
        error = label + ": a record of op-code " + std::to_string(record.op);
        return 0;
      }
    }
    previous = glyph.code;
    if (glyph.code == ' ') default_advance = glyph.right - glyph.left;
    widest = std::max(widest, glyph.right - glyph.left);
  }
  // Font units a grid unit: the capitals as tall as in Inkscape's fonts.
  const double unit = kWrittenCapitals / font.cap_height;
  auto units = [unit](int grid) {
    std::string out;
    AppendShort(out, grid * unit);
    return out;
  };
  // Characters the font lacks take the space's advance, or without a space
  // the widest one.
  if (default_advance < 0) default_advance = widest;
  const std::string advance = units(default_advance);
  const std::string family = Escaped(font_name);
  text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  text += "<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:glymorph=\"";
  text += kOwnNamespace;
  text += "\" version=\"1.1\"><defs>\n";
  text += "<font id=\"" + IdOf(font_name) + "\" horiz-adv-x=\"" + advance + "\">\n";
  // The face of Inkscape's own single-line fonts, so that its Hershey Text
  // sets ours at the same size; our grid in an attribute of our own.
  text += "<font-face font-family=\"" + family +
          "\" units-per-em=\"1000\" ascent=\"800\" descent=\"-200\" cap-height=\"500\" "
          "x-height=\"300\" " +
          kGridAttribute + "=\"" + std::to_string(font.cap_height) + "\"/>\n";
  text += "<missing-glyph horiz-adv-x=\"" + advance + "\"/>\n";
  for (const Glyph& glyph : glyphs) {
    std::string character;
    xml::AppendUtf8(character, static_cast<uint32_t>(glyph.code));
    bool plain = glyph.code < 128 && IsLetterOrDigit(static_cast<char>(glyph.code));
    // uniXXXX for the others: glyph names are listed comma-separated in
    // kerning pairs, so "," or " " could not be one.
    std::string glyph_name = plain ? character : "uni" + Hex(glyph.code, 4);
    text += "<glyph unicode=\"" + Escaped(character) + "\" glyph-name=\"" + Escaped(glyph_name) +
            "\" horiz-adv-x=\"" + units(glyph.right - glyph.left) + "\"";
    if (glyph.left != 0)
      text += std::string(" ") + kLeftAttribute + "=\"" + std::to_string(glyph.left) + "\"";
    if (!glyph.records.empty() && glyph.records[0].op == OP_DRAW)
      text += std::string(" ") + kFirstDrawAttribute + "=\"1\"";
    if (!glyph.records.empty()) {
      std::string d;
      // A first record that draws starts its line at the symbol's origin.
      if (glyph.records[0].op == OP_DRAW) d = "M" + units(-glyph.left) + " 0";
      for (const SymbolRecord& record : glyph.records) {
        if (!d.empty()) d += ' ';
        d += record.op == OP_MOVE ? 'M' : 'L';
        d += units(record.x - glyph.left) + " " + units(record.y);
      }
      text += " d=\"" + d + "\"";
    }
    text += "/>\n";
  }
  text += "</font></defs></svg>\n";
  return 1;
}
