/*
 * Tests a glyph's widths first, then its record count, and returns text for the first fault.
 */
#include "glyph/glyph.h"

#include <cstddef>

const char* GlyphBoundsFault(const Glyph& glyph) {
  if (glyph.left < -128 || glyph.left > 127 || glyph.right < -128 || glyph.right > 127) {
    return "widths are -128 to 127";
  }
  if (glyph.records.size() > static_cast<size_t>(kMaxRecords)) return "more than 127 records";
  return nullptr;
}
