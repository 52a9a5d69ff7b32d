// The machine's own self-test screen, shown until a program is loaded: it
// draws the code page and the colours through the video BIOS and shows the
// key code of every key pressed, read through the keyboard BIOS.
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

void SetCursor(int row, int col) { Bios10(0x02, 0, 0, 0, static_cast<uint16_t>(row << 8 | col)); }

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
  std::snprintf(line, sizeof line, "Adapter: %-9s Video mode: %02Xh", AdapterName(PcAdapter()), mode);
  PutText(2, 2, 0x07, line);
  DrawFrame(3, 2, 12, 75, 0x0F);
  for (int row = 0; row < 8; ++row) {
    std::snprintf(line, sizeof line, "%02X", row * 32);
    PutText(4 + row, 4, 0x07, line);
    for (int k = 0; k < 32; ++k) PutChars(4 + row, 8 + 2 * k, 0x0F, static_cast<uint8_t>(row * 32 + k), 1);
  }
  PutText(14, 2, 0x07, "Colours:");
  for (int c = 0; c < 16; ++c) {
    std::snprintf(line, sizeof line, "%X", c);
    PutText(14, 12 + 3 * c, static_cast<uint8_t>(c == 0 ? 0x70 : c), line);
    PutChars(15, 12 + 3 * c, static_cast<uint8_t>(c << 4 | 0x0F), ' ', 2);
  }
  PutText(23, 2, 0x07, "Press any key to see its code. Esc twice ends the self-test.");
}

}  // namespace

void PcSelfTest() {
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
