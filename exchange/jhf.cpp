// The Hershey .jhf form: glyph lines read into glyphs and glyphs written as
// glyph lines. A line is a glyph number (not meaningful), a pair count, the
// left and right bearings and the (x, y) pairs, every value a printable
// character minus 'R'; " R" lifts the pen. y grows downward with the baseline
// at 9, so y = 9 - y of the file puts capitals in the band 0..21.
#include <cstdio>
#include <string>
#include <vector>

#include "exchange/exchange.h"
#include "glyph/glyph.h"

namespace {

constexpr int kCodeBase = 'R';  // a value is its character minus 'R'
constexpr int kBaselineY = 9;   // y of the baseline in the file
constexpr int kHeadColumns = 8;
// The values a printable character ' '..'~' gives.
constexpr int kLeast = ' ' - kCodeBase;  // -50
constexpr int kMost = '~' - kCodeBase;   // 44
constexpr char kEndOfFile = 0x1A;        // DOS's end-of-file mark

// One line of the text, without its line end.
struct PhysicalLine {
  size_t begin, size;
  int number;  // from 1
};

// A glyph line as read: the physical lines it was joined from.
struct GlyphLine {
  std::string text;
  std::vector<size_t> starts;  // where each physical line begins in `text`
  int first_number = 0;
};

std::string Where(const char* name, int number) {
  return std::string(name ? name : "") + ":" + std::to_string(number) + ": ";
}

// The physical lines of `text`, one at a time: LF or CR LF ends, a final
// 0x1A (with only line ends after it) and empty lines at the end left out.
// Empty lines are held back until a line that is not empty follows them,
// so that a file of line ends costs no memory.
class PhysicalLines {
 public:
  explicit PhysicalLines(const std::string& text) : text_(text), end_(text.size()) {
    size_t mark = text.find(kEndOfFile);
    if (mark != std::string::npos &&
        text.find_first_not_of(std::string("\r\n") + kEndOfFile, mark) == std::string::npos) {
      end_ = mark;
    }
  }

  bool Next(PhysicalLine& line) {
    if (empty_ > 0 && has_held_) return GiveEmpty(line);
    if (has_held_) {
      has_held_ = false;
      line = held_;
      return true;
    }
    while (at_ < end_) {
      size_t stop = text_.find('\n', at_);
      if (stop == std::string::npos || stop > end_) stop = end_;
      size_t size = stop - at_;
      if (size > 0 && text_[at_ + size - 1] == '\r') --size;
      PhysicalLine read{at_, size, ++number_};
      at_ = stop + 1;
      if (size == 0) {
        if (empty_++ == 0) first_empty_ = read.number;
        continue;
      }
      if (empty_ == 0) {
        line = read;
        return true;
      }
      held_ = read;
      has_held_ = true;
      return GiveEmpty(line);
    }
    return false;
  }

 private:
  bool GiveEmpty(PhysicalLine& line) {
    line = PhysicalLine{0, 0, first_empty_++};
    --empty_;
    return true;
  }

