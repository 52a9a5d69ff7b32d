// The terminal's key bytes as PC keys. Understands the sequences of xterm and
// of what copies it (tmux, screen, rxvt's shifted function keys) and of the
// Linux console:
//   CSI A/B/C/D, SS3 A/B/C/D       arrows; with Ctrl (CSI 1;5 A..D) the
//                                  Ctrl-arrows, other modifiers ignored
//   SS3 a..d, CSI a..d             rxvt's Ctrl-arrows and Shift-arrows
//   CSI H/F, SS3 H/F               Home, End
//   CSI n ~                        editing keys and F1..F12, see kTildeKeys
//   SS3 P..S, CSI 1;2 P..S         F1..F4, Shift-F1..F4
//   CSI [ A..E                     the console's F1..F5
// ASCII control bytes give Enter, Backspace, Tab, Esc and the Ctrl letters;
// UTF-8 characters give their CP437 character, when it has one. Mouse
// reports (CSI < b;x;y M, CSI M bxy) give the presses of the left button.
#include "frontend/terminal/key_decoder.h"

#include <cstring>

#include "pc/host.h"

namespace {

constexpr char kEsc = 0x1B;
// No keyboard sends more parameter bytes than this; more is line noise.
constexpr size_t kMaxParamBytes = 16;

struct TildeKey {
  int number;           // CSI number ~
  const char* name;     // key name of the key scripts
  const char* shifted;  // with the Shift modifier; null: the same key
  const char* console;  // on the Linux console; null: the same key
};

// The console numbers its shifted function keys where xterm puts F11/F12,
// and rxvt shares the console's numbers for Shift-F3 onwards.
constexpr TildeKey kTildeKeys[] = {
    {1, "Home", nullptr, nullptr},      {2, "Ins", nullptr, nullptr},
    {3, "Del", nullptr, nullptr},       {4, "End", nullptr, nullptr},
    {5, "PgUp", nullptr, nullptr},      {6, "PgDn", nullptr, nullptr},
    {7, "Home", nullptr, nullptr},      {8, "End", nullptr, nullptr},
    {11, "F1", "Shift-F1", nullptr},    {12, "F2", "Shift-F2", nullptr},
    {13, "F3", "Shift-F3", nullptr},    {14, "F4", "Shift-F4", nullptr},
    {15, "F5", "Shift-F5", nullptr},    {17, "F6", "Shift-F6", nullptr},
    {18, "F7", "Shift-F7", nullptr},    {19, "F8", "Shift-F8", nullptr},
    {20, "F9", "Shift-F9", nullptr},    {21, "F10", "Shift-F10", nullptr},
    {23, "F11", nullptr, "Shift-F1"},   {24, "F12", nullptr, "Shift-F2"},
    {25, "Shift-F3", nullptr, nullptr}, {26, "Shift-F4", nullptr, nullptr},
    {28, "Shift-F5", nullptr, nullptr}, {29, "Shift-F6", nullptr, nullptr},
    {31, "Shift-F7", nullptr, nullptr}, {32, "Shift-F8", nullptr, nullptr},
    {33, "Shift-F9", nullptr, nullptr}, {34, "Shift-F10", nullptr, nullptr},
};

struct LetterKey {
  char final;  // CSI letter or SS3 letter
  const char* name;
  const char* shifted;  // with the Shift modifier; null: the same key
  const char* ctrl;     // with the Ctrl modifier; null: as without it
};

constexpr LetterKey kLetterKeys[] = {
    {'A', "Up", nullptr, "Ctrl-Up"},       {'B', "Down", nullptr, "Ctrl-Down"},
    {'C', "Right", nullptr, "Ctrl-Right"}, {'D', "Left", nullptr, "Ctrl-Left"},
    {'H', "Home", nullptr, nullptr},       {'F', "End", nullptr, nullptr},
    {'P', "F1", "Shift-F1", nullptr},      {'Q', "F2", "Shift-F2", nullptr},
    {'R', "F3", "Shift-F3", nullptr},      {'S', "F4", "Shift-F4", nullptr},
};

// rxvt's arrows in lower case: Ctrl after SS3, Shift after CSI.
constexpr const char* kRxvtCtrlArrows[] = {"Ctrl-Up", "Ctrl-Down", "Ctrl-Right", "Ctrl-Left"};
constexpr const char* kRxvtShiftArrows[] = {"Up", "Down", "Right", "Left"};

constexpr const char* kConsoleFKeys[] = {"F1", "F2", "F3", "F4", "F5"};  // CSI [ A..E

uint16_t Named(const char* name) {
  uint16_t key = 0;
  return KeyFromName(name, key) ? key : 0;
}

// xterm's modifier parameter is 1 + a bit mask whose bit 0 is Shift and
// bit 2 Ctrl.
bool HasShift(int modifier) {
  return modifier >= 2 && ((modifier - 1) & 1);
}
bool HasCtrl(int modifier) {
  return modifier >= 2 && ((modifier - 1) & 4);
}

// The parameters of a sequence: decimal numbers separated by ';'. 0 when the
// bytes are anything else (private markers, intermediates).
int ParseParams(const std::string& text, int* numbers, int max_numbers, int& count) {
  count = 0;
  if (text.empty()) return 1;
  int value = 0;
  for (size_t i = 0; i <= text.size(); ++i) {
    char c = i < text.size() ? text[i] : ';';
    if (c >= '0' && c <= '9') {
      if (value < 10000) value = value * 10 + (c - '0');
    } else if (c == ';') {
      if (count < max_numbers) numbers[count] = value;
      ++count;
      value = 0;
    } else {
      return 0;
    }
  }
  if (count > max_numbers) count = max_numbers;
  return 1;
}

uint16_t SequenceKey(TermFlavour flavour, bool ss3, const std::string& params, char final) {
  int numbers[2] = {0, 0};
  int count = 0;
  if (!ParseParams(params, numbers, 2, count)) return 0;
  if (final == '~' || final == '$' || final == '^' || final == '@') {
    if (count == 0) return 0;
    // rxvt marks Shift with '$' (and Ctrl-Shift with '@') instead of a parameter.
    bool shift = final == '$' || final == '@' || (count >= 2 && HasShift(numbers[1]));
    for (const TildeKey& key : kTildeKeys) {
      if (key.number != numbers[0]) continue;
      if (flavour == TermFlavour::Linux && key.console) return Named(key.console);
      return Named(shift && key.shifted ? key.shifted : key.name);
    }
    return 0;
  }
  if (final >= 'a' && final <= 'd' && count == 0) {
    return Named((ss3 ? kRxvtCtrlArrows : kRxvtShiftArrows)[final - 'a']);
  }
  // CSI 1;2 P and the older SS3 2 P both carry Shift as the last number.
  int modifier = count >= 2 ? numbers[1] : (ss3 && count == 1 ? numbers[0] : 1);
  for (const LetterKey& key : kLetterKeys) {
    if (key.final != final) continue;
    if (HasCtrl(modifier) && key.ctrl) return Named(key.ctrl);
    return Named(HasShift(modifier) && key.shifted ? key.shifted : key.name);
  }
  return 0;
}

}  // namespace

