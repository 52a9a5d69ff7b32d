// The platform around the program: the options that choose and set up the
// emulated PC and its presenter, taken off the command line before the
// program sees it, and the start of the chosen presenter.
#pragma once

#include <cstddef>
#include <string>

#include "pc/host.h"

// The runs without a screen (symbols in and out, plot figures), as the
// command line asked for them; the program's exchange layer checks how they
// combine.
struct RunOptions {
  std::string import_file;    // --import=FILE
  int first_line = 0;         // --first=N; 0: not given
  std::string export_format;  // --export=FORMAT
  bool have_text = false;     // --text=STRING given
  std::string text;
  double height_mm = 0;  // --height=MM; 0: not given
  bool have_pen_up = false, have_pen_down = false;
  std::string pen_up, pen_down;  // --pen-up=CMD, --pen-down=CMD
  double feed_mm_per_min = 0;    // --feed; 0: not given
  double dwell_s = -1;           // --dwell; below 0: not given
  bool travel_layer = false;     // --travel-layer
  std::string stats;             // --stats[=json]: "table" or "json"
  std::string batch_stats;       // --batch-stats[=json]: "table" or "json"
  bool plan = false;             // --plan[=LIFT_COST]
  double lift_cost = -1;         // --plan=LIFT_COST; below 0: lifts first
};

struct PlatformOptions {
  std::string screen;    // "terminal", "window" or "none"; empty: choose by the standard streams
  std::string graphics;  // "sixel", "kitty" or "symbols"; empty: choose by the terminal
  Adapter adapter = Adapter::Vga;
  std::string keys_file;   // key script of the headless presenter
  std::string snap_dir;    // empty: the current directory, and only with a key script
  size_t heap_limit = 0;   // bytes; 0 = no limit
  bool self_test = false;  // show the machine's self-test screen instead of the program
  bool help = false;
  bool version = false;
  std::string window_dump;  // PNG file of the window's picture at each key wait; empty: none
  RunOptions run;
};

// Takes the GNU-style platform options (--name=value, --name value, --help,
// --version; "--" ends them) out of argv, leaving argv[0] and the program's
// own arguments in order. 1 when all were understood, else 0 with `error` set.
int TakePlatformOptions(int& argc, char** argv, PlatformOptions& options, std::string& error);
// The lines that --help prints for the platform options.
const char* PlatformOptionsHelp();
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