  const std::string& text_;
  size_t end_;
  size_t at_ = 0;
  int number_ = 0;
  int empty_ = 0;  // empty lines held back, the first of them numbered so
  int first_empty_ = 0;
  PhysicalLine held_{0, 0, 0};  // the line after them
  bool has_held_ = false;
};

// The pair count of columns 6-8: blanks around 1 to 3 digits.
bool PairCount(const std::string& line, int& count) {
  if (line.size() < kHeadColumns) return false;
  size_t at = 5;
  while (at < kHeadColumns && line[at] == ' ') ++at;
  size_t digits = at;
  count = 0;
  while (at < kHeadColumns && line[at] >= '0' && line[at] <= '9') {
    count = count * 10 + (line[at] - '0');
    ++at;
  }
  if (at == digits) return false;
  while (at < kHeadColumns && line[at] == ' ') ++at;
  return at == kHeadColumns;
}

// Joins the glyph line that begins at physical line `head`: while twice the
// count asks for more characters than have been read, the next physical line
// continues it (files of the original distribution split long glyphs). 0
// with `reason` when the count cannot be read.
int JoinGlyphLine(const std::string& text, const PhysicalLine& head, PhysicalLines& lines,
                  GlyphLine& glyph, int& count, std::string& reason) {
  glyph.text.assign(text, head.begin, head.size);
  glyph.starts.assign(1, 0);
  glyph.first_number = head.number;
  if (glyph.text.size() < kHeadColumns) {
    reason = "too short for a glyph line: " + std::to_string(glyph.text.size()) +
             " characters, less than the 8 of the glyph number and pair count";
    return 0;
  }
  if (!PairCount(glyph.text, count)) {
    std::string shown = glyph.text.substr(5, 3);
    for (char& ch : shown) {
      if (ch < ' ' || ch > '~') ch = '?';  // no control byte into a message
    }
    reason = "the pair count in columns 6-8 is not a number: '" + shown + "'";
    return 0;
  }
  PhysicalLine more{0, 0, 0};
  while (2 * static_cast<size_t>(count) > glyph.text.size() - kHeadColumns && lines.Next(more)) {
    glyph.starts.push_back(glyph.text.size());
    glyph.text.append(text, more.begin, more.size);
  }
  return 1;
}

// The physical line and its column (both from 1) of `offset` in a glyph line.
std::string PlaceOf(const char* name, const GlyphLine& glyph, size_t offset, int& column) {
  size_t part = 0;
  while (part + 1 < glyph.starts.size() && glyph.starts[part + 1] <= offset) ++part;
  column = static_cast<int>(offset - glyph.starts[part]) + 1;
  return Where(name, glyph.first_number + static_cast<int>(part));
}

std::string HexByte(unsigned char ch) {
  char text[8];
  std::snprintf(text, sizeof text, "0x%02X", ch);
  return text;
}

// The glyph of one glyph line (joined); 0 with `error` set.
int ReadGlyphLine(const GlyphLine& line, int count, const char* name, int code, Glyph& glyph,
                  std::string& error) {
  const std::string& text = line.text;
  const std::string where = Where(name, line.first_number);
  for (size_t k = 0; k < text.size(); ++k) {
    auto ch = static_cast<unsigned char>(text[k]);
    if (ch < ' ' || ch > '~') {
      int column = 0;
      std::string place = PlaceOf(name, line, k, column);
      error = place + "character " + HexByte(ch) + " in column " + std::to_string(column) +
              " is not a printable one";
      return 0;
    }
  }
  if (count < 1) {
    error = where + "the pair count is 0: the bearings in columns 9-10 count as one pair";
    return 0;
  }
  size_t wanted = 2 * static_cast<size_t>(count);
  size_t have = text.size() - kHeadColumns;
  if (have != wanted) {
    std::string joined;
    if (line.starts.size() > 1) {
      joined = " (lines " + std::to_string(line.first_number) + " to " +
               std::to_string(line.first_number + static_cast<int>(line.starts.size()) - 1) +
               " joined)";
    }
    error = where + "the pair count " + std::to_string(count) + " asks for " +
            std::to_string(wanted) + " characters after column 8, the line" + joined + " has " +
            std::to_string(have);
    if (have < wanted) error += ": the file ends first";
    return 0;
  }
  glyph = Glyph();
  glyph.code = code;
  glyph.left = text[8] - kCodeBase;
  glyph.right = text[9] - kCodeBase;
  if (glyph.left > glyph.right) {
    error = where + "the left bearing " + std::to_string(glyph.left) +
            " lies right of the right bearing " + std::to_string(glyph.right);
    return 0;
  }
  bool pen_up = true;  // the first point of a glyph is a move
  for (size_t at = kHeadColumns + 2; at < text.size(); at += 2) {
    if (text[at] == ' ' && text[at + 1] == 'R') {
      if (at + 2 == text.size()) {
        error = where + "the last pair lifts the pen (\" R\") with no point after it";
        return 0;
      }
      pen_up = true;
      continue;
    }
    int x = text[at] - kCodeBase;
    int y = kBaselineY - (text[at + 1] - kCodeBase);
    if (x < -128 || x > 127 || y < -128 || y > 127) {
      error = where + "the point (" + std::to_string(x) + ", " + std::to_string(y) +
              ") lies outside -128..127";
      return 0;
    }
    // A glyph of more points than a symbol holds cannot be a symbol, but
    // is no bad line: the caller sees the one point more and leaves it out.
    if (glyph.records.size() <= static_cast<size_t>(kMaxRecords)) {
      glyph.records.push_back(
          SymbolRecord{static_cast<int8_t>(x), static_cast<int8_t>(y), pen_up ? OP_MOVE : OP_DRAW});
    }
    pen_up = false;
  }
  return 1;
}

// "symbol 65 'A'": how messages name a symbol.
std::string CodeLabel(int code) {
  std::string text = "symbol " + std::to_string(code);
  if (code > 32 && code < 127) text += std::string(" '") + static_cast<char>(code) + "'";
  return text;
}

std::string CodeName(int code) {
  return CodeLabel(code) + ": ";
}

bool Writable(int value) {
  return value >= kLeast && value <= kMost;
}

char CharOf(int value) {
  return static_cast<char>(value + kCodeBase);
}

std::string PointText(int x, int y) {
  return std::string("(") + std::to_string(x) + ", " + std::to_string(y) + ")";
}

// `value` right-justified in `width` columns (codes and counts are small).
std::string RightJustified(int value, size_t width) {
  std::string digits = std::to_string(value);
  return digits.size() < width ? std::string(width - digits.size(), ' ') + digits : digits;
}

// The glyph number (the code) in 5 columns and the pair count in 3.
std::string Head(int code, int count) {
  return RightJustified(code, 5) + RightJustified(count, 3);
}

// Appends the glyph line of `glyph` to `text`; 0 with `error` set when it
// cannot be written so that it reads back the same.
int WriteGlyphLine(const Glyph& glyph, std::string& text, std::string& error) {
  const std::string who = CodeName(glyph.code);
  if (glyph.records.size() > static_cast<size_t>(kMaxRecords)) {
    error = who + std::to_string(glyph.records.size()) + " records, more than " +
            std::to_string(kMaxRecords);
    return 0;
  }
  if (!Writable(glyph.left) || !Writable(glyph.right)) {
    error = who + "the bearings " + std::to_string(glyph.left) + " and " +
            std::to_string(glyph.right) + " must lie in -50..44 to be characters";
    return 0;
  }
  if (glyph.left > glyph.right) {
    error = who + "the left bearing " + std::to_string(glyph.left) +
            " lies right of the right bearing " + std::to_string(glyph.right) +
            ", which readers refuse";
    return 0;
  }
  std::string pairs;
  int points = 0;
  auto put = [&](int x, int y, size_t record) {
    int y_file = kBaselineY - y;
    std::string which = "record " + std::to_string(record + 1) + ": the point " + PointText(x, y);
    if (!Writable(x) || !Writable(y_file)) {
      error = who + which + " lies outside what characters hold (x -50..44, y -35..59)";
      return 0;
    }
    if (x == kLeast && y_file == 0) {
      error = who + which + " would be written \" R\" and read as a pen-up";
      return 0;
    }
    pairs += CharOf(x);
    pairs += CharOf(y_file);
    ++points;
    return 1;
  };
  const std::vector<SymbolRecord>& records = glyph.records;
  for (size_t k = 0; k < records.size(); ++k) {
    const SymbolRecord& record = records[k];
    if (record.op != OP_MOVE && record.op != OP_DRAW) {
      error = who + "record " + std::to_string(k + 1) + ": op " + std::to_string(record.op) +
              " is neither a move nor a draw";
      return 0;
    }
    if (record.op == OP_DRAW) {
      // The pen starts at the origin: a first draw is a line from there.
      if (points == 0) {
        pairs += CharOf(0);
        pairs += CharOf(kBaselineY);
        ++points;
      }
      if (!put(record.x, record.y, k)) return 0;
      continue;
    }
    // A move that is not followed by a draw draws nothing: it is left out
    // (a lone point would be a stroke of its own, a dot on some plotters).
    if (k + 1 == records.size() || records[k + 1].op != OP_DRAW) continue;
    if (points > 0) pairs += " R";
    if (!put(record.x, record.y, k)) return 0;
  }
  if (points > kMaxRecords) {
    error = who + "its first record draws, and with the start point (0, 0) it has " +
            std::to_string(points) + " points, more than the " + std::to_string(kMaxRecords) +
            " a symbol holds";
    return 0;
  }
  int count = 1 + static_cast<int>(pairs.size() / 2);
  text += Head(glyph.code, count);
  text += CharOf(glyph.left);
  text += CharOf(glyph.right);
  text += pairs;
  text += '\n';
  return 1;
}

}  // namespace

