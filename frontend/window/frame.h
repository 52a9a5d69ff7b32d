// The window's picture of the emulated display: text modes drawn in the 9 x
// 16 font with the attribute colours and the cursor, graphics modes as their
// pixels in the adapter's colours; and where that picture goes in a window.
// Nothing here needs a window, so tests and benchmarks build frames alone.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "pc/host.h"

// What the display shows, taken from the machine at one moment, so that
// the picture can be made from it later and elsewhere (the window's own
// thread), in either half of the blinking.
struct DisplayCapture {
  DisplayKind kind = DisplayKind::Blank;
  int width = 0;  // the picture's pixels
  int height = 0;
  // Text: the cells (character low, attribute high), the look of each
  // attribute, and the cursor's place and scan lines when it shows.
  int cols = 0;
  int rows = 0;
  std::vector<uint16_t> cells;
  struct Look {
    uint32_t fg, bg;  // 0x00RRGGBB
    bool blink, underline;
  };
  Look looks[256] = {};
  bool cursor = false;
  int cursor_row = 0, cursor_col = 0, cursor_first = 0, cursor_last = 0;
  // Graphics: the colour number of each pixel and the colours of the numbers.
  std::vector<uint8_t> pixels;
  uint32_t colours[256] = {};
};

void CaptureDisplay(DisplayCapture& capture);
// 1 when both give the same pictures.
int SameCapture(const DisplayCapture& a, const DisplayCapture& b);
// Whether the picture changes with the cursor's blinking, and with that of
// the characters.
bool CursorBlinks(const DisplayCapture& capture);
bool CharactersBlink(const DisplayCapture& capture);

// Which half of the blinking the frame shows.
struct FramePhase {
  bool cursor_on = true;  // the cursor is drawn
  bool blink_on = true;   // blinking characters show their glyphs
};

struct WindowFrame {
  int width = 0;
  int height = 0;
  std::vector<uint32_t> pixels;  // 0x00RRGGBB, row by row
};

inline uint32_t PackRgb(uint8_t r, uint8_t g, uint8_t b) {
  return static_cast<uint32_t>(r) << 16 | static_cast<uint32_t>(g) << 8 | b;
}

// The picture of a capture: text modes at 9 x 16 pixels a cell, graphics
// modes at their own resolution, a blank display black at its size.
void BuildFrame(const DisplayCapture& capture, const FramePhase& phase, WindowFrame& frame);
// The display as it is now (a capture, then its picture).
void BuildWindowFrame(const FramePhase& phase, WindowFrame& frame);

// The scan lines (0..15 of the 16-line cell) that the BIOS cursor shape
// covers. Shapes whose end line is below 8 count in the 8-line cells of a
// colour adapter and monochrome ones in the 14-line cells of the MDA; they
// are stretched to the cell as the VGA's cursor emulation does, keeping a
// two-line cursor two lines thick at the bottom. 1 with the lines, 0 when
// the shape shows no cursor (hidden, or the start below the end).
int CursorScanLines(uint16_t shape, bool mono, int& first, int& last);

// The frame as 3 bytes a pixel, for PNG files.
void FrameRgb(const WindowFrame& frame, std::vector<uint8_t>& rgb);
// 1 when written, else 0 with `error` set.
int WriteFramePng(const WindowFrame& frame, const std::string& path, std::string& error);

// Where a frame goes in a window of window_w x window_h pixels: in the 4:3
// shape of a monitor, at least the frame's own size on either axis (640 x
// 350 shows as 640 x 480, 720 x 400 as 720 x 540), times the largest whole
// number that fits, centred; a window too small for that gets the largest
// 4:3 rectangle that fits.
struct ScreenRect {
  int x, y, w, h;
};
ScreenRect MonitorRect(int frame_w, int frame_h, int window_w, int window_h);

// The window's size at start, on a desktop whose usable area is area_w x
// area_h and whose window manager puts decor_w x decor_h of decorations
// around a window (negative when it does not say: then a small margin is
// kept free). The largest whole multiple of a picture the program shows
// (640 x 480 graphics, 720 x 540 text) that fits, and 720 x 540, the text
// screen at 1:1, when nothing larger fits.
struct WindowSize {
  int w, h;
};
WindowSize StartWindowSize(int area_w, int area_h, int decor_w, int decor_h);

// Where a press at (x, y) of a window of window_w x window_h pixels falls
// on the capture's picture, placed there by MonitorRect: 1 with the
// display's pixel in a graphics mode or its cell (column, row) in a text
// mode in at_x, at_y; 0 outside the picture and on a blank display.
int PictureSpot(const DisplayCapture& capture, int window_w, int window_h, int x, int y, int& at_x,
                int& at_y);
