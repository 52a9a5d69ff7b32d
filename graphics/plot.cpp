// The plotting layer: page inches (x right, y up) to device pixels of the
// current mode, the current point, solid and dashed lines, pens and the
// cross of the editor's cursor. Clipping is left to the drivers; this layer
// only keeps the device values it hands them within 16 bits.
#include <cmath>

#include "graphics/graphics.h"

PlotTransform g_plot;

namespace {

constexpr double kDeviceLimit = 32768.0;
constexpr int16_t kFarOff = 16000;

// The four-colour EGA screens have colour values 0, 3, 12 and 15 only.
constexpr int16_t kPenMap[16] = {0, 3, 12, 15, 3, 12, 15, 3, 12, 15, 3, 12, 15, 3, 12, 15};

struct PlotState {
  int16_t column, row;  // the current point
  // Dashed lines carry their pattern from one DashTo to the next.
  double dash_x, dash_y;
  double unit_x, unit_y;
  double dash_length;
  double length_left;
  bool drawing;
};
PlotState g_state;

int16_t DeviceColumn(double x) {
  return ToDevice(x * g_plot.PixelsPerInchX - g_plot.OffsetX);
}

int16_t DeviceRow(double y) {
  return ToDevice(g_plot.OffsetY - y * g_plot.PixelsPerInchY);
}

// One dash or gap of `piece` inches from the dash position.
void DashPiece(double piece) {
  if (g_state.drawing) MoveTo(g_state.dash_x, g_state.dash_y);
  g_state.dash_x += piece * g_state.unit_x;
  g_state.dash_y += piece * g_state.unit_y;
  if (g_state.drawing) DrawTo(g_state.dash_x, g_state.dash_y);
}

}  // namespace

void ResetPlot() {
  g_plot = PlotTransform{};
  g_state = PlotState{};
}

void ComputePlotTransform() {
  g_plot.PixelsPerInchX = g_graphics.MaxX / g_scrwid;
  g_plot.PixelsPerInchY = g_plot.PixelsPerInchX * g_graphics.aspect;
  g_plot.OffsetX = g_scrpos[0] * g_plot.PixelsPerInchX;
  g_plot.OffsetY = g_scrpos[1] * g_plot.PixelsPerInchY + g_graphics.MaxY;
}

int16_t ToDevice(double v) {
  // Anything beyond 16 bits, not a number included, lands far off the
  // screen, where the clipper cuts it.
  if (std::fabs(v) < kDeviceLimit) return static_cast<int16_t>(std::trunc(v));
  return v > 0 ? kFarOff : static_cast<int16_t>(-kFarOff);
}

void MoveTo(double x, double y) {
  g_state.column = DeviceColumn(x);
  g_state.row = DeviceRow(y);
}

void DrawTo(double x, double y) {
  int16_t column = DeviceColumn(x);
  int16_t row = DeviceRow(y);
  DrawDeviceLine(g_state.column, g_state.row, column, row);
  g_state.column = column;
  g_state.row = row;
}

void DashStart(double x, double y, double dash) {
  g_state.dash_x = x;
  g_state.dash_y = y;
  g_state.dash_length = dash;
  g_state.length_left = dash;
  g_state.drawing = true;
}

void DashTo(double x, double y) {
  double dx = x - g_state.dash_x;
  double dy = y - g_state.dash_y;
  double length = std::sqrt(dx * dx + dy * dy);
  // An endless line would never run out of dashes.
  if (!(length > 0) || !std::isfinite(length)) return;
  g_state.unit_x = dx / length;
  g_state.unit_y = dy / length;
  // Dashes of no length would never get along the line: it is drawn solid.
  if (!(g_state.dash_length > 0)) {
    bool drawing = g_state.drawing;
    g_state.drawing = true;
    DashPiece(length);
    g_state.drawing = drawing;
    return;
  }
  while (length > 0) {
    if (length >= g_state.length_left) {
      double piece = g_state.length_left;
      DashPiece(piece);
      g_state.drawing = !g_state.drawing;
      length -= piece;
      g_state.length_left = g_state.dash_length;
    } else {
      g_state.length_left -= length;
      DashPiece(length);
      return;
    }
  }
}

void SetPen(int pen) {
  int index = pen & 15;
  g_graphics.PenColor = g_four_colour_pens ? kPenMap[index] : static_cast<int16_t>(index);
}

void DrawCross(int16_t column, int16_t row) {
  DrawDeviceLine(column, static_cast<int16_t>(row - 5), column, static_cast<int16_t>(row + 5));
  DrawDeviceLine(static_cast<int16_t>(column - 12), row, static_cast<int16_t>(column + 12), row);
}

void CurrentPoint(int16_t& column, int16_t& row) {
  column = g_state.column;
  row = g_state.row;
}
