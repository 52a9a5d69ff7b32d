// The View screen, the overview page of 32 symbols with their width boxes
// and row labels, the enlarged view of one symbol in its labelled frame, and
// the steps that take the program into a graphics screen and back to the
// text screen exactly as it was.
#include "editor/view.h"

#include <cstdio>

#include "editor/frame.h"
#include "graphics/graphics.h"
#include "screen/keyboard.h"
#include "screen/text_screen.h"
#include "symset/symbol_set.h"
#include "ui/ui.h"

namespace {

// The longer side of an enlarged symbol, and 4.5 overview cells, in inches.
constexpr double kDrawingSize = 7.0;
constexpr double kOverviewUnit = kDrawingSize / 4.5;
constexpr int kPageSymbols = 32;
constexpr int kFirstPage = 32;
constexpr int kLastPage = 96;
constexpr int kRowSymbols = 8;
constexpr int kPageRows = 4;
constexpr double kRowLabelHeight = 0.25;
constexpr int kCodeAttr = 7;

// The BIOS-output choice in force before the graphics screen was entered.
int16_t g_saved_bios = 0;

bool StepsUp(int key) {
  return key == KEY_PGDN || key == '+' || key == '=';
}

bool StepsDown(int key) {
  return key == KEY_PGUP || key == '-';
}

}  // namespace

int EnterGraphicsScreen() {
  SaveCursor();
  if (!SAVESCREEN()) return 0;
  g_messages.graphics_screen = 1;
  StartGraphics();
  // Only the BIOS can put characters on a graphics screen.
  g_saved_bios = g_screen.bios;
  g_screen.bios = 1;
  return 1;
}

void LeaveGraphicsScreen() {
  SetVideoMode(g_screen.text_mode);
  g_messages.graphics_screen = 0;
  g_screen.bios = g_saved_bios;
  HideCursor();
  RESTORESCREEN();
  RestoreCursor();
}

int ViewSymbols(int first) {
  if (!EnterGraphicsScreen()) return 0;
  for (;;) {
    ShowSymbolPage(first);
    // Hot keys stay off: F1 to F5 end this screen like any other key.
    int key = ReadKey();
    if (StepsUp(key)) {
      first += kPageSymbols;
      if (first > kLastPage) first = kFirstPage;
    } else if (StepsDown(key)) {
      first -= kPageSymbols;
      if (first < kFirstPage) first = kLastPage;
    } else {
      break;
    }
    StartGraphics();
  }
  LeaveGraphicsScreen();
  return 1;
}

int ShowSymbolPage(int first) {
  g_frame.columns = 9;
  g_frame.rows = 5;
  g_frame.xmin = 0;
  g_frame.xmax = 320;
  g_frame.ymin = 0;
  g_frame.ymax = 160;
  g_frame.unit_x = kOverviewUnit;
  g_frame.unit_y = kOverviewUnit;
  g_frame.page_width = 8 * kOverviewUnit;
  g_frame.page_height = 4 * kOverviewUnit;
  SetFrameScale();

  for (int r = 0; r < kPageRows; ++r) {
    // Each row and column only shifts the data window, so the symbol of
    // row r, column j has its origin at ((j + 0.25) x unit, (3.25 - r) x unit).
    g_frame.ymin = 40.0 * r - 130;
    g_frame.ymax = 40.0 * r + 30;
    g_frame.xmin = -10;
    g_frame.xmax = 310;
    int row_first = first + kRowSymbols * r;
    char text[16];
    SetPen(kFrameColour);
    std::snprintf(text, sizeof text, "%d-", row_first);
    DrawText((g_frame.xmin - 10) * g_frame.scale_x, (15 - g_frame.ymin) * g_frame.scale_y,
             kRowLabelHeight, 0, text);
    std::snprintf(text, sizeof text, "%d", row_first + kRowSymbols - 1);
    DrawText((g_frame.xmin - 2) * g_frame.scale_x, (5 - g_frame.ymin) * g_frame.scale_y,
             kRowLabelHeight, 0, text);
    for (int j = 0; j < kRowSymbols; ++j) {
      int code = row_first + j;
      g_frame.xmin = -10.0 - 40 * j;
      g_frame.xmax = 310.0 - 40 * j;
      DrawWidthBox(code);
      DrawSymbolStrokes(code);
    }
  }

  PrintAt(0, 0, co3, "Symbols %d to %d", first, first + kPageSymbols - 1);
  PrintAt(g_graphics.GraphicsTextRow, 0, co3, "Press + or - for the next set of 32 symbols");
  return 1;
}

int ShowSymbolLarge(int& code, bool guides) {
  int a = g_frame.columns - 1;
  int b = g_frame.rows - 1;
  double dx = g_frame.xmax - g_frame.xmin;
  double dy = g_frame.ymax - g_frame.ymin;
  // Equal page lengths per data unit, the longer side kDrawingSize long.
  if (dx >= dy) {
    g_frame.unit_x = kDrawingSize / a;
    g_frame.unit_y = (dy / b) * g_frame.unit_x / (dx / a);
  } else {
    g_frame.unit_y = kDrawingSize / b;
    g_frame.unit_x = (dx / a) * g_frame.unit_y / (dy / b);
  }
  g_frame.page_width = a * g_frame.unit_x;
  g_frame.page_height = b * g_frame.unit_y;

  PrintAt(g_graphics.GraphicsTextRow, 0, kCodeAttr, "%3d", code);

  int key = DrawFrame(g_frame.columns, g_frame.rows, g_frame.page_width, g_frame.page_height,
                      g_frame.unit_x, g_frame.unit_y);
  if (key == 0) {
    key = DrawGrid(a, b, g_frame.unit_x, g_frame.unit_y, g_frame.page_width, g_frame.page_height);
  }
  if (key == 0) {
    if (guides) DrawGuides(code);
    DrawSymbolWithMarkers(code);
    return 1;
  }
  if (StepsUp(key)) {
    if (code < kLastSymbol) ++code;
  } else if (StepsDown(key)) {
    if (code > kFirstSymbol) --code;
  }
  return 0;
}
