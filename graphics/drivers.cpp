// The line drivers of the screen types, each clipping through ClipLine first.
//
// 1-bit drivers, bit 7 of a byte the leftmost of its eight pixels, banks of
// 8 KB:
//   CGA       B800h, 2 banks (y mod 2), 80 bytes a line
//   Hercules  B000h, 4 banks (y mod 4), 90 bytes a line
//   Olivetti  B800h, 4 banks (y mod 4), 80 bytes a line
// A pixel is cleared for PenColor 0, else set, or inverted in exclusive-or
// mode.
//
// EGA (A000h, 80 bytes a line, four planes), one pixel at a time:
//   3CEh/3CFh index 8 bit mask := the pixel's bit; index 3 data rotate :=
//             18h (exclusive-or) in exclusive-or mode
//   3C4h/3C5h index 2 map mask := 0Fh, latch read, write 00h; map mask :=
//             PenColor, latch read, write FFh
//   after the line: map mask 0Fh, data rotate 0, bit mask FFh
//
// Planar drivers (A000h, 80 or 100 bytes a line), set/reset writes:
//   3CEh/3CFh index 0 set/reset := PenColor, index 1 enable set/reset :=
//             0Fh, index 3 data rotate := 18h in exclusive-or mode, else 0,
//             index 8 bit mask := the pixels of the byte being written
//   every write follows a read that loads the latches; after the line
//   set/reset, enable set/reset and data rotate 0, bit mask FFh
#include <cstdlib>
#include <utility>

#include "graphics/graphics.h"
#include "pc/machine.h"

namespace {

constexpr uint16_t kCgaSegment = 0xB800;
constexpr uint16_t kHercSegment = 0xB000;
constexpr uint16_t kPlanarSegment = 0xA000;
constexpr uint16_t kBankBytes = 0x2000;
constexpr uint16_t kGcIndex = 0x3CE;
constexpr uint16_t kGcData = 0x3CF;
constexpr uint16_t kSeqIndex = 0x3C4;
constexpr uint16_t kSeqData = 0x3C5;
constexpr uint8_t kSetReset = 0;
constexpr uint8_t kEnableSetReset = 1;
constexpr uint8_t kDataRotate = 3;
constexpr uint8_t kBitMask = 8;
constexpr uint8_t kMapMask = 2;
constexpr uint8_t kXorFunction = 0x18;
constexpr int kEgaRowBytes = 80;

void Gc(uint8_t index, uint8_t value) {
  Out(kGcIndex, index);
  Out(kGcData, value);
}

void Seq(uint8_t index, uint8_t value) {
  Out(kSeqIndex, index);
  Out(kSeqData, value);
}

uint8_t PixelBit(int x) {
  return static_cast<uint8_t>(0x80 >> (x & 7));
}

// --- the 1-bit banked layouts ---

enum class PixelOp { Clear, Set, Invert };

PixelOp CurrentPixelOp() {
  if (g_graphics.PenColor == 0) return PixelOp::Clear;
  return g_graphics.XorMode ? PixelOp::Invert : PixelOp::Set;
}

struct BankLayout {
  uint16_t segment;
  int banks;
  int row_bytes;
};
constexpr BankLayout kCgaLayout = {kCgaSegment, 2, 80};
constexpr BankLayout kHercLayout = {kHercSegment, 4, 90};
constexpr BankLayout kOlivettiLayout = {kCgaSegment, 4, 80};

// The pixel being drawn in a banked layout: its byte and bit, stepped
// without recomputing the address.
struct BankedPen {
  uint16_t segment;
  uint16_t offset;
  uint8_t mask;
  uint16_t wrap;  // the size of all banks: a step down past it wraps to bank 0
  uint16_t row_bytes;
  PixelOp op;

  BankedPen(const BankLayout& layout, int x, int y)
      : segment(layout.segment),
        offset(static_cast<uint16_t>(kBankBytes * (y % layout.banks) +
                                     layout.row_bytes * (y / layout.banks) + x / 8)),
        mask(PixelBit(x)),
        wrap(static_cast<uint16_t>(kBankBytes * layout.banks)),
        row_bytes(static_cast<uint16_t>(layout.row_bytes)),
        op(CurrentPixelOp()) {}

  void Plot() {
    uint8_t byte = PeekB(segment, offset);
    switch (op) {
      case PixelOp::Clear:
        byte = static_cast<uint8_t>(byte & ~mask);
        break;
      case PixelOp::Set:
        byte = static_cast<uint8_t>(byte | mask);
        break;
      case PixelOp::Invert:
        byte = static_cast<uint8_t>(byte ^ mask);
        break;
    }
    PokeB(segment, offset, byte);
  }
  void Right() {
    mask = static_cast<uint8_t>(mask >> 1);
    if (!mask) {
      mask = 0x80;
      ++offset;
    }
  }
  void Left() {
    mask = static_cast<uint8_t>(mask << 1);
    if (!mask) {
      mask = 0x01;
      --offset;
    }
  }
  void Down() {
    offset = static_cast<uint16_t>(offset + kBankBytes);
    if (offset >= wrap) offset = static_cast<uint16_t>(offset - wrap + row_bytes);
  }
};

// --- the EGA, one pixel through the latches ---

struct EgaPen {
  uint16_t offset;
  uint8_t mask;

