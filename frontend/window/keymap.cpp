// The window's key mapping. Printable keys without Ctrl or Alt type through
// text input, so that the keyboard layout and compose keys give the
// characters the user sees on the keys; everything else is read from the key
// events, as a PC's keyboard BIOS makes its words:
//   - Enter, Esc, Tab, Backspace, F1-F12 and the grey editing keys with their
//     Shift, Ctrl and Alt words (the grey keys give 00h, not E0h, as
//     interrupt 16h service 00h reads them);
//   - the number pad by its place: digits and '.' when NumLock or Shift
//     (but not both) is on, else the editing keys; its operators and Enter
//     always;
//   - Ctrl with a letter: 1..26 with the letter's scan code; Ctrl with [ \ ]
//     - 6 2 their control characters; left Alt with a letter or digit: the
//     key's Alt word (right Alt stays AltGr, which types characters).
#include "frontend/window/keymap.h"

#include <string>

#include "pc/host.h"

namespace {

// Words with no Shift, with Shift, Ctrl and Alt; 0 where a PC gives none.
struct KeyWords {
  uint16_t plain, shift, ctrl, alt;
};

struct SpecialKey {
  SDL_Keycode sym;
  KeyWords words;
};

constexpr SpecialKey kSpecialKeys[] = {
    {SDLK_RETURN, {0x1C0D, 0x1C0D, 0x1C0A, 0x1C00}},
    {SDLK_ESCAPE, {0x011B, 0x011B, 0x011B, 0x0100}},
    {SDLK_TAB, {0x0F09, 0x0F00, 0x9400, 0xA500}},
    {SDLK_BACKSPACE, {0x0E08, 0x0E08, 0x0E7F, 0x0E00}},
    {SDLK_F1, {0x3B00, 0x5400, 0x5E00, 0x6800}},
    {SDLK_F2, {0x3C00, 0x5500, 0x5F00, 0x6900}},
    {SDLK_F3, {0x3D00, 0x5600, 0x6000, 0x6A00}},
    {SDLK_F4, {0x3E00, 0x5700, 0x6100, 0x6B00}},
    {SDLK_F5, {0x3F00, 0x5800, 0x6200, 0x6C00}},
    {SDLK_F6, {0x4000, 0x5900, 0x6300, 0x6D00}},
    {SDLK_F7, {0x4100, 0x5A00, 0x6400, 0x6E00}},
    {SDLK_F8, {0x4200, 0x5B00, 0x6500, 0x6F00}},
    {SDLK_F9, {0x4300, 0x5C00, 0x6600, 0x7000}},
    {SDLK_F10, {0x4400, 0x5D00, 0x6700, 0x7100}},
    {SDLK_F11, {0x8500, 0x8700, 0x8900, 0x8B00}},
    {SDLK_F12, {0x8600, 0x8800, 0x8A00, 0x8C00}},
    {SDLK_HOME, {0x4700, 0x4700, 0x7700, 0x9700}},
    {SDLK_UP, {0x4800, 0x4800, 0x8D00, 0x9800}},
    {SDLK_PAGEUP, {0x4900, 0x4900, 0x8400, 0x9900}},
    {SDLK_LEFT, {0x4B00, 0x4B00, 0x7300, 0x9B00}},
    {SDLK_RIGHT, {0x4D00, 0x4D00, 0x7400, 0x9D00}},
    {SDLK_END, {0x4F00, 0x4F00, 0x7500, 0x9F00}},
    {SDLK_DOWN, {0x5000, 0x5000, 0x9100, 0xA000}},
    {SDLK_PAGEDOWN, {0x5100, 0x5100, 0x7600, 0xA100}},
    {SDLK_INSERT, {0x5200, 0x5200, 0x9200, 0xA200}},
    {SDLK_DELETE, {0x5300, 0x5300, 0x9300, 0xA300}},
};

// The number pad: the digit's word (NumLock) and the editing key's words.
struct PadKey {
  SDL_Scancode scancode;
  uint16_t digit;
  KeyWords editing;
};

constexpr PadKey kPadKeys[] = {
    {SDL_SCANCODE_KP_7, 0x4737, {0x4700, 0x4700, 0x7700, 0}},
    {SDL_SCANCODE_KP_8, 0x4838, {0x4800, 0x4800, 0x8D00, 0}},
    {SDL_SCANCODE_KP_9, 0x4939, {0x4900, 0x4900, 0x8400, 0}},
    {SDL_SCANCODE_KP_4, 0x4B34, {0x4B00, 0x4B00, 0x7300, 0}},
    {SDL_SCANCODE_KP_5, 0x4C35, {0, 0, 0x8F00, 0}},
    {SDL_SCANCODE_KP_6, 0x4D36, {0x4D00, 0x4D00, 0x7400, 0}},
    {SDL_SCANCODE_KP_1, 0x4F31, {0x4F00, 0x4F00, 0x7500, 0}},
    {SDL_SCANCODE_KP_2, 0x5032, {0x5000, 0x5000, 0x9100, 0}},
    {SDL_SCANCODE_KP_3, 0x5133, {0x5100, 0x5100, 0x7600, 0}},
    {SDL_SCANCODE_KP_0, 0x5230, {0x5200, 0x5200, 0x9200, 0}},
    {SDL_SCANCODE_KP_PERIOD, 0x532E, {0x5300, 0x5300, 0x9300, 0}},
};

// The pad's operators and Enter, the same whatever NumLock says.
struct PadOperator {
  SDL_Scancode scancode;
  KeyWords words;
};

constexpr PadOperator kPadOperators[] = {
    {SDL_SCANCODE_KP_DIVIDE, {0x352F, 0x352F, 0x9500, 0xA400}},
    {SDL_SCANCODE_KP_MULTIPLY, {0x372A, 0x372A, 0x9600, 0x3700}},
    {SDL_SCANCODE_KP_MINUS, {0x4A2D, 0x4A2D, 0x8E00, 0x4A00}},
    {SDL_SCANCODE_KP_PLUS, {0x4E2B, 0x4E2B, 0x9000, 0x4E00}},
    {SDL_SCANCODE_KP_ENTER, {0x1C0D, 0x1C0D, 0x1C0A, 0xA600}},
};

// Ctrl with keys other than letters that give a control character.
struct CtrlChar {
  SDL_Keycode sym;
  uint16_t word;
};

constexpr CtrlChar kCtrlChars[] = {
    {SDLK_LEFTBRACKET, 0x1A1B}, {SDLK_BACKSLASH, 0x2B1C}, {SDLK_RIGHTBRACKET, 0x1B1D},
    {SDLK_6, 0x071E},           {SDLK_MINUS, 0x0C1F},     {SDLK_2, 0x0300},
};

// Alt with the top row's digits 1..9, 0, then - and =.
constexpr SDL_Keycode kAltTopRow[] = {SDLK_1, SDLK_2, SDLK_3, SDLK_4, SDLK_5,     SDLK_6,
                                      SDLK_7, SDLK_8, SDLK_9, SDLK_0, SDLK_MINUS, SDLK_EQUALS};

uint16_t Pick(const KeyWords& words, bool shift, bool ctrl, bool alt) {
  if (alt) return words.alt;
  if (ctrl) return words.ctrl;
  return shift ? words.shift : words.plain;
}

int Give(uint16_t word, uint16_t& bios_key) {
  if (word == 0) return 0;
  bios_key = word;
  return 1;
}

// Decodes one UTF-8 sequence at `text`; 0 at the end. Bad bytes are skipped.
char32_t NextCodePoint(const unsigned char*& text) {
  while (*text) {
    unsigned char lead = *text++;
    if (lead < 0x80) return lead;
    int extra = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : -1;
    if (extra < 0 || lead >= 0xF8) continue;
    char32_t u = lead & (0x3F >> extra);
    int k = 0;
    for (; k < extra && (*text & 0xC0) == 0x80; ++k) u = u << 6 | (*text++ & 0x3F);
    if (k == extra) return u;
  }
  return 0;
}

}  // namespace

