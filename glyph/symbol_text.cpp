// The text form of a set, read and written for the program's import and
// export and for the tool that builds the sample sets and the label set.
#include "glyph/symbol_text.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace {

bool InByte(long value) {
  return value >= -128 && value <= 127;
}

bool IsBlank(char ch) {
  return ch == ' ' || ch == '\t' || ch == '\r';
}

// The words of a line, split at blanks, one at a time: a line of any
// length is read without a copy of it or of its words.
class Words {
 public:
  explicit Words(std::string_view line) : line_(line) {}
  bool Next(std::string_view& word) {
    while (at_ < line_.size() && IsBlank(line_[at_])) ++at_;
    size_t end = at_;
    while (end < line_.size() && !IsBlank(line_[end])) ++end;
    if (end == at_) return false;
    word = line_.substr(at_, end - at_);
    at_ = end;
    return true;
  }

 private:
  std::string_view line_;
  size_t at_ = 0;
};

// A decimal integer: a sign, then digits. One of more digits than any
// value here needs is held as a value beyond them all, so that it is told
// as out of its range rather than as no number.
bool ParseNumber(std::string_view word, long& value) {
  size_t at = !word.empty() && (word[0] == '+' || word[0] == '-') ? 1 : 0;
  if (at == word.size()) return false;
  value = 0;
  for (size_t k = at; k < word.size(); ++k) {
    if (word[k] < '0' || word[k] > '9') return false;
    value = std::min(value * 10 + (word[k] - '0'), 1000000000L);
  }
  if (word[0] == '-') value = -value;
  return true;
}

bool ParseCode(std::string_view word, int& code) {
  if (word.size() == 3 && word[0] == '\'' && word[2] == '\'') {
    code = static_cast<unsigned char>(word[1]);
    return true;
  }
  long value = 0;
  if (!ParseNumber(word, value)) return false;
  code = static_cast<int>(value);
  return true;
}

// The line without its comment: up to the first '#' that is not a quoted
// code ('#').
std::string_view WithoutComment(std::string_view line) {
  size_t hash = line.find('#');
  while (hash != std::string_view::npos && hash > 0 && line[hash - 1] == '\'' &&
         hash + 1 < line.size() && line[hash + 1] == '\'') {
    hash = line.find('#', hash + 1);
  }
  return hash == std::string_view::npos ? line : line.substr(0, hash);
}

std::string CodeWord(int code) {
  if (code > 32 && code < 127 && code != '\'' && code != '#') {
    return std::string("'") + static_cast<char>(code) + "'";
  }
  return std::to_string(code);
}

}  // namespace

int ReadSymbolText(const std::string& text, const char* name, GlyphSet& glyphs,
                   std::string& error) {
  glyphs.clear();
  bool seen[128] = {};
  // A byte-order mark, as some editors write one, is no part of the text.
  size_t at = text.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
  int number = 0;
  while (at < text.size()) {
    size_t end = text.find('\n', at);
    if (end == std::string::npos) end = text.size();
    std::string_view line = WithoutComment(std::string_view(text).substr(at, end - at));
    at = end + 1;
    ++number;
    auto where = [&]() { return std::string(name) + ":" + std::to_string(number) + ": "; };
    Words words(line);
    std::string_view word;
    if (!words.Next(word)) continue;
    if (!IsBlank(line[0])) {
      // CODE LEFT RIGHT : records
      int code = 0;
      long left = 0, right = 0;
      std::string_view left_word, right_word, colon;
      if (!words.Next(left_word) || !words.Next(right_word) || !words.Next(colon) || colon != ":" ||
          !ParseCode(word, code) || !ParseNumber(left_word, left) ||
          !ParseNumber(right_word, right)) {
        error = where() + "a symbol begins with CODE LEFT RIGHT :";
        return 0;
      }
      if (code < 0 || code > 127) {
        error = where() + "codes are 0 to 127";
        return 0;
      }
      if (seen[code]) {
        error = where() + "code " + std::to_string(code) + " twice";
        return 0;
      }
      if (!InByte(left) || !InByte(right)) {
        error = where() + "widths are -128 to 127";
        return 0;
      }
      seen[code] = true;
      Glyph glyph;
      glyph.code = code;
      glyph.left = static_cast<int>(left);
      glyph.right = static_cast<int>(right);
      glyphs.push_back(glyph);
      if (!words.Next(word)) continue;
    } else if (glyphs.empty()) {
      error = where() + "records before any symbol";
      return 0;
    }
    Glyph& glyph = glyphs.back();
    do {
      long x = 0, y = 0;
      std::string_view op = word, x_word, y_word;
      if ((op != "M" && op != "D") || !words.Next(x_word) || !words.Next(y_word) ||
          !ParseNumber(x_word, x) || !ParseNumber(y_word, y)) {
        error = where() + "records are M X Y or D X Y";
        return 0;
      }
      if (!InByte(x) || !InByte(y)) {
        error = where() + "points are -128 to 127";
        return 0;
      }
      if (glyph.records.size() == kMaxRecords) {
        error = where() + "at most 127 records a symbol";
        return 0;
      }
      glyph.records.push_back(SymbolRecord{static_cast<int8_t>(x), static_cast<int8_t>(y),
                                           op == "M" ? OP_MOVE : OP_DRAW});
    } while (words.Next(word));
  }
  std::sort(glyphs.begin(), glyphs.end(),
            [](const Glyph& a, const Glyph& b) { return a.code < b.code; });
  return 1;
}

std::string WriteSymbolText(const GlyphSet& glyphs) {
  constexpr size_t kColumns = 79;
  std::string text;
  for (const Glyph& glyph : glyphs) {
    std::string head = CodeWord(glyph.code) + " " + std::to_string(glyph.left) + " " +
                       std::to_string(glyph.right) + " :";
    const std::string indent(head.size(), ' ');
    std::vector<std::string> tokens;
    for (const SymbolRecord& r : glyph.records) {
      tokens.push_back(std::string(" ") + (r.op == OP_MOVE ? "M" : "D") + " " +
                       std::to_string(r.x) + " " + std::to_string(r.y));
    }
    std::string line = head;
    for (size_t k = 0; k < tokens.size(); ++k) {
      bool has_records = line.size() > head.size();
      // A stroke that fits on a line of its own begins one rather than
      // being split; a longer one is split where the line is full.
      size_t stroke = 0;
      if (glyph.records[k].op == OP_MOVE) {
        size_t next = k;
        do {
          stroke += tokens[next++].size();
        } while (next < tokens.size() && glyph.records[next].op != OP_MOVE);
      }
      bool break_stroke =
          stroke > 0 && line.size() + stroke > kColumns && indent.size() + stroke <= kColumns;
      if (has_records && (break_stroke || line.size() + tokens[k].size() > kColumns)) {
        text += line + "\n";
        line = indent;
      }
      line += tokens[k];
    }
    text += line + "\n";
  }
  return text;
}
