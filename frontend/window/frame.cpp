// The window's frame build: the emulated display captured (cells and the
// looks of their attributes, or pixels and their colours), the capture
// turned into 32-bit pixels, the monitor-shaped place of the picture in a
// window, the window's size at start and where a press falls on the picture.
//
// Text: each cell is its glyph of the 9 x 16 font in the attribute's colours
// (TextCellLook: the palette registers, the blink bit, the monochrome
// rules); blinking glyphs and the cursor show only in their visible half;
// monochrome underline sits on the cell's last line, where the VGA's mode 7
// puts it; the cursor takes the colour of the glyph under it, as on the VGA.
#include "frontend/window/frame.h"

#include <algorithm>
#include <cstring>

#include "frontend/png_writer.h"
#include "frontend/window/font.h"

namespace {

// Counted from 0, so this is the bottom line of a cell of kGlyphHeight lines; a change of the
// glyph height has to move it too.
constexpr int kUnderlineLine = 15;

uint32_t Pack(const Rgb& c) {
  return PackRgb(c.r, c.g, c.b);
}

// Assign overwrites old pixels as well as new ones, so a frame reused from an earlier build keeps
// nothing of its picture.
void Fill(WindowFrame& frame, int width, int height, uint32_t colour) {
  frame.width = width;
  frame.height = height;
  frame.pixels.assign(static_cast<size_t>(width) * static_cast<size_t>(height), colour);
}

void CaptureText(const DisplayView& view, DisplayCapture& capture) {
  capture.cols = view.cols;
  capture.rows = view.rows;
  capture.width = view.cols * kGlyphWidth;
  capture.height = view.rows * kGlyphHeight;
  // One 16-bit cell for each position, row by row: the attribute is in the high byte and the
  // character in the low byte, as BuildText takes them apart.
  capture.cells.resize(static_cast<size_t>(view.cols) * static_cast<size_t>(view.rows));
  for (int row = 0; row < view.rows; ++row) {
    for (int col = 0; col < view.cols; ++col) {
      capture.cells[static_cast<size_t>(row * view.cols + col)] = DisplayCell(row, col);
    }
  }
  // The looks of all 256 attributes are resolved once here, so that building needs only a table
  // lookup for each cell and a change of colours shows up in SameCapture even when no cell
  // changed.
  for (int attribute = 0; attribute < 256; ++attribute) {
    CellLook look = TextCellLook(static_cast<uint8_t>(attribute));
    capture.looks[attribute] =
        DisplayCapture::Look{Pack(look.fg_rgb), Pack(look.bg_rgb), look.blink, look.underline};
  }
  // The tests run left to right, so the scan lines are worked out only for a cursor that is inside
  // the grid. BuildText indexes the cells with this position and does not check it again.
  capture.cursor =
      !view.cursor_hidden && view.cursor_row >= 0 && view.cursor_row < view.rows &&
      view.cursor_col >= 0 && view.cursor_col < view.cols &&
      CursorScanLines(view.cursor_shape, view.mono, capture.cursor_first, capture.cursor_last);
  // A cursor that does not show gets zeros throughout, because SameCapture compares these fields
  // even then; otherwise a hidden cursor that moves would count as a new picture. CursorScanLines
  // may also have written a range before it returned 0.
  capture.cursor_row = capture.cursor ? view.cursor_row : 0;
  capture.cursor_col = capture.cursor ? view.cursor_col : 0;
  if (!capture.cursor) capture.cursor_first = capture.cursor_last = 0;
}

void CaptureGraphics(const DisplayView& view, DisplayCapture& capture) {
  DisplayPixels(capture.pixels);
  // BuildFrame sizes the frame by width and height but fills it by the pixel count, so the two
  // must agree. If they don't, the capture becomes a blank one of at least 1 x 1.
  if (view.width <= 0 || view.height <= 0 ||
      capture.pixels.size() != static_cast<size_t>(view.width) * static_cast<size_t>(view.height)) {
    capture.kind = DisplayKind::Blank;
    capture.pixels.clear();
    capture.width = std::max(view.width, 1);
    capture.height = std::max(view.height, 1);
    return;
  }
  capture.width = view.width;
  capture.height = view.height;
  // The captured pixels are indexes into this table, so a palette change alone alters the colours
  // and leaves the pixels equal.
  for (int c = 0; c < 256; ++c) capture.colours[c] = Pack(DisplayColour(static_cast<uint8_t>(c)));
}

void BuildText(const DisplayCapture& capture, const FramePhase& phase, WindowFrame& frame) {
  frame.width = capture.width;
  frame.height = capture.height;
  // The old contents need no clearing: the width and height are whole cells, and the loops below
  // write each pixel of each cell.
  frame.pixels.resize(static_cast<size_t>(frame.width) * static_cast<size_t>(frame.height));
  size_t stride = static_cast<size_t>(frame.width);
  for (int row = 0; row < capture.rows; ++row) {
    for (int col = 0; col < capture.cols; ++col) {
      uint16_t cell = capture.cells[static_cast<size_t>(row * capture.cols + col)];
      const DisplayCapture::Look& look = capture.looks[cell >> 8];
      bool hidden = look.blink && !phase.blink_on;
      const uint16_t* glyph = WindowGlyph(static_cast<uint8_t>(cell & 0xFF));
      uint32_t* top = frame.pixels.data() + static_cast<size_t>(row) * kGlyphHeight * stride +
                      static_cast<size_t>(col) * kGlyphWidth;
      for (int y = 0; y < kGlyphHeight; ++y) {
        uint16_t bits = hidden ? 0 : glyph[y];
        // All nine bits are set, so the underline joins across cells. It blinks away together with
        // its glyph.
        if (look.underline && y == kUnderlineLine && !hidden) bits = 0x1FF;
        uint32_t* out = top + static_cast<size_t>(y) * stride;
        // Bit 8 is the leftmost pixel, so x = 0 shifts by 8 and x = 8 by 0.
        for (int x = 0; x < kGlyphWidth; ++x) out[x] = (bits >> (8 - x)) & 1 ? look.fg : look.bg;
      }
    }
  }
  // The cursor is drawn after the cells because it covers the glyph's lines. It has its own phase,
  // so it can show while blinking text is hidden.
  if (!capture.cursor || !phase.cursor_on) return;
  uint16_t cell =
      capture.cells[static_cast<size_t>(capture.cursor_row * capture.cols + capture.cursor_col)];
  uint32_t colour = capture.looks[cell >> 8].fg;
  for (int y = capture.cursor_first; y <= capture.cursor_last; ++y) {
    uint32_t* out = frame.pixels.data() +
                    static_cast<size_t>(capture.cursor_row * kGlyphHeight + y) * stride +
                    static_cast<size_t>(capture.cursor_col) * kGlyphWidth;
    std::fill(out, out + kGlyphWidth, colour);
  }
}

}  // namespace

