// The window's keys as PC key words: the keys the program acts on, Shift
// with the function keys, the number pad with and without NumLock, Ctrl with
// letters, Alt, and the characters of text input in code page 437.
#if GLY_HAVE_WINDOW

#include "frontend/window/keymap.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pc/host.h"

namespace {

// Looks up the word the program itself gives a named key, so the tables compare the window's
// mapping with it. An unknown name fails the test here but does not stop it, as ASSERT_TRUE cannot
// be used in a function that returns a value.
uint16_t Named(const std::string& name) {
  uint16_t word = 0;
  EXPECT_TRUE(KeyFromName(name, word)) << name;
  return word;
}

// One key press and what WindowKeyWord must make of it. Positive codes are characters; negative
// ones are keys without a character, minus the high byte of the word: Alt-X is 0x2D00 and its code
// -0x2D. The text in `what` is not copied, so it must outlive the case.
struct KeyCase {
  const char* what;
  SDL_Keycode sym;
  SDL_Scancode scancode;
  uint16_t mod;
  int code;       // the program's key code; 0: the key gives no word
  uint16_t word;  // the exact word when not 0
};

// A failed ASSERT_EQ leaves this function only: the remaining cases of that list are skipped,
// while the calling test goes on.
void ExpectKeys(const std::vector<KeyCase>& cases) {
  for (const KeyCase& c : cases) {
    // Starts as a value no case expects, so that a call which returns 1 without setting the word
    // fails where an exact word is given.
    uint16_t word = 0xFFFF;
    int handled = WindowKeyWord(c.sym, c.scancode, c.mod, word);
    // For a key that gives no word only the return value counts; `word` is not looked at, and a
    // word in the case would go unchecked.
    if (c.code == 0) {
      EXPECT_EQ(handled, 0) << c.what;
      continue;
    }
    ASSERT_EQ(handled, 1) << c.what;
    EXPECT_EQ(KeyCode(word), c.code) << c.what;
    if (c.word) {
      EXPECT_EQ(word, c.word) << c.what << std::hex << " got " << word;
    }
  }
}

// The numbers pin the codes independently of KeyFromName, and the named words pin the scan code
// byte as well. Rows with word 0 check the code alone.
TEST(WindowKeys, TheKeysTheProgramActsOn) {
  ExpectKeys({
      {"Ctrl-C", SDLK_c, SDL_SCANCODE_C, KMOD_LCTRL, 3, Named("Ctrl-C")},
      {"Backspace", SDLK_BACKSPACE, SDL_SCANCODE_BACKSPACE, 0, 8, Named("Backspace")},
      {"Enter", SDLK_RETURN, SDL_SCANCODE_RETURN, 0, 13, Named("Enter")},
      {"Esc", SDLK_ESCAPE, SDL_SCANCODE_ESCAPE, 0, 27, Named("Esc")},
      {"Tab", SDLK_TAB, SDL_SCANCODE_TAB, 0, 9, Named("Tab")},
      {"F1", SDLK_F1, SDL_SCANCODE_F1, 0, -59, Named("F1")},
      {"F2", SDLK_F2, SDL_SCANCODE_F2, 0, -60, Named("F2")},
      {"F3", SDLK_F3, SDL_SCANCODE_F3, 0, -61, Named("F3")},
      {"F4", SDLK_F4, SDL_SCANCODE_F4, 0, -62, Named("F4")},
      {"F5", SDLK_F5, SDL_SCANCODE_F5, 0, -63, Named("F5")},
      {"Shift-F4", SDLK_F4, SDL_SCANCODE_F4, KMOD_LSHIFT, -87, Named("Shift-F4")},
      {"right Shift-F4", SDLK_F4, SDL_SCANCODE_F4, KMOD_RSHIFT, -87, 0},
      {"Home", SDLK_HOME, SDL_SCANCODE_HOME, 0, -71, Named("Home")},
      {"Up", SDLK_UP, SDL_SCANCODE_UP, 0, -72, Named("Up")},
      {"PgUp", SDLK_PAGEUP, SDL_SCANCODE_PAGEUP, 0, -73, Named("PgUp")},
      {"Left", SDLK_LEFT, SDL_SCANCODE_LEFT, 0, -75, Named("Left")},
      {"Right", SDLK_RIGHT, SDL_SCANCODE_RIGHT, 0, -77, Named("Right")},
      {"End", SDLK_END, SDL_SCANCODE_END, 0, -79, Named("End")},
      {"Down", SDLK_DOWN, SDL_SCANCODE_DOWN, 0, -80, Named("Down")},
      {"PgDn", SDLK_PAGEDOWN, SDL_SCANCODE_PAGEDOWN, 0, -81, Named("PgDn")},
      {"Ins", SDLK_INSERT, SDL_SCANCODE_INSERT, 0, -82, Named("Ins")},
      {"Del", SDLK_DELETE, SDL_SCANCODE_DELETE, 0, -83, Named("Del")},
      // NumLock changes nothing for the grey keys.
      {"Up with NumLock", SDLK_UP, SDL_SCANCODE_UP, KMOD_NUM, -72, 0},
      {"Del with NumLock", SDLK_DELETE, SDL_SCANCODE_DELETE, KMOD_NUM, -83, 0},
  });
}

TEST(WindowKeys, ShiftCtrlAndAltWithFunctionKeys) {
  std::vector<KeyCase> cases;
  const SDL_Keycode keys[] = {SDLK_F1, SDLK_F2, SDLK_F3, SDLK_F4, SDLK_F5,
                              SDLK_F6, SDLK_F7, SDLK_F8, SDLK_F9, SDLK_F10};
  // The cases keep pointers into these strings, so each must stay in place and unchanged until
  // ExpectKeys has run; the elements of a fixed array do not move.
  static std::string names[10];
  for (int i = 0; i < 10; ++i) {
    names[i] = "Shift-F" + std::to_string(i + 1);
    // Each modifier has its own run of ten codes. For F4, i is 3: Shift gives -(0x54 + 3) = -87,
    // Ctrl -0x61 and Alt -0x6B. The scan code is unknown on purpose: the key code and modifiers
    // must be enough.
    cases.push_back({names[i].c_str(), keys[i], SDL_SCANCODE_UNKNOWN, KMOD_LSHIFT, -(0x54 + i),
                     Named(names[i])});
    cases.push_back({"Ctrl-Fn", keys[i], SDL_SCANCODE_UNKNOWN, KMOD_LCTRL, -(0x5E + i), 0});
    cases.push_back({"Alt-Fn", keys[i], SDL_SCANCODE_UNKNOWN, KMOD_LALT, -(0x68 + i), 0});
  }
  // -133 is -0x85, which does not fit a signed byte: the high byte of the word has to be read as
  // unsigned. Ctrl-PgUp, -0x84, needs the same.
  cases.push_back({"F11", SDLK_F11, SDL_SCANCODE_F11, 0, -133, 0});
  cases.push_back({"Shift-Tab", SDLK_TAB, SDL_SCANCODE_TAB, KMOD_LSHIFT, -15, 0});
  cases.push_back({"Ctrl-Left", SDLK_LEFT, SDL_SCANCODE_LEFT, KMOD_RCTRL, -0x73, 0});
  cases.push_back({"Ctrl-PgUp", SDLK_PAGEUP, SDL_SCANCODE_PAGEUP, KMOD_LCTRL, -0x84, 0});
  ExpectKeys(cases);
}

TEST(WindowKeys, TheNumberPadGivesDigitsWithNumLockElseTheEditingKeys) {
  struct Pad {
    SDL_Scancode scancode;
    char digit;
    const char* editing;  // null: the key is none without NumLock
  };
  const Pad pads[] = {
      {SDL_SCANCODE_KP_7, '7', "Home"},     {SDL_SCANCODE_KP_8, '8', "Up"},
      {SDL_SCANCODE_KP_9, '9', "PgUp"},     {SDL_SCANCODE_KP_4, '4', "Left"},
      {SDL_SCANCODE_KP_5, '5', nullptr},    {SDL_SCANCODE_KP_6, '6', "Right"},
      {SDL_SCANCODE_KP_1, '1', "End"},      {SDL_SCANCODE_KP_2, '2', "Down"},
      {SDL_SCANCODE_KP_3, '3', "PgDn"},     {SDL_SCANCODE_KP_0, '0', "Ins"},
      {SDL_SCANCODE_KP_PERIOD, '.', "Del"},
  };
  for (const Pad& pad : pads) {
    SDL_Keycode sym = SDL_GetKeyFromScancode(pad.scancode);
    // Pad 5 has no editing key, so its code becomes 0 and ExpectKeys wants no word from it
    // whenever digits are off. Pad 7 gives '7' or Home, depending on NumLock and Shift.
    int editing = pad.editing ? KeyCode(Named(pad.editing)) : 0;
    uint16_t editing_word = pad.editing ? Named(pad.editing) : 0;
    ExpectKeys({
        {"NumLock", sym, pad.scancode, KMOD_NUM, pad.digit, 0},
        {"no NumLock", sym, pad.scancode, 0, editing, editing_word},
        // Shift turns NumLock round, as on a PC.
        {"Shift with NumLock", sym, pad.scancode, KMOD_NUM | KMOD_LSHIFT, editing, editing_word},
        {"Shift without NumLock", sym, pad.scancode, KMOD_LSHIFT, pad.digit, 0},
    });
    // The digits come with the pad's own scan codes: the editing key's.
    uint16_t word = 0;
    // ExpectKeys does not hand back the word, so the key is mapped once more to see its high byte.
    // Home's code is -71, so pad 7 must carry 0x47 there beside the '7'. Pad 5 has nothing to
    // compare with.
    ASSERT_TRUE(WindowKeyWord(sym, pad.scancode, KMOD_NUM, word));
    if (pad.editing) {
      EXPECT_EQ(word >> 8, editing_word >> 8) << pad.digit;
    }
  }
  // These keys have no editing meaning. The exact words show both halves: 0x4E2B is scan code 0x4E
  // with '+' (0x2B) in the low byte.
  ExpectKeys({
      {"pad Enter", SDLK_KP_ENTER, SDL_SCANCODE_KP_ENTER, 0, 13, 0},
      {"pad +", SDLK_KP_PLUS, SDL_SCANCODE_KP_PLUS, 0, '+', 0x4E2B},
      {"pad -", SDLK_KP_MINUS, SDL_SCANCODE_KP_MINUS, KMOD_NUM, '-', 0x4A2D},
      {"pad *", SDLK_KP_MULTIPLY, SDL_SCANCODE_KP_MULTIPLY, 0, '*', 0},
      {"pad /", SDLK_KP_DIVIDE, SDL_SCANCODE_KP_DIVIDE, KMOD_NUM, '/', 0},
  });
}

TEST(WindowKeys, CtrlWithALetterGivesItsControlCharacter) {
  // The code is the letter's place in the alphabet: 'c' - 'a' + 1 = 3. Adding Shift must not
  // change it.
  for (char letter = 'a'; letter <= 'z'; ++letter) {
    SDL_Keycode sym = letter;
    std::string name = std::string("Ctrl-") + static_cast<char>(letter - 'a' + 'A');
    int code = letter - 'a' + 1;
    ExpectKeys({
        {name.c_str(), sym, SDL_GetScancodeFromKey(sym), KMOD_LCTRL, code, Named(name)},
        {name.c_str(), sym, SDL_GetScancodeFromKey(sym), KMOD_RCTRL | KMOD_LSHIFT, code, 0},
    });
  }
  // '[' is 0x5B, and its low five bits are 27, the same code as Esc.
  ExpectKeys({{"Ctrl-[", SDLK_LEFTBRACKET, SDL_SCANCODE_LEFTBRACKET, KMOD_LCTRL, 27, 0}});
}

// Returning 0 leaves the character to WindowTextWords. Right Alt counts as AltGr, which many
// layouts use to compose characters, so unlike left Alt it must not give an Alt word. The GUI
// modifier silences even F1, which gives a word by itself.
TEST(WindowKeys, CharacterKeysAreLeftToTextInput) {
  ExpectKeys({
      {"a", SDLK_a, SDL_SCANCODE_A, 0, 0, 0},
      {"A", SDLK_a, SDL_SCANCODE_A, KMOD_LSHIFT, 0, 0},
      {"+", SDLK_PLUS, SDL_SCANCODE_EQUALS, KMOD_LSHIFT, 0, 0},
      {"-", SDLK_MINUS, SDL_SCANCODE_MINUS, 0, 0, 0},
      {"=", SDLK_EQUALS, SDL_SCANCODE_EQUALS, 0, 0, 0},
      {"space", SDLK_SPACE, SDL_SCANCODE_SPACE, 0, 0, 0},
      {"AltGr-q", SDLK_q, SDL_SCANCODE_Q, KMOD_RALT, 0, 0},
      {"a modifier alone", SDLK_LSHIFT, SDL_SCANCODE_LSHIFT, KMOD_LSHIFT, 0, 0},
      {"the desktop's keys", SDLK_F1, SDL_SCANCODE_F1, KMOD_LGUI, 0, 0},
  });
}

// The digit row runs from 1 to 9 and then 0, so Alt-0 is 0x78 + 9 = 0x81 and not one below Alt-1.
TEST(WindowKeys, LeftAltGivesTheAltWords) {
  ExpectKeys({
      {"Alt-X", SDLK_x, SDL_SCANCODE_X, KMOD_LALT, -0x2D, 0x2D00},
      {"Alt-1", SDLK_1, SDL_SCANCODE_1, KMOD_LALT, -0x78, 0x7800},
      {"Alt-0", SDLK_0, SDL_SCANCODE_0, KMOD_LALT, -0x81, 0x8100},
  });
}

// Either Alt and either Enter will do, but Ctrl held as well rules it out. WindowKeyWord has to
// refuse the same press, or the switch would also reach the program as a key.
TEST(WindowKeys, AltEnterSwitchesTheFullScreenAndTypesNothing) {
  EXPECT_TRUE(IsFullScreenKey(SDLK_RETURN, KMOD_LALT));
  EXPECT_TRUE(IsFullScreenKey(SDLK_KP_ENTER, KMOD_RALT));
  EXPECT_FALSE(IsFullScreenKey(SDLK_RETURN, 0));
  EXPECT_FALSE(IsFullScreenKey(SDLK_RETURN, KMOD_LALT | KMOD_LCTRL));
  EXPECT_FALSE(IsFullScreenKey(SDLK_a, KMOD_LALT));
  uint16_t word = 0;
  EXPECT_EQ(WindowKeyWord(SDLK_RETURN, SDL_SCANCODE_RETURN, KMOD_LALT, word), 0);
}

TEST(WindowText, CharactersAreTypedAsCodePage437) {
  struct Case {
    const char* utf8;
    std::vector<uint16_t> words;
  };
  // Literals are split after a hex escape because a following 'a' or 'b' would be read as another
  // hex digit. Characters beyond ASCII have a zero high byte: é is 0x0082. What cannot be
  // converted is dropped without losing its neighbours, and the lone \xC3 at the end must not lead
  // the decoder past the terminator.
  const Case cases[] = {
      {"+", {KeyFromChar('+')}},
      {"-", {KeyFromChar('-')}},
      {"=", {KeyFromChar('=')}},
      {"aZ 7", {KeyFromChar('a'), KeyFromChar('Z'), KeyFromChar(' '), KeyFromChar('7')}},
      {"\xC3\xA9", {0x0082}},                  // é
      {"\xC2\xA3\xC3\x9F", {0x009C, 0x00E1}},  // £ ß
      {"\xE2\x82\xAC", {}},                    // € is not in the code page
      {"a\xE2\x98\xBA"
       "b",
       {KeyFromChar('a'), KeyFromChar('b')}},  // ☺ only from Alt and the pad
      {"\xFF"
       "a\xC3",
       {KeyFromChar('a')}},  // broken UTF-8
  };
  for (const Case& c : cases) {
    std::vector<uint16_t> words;
    WindowTextWords(c.utf8, words);
    EXPECT_EQ(words, c.words) << c.utf8;
  }
  // The table compares '+' only with KeyFromChar; this ties it to the fixed code 43, its ASCII
  // value.
  std::vector<uint16_t> plus;
  WindowTextWords("+", plus);
  ASSERT_EQ(plus.size(), 1u);
  EXPECT_EQ(KeyCode(plus[0]), 43);
}

}  // namespace

#endif  // GLY_HAVE_WINDOW
