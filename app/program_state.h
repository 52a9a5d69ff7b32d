// Every global of the program back to its state before start-up: the
// program calls it first, and so does every test and fuzzing harness that
// builds the program up, so that one list says what the program's state is.
#pragma once

// Puts back the symbol set, the settings, the screen, keyboard, message,
// form, graphics, frame and action state, closes the help library, and
// installs no services. The emulated PC is the caller's (PcReset).
void ResetProgramState();