  EgaPen(int x, int y)
      : offset(static_cast<uint16_t>(kEgaRowBytes * y + x / 8)), mask(PixelBit(x)) {}

  void Plot() {
    Gc(kBitMask, mask);
    if (g_graphics.XorMode) Gc(kDataRotate, kXorFunction);
    // Clear the pixel in every plane (unchanged under exclusive-or), then
    // set (or flip) it in the planes of the colour.
    Seq(kMapMask, 0x0F);
    (void)PeekB(kPlanarSegment, offset);
    PokeB(kPlanarSegment, offset, 0x00);
    Seq(kMapMask, static_cast<uint8_t>(g_graphics.PenColor));
    (void)PeekB(kPlanarSegment, offset);
    PokeB(kPlanarSegment, offset, 0xFF);
  }
  void Right() {
    mask = static_cast<uint8_t>(mask >> 1);
    if (!mask) {
      mask = 0x80;
      ++offset;
    }
  }
  void Left() {
    mask = static_cast<uint8_t>(mask << 1);
    if (!mask) {
      mask = 0x01;
      --offset;
    }
  }
  void Down() { offset = static_cast<uint16_t>(offset + kEgaRowBytes); }
};

// The segment from (x1, y1) downwards, clipped and ordered. One loop for
// each of x-major or y-major, left or right, so that no loop body asks for
// the direction.
template <typename Pen>
void StepLine(Pen& pen, int dx, int dy) {
  int error;
  int count;
  if (std::abs(dx) >= dy) {
    int major = std::abs(dx);
    int minor = dy;
    error = major / 2;
    count = major + 1;
    if (dx >= 0) {
      for (; count > 0; --count) {
        pen.Plot();
        error += minor;
        if (error >= major) {
          error -= major;
          pen.Down();
        }
        pen.Right();
      }
    } else {
      for (; count > 0; --count) {
        pen.Plot();
        error += minor;
        if (error >= major) {
          error -= major;
          pen.Down();
        }
        pen.Left();
      }
    }
  } else {
    int major = dy;
    int minor = std::abs(dx);
    error = major / 2;
    count = major + 1;
    if (dx >= 0) {
      for (; count > 0; --count) {
        pen.Plot();
        error += minor;
        if (error >= major) {
          error -= major;
          pen.Right();
        }
        pen.Down();
      }
    } else {
      for (; count > 0; --count) {
        pen.Plot();
        error += minor;
        if (error >= major) {
          error -= major;
          pen.Left();
        }
        pen.Down();
      }
    }
  }
}

// Clips and orders the end points top first; 0 when nothing is left.
int PrepareDownward(int16_t& x1, int16_t& y1, int16_t& x2, int16_t& y2) {
  if (!ClipLine(x1, y1, x2, y2)) return 0;
  if (y2 < y1) {
    std::swap(x1, x2);
    std::swap(y1, y2);
  }
  return 1;
}

void BankedLine(const BankLayout& layout, int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
  if (!PrepareDownward(x1, y1, x2, y2)) return;
  BankedPen pen(layout, x1, y1);
  StepLine(pen, x2 - x1, y2 - y1);
}

// --- the Olivetti: the steps chosen once, one loop ---

using PenStep = void (*)(BankedPen& pen);
void StepRight(BankedPen& pen) {
  pen.Right();
}
void StepLeft(BankedPen& pen) {
  pen.Left();
}
void StepDown(BankedPen& pen) {
  pen.Down();
}

// --- the planar drivers ---

// A write through the set/reset registers: the read loads the latches that
// the bit mask keeps outside the pixels written.
void PlanarTouch(int32_t offset) {
  uint16_t at = static_cast<uint16_t>(offset);
  (void)PeekB(kPlanarSegment, at);
  PokeB(kPlanarSegment, at, 0xFF);
}

void PlanarSpan(int x1, int x2, int32_t row_offset) {
  int first = x1 >> 3;
  int last = x2 >> 3;
  uint8_t first_mask = static_cast<uint8_t>(0xFF >> (x1 & 7));
  uint8_t last_mask = static_cast<uint8_t>(0xFF << (7 - (x2 & 7)));
  if (first == last) {
    Gc(kBitMask, first_mask & last_mask);
    PlanarTouch(row_offset + first);
    return;
  }
  Gc(kBitMask, first_mask);
  PlanarTouch(row_offset + first);
  if (last - first > 1) {
    Gc(kBitMask, 0xFF);
    for (int byte = first + 1; byte < last; ++byte) PlanarTouch(row_offset + byte);
  }
  Gc(kBitMask, last_mask);
  PlanarTouch(row_offset + last);
}

void PlanarSlope(int x1, int y1, int x2, int y2, int row_bytes) {
  int dx = x2 - x1;
  int dy = y2 - y1;
  int32_t row_step = dy > 0 ? row_bytes : -row_bytes;
  int ady = std::abs(dy);
  bool y_major = ady > dx;
  int major = y_major ? ady : dx;
  int minor = y_major ? dx : ady;
  int error = 2 * minor - major;
  int count = major + 1;
  int x = x1;
  int32_t row_offset = static_cast<int32_t>(y1) * row_bytes;
  if (y_major) {
    for (; count > 0; --count) {
      Gc(kBitMask, PixelBit(x));
      PlanarTouch(row_offset + (x >> 3));
      if (error >= 0) {
        error += 2 * (minor - major);
        ++x;
      } else {
        error += 2 * minor;
      }
      row_offset += row_step;
    }
    return;
  }
  // The pixels of one byte on one row go out in one write.
  int32_t pending_offset = 0;
  uint8_t pending_mask = 0;
  for (; count > 0; --count) {
    int32_t offset = row_offset + (x >> 3);
    if (pending_mask && offset != pending_offset) {
      Gc(kBitMask, pending_mask);
      PlanarTouch(pending_offset);
      pending_mask = 0;
    }
    pending_offset = offset;
    pending_mask = static_cast<uint8_t>(pending_mask | PixelBit(x));
    if (error >= 0) {
      error += 2 * (minor - major);
      row_offset += row_step;
    } else {
      error += 2 * minor;
    }
    ++x;
  }
  Gc(kBitMask, pending_mask);
  PlanarTouch(pending_offset);
}

void PlanarLine(int16_t x1, int16_t y1, int16_t x2, int16_t y2, int row_bytes) {
  if (!ClipLine(x1, y1, x2, y2)) return;
  Gc(kSetReset, static_cast<uint8_t>(g_graphics.PenColor));
  Gc(kEnableSetReset, 0x0F);
  Gc(kDataRotate, g_graphics.XorMode ? kXorFunction : 0);
  if (x2 < x1) {
    std::swap(x1, x2);
    std::swap(y1, y2);
  }
  if (x1 == x2) {
    int top = y1 < y2 ? y1 : y2;
    int count = std::abs(y2 - y1) + 1;
    int32_t offset = static_cast<int32_t>(top) * row_bytes + (x1 >> 3);
    Gc(kBitMask, PixelBit(x1));
    for (; count > 0; --count, offset += row_bytes) PlanarTouch(offset);
  } else if (y1 == y2) {
    PlanarSpan(x1, x2, static_cast<int32_t>(y1) * row_bytes);
  } else {
    PlanarSlope(x1, y1, x2, y2, row_bytes);
  }
  Gc(kSetReset, 0);
  Gc(kEnableSetReset, 0);
  Gc(kDataRotate, 0);
  Gc(kBitMask, 0xFF);
}

}  // namespace

