// LibreCAD fonts in and out. A font is "# Key: value" header lines, then
// characters: a line "[XXXX] c" (the code point in hex, the character),
// then one line per polyline of "x,y" points separated by ';' (",A<bulge>"
// makes the way from the previous point an arc, as in DXF), or "CXXXX" to
// draw another character's glyph in place; a blank line ends a character.
// Capitals stand 9 units tall; a glyph's advance is its extent plus the
// LetterSpacing, the space's the WordSpacing.
//
// The reader takes the file in three steps: every line read and checked
// into characters, the references ordered (a loop is a fault), then each
// character made a symbol at the scale its capitals give, references from
// the symbols already made. The writer makes a font that this reader reads
// back to the same strokes.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <system_error>
#include <unordered_map>
#include <utility>
#include <vector>

#include "exchange/decimal.h"
#include "exchange/exchange.h"
#include "exchange/xml_scanner.h"

namespace {

constexpr double kFileCapitals = 9;  // the format's capital height
// What a font that does not say takes.
constexpr double kDefaultLetterSpacing = 3;
constexpr double kDefaultWordSpacing = 6.75;
// Arcs are drawn within this many grid units of the true arc.
constexpr double kFlatness = 0.5;
// No coordinate, bulge or spacing beyond this: a point so far off lies
// outside any grid, and arithmetic on it stays finite.
constexpr double kLargestNumber = 1e6;
// A capital lower than this gives no scale (it would blow the font up
// beyond any grid).
constexpr double kLowestCapital = 1e-6;
// An arc inside the grid needs far fewer segments (each at least a grid
// unit long, the grid's perimeter 1024): more is a hostile arc.
constexpr int kMostArcSegments = 2048;
// File text in a message: at most this many characters.
constexpr size_t kShownText = 40;
constexpr char32_t kLastCodePoint = 0x10FFFF;
constexpr char32_t kSpace = 0x20;
// Our own header key: the capital height of the grid a font of ours was
// written from. Its capitals are then 9 file units tall exactly, so it is
// read at that scale, not measured.
constexpr const char kGridKey[] = "Glymorph-Cap-Height";

// --- text --------------------------------------------------------------------

std::string Hex(uint32_t code, int digits, bool lower = false) {
  char text[16];
  std::snprintf(text, sizeof text, lower ? "%0*x" : "%0*X", digits,
                static_cast<unsigned>(code & 0xFFFFFF));
  return text;
}

// A character that can stand in a message or a header line as itself:
// none of the control characters, nor the line and paragraph separators.
bool IsShown(char32_t ch) {
  return ch >= 0x20 && ch != 0x7F && !(ch >= 0x80 && ch <= 0x9F) && ch != 0x2028 && ch != 0x2029;
}

bool IsCharacter(char32_t ch) {
  return ch <= kLastCodePoint && !(ch >= 0xD800 && ch <= 0xDFFF);
}

// "'é' (U+00E9)", "U+0009": how messages name a character.
std::string CharacterLabel(char32_t ch) {
  if (!IsShown(ch) || !IsCharacter(ch)) return CodePointText(ch);
  std::string label = "'";
  xml::AppendUtf8(label, ch);
  return label + "' (" + CodePointText(ch) + ")";
}

std::string GlyphLabel(char32_t ch) {
  return "glyph " + CharacterLabel(ch);
}

// File text as a message quotes it: printable ASCII only (any other byte
// '?'), cut to kShownText characters.
std::string Shown(std::string_view text) {
  std::string shown;
  for (char ch : text.substr(0, kShownText)) shown += ch >= ' ' && ch <= '~' ? ch : '?';
  if (text.size() > kShownText) shown += "...";
  return "'" + shown + "'";
}

bool IsBlank(char ch) {
  return ch == ' ' || ch == '\t';
}

std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

int HexDigit(char ch) {
  if (ch >= '0' && ch <= '9') return ch - '0';
  if (ch >= 'a' && ch <= 'f') return ch - 'a' + 10;
  if (ch >= 'A' && ch <= 'F') return ch - 'A' + 10;
  return -1;
}

// The hex digits of `text` from `at` on, at most 6 of them; 0 for none or
// for more than 6 (no code point has more).
int HexNumber(std::string_view text, size_t& at, char32_t& value) {
  size_t begin = at;
  value = 0;
  while (at < text.size() && HexDigit(text[at]) >= 0) {
    if (at - begin == 6) return 0;
    value = value * 16 + static_cast<char32_t>(HexDigit(text[at]));
    ++at;
  }
  return at > begin;
}

// A decimal number at `at` ("6", "-.41", "6.", "-3.09546e-06"), read
// without the locale; no "inf", "nan", hex or anything beyond
// kLargestNumber.
int ReadNumber(std::string_view text, size_t& at, double& value) {
  size_t begin = at;
  if (at < text.size() && (text[at] == '+' || text[at] == '-')) ++at;
  bool digit_next = at < text.size() && text[at] >= '0' && text[at] <= '9';
  bool point_next =
      at + 1 < text.size() && text[at] == '.' && text[at + 1] >= '0' && text[at + 1] <= '9';
  if (!digit_next && !point_next) return 0;
  // from_chars takes no '+'.
  const char* first = text.data() + (text[begin] == '+' ? begin + 1 : begin);
  auto [end, fault] = std::from_chars(first, text.data() + text.size(), value);
  if (fault != std::errc()) return 0;
  at = static_cast<size_t>(end - text.data());
  return std::fabs(value) <= kLargestNumber;
}

// --- reading: the lines --------------------------------------------------------

// A point of a polyline; `bulge` that of the arc from the previous point,
// 0 for a straight line.
struct Vertex {
  double x, y, bulge;
};

// A line of a character: a polyline (points [begin, end) of the file's
// points) or a reference to another character.
struct Item {
  size_t line;
  bool reference;
  char32_t target;
  size_t begin, end;
};

struct Character {
  char32_t code;
  size_t line;  // of its "[XXXX]"
  size_t first_item, end_item;
  bool repeated;  // a code already given: read, not kept
  // The first point that was passed over (one number, or none), for the
  // notes: its line, place in the line and text.
  size_t passed_line = 0, passed_place = 0;
  std::string passed_text;
};

struct Header {
  double letter_spacing = kDefaultLetterSpacing;
  double word_spacing = kDefaultWordSpacing;
  int grid = 0;  // kGridKey, 0 when not given
};

// A note kept with its line, so that the notes come out in the file's order.
struct Note {
  size_t line;
  std::string text;
};

class Reader {
 public:
  Reader(const std::string& text, const char* name) : text_(text), name_(name ? name : "") {}

