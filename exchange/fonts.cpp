// Fonts beyond a set: the rule for glyphs that cannot be symbols, the grid
// of a capital height, and the .FNT files that map characters to the sets
// a font is split into.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "exchange/exchange.h"

namespace {

// The characters a set beyond the first holds: codes 32..127.
constexpr int kSetRoom = kLastSymbol - kFirstSymbol + 1;
constexpr char32_t kLastCodePoint = 0x10FFFF;

// A value of the grid of capital height `from` on the grid of `to`.
long Scaled(int value, int from, int to) {
  // Multiplied before dividing, then rounded half away from zero: 10 from 21 to 40 is 400 / 21 =
  // 19.05, so 19. Equal grids return the value untouched.
  return from == to ? value : std::lround(static_cast<double>(value) * to / from);
}

// The range of the int8_t a record's point is stored in; it is tested on the long, before
// narrowing could wrap a value into range.
bool InGrid(long value) {
  return value >= -128 && value <= 127;
}

// The next blank-separated word of `line` from `at`, or "".
std::string Word(const std::string& line, size_t& at) {
  while (at < line.size() && (line[at] == ' ' || line[at] == '\t')) ++at;
  size_t begin = at;
  while (at < line.size() && line[at] != ' ' && line[at] != '\t') ++at;
  // `at` is left just behind the word, so calls in a row walk along the line; at its end each
  // gives "".
  return line.substr(begin, at - begin);
}

// A whole decimal number within [least, most]; 0 for anything else.
int WholeNumber(const std::string& word, long least, long most, long& value) {
  // Nine digits at most keep the sum below 10^9, inside even a 32-bit long; a sign fails the digit
  // test below.
  if (word.empty() || word.size() > 9) return 0;
  value = 0;
  for (char ch : word) {
    if (ch < '0' || ch > '9') return 0;
    value = value * 10 + (ch - '0');
  }
  return value >= least && value <= most;
}

int HexDigit(char ch) {
  if (ch >= '0' && ch <= '9') return ch - '0';
  if (ch >= 'a' && ch <= 'f') return ch - 'a' + 10;
  if (ch >= 'A' && ch <= 'F') return ch - 'A' + 10;
  return -1;
}

// "U+XXXX" with 4 to 6 hex digits, a character (no surrogate) from U+0020.
int CodePointWord(const std::string& word, char32_t& ch) {
  // "U+" and 4 to 6 digits make 6 to 8 characters; six digits reach 0xFFFFFF at most, so `ch`
  // cannot overflow before the range test at the end.
  if (word.size() < 6 || word.size() > 8 || word[0] != 'U' || word[1] != '+') return 0;
  ch = 0;
  for (size_t k = 2; k < word.size(); ++k) {
    int digit = HexDigit(word[k]);
    if (digit < 0) return 0;
    ch = ch * 16 + static_cast<char32_t>(digit);
  }
  return ch >= 0x20 && ch <= kLastCodePoint && !(ch >= 0xD800 && ch <= 0xDFFF);
}

// A set's name as a font file may give it: relative to the font file,
// without control characters.
const char* SetNameFault(const std::string& set) {
  // Looks at the first character, so ReadFontFile refuses an empty name before it calls here.
  if (set[0] == '/' || set[0] == '\\') return "is not relative to the font file";
  for (char ch : set) {
    // Without the cast, a signed char would make the bytes of UTF-8 names negative and count them
    // as control characters.
    if (static_cast<unsigned char>(ch) < 0x20 || ch == 0x7F) return "holds a control character";
  }
  return nullptr;
}

}  // namespace

std::string CodePointText(char32_t ch) {
  char text[16];
  std::snprintf(text, sizeof text, "U+%04X", static_cast<unsigned>(ch));
  return text;
}

int LeaveOutGlyph(const ReadOptions& options, const std::string& where,
                  const std::string& file_where, const std::string& why,
                  std::vector<std::string>& notes, std::string& error) {
  if (options.strict) {
    error = file_where + ": " + why;
    return 0;
  }
  notes.push_back(where + ": " + why + "; left out");
  return 1;
}

int ScaleGlyphToGrid(Glyph& glyph, int from, int to, std::string& reason) {
  if (glyph.records.size() > static_cast<size_t>(kMaxRecords)) {
    reason = "more than the " + std::to_string(kMaxRecords) + " records a symbol holds";
    return 0;
  }
  long left = Scaled(glyph.left, from, to), right = Scaled(glyph.right, from, to);
  if (!InGrid(left) || !InGrid(right)) {
    reason = "its widths " + std::to_string(left) + " and " + std::to_string(right) +
             " at a capital height of " + std::to_string(to) + " lie outside -128..127";
    return 0;
  }
  // Scaled in a copy, and the widths are stored only after the last point has passed, so a refusal
  // half way leaves the glyph as it was. From 21 to 42, a point at x 64 becomes 128 and is
  // refused.
  std::vector<SymbolRecord> records = glyph.records;
  for (SymbolRecord& record : records) {
    long x = Scaled(record.x, from, to), y = Scaled(record.y, from, to);
    if (!InGrid(x) || !InGrid(y)) {
      reason = "the point (" + std::to_string(x) + ", " + std::to_string(y) +
               ") at a capital height of " + std::to_string(to) + " lies outside -128..127";
      return 0;
    }
    record.x = static_cast<int8_t>(x);
    record.y = static_cast<int8_t>(y);
  }
  glyph.left = static_cast<int>(left);
  glyph.right = static_cast<int>(right);
  glyph.records.swap(records);
  return 1;
}

