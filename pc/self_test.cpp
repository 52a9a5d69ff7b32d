// The machine's own self-test screen, shown until a program is loaded: it
// draws the code page and the colours through the video BIOS and shows the
// key code of every key pressed, read through the keyboard BIOS. "G" shows
// a graphics mode of the adapter (coloured lines drawn into video memory,
// a line of BIOS text) until the next key, so that a presenter's pictures
// can be seen.
#include <cstdio>
#include <string>

#include "pc/host.h"
#include "pc/machine.h"

namespace {

void Bios10(uint8_t ah, uint8_t al, uint16_t bx, uint16_t cx, uint16_t dx) {
  REGS r{};
  r.h.ah = ah;
  r.h.al = al;
  r.x.bx = bx;
  r.x.cx = cx;
  r.x.dx = dx;
  Int86(0x10, &r, &r);
}

void SetCursor(int row, int col) {
  Bios10(0x02, 0, 0, 0, static_cast<uint16_t>(row << 8 | col));
}

void PutChars(int row, int col, uint8_t attr, uint8_t ch, int count) {
  SetCursor(row, col);
  Bios10(0x09, ch, attr, static_cast<uint16_t>(count), 0);
}

void PutText(int row, int col, uint8_t attr, const std::string& text) {
  for (unsigned char ch : text) PutChars(row, col++, attr, ch, 1);
}

void DrawFrame(int top, int left, int bottom, int right, uint8_t attr) {
  PutChars(top, left, attr, 201, 1);
  PutChars(top, left + 1, attr, 205, right - left - 1);
  PutChars(top, right, attr, 187, 1);
  for (int row = top + 1; row < bottom; ++row) {
    PutChars(row, left, attr, 186, 1);
    PutChars(row, right, attr, 186, 1);
  }
  PutChars(bottom, left, attr, 200, 1);
  PutChars(bottom, left + 1, attr, 205, right - left - 1);
  PutChars(bottom, right, attr, 188, 1);
}

// The graphics mode "G" shows on each adapter that has one.
struct GraphicsDemo {
  Adapter adapter;
  uint8_t mode;
  bool planar;  // four planes at A000h, else 1 bit a pixel in CGA banks at B800h
  int width, height;
  int bottom_row;  // the last row of the BIOS text grid
};
constexpr GraphicsDemo kDemos[] = {
    {Adapter::Vga, 0x12, true, 640, 480, 29},   {Adapter::Ega, 0x10, true, 640, 350, 24},
    {Adapter::Ega64, 0x10, true, 640, 350, 24}, {Adapter::EgaMono, 0x0F, true, 640, 350, 24},
    {Adapter::Cga, 0x06, false, 640, 200, 24},
};

void PutPixel(const GraphicsDemo& demo, int x, int y, uint8_t colour) {
  if (x < 0 || y < 0 || x >= demo.width || y >= demo.height) return;
  uint8_t bit = static_cast<uint8_t>(0x80 >> (x & 7));
  if (demo.planar) {
    uint16_t offset = static_cast<uint16_t>(y * 80 + x / 8);
    for (int plane = 0; plane < 4; ++plane) {
      uint8_t byte = PlaneByte(plane, offset);
      byte = (colour >> plane) & 1 ? byte | bit : byte & ~bit;
      SetPlaneByte(plane, offset, byte);
    }
    return;
  }
  uint16_t offset = static_cast<uint16_t>(0x2000 * (y & 1) + 80 * (y >> 1) + x / 8);
  uint8_t byte = PeekB(0xB800, offset);
  PokeB(0xB800, offset, static_cast<uint8_t>(colour ? byte | bit : byte & ~bit));
}

void DrawLine(const GraphicsDemo& demo, int x0, int y0, int x1, int y1, uint8_t colour) {
  int dx = x1 > x0 ? x1 - x0 : x0 - x1;
  int dy = y1 > y0 ? y0 - y1 : y1 - y0;
  int sx = x0 < x1 ? 1 : -1;
  int sy = y0 < y1 ? 1 : -1;
  int error = dx + dy;
  for (;;) {
    PutPixel(demo, x0, y0, colour);
    if (x0 == x1 && y0 == y1) return;
    int twice = 2 * error;
    if (twice >= dy) {
      error += dy;
      x0 += sx;
    }
    if (twice <= dx) {
      error += dx;
      y0 += sy;
    }
  }
}

// Shows the adapter's graphics mode until a key is pressed, then gives
// `text_mode` back. Adapters without graphics ignore it.
void ShowGraphics(int text_mode) {
  const GraphicsDemo* demo = nullptr;
  for (const GraphicsDemo& d : kDemos) {
    if (d.adapter == PcAdapter()) demo = &d;
  }
  if (!demo) return;
  Bios10(0x00, demo->mode, 0, 0, 0);
  int right = demo->width - 1;
  int bottom = demo->height - 1;
  uint8_t frame = demo->planar ? 15 : 1;
  DrawLine(*demo, 0, 0, right, 0, frame);
  DrawLine(*demo, right, 0, right, bottom, frame);
  DrawLine(*demo, right, bottom, 0, bottom, frame);
  DrawLine(*demo, 0, bottom, 0, 0, frame);
  for (int k = 1; k <= 14; ++k) {
    uint8_t colour = demo->planar ? static_cast<uint8_t>(k) : 1;
    DrawLine(*demo, demo->width / 2, demo->height / 2, right * k / 15, 48, colour);
    DrawLine(*demo, 16, bottom * k / 15, right - 16, bottom * (15 - k) / 15, colour);
  }
  char line[80];
  std::snprintf(line, sizeof line, "GLYMORPH PC self-test: graphics mode %02Xh", demo->mode);
  PutText(1, 2, demo->planar ? 0x0E : 0x01, line);
  PutText(demo->bottom_row, 2, demo->planar ? 0x0F : 0x01,
          "Press any key to go back to the text screen.");
  REGS r{};
  r.h.ah = 0x00;
  Int86(0x16, &r, &r);
  Bios10(0x00, static_cast<uint8_t>(text_mode), 0, 0, 0);
}

void DrawScreen() {
  REGS r{};
  r.h.ah = 0x0F;
  Int86(0x10, &r, &r);
  int mode = r.h.al;
  bool mono = mode == 7;
  uint8_t title = mono ? 0x70 : 0x1F;
  Bios10(0x06, 0, 0x0700, 0x0000, 0x184F);  // blank the screen in attribute 7
  PutChars(0, 0, title, ' ', 80);
  PutText(0, 29, title, "GLYMORPH PC self-test");
  char line[80];
  std::snprintf(line, sizeof line, "Adapter: %-9s Video mode: %02Xh", AdapterName(PcAdapter()),
                mode);
  PutText(2, 2, 0x07, line);
  DrawFrame(3, 2, 12, 75, 0x0F);
  for (int row = 0; row < 8; ++row) {
    std::snprintf(line, sizeof line, "%02X", row * 32);
    PutText(4 + row, 4, 0x07, line);
    for (int k = 0; k < 32; ++k)
      PutChars(4 + row, 8 + 2 * k, 0x0F, static_cast<uint8_t>(row * 32 + k), 1);
  }
  PutText(14, 2, 0x07, "Colours:");
  for (int c = 0; c < 16; ++c) {
    std::snprintf(line, sizeof line, "%X", c);
    PutText(14, 12 + 3 * c, static_cast<uint8_t>(c == 0 ? 0x70 : c), line);
    PutChars(15, 12 + 3 * c, static_cast<uint8_t>(c << 4 | 0x0F), ' ', 2);
  }
  PutText(23, 2, 0x07, "Press any key to see its code. Esc twice ends the self-test.");
  PutText(24, 2, 0x07, "G shows a graphics mode until the next key.");
}

}  // namespace

void PcSelfTest() {
  REGS start{};
  start.h.ah = 0x0F;
  Int86(0x10, &start, &start);
  int text_mode = start.h.al;
  DrawScreen();
  std::string history;
  bool last_was_esc = false;
  for (;;) {
    SetCursor(20, 2);
    REGS r{};
    r.h.ah = 0x00;
    Int86(0x16, &r, &r);
    uint16_t key = r.x.ax;
    int code = KeyCode(key);
    if (code == 'G') {
      ShowGraphics(text_mode);
      DrawScreen();
    }
    char line[80];
    std::snprintf(line, sizeof line, "Last key: code %-5d BIOS %04Xh", code, key);
    PutChars(20, 2, 0x07, ' ', 76);
    PutText(20, 2, 0x0F, line);
    history = std::to_string(code) + " " + history;
    if (history.size() > 60) history.resize(60);
    PutChars(21, 2, 0x07, ' ', 76);
    PutText(21, 2, 0x07, "Keys: " + history);
    if (code == 27 && last_was_esc) break;
    last_was_esc = code == 27;
  }
  Bios10(0x06, 0, 0x0700, 0x0000, 0x184F);
  SetCursor(0, 0);
}
