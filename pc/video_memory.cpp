// Real-mode memory: the first megabyte as one flat array, addressed as
// seg * 16 + off and wrapping at 1 MB as an 8086 does. The adapters' memory
// lives in it: B000h (64 KB, the MDA and Hercules pages) and B800h (32 KB,
// the CGA and colour text memory; B800:0000 is B000:8000 as on a Hercules
// card). On EGA and VGA adapters A000h-AFFFh is not flat memory: every byte
// access goes through the graphics controller into the four 64 KB planes.
#include <cstring>

#include "pc/video.h"

VideoMemory g_vmem;

namespace {

constexpr uint32_t kPlanarStart = 0xA0000;
constexpr uint32_t kPlanarEnd = 0xB0000;

uint32_t Linear(uint16_t seg, uint16_t off) {
  return ((static_cast<uint32_t>(seg) << 4) + off) & (kMemorySize - 1);
}

bool InPlanes(uint32_t linear) {
  return linear >= kPlanarStart && linear < kPlanarEnd && HasPlanes(g_video.adapter);
}

uint8_t ReadAt(uint32_t linear) {
  if (InPlanes(linear)) return VgaReadByte(static_cast<uint16_t>(linear - kPlanarStart));
  return g_vmem.ram[linear];
}

void WriteAt(uint32_t linear, uint8_t value) {
  if (InPlanes(linear)) {
    VgaWriteByte(static_cast<uint16_t>(linear - kPlanarStart), value);
  } else {
    g_vmem.ram[linear] = value;
  }
}

}  // namespace

void MemoryClear() {
  std::memset(&g_vmem, 0, sizeof g_vmem);
}

uint8_t PeekB(uint16_t seg, uint16_t off) {
  return ReadAt(Linear(seg, off));
}

void PokeB(uint16_t seg, uint16_t off, uint8_t value) {
  WriteAt(Linear(seg, off), value);
}

// A word is two byte accesses, low byte first, each through the latches in
// A000h as an 8-bit EGA bus cycle pair would be.
uint16_t PeekW(uint16_t seg, uint16_t off) {
  uint8_t low = PeekB(seg, off);
  uint8_t high = PeekB(seg, static_cast<uint16_t>(off + 1));
  return static_cast<uint16_t>(low | high << 8);
}

void PokeW(uint16_t seg, uint16_t off, uint16_t value) {
  PokeB(seg, off, static_cast<uint8_t>(value & 0xFF));
  PokeB(seg, static_cast<uint16_t>(off + 1), static_cast<uint8_t>(value >> 8));
}

// Block copies keep to one segment: the offset wraps at 64 KB as rep movsb's
// does.
void MemRead(uint16_t seg, uint16_t off, void* dst, size_t count) {
  auto* out = static_cast<uint8_t*>(dst);
  for (size_t i = 0; i < count; ++i) out[i] = ReadAt(Linear(seg, static_cast<uint16_t>(off + i)));
}

void MemWrite(uint16_t seg, uint16_t off, const void* src, size_t count) {
  const auto* in = static_cast<const uint8_t*>(src);
  for (size_t i = 0; i < count; ++i) WriteAt(Linear(seg, static_cast<uint16_t>(off + i)), in[i]);
}

uint8_t PlaneByte(int plane, uint16_t offset) {
  return g_vmem.planes[plane & 3][offset];
}

void SetPlaneByte(int plane, uint16_t offset, uint8_t value) {
  g_vmem.planes[plane & 3][offset] = value;
}
