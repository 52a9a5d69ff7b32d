// symtext: builds a .SYM symbol set from its readable text form, prints a
// set back as text, and turns the text of the built-in label set into the
// C++ table the graphics library is compiled with.
//
// Text form: '#' begins a comment; a symbol is
//   CODE LEFT RIGHT : OP X Y OP X Y ...
// with OP M (pen up, move) or D (draw), on one line or continued on lines
// that begin with white space. CODE may be a number from 0 to 127 or a
// character in single quotes ('A'). Symbols are written in ascending code
// order. A .SYM file holds only the codes 32 to 127, so `build` leaves the
// lower ones (the plot markers of the label set) out.
//
// Usage: symtext build TEXT OUT.SYM
//        symtext print IN.SYM
//        symtext cpp TEXT OUT.cpp
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct Record {
  int x, y, op;
};
struct Symbol {
  int left = 0, right = 0;
  std::vector<Record> records;
};

bool Fail(const std::string& where, const std::string& what) {
  std::fprintf(stderr, "symtext: %s: %s\n", where.c_str(), what.c_str());
  return false;
}

bool ParseCode(const std::string& word, int& code) {
  if (word.size() == 3 && word[0] == '\'' && word[2] == '\'') {
    code = static_cast<unsigned char>(word[1]);
    return true;
  }
  char* end = nullptr;
  long value = std::strtol(word.c_str(), &end, 10);
  if (word.empty() || *end != '\0') return false;
  code = static_cast<int>(value);
  return true;
}

bool InByte(int v) {
  return v >= -128 && v <= 127;
}

// Reads the text into symbols by code.
bool ReadText(const std::string& path, std::map<int, Symbol>& symbols) {
  std::ifstream in(path);
  if (!in) return Fail(path, "cannot read");
  std::string line;
  int number = 0;
  Symbol* current = nullptr;
  std::string where;
  while (std::getline(in, line)) {
    ++number;
    where = path + ":" + std::to_string(number);
    size_t hash = line.find('#');
    // A '#' inside a quoted code is the character itself.
    if (hash != std::string::npos && hash > 0 && line[hash - 1] == '\'' && hash + 1 < line.size() &&
        line[hash + 1] == '\'')
      hash = line.find('#', hash + 1);
    if (hash != std::string::npos) line.resize(hash);
    if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
    std::string body = line;
    if (!std::isspace(static_cast<unsigned char>(line[0]))) {
      size_t colon = line.find(':');
      if (colon == std::string::npos) return Fail(where, "a symbol needs CODE LEFT RIGHT :");
      std::istringstream head(line.substr(0, colon));
      std::string code_word;
      int left = 0, right = 0, code = 0;
      if (!(head >> code_word >> left >> right) || !ParseCode(code_word, code))
        return Fail(where, "a symbol needs CODE LEFT RIGHT :");
      if (code < 0 || code > 127) return Fail(where, "codes are 0 to 127");
      if (symbols.count(code)) return Fail(where, "code " + std::to_string(code) + " twice");
      if (!InByte(left) || !InByte(right)) return Fail(where, "widths are -128 to 127");
      current = &symbols[code];
      current->left = left;
      current->right = right;
      body = line.substr(colon + 1);
    } else if (!current) {
      return Fail(where, "records before any symbol");
    }
    std::istringstream words(body);
    std::string op;
    while (words >> op) {
      int x = 0, y = 0;
      if ((op != "M" && op != "D") || !(words >> x >> y))
        return Fail(where, "records are M X Y or D X Y");
      if (!InByte(x) || !InByte(y)) return Fail(where, "points are -128 to 127");
      if (current->records.size() == 127) return Fail(where, "at most 127 records a symbol");
      current->records.push_back({x, y, op == "M" ? 3 : 2});
    }
  }
  return true;
}

bool WriteSet(const std::string& path, const std::map<int, Symbol>& symbols) {
  std::string bytes = "SYM";
  for (const auto& [code, symbol] : symbols) {
    if (code < 32) continue;
    bytes += static_cast<char>(code);
    bytes += static_cast<char>(symbol.left);
    bytes += static_cast<char>(symbol.right);
    bytes += static_cast<char>(symbol.records.size());
    for (const Record& r : symbol.records) {
      bytes += static_cast<char>(r.x);
      bytes += static_cast<char>(r.y);
      bytes += static_cast<char>(r.op);
    }
  }
  std::ofstream out(path, std::ios::binary);
  out << bytes;
  out.close();
  if (!out) return Fail(path, "cannot write");
  return true;
}

