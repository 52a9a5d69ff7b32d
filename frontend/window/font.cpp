// The 9 x 16 window font, made from the 8 x 16 BIOS font as a VGA makes its
// 9-dot text: the ninth column is blank, except for the line-drawing
// characters C0h to DFh, which repeat their eighth column so that lines and
// boxes join across cells. Licence of the glyphs: FONT-LICENSE.
#include "frontend/window/font.h"

#include "pc/host.h"

namespace {

struct WindowFont {
  uint16_t lines[256][kGlyphHeight];
  WindowFont() {
    const uint8_t* bios = BiosFont(kGlyphHeight);
    for (int ch = 0; ch < 256; ++ch) {
      bool extend = ch >= 0xC0 && ch <= 0xDF;
      for (int y = 0; y < kGlyphHeight; ++y) {
        uint8_t bits = bios ? bios[ch * kGlyphHeight + y] : 0;
        uint16_t line = static_cast<uint16_t>(bits << 1);
        if (extend && (bits & 1)) line |= 1;
        lines[ch][y] = line;
      }
    }
  }
};

const WindowFont& Font() {
  static const WindowFont font;
  return font;
}

}  // namespace

const uint16_t* WindowGlyph(uint8_t ch) {
  return Font().lines[ch];
}
