// The program's entry: the start-up order, display detection, the command
// line, the recovery point of F3 and the main loop with its exit question.
#pragma once

#include <cstddef>
#include <cstdint>

// Paths of the default command file and the help library. Linux paths are
// often longer than a DOS one, so they get more room than 80 characters.
constexpr size_t kStartupPathCapacity = 256;

struct StartupState {
  char command_file[kStartupPathCapacity];
  char help_library[kStartupPathCapacity];
  int16_t detected_adapter;    // 1 CGA, 2 EGA, 3 Hercules, 5 VGA
  const uint8_t* pen_palette;  // one of the three 17-byte tables below
  int16_t four_colour_pens;    // 1: pens are looked up in kFourColourPenIndex
};
extern StartupState g_startup;

// Pen palettes (palette register values for pens 0..16).
extern const uint8_t kPaletteVga[17];      // VGA, or EGA with more than 64 KB
extern const uint8_t kPaletteEga64[17];    // EGA with 64 KB, colour
extern const uint8_t kPaletteEgaMono[17];  // EGA on a monochrome display

// Display detection: start-up mode, text mode, text segment, co1 and co3,
// the adapter, the default pen palette and the snow default.
void DetectDisplay();

// Every global of the program back to its state before start-up, so that a
// test can run the program from the start in one call.
void ResetProgramState();

// The default command file, the "cmd=" files and the arguments, in that
// order, with every error fatal. Arguments that name "cmd=" files are blanked.
void ReadCommandLine(int argc, char** argv);

// The whole program; ends through FATAL.
[[noreturn]] void GlymorphMain(int argc, char** argv);
