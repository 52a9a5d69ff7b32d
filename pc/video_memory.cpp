// Real-mode memory: the first megabyte as one flat array, addressed as
// seg * 16 + off and wrapping at 1 MB as an 8086 does. The adapters' memory
// lives in it: B000h (64 KB, the MDA and Hercules pages) and B800h (32 KB,
// the CGA and colour text memory; B800:0000 is B000:8000 as on a Hercules
// card). On EGA and VGA adapters A000h-AFFFh is not flat memory: every byte
// access goes through the graphics controller into the four 64 KB planes.
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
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

void ZeroPages(void* memory, size_t size) {
  constexpr size_t kPage = 4096;
  auto* bytes = static_cast<unsigned char*>(memory);
  for (size_t at = 0; at < size; at += kPage) {
    size_t n = std::min(kPage, size - at);
    unsigned char* page = bytes + at;
    // Zero when its first byte is and every byte equals the next.
    if (page[0] == 0 && (n == 1 || std::memcmp(page, page + 1, n - 1) == 0)) continue;
    std::memset(page, 0, n);
  }
}

// The memory is the program's own zero-filled pages: the kernel takes them
// back and gives fresh zero pages only where the run touches them again, so
// a reset costs neither a write nor a fault for each of its 320 pages (the
// first reset of a run finds none of them touched). Where that is refused,
// the pages are zeroed.
void MemoryClear() {
  auto* bytes = reinterpret_cast<unsigned char*>(&g_vmem);
  long page = sysconf(_SC_PAGESIZE);
  uintptr_t start = reinterpret_cast<uintptr_t>(bytes);
  uintptr_t end = start + sizeof g_vmem;
  if (page > 0) {
    uintptr_t size = static_cast<uintptr_t>(page);
    uintptr_t first = (start + size - 1) / size * size;
    uintptr_t last = end / size * size;
    if (last > first && madvise(reinterpret_cast<void*>(first), last - first, MADV_DONTNEED) == 0) {
      std::memset(bytes, 0, first - start);
      std::memset(reinterpret_cast<void*>(last), 0, end - last);
      return;
    }
  }
  ZeroPages(&g_vmem, sizeof g_vmem);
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
