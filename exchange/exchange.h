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

#include <functional>
#include <string>
#include <vector>

#include "glyph/glyph.h"

// --- fonts ----------------------------------------------------------------------

// The grid's capital height: 21 as the sets have always had it, at most
// kMaxCapHeight so that a capital still fits the grid's -128..127.
constexpr int kDefaultCapHeight = 21;
constexpr int kMaxCapHeight = 120;
// A font: characters and their symbols. A glyph's code is its character's
// code point (U+0020 on), in ascending order, each once; its widths and
// records are a symbol's, on a grid whose capitals fill 0..cap_height.
struct Font {
  int cap_height = kDefaultCapHeight;
  GlyphSet glyphs;
};

// How a font is read.
struct ReadOptions {
  int first_line = 1;  // a font of numbered lines: the line that becomes code 32
  // The capitals fill 0..cap_height; 0: the grid a font of ours says it was
  // written from, else 21.
  int cap_height = kDefaultCapHeight;
  // A glyph that cannot be a symbol (more than 127 records, a point or a
  // width outside -128..127) ends the reading as a fault of the file;
  // otherwise it is left out, named in the notes, and reading goes on.
  bool strict = false;
  // Characters beyond U+007F are read too; otherwise they are left out,
  // named in the notes, as a set of codes 32..127 has no room for them.
  bool beyond_ascii = true;
};

// The note or, under `strict`, the fault for a glyph that cannot be a
// symbol: "WHERE: WHY; left out" goes to `notes` and 1 is returned (read
// on), or `error` is "FILE:WHERE: WHY" (`file_where` as the reader names
// its place) and 0.
int LeaveOutGlyph(const ReadOptions& options, const std::string& where,
                  const std::string& file_where, const std::string& why,
                  std::vector<std::string>& notes, std::string& error);
// Scales a glyph on the grid of capital height `from` (a .jhf's and a
// set's are 21) to one of `to`, rounding each point and width; 0 with
// `reason`, the glyph unchanged, when it then is no symbol (more than 127
// records, a point or width outside -128..127). From a grid to itself it
// only checks.
int ScaleGlyphToGrid(Glyph& glyph, int from, int to, std::string& reason);
// The glyph of a code point in `font`, or null.
const Glyph* FontGlyph(const Font& font, char32_t ch);

// --- font files (.FNT): a font of several sets ---------------------------------

// A .FNT file: comment lines beginning '#', an optional "cap-height N", and
// a line "U+XXXX SET CODE" for each character (the code point in 4 to 6 hex
// digits, a set's file name relative to the font file, its code 32..127).
struct FontEntry {
  char32_t ch = 0;
  std::string set;
  int code = 0;
};
struct FontFile {
  int cap_height = kDefaultCapHeight;
  std::vector<FontEntry> entries;  // ascending code points, each once
};
int ReadFontFile(const std::string& text, const char* name, FontFile& file, std::string& error);
// The text of a .FNT, with `comment` (one line, may be empty) as its first
// comment line.
std::string WriteFontFile(const FontFile& file, const std::string& comment);

// A font split into sets: `sets[0]` the characters U+0020..U+007F at their
// own codes, then those beyond in code point order, 96 to a set, at codes
// 32..127 (a font with none beyond has the one set); `file` maps every
// character to its set, named `stem` + `extension`, `stem` + "1" +
// `extension`, ... (`set_names`).
void SplitFont(const Font& font, const std::string& stem, const std::string& extension,
               std::vector<GlyphSet>& sets, std::vector<std::string>& set_names, FontFile& file);

// --- Hershey .jhf -------------------------------------------------------------

// Reads the glyph lines of a .jhf file's `text` (`name` for messages) from
// line `first` (counted from 1) on: that line becomes code 32, the next 33,
// up to 127; lines beyond are left out. y is flipped (y = 9 - y of the file)
// so that the baseline is 0; x, left and right are kept; every " R" starts a
// new stroke. Lines of the original distribution split over several lines,
// and a final 0x1A, are read too.
int ReadJhf(const std::string& text, const char* name, int first, GlyphSet& glyphs,
            std::string& error);
