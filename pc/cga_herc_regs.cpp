// The video port bus: which adapter answers which port, the CGA and Hercules
// (MDA) ports themselves, and the EGA/VGA ports handed to vga_regs.cpp.
//
//   3DAh  status (every adapter): bit 0 display enable / horizontal retrace
//         and bit 3 vertical retrace flip on each read, so that a wait for
//         the bit to clear and then to set ends within a few reads
//   3D8h  CGA mode control (colour adapters): bit 3 video enable (a CGA
//         shows a blank display while it is clear), bit 5 blink
//   3D9h  CGA colour select (colour adapters): in 640 x 200 graphics bits 0-3
//         give the colour of set pixels on a CGA
//   3B4h/3B5h  MDA/Hercules CRT controller index/data (registers kept)
//   3B8h  MDA/Hercules mode: bit 1 graphics, bit 3 video on, bit 5 blink,
//         bit 7 page 1 (B800h)
//   3BAh  MDA/Hercules status: bits 0 and 3 flip on each read; bit 7
//         (vertical sync) flips too on a Hercules card, not on an MDA
//   3BFh  Hercules configuration: bit 0 allows graphics, bit 1 allows page 1
//   3C4h/3C5h, 3CEh/3CFh  EGA/VGA sequencer and graphics controller
//
// Our VGA carries the Hercules ports as well, so that it can show every
// screen the program offers. Other ports are not ours (0).
#include "pc/video.h"

namespace {

bool HasColourPorts(Adapter a) {
  return a != Adapter::Hercules && a != Adapter::Mono && a != Adapter::EgaMono;
}
bool HasMonoCrtc(Adapter a) {
  return a != Adapter::Ega && a != Adapter::Ega64 && a != Adapter::Cga;
}
bool HasMonoModePort(Adapter a) {
  return a == Adapter::Hercules || a == Adapter::Mono || a == Adapter::Vga;
}

uint8_t Status3DA() {
  g_video.status_3da_phase = !g_video.status_3da_phase;
  return g_video.status_3da_phase ? 0x09 : 0x00;
}

uint8_t Status3BA() {
  g_video.status_3ba_phase = !g_video.status_3ba_phase;
  uint8_t retrace = g_video.status_3ba_phase ? 0x09 : 0x00;
  if (g_video.adapter == Adapter::Mono) return 0xF0 | retrace;
  if (g_video.adapter == Adapter::EgaMono) return retrace;
  return 0x70 | retrace | (g_video.status_3ba_phase ? 0x00 : 0x80);
}

// The mode and configuration ports together switch the graphics page on.
void SetHerculesPort(uint8_t& reg, uint8_t value) {
  bool was_shown = HerculesPageShown();
  reg = value;
  // Entering the graphics page starts a screen without any text on it.
  if (!was_shown && HerculesPageShown()) ShadowClear();
}

}  // namespace

void CgaHercReset() {
  g_video.cga_mode = 0x29;
  g_video.cga_colour = 0x30;
  g_video.herc_mode = 0x29;
  g_video.herc_config = 0;
  g_video.herc_crtc_index = 0;
  for (uint8_t& reg : g_video.herc_crtc) reg = 0;
  g_video.status_3da_phase = false;
  g_video.status_3ba_phase = false;
}

bool HerculesPageShown() {
  return HasHerculesGraphics(g_video.adapter) && (g_video.herc_config & 0x01) &&
         (g_video.herc_mode & 0x02);
}

int VideoPortIn(uint16_t port, uint8_t& value) {
  Adapter a = g_video.adapter;
  if (HasPlanes(a) && VgaPortIn(port, value)) return 1;
  switch (port) {
    case 0x3DA:
      value = Status3DA();
      return 1;
    case 0x3D8:
      if (!HasColourPorts(a)) return 0;
      value = g_video.cga_mode;
      return 1;
    case 0x3D9:
      if (!HasColourPorts(a)) return 0;
      value = g_video.cga_colour;
      return 1;
    case 0x3B4:
      if (!HasMonoCrtc(a)) return 0;
      value = g_video.herc_crtc_index;
      return 1;
    case 0x3B5:
      if (!HasMonoCrtc(a)) return 0;
      value = g_video.herc_crtc_index < sizeof g_video.herc_crtc
                  ? g_video.herc_crtc[g_video.herc_crtc_index]
                  : 0;
      return 1;
    case 0x3B8:
      if (!HasMonoModePort(a)) return 0;
      value = g_video.herc_mode;
      return 1;
    case 0x3BA:
      if (!HasMonoCrtc(a)) return 0;
      value = Status3BA();
      return 1;
    case 0x3BF:
      if (!HasHerculesGraphics(a)) return 0;
      value = g_video.herc_config;
      return 1;
    default:
      return 0;
  }
}

int VideoPortOut(uint16_t port, uint8_t value) {
  Adapter a = g_video.adapter;
  if (HasPlanes(a) && VgaPortOut(port, value)) return 1;
  switch (port) {
    case 0x3D8:
      if (!HasColourPorts(a)) return 0;
      g_video.cga_mode = value;
      return 1;
    case 0x3D9:
      if (!HasColourPorts(a)) return 0;
      g_video.cga_colour = value;
      return 1;
    case 0x3B4:
      if (!HasMonoCrtc(a)) return 0;
      g_video.herc_crtc_index = value & 0x1F;
      return 1;
    case 0x3B5:
      if (!HasMonoCrtc(a)) return 0;
      if (g_video.herc_crtc_index < sizeof g_video.herc_crtc) {
        g_video.herc_crtc[g_video.herc_crtc_index] = value;
      }
      return 1;
    case 0x3B8:
      if (!HasMonoModePort(a)) return 0;
      SetHerculesPort(g_video.herc_mode, value);
      return 1;
    case 0x3BF:
      if (!HasHerculesGraphics(a)) return 0;
      SetHerculesPort(g_video.herc_config, value);
      return 1;
    default:
      return 0;
  }
}
