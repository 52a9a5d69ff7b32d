// Inside the video hardware: the state that the memory, the port files, the
// BIOS and the display view share. Nothing outside the video files of pc/
// includes this.
#pragma once

#include <cstddef>
#include <cstdint>

#include "pc/devices.h"

// How a BIOS mode lays out its picture.
enum class ModeKind : uint8_t {
  Text,      // character cells, two bytes each
  Cga640,    // 1 bit a pixel, two banks of 8 KB (even and odd lines)
  Olivetti,  // 1 bit a pixel, four banks of 8 KB (line mod 4)
  Planar,    // four EGA/VGA bit planes at A000h
};

struct VideoModeInfo {
  uint8_t number;
  ModeKind kind;
  bool mono;             // a monochrome display: MDA attribute rules, grey levels
  uint16_t segment;      // text and 1-bit memory (A000h for planar modes)
  uint32_t clear_bytes;  // memory that a mode set blanks (text and 1-bit modes)
  int width, height;     // pixels; 0 in text modes
  int cols, rows;        // the BIOS character grid
  int char_height;       // BIOS font lines in graphics modes
  int bytes_per_row;     // planar and 1-bit modes
  uint8_t plane_mask;    // planar: the colour planes the display shows
  uint8_t adapters;      // one bit per Adapter that offers the mode
};

// The mode with BIOS number `number` (whatever the adapter), or null.
const VideoModeInfo* FindVideoMode(int number);

// The EGA's standard palette: palette register i shows CGA colour i.
constexpr uint8_t kEgaPalette[16] = {0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x14, 0x07,
                                     0x38, 0x39, 0x3A, 0x3B, 0x3C, 0x3D, 0x3E, 0x3F};

// The largest BIOS grid of a graphics mode: 50 rows (640 x 400), 100 columns
// (the 800-wide modes).
constexpr int kShadowRows = 50;
constexpr int kShadowCols = 100;
// A shadow cell that nothing has written: a blank on black.
constexpr uint16_t kShadowBlank = 0x0020;

// The Hercules graphics page: 720 x 348, four banks of 90-byte lines, text
// in 25 rows of 80 cells of 9 x 14 pixels.
constexpr int kHercWidth = 720;
constexpr int kHercHeight = 348;
constexpr int kHercBytesPerRow = 90;

struct VideoState {
  Adapter adapter;
  const VideoModeInfo* mode;  // the BIOS mode
  // Attribute controller (EGA/VGA): palette registers, overscan, the blink
  // bit of its mode register, and the colour plane enable register.
  uint8_t palette[16];
  uint8_t overscan;
  bool blink;
  uint8_t plane_enable;
  // CGA mode control (3D8h) and colour select (3D9h).
  uint8_t cga_mode;
  uint8_t cga_colour;
  // Hercules / MDA: mode (3B8h), configuration (3BFh), CRT controller.
  uint8_t herc_mode;
  uint8_t herc_config;
  uint8_t herc_crtc_index;
  uint8_t herc_crtc[18];
  // Status ports: each read flips the retrace bits.
  bool status_3da_phase;
  bool status_3ba_phase;
  // What the BIOS wrote on a graphics screen, character low, attribute high.
  uint16_t shadow[kShadowRows][kShadowCols];
};
extern VideoState g_video;

// Real-mode memory and the four EGA/VGA planes (video_memory.cpp).
constexpr uint32_t kMemorySize = 1u << 20;
constexpr uint32_t kPlaneSize = 0x10000;
struct alignas(4096) VideoMemory {
  uint8_t ram[kMemorySize];
  uint8_t planes[4][kPlaneSize];
};
extern VideoMemory g_vmem;
void MemoryClear();
// Zeroes `size` bytes, writing only the pages that are not zero already: a
// page the run never touched costs no fault and no copy of its own.
void ZeroPages(void* memory, size_t size);
// The flat memory at seg:0000, for the adapters' own segments (B000h, B800h).
inline uint8_t* SegmentBase(uint16_t seg) {
  return g_vmem.ram + (static_cast<uint32_t>(seg) << 4);
}

inline bool HasPlanes(Adapter a) {
  return a == Adapter::Vga || a == Adapter::Ega || a == Adapter::Ega64 || a == Adapter::EgaMono;
}
inline bool HasHerculesGraphics(Adapter a) {
  return a == Adapter::Hercules || a == Adapter::Vga;
}

// EGA/VGA sequencer and graphics controller (vga_regs.cpp).
void VgaResetRegisters();
int VgaPortIn(uint16_t port, uint8_t& value);
int VgaPortOut(uint16_t port, uint8_t value);
// A CPU read or write of A000:offset through the latches.
uint8_t VgaReadByte(uint16_t offset);
void VgaWriteByte(uint16_t offset, uint8_t value);

// The CGA and Hercules ports as the BIOS programs them (cga_herc_regs.cpp).
void CgaHercReset();
// The Hercules card shows its own graphics page (mode and configuration ports).
bool HerculesPageShown();

// Blanks the shadow grid of a graphics screen (display.cpp).
void ShadowClear();