TermFlavour TermFlavourFromName(const char* term) {
  if (term && std::strncmp(term, "linux", 5) == 0) return TermFlavour::Linux;
  return TermFlavour::Xterm;
}

void KeyDecoder::Feed(const char* bytes, size_t count) {
  pending_.append(bytes, count);
  Decode(false);
}

uint16_t KeyDecoder::Next() {
  while (!ready_.empty()) {
    TermInput input = ready_.front();
    ready_.pop_front();
    if (input.key != kMouseKey) return input.key;
  }
  return 0;
}

TermInput KeyDecoder::NextInput() {
  if (ready_.empty()) return TermInput{};
  TermInput input = ready_.front();
  ready_.pop_front();
  return input;
}

void KeyDecoder::Flush() {
  Decode(true);
}

void KeyDecoder::Decode(bool flushing) {
  size_t pos = 0;
  while (pos < pending_.size()) {
    size_t used = DecodeOne(pos, flushing);
    if (used == 0) break;
    pos += used;
  }
  pending_.erase(0, pos);
}

void KeyDecoder::Emit(uint16_t bios_key) {
  // The mouse's key word comes only with a press, never from a key.
  if (bios_key != 0 && bios_key != kMouseKey) ready_.push_back(TermInput{bios_key, 0, 0});
}

void KeyDecoder::EmitMouse(int button, int col, int row) {
  // Shift, Meta and Ctrl (4, 8, 16) may be held; motion, a release (3),
  // the other buttons and the wheel are no press of the left button.
  if ((button & ~(4 | 8 | 16)) != 0 || col < 1 || row < 1) return;
  ready_.push_back(TermInput{kMouseKey, col - 1, row - 1});
}