  // Every line read into the header, the characters and their items; 0
  // with `error_` at the first line that is none of them.
  int ReadLines();
  const std::string& Error() const { return error_; }

  Header header_;
  std::vector<Character> characters_;
  std::vector<Item> items_;
  std::vector<Vertex> points_;
  std::vector<Note> notes_;

 private:
  int Fail(size_t line, const std::string& reason) {
    error_ = name_ + ":" + std::to_string(line) + ": " + reason;
    return 0;
  }
  int ReadKey(std::string_view line, size_t number);
  int ReadHeader(std::string_view line, size_t number);
  int ReadReference(std::string_view line, size_t number);
  int ReadPolyline(std::string_view line, size_t number);
  void EndStray();

  const std::string& text_;
  std::string name_;
  std::string error_;
  std::unordered_map<char32_t, size_t> first_of_;  // a code's first character
  bool in_character_ = false;
  // Lines after a blank line that belong to no character: passed over with
  // one note for each run of them.
  size_t stray_line_ = 0, stray_count_ = 0;
  bool stray_after_ = false;
  char32_t stray_previous_ = 0;
};

int Reader::ReadLines() {
  size_t at = 0, number = 0;
  // A byte-order mark is no part of the first line.
  if (text_.compare(0, 3, "\xEF\xBB\xBF") == 0) at = 3;
  while (at < text_.size()) {
    size_t end = text_.find('\n', at);
    if (end == std::string::npos) end = text_.size();
    std::string_view line(text_.data() + at, end - at);
    at = end + 1;
    ++number;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    std::string_view trimmed = Trimmed(line);
    if (trimmed.empty()) {
      in_character_ = false;
      continue;
    }
    if (trimmed[0] == '#') {
      // Keys count before the characters; later "#" lines are comments.
      if (characters_.empty() && !ReadKey(trimmed, number)) return 0;
      continue;
    }
    if (trimmed[0] == '[') {
      EndStray();
      if (!ReadHeader(trimmed, number)) return 0;
      continue;
    }
    if (!in_character_) {
      if (stray_count_++ == 0) {
        stray_line_ = number;
        stray_after_ = !characters_.empty();
        if (stray_after_) stray_previous_ = characters_.back().code;
      }
      continue;
    }
    if (trimmed[0] == 'C') {
      if (!ReadReference(trimmed, number)) return 0;
    } else if (!ReadPolyline(trimmed, number)) {
      return 0;
    }
  }
  EndStray();
  if (characters_.empty()) {
    error_ = name_ + ": no character (a line \"[XXXX] c\")";
    return 0;
  }
  return 1;
}

void Reader::EndStray() {
  if (stray_count_ == 0) return;
  std::string text =
      "line " + std::to_string(stray_line_) + ": " + std::to_string(stray_count_) +
      (stray_count_ == 1 ? " line" : " lines") +
      (stray_after_ ? " after the blank line that ended " + GlyphLabel(stray_previous_)
                    : std::string(" before the first character")) +
      " belong to no character; passed over";
  notes_.push_back({stray_line_, text});
  stray_count_ = 0;
}

// "# Key: value": the spacings and our grid; other keys and comments pass.
int Reader::ReadKey(std::string_view line, size_t number) {
  std::string_view rest = Trimmed(line.substr(1));
  size_t colon = rest.find(':');
  if (colon == std::string_view::npos) return 1;
  std::string_view key = Trimmed(rest.substr(0, colon));
  std::string_view value = Trimmed(rest.substr(colon + 1));
  double* spacing = key == "LetterSpacing" ? &header_.letter_spacing
                    : key == "WordSpacing" ? &header_.word_spacing
                                           : nullptr;
  if (spacing) {
    size_t at = 0;
    if (!ReadNumber(value, at, *spacing) || at != value.size()) {
      return Fail(number, std::string(key) + " " + Shown(value) + " is no number (at most " +
                              ShownNumber(kLargestNumber) + " either way)");
    }
  } else if (key == kGridKey) {
    size_t at = 0;
    double grid = 0;
    if (!ReadNumber(value, at, grid) || at != value.size() || grid != std::floor(grid) ||
        grid < 1 || grid > kMaxCapHeight) {
      return Fail(number, std::string(kGridKey) + " " + Shown(value) +
                              " is no capital height 1 to " + std::to_string(kMaxCapHeight));
    }
    header_.grid = static_cast<int>(grid);
  }
  return 1;
}

// "[XXXX] c". Some files write "[#XXXX]" or "[[XXXX]": the hex digits
// after the brackets count; the character itself is not needed.
int Reader::ReadHeader(std::string_view line, size_t number) {
  in_character_ = false;
  size_t at = 1;
  while (at < line.size() && (line[at] == '[' || line[at] == '#')) ++at;
  char32_t code = 0;
  size_t digits = at;
  if (!HexNumber(line, at, code)) {
    if (at - digits >= 6) return Fail(number, Shown(line) + ": more than 6 hex digits");
    return Fail(number,
                Shown(line) + " has no code point: a character begins \"[XXXX] c\", XXXX in hex");
  }
  if (at >= line.size() || line[at] != ']') {
    return Fail(number, Shown(line) + ": no ']' after the code point");
  }
  if (!IsCharacter(code)) return Fail(number, CodePointText(code) + " is no character");
  Character character{code, number, items_.size(), items_.size(), false, 0, 0, {}};
  auto [first, added] = first_of_.emplace(code, characters_.size());
  if (!added) {
    character.repeated = true;
    notes_.push_back({number, "line " + std::to_string(number) + ": " + GlyphLabel(code) +
                                  ": code repeated, the first one kept (line " +
                                  std::to_string(characters_[first->second].line) + ")"});
  }
  characters_.push_back(std::move(character));
  in_character_ = true;
  return 1;
}

int Reader::ReadReference(std::string_view line, size_t number) {
  size_t at = 1;
  char32_t target = 0;
  if (!HexNumber(line, at, target) || at != line.size()) {
    return Fail(number, GlyphLabel(characters_.back().code) + ": " + Shown(line) +
                            " is no reference: C and a code point in hex");
  }
  if (!IsCharacter(target)) {
    return Fail(number, GlyphLabel(characters_.back().code) + ": the reference to " +
                            CodePointText(target) + " is no character");
  }
  items_.push_back({number, true, target, 0, 0});
  characters_.back().end_item = items_.size();
  return 1;
}

// "x,y;x,y,A0.41;...". A point's bulge may lack its comma ("1.5A.41"); a
// point of one number or none is passed over, as the fonts have a few.
int Reader::ReadPolyline(std::string_view line, size_t number) {
  Character& character = characters_.back();
  size_t begin = points_.size();
  size_t place = 0;
  size_t piece_at = 0;
  const std::string kRange = " (at most " + ShownNumber(kLargestNumber) + " either way)";
  while (piece_at <= line.size()) {
    size_t stop = line.find(';', piece_at);
    if (stop == std::string_view::npos) stop = line.size();
    std::string_view piece = Trimmed(line.substr(piece_at, stop - piece_at));
    piece_at = stop + 1;
    ++place;
    auto fault = [&](const std::string& what) {
      return Fail(number, GlyphLabel(character.code) + ": point " + std::to_string(place) + ", " +
                              Shown(piece) + ", " + what);
    };
    Vertex vertex{0, 0, 0};
    size_t at = 0;
    if (!piece.empty() && !ReadNumber(piece, at, vertex.x)) {
      return fault("has no number for its x" + kRange);
    }
    if (Trimmed(piece.substr(at)).empty()) {
      if (!character.passed_line) {
        character.passed_line = number;
        character.passed_place = place;
        character.passed_text = Shown(piece);
      }
      continue;
    }
    auto skip_blanks = [&]() {
      while (at < piece.size() && IsBlank(piece[at])) ++at;
    };
    skip_blanks();
    if (at == piece.size() || piece[at] != ',') return fault("has no ',' after its x");
    ++at;
    skip_blanks();
    if (!ReadNumber(piece, at, vertex.y)) return fault("has no number for its y" + kRange);
    skip_blanks();
    if (at < piece.size()) {
      if (piece[at] == ',') ++at;
      skip_blanks();
      if (at >= piece.size() || piece[at] != 'A') return fault("has more than x,y and a bulge A");
      ++at;
      if (!ReadNumber(piece, at, vertex.bulge)) {
        return fault("has no number for its bulge" + kRange);
      }
      if (at != piece.size()) return fault("goes on after its bulge");
    }
    points_.push_back(vertex);
  }
  if (points_.size() > begin) {
    items_.push_back({number, false, 0, begin, points_.size()});
    character.end_item = items_.size();
  }
  return 1;
}

// --- reading: arcs -----------------------------------------------------------------

// The arc of bulge `b` from (x0, y0) to (x1, y1): bulge = tan(angle / 4),
// the angle counter-clockwise when positive. The centre lies on the
// chord's perpendicular through its middle, c (1 - b^2) / (4 b) to the left
// of the way from the first point to the second; the radius is
// c (1 + b^2) / (4 |b|).
struct Arc {
  double cx, cy, radius, start, sweep;
};

Arc ArcOf(double x0, double y0, double x1, double y1, double bulge) {
  double dx = x1 - x0, dy = y1 - y0;
  double chord = std::hypot(dx, dy);
  double offset = (1 - bulge * bulge) / (4 * bulge);  // times the chord
  Arc arc;
  arc.cx = (x0 + x1) / 2 - dy * offset;
  arc.cy = (y0 + y1) / 2 + dx * offset;
  arc.radius = chord * (1 + bulge * bulge) / (4 * std::fabs(bulge));
  arc.start = std::atan2(y0 - arc.cy, x0 - arc.cx);
  arc.sweep = 4 * std::atan(bulge);
  return arc;
}

// A bulge below kFlatBulge strays less than a millionth of a grid unit
// from the chord (half the chord times the bulge) but would put the centre
// beyond the arithmetic: a line.
constexpr double kFlatBulge = 1e-9;

bool IsArc(double x0, double y0, const Vertex& to) {
  return std::fabs(to.bulge) >= kFlatBulge && (to.x != x0 || to.y != y0);
}

// The highest point of the arc: an end, or its top where the arc passes
// straight up from its centre.
double ArcTop(double x0, double y0, const Vertex& to) {
  double top = std::max(y0, to.y);
  Arc arc = ArcOf(x0, y0, to.x, to.y, to.bulge);
  constexpr double kTurn = 2 * 3.14159265358979323846;
  double up = kTurn / 4;
  double turned = arc.sweep > 0 ? up - arc.start : arc.start - up;
  turned = std::fmod(std::fmod(turned, kTurn) + kTurn, kTurn);
  if (turned <= std::fabs(arc.sweep)) top = std::max(top, arc.cy + arc.radius);
  return top;
}

// The segments an arc takes so that no chord strays more than `tolerance`
// (file units) from the arc: a chord over the angle a strays
// r (1 - cos(a / 2)), which reaches the tolerance at a = 4 asin(sqrt(t / 2r)).
int ArcSegments(const Arc& arc, double tolerance) {
  if (!(arc.radius > tolerance)) return 1;
  double step = 4 * std::asin(std::sqrt(tolerance / (2 * arc.radius)));
  double segments = std::ceil(std::fabs(arc.sweep) / step);
  if (!(segments < kMostArcSegments)) return kMostArcSegments;
  return std::max(1, static_cast<int>(segments));
}

// --- reading: the symbols ----------------------------------------------------------

// A character made a symbol, or why it cannot be one.
struct Made {
  bool ok = false;
  std::string reason;
  std::vector<SymbolRecord> records;
};

// A value of file units on the grid; 0 when it falls outside -128..127.
int OnGrid(double units, double scale, int& grid) {
  double value = units * scale;
  if (!(value > -128.5 && value < 127.5)) return 0;
  grid = static_cast<int>(std::lround(value));
  return grid >= -128 && grid <= 127;
}

// Records of polylines at `scale`: points rounded to the grid; a draw to
// the point the pen stands on dropped; a polyline that shrank to its first
// point kept as a move and a draw of no length, so that its dot is still
// plotted. More than a symbol holds, or a point off the grid, stops it.
class Strokes {
 public:
  Strokes(std::vector<SymbolRecord>& records, double scale, std::string& reason)
      : records_(records), scale_(scale), tolerance_(kFlatness / scale), reason_(reason) {}