void CaptureDisplay(DisplayCapture& capture) {
  DisplayView view = GetDisplayView();
  capture.kind = view.kind;
  // The capture may be reused from an earlier mode, so the grid and cursor are reset before the
  // paths that don't set them.
  capture.cols = capture.rows = 0;
  capture.cursor = false;
  if (view.kind == DisplayKind::Text && view.cols > 0 && view.rows > 0) {
    CaptureText(view, capture);
    return;
  }
  if (view.kind == DisplayKind::Graphics) {
    CaptureGraphics(view, capture);
    return;
  }
  // A blank display keeps the size of its mode's picture.
  capture.kind = DisplayKind::Blank;
  if (view.width > 0 && view.height > 0) {
    capture.width = view.width;
    capture.height = view.height;
  } else if (view.cols > 0 && view.rows > 0) {
    capture.width = view.cols * kGlyphWidth;
    capture.height = view.rows * kGlyphHeight;
  } else {
    capture.width = 80 * kGlyphWidth;
    capture.height = 25 * kGlyphHeight;
  }
}

// Only the fields that belong to the kind are compared, since the others can hold leftovers of an
// earlier mode. The blink phase is no part of a capture: with equal captures the frame can still
// differ when the phase flips.
int SameCapture(const DisplayCapture& a, const DisplayCapture& b) {
  if (a.kind != b.kind || a.width != b.width || a.height != b.height) return 0;
  switch (a.kind) {
    case DisplayKind::Text:
      return a.cols == b.cols && a.rows == b.rows && a.cells == b.cells &&
             std::memcmp(a.looks, b.looks, sizeof a.looks) == 0 && a.cursor == b.cursor &&
             a.cursor_row == b.cursor_row && a.cursor_col == b.cursor_col &&
             a.cursor_first == b.cursor_first && a.cursor_last == b.cursor_last;
    case DisplayKind::Graphics:
      return a.pixels == b.pixels && std::memcmp(a.colours, b.colours, sizeof a.colours) == 0;
    case DisplayKind::Blank:
      return 1;
  }
  return 0;
}

