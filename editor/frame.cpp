// The symbol frame: border, tics every grid unit with a label on every second
// one, the dashed grid every two units, the symbol with its point markers,
// single segments in data coordinates, the width box of the overview page
// and the editor's cursor cross. Everything is drawn through the plotting
// layer in page inches; the frame's lower left corner is the page origin.
#include "editor/frame.h"

#include <cmath>
#include <cstring>

#include "graphics/graphics.h"
#include "screen/keyboard.h"
#include "symset/symbol_set.h"
#include "ui/ui.h"

FrameState g_frame;

namespace {

constexpr double kTicCountRounding = 1.0001;
constexpr double kGridSpacingUnits = 2.0;
constexpr double kDashesPerSpacing = 6.0;
constexpr double kVerticalGridTolerance = 1e-05;
constexpr double kHorizontalGridTolerance = 0.0001;
constexpr double kMarkerHalfSize = 0.05;
constexpr double kWidthBoxTop = 22.0;
constexpr int kLabelEvery = 2;

// Labels are whole numbers of at most a few characters; the room guards
// against a window that is not.
constexpr size_t kLabelRoom = 32;

// The label of tic t along an axis that starts at `first`.
int TicLabel(char* text, double first, int t, double data_step) {
  return FormatNumber(text, 0, first + t * data_step, kLabelRoom);
}

// Truncation toward zero into 16 bits, held inside the range so that a far
// point cannot overflow the conversion.
int16_t TruncateToDevice(double v) {
  if (!(v > -32768.0)) return -32768;
  if (v > 32767.0) return 32767;
  return static_cast<int16_t>(v);
}

}  // namespace

void ResetFrame() {
  g_frame = FrameState{};
  g_frame.dash_length = kStartDashLength;
}

void SetFrameFromExtent(int code) {
  SymbolExtent extent(code);
  g_frame.xmin = extent.xmin;
  g_frame.xmax = extent.xmax;
  g_frame.ymin = extent.ymin;
  g_frame.ymax = extent.ymax;
  g_frame.columns = extent.columns;
  g_frame.rows = extent.rows;
}

int DrawFrame(int columns, int rows, double page_width, double page_height, double unit_x,
              double unit_y) {
  SetPen(kFrameColour);
  MoveTo(0, 0);
  DrawTo(0, page_height);
  DrawTo(page_width, page_height);
  DrawTo(page_width, 0);
  DrawTo(0, 0);

  double span_x = g_frame.xmax - g_frame.xmin;
  double span_y = g_frame.ymax - g_frame.ymin;
  double data_step_x = span_x / (columns - 1);
  double data_step_y = span_y / (rows - 1);
  // One tic per grid line; a window whose left end lies right of its right
  // end (an empty symbol with left > right) has none.
  double count_x = span_x / data_step_x + kTicCountRounding;
  double count_y = span_y / data_step_y + kTicCountRounding;
  if (!(count_x >= 1.0) || !(count_y >= 1.0)) return ERRMSG("Too many tics");
  int tics_x = static_cast<int>(count_x);
  int tics_y = static_cast<int>(count_y);
  double page_step_x = data_step_x * unit_x / (span_x / (columns - 1));
  double page_step_y = data_step_y * unit_y / (span_y / (rows - 1));

  SetPen(kLabelColour);
  SelectLabelSet("DEFAULT.SYM");
  int key;
  if ((key = PollKey()) != 0) return key;
  DrawTicsAlongY(0, 0, tics_y, data_step_y, page_step_y, kTicLength);
  if ((key = PollKey()) != 0) return key;
  DrawTicsAlongY(0, page_width, tics_y, data_step_y, page_step_y, -kTicLength);
  if ((key = PollKey()) != 0) return key;
  DrawTicsAlongX(0, page_height, tics_x, data_step_x, page_step_x, -kTicLength);
  if ((key = PollKey()) != 0) return key;
  DrawTicsAlongX(0, 0, tics_x, data_step_x, page_step_x, kTicLength);
  return 0;
}

void DrawTicsAlongX(double x0, double y0, int n, double data_step, double page_step,
                    double tic_length) {
  char text[kLabelRoom];
  for (int t = 0; t < n; ++t) {
    double x = x0 + t * page_step;
    MoveTo(x, y0);
    DrawTo(x, y0 + tic_length);
    if (t % kLabelEvery != 0) continue;
    int length = TicLabel(text, g_frame.xmin, t, data_step);
    double label_x = x - length * kLabelHeight / 2;
    // Bottom labels hang below the frame, top labels stand on it.
    double label_y = y0 - tic_length;
    if (tic_length > 0) label_y -= kLabelHeight;
    SetPen(kLabelColour);
    DrawText(label_x, label_y, kLabelHeight, 0, text);
    SetPen(kFrameColour);
  }
}

void DrawTicsAlongY(double y0, double x0, int n, double data_step, double page_step,
                    double tic_length) {
  char text[kLabelRoom];
  for (int t = 0; t < n; ++t) {
    double y = y0 + t * page_step;
    MoveTo(x0, y);
    DrawTo(x0 + tic_length, y);
    if (t % kLabelEvery != 0) continue;
    int length = TicLabel(text, g_frame.ymin, t, data_step);
    double label_y = y - kLabelHeight / 2;
    // Left labels end short of the frame, right labels begin past it.
    double label_x = x0 - tic_length;
    if (tic_length > 0) label_x -= length * kLabelHeight;
    SetPen(kLabelColour);
    DrawText(label_x, label_y, kLabelHeight, 0, text);
    SetPen(kFrameColour);
  }
}