  int Polyline(const Vertex* points, size_t count) {
    if (!Add(points[0].x, points[0].y, OP_MOVE)) return 0;
    drew_ = false;
    for (size_t k = 1; k < count; ++k) {
      const Vertex& from = points[k - 1];
      const Vertex& to = points[k];
      if (IsArc(from.x, from.y, to)) {
        Arc arc = ArcOf(from.x, from.y, to.x, to.y, to.bulge);
        int segments = ArcSegments(arc, tolerance_);
        for (int s = 1; s < segments; ++s) {
          double angle = arc.start + arc.sweep * s / segments;
          if (!Add(arc.cx + arc.radius * std::cos(angle), arc.cy + arc.radius * std::sin(angle),
                   OP_DRAW)) {
            return 0;
          }
        }
      }
      if (!Add(to.x, to.y, OP_DRAW)) return 0;
    }
    if (!drew_) return Push(records_.back().x, records_.back().y, OP_DRAW);
    return 1;
  }

  // Another symbol's records, drawn where they stand.
  int Append(const std::vector<SymbolRecord>& records) {
    if (records_.size() + records.size() > static_cast<size_t>(kMaxRecords)) return TooMany();
    records_.insert(records_.end(), records.begin(), records.end());
    return 1;
  }

 private:
  int Add(double x, double y, uint8_t op) {
    int gx = 0, gy = 0;
    if (!OnGrid(x, scale_, gx) || !OnGrid(y, scale_, gy)) {
      reason_ = "the point (" + ShownNumber(x * scale_) + ", " + ShownNumber(y * scale_) +
                ") lies outside -128..127 (" + ShownNumber(x) + ", " + ShownNumber(y) +
                " in the file, scaled by " + ShownNumber(scale_) + ")";
      return 0;
    }
    if (op == OP_DRAW) {
      const SymbolRecord& pen = records_.back();
      if (pen.x == gx && pen.y == gy) return 1;
      drew_ = true;
    }
    return Push(gx, gy, op);
  }