bool CursorBlinks(const DisplayCapture& capture) {
  return capture.kind == DisplayKind::Text && capture.cursor;
}

// Counts only attributes that some cell uses. A space with a blinking attribute counts too, though
// its glyph has nothing to hide.
bool CharactersBlink(const DisplayCapture& capture) {
  if (capture.kind != DisplayKind::Text) return false;
  bool blinks[256];
  for (int a = 0; a < 256; ++a) blinks[a] = capture.looks[a].blink;
  for (uint16_t cell : capture.cells) {
    if (blinks[cell >> 8]) return true;
  }
  return false;
}

void BuildFrame(const DisplayCapture& capture, const FramePhase& phase, WindowFrame& frame) {
  switch (capture.kind) {
    case DisplayKind::Text:
      BuildText(capture, phase, frame);
      return;
    case DisplayKind::Graphics:
      frame.width = capture.width;
      frame.height = capture.height;
      frame.pixels.resize(capture.pixels.size());
      for (size_t i = 0; i < capture.pixels.size(); ++i) {
        frame.pixels[i] = capture.colours[capture.pixels[i]];
      }
      return;
    case DisplayKind::Blank:
      Fill(frame, capture.width, capture.height, 0);
      return;
  }
}

// Captures and builds in one go; the capture is dropped afterwards, so there is nothing left to
// compare with the next one.
void BuildWindowFrame(const FramePhase& phase, WindowFrame& frame) {
  DisplayCapture capture;
  CaptureDisplay(capture);
  BuildFrame(capture, phase, frame);
}

// Turns a cursor shape, start line in the high byte and end line in the low byte, into lines of
// the 16-line cell. Returns 0 for no cursor, and then `first` and `last` may be untouched or hold
// an unusable range.
int CursorScanLines(uint16_t shape, bool mono, int& first, int& last) {
  if (shape & 0x2000) return 0;
  int start = (shape >> 8) & 0x1F;
  int end = shape & 0x1F;
  if (start > end) return 0;
  if (mono) {
    // Scales a 14-line cell to 16 lines: start 11 and end 12 give 176 / 14 = 12 and 208 / 14 - 1 =
    // 13.
    first = start * kGlyphHeight / 14;
    last = (end + 1) * kGlyphHeight / 14 - 1;
  } else if (end < 8) {
    // An end below 8 is taken as a shape for an 8-line cell, so each line doubles: 0 to 7 becomes
    // 0 to 15. A two-line cursor stays two lines thick: 6 to 7 becomes 14 to 15, not 12 to 15.
    last = end * 2 + 1;
    first = end == start + 1 ? last - 1 : start * 2;
  } else {
    first = start;
    last = end;
  }
  last = std::min(last, kGlyphHeight - 1);
  return first <= last ? 1 : 0;
}

void FrameRgb(const WindowFrame& frame, std::vector<uint8_t>& rgb) {
  rgb.resize(frame.pixels.size() * 3);
  for (size_t i = 0; i < frame.pixels.size(); ++i) {
    uint32_t p = frame.pixels[i];
    // Red is in bits 16 to 23, green in 8 to 15 and blue in 0 to 7; the casts drop the higher
    // bits.
    rgb[i * 3] = static_cast<uint8_t>(p >> 16);
    rgb[i * 3 + 1] = static_cast<uint8_t>(p >> 8);
    rgb[i * 3 + 2] = static_cast<uint8_t>(p);
  }
}

