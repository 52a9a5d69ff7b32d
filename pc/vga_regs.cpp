// The EGA/VGA sequencer and graphics controller, and the CPU's byte accesses
// to the four planes at A000h through them.
//
//   3C4h/3C5h  sequencer index/data: index 2 map mask (bits 0-3, the planes
//              a CPU write reaches)
//   3CEh/3CFh  graphics controller index/data:
//              0 set/reset, 1 enable set/reset, 2 colour compare,
//              3 data rotate (bits 0-2 rotate count, bits 3-4 function:
//                0 replace, 1 and, 2 or, 3 xor with the latches),
//              4 read map select (bits 0-1), 5 mode (bits 0-1 write mode,
//              bit 3 read mode), 6 miscellaneous (kept), 7 colour don't care,
//              8 bit mask
//
// A CPU read loads all four latches from the addressed byte, then returns
// the read-map plane (read mode 0) or the colour-compare result (read mode
// 1). A CPU write builds one byte for each plane from the CPU byte, set/reset
// and the latches by the write mode, the function and the bit mask, and
// stores it in the planes the map mask enables. Write modes: 0 rotated CPU
// byte or set/reset per enabled plane, 1 latch copy, 2 CPU bits 0-3 as a
// colour, 3 (VGA only) set/reset through rotated CPU byte and bit mask.
#include "pc/video.h"

namespace {

constexpr int kSeqCount = 5;
constexpr int kGcCount = 9;
constexpr uint8_t kSeqMapMask = 2;
enum GcIndex : uint8_t {
  kSetReset = 0,
  kEnableSetReset = 1,
  kColourCompare = 2,
  kDataRotate = 3,
  kReadMap = 4,
  kMode = 5,
  kMisc = 6,
  kColourDontCare = 7,
  kBitMask = 8,
};

struct VgaRegisters {
  uint8_t seq_index;
  uint8_t seq[kSeqCount];
  uint8_t gc_index;
  uint8_t gc[kGcCount];
  uint8_t latch[4];
};
VgaRegisters g_vga;

uint8_t Expand(uint8_t bits, int plane) {
  return (bits >> plane) & 1 ? 0xFF : 0x00;
}

uint8_t RotateRight(uint8_t value, int count) {
  count &= 7;
  if (count == 0) return value;
  return static_cast<uint8_t>(value >> count | value << (8 - count));
}

uint8_t Combine(uint8_t value, uint8_t latch) {
  switch ((g_vga.gc[kDataRotate] >> 3) & 3) {
    case 1:
      return value & latch;
    case 2:
      return value | latch;
    case 3:
      return value ^ latch;
    default:
      return value;
  }
}

}  // namespace

void VgaResetRegisters() {
  g_vga = VgaRegisters{};
  g_vga.seq[0] = 0x03;
  g_vga.seq[1] = 0x01;
  g_vga.seq[kSeqMapMask] = 0x0F;
  g_vga.seq[4] = 0x06;
  g_vga.gc[kMisc] = 0x05;
  g_vga.gc[kColourDontCare] = 0x0F;
  g_vga.gc[kBitMask] = 0xFF;
}

int VgaPortIn(uint16_t port, uint8_t& value) {
  switch (port) {
    case 0x3C4:
      value = g_vga.seq_index;
      return 1;
    case 0x3C5:
      value = g_vga.seq_index < kSeqCount ? g_vga.seq[g_vga.seq_index] : 0;
      return 1;
    case 0x3CE:
      value = g_vga.gc_index;
      return 1;
    case 0x3CF:
      value = g_vga.gc_index < kGcCount ? g_vga.gc[g_vga.gc_index] : 0;
      return 1;
    default:
      return 0;
  }
}

int VgaPortOut(uint16_t port, uint8_t value) {
  switch (port) {
    case 0x3C4:
      g_vga.seq_index = value & 0x07;
      return 1;
    case 0x3C5:
      if (g_vga.seq_index < kSeqCount) g_vga.seq[g_vga.seq_index] = value;
      return 1;
    case 0x3CE:
      g_vga.gc_index = value & 0x0F;
      return 1;
    case 0x3CF:
      if (g_vga.gc_index < kGcCount) g_vga.gc[g_vga.gc_index] = value;
      return 1;
    default:
      return 0;
  }
}

uint8_t VgaReadByte(uint16_t offset) {
  for (int p = 0; p < 4; ++p) g_vga.latch[p] = g_vmem.planes[p][offset];
  if (g_vga.gc[kMode] & 0x08) {
    // Read mode 1: a 1 for each pixel whose colour matches the compare
    // colour in every plane that is not "don't care".
    uint8_t differ = 0;
    for (int p = 0; p < 4; ++p) {
      if ((g_vga.gc[kColourDontCare] >> p) & 1) {
        differ |= g_vga.latch[p] ^ Expand(g_vga.gc[kColourCompare], p);
      }
    }
    return static_cast<uint8_t>(~differ);
  }
  return g_vga.latch[g_vga.gc[kReadMap] & 3];
}

void VgaWriteByte(uint16_t offset, uint8_t value) {
  int write_mode = g_vga.gc[kMode] & 3;
  if (write_mode == 3 && g_video.adapter != Adapter::Vga) return;  // the EGA has no mode 3
  uint8_t map_mask = g_vga.seq[kSeqMapMask];
  uint8_t bit_mask = g_vga.gc[kBitMask];
  uint8_t rotated = RotateRight(value, g_vga.gc[kDataRotate]);
  if (write_mode == 3) bit_mask &= rotated;
  for (int p = 0; p < 4; ++p) {
    if (!((map_mask >> p) & 1)) continue;
    uint8_t latch = g_vga.latch[p];
    uint8_t data;
    switch (write_mode) {
      case 1:
        g_vmem.planes[p][offset] = latch;
        continue;
      case 2:
        data = Expand(value, p);
        break;
      case 3:
        data = Expand(g_vga.gc[kSetReset], p);
        break;
      default:
        data = (g_vga.gc[kEnableSetReset] >> p) & 1 ? Expand(g_vga.gc[kSetReset], p) : rotated;
        break;
    }
    data = Combine(data, latch);
    g_vmem.planes[p][offset] = static_cast<uint8_t>((data & bit_mask) | (latch & ~bit_mask));
  }
}
