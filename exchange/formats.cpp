// The table of formats, with the small adapters that give each reader and
// writer the table's one shape.
#include <string>
#include <vector>

#include "exchange/exchange.h"
#include "glyph/symbol_text.h"

namespace {

// The characters U+0020..U+007F of `font`, a set's codes; 0 with `error`
// when a glyph is no symbol.
int AsciiGlyphs(const Font& font, int cap_height, GlyphSet& glyphs, std::string& error) {
  glyphs.clear();
  for (const Glyph& glyph : font.glyphs) {
    // Stopping at the first code above the set is only right while font.glyphs ascends by code, as
    // ReadLff leaves it; in an unsorted font, later symbols would be lost.
    if (glyph.code > kLastSymbol) break;
    Glyph scaled = glyph;
    std::string reason;
    if (!ScaleGlyphToGrid(scaled, font.cap_height, cap_height, reason)) {
      error = "symbol " + std::to_string(glyph.code) + ": " + reason;
      // The glyphs scaled so far stay in `glyphs`; both callers pass a local set and drop it on 0.
      return 0;
    }
    glyphs.push_back(std::move(scaled));
  }
  return 1;
}

int ReadJhfFont(const std::string& text, const char* name, const ReadOptions& options, Font& font,
                std::vector<std::string>& notes, std::string& error) {
  font = Font{};
  ReadOptions jhf = options;
  // ReadJhf falls back to the same default by itself, but the height has to be settled here
  // because font.cap_height must name the grid the glyphs were scaled to.
  if (jhf.cap_height <= 0) jhf.cap_height = kDefaultCapHeight;
  if (!ReadJhf(text, name, jhf, font.glyphs, notes, error)) return 0;
  font.cap_height = jhf.cap_height;
  return 1;
}

// A .jhf's points are Hershey units: its capitals are 21 whatever the grid.
int WriteJhfFont(const Font& font, const std::string&, std::string& text, std::string& error) {
  GlyphSet glyphs;
  // WriteJhf runs only when every glyph scaled, so `error` keeps the first fault; it also refuses
  // codes below 32, which AsciiGlyphs lets through.
  return AsciiGlyphs(font, kDefaultCapHeight, glyphs, error) && WriteJhf(glyphs, text, error);
}

// The text form is a set's records as they are, on its own grid.
int ReadTextForm(const std::string& text, const char* name, const ReadOptions& options, Font& font,
                 std::vector<std::string>& notes, std::string& error) {
  font = Font{};
  GlyphSet glyphs;
  if (!ReadSymbolText(text, name, glyphs, error)) return 0;
  font.cap_height = options.cap_height > 0 ? options.cap_height : kDefaultCapHeight;
  for (Glyph& glyph : glyphs) {
    std::string reason;
    // A low code gets a note without LeaveOutGlyph being asked, so it cannot fail the read as a
    // glyph that does not scale can.
    if (glyph.code < kFirstSymbol) {
      notes.push_back("code " + std::to_string(glyph.code) +
                      " is outside a set's 32..127 and left out");
    } else if (ScaleGlyphToGrid(glyph, kDefaultCapHeight, font.cap_height, reason)) {
      font.glyphs.push_back(std::move(glyph));
    } else if (!LeaveOutGlyph(
                   options, "symbol " + std::to_string(glyph.code),
                   std::string(name ? name : "") + ": symbol " + std::to_string(glyph.code), reason,
                   notes, error)) {
      // Drops the glyphs already moved in, so that a failed read leaves an empty font.
      font = Font{};
      return 0;
    }
  }
  return 1;
}

int WriteTextForm(const Font& font, const std::string&, std::string& text, std::string& error) {
  GlyphSet glyphs;
  // The same height goes in as both source and target, so the records stay on the font's own grid;
  // `text` is untouched on failure.
  if (!AsciiGlyphs(font, font.cap_height, glyphs, error)) return 0;
  text = WriteSymbolText(glyphs);
  return 1;
}

}  // namespace

// Each row has either a reader and a font writer or only a drawing writer, with null for the rest,
// so check a pointer before calling it. The drawing rows have no extension, which is why ".svg"
// finds svgfont and not svg.
const Format kFormats[] = {
    {"jhf", ".jhf", ".jhf", false, true, false, ReadJhfFont, WriteJhfFont, nullptr, AXES_MACHINE},
    {"svgfont", ".svg", ".svg (an SVG font)", false, false, true, ReadSvgFont, WriteSvgFont,
     nullptr, AXES_MACHINE},
    {"lff", ".lff", ".lff (a LibreCAD font)", false, false, true, ReadLff, WriteLff, nullptr,
     AXES_MACHINE},
    {"svg", nullptr, nullptr, true, false, false, nullptr, nullptr, WriteSvgDrawing, AXES_PAGE},
    {"hpgl", nullptr, nullptr, true, false, false, nullptr, nullptr, WriteHpgl, AXES_MACHINE},
    {"gcode", nullptr, nullptr, true, false, false, nullptr, nullptr, WriteGcode, AXES_MACHINE},
    {"txt", ".txt", ".txt (the text form)", false, false, false, ReadTextForm, WriteTextForm,
     nullptr, AXES_MACHINE},
};
const int kFormatCount = sizeof kFormats / sizeof kFormats[0];

// The match is exact and case-sensitive; the result points into the static table, so the caller
// must not free it, and is null for an unknown name.
const Format* FormatNamed(const std::string& name) {
  for (const Format& format : kFormats) {
    if (name == format.name) return &format;
  }
  return nullptr;
}

std::string FileExtension(const std::string& file_name) {
  size_t slash = file_name.find_last_of("/\\");
  size_t dot = file_name.rfind('.');
  // A dot before the last slash belongs to a directory: in "fonts.v2/readme" the dot is at 5 and
  // the slash at 8, so there is no extension. "A.B.JHF" gives ".jhf".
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
    // The null test must come first, since comparing a std::string with a null pointer is
    // undefined. An empty `ext` matches no row.
    if (format.extension && ext == format.extension) return &format;
  }
  return nullptr;
}