bool PrintSet(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (bytes.compare(0, 3, "SYM") != 0) return Fail(path, "not a symbol file");
  size_t at = 3;
  while (at + 4 <= bytes.size()) {
    int code = static_cast<unsigned char>(bytes[at]);
    int left = static_cast<signed char>(bytes[at + 1]);
    int right = static_cast<signed char>(bytes[at + 2]);
    int count = static_cast<signed char>(bytes[at + 3]);
    at += 4;
    if (count < 0 || at + 3 * static_cast<size_t>(count) > bytes.size())
      return Fail(path, "entry cut short");
    std::printf("%d %d %d :", code, left, right);
    for (int k = 0; k < count; ++k, at += 3) {
      std::printf(" %s %d %d", bytes[at + 2] == 3 ? "M" : "D", static_cast<signed char>(bytes[at]),
                  static_cast<signed char>(bytes[at + 1]));
    }
    std::printf("\n");
  }
  return at == bytes.size() || Fail(path, "bytes after the last entry");
}

// The label set as a LabelGlyph table of 128 entries by code (graphics.h):
// all records in one byte array, x and y as the bytes of signed values, and
// an entry without records for every code the text leaves out.
bool WriteTable(const std::string& text, const std::string& path,
                const std::map<int, Symbol>& symbols) {
  std::ostringstream out;
  out << "// Generated by symtext from " << std::filesystem::path(text).filename().string()
      << "; edit that file, not this one.\n"
      << "#include \"graphics/graphics.h\"\n\n"
      << "namespace {\n\n"
      << "// x, y, op for each record; x and y are two's-complement bytes.\n"
      << "const uint8_t kLabelRecords[] = {\n";
  std::map<int, size_t> offsets;
  size_t total = 0;
  for (const auto& [code, symbol] : symbols) {
    offsets[code] = total;
    out << "    // " << code << "\n";
    for (size_t k = 0; k < symbol.records.size(); ++k) {
      const Record& r = symbol.records[k];
      out << (k % 6 == 0 ? "   " : "") << " " << (r.x & 0xFF) << ", " << (r.y & 0xFF) << ", "
          << r.op << "," << (k % 6 == 5 || k + 1 == symbol.records.size() ? "\n" : "");
    }
    total += symbol.records.size() * 3;
  }
  // A table with no records at all still needs one element.
  if (total == 0) out << "    0,\n";
  out << "};\n\n"
      << "}  // namespace\n\n"
      << "const LabelGlyph LabelSet[128] = {\n";
  for (int code = 0; code < 128; ++code) {
    auto found = symbols.find(code);
    if (found == symbols.end()) {
      out << "    {0, 0, 0, nullptr},  // " << code << "\n";
      continue;
    }
    const Symbol& symbol = found->second;
    out << "    {" << symbol.left << ", " << symbol.right << ", " << symbol.records.size()
        << ", kLabelRecords + " << offsets[code] << "},  // " << code << "\n";
  }
  out << "};\n";
  std::ofstream file(path);
  file << out.str();
  file.close();
  if (!file) return Fail(path, "cannot write");
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  std::string verb = argc > 1 ? argv[1] : "";
  if (verb == "build" && argc == 4) {
    std::map<int, Symbol> symbols;
    return ReadText(argv[2], symbols) && WriteSet(argv[3], symbols) ? 0 : 1;
  }
  if (verb == "print" && argc == 3) return PrintSet(argv[2]) ? 0 : 1;
  if (verb == "cpp" && argc == 4) {
    std::map<int, Symbol> symbols;
    return ReadText(argv[2], symbols) && WriteTable(argv[2], argv[3], symbols) ? 0 : 1;
  }
  std::fprintf(stderr,
               "usage: symtext build TEXT OUT.SYM | symtext print IN.SYM | "
               "symtext cpp TEXT OUT.cpp\n");
  return 2;
}
