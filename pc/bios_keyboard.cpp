// Keyboard BIOS, interrupt 16h, and the PC keyboard's key words.
//
//   AH = 00h / 10h  read a key: wait, then AL = character, AH = scan code
//   AH = 01h / 11h  peek: ZF set when no key waits (here: AX = 0, flags bit 6),
//                   else AX = the waiting key, which stays in the buffer
//   AH = 02h        shift flags: AL = 0 (no shift key held)
//
// The buffer is the BIOS's own: 16 words at 0040:001E with head and tail
// offsets at 0040:001A and 0040:001C; one slot stays free, so it holds 15
// keys. A presenter fills it with KeyboardPush when the program asks.
#include <cctype>
#include <cstring>

#include "pc/devices.h"

namespace {

constexpr uint16_t kZeroFlag = 0x40;

struct KeyName {
  const char* name;
  uint16_t bios_key;
};

// Named keys of the key scripts and the words a PC keyboard gives for them.
constexpr KeyName kKeyNames[] = {
    {"Enter", 0x1C0D},      {"Esc", 0x011B},      {"Tab", 0x0F09},       {"Backspace", 0x0E08},
    {"Space", 0x3920},      {"Up", 0x4800},       {"Down", 0x5000},      {"Left", 0x4B00},
    {"Right", 0x4D00},      {"Home", 0x4700},     {"End", 0x4F00},       {"PgUp", 0x4900},
    {"PgDn", 0x5100},       {"Ins", 0x5200},      {"Del", 0x5300},       {"F1", 0x3B00},
    {"F2", 0x3C00},         {"F3", 0x3D00},       {"F4", 0x3E00},        {"F5", 0x3F00},
    {"F6", 0x4000},         {"F7", 0x4100},       {"F8", 0x4200},        {"F9", 0x4300},
    {"F10", 0x4400},        {"F11", 0x8500},      {"F12", 0x8600},       {"Shift-F1", 0x5400},
    {"Shift-F2", 0x5500},   {"Shift-F3", 0x5600}, {"Shift-F4", 0x5700},  {"Shift-F5", 0x5800},
    {"Shift-F6", 0x5900},   {"Shift-F7", 0x5A00}, {"Shift-F8", 0x5B00},  {"Shift-F9", 0x5C00},
    {"Shift-F10", 0x5D00},  {"Ctrl-Up", 0x8D00},  {"Ctrl-Down", 0x9100}, {"Ctrl-Left", 0x7300},
    {"Ctrl-Right", 0x7400},
};

// Scan codes of the US keyboard for the ASCII characters 32..126 (0 when a
// character has no key of its own).
constexpr uint8_t kAsciiScan[95] = {
    0x39, 0x02, 0x28, 0x04, 0x05, 0x06, 0x08, 0x28,  //  !"#$%&'
    0x0A, 0x0B, 0x09, 0x0D, 0x33, 0x0C, 0x34, 0x35,  // ()*+,-./
    0x0B, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08,  // 01234567
    0x09, 0x0A, 0x27, 0x27, 0x33, 0x0D, 0x34, 0x35,  // 89:;<=>?
    0x03, 0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22,  // @ABCDEFG
    0x23, 0x17, 0x24, 0x25, 0x26, 0x32, 0x31, 0x18,  // HIJKLMNO
    0x19, 0x10, 0x13, 0x1F, 0x14, 0x16, 0x2F, 0x11,  // PQRSTUVW
    0x2D, 0x15, 0x2C, 0x1A, 0x2B, 0x1B, 0x07, 0x0C,  // XYZ[\]^_
    0x29, 0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22,  // `abcdefg
    0x23, 0x17, 0x24, 0x25, 0x26, 0x32, 0x31, 0x18,  // hijklmno
    0x19, 0x10, 0x13, 0x1F, 0x14, 0x16, 0x2F, 0x11,  // pqrstuvw
    0x2D, 0x15, 0x2C, 0x1A, 0x2B, 0x1B, 0x29,        // xyz{|}~
};

bool SameNoCase(const std::string& a, const char* b) {
  size_t n = std::strlen(b);
  if (a.size() != n) return false;
  for (size_t i = 0; i < n; ++i) {
    if (std::tolower(static_cast<unsigned char>(a[i])) !=
        std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  }
  return true;
}

uint16_t Head() {
  return PeekW(kBdaSeg, kBdaKbdHead);
}
uint16_t Tail() {
  return PeekW(kBdaSeg, kBdaKbdTail);
}
uint16_t NextSlot(uint16_t offset) {
  offset = static_cast<uint16_t>(offset + 2);
  return offset >= kBdaKbdBufferEnd ? kBdaKbdBuffer : offset;
}

// Takes the key at the head, or returns 0 when the buffer is empty.
uint16_t TakeKey() {
  uint16_t head = Head();
  if (head == Tail()) return 0;
  uint16_t key = PeekW(kBdaSeg, head);
  PokeW(kBdaSeg, kBdaKbdHead, NextSlot(head));
  return key;
}

}  // namespace

void KeyboardReset() {
  PokeW(kBdaSeg, kBdaKbdHead, kBdaKbdBuffer);
  PokeW(kBdaSeg, kBdaKbdTail, kBdaKbdBuffer);
}

int KeyboardPush(uint16_t bios_key) {
  uint16_t tail = Tail();
  uint16_t next = NextSlot(tail);
  if (next == Head()) return 0;
  PokeW(kBdaSeg, tail, bios_key);
  PokeW(kBdaSeg, kBdaKbdTail, next);
  return 1;
}

int KeyboardCount() {
  int count = (Tail() - Head()) / 2;
  if (count < 0) count += (kBdaKbdBufferEnd - kBdaKbdBuffer) / 2;
  return count;
}

void BiosKeyboardService(REGS& regs, void*) {
  Presenter* presenter = AttachedPresenter();
  switch (regs.h.ah) {
    case 0x00:
    case 0x10: {
      if (presenter) {
        presenter->KeyLook(true);
        while (KeyboardCount() == 0) presenter->KeyWanted();
      }
      // Without a presenter nobody can type: an empty buffer reads as 0.
      regs.x.ax = TakeKey();
      break;
    }
    case 0x01:
    case 0x11: {
      if (presenter) presenter->KeyLook(false);
      if (KeyboardCount() == 0) {
        regs.x.ax = 0;
        regs.x.flags |= kZeroFlag;
      } else {
        regs.x.ax = PeekW(kBdaSeg, Head());
        regs.x.flags &= static_cast<uint16_t>(~kZeroFlag);
      }
      break;
    }
    case 0x02:
      regs.h.al = 0;
      break;
    default:
      break;
  }
}

int KeyFromName(const std::string& name, uint16_t& bios_key) {
  for (const KeyName& entry : kKeyNames) {
    if (SameNoCase(name, entry.name)) {
      bios_key = entry.bios_key;
      return 1;
    }
  }
  // Ctrl-A .. Ctrl-Z: the letter's scan code with the control character.
  if (name.size() == 6 && SameNoCase(name.substr(0, 5), "Ctrl-") &&
      std::isalpha(static_cast<unsigned char>(name[5]))) {
    int letter = std::toupper(static_cast<unsigned char>(name[5]));
    bios_key = static_cast<uint16_t>((kAsciiScan[letter - 32] << 8) | (letter - 'A' + 1));
    return 1;
  }
  return 0;
}

uint16_t KeyFromChar(uint8_t ch) {
  if (ch >= 32 && ch <= 126) return static_cast<uint16_t>((kAsciiScan[ch - 32] << 8) | ch);
  switch (ch) {
    case 8:
      return 0x0E08;
    case 9:
      return 0x0F09;
    case 13:
      return 0x1C0D;
    case 27:
      return 0x011B;
    default:
      break;
  }
  if (ch >= 1 && ch <= 26) return static_cast<uint16_t>((kAsciiScan['A' + ch - 1 - 32] << 8) | ch);
  // Characters beyond ASCII come from Alt and the number pad: no scan code.
  return ch;
}

int KeyCode(uint16_t bios_key) {
  uint8_t ch = static_cast<uint8_t>(bios_key & 0xFF);
  if (ch != 0) return ch;
  return -static_cast<int>(bios_key >> 8);
}

uint16_t KeyFromCode(int code) {
  if (code > 0 && code <= 255) return KeyFromChar(static_cast<uint8_t>(code));
  if (code < 0 && code >= -255) return static_cast<uint16_t>((-code) << 8);
  return 0;
}
