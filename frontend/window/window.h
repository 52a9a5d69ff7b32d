// The window presenter: the emulated display in an SDL2 window, the window's
// keys as PC keys, and the speaker through SDL audio.
#pragma once

#include <string>

#include "frontend/frontend.h"

// 1 when a graphical display is there to open a window on (DISPLAY or
// WAYLAND_DISPLAY is set).
int WindowDisplayPresent();
// Opens the window. Null with `error` set when it cannot.
Presenter* MakeWindowPresenter(const PlatformOptions& options, std::string& error);
