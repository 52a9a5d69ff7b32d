// Graphics screens on a terminal: the picture of the emulated display and
// the text band below it, and the encoders that turn the picture into the
// bytes a terminal shows: sixel, the kitty graphics protocol, or Unicode
// symbols; and where the display's text and picture sit on the terminal, to
// draw them and to find what a mouse press hits. Nothing here reads or
// writes the terminal, so all of it runs without one (tests, benchmarks).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "pc/host.h"

enum class GraphicsForm {
  Sixel,    // DEC sixel graphics (libsixel)
  Kitty,    // the kitty graphics protocol with PNG payloads (libpng)
  Symbols,  // block and line characters in colour (libchafa)
  Text,     // no picture: the text the BIOS wrote, as on a text screen
};

// "sixel", "kitty", "symbols". 1 when known.
int GraphicsFormFromName(const std::string& name, GraphicsForm& out);
const char* GraphicsFormName(GraphicsForm form);
// 1 when this build has the form's encoder (Text always).
int GraphicsFormBuilt(GraphicsForm form);
// The form to use instead of one this build lacks: sixel, then symbols,
// then text.
GraphicsForm BuiltGraphicsForm(GraphicsForm wanted);

// A graphics screen: colour numbers row by row and the colour each shows.
struct Picture {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> pixels;  // 0..15
  Rgb palette[16] = {};
};
bool SamePicture(const Picture& a, const Picture& b);
// The display's picture now, the palette registers applied. 0 when the
// display shows no pixels.
int CapturePicture(Picture& out);

// Where a picture goes: a box of whole cells (rows and columns from 0) and
// the size of one cell in pixels.
struct CellBox {
  int top = 0;
  int left = 0;
  int cols = 0;
  int rows = 0;
  int cell_width = 0;
  int cell_height = 0;
};
bool SameBox(const CellBox& a, const CellBox& b);

// What a real terminal can have. Every size taken from the terminal (its
// answer to the cell-size query, its window size) is outside input: a
// terminal that claims more is taken at these, so that no picture asks for
// more memory than a real screen shows.
constexpr int kMaxCellPixels = 256;      // a side of one cell
constexpr int kMaxTerminalCells = 1000;  // columns or rows
constexpr int kMaxPictureWidth = 4096;   // the picture drawn, in pixels
constexpr int kMaxPictureHeight = 3072;
// A cell size from the terminal within 1..kMaxCellPixels a side; 0 (not
// told) stays 0.
void ClampCellSize(int& cell_width, int& cell_height);

// A PC monitor shows every mode at 4:3, whatever its pixel count: the
// largest box of whole cells within cols x rows that shows 4:3 on cells of
// the given pixel size.
void FitPicture(int cols, int rows, int cell_width, int cell_height, int& fit_cols, int& fit_rows);
// The picture's size in pixels when drawn pixel for pixel in `box`: 4:3,
// as large as the box's pixels allow, and at most kMaxPictureWidth x
// kMaxPictureHeight.
void PicturePixels(const CellBox& box, int& width, int& height);

// The graphics screen on a terminal: the picture above, and below it a band
// of `text_rows` rows for the text of the graphics screen (its prompts and
// messages), the whole centred.
struct GraphicsLayout {
  CellBox picture;
  int band_top = 0;
  int band_rows = 0;
};
// The band always has at least one row, so that the picture never reaches
// the last line (a sixel image there would scroll the screen), and at most
// MaxBandRows. `max_width` x `max_height` (0: none) is the largest picture
// the terminal draws, in pixels: the box is no larger than that.
GraphicsLayout LayOutGraphics(int term_cols, int term_rows, int text_rows, int cell_width,
                              int cell_height, int max_width = 0, int max_height = 0);
int MaxBandRows(int term_rows);

// Rescales colour numbers to width x height. Where several source pixels
// meet in one, the commonest colour other than 0 wins, so that a line one
// pixel wide is not lost; no colours are mixed.
void ScalePixels(const Picture& in, int width, int height, std::vector<uint8_t>& out);

