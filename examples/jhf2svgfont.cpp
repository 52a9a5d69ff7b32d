// jhf2svgfont: a Hershey .jhf font as a single-line SVG font, as another
// program would use the glyph and exchange libraries: it links them alone,
// nothing of the editor, its screen or its emulated PC.
//
// Usage: jhf2svgfont [--first=N] FONT.jhf OUT.svg
//   --first=N  the line of FONT.jhf that becomes code 32 (1)
// Exit code 0 when written, 1 for a font that cannot be read or written,
// 2 for a bad command line.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "exchange/exchange.h"

namespace {

int Fail(const std::string& text, int code) {
  std::fprintf(stderr, "jhf2svgfont: %s\n", text.c_str());
  return code;
}

// The font's name: the file's name without its folder and extension.
std::string FontName(const std::string& path) {
  size_t slash = path.find_last_of('/');
  std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  size_t dot = name.rfind('.');
  if (dot != std::string::npos && dot > 0) name.resize(dot);
  return name.empty() ? "font" : name;
}

}  // namespace

int main(int argc, char** argv) {
  int first = 1;
  int at = 1;
  if (at < argc && std::string(argv[at]).rfind("--first=", 0) == 0) {
    char* end = nullptr;
    long line = std::strtol(argv[at] + 8, &end, 10);
    if (*end != '\0' || line < 1 || line > 100000) return Fail("--first takes a line from 1", 2);
    first = static_cast<int>(line);
    ++at;
  }
  if (argc - at != 2) return Fail("usage: jhf2svgfont [--first=N] FONT.jhf OUT.svg", 2);
  const std::string in = argv[at], out = argv[at + 1];

  std::ifstream file(in, std::ios::binary);
  if (!file) return Fail("cannot read " + in, 1);
  std::ostringstream text;
  text << file.rdbuf();

  GlyphSet glyphs;
  std::string error;
  if (!ReadJhf(text.str(), in.c_str(), first, glyphs, error)) return Fail(error, 1);
  if (glyphs.empty()) return Fail(in + ": no glyph from line " + std::to_string(first) + " on", 1);
  std::string svg;
  if (!WriteSvgFont(glyphs, FontName(in), svg, error)) return Fail(error, 1);

  std::ofstream written(out, std::ios::binary);
  written << svg;
  written.close();
  if (!written) return Fail("cannot write " + out, 1);
  return 0;
}