int WindowKeyWord(SDL_Keycode sym, SDL_Scancode scancode, uint16_t mod, uint16_t& bios_key) {
  bool shift = (mod & KMOD_SHIFT) != 0;
  bool ctrl = (mod & KMOD_CTRL) != 0;
  bool alt = (mod & KMOD_ALT) != 0;
  bool left_alt = (mod & KMOD_LALT) != 0;
  if (mod & KMOD_GUI) return 0;
  if (IsFullScreenKey(sym, mod)) return 0;
  for (const PadKey& key : kPadKeys) {
    if (key.scancode != scancode) continue;
    if (alt) return 0;  // Alt with pad digits makes a character code on a PC: not kept
    bool numeric = ((mod & KMOD_NUM) != 0) != shift;
    if (numeric && !ctrl) return Give(key.digit, bios_key);
    return Give(Pick(key.editing, false, ctrl, false), bios_key);
  }
  for (const PadOperator& key : kPadOperators) {
    if (key.scancode == scancode) return Give(Pick(key.words, shift, ctrl, alt), bios_key);
  }
  for (const SpecialKey& key : kSpecialKeys) {
    if (key.sym == sym) return Give(Pick(key.words, shift, ctrl, alt), bios_key);
  }
  if (ctrl && !alt) {
    if (sym >= SDLK_a && sym <= SDLK_z) {
      std::string name = "Ctrl-";
      name += static_cast<char>('A' + (sym - SDLK_a));
      return KeyFromName(name, bios_key);
    }
    for (const CtrlChar& key : kCtrlChars) {
      if (key.sym == sym) return Give(key.word, bios_key);
    }
    return 0;
  }
  if (left_alt && !ctrl) {
    if (sym >= SDLK_a && sym <= SDLK_z) {
      uint16_t letter = KeyFromChar(static_cast<uint8_t>('a' + (sym - SDLK_a)));
      return Give(static_cast<uint16_t>(letter & 0xFF00), bios_key);
    }
    for (size_t i = 0; i < sizeof kAltTopRow / sizeof kAltTopRow[0]; ++i) {
      if (kAltTopRow[i] == sym) return Give(static_cast<uint16_t>((0x78 + i) << 8), bios_key);
    }
  }
  return 0;
}

void WindowTextWords(const char* utf8, std::vector<uint16_t>& words) {
  const unsigned char* text = reinterpret_cast<const unsigned char*>(utf8);
  while (char32_t u = NextCodePoint(text)) {
    uint8_t ch = UnicodeToCp437(u);
    // Text input brings no control characters; the keys give those.
    if (ch < 32 || ch == 127) continue;
    words.push_back(KeyFromChar(ch));
  }
}

bool IsFullScreenKey(SDL_Keycode sym, uint16_t mod) {
  return (mod & KMOD_ALT) && !(mod & (KMOD_CTRL | KMOD_SHIFT | KMOD_GUI)) &&
         (sym == SDLK_RETURN || sym == SDLK_KP_ENTER);
}