  int Push(int x, int y, uint8_t op) {
    if (records_.size() == static_cast<size_t>(kMaxRecords)) return TooMany();
    records_.push_back({static_cast<int8_t>(x), static_cast<int8_t>(y), op});
    return 1;
  }

  int TooMany() {
    reason_ = "more than the " + std::to_string(kMaxRecords) + " records a symbol holds";
    return 0;
  }

  std::vector<SymbolRecord>& records_;
  double scale_, tolerance_;
  std::string& reason_;
  bool drew_ = false;
};

// The characters in an order where every reference comes before the one
// that draws it, found without recursion (a chain of references may be as
// long as the file); 0 with `loop` (the characters, the one closing it
// last) and the line of the reference closing it.
int ReferenceOrder(const std::vector<Character>& characters, const std::vector<Item>& items,
                   const std::vector<size_t>& target_of, std::vector<size_t>& order,
                   std::vector<size_t>& loop, size_t& loop_line) {
  enum { kNew, kOpen, kDone };
  std::vector<unsigned char> state(characters.size(), kNew);
  std::vector<std::pair<size_t, size_t>> stack;  // a character, its next item
  for (size_t root = 0; root < characters.size(); ++root) {
    if (state[root] != kNew || characters[root].repeated) continue;
    stack.push_back({root, characters[root].first_item});
    state[root] = kOpen;
    while (!stack.empty()) {
      auto& [at, item] = stack.back();
      if (item == characters[at].end_item) {
        state[at] = kDone;
        order.push_back(at);
        stack.pop_back();
        continue;
      }
      size_t target = target_of[item++];
      if (target == SIZE_MAX || state[target] == kDone) continue;
      if (state[target] == kOpen) {
        loop_line = items[item - 1].line;
        size_t from = stack.size();
        while (stack[from - 1].first != target) --from;
        for (size_t k = from - 1; k < stack.size(); ++k) loop.push_back(stack[k].first);
        loop.push_back(target);
        return 0;
      }
      state[target] = kOpen;
      stack.push_back({target, characters[target].first_item});
    }
  }
  return 1;
}

std::string LoopText(const std::vector<Character>& characters, const std::vector<size_t>& loop) {
  constexpr size_t kNamed = 6;  // a long loop is named by its first ones
  std::string text = "a loop of references: " + CharacterLabel(characters[loop[0]].code);
  for (size_t k = 1; k < loop.size(); ++k) {
    if (k == kNamed && loop.size() > kNamed + 1) {
      text += ", and " + std::to_string(loop.size() - 1 - kNamed) + " more, back to " +
              CharacterLabel(characters[loop.back()].code);
      break;
    }
    text += (k == 1 ? " draws " : ", which draws ") + CharacterLabel(characters[loop[k]].code);
  }
  return text;
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  size_t middle = values.size() / 2;
  return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

// --- writing -----------------------------------------------------------------------

// A file unit as the file writes it: at most 4 decimals, trailing zeros
// and a bare point left out, no "-0"; without the locale.
void AppendUnits(std::string& out, double value) {
  char text[64];
  auto [end, fault] = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, 4);
  if (fault != std::errc()) {
    out += "0";
    return;
  }
  std::string number(text, end);
  if (number.find('.') != std::string::npos) {
    while (number.back() == '0') number.pop_back();
    if (number.back() == '.') number.pop_back();
  }
  if (number == "-0") number = "0";
  out += number;
}

struct Point {
  int x, y;
};

// The polylines a glyph is written as, x moved so that its cell starts at
// 0: one for each move and the draws after it; a first record that draws
// starts at the origin; a move that no draw follows draws nothing and is
// left out.
void PolylinesOf(const Glyph& glyph, std::vector<std::vector<Point>>& lines) {
  lines.clear();
  std::vector<Point> line;
  auto end_line = [&]() {
    if (line.size() > 1) lines.push_back(std::move(line));
    line.clear();
  };
  for (const SymbolRecord& record : glyph.records) {
    Point point{record.x - glyph.left, record.y};
    if (record.op == OP_MOVE) {
      end_line();
    } else if (line.empty()) {
      line.push_back({-glyph.left, 0});
    }
    line.push_back(point);
  }
  end_line();
}

}  // namespace

