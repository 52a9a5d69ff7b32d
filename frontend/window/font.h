// The window's text font: 256 code page 437 glyphs of 9 x 16 pixels.
#pragma once

#include <cstdint>

constexpr int kGlyphWidth = 9;
constexpr int kGlyphHeight = 16;

// The 16 lines of glyph `ch`, top first; each line is 9 bits, bit 8 the
// leftmost pixel.
const uint16_t* WindowGlyph(uint8_t ch);
