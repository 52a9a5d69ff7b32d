// The text form of a set, to keep it readable and diffable: '#' begins a
// comment; a symbol is
//   CODE LEFT RIGHT : OP X Y OP X Y ...
// with OP M (pen up, move) or D (draw), on one line or continued on lines
// that begin with white space. CODE is a number 0..127 or a character in
// single quotes ('A').
#pragma once

#include <string>

#include "glyph/glyph.h"

// Reads `text` (`name` for messages, "NAME:LINE: reason"); the glyphs come
// in ascending codes, whatever the order of the text. 0 with `error` set on
// the first fault, with `glyphs` then incomplete.
int ReadSymbolText(const std::string& text, const char* name, GlyphSet& glyphs, std::string& error);
// The text form of `glyphs`, in the order given; every stroke begins a new
// line when the records would not fit in 80 columns.
std::string WriteSymbolText(const GlyphSet& glyphs);
