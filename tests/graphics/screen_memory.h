// The graphics tests' view of the screen: a fixture that starts a screen
// type on a fresh machine, and the pixels of each driver's memory layout
// read straight from the emulated memory and planes.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <utility>
#include <vector>

#include "graphics/graphics.h"
#include "pc/host.h"
#include "pc/machine.h"
#include "screen/text_screen.h"

// Where a screen type keeps its pixels.
struct MemoryLayout {
  bool planar;
  uint16_t segment;  // 1-bit layouts
  int banks;         // 1-bit layouts: lines interleaved in banks of 8 KB
  int row_bytes;
  int width, height;
};

inline MemoryLayout LayoutOfType(int type) {
  switch (type) {
    case 1:
      return {false, 0xB800, 2, 80, 640, 200};
    case 2:
      return {true, 0xA000, 1, 80, 640, 350};
    case 3:
      return {false, 0xB000, 4, 90, 720, 348};
    case 4:
      return {false, 0xB800, 4, 80, 640, 400};
    case 5:
      return {true, 0xA000, 1, 80, 640, 480};
    case 7:
      return {true, 0xA000, 1, 100, 800, 560};
    default:
      return {true, 0xA000, 1, 100, 800, 600};
  }
}

inline uint16_t ByteOffset(const MemoryLayout& m, int x, int y) {
  if (m.planar) return static_cast<uint16_t>(m.row_bytes * y + x / 8);
  return static_cast<uint16_t>(0x2000 * (y % m.banks) + m.row_bytes * (y / m.banks) + x / 8);
}

// 0 or 1 on the 1-bit layouts, the colour value 0..15 on the planar ones.
inline int PixelAt(const MemoryLayout& m, int x, int y) {
  uint16_t offset = ByteOffset(m, x, y);
  int bit = 7 - (x & 7);
  if (!m.planar) return (PeekB(m.segment, offset) >> bit) & 1;
  int value = 0;
  for (int p = 0; p < 4; ++p) value |= ((PlaneByte(p, offset) >> bit) & 1) << p;
  return value;
}

using Point = std::pair<int, int>;  // x, y
using PointSet = std::set<Point>;

// Every pixel that is not 0.
inline PointSet LitPixels(const MemoryLayout& m) {
  PointSet lit;
  for (int y = 0; y < m.height; ++y) {
    for (int byte = 0; byte < m.row_bytes; ++byte) {
      uint16_t offset = ByteOffset(m, byte * 8, y);
      uint8_t bits = 0;
      if (m.planar) {
        for (int p = 0; p < 4; ++p) bits = static_cast<uint8_t>(bits | PlaneByte(p, offset));
      } else {
        bits = PeekB(m.segment, offset);
      }
      for (int b = 0; b < 8; ++b) {
        if (bits & (0x80 >> b)) lit.insert({byte * 8 + b, y});
      }
    }
  }
  return lit;
}

// All bytes of the layout's memory: the banks, or the four planes.
inline std::vector<uint8_t> MemorySnapshot(const MemoryLayout& m) {
  std::vector<uint8_t> bytes;
  if (m.planar) {
    int size = m.row_bytes * m.height;
    for (int p = 0; p < 4; ++p) {
      for (int i = 0; i < size; ++i) bytes.push_back(PlaneByte(p, static_cast<uint16_t>(i)));
    }
  } else {
    for (int i = 0; i < 0x2000 * m.banks; ++i) {
      bytes.push_back(PeekB(m.segment, static_cast<uint16_t>(i)));
    }
  }
  return bytes;
}

// Fills the layout's memory with a fixed scramble of bytes.
inline void FillPattern(const MemoryLayout& m) {
  uint32_t state = 12345;
  auto next = [&state] {
    state = state * 1103515245u + 12345u;
    return static_cast<uint8_t>(state >> 16);
  };
  if (m.planar) {
    int size = m.row_bytes * m.height;
    for (int p = 0; p < 4; ++p) {
      for (int i = 0; i < size; ++i) SetPlaneByte(p, static_cast<uint16_t>(i), next());
    }
  } else {
    for (int i = 0; i < 0x2000 * m.banks; ++i) PokeB(m.segment, static_cast<uint16_t>(i), next());
  }
}

// A fresh machine with default settings and graphics state.
class GraphicsTest : public ::testing::Test {
 protected:
  void Reset(Adapter adapter) {
    PcReset(adapter);
    ResetGraphicsSettings();
    ResetTextScreen();
    ResetGraphics();
  }
  // Reset, then StartGraphics of `type`.
  MemoryLayout Start(Adapter adapter, int type) {
    Reset(adapter);
    g_scrtype = static_cast<int16_t>(type);
    StartGraphics();
    return LayoutOfType(type);
  }
};
