// The platform around the program: the options that choose and set up the
// emulated PC and its presenter (the command line's table of options in
// app/ takes them), and the start of the chosen presenter.
#pragma once

#include <cstddef>
#include <string>

#include "pc/host.h"

struct PlatformOptions {
  std::string screen;    // "terminal", "window" or "none"; empty: choose by the standard streams
  std::string graphics;  // "sixel", "kitty" or "symbols"; empty: choose by the terminal
  Adapter adapter = Adapter::Vga;
  std::string keys_file;    // key script of the headless presenter
  std::string snap_dir;     // empty: the current directory, and only with a key script
  size_t heap_limit = 0;    // bytes; 0 = no limit
  bool self_test = false;   // show the machine's self-test screen instead of the program
  std::string window_dump;  // PNG file of the window's picture at each key wait; empty: none
};

// Resets the machine for the options and attaches the presenter chosen;
// 1 when it runs, else 0 with `error` set.
int StartPlatform(const PlatformOptions& options, std::string& error);
// 1 when a graphical display is there to open a window on (DISPLAY or
// WAYLAND_DISPLAY is set).
int WindowDisplayPresent();

// The terminal and window presenters are modules of their own, loaded only
// when one of them is started, so that a headless or batch run loads none
// of their libraries (ncursesw, SDL2, chafa, glib, sixel). A program that
// links a presenter in (the tests) uses it as it is.
using PresenterMaker = Presenter* (*)(const PlatformOptions& options, std::string& error);
// "terminal" or "window": the presenter's maker, linked in or loaded from
// the module beside the program (glymorph-terminal.so, glymorph-window.so);
// null with `error` set when it is missing or cannot be loaded.
PresenterMaker FindPresenter(const std::string& name, std::string& error);