// The CGA colour (0..15) nearest to `c`: for text drawn in a graphics
// colour on a terminal that has the 16 colours.
uint8_t NearestCgaColour(const Rgb& c);

// What the terminal's environment says it can show (TERM, COLORTERM,
// KITTY_WINDOW_ID and the others that chafa's terminal database knows).
struct TerminalTraits {
  bool kitty = false;
  bool sixel = false;
  int colours = 16;  // 16, 256 or 16777216 (direct colour)
};
TerminalTraits TraitsFromEnvironment(char** env);

// The answers to the start-up queries: the primary device attributes
// (CSI c, whose attribute 4 is sixel) and the cell size (CSI 16 t).
struct TerminalReplies {
  bool attributes = false;  // the device attributes came
  bool sixel = false;
  int cell_width = 0;
  int cell_height = 0;
  // The largest sixel image the terminal shows (xterm's XTSMGRAPHICS
  // answer); 0 when it did not say. xterm shows nothing of a larger one.
  int sixel_max_width = 0;
  int sixel_max_height = 0;
};
// The bytes of the queries: the cell size only when asked for; the device
// attributes always, which every terminal answers, so that their answer
// ends the wait.
std::string QueryBytes(bool cell_size);
// The question for a sixel terminal: the largest image it shows, then the
// device attributes again to end the wait. Only for a terminal that said
// it has sixel, since another might take it for a scroll.
std::string SixelLimitQuery();
// Takes the answers out of what the terminal sent; whatever else came
// (keys typed meanwhile) is left in `rest`, in order.
void TakeReplies(const std::string& bytes, TerminalReplies& replies, std::string& rest);
// `option` is the --graphics value (empty: choose). Unless it says
// otherwise: kitty when the environment says so, sixel when the terminal
// or its environment says so, symbols otherwise; each falls back to one
// this build has.
GraphicsForm ChooseGraphicsForm(const std::string& option, const TerminalTraits& traits,
                                const TerminalReplies& replies);

// The encoders: the bytes that draw `picture` in `box`, the cursor
// positioning included. The cursor ends anywhere. 1 when done, else 0 with
// `error` set.
int EncodeSixel(const Picture& picture, const CellBox& box, std::string& out, std::string& error);
// Transmits the picture (PNG at the mode's own size, which the terminal
// scales to the box) and places it.
int EncodeKitty(const Picture& picture, const CellBox& box, std::string& out, std::string& error);
// Places the picture that EncodeKitty sent in another box.
std::string KittyPlace(const CellBox& box);
// Removes the picture: its placements, and with `data` its pixels too.
std::string KittyDelete(bool data);
// `colours` as in TerminalTraits.
int EncodeSymbols(const Picture& picture, const CellBox& box, int colours, std::string& out,
                  std::string& error);
// A cell of the symbol form as sent: its character and its colours as the
// terminal is told them (0xRRGGBB on a direct-colour terminal, else the
// colour's number).
struct SymbolCell {
  uint32_t code = 0;
  int32_t fg = 0;
  int32_t bg = 0;
  bool operator==(const SymbolCell&) const = default;
};
// What the symbol form last drew, so that a frame writes only the cells
// that changed.
struct SymbolCells {
  CellBox box;
  int width = 0;  // the picture's
  int height = 0;
  int colours = 0;
  Rgb palette[16] = {};
  std::vector<uint32_t> dots;  // each cell's 2 x 4 colour numbers, 4 bits each
  std::vector<SymbolCell> cells;
};
// The bytes that bring the box from `last` to `picture` as symbols: every
// cell when `last` is empty or of another box, picture size or `colours`,
// else only those that differ (none when none do). `last` becomes what the
// box shows; empty again when it fails.
int UpdateSymbols(const Picture& picture, const CellBox& box, int colours, SymbolCells& last,
                  std::string& out, std::string& error);