int ReadLff(const std::string& text, const char* name, const ReadOptions& options, Font& font,
            std::vector<std::string>& notes, std::string& error) {
  font = Font{};
  notes.clear();
  error.clear();
  const std::string file = name ? name : "";
  if (options.cap_height > kMaxCapHeight) {
    error = file + ": a capital height of " + std::to_string(options.cap_height) + " is not 1 to " +
            std::to_string(kMaxCapHeight);
    return 0;
  }
  Reader reader(text, name);
  if (!reader.ReadLines()) {
    error = reader.Error();
    return 0;
  }
  const std::vector<Character>& characters = reader.characters_;
  const std::vector<Item>& items = reader.items_;
  const std::vector<Vertex>& points = reader.points_;
  const Header& header = reader.header_;
  std::vector<Note>& kept_notes = reader.notes_;

  std::unordered_map<char32_t, size_t> index;
  for (size_t k = 0; k < characters.size(); ++k) {
    if (!characters[k].repeated) index.emplace(characters[k].code, k);
  }
  std::vector<size_t> target_of(items.size(), SIZE_MAX);
  for (size_t k = 0; k < items.size(); ++k) {
    if (!items[k].reference) continue;
    auto found = index.find(items[k].target);
    if (found != index.end()) target_of[k] = found->second;
  }
  std::vector<size_t> order, loop;
  size_t loop_line = 0;
  if (!ReferenceOrder(characters, items, target_of, order, loop, loop_line)) {
    error = file + ":" + std::to_string(loop_line) + ": " + LoopText(characters, loop);
    return 0;
  }

  // The grid: as asked, or a font of ours on its own, or the sets' 21.
  const int capitals = options.cap_height > 0 ? options.cap_height
                       : header.grid > 0      ? header.grid
                                              : kDefaultCapHeight;
  // The scale, grid units per file unit. A font of ours has capitals 9
  // units tall exactly. Others are measured: the median of the tops of the
  // capitals A-Z present, which is the height most capitals share, and a
  // swash capital does not move it; a font without capitals has the
  // format's 9.
  double scale = capitals / kFileCapitals;
  if (header.grid == 0) {
    std::vector<double> tops(characters.size(), -HUGE_VAL);
    std::vector<double> capital_tops;
    for (size_t at : order) {
      const Character& character = characters[at];
      double& top = tops[at];
      for (size_t k = character.first_item; k < character.end_item; ++k) {
        const Item& item = items[k];
        if (item.reference) {
          if (target_of[k] != SIZE_MAX) top = std::max(top, tops[target_of[k]]);
          continue;
        }
        top = std::max(top, points[item.begin].y);
        for (size_t p = item.begin + 1; p < item.end; ++p) {
          const Vertex& from = points[p - 1];
          top = std::max(top, IsArc(from.x, from.y, points[p]) ? ArcTop(from.x, from.y, points[p])
                                                               : points[p].y);
        }
      }
      if (character.code >= 'A' && character.code <= 'Z' && top > kLowestCapital) {
        capital_tops.push_back(top);
      }
    }
    if (!capital_tops.empty()) scale = capitals / Median(capital_tops);
  }
  // Measured on the grid as the glyph's strokes are, so that a font
  // written from these glyphs reads back to the same widths.
  auto spacing_on_grid = [&](double units, long& grid) {
    double value = units * scale;
    if (!(std::fabs(value) < 1e6)) return 0;
    grid = std::lround(value);
    return 1;
  };
  long letter_spacing = 0, word_spacing = 0;
  bool letter_fits = spacing_on_grid(header.letter_spacing, letter_spacing);
  bool word_fits = spacing_on_grid(header.word_spacing, word_spacing);

  // Every character made a symbol, references before those that draw them.
  std::vector<Made> made(characters.size());
  for (size_t at : order) {
    const Character& character = characters[at];
    Made& symbol = made[at];
    Strokes strokes(symbol.records, scale, symbol.reason);
    symbol.ok = true;
    for (size_t k = character.first_item; k < character.end_item && symbol.ok; ++k) {
      const Item& item = items[k];
      if (!item.reference) {
        symbol.ok = strokes.Polyline(&points[item.begin], item.end - item.begin);
      } else if (target_of[k] == SIZE_MAX) {
        symbol.reason = "it draws " + CharacterLabel(item.target) + " (line " +
                        std::to_string(item.line) + "), which the file has no character for";
        symbol.ok = false;
      } else if (!made[target_of[k]].ok) {
        symbol.reason = "it draws " + CharacterLabel(characters[target_of[k]].code) + " (line " +
                        std::to_string(item.line) + "), which cannot be a symbol";
        symbol.ok = false;
      } else {
        symbol.ok = strokes.Append(made[target_of[k]].records);
      }
    }
    if (!symbol.ok) symbol.records.clear();
  }

  GlyphSet glyphs;
  bool have_space = false;
  std::vector<std::string> left_out;
  for (size_t at = 0; at < characters.size(); ++at) {
    const Character& character = characters[at];
    if (character.repeated) continue;
    const char32_t code = character.code;
    const std::string label = GlyphLabel(code);
    const std::string where = "line " + std::to_string(character.line) + ": " + label;
    const std::string file_where = file + ":" + std::to_string(character.line) + ": " + label;
    std::string why;
    if (code < kSpace) {
      why = options.beyond_ascii ? "a control character, which text never draws"
                                 : "code outside 32..127";
    } else if (code > static_cast<char32_t>(kLastSymbol) && !options.beyond_ascii) {
      why = "code outside 32..127";
    }
    if (!why.empty()) {
      kept_notes.push_back({character.line, where + ": " + why});
      continue;
    }
    Glyph glyph;
    glyph.code = static_cast<int>(code);
    std::string reason;
    if (code == kSpace) {
      // The space is WordSpacing wide, whatever its entry draws.
      have_space = true;
      if (character.end_item > character.first_item) {
        kept_notes.push_back(
            {character.line, where + ": its strokes passed over, as the space draws nothing"});
      }
      if (!word_fits || word_spacing < -128 || word_spacing > 127) {
        reason = "its width, the WordSpacing " + ShownNumber(header.word_spacing) + " scaled by " +
                 ShownNumber(scale) + ", lies outside -128..127";
      } else {
        glyph.right = static_cast<int>(word_spacing);
      }
    } else if (!made[at].ok) {
      reason = made[at].reason;
    } else {
      glyph.records = made[at].records;
      // The extent: the largest x of its points, 0 for none.
      long extent = 0;
      if (!glyph.records.empty()) extent = glyph.records[0].x;
      for (const SymbolRecord& record : glyph.records) extent = std::max<long>(extent, record.x);
      long right = extent + letter_spacing;
      if (!letter_fits) {
        reason = "the LetterSpacing " + ShownNumber(header.letter_spacing) + " scaled by " +
                 ShownNumber(scale) + " lies far outside -128..127";
      } else if (right < -128 || right > 127) {
        reason = "its width " + std::to_string(right) + " (its extent " + std::to_string(extent) +
                 " and the LetterSpacing " + std::to_string(letter_spacing) +
                 ") lies outside -128..127";
      } else {
        glyph.right = static_cast<int>(right);
      }
    }
    if (!reason.empty()) {
      left_out.clear();
      if (!LeaveOutGlyph(options, where, file_where, reason, left_out, error)) {
        font = Font{};
        notes.clear();
        return 0;
      }
      for (std::string& note : left_out) kept_notes.push_back({character.line, std::move(note)});
      continue;
    }
    if (character.passed_line) {
      kept_notes.push_back(
          {character.passed_line, "line " + std::to_string(character.passed_line) + ": " + label +
                                      ": point " + std::to_string(character.passed_place) + ", " +
                                      character.passed_text + ", is not x,y; passed over"});
    }
    glyphs.push_back(std::move(glyph));
  }
  // The space is always there, as text needs it and the file gives its
  // width; but a font of ours writes its space when it has one, and so
  // comes back without one as it was.
  if (!have_space && header.grid == 0) {
    Glyph space;
    space.code = static_cast<int>(kSpace);
    if (word_fits && word_spacing >= -128 && word_spacing <= 127) {
      space.right = static_cast<int>(word_spacing);
      glyphs.push_back(space);
    } else {
      std::string reason = "its width, the WordSpacing " + ShownNumber(header.word_spacing) +
                           " scaled by " + ShownNumber(scale) + ", lies outside -128..127";
      left_out.clear();
      if (!LeaveOutGlyph(options, GlyphLabel(kSpace), file + ": " + GlyphLabel(kSpace), reason,
                         left_out, error)) {
        font = Font{};
        notes.clear();
        return 0;
      }
      for (std::string& note : left_out) kept_notes.push_back({0, std::move(note)});
    }
  }
  std::sort(glyphs.begin(), glyphs.end(),
            [](const Glyph& a, const Glyph& b) { return a.code < b.code; });
  std::stable_sort(kept_notes.begin(), kept_notes.end(),
                   [](const Note& a, const Note& b) { return a.line < b.line; });
  for (Note& note : kept_notes) notes.push_back(std::move(note.text));
  font.cap_height = capitals;
  font.glyphs = std::move(glyphs);
  return 1;
}

