// Display detection: what the adapter answers decides the text mode and
// segment, the default colours, the adapter used for the Automatic screen
// type, the default pen palette and whether CGA snow must be avoided.
#include <cstring>

#include "app/glymorph.h"
#include "graphics/graphics.h"
#include "pc/machine.h"
#include "screen/text_screen.h"

// Asks the video BIOS about the newest adapter first and stops at the first match: VGA, then EGA,
// then Hercules or CGA. The last two are told apart by the text segment alone, so the startup mode
// must be read before the adapter is looked for. The closing steps hand the results to the
// graphics globals.
StartupState g_startup;

const uint8_t kPaletteVga[17] = {0, 57, 2, 3, 4, 5, 6, 7, 56, 1, 58, 59, 60, 61, 62, 63, 0};
const uint8_t kPaletteEga64[17] = {0, 57, 0, 0, 2, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
const uint8_t kPaletteEgaMono[17] = {0, 8, 0, 0, 24, 8, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};

namespace {

constexpr int16_t kAdapterCga = 1;
constexpr int16_t kAdapterEga = 2;
constexpr int16_t kAdapterHercules = 3;
constexpr int16_t kAdapterVga = 5;

// EGA information byte of the BIOS data area.
uint8_t EgaInfoByte() {
  return PeekB(0x0040, 0x0087);
}

}  // namespace

void DetectDisplay() {
  REGS r{};
  r.h.ah = 0x0F;
  Int86(0x10, &r, &r);
  int mode = r.h.al;
  g_screen.startup_mode = static_cast<int16_t>(mode);
  if (mode == 7 || mode == 15) {
    g_screen.text_mode = 7;
    g_screen.video_segment = 0xB000;
    co1 = 7;
  } else {
    g_screen.video_segment = 0xB800;
    // Mode 2 is kept and the rest become 3, so a start in mode 16 gives text mode 3.
    g_screen.text_mode = mode == 2 ? 2 : 3;
    co1 = mode == 2 ? 7 : 10;
  }
  co3 = 15;

  // Stays in force for CGA and Hercules, whose branches choose no palette.
  g_startup.pen_palette = kPaletteEgaMono;
  g_startup.four_colour_pens = 0;
  r = REGS{};
  r.x.ax = 0x1A00;
  Int86(0x10, &r, &r);
  if (r.h.al == 0x1A && (r.h.bl == 7 || r.h.bl == 8)) {
    g_startup.detected_adapter = kAdapterVga;
    g_startup.pen_palette = kPaletteVga;
  } else {
    r = REGS{};
    r.h.ah = 0x12;
    r.h.bl = 0x10;
    Int86(0x10, &r, &r);
    // BL still 0x10 means no EGA BIOS answered; bit 3 marks an EGA that is not the active display.
    if (r.h.bl == 0x10 || (EgaInfoByte() & 0x08)) {
      if (g_screen.video_segment == 0xB000) {
        g_startup.detected_adapter = kAdapterHercules;
      } else {
        g_startup.detected_adapter = kAdapterCga;
        g_screen.snow = 1;
      }
    } else {
      g_startup.detected_adapter = kAdapterEga;
      if (g_screen.video_segment == 0xB000) {
        g_startup.pen_palette = kPaletteEgaMono;
        g_startup.four_colour_pens = 1;
      } else if (EgaInfoByte() & 0x60) {
        // Bits 5 and 6 give the EGA memory size, zero meaning 64 KB.
        g_startup.pen_palette = kPaletteVga;
      } else {
        g_startup.pen_palette = kPaletteEga64;
        g_startup.four_colour_pens = 1;
      }
    }
  }
  g_detected_adapter = g_startup.detected_adapter;
  // Copied because SetPens later overwrites single pens, and the tables are const.
  std::memcpy(g_pen_palette, g_startup.pen_palette, sizeof g_pen_palette);
  g_four_colour_pens = g_startup.four_colour_pens;
  if (g_screen.text_mode != mode) SetVideoMode(g_screen.text_mode);
}
