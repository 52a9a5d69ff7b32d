// Keys, the beep and the clock wait.
//
// Keyboard BIOS, interrupt 16h: 00h read a key (AL character, AH scan code),
// 01h peek (zero flag set when no key waits). A key is its character code,
// or minus its scan code when the character is 0.
// Clock BIOS, interrupt 1Ah: 00h ticks since midnight in CX:DX, AL not 0
// when midnight passed since the last read.
// Speaker: 43h timer command (B6h: channel 2, low then high byte, mode 3),
// 42h channel 2 divisor, 61h bits 0 (timer 2 gate) and 1 (speaker on).
#include "screen/keyboard.h"

#include "pc/machine.h"
#include "services/services.h"

KeyboardState g_keyboard;
int16_t g_help_context;

namespace {

constexpr uint16_t kZeroFlag = 0x40;
constexpr uint16_t kBeepDivisor = 6000;  // 1193182 / 6000: about 199 Hz
constexpr int kBeepTicks = 2;            // about 0.11 s
constexpr uint32_t kTicksPerDay = 1573040;

int CodeOf(uint16_t bios_key) {
  uint8_t ch = static_cast<uint8_t>(bios_key & 0xFF);
  return ch != 0 ? ch : -static_cast<int>(bios_key >> 8);
}

// Ticks since midnight, and whether midnight passed since the last read.
uint32_t ReadTicks(bool& midnight) {
  REGS regs{};
  regs.h.ah = 0x00;
  Int86(0x1A, &regs, &regs);
  midnight = regs.h.al != 0;
  return static_cast<uint32_t>(regs.x.cx) << 16 | regs.x.dx;
}

// The keys that cut a drawing short.
bool StopsDrawing(int key) {
  switch (key) {
    case KEY_ESC:
    case KEY_CTRL_C:
    case KEY_PGUP:
    case KEY_PGDN:
    case '-':
    case '+':
    case '=':
      return true;
    default:
      return false;
  }
}

}  // namespace

void ResetKeyboard() {
  g_keyboard = KeyboardState{0, 1, 0, 0};
  g_help_context = 0;
}

int ReadKey() {
  for (;;) {
    REGS regs{};
    regs.h.ah = 0x00;
    Int86(0x16, &regs, &regs);
    int key = CodeOf(regs.x.ax);
    if (key != KEY_MOUSE || g_keyboard.mouse_wanted) return key;
    int x, y;
    MousePressAt(x, y, false);
  }
}

int PeekKey() {
  for (;;) {
    REGS regs{};
    regs.h.ah = 0x01;
    Int86(0x16, &regs, &regs);
    if (regs.x.flags & kZeroFlag) return 0;
    int key = CodeOf(regs.x.ax);
    if (key != KEY_MOUSE || g_keyboard.mouse_wanted) return key;
    // A press nobody here acts on goes, so that it wakes nothing.
    regs.h.ah = 0x00;
    Int86(0x16, &regs, &regs);
    int x, y;
    MousePressAt(x, y, false);
  }
}

int MousePressAt(int& x, int& y, bool text_mode) {
  REGS regs{};
  regs.x.ax = 0x0005;
  regs.x.bx = 0;
  Int86(0x33, &regs, &regs);
  if (regs.x.bx == 0) return 0;
  // A text mode's cells are eight units of the driver's.
  int unit = text_mode ? 8 : 1;
  x = static_cast<int16_t>(regs.x.cx) / unit;
  y = static_cast<int16_t>(regs.x.dx) / unit;
  return 1;
}

void PushBackKey(int key) {
  g_keyboard.pending_key = static_cast<int16_t>(key);
}

int GetKey() {
  for (;;) {
    int key;
    if (g_keyboard.pending_key != 0) {
      key = g_keyboard.pending_key;
      g_keyboard.pending_key = 0;
    } else {
      key = ReadKey();
    }
    if (!g_keyboard.hot_keys) return key;
    // The screens a hot key opens take no clicks meant for this one.
    int16_t mouse_wanted = g_keyboard.mouse_wanted;
    if (key >= KEY_F5 && key <= KEY_F1) g_keyboard.mouse_wanted = 0;
    switch (key) {
      case KEY_F1:
        Services().Help();
        break;
      case KEY_F2:
        Services().View();
        break;
      case KEY_F3:
        // Inside a form F3 goes to the form, which closes and passes it on.
        if (g_keyboard.form_open) {
          g_keyboard.mouse_wanted = mouse_wanted;
          return key;
        }
        Services().MainMenu();
        break;
      case KEY_F4:
        Services().StoreAll();
        break;
      case KEY_F5:
        Services().Directory("*.SYM");
        break;
      default:
        return key;
    }
    g_keyboard.mouse_wanted = mouse_wanted;
  }
}

int GetKeyOrClick() {
  int16_t mouse_wanted = g_keyboard.mouse_wanted;
  g_keyboard.mouse_wanted = 1;
  int key = GetKey();
  g_keyboard.mouse_wanted = mouse_wanted;
  return key;
}

int PollKey() {
  while (g_keyboard.pending_key != 0 || PeekKey() != 0) {
    g_keyboard.hot_keys = 0;
    int key = GetKey();
    g_keyboard.hot_keys = 1;
    if (StopsDrawing(key)) return key;
  }
  return 0;
}

void Beep() {
  Out(0x43, 0xB6);
  Out(0x42, static_cast<uint8_t>(kBeepDivisor & 0xFF));
  Out(0x42, static_cast<uint8_t>(kBeepDivisor >> 8));
  uint8_t kept = In(0x61);
  Out(0x61, static_cast<uint8_t>(kept | 0x03));
  WaitTicks(kBeepTicks);
  Out(0x61, kept);
}

void WaitTicks(int ticks) {
  bool midnight = false;
  uint32_t start = ReadTicks(midnight);
  // Once midnight has passed, later readings count from the day before, so
  // that the difference to the start stays the time waited.
  uint32_t day = 0;
  for (;;) {
    uint32_t now = ReadTicks(midnight);
    if (midnight) day = kTicksPerDay;
    auto waited = static_cast<uint16_t>(now + day - start);
    if (waited >= static_cast<uint16_t>(ticks)) return;
  }
}
