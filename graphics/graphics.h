// Graphics output: the screen types and their line drivers with the shared
// clipper, the pen palette, the plotting layer in page inches (lines, dashed
// lines, pens, the cross), stroke text from the built-in label set, and the
// Hercules character emulation.
#pragma once

#include <cstddef>
#include <cstdint>

// --- screen types and drivers ------------------------------------------------

// The graphics settings (keys scrtype, scrwid, scrpos and egapal of the
// settings table, which points at them).
extern int16_t g_scrtype;   // 0 Automatic, 1 CGA, 2 EGA, 3 Hercules, 4 Olivetti,
                            // 5 VGA, 6 800x600, 7 800x560, 8 800z600
extern double g_scrwid;     // screen plotting width, inches
extern double g_scrpos[2];  // screen plotting origin, inches: x, then y
// The pen colours 1..15 as the ViewColor dialog shows them.
extern char g_egapal[50];
// 1: the Alter screen draws its guides, the baseline, the cap line and the
// cell's widths (setting "guides", 0 by default).
extern int16_t g_guides;
// Puts the graphics settings back to their built-in defaults.
void ResetGraphicsSettings();

// The detected adapter (1 CGA, 2 EGA, 3 Hercules, 5 VGA), used when the
// screen type is 0 (Automatic); set by display detection at start-up.
extern int16_t g_detected_adapter;
// The pen palette: 16 palette registers and the overscan register, from the
// start-up table, as the ViewColor dialog changes it.
extern uint8_t g_pen_palette[17];
// 1 on the four-colour EGA screens (64 KB, or monochrome): pens go through
// the pen map.
extern int16_t g_four_colour_pens;

using LineDriver = void (*)(int16_t x1, int16_t y1, int16_t x2, int16_t y2);

struct GraphicsState {
  int16_t MaxX, MaxY;
  int16_t ClipRect[4];  // left, right, top, bottom (inclusive)
  LineDriver CurrentDriver;
  int16_t PenColor;
  int16_t XorMode;
  int16_t GraphicsTextRow;
  int16_t user_mode;        // BIOS mode of screen type 8; 84 at start
  int16_t user_bottom_row;  // GraphicsTextRow of screen type 8; 24 at start
  double aspect;            // of the screen type in force
};
extern GraphicsState g_graphics;

// One row of the screen-type table (types 1..8).
struct ScreenTypeInfo {
  const char* name;
  int16_t max_x, max_y;
  double aspect;
  int16_t text_row;  // GraphicsTextRow (type 8: the user bottom row)
};
extern const ScreenTypeInfo kScreenTypes[9];  // index 0 unused

// Puts the graphics state, the plot transform, the dash state and the
// Hercules emulation back as at start-up.
void ResetGraphics();
// The effective screen type: scrtype, or the detected adapter for 0.
int EffectiveScreenType();
void StartGraphics();
void SetPalette(const uint8_t* table);
void SetClipRect(int16_t left, int16_t right, int16_t top, int16_t bottom);
// Draws the part of the segment inside ClipRect through CurrentDriver.
void DrawDeviceLine(int16_t x1, int16_t y1, int16_t x2, int16_t y2);
// Cohen-Sutherland on ClipRect: 1 with the end points moved onto it, 0 when
// nothing of the segment is inside.
int ClipLine(int16_t& x1, int16_t& y1, int16_t& x2, int16_t& y2);
int32_t ClipRound(int32_t numerator, int32_t denominator);
// The drivers, for tests.
void CgaLine(int16_t x1, int16_t y1, int16_t x2, int16_t y2);
void EgaLine(int16_t x1, int16_t y1, int16_t x2, int16_t y2);
void HerculesLine(int16_t x1, int16_t y1, int16_t x2, int16_t y2);
void OlivettiLine(int16_t x1, int16_t y1, int16_t x2, int16_t y2);
void PlanarLine80(int16_t x1, int16_t y1, int16_t x2, int16_t y2);
void PlanarLine100(int16_t x1, int16_t y1, int16_t x2, int16_t y2);
// The text row messages use on a graphics screen (for the message layer).
int GraphicsMessageRow();

// --- plotting layer ---------------------------------------------------------------

struct PlotTransform {
  double PixelsPerInchX, PixelsPerInchY;
  double OffsetX, OffsetY;
};
extern PlotTransform g_plot;
// From MaxX, MaxY, the aspect factor and the settings scrwid and scrpos.
void ComputePlotTransform();
int16_t ToDevice(double v);
void MoveTo(double x, double y);
void DrawTo(double x, double y);
void DashStart(double x, double y, double dash);
void DashTo(double x, double y);
void SetPen(int pen);
void DrawCross(int16_t column, int16_t row);
// The current point, device column and row.
void CurrentPoint(int16_t& column, int16_t& row);

// --- stroke text -------------------------------------------------------------------

struct LabelGlyph {
  int8_t left, right;
  uint8_t count;
  const uint8_t* records;  // count x 3 bytes: x, y, op
};
void SelectLabelSet(const char* name);
const LabelGlyph* FindLabelSymbol(int8_t code);
void DrawText(double x, double y, double height, double angle, const char* text);
// Fixed-point, as "%.*lf"; at most capacity - 1 characters. Returns the
// number of characters written.
int FormatNumber(char* text, int decimals, double value, size_t capacity = 32);

// --- Hercules character emulation ------------------------------------------------

void InstallHerculesText();
int HerculesTextInstalled();

// --- state resets of the screen-type, plotting and Hercules files ----------------

// The plot transform, the current point and the dash state, as at start-up.
void ResetPlot();
// Removes the handler if it is still in place and forgets its state.
void ResetHerculesText();

// --- the built-in label set ---------------------------------------------------------

// "DEFAULT.SYM", by character code; an entry without records has no glyph.
// Generated at build time from graphics/label_set.txt.
extern const LabelGlyph LabelSet[128];
