// make_help: builds the help library GLYMORPH.HLB from its readable source.
//
//   make_help SOURCE LIBRARY
//
// Source: lines before the first marker are comments. "@@ N" (anything after
// the number is a note for the writer) starts the screen of help context N,
// 1 to 255; the lines up to the next marker are its text, trailing blank
// lines dropped. "{1}", "{2}" and "{3}" switch to the colours co1, co2 and
// co3; every other character is itself (printable ASCII only).
//
// Library: the 1024-byte table of 256 little-endian 32-bit offsets (entry N:
// the start of the screen of context N, 0 = none), then the screens in the
// order of the source, each ended by a form feed. The viewer draws a screen
// from row 3 and reads at most 1759 bytes of it, so each screen must fit in
// 22 rows of 79 characters and in 1759 bytes; a screen that does not is an
// error, and no library is written.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr int kContexts = 256;
constexpr size_t kTableBytes = kContexts * 4;
constexpr size_t kMaxScreenBytes = 1759;
constexpr int kMaxRows = 22;
// A line of 80 characters would wrap and leave an empty row after it.
constexpr int kMaxColumns = 79;

struct Screen {
  int context;
  int source_line;
  std::vector<std::string> lines;
};

int Fail(const std::string& where, const std::string& what) {
  std::fprintf(stderr, "make_help: %s: %s\n", where.c_str(), what.c_str());
  return 0;
}

// "@@ N ..." -> N; 0 when the number is missing or out of range.
int MarkerContext(const std::string& line) {
  size_t pos = 2;
  while (pos < line.size() && line[pos] == ' ') ++pos;
  int value = 0;
  size_t digits = 0;
  while (pos < line.size() && line[pos] >= '0' && line[pos] <= '9' && digits < 4) {
    value = value * 10 + (line[pos++] - '0');
    ++digits;
  }
  if (digits == 0 || (pos < line.size() && line[pos] != ' ')) return 0;
  return value >= 1 && value < kContexts ? value : 0;
}

// One source line as library bytes; `columns` gets the cells it takes.
int ConvertLine(const std::string& line, const std::string& where, std::string& out, int& columns) {
  columns = 0;
  for (size_t i = 0; i < line.size(); ++i) {
    char ch = line[i];
    if (ch == '{' && i + 2 < line.size() && line[i + 2] == '}' && line[i + 1] >= '1' &&
        line[i + 1] <= '3') {
      out += static_cast<char>(line[i + 1] - '0');
      i += 2;
      continue;
    }
    if (ch < 32 || ch > 126) return Fail(where, "only printable ASCII may be used");
    out += ch;
    ++columns;
  }
  return 1;
}

int ConvertScreen(const Screen& screen, const std::string& source, std::string& out) {
  std::string where = source + ":" + std::to_string(screen.source_line);
  if (screen.lines.empty())
    return Fail(where, "screen " + std::to_string(screen.context) + " is empty");
  if (static_cast<int>(screen.lines.size()) > kMaxRows) {
    return Fail(where, "more than " + std::to_string(kMaxRows) + " lines");
  }
  for (size_t i = 0; i < screen.lines.size(); ++i) {
    std::string line_where = source + ":" + std::to_string(screen.source_line + 1 + i);
    int columns = 0;
    if (!ConvertLine(screen.lines[i], line_where, out, columns)) return 0;
    if (columns > kMaxColumns) {
      return Fail(line_where, "longer than " + std::to_string(kMaxColumns) + " characters");
    }
    if (i + 1 < screen.lines.size()) out += '\n';
  }
  if (out.size() > kMaxScreenBytes) {
    return Fail(where, "screen " + std::to_string(screen.context) + " takes " +
                           std::to_string(out.size()) + " bytes, more than " +
                           std::to_string(kMaxScreenBytes));
  }
  return 1;
}

int ReadSource(const std::string& source, std::vector<Screen>& screens) {
  std::ifstream in(source, std::ios::binary);
  if (!in) return Fail(source, "cannot be read");
  std::string line;
  int number = 0;
  bool seen[kContexts] = {};
  while (std::getline(in, line)) {
    ++number;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.compare(0, 2, "@@") == 0) {
      int context = MarkerContext(line);
      std::string where = source + ":" + std::to_string(number);
      if (context == 0) return Fail(where, "a marker needs a help context from 1 to 255");
      if (seen[context]) return Fail(where, "screen " + std::to_string(context) + " given twice");
      seen[context] = true;
      screens.push_back(Screen{context, number, {}});
      continue;
    }
    if (!screens.empty()) screens.back().lines.push_back(line);
  }
  for (Screen& screen : screens) {
    while (!screen.lines.empty() && screen.lines.back().empty()) screen.lines.pop_back();
  }
  if (screens.empty()) return Fail(source, "no screens");
  return 1;
}

void PutOffset(std::string& library, int context, uint32_t offset) {
  for (int i = 0; i < 4; ++i) {
    library[static_cast<size_t>(context) * 4 + i] = static_cast<char>(offset >> (8 * i) & 0xFF);
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: make_help SOURCE LIBRARY\n");
    return 2;
  }
  std::string source = argv[1];
  std::vector<Screen> screens;
  if (!ReadSource(source, screens)) return 1;

  std::string library(kTableBytes, '\0');
  for (const Screen& screen : screens) {
    std::string text;
    if (!ConvertScreen(screen, source, text)) return 1;
    PutOffset(library, screen.context, static_cast<uint32_t>(library.size()));
    library += text;
    library += '\f';
  }

  std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
  out << library;
  out.close();
  if (!out) {
    std::remove(argv[2]);
    Fail(argv[2], "cannot be written");
    return 1;
  }
  return 0;
}