void KeyDecoder::DecodeSgrMouse(const std::string& params, char final) {
  int numbers[3] = {0, 0, 0};
  int count = 0;
  if (!ParseParams(params.substr(1), numbers, 3, count) || count != 3) return;
  if (final == 'M') EmitMouse(numbers[0], numbers[1], numbers[2]);
}

size_t KeyDecoder::DecodeX10Mouse(size_t pos) {
  // ESC [ M, then the button, column and row, each plus 32 (cells from 1).
  if (pos + 5 >= pending_.size()) return 0;
  auto value = [&](size_t at) { return static_cast<unsigned char>(pending_[at]) - 32; };
  EmitMouse(value(pos + 3), value(pos + 4), value(pos + 5));
  return 6;
}

size_t KeyDecoder::DecodeOne(size_t pos, bool flushing) {
  unsigned char byte = static_cast<unsigned char>(pending_[pos]);
  if (byte == kEsc) {
    if (pos + 1 < pending_.size() && (pending_[pos + 1] == '[' || pending_[pos + 1] == 'O')) {
      size_t used = DecodeEscape(pos);
      if (used != 0) return used;
    } else if (pos + 1 < pending_.size()) {
      // ESC before a byte that starts no sequence (Alt-x on an xterm): Esc,
      // and the byte is decoded on its own.
      Emit(Named("Esc"));
      return 1;
    }
    if (!flushing) return 0;
    // Nothing more is coming: the ESC was the key, and what followed it,
    // all printable, is decoded as keys of its own.
    Emit(Named("Esc"));
    return 1;
  }
  if (byte >= 0x80) return DecodeUtf8(pos, flushing);
  switch (byte) {
    case 13:
    case 10:
      Emit(Named("Enter"));
      break;
    case 127:
    case 8:
      Emit(Named("Backspace"));
      break;
    case 0:
      // Ctrl-Space: no PC key gives a character for it.
      break;
    default:
      Emit(KeyFromChar(byte));
      break;
  }
  return 1;
}

size_t KeyDecoder::DecodeEscape(size_t pos) {
  bool ss3 = pending_[pos + 1] == 'O';
  size_t i = pos + 2;
  if (!ss3 && i < pending_.size() && pending_[i] == '[') {
    if (i + 1 >= pending_.size()) return 0;
    char final = pending_[i + 1];
    if (final >= 'A' && final <= 'E') Emit(Named(kConsoleFKeys[final - 'A']));
    if (final < 0x40 || final > 0x7E) return i + 1 - pos;
    return i + 2 - pos;
  }
  size_t params_start = i;
  for (; i < pending_.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(pending_[i]);
    if (c >= 0x20 && c <= 0x3F) {
      if (i + 1 - params_start > kMaxParamBytes) return i + 1 - pos;
      continue;
    }
    if (c >= 0x40 && c <= 0x7E) {
      std::string params = pending_.substr(params_start, i - params_start);
      if (!ss3 && params.empty() && c == 'M') return DecodeX10Mouse(pos);
      if (!ss3 && !params.empty() && params[0] == '<' && (c == 'M' || c == 'm')) {
        DecodeSgrMouse(params, static_cast<char>(c));
      } else {
        Emit(SequenceKey(flavour_, ss3, params, static_cast<char>(c)));
      }
      return i + 1 - pos;
    }
    // A control byte cuts the sequence short: drop what came before it.
    return i - pos;
  }
  return 0;
}

size_t KeyDecoder::DecodeUtf8(size_t pos, bool flushing) {
  unsigned char lead = static_cast<unsigned char>(pending_[pos]);
  size_t length;
  char32_t u;
  char32_t least;  // smaller values in this length are overlong forms
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    u = lead & 0x1F;
    least = 0x80;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    u = lead & 0x0F;
    least = 0x800;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    u = lead & 0x07;
    least = 0x10000;
  } else {
    return 1;
  }
  for (size_t k = 1; k < length; ++k) {
    if (pos + k >= pending_.size()) return flushing ? pending_.size() - pos : 0;
    unsigned char c = static_cast<unsigned char>(pending_[pos + k]);
    if ((c & 0xC0) != 0x80) return k;
    u = (u << 6) | (c & 0x3F);
  }
  if (u >= least) {
    uint8_t ch = UnicodeToCp437(u);
    if (ch != 0) Emit(KeyFromChar(ch));
  }
  return length;
}