// The same under `options`: its first line, the grid of its capital height
// (the points scaled by cap_height / 21) and its rule for glyphs that cannot
// be symbols (more than 127 points; at a finer grid a point outside it).
int ReadJhf(const std::string& text, const char* name, const ReadOptions& options, GlyphSet& glyphs,
            std::vector<std::string>& notes, std::string& error);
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
// The same under `options`: characters beyond U+007F kept (glyph codes are
// code points), capitals filling 0..cap_height, glyphs that cannot be
// symbols left out and named unless `strict`. A font of ours is read at the
// grid it was written on.
int ReadSvgFont(const std::string& text, const char* name, const ReadOptions& options, Font& font,
                std::vector<std::string>& notes, std::string& error);
// Writes the set `glyphs` (codes 32..127, on the grid of 21) as a
// single-line SVG font named `font_name`, as the Font form below: open
// paths, y up, each glyph with its own horiz-adv-x (right - left), x
// shifted so that its cell starts at 0, as other programs read fonts; each
// glyph's left width is kept in an attribute of our own (glymorph:left),
// and a first record that draws marked (glymorph:first-draw), which
// ReadSvgFont honours in a font of ours, reading it record for record: every
// set written reads back the same. A set that cannot be written so (no
// symbol, a right width below the left one, a bad op-code) is refused,
// naming the symbol.
int WriteSvgFont(const GlyphSet& glyphs, const std::string& font_name, std::string& text,
                 std::string& error);

// Writes `font` as an SVG font at the size of Inkscape's own single-line
// fonts: units-per-em 1000, ascent 800, descent -200, cap-height 500,
// x-height 300, and 661.5 font units the capitals' height (31.5 a grid unit
// at 21), y up, each glyph's cell from x 0 to its horiz-adv-x. Its grid is
// kept in an attribute of our own (glymorph:cap-height on the font-face),
// with each glyph's left width and first drawing record as above, so that
// ReadSvgFont reads it back to the same glyphs.
int WriteSvgFont(const Font& font, const std::string& font_name, std::string& text,
                 std::string& error);

// --- LibreCAD fonts (.lff) --------------------------------------------------------

// Reads a LibreCAD font: `[XXXX] c` character headers, polylines of
// "x,y;x,y" points (a point's ",A<bulge>" an arc from the previous one, as
// in DXF), "CXXXX" lines drawing another character's glyph (resolved; a
// loop of them is a fault naming the characters). The capitals' median
// height fills 0..cap_height; arcs are flattened within half a grid unit;
// each glyph's cell runs from 0 to its extent plus LetterSpacing, the
// space's to WordSpacing.
int ReadLff(const std::string& text, const char* name, const ReadOptions& options, Font& font,
            std::vector<std::string>& notes, std::string& error);
// Writes `font` as a LibreCAD font that ReadLff reads back to the same
// strokes (the cells as the format defines them: extent plus LetterSpacing).
int WriteLff(const Font& font, const std::string& font_name, std::string& text, std::string& error);

// --- drawings for plotters ------------------------------------------------------

// How lines sit on a page: each line's ink across, the block's ink down.
enum PlotAlign { ALIGN_LEFT, ALIGN_CENTER, ALIGN_RIGHT };
enum PlotVAlign { VALIGN_TOP, VALIGN_MIDDLE, VALIGN_BOTTOM };
// The strokes as the text stores them, glyph after glyph, or joined where
// they meet and ordered over the whole drawing for the least travel.
enum PlotOrder { ORDER_PLAN, ORDER_STORED };
// A character the set has no symbol for: left out, refused, or drawn as
// another character's symbol.
enum PlotMissing { MISSING_SKIP, MISSING_ERROR, MISSING_CHAR };
// The axes a drawing is written in: a machine's (HPGL, G-code: y up, the
// pen starting at 0,0 and parking at the end) or a page's (SVG: y down
// from the page's top left, where the pen starts and ends).
enum PlotAxes { AXES_MACHINE, AXES_PAGE };

