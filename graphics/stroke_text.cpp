// Stroke text: the choice of the label set, the lookup of a character in it,
// text drawn through the plotting layer at any height and angle, and the
// number format of the labels.
#include <cctype>
#include <cmath>
#include <cstdio>

#include "graphics/graphics.h"
#include "symset/symbol_set.h"

namespace {

// The built-in set is the only one there is, so it is in force from the
// start, whether or not it was ever selected.
const LabelGlyph* g_label_set = LabelSet;

bool SameNameNoCase(const char* a, const char* b) {
  for (; *a && *b; ++a, ++b) {
    if (std::toupper(static_cast<unsigned char>(*a)) !=
        std::toupper(static_cast<unsigned char>(*b)))
      return false;
  }
  return *a == *b;
}

}  // namespace

void SelectLabelSet(const char* name) {
  if (name && SameNameNoCase(name, "DEFAULT.SYM")) g_label_set = LabelSet;
}

const LabelGlyph* FindLabelSymbol(int8_t code) {
  // Bytes 128..255 arrive here as negative codes: the set has no glyph
  // for them.
  if (code < 0) return nullptr;
  const LabelGlyph* glyph = &g_label_set[code];
  return glyph->records ? glyph : nullptr;
}

void DrawText(double x, double y, double height, double angle, const char* text) {
  if (!text) return;
  angle = std::fmod(angle, 360.0);
  double radians = angle * 0.017453294444444444;
  double cos_a = std::cos(radians);
  double sin_a = std::sin(radians);
  double unit = height * 0.047619047619047616;
  double pen = 0;
  for (const char* at = text; *at; ++at) {
    const LabelGlyph* glyph = FindLabelSymbol(static_cast<int8_t>(*at));
    if (!glyph) {
      pen += height;
      continue;
    }
    const uint8_t* record = glyph->records;
    for (int k = 0; k < glyph->count; ++k, record += 3) {
      double u = static_cast<int8_t>(record[0]) * unit + pen;
      double v = static_cast<int8_t>(record[1]) * unit;
      double page_x = u * cos_a - v * sin_a + x;
      double page_y = u * sin_a + v * cos_a + y;
      if (record[2] == OP_DRAW)
        DrawTo(page_x, page_y);
      else
        MoveTo(page_x, page_y);
    }
    pen += (glyph->right - glyph->left) * unit;
  }
}

int FormatNumber(char* text, int decimals, double value, size_t capacity) {
  if (capacity == 0) return 0;
  int length = std::snprintf(text, capacity, "%.*lf", decimals, value);
  if (length < 0) {
    text[0] = '\0';
    return 0;
  }
  // A longer number is cut at the end of the buffer.
  if (static_cast<size_t>(length) >= capacity) return static_cast<int>(capacity - 1);
  return length;
}
