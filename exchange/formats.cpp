// The table of formats, with the small adapters that give each reader and
// writer the table's one shape.
#include <string>
#include <vector>

#include "exchange/exchange.h"
#include "glyph/symbol_text.h"

namespace {

int ReadJhfFont(const std::string& text, const char* name, int first_line, GlyphSet& glyphs,
                std::vector<std::string>&, std::string& error) {
  return ReadJhf(text, name, first_line, glyphs, error);
}

int WriteJhfFont(const GlyphSet& glyphs, const std::string&, std::string& text,
                 std::string& error) {
  return WriteJhf(glyphs, text, error);
}

int ReadSvgFontFile(const std::string& text, const char* name, int, GlyphSet& glyphs,
                    std::vector<std::string>& notes, std::string& error) {
  return ReadSvgFont(text, name, glyphs, notes, error);
}

int ReadTextForm(const std::string& text, const char* name, int, GlyphSet& glyphs,
                 std::vector<std::string>&, std::string& error) {
  return ReadSymbolText(text, name, glyphs, error);
}

int WriteTextForm(const GlyphSet& glyphs, const std::string&, std::string& text, std::string&) {
  text = WriteSymbolText(glyphs);
  return 1;
}

}  // namespace

const Format kFormats[] = {
    {"jhf", ".jhf", ".jhf", false, true, ReadJhfFont, WriteJhfFont, nullptr, AXES_MACHINE},
    {"svgfont", ".svg", ".svg (an SVG font)", false, false, ReadSvgFontFile, WriteSvgFont, nullptr,
     AXES_MACHINE},
    {"svg", nullptr, nullptr, true, false, nullptr, nullptr, WriteSvgDrawing, AXES_PAGE},
    {"hpgl", nullptr, nullptr, true, false, nullptr, nullptr, WriteHpgl, AXES_MACHINE},
    {"gcode", nullptr, nullptr, true, false, nullptr, nullptr, WriteGcode, AXES_MACHINE},
    {"txt", ".txt", ".txt (the text form)", false, false, ReadTextForm, WriteTextForm, nullptr,
     AXES_MACHINE},
};
const int kFormatCount = sizeof kFormats / sizeof kFormats[0];

const Format* FormatNamed(const std::string& name) {
  for (const Format& format : kFormats) {
    if (name == format.name) return &format;
  }
  return nullptr;
}

std::string FileExtension(const std::string& file_name) {
  size_t slash = file_name.find_last_of("/\\");
  size_t dot = file_name.rfind('.');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return "";
  std::string ext = file_name.substr(dot);
  for (char& ch : ext) {
    if (ch >= 'A' && ch <= 'Z') ch = static_cast<char>(ch - 'A' + 'a');
  }
  return ext;
}

const Format* FormatReadFrom(const std::string& file_name) {
  std::string ext = FileExtension(file_name);
  for (const Format& format : kFormats) {
    if (format.extension && ext == format.extension) return &format;
  }
  return nullptr;
}