int WriteLff(const Font& font, const std::string& font_name, std::string& text,
             std::string& error) {
  text.clear();
  error.clear();
  if (font.cap_height < 1 || font.cap_height > kMaxCapHeight) {
    error = "the capital height " + std::to_string(font.cap_height) + " is not 1 to " +
            std::to_string(kMaxCapHeight);
    return 0;
  }
  std::u32string name;
  size_t bad = 0;
  if (!DecodeUtf8(font_name, name, bad)) {
    error = "the font name is not UTF-8 (byte " + std::to_string(bad) + ")";
    return 0;
  }
  for (char32_t ch : name) {
    if (!IsShown(ch)) {
      error = "the font name holds the control character " + CodePointText(ch);
      return 0;
    }
  }
  if (font.glyphs.empty()) {
    error = "no glyph to write";
    return 0;
  }
  // File units of a grid unit: the grid's capitals become the format's 9.
  const double unit = kFileCapitals / font.cap_height;
  std::vector<std::vector<Point>> lines;
  std::vector<int> spacings;
  const Glyph* space = nullptr;
  long previous = -1;
  for (const Glyph& glyph : font.glyphs) {
    const char32_t code = static_cast<char32_t>(glyph.code);
    if (glyph.code < 0 || !IsCharacter(code)) {
      error = "glyph " + std::to_string(glyph.code) + ": no character's code point";
      return 0;
    }
    if (code < kSpace) {
      error = GlyphLabel(code) + ": a control character, which a font does not hold";
      return 0;
    }
    if (glyph.code <= previous) {
      error = GlyphLabel(code) + ": code points must ascend, each once";
      return 0;
    }
    previous = glyph.code;
    for (const SymbolRecord& record : glyph.records) {
      if (record.op != OP_MOVE && record.op != OP_DRAW) {
        error = GlyphLabel(code) + ": a record of op-code " + std::to_string(record.op);
        return 0;
      }
    }
    if (code == kSpace) {
      space = &glyph;
      continue;
    }
    PolylinesOf(glyph, lines);
    if (lines.empty()) continue;
    int extent = lines[0][0].x;
    for (const auto& line : lines) {
      for (const Point& point : line) extent = std::max(extent, point.x);
    }
    spacings.push_back(glyph.right - glyph.left - extent);
  }
  // One spacing for all, as the format has: the median, taken as one of
  // the glyphs' own (the lower middle one) so that the glyphs that share
  // it, as all do in a font read from this format, keep their widths.
  double letter_spacing = kDefaultLetterSpacing;
  if (!spacings.empty()) {
    std::sort(spacings.begin(), spacings.end());
    letter_spacing = spacings[(spacings.size() - 1) / 2] * unit;
  }
  // Without a space, the format's own default, for other programs:
  // three quarters of the capitals' height, as a Hershey font's space is
  // (16 at 21). Our reader adds no space to a font of ours.
  double word_spacing = space ? (space->right - space->left) * unit : kDefaultWordSpacing;

  text = "# Format:            LibreCAD Font 1\n";
  text += "# Creator:           GLYMORPH\n";
  text += "# Name:              " + font_name + "\n";
  text += "# Encoding:          UTF-8\n";
  text += "# LetterSpacing:     ";
  AppendUnits(text, letter_spacing);
  text += "\n# WordSpacing:       ";
  AppendUnits(text, word_spacing);
  text += "\n# LineSpacingFactor: 1\n";
  text += std::string("# ") + kGridKey + ": " + std::to_string(font.cap_height) + "\n";
  for (const Glyph& glyph : font.glyphs) {
    const char32_t code = static_cast<char32_t>(glyph.code);
    text += "\n[" + Hex(code, 4, true) + "]";
    if (IsShown(code)) {
      text += ' ';
      xml::AppendUtf8(text, code);
    }
    text += '\n';
    PolylinesOf(glyph, lines);
    for (const auto& line : lines) {
      for (size_t k = 0; k < line.size(); ++k) {
        if (k) text += ';';
        AppendUnits(text, line[k].x * unit);
        text += ',';
        AppendUnits(text, line[k].y * unit);
      }
      text += '\n';
    }
  }
  return 1;
}
