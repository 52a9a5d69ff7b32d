// Keys of the window as PC key words (scan code in the high byte, character
// in the low): a PC keyboard's words for the special keys, the number pad
// and the Ctrl and Alt combinations, from SDL's key events; characters from
// SDL's text input as code page 437.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <vector>

// The word a PC gives for the key `sym` (the layout's key) at `scancode`
// (the key's place) with the modifiers `mod`. 1 with the word; 0 for a key
// that types text, whose characters come from text input, and for keys a PC
// has no word for (a modifier alone, Alt-Enter).
int WindowKeyWord(SDL_Keycode sym, SDL_Scancode scancode, uint16_t mod, uint16_t& bios_key);
// The words of the characters of a text input event (UTF-8): each as its
// code page 437 character; characters the code page lacks give none.
void WindowTextWords(const char* utf8, std::vector<uint16_t>& words);
// Alt-Enter switches between a window and the full screen.
bool IsFullScreenKey(SDL_Keycode sym, uint16_t mod);