struct PlotOptions {
  bool have_text = false;              // false: a sheet of all symbols in the View page's order
  std::string text;                    // UTF-8, lines separated by '\n'
  double height_mm = 10;               // the height of the capitals' band, 0..cap_height
  int cap_height = kDefaultCapHeight;  // the band in grid units
  double line_spacing = 1.5;           // baseline to baseline, in bands
  PlotMissing missing = MISSING_SKIP;
  char32_t missing_char = 0;  // MISSING_CHAR: the character drawn instead
  // The page: none when 0 x 0, else its size as the drawing lies on it.
  double page_width_mm = 0, page_height_mm = 0;
  double margin_mm = -1;  // below 0: 10 mm with a page, 2 without
  PlotAlign align = ALIGN_LEFT;
  PlotVAlign valign = VALIGN_TOP;
  bool wrap = false;  // a page's lines broken at spaces to fit between the margins
  bool fit = false;   // a drawing too large for its page scaled down to fit
  // Without a page: where the first line's baseline starts, in the
  // machine's axes.
  double offset_x_mm = 0, offset_y_mm = 0;
  double pen_width_mm = 0.3;  // SVG's stroke width
  PlotOrder order = ORDER_PLAN;
  PlotAxes axes = AXES_MACHINE;
  bool travel_layer = false;  // SVG: the pen-up moves on a layer of their own
  // The machine: the speeds and the wait after a pen change, for G-code
  // and for every drawing's estimated time.
  double feed_mm_per_min = 1000;  // drawing
  double travel_feed_mm_per_min = 3000;
  bool travel_feed_given = false;  // G-code: travel by G01 at that feed, not G00
  double accel_mm_s2 = 1000;
  double dwell_s = 0.15;
  double park_x_mm = 0, park_y_mm = 0;  // machine axes: where the pen ends
  // G-code.
  std::string pen_up = "M5";
  std::string pen_down = "M3 S90";
  std::vector<std::string> gcode_start;  // lines after the set-up
  std::vector<std::string> gcode_end;    // lines before the end
};

struct PlotPoint {
  double x, y;  // mm, y up
};
// One stroke: the pen down from its first point through the others; one
// point alone is a dot.
using PlotStroke = std::vector<PlotPoint>;

// What plotting a drawing takes: its strokes as laid out, the pen-down runs
// drawn (each after a lift), the lengths drawn and travelled with the pen
// up (from the pen's start, between runs, to its park), and the time.
struct DrawingFigures {
  int strokes = 0;
  int lifts = 0;
  double pen_down_mm = 0;
  double pen_up_mm = 0;
  double seconds = 0;
};

struct Drawing {
  std::vector<PlotStroke> strokes;  // in drawing order, in the axes of `options.axes` with y up
  // The page: its lower left in the strokes' coordinates and its size;
  // without a page, the box of every cell, line start and stroke grown by
  // the margin.
  double page_left_mm = 0, page_bottom_mm = 0;
  double width_mm = 0, height_mm = 0;
  PlotPoint start{0, 0}, park{0, 0};  // where the pen begins and ends
  DrawingFigures figures;
  std::vector<char32_t> missing;  // characters asked for that have no symbol, each once
};

// The glyph a drawing's text takes for a character, or null: one function,
// which a set answers now and a font of several sets can answer later.
using GlyphLookup = std::function<const Glyph*(char32_t)>;

// Sets the text (or the sheet) in `glyphs`: each symbol's cell beginning
// where the last one's ended (its origin -left on from the pen, which then
// moves on by right - left), a tab on to the next eighth space; without a
// page the first line's baseline starts at the origin (moved by the
// offset), with one the block is placed within the margins by its ink.
// Then the strokes are ordered and the figures reckoned. 0 with `error`
// for bad options, a drawing that does not fit its page, a character
// missing under MISSING_ERROR, or nothing to draw.
int LayoutDrawing(const GlyphSet& glyphs, const PlotOptions& options, Drawing& drawing,
                  std::string& error);