int DrawGrid(int a, int b, double unit_x, double unit_y, double page_width, double page_height) {
  SetPen(kGridColour);
  double span_x = g_frame.xmax - g_frame.xmin;
  double spacing_x = kGridSpacingUnits * (unit_x / (span_x / a)) * span_x / a;
  double dash_x = spacing_x / kDashesPerSpacing;
  g_frame.dash_length = dash_x;
  for (int k = 1;; ++k) {
    double x = k * spacing_x;
    if (!(page_width - kVerticalGridTolerance > x)) break;
    int key = PollKey();
    if (key != 0) return key;
    if (dash_x == 0) {
      MoveTo(x, 0);
      DrawTo(x, page_height);
    } else {
      DashStart(x, 0, dash_x);
      DashTo(x, page_height);
    }
  }

  SetPen(kGridColour);
  double span_y = g_frame.ymax - g_frame.ymin;
  double spacing_y = kGridSpacingUnits * (unit_y / (span_y / b)) * span_y / b;
  double dash_y = spacing_y / kDashesPerSpacing;
  if (dash_y < g_frame.dash_length) g_frame.dash_length = dash_y;
  for (int k = 1;; ++k) {
    double y = k * spacing_y;
    if (!(page_height - kHorizontalGridTolerance > y)) break;
    int key = PollKey();
    if (key != 0) return key;
    if (dash_y == 0) {
      MoveTo(0, y);
      DrawTo(page_width, y);
    } else {
      DashStart(0, y, dash_y);
      DashTo(page_width, y);
    }
  }
  return 0;
}

void SetFrameScale() {
  g_frame.scale_x = g_frame.unit_x / ((g_frame.xmax - g_frame.xmin) / (g_frame.columns - 1));
  g_frame.scale_y = g_frame.unit_y / ((g_frame.ymax - g_frame.ymin) / (g_frame.rows - 1));
}

double FramePageX(double x) {
  return (x - g_frame.xmin) * g_frame.scale_x;
}

double FramePageY(double y) {
  return (y - g_frame.ymin) * g_frame.scale_y;
}

int DrawSymbolWithMarkers(int code) {
  SetFrameScale();
  DrawSymbolStrokes(code);
  const SymbolSlot& slot = g_symbols.slots[code & 127];
  if (!slot.records) return 0;
  for (int k = 0; k < slot.count; ++k) {
    DrawPointMarker(slot.records[k].x, slot.records[k].y);
  }
  return 0;
}

int DrawSymbolStrokes(int code) {
  const SymbolSlot& slot = g_symbols.slots[code & 127];
  SetPen(kSymbolColour);
  // A first record that draws starts its line at the left width on the
  // baseline.
  MoveTo(FramePageX(slot.left), FramePageY(0));
  if (!slot.records) return 0;
  for (int k = 0; k < slot.count; ++k) {
    const SymbolRecord& record = slot.records[k];
    if (record.op == OP_DRAW) {
      DrawTo(FramePageX(record.x), FramePageY(record.y));
    } else if (record.op == OP_MOVE) {
      MoveTo(FramePageX(record.x), FramePageY(record.y));
    }
  }
  return 0;
}

void DrawPointMarker(int x, int y) {
  double px = FramePageX(x);
  double py = FramePageY(y);
  MoveTo(px + kMarkerHalfSize, py + kMarkerHalfSize);
  DrawTo(px - kMarkerHalfSize, py - kMarkerHalfSize);
  MoveTo(px + kMarkerHalfSize, py - kMarkerHalfSize);
  DrawTo(px - kMarkerHalfSize, py + kMarkerHalfSize);
}

void DrawFrameLine(int x1, int y1, int x2, int y2) {
  MoveTo(FramePageX(x1), FramePageY(y1));
  DrawTo(FramePageX(x2), FramePageY(y2));
}

void DrawFrameDashedLine(int x1, int y1, int x2, int y2) {
  DashStart(FramePageX(x1), FramePageY(y1), g_frame.dash_length);
  DashTo(FramePageX(x2), FramePageY(y2));
}

void DrawWidthBox(int code) {
  const SymbolSlot& slot = g_symbols.slots[code & 127];
  SetPen(kFrameColour);
  MoveTo(FramePageX(slot.left), FramePageY(0));
  DrawTo(FramePageX(slot.left), FramePageY(kWidthBoxTop));
  DrawTo(FramePageX(slot.right), FramePageY(kWidthBoxTop));
  DrawTo(FramePageX(slot.right), FramePageY(0));
  DrawTo(FramePageX(slot.left), FramePageY(0));
}

void DrawGuides(int code) {
  const SymbolSlot& slot = g_symbols.slots[code & 127];
  SetFrameScale();
  SetPen(kGuideColour);
  for (double y : {0.0, static_cast<double>(kCapLine)}) {
    MoveTo(FramePageX(g_frame.xmin), FramePageY(y));
    DrawTo(FramePageX(g_frame.xmax), FramePageY(y));
  }
  for (int x : {static_cast<int>(slot.left), static_cast<int>(slot.right)}) {
    MoveTo(FramePageX(x), FramePageY(g_frame.ymin));
    DrawTo(FramePageX(x), FramePageY(g_frame.ymax));
  }
}

void DrawCursorCross(int16_t i, int16_t j) {
  // The plot transform without the clamp of ToDevice: the cross may stand
  // off the screen and is clipped there.
  int16_t column = TruncateToDevice(i * g_frame.unit_x * g_plot.PixelsPerInchX - g_plot.OffsetX);
  int16_t row = TruncateToDevice(g_plot.OffsetY - j * g_frame.unit_y * g_plot.PixelsPerInchY);
  DrawCross(column, row);
}
