// The window presenter: the emulated display in an SDL2 window, the window's
// keys as PC keys, and the speaker through SDL audio.
#pragma once

#include <string>

#include "frontend/frontend.h"

// Opens the window. Null with `error` set when it cannot.
Presenter* MakeWindowPresenter(const PlatformOptions& options, std::string& error);
// The same, as the window module's entry (frontend/modules.cpp).
extern "C" Presenter* GlyMakeWindowPresenter(const PlatformOptions& options, std::string& error);
