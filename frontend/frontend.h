// The platform around the program: the options that choose and set up the
// emulated PC and its presenter, taken off the command line before the
// program sees it, and the start of the chosen presenter.
#pragma once

#include <cstddef>
#include <string>

#include "pc/host.h"

struct PlatformOptions {
  std::string screen;    // "terminal", "window" or "none"; empty: choose by the standard streams
  std::string graphics;  // "sixel", "kitty" or "symbols"; empty: choose by the terminal
  Adapter adapter = Adapter::Vga;
  std::string keys_file;  // key script of the headless presenter
  std::string snap_dir = ".";
  size_t heap_limit = 0;   // bytes; 0 = no limit
  bool self_test = false;  // show the machine's self-test screen instead of the program
  bool help = false;
  bool version = false;
  std::string window_dump;  // PNG file of the window's picture at each key wait; empty: none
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