const Glyph* FontGlyph(const Font& font, char32_t ch) {
  // The binary search needs the glyphs in ascending code order. It stops at the first code not
  // below `ch`, which may be a later character or the end, hence the test after it. The pointer
  // returned points into `font` and holds only while its glyphs are not changed.
  auto at = std::lower_bound(font.glyphs.begin(), font.glyphs.end(), ch,
                             [](const Glyph& glyph, char32_t wanted) {
                               return static_cast<char32_t>(glyph.code) < wanted;
                             });
  if (at == font.glyphs.end() || static_cast<char32_t>(at->code) != ch) return nullptr;
  return &*at;
}

// Works line by line, taking the words with Word and checking them as it goes; the first fault in
// a line ends the reading, with that line named in `error` and `file` emptied again.
int ReadFontFile(const std::string& text, const char* name, FontFile& file, std::string& error) {
  file = FontFile{};
  const std::string source = name ? name : "";
  bool have_cap_height = false;
  size_t at = 0;
  int number = 0;
  while (at < text.size()) {
    size_t end = text.find('\n', at);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(at, end - at);
    // After a last line without '\n' this lies beyond the text, which ends the loop.
    at = end + 1;
    // Blank and comment lines count too, so that messages give the line an editor shows.
    ++number;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    auto fail = [&](const std::string& reason) {
      error = source + ":" + std::to_string(number) + ": " + reason;
      file = FontFile{};
      return 0;
    };
    size_t word_at = 0;
    std::string first = Word(line, word_at);
    if (first.empty() || first[0] == '#') continue;
    if (first == "cap-height") {
      long value = 0;
      std::string given = Word(line, word_at);
      if (have_cap_height) return fail("a second cap-height line");
      if (!WholeNumber(given, 1, kMaxCapHeight, value)) {
        return fail("cap-height takes grid units 1 to " + std::to_string(kMaxCapHeight) +
                    ", not '" + given + "'");
      }
      if (!file.entries.empty()) return fail("cap-height comes before the characters");
      file.cap_height = static_cast<int>(value);
      have_cap_height = true;
    } else {
      FontEntry entry;
      if (!CodePointWord(first, entry.ch)) {
        // Built piece by piece: GCC 12 at -O3 takes "'" + a substring for an
        // overlapping copy (a false -Wrestrict).
        std::string reason = "'";
        // At most 40 bytes are quoted, so a long word cannot swell the message.
        reason.append(first, 0, 40);
        reason.append("' is neither a comment, cap-height nor a character U+XXXX (4 to 6 hex ");
        reason.append("digits, from U+0020)");
        return fail(reason);
      }
      entry.set = Word(line, word_at);
      std::string code = Word(line, word_at);
      long value = 0;
      if (entry.set.empty() || code.empty()) {
        return fail(CodePointText(entry.ch) + " needs a set and a code: U+XXXX SET CODE");
      }
      if (const char* fault = SetNameFault(entry.set)) {
        return fail(CodePointText(entry.ch) + ": the set name " + fault);
      }
      if (!WholeNumber(code, kFirstSymbol, kLastSymbol, value)) {
        return fail(CodePointText(entry.ch) + ": the code is 32 to 127, not '" +
                    code.substr(0, 40) + "'");
      }
      entry.code = static_cast<int>(value);
      // A '#' after the code is refused as well: comments stand on lines of their own.
      if (!Word(line, word_at).empty()) {
        return fail(CodePointText(entry.ch) + ": more than a set and a code on the line");
      }
      // Comparing with the last entry alone is enough to rule out both duplicates and disorder, as
      // those before it already ascend.
      if (!file.entries.empty() && entry.ch <= file.entries.back().ch) {
        return fail(CodePointText(entry.ch) + ": characters ascend, each once (it follows " +
                    CodePointText(file.entries.back().ch) + ")");
      }
      file.entries.push_back(entry);
    }
  }
  if (file.entries.empty()) {
    error = source + ": no character";
    return 0;
  }
  return 1;
}

std::string WriteFontFile(const FontFile& file, const std::string& comment) {
  std::string text = "# " + comment + "\n";
  text += "cap-height " + std::to_string(file.cap_height) + "\n";
  for (const FontEntry& entry : file.entries) {
    text += CodePointText(entry.ch) + " " + entry.set + " " + std::to_string(entry.code) + "\n";
  }
  return text;
}

void SplitFont(const Font& font, const std::string& stem, const std::string& extension,
               std::vector<GlyphSet>& sets, std::vector<std::string>& set_names, FontFile& file) {
  // The first set exists even for a font with no character up to U+007F, so the sets beyond begin
  // at index 1.
  sets.assign(1, GlyphSet{});
  set_names.assign(1, stem + extension);
  file = FontFile{};
  file.cap_height = font.cap_height;
  int beyond = 0;  // characters beyond U+007F so far
  for (const Glyph& glyph : font.glyphs) {
    Glyph symbol = glyph;
    size_t index = 0;
    if (glyph.code > kLastSymbol) {
      // With 96 codes to a set, the 97th character beyond U+007F finds `beyond` at 96 and gets set
      // 2, code 32. As `beyond` grows by one at a time, `index` is never more than sets.size(), so
      // adding a single set is enough.
      index = 1 + static_cast<size_t>(beyond / kSetRoom);
      symbol.code = kFirstSymbol + beyond % kSetRoom;
      ++beyond;
      if (index == sets.size()) {
        sets.emplace_back();
        set_names.push_back(stem + std::to_string(index) + extension);
      }
    }
    // Pairs the character's own code point with the symbol's code in its set, and is made before
    // `symbol` is moved away.
    file.entries.push_back(
        FontEntry{static_cast<char32_t>(glyph.code), set_names[index], symbol.code});
    sets[index].push_back(std::move(symbol));
  }
}
