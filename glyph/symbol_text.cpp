// The text form of a set, read and written for the program's import and
// export and for the tool that builds the sample sets and the label set.
#include "glyph/symbol_text.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

bool InByte(long value) {
  return value >= -128 && value <= 127;
}

bool IsBlank(char ch) {
  return ch == ' ' || ch == '\t' || ch == '\r';
}

// The words of a line, split at blanks.
std::vector<std::string> Words(const std::string& line) {
  std::vector<std::string> words;
  size_t at = 0;
  while (at < line.size()) {
    while (at < line.size() && IsBlank(line[at])) ++at;
    size_t end = at;
    while (end < line.size() && !IsBlank(line[end])) ++end;
    if (end > at) words.push_back(line.substr(at, end - at));
    at = end;
  }
  return words;
}

bool ParseNumber(const std::string& word, long& value) {
  if (word.empty() || word.size() > 8) return false;
  char* end = nullptr;
  value = std::strtol(word.c_str(), &end, 10);
  return *end == '\0';
}

bool ParseCode(const std::string& word, int& code) {
  if (word.size() == 3 && word[0] == '\'' && word[2] == '\'') {
    code = static_cast<unsigned char>(word[1]);
    return true;
  }
  long value = 0;
  if (!ParseNumber(word, value)) return false;
  code = static_cast<int>(value);
  return true;
}

// The line without its comment: from the first '#' that is not a quoted
// code ('#').
std::string WithoutComment(const std::string& line) {
  size_t hash = line.find('#');
  while (hash != std::string::npos && hash > 0 && line[hash - 1] == '\'' &&
         hash + 1 < line.size() && line[hash + 1] == '\'') {
    hash = line.find('#', hash + 1);
  }
  return hash == std::string::npos ? line : line.substr(0, hash);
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
  size_t at = 0;
  int number = 0;
  while (at < text.size()) {
    size_t end = text.find('\n', at);
    if (end == std::string::npos) end = text.size();
    std::string line = WithoutComment(text.substr(at, end - at));
    at = end + 1;
    ++number;
    std::string where = std::string(name) + ":" + std::to_string(number) + ": ";
    std::vector<std::string> words = Words(line);
    if (words.empty()) continue;
    size_t first_record = 0;
    if (!IsBlank(line[0])) {
      // CODE LEFT RIGHT : records
      int code = 0;
      long left = 0, right = 0;
      if (words.size() < 4 || words[3] != ":" || !ParseCode(words[0], code) ||
          !ParseNumber(words[1], left) || !ParseNumber(words[2], right)) {
        error = where + "a symbol begins with CODE LEFT RIGHT :";
        return 0;
      }
      if (code < 0 || code > 127) {
        error = where + "codes are 0 to 127";
        return 0;
      }
      if (seen[code]) {
        error = where + "code " + std::to_string(code) + " twice";
        return 0;
      }
      if (!InByte(left) || !InByte(right)) {
        error = where + "widths are -128 to 127";
        return 0;
      }
      seen[code] = true;
      Glyph glyph;
      glyph.code = code;
      glyph.left = static_cast<int>(left);
      glyph.right = static_cast<int>(right);
      glyphs.push_back(glyph);
      first_record = 4;
    } else if (glyphs.empty()) {
      error = where + "records before any symbol";
      return 0;
    }
    Glyph& glyph = glyphs.back();
    for (size_t k = first_record; k < words.size(); k += 3) {
      long x = 0, y = 0;
      const std::string& op = words[k];
      if ((op != "M" && op != "D") || k + 2 >= words.size() || !ParseNumber(words[k + 1], x) ||
          !ParseNumber(words[k + 2], y)) {
        error = where + "records are M X Y or D X Y";
        return 0;
      }
      if (!InByte(x) || !InByte(y)) {
        error = where + "points are -128 to 127";
        return 0;
      }
      if (glyph.records.size() == kMaxRecords) {
        error = where + "at most 127 records a symbol";
        return 0;
      }
      glyph.records.push_back(SymbolRecord{static_cast<int8_t>(x), static_cast<int8_t>(y),
                                           op == "M" ? OP_MOVE : OP_DRAW});
    }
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