// The same with the glyphs of any font, each glyph sound (as a set's are
// once LayoutDrawing has checked them).
int LayoutDrawingIn(const GlyphLookup& font, const PlotOptions& options, Drawing& drawing,
                    std::string& error);
// The figures of `drawing` as it stands, its strokes already counted in
// figures.strokes: the time as an upper bound, each straight move starting
// and ending at rest (2 sqrt(L / a) when it never reaches its speed v, else
// L / v + v / a), drawn at the feed and travelled at the travel feed, and
// the dwell after every pen change (the first raise, then a lower and a
// raise for each run).
DrawingFigures FiguresOfDrawing(const Drawing& drawing, const PlotOptions& options);
// 0 with `error` when a speed, the acceleration or the dwell is out of
// bounds (feeds above 0 to 1e6 mm/min, acceleration to 1e7 mm/s2, dwell 0
// to 3600 s).
int CheckMachineOptions(const PlotOptions& options, std::string& error);
// The figures as a line for people and as one JSON object, each with its
// line end.
std::string DrawingFiguresText(const DrawingFigures& figures);
std::string DrawingFiguresJson(const DrawingFigures& figures);

// Where a drawing's text goes as it is written: a piece at a time, each
// about 64 KiB, so that a large drawing is never held whole. A writer
// checks everything before its first piece: on an error nothing has gone.
using TextSink = std::function<void(const std::string& piece)>;

int WriteSvgDrawing(const Drawing& drawing, const PlotOptions& options, const TextSink& sink,
                    std::string& error);
int WriteHpgl(const Drawing& drawing, const PlotOptions& options, const TextSink& sink,
              std::string& error);
int WriteGcode(const Drawing& drawing, const PlotOptions& options, const TextSink& sink,
               std::string& error);
// The same into one string.
int WriteSvgDrawing(const Drawing& drawing, const PlotOptions& options, std::string& text,
                    std::string& error);
int WriteHpgl(const Drawing& drawing, const PlotOptions& options, std::string& text,
              std::string& error);
int WriteGcode(const Drawing& drawing, const PlotOptions& options, std::string& text,
               std::string& error);

// The page sizes by name (A3, A4, A5, A6, Letter, Legal, Tabloid, in any
// case), portrait, in mm; 0 for a name that is none of them.
int PageSizeNamed(const std::string& name, double& width_mm, double& height_mm);
// Lines of G-code given as text: split at line ends and at "\\n" written
// out, blank lines left out; 0 with `error` for a line holding a control
// character.
int GcodeLines(const std::string& text, std::vector<std::string>& lines, std::string& error);

// --- text -----------------------------------------------------------------------

// Decodes UTF-8 (no overlong forms, no surrogates, at most U+10FFFF); 0 with
// `bad_offset` at the first byte that is not, counted from 0.
int DecodeUtf8(const std::string& text, std::u32string& decoded, size_t& bad_offset);
// A character as messages name it: "U+00E9 'é'", without the character
// itself for a control character.
std::string CharacterName(char32_t ch);
// A code point as messages and font files write it: "U+00E9", "U+1F600".
std::string CodePointText(char32_t ch);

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
  bool beyond_ascii;      // a font of it holds characters beyond U+007F
  // Reads a font's `text` (`name` for messages) under `options`; what it
  // left out goes to `notes`.
  int (*read)(const std::string& text, const char* name, const ReadOptions& options, Font& font,
              std::vector<std::string>& notes, std::string& error);
  // Writes a font; one that holds only codes 32..127 (not beyond_ascii) is
  // given only those, on the grid of 21.
  int (*write_font)(const Font& font, const std::string& font_name, std::string& text,
                    std::string& error);
  int (*write_drawing)(const Drawing& drawing, const PlotOptions& options, const TextSink& sink,
                       std::string& error);
  PlotAxes axes;  // a drawing's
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
