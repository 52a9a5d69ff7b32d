// The symbol frame: the values shared by the View and Alter screens (data
// window, grid counts, page length of a data unit, page size, dash length)
// and everything drawn in the frame's data coordinates: the border with its
// tics and labels, the dashed grid, the symbol with its point markers, single
// segments, the width box of the overview page and the editor's cursor cross.
#pragma once

#include <cstdint>

struct FrameState {
  // The data window, in grid units: for the enlarged view the box that
  // SymbolExtent gives for the symbol.
  double xmin, xmax, ymin, ymax;
  // Unit steps plus one along x and y (xmax - xmin + 1, ymax - ymin + 1).
  int16_t columns, rows;
  // Page inches of one data unit, set by the caller.
  double unit_x, unit_y;
  // Page size of the frame: (columns - 1) x unit_x, (rows - 1) x unit_y.
  double page_width, page_height;
  // Page inches of one data unit for symbol points, set by SetFrameScale.
  double scale_x, scale_y;
  // Dash and gap length of DrawFrameDashedLine.
  double dash_length;
};
extern FrameState g_frame;

// Pens and the fixed sizes of the frame.
constexpr int kFrameColour = 1;
constexpr int kLabelColour = 1;
constexpr int kSymbolColour = 10;
constexpr int kGridColour = 1;
constexpr double kLabelHeight = 0.2;
constexpr double kTicLength = 0.1;
constexpr double kStartDashLength = 0.08;

// Puts the frame values back as at start-up.
void ResetFrame();
// The data window and grid counts of the enlarged view of `code`: its
// SymbolExtent.
void SetFrameFromExtent(int code);

// Border, tics and labels. 0 when done (also after "Too many tics"), or the
// key that cut the drawing short.
int DrawFrame(int columns, int rows, double page_width, double page_height, double unit_x,
              double unit_y);
// One edge's tics and labels; the coordinate along the edge comes first.
void DrawTicsAlongX(double x0, double y0, int n, double data_step, double page_step,
                    double tic_length);
void DrawTicsAlongY(double y0, double x0, int n, double data_step, double page_step,
                    double tic_length);
// The dashed grid every two units. `a` and `b` are columns - 1 and rows - 1.
// 0 when done, or the key that cut the drawing short.
int DrawGrid(int a, int b, double unit_x, double unit_y, double page_width, double page_height);
void SetFrameScale();
// Sets the frame scale, draws the symbol and a marker on each record. 0.
int DrawSymbolWithMarkers(int code);
// The symbol's strokes with the frame scale as it stands. 0.
int DrawSymbolStrokes(int code);
// Data points to page: the frame's lower left corner is the page origin.
double FramePageX(double x);
double FramePageY(double y);
void DrawPointMarker(int x, int y);
void DrawFrameLine(int x1, int y1, int x2, int y2);
void DrawFrameDashedLine(int x1, int y1, int x2, int y2);
void DrawWidthBox(int code);
// The guides of the Alter screen in their own colour: the baseline (y 0)
// and the cap line (y 21) across the frame, the left and right widths up
// it.
constexpr int kGuideColour = 3;
constexpr int kCapLine = 21;
void DrawGuides(int code);
// The editor's cross at the page point (i x unit_x, j x unit_y).
void DrawCursorCross(int16_t i, int16_t j);
