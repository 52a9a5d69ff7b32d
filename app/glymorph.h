// The program's entry: the start-up order, display detection, the command
// line, and the main loop with its exit question, which F3 returns to.
#pragma once

#include <cstddef>
#include <cstdint>

#include "batch/batch.h"
#include "settings/settings.h"

// Paths of the default command file and the help library: as long as a
// path the system opens (PATH_MAX), for Linux paths are far longer than a
// DOS one.
constexpr size_t kStartupPathCapacity = kDefaultCommandFileSize;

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

// The default command file, the "cmd=" files and the arguments, in that
// order, with every error fatal. Arguments that name "cmd=" files are blanked.
void ReadCommandLine(int argc, char** argv);

// The whole program; ends through FATAL. A batch run tells `batch_figures`.
[[noreturn]] void GlymorphMain(int argc, char** argv,
                               BatchFigures batch_figures = BATCH_FIGURES_NONE);
