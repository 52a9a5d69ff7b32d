// Getting symbols in and out: the Hershey .jhf form and SVG fonts read into
// glyphs and written from them; drawings of lines of text or of a sheet of
// all symbols as SVG, HPGL and G-code; and the plot figures of a set. A
// library of its own over glyph/, which another program can link.
//
// Readers and writers work on a GlyphSet (glyph/glyph.h), apart from any
// set in memory, so that a failed import changes nothing. Each returns 1,
// or 0 with `error` naming the place (the file name given, a line or a
// glyph) and the reason; after 0 its output must not be used.
#pragma once

#include <string>
#include <vector>

#include "glyph/glyph.h"

// --- Hershey .jhf -------------------------------------------------------------

// Reads the glyph lines of a .jhf file's `text` (`name` for messages) from
// line `first` (counted from 1) on: that line becomes code 32, the next 33,
// up to 127; lines beyond are left out. y is flipped (y = 9 - y of the file)
// so that the baseline is 0; x, left and right are kept; every " R" starts a
// new stroke. Lines of the original distribution split over several lines,
// and a final 0x1A, are read too.
int ReadJhf(const std::string& text, const char* name, int first, GlyphSet& glyphs,
            std::string& error);
// Writes `glyphs` (codes 32..127, in order; each line's glyph number is its
// code) as .jhf text. 0 when a glyph cannot be written (named in `error`).
int WriteJhf(const GlyphSet& glyphs, std::string& text, std::string& error);

// --- SVG fonts ------------------------------------------------------------------

// Reads the first <font> of an SVG document: each <glyph> with a `unicode`
// of one character 32..127 becomes that code (others are named in
// `skipped` and left out), scaled so that capitals fill 0..21, its cell from
// 0 to its `horiz-adv-x`; curves are flattened to lines within half a grid
// unit, points rounded to the grid and repeated points dropped.
int ReadSvgFont(const std::string& text, const char* name, GlyphSet& glyphs,
                std::vector<std::string>& skipped, std::string& error);
// Writes `glyphs` as a single-line SVG font named `font_name`: open paths in
// grid units, y up, each glyph with its own horiz-adv-x (right - left), x
// shifted so that its cell starts at 0, as other programs read fonts; each
// glyph's left width is kept in an attribute of our own (glymorph:left),
// and a first record that draws marked (glymorph:first-draw), which
// ReadSvgFont honours in a font of ours, reading it record for record: every
// set written reads back the same. A set that cannot be written so (no
// symbol, a right width below the left one, a bad op-code) is refused,
// naming the symbol.
int WriteSvgFont(const GlyphSet& glyphs, const std::string& font_name, std::string& text,
                 std::string& error);

// --- drawings for plotters ------------------------------------------------------

struct PlotOptions {
  bool have_text = false;     // false: a sheet of all symbols in the View page's order
  std::string text;           // lines separated by '\n'
  double height_mm = 10;      // the height of the 0..21 band
  bool travel_layer = false;  // SVG: the pen-up moves on a layer of their own
  // G-code.
  std::string pen_up = "M5";
  std::string pen_down = "M3 S90";
  double feed_mm_per_min = 1000;
  double dwell_s = 0.15;
};

struct PlotPoint {
  double x, y;  // mm, y up, from the lower left of the drawing's box
};
// One stroke: the pen down from its first point through the others.
using PlotStroke = std::vector<PlotPoint>;
struct Drawing {
  std::vector<PlotStroke> strokes;  // in drawing order
  // The box of every placed cell, every line's band and every stroke point,
  // from (0, 0).
  double width_mm = 0, height_mm = 0;
  std::vector<int> missing_codes;  // codes asked for that have no symbol, each once
};
// Sets the text (or the sheet) in `glyphs`: each symbol's cell beginning
// where the last one's ended (its origin -left on from the pen, which then
// moves on by right - left), lines 1.5 bands apart.
int LayoutDrawing(const GlyphSet& glyphs, const PlotOptions& options, Drawing& drawing,
                  std::string& error);
int WriteSvgDrawing(const Drawing& drawing, const PlotOptions& options, std::string& text,
                    std::string& error);
int WriteHpgl(const Drawing& drawing, const PlotOptions& options, std::string& text,
              std::string& error);
int WriteGcode(const Drawing& drawing, const PlotOptions& options, std::string& text,
               std::string& error);

// --- plot figures ---------------------------------------------------------------

struct PlotFigures {
  int records = 0;
  int lifts = 0;        // moves with the pen up, the first one included
  double pen_down = 0;  // grid units drawn
  double pen_up = 0;    // grid units travelled with the pen up, from the origin (0, 0)
  int min_lifts = 0;    // the least lifts for the same segments
};
PlotFigures FiguresOf(const Glyph& glyph);
struct SetFigures {
  std::vector<int> codes;
  std::vector<PlotFigures> symbols;
  PlotFigures total;
};
SetFigures FiguresOfSet(const GlyphSet& glyphs);
// As a readable table, and as the JSON object of --stats=json; with `after`,
// both sets side by side ("before" and "after").
std::string FiguresTable(const SetFigures& figures, const SetFigures* after);
std::string FiguresJson(const SetFigures& figures, const SetFigures* after);

// --- the table of formats ----------------------------------------------------------

// One format of symbols in or out: a font read or written whole, or a
// drawing for plotters written from the glyphs. Adding a format is a row
// here and its functions.
struct Format {
  const char* name;       // as --export names it
  const char* extension;  // the file a font is read from, lower case (".jhf"); null: not read
  const char* described;  // the extension as a refusal names it (".svg (an SVG font)")
  bool drawing;           // a drawing, written by write_drawing; else a font
  bool numbered_lines;    // a font of numbered lines: reading starts at a line
  // Reads a font's `text` (`name` for messages) from line `first_line` where
  // the format has numbered lines; what it left out goes to `notes`.
  int (*read)(const std::string& text, const char* name, int first_line, GlyphSet& glyphs,
              std::vector<std::string>& notes, std::string& error);
  int (*write_font)(const GlyphSet& glyphs, const std::string& font_name, std::string& text,
                    std::string& error);
  int (*write_drawing)(const Drawing& drawing, const PlotOptions& options, std::string& text,
                       std::string& error);
};
extern const Format kFormats[];
extern const int kFormatCount;
// The format named so; null for none.
const Format* FormatNamed(const std::string& name);
// The font format read from a file of this name (its extension, in any
// case); null for none.
const Format* FormatReadFrom(const std::string& file_name);
// The extension of a file name's last component, lower case, with its dot;
// "" for none.
std::string FileExtension(const std::string& file_name);