int ReadJhf(const std::string& text, const char* name, int first, GlyphSet& glyphs,
            std::string& error) {
  ReadOptions options;
  options.first_line = first;
  options.strict = true;
  std::vector<std::string> notes;
  return ReadJhf(text, name, options, glyphs, notes, error);
}

int ReadJhf(const std::string& text, const char* name, const ReadOptions& options, GlyphSet& glyphs,
            std::vector<std::string>& notes, std::string& error) {
  glyphs.clear();
  notes.clear();
  const int first = options.first_line;
  if (first < 1) {
    error = std::string(name ? name : "") + ": the first glyph line is counted from 1, not " +
            std::to_string(first);
    return 0;
  }
  PhysicalLines lines(text);
  GlyphSet read;
  int index = 0;  // glyph lines so far
  GlyphLine line;
  PhysicalLine head{0, 0, 0};
  while (lines.Next(head)) {
    int code = kFirstSymbol + (index + 1 - first);
    if (code > kLastSymbol) break;  // the lines beyond are left out unread
    int count = 0;
    std::string reason;
    if (!JoinGlyphLine(text, head, lines, line, count, reason)) {
      error = Where(name, line.first_number) + reason;
      return 0;
    }
    ++index;
    if (code < kFirstSymbol) continue;  // before `first`: only its extent matters
    Glyph glyph;
    if (!ReadGlyphLine(line, count, name, code, glyph, error)) return 0;
    std::string why;
    if (glyph.records.size() > static_cast<size_t>(kMaxRecords)) {
      why = "more than the " + std::to_string(kMaxRecords) + " points a symbol holds";
    } else {
      int cap_height = options.cap_height > 0 ? options.cap_height : kDefaultCapHeight;
      ScaleGlyphToGrid(glyph, kDefaultCapHeight, cap_height, why);
    }
    if (!why.empty()) {
      std::string where = "line " + std::to_string(line.first_number) + ": " + CodeLabel(code);
      std::string file_where =
          std::string(name ? name : "") + ":" + std::to_string(line.first_number);
      if (!LeaveOutGlyph(options, where, file_where, why, notes, error)) return 0;
      continue;
    }
    read.push_back(glyph);
  }
  glyphs.swap(read);
  return 1;
}

int WriteJhf(const GlyphSet& glyphs, std::string& text, std::string& error) {
  text.clear();
  std::string out;
  int next_code = kFirstSymbol;
  for (const Glyph& glyph : glyphs) {
    if (glyph.code < kFirstSymbol || glyph.code > kLastSymbol) {
      error = CodeName(glyph.code) + "a .jhf holds codes 32..127 only";
      return 0;
    }
    if (glyph.code < next_code) {
      error = CodeName(glyph.code) + "codes must ascend, each once (it follows code " +
              std::to_string(next_code - 1) + ")";
      return 0;
    }
    // A line's place is its code: a missing code gets an empty glyph line
    // with no width, so that the codes after it keep theirs.
    for (; next_code < glyph.code; ++next_code) {
      out += Head(next_code, 1) + "RR\n";
    }
    if (!WriteGlyphLine(glyph, out, error)) return 0;
    next_code = glyph.code + 1;
  }
  text.swap(out);
  return 1;
}
