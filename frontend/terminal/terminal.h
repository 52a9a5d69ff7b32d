// The terminal presenter: the emulated display on a text terminal through
// ncursesw, and the terminal's keys as PC keys.
#pragma once

#include <string>

#include "frontend/frontend.h"

// Takes over the terminal on standard input and output. Null with `error`
// set when it cannot (no terminal, no ncursesw in this build).
Presenter* MakeTerminalPresenter(const PlatformOptions& options, std::string& error);
// The same, as the terminal module's entry (frontend/modules.cpp).
extern "C" Presenter* GlyMakeTerminalPresenter(const PlatformOptions& options, std::string& error);
