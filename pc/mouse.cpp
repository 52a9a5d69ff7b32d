// The mouse driver, interrupt 33h, as a DOS mouse driver answers a program:
// 00h reset (AX FFFFh: installed, BX the buttons), 05h the presses of
// button BX (0 the left one) since the last call in BX, with CX and DX
// where the last one was: pixels in a graphics mode; in a text mode eight a
// cell, as the drivers count. The presenter reports a press with
// MousePress, which also puts the mouse's key word into the keyboard
// buffer, so that a program waiting for a key wakes for it.
#include "pc/devices.h"

namespace {

constexpr int kButtons = 2;
constexpr int kCellUnits = 8;  // a text cell in the driver's coordinates

struct MouseState {
  int presses = 0;  // of the left button, since the program last asked
  int x = 0, y = 0;
};
MouseState g_mouse;

bool TextMode() {
  uint8_t mode = PeekB(kBdaSeg, kBdaVideoMode) & 0x7F;
  return mode <= 3 || mode == 7;
}

}  // namespace

void MouseReset() {
  g_mouse = MouseState{};
}

int MousePress(int x, int y) {
  if (!KeyboardPush(kMouseKey)) return 0;
  int unit = TextMode() ? kCellUnits : 1;
  g_mouse.x = x * unit;
  g_mouse.y = y * unit;
  ++g_mouse.presses;
  return 1;
}

void MouseService(REGS& regs, void*) {
  switch (regs.x.ax) {
    case 0x0000:
      regs.x.ax = 0xFFFF;
      regs.x.bx = kButtons;
      break;
    case 0x0005:
      if (regs.x.bx != 0) {
        regs.x.bx = 0;
        break;
      }
      regs.x.bx = static_cast<uint16_t>(g_mouse.presses);
      regs.x.cx = static_cast<uint16_t>(g_mouse.x);
      regs.x.dx = static_cast<uint16_t>(g_mouse.y);
      g_mouse.presses = 0;
      break;
    default:
      break;
  }
}
