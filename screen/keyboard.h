// Keys: one signed 16-bit code per key press (the character code, else minus
// the scan code), the raw read and peek, a one-key push-back slot, the reader
// that runs the hot keys, the poll with which drawings are cut short, the
// beep and the wait for clock ticks.
#pragma once

#include <cstdint>

// Key codes the program acts on.
enum : int16_t {
  KEY_CTRL_C = 3,
  KEY_CTRL_Y = 25,
  KEY_CTRL_Z = 26,
  KEY_BACKSPACE = 8,
  KEY_ENTER = 13,
  KEY_ESC = 27,
  KEY_F1 = -59,
  KEY_F2 = -60,
  KEY_F3 = -61,
  KEY_F4 = -62,
  KEY_F5 = -63,
  KEY_HOME = -71,
  KEY_UP = -72,
  KEY_PGUP = -73,
  KEY_LEFT = -75,
  KEY_RIGHT = -77,
  KEY_END = -79,
  KEY_DOWN = -80,
  KEY_PGDN = -81,
  KEY_INS = -82,
  KEY_DEL = -83,
  KEY_SHIFT_F4 = -87,
  KEY_CTRL_LEFT = -115,
  KEY_CTRL_RIGHT = -116,
  KEY_CTRL_UP = -141,
  KEY_CTRL_DOWN = -145,
  // A press of the left mouse button (the mouse driver's key word): only
  // where mouse_wanted is set, else passed over.
  KEY_MOUSE = -254,
};

struct KeyboardState {
  int16_t pending_key;   // returned by the next GetKey; 0 = none
  int16_t hot_keys;      // 1: GetKey runs F1..F5
  int16_t form_open;     // 1 while an option form is open: F3 comes back as a key
  int16_t mouse_wanted;  // 1 while the screen reading keys acts on the mouse
};
extern KeyboardState g_keyboard;

// The help context: set by each menu and form before it waits; F1 shows its
// screen.
extern int16_t g_help_context;

// The keyboard state as at start-up.
void ResetKeyboard();
// Wait for and look at the next key; a mouse press, where it is not
// wanted, is taken and passed over.
int ReadKey();
int PeekKey();
// Where the last press of the left button was (interrupt 33h, 05h): 1 with
// the display's pixel in a graphics mode or its cell in a text mode; 0 when
// there was none since the last call.
int MousePressAt(int& x, int& y, bool text_mode);
void PushBackKey(int key);
// The next key; while hot keys are live, F1..F5 are taken and run the
// program's services (services/services.h) instead.
int GetKey();
// GetKey on a screen that acts on the mouse: a click comes back as
// KEY_MOUSE (MousePressAt says where).
int GetKeyOrClick();
int PollKey();
void Beep();
void WaitTicks(int ticks);