int WriteFramePng(const WindowFrame& frame, const std::string& path, std::string& error) {
  std::vector<uint8_t> rgb;
  FrameRgb(frame, rgb);
  return WritePngFile(path, frame.width, frame.height, rgb, error);
}

ScreenRect MonitorRect(int frame_w, int frame_h, int window_w, int window_h) {
  ScreenRect rect{0, 0, 0, 0};
  if (frame_w <= 0 || frame_h <= 0 || window_w <= 0 || window_h <= 0) return rect;
  // The smallest 4:3 box that holds the frame, both divisions rounded up. A 720 x 400 frame gives
  // max(180, 134) = 180, so 720 x 540.
  int unit = std::max((frame_w + 3) / 4, (frame_h + 2) / 3);
  int base_w = 4 * unit;
  int base_h = 3 * unit;
  // Whole multiples come first: a 1500 x 1100 window holds 720 x 540 twice, giving 1440 x 1080 at
  // 30, 10.
  int times = std::min(window_w / base_w, window_h / base_h);
  if (times >= 1) {
    rect.w = base_w * times;
    rect.h = base_h * times;
  } else {
    // The window is smaller than one box, so the largest 4:3 area that fits is used: 600 x 500
    // gives 600 x 450. Below 4 pixels across or 3 down the size is zero, which PictureSpot checks
    // for.
    int fit = std::min(window_w / 4, window_h / 3);
    rect.w = 4 * fit;
    rect.h = 3 * fit;
  }
  rect.x = (window_w - rect.w) / 2;
  rect.y = (window_h - rect.h) / 2;
  return rect;
}

// Picks the larger area among whole multiples of the two pictures. For a 1920 x 1080 area with
// unknown decorations the room is 1872 x 1032: 640 x 480 fits twice, 720 x 540 once, so the result
// is 1280 x 960. It never goes below 720 x 540, even when the room is smaller.
WindowSize StartWindowSize(int area_w, int area_h, int decor_w, int decor_h) {
  // Title bars and frames of the usual desktops fit in this.
  constexpr int kUnknownDecor = 48;
  const WindowSize pictures[] = {{640, 480}, {720, 540}};
  const WindowSize least = pictures[1];
  int room_w = area_w - (decor_w < 0 ? kUnknownDecor : decor_w);
  int room_h = area_h - (decor_h < 0 ? kUnknownDecor : decor_h);
  WindowSize best = least;
  for (const WindowSize& picture : pictures) {
    int times = std::min(std::max(room_w, 0) / picture.w, std::max(room_h, 0) / picture.h);
    if (times < 1) continue;
    WindowSize size{picture.w * times, picture.h * times};
    if (static_cast<int64_t>(size.w) * size.h > static_cast<int64_t>(best.w) * best.h) best = size;
  }
  return best;
}

// Gives a column and row for text but a pixel for graphics. On 0, for a blank display or a press
// on the border, `at_x` and `at_y` stay as they were.
int PictureSpot(const DisplayCapture& capture, int window_w, int window_h, int x, int y, int& at_x,
                int& at_y) {
  int across = 0;
  int down = 0;
  if (capture.kind == DisplayKind::Text) {
    across = capture.cols;
    down = capture.rows;
  } else if (capture.kind == DisplayKind::Graphics) {
    across = capture.width;
    down = capture.height;
  }
  if (across <= 0 || down <= 0) return 0;
  ScreenRect rect = MonitorRect(capture.width, capture.height, window_w, window_h);
  if (rect.w <= 0 || rect.h <= 0) return 0;
  int64_t dx = static_cast<int64_t>(x) - rect.x;
  int64_t dy = static_cast<int64_t>(y) - rect.y;
  if (dx < 0 || dy < 0 || dx >= rect.w || dy >= rect.h) return 0;
  // As dx is below rect.w, the result stays below `across`. With 80 columns on a picture 1440
  // wide, dx = 36 gives 2880 / 1440 = column 2.
  at_x = static_cast<int>(dx * across / rect.w);
  at_y = static_cast<int>(dy * down / rect.h);
  return 1;
}