// What the terminal shows now, so that an unchanged frame costs nothing.
struct ShownPicture {
  bool valid = false;       // the picture is on the screen
  bool kitty_data = false;  // the kitty terminal holds the picture's pixels
  GraphicsForm form = GraphicsForm::Text;
  CellBox box;
  Picture picture;
  SymbolCells symbols;  // the symbol form's cells
};
// The bytes that bring the terminal from `shown` to `picture` in `box`:
// none when it shows them already; for kitty, only a new placement when
// just the box changed. `shown` becomes what the terminal will show.
int BuildFrame(GraphicsForm form, const Picture& picture, const CellBox& box, int colours,
               ShownPicture& shown, std::string& out, std::string& error);
// The bytes that take the shown picture off a terminal of term_cols x
// term_rows: blanks written over its box (erasing does not remove sixel
// pixels everywhere) and, for kitty, the deletion of its placement, and
// with `drop_data` of its pixels too. The blanks are written in
// `blank_look`, the SGR of an empty cell of the display, so that they do
// not show the terminal's own background.
std::string ClearPicture(ShownPicture& shown, int term_cols, int term_rows, bool drop_data,
                         const std::string& blank_look);
// The screen was cleared or taken by others: nothing is known to be shown.
void ForgetPicture(ShownPicture& shown);
// The note for a terminal too small for pictures drawn as symbols, shown
// once in the band of the first graphics screen; nullptr when the form or
// the terminal's size needs none.
const char* SmallTerminalNote(GraphicsForm form, int term_cols, int term_rows);
// The size from which symbols pictures need no note.
constexpr int kNoteCols = 160;
constexpr int kNoteRows = 50;

// Where rows of the display's text grid show on the terminal: terminal row
// top + i shows display row rows[i], its columns 0..cols-1 from column left.
struct TextPlacement {
  int top = 0;
  int left = 0;
  int cols = 0;
  std::vector<int> rows;
};
// The smallest terminal that shows the program: a grid of 25 rows loses
// one of them on 24.
constexpr int kLeastCols = 80;
constexpr int kLeastRows = 24;
// A text grid of grid_cols x grid_rows on a terminal of term_cols x
// term_rows, centred. A grid one row taller than the terminal (25 rows on
// 24) leaves one row out (RowLeftOut); a taller one shows its bottom rows
// (a graphics screen's shadow grid: the prompts are there).
TextPlacement PlaceText(int grid_cols, int grid_rows, int term_cols, int term_rows, int keep_row,
                        const std::vector<bool>& blank);
// The row of a grid left out on a terminal one row shorter: never
// `keep_row` (the cursor's; -1 when it is hidden), and a row whose `blank`
// is set (nothing shows in it) when there is one, the last one between the
// first and the last row, so that the menu bar and the bottom line stay;
// else the bottom row, or the top one when the cursor is at the bottom.
int RowLeftOut(int grid_rows, int keep_row, const std::vector<bool>& blank);

// What the terminal shows of the display, to find what a mouse press hits.
struct ShownScreen {
  bool shown = false;     // the display shows at all
  bool graphics = false;  // a graphics mode
  int grid_cols = 0;      // its text grid
  int grid_rows = 0;
  int width = 0;  // its pixels (graphics)
  int height = 0;
  // Text cells: those of a text mode; of a graphics mode, its text band
  // (or all of its grid when no picture is drawn).
  TextPlacement text;
  GraphicsForm form = GraphicsForm::Text;  // the picture's form; Text: none
  CellBox picture;
};
// The point of the display under the centre of terminal cell (col, row):
// in a text mode its cell, in a graphics mode its pixel (for a cell of the
// text band, the pixel at the centre of the text cell it shows). 0 when the
// terminal cell shows nothing of the display.
int DisplayPointAt(const ShownScreen& shown, int col, int row, int& x, int& y);

// The cursor positioning of the encoders (rows and columns from 0).
std::string CursorTo(int row, int col);