void CgaLine(int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
  BankedLine(kCgaLayout, x1, y1, x2, y2);
}

void HerculesLine(int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
  BankedLine(kHercLayout, x1, y1, x2, y2);
}

void EgaLine(int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
  if (!PrepareDownward(x1, y1, x2, y2)) return;
  EgaPen pen(x1, y1);
  StepLine(pen, x2 - x1, y2 - y1);
  Seq(kMapMask, 0x0F);
  Gc(kDataRotate, 0);
  Gc(kBitMask, 0xFF);
}

void OlivettiLine(int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
  if (!PrepareDownward(x1, y1, x2, y2)) return;
  int dx = x2 - x1;
  int dy = y2 - y1;
  PenStep across = dx < 0 ? StepLeft : StepRight;
  int adx = std::abs(dx);
  bool x_major = adx >= dy;
  PenStep major_step = x_major ? across : StepDown;
  PenStep minor_step = x_major ? StepDown : across;
  int major = x_major ? adx : dy;
  int minor = x_major ? dy : adx;
  int error = major / 2;
  BankedPen pen(kOlivettiLayout, x1, y1);
  for (int count = major + 1; count > 0; --count) {
    pen.Plot();
    error += minor;
    if (error >= major) {
      error -= major;
      minor_step(pen);
    }
    major_step(pen);
  }
}

void PlanarLine80(int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
  PlanarLine(x1, y1, x2, y2, 80);
}

void PlanarLine100(int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
  PlanarLine(x1, y1, x2, y2, 100);
}
