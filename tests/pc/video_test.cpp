// The video hardware: real-mode memory, the EGA/VGA latches and write modes,
// the bank layouts of the 1-bit modes and the Hercules page as the display
// decodes them, and the status and mode ports.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "pc/host.h"
#include "pc/machine.h"
#include "pc/video.h"

namespace {

// Drives the emulated PC as a DOS program would, through BIOS interrupt 10h, port writes and pokes
// into video memory, and checks what comes back in memory, in the four planes and in the decoded
// pixels. The machine is global state that outlives a test, so a test resets it to one adapter
// first and then sets a mode where it needs one. The latch tests load the latches with a read and
// write afterwards, since the result depends on both. The layout tests go the other way: they work
// out the byte for a pixel, poke it and look for that one pixel in the picture.
void SetMode(uint8_t mode) {
  REGS r{};
  r.h.ah = 0x00;
  r.h.al = mode;
  Int86(0x10, &r, &r);
}

// Asks BIOS function 0Fh, which gives the current mode in AL, so a test can tell that a mode set
// was accepted.
int GetMode() {
  REGS r{};
  r.h.ah = 0x0F;
  Int86(0x10, &r, &r);
  return r.h.al;
}

// A word written to an index port puts its low byte in the index and its high byte in the data
// port after it, so Gc(8, 0x3C) sends 3C08h: bit mask register, value 3Ch.
void Gc(uint8_t index, uint8_t value) {
  OutW(0x3CE, static_cast<uint16_t>(value << 8 | index));
}
// Sets the sequencer's register 2, where bit p lets CPU writes reach plane p; MapMask(0x05) opens
// planes 0 and 2.
void MapMask(uint8_t mask) {
  OutW(0x3C4, static_cast<uint16_t>(mask << 8 | 0x02));
}

// Sets plane p to bytes[p] whatever the registers hold. Tests rely on that, as some call it while
// a logical function from an earlier case is still selected.
void SetAllPlanes(uint16_t offset, const uint8_t (&bytes)[4]) {
  for (int p = 0; p < 4; ++p) SetPlaneByte(p, offset, bytes[p]);
}

// Gives one byte per pixel, row after row, so pixel (x, y) is at y * width + x.
std::vector<uint8_t> Pixels() {
  std::vector<uint8_t> out;
  DisplayPixels(out);
  return out;
}

int CountNonZero(const std::vector<uint8_t>& pixels) {
  int n = 0;
  for (uint8_t v : pixels) n += v != 0;
  return n;
}

// --- real-mode memory ---

TEST(VideoMemoryTest, WordsAreLittleEndianAndBlockCopiesRoundTrip) {
  PcReset(Adapter::Vga);
  PokeW(0x5000, 0x0010, 0xBEEF);
  EXPECT_EQ(PeekB(0x5000, 0x0010), 0xEF);
  EXPECT_EQ(PeekB(0x5000, 0x0011), 0xBE);
  EXPECT_EQ(PeekW(0x5001, 0x0000), 0xBEEF) << "5001:0000 is the same byte as 5000:0010";
  const uint8_t data[5] = {1, 2, 3, 4, 5};
  // Starting at FFFEh, the values 1 and 2 fill the last two bytes of the segment and 3 lands at
  // offset 0. MemRead must wrap in the same way to bring all five back.
  MemWrite(0x6000, 0xFFFE, data, sizeof data);
  EXPECT_EQ(PeekB(0x6000, 0x0000), 3) << "the offset wraps within the segment";
  uint8_t back[5] = {};
  MemRead(0x6000, 0xFFFE, back, sizeof back);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(back[i], data[i]);
}

// FFFF:0010 is linear 100000h, one past the last of 20 address bits, so it comes out at 0.
// B800:0123 and B000:8123 are both linear B8123h.
TEST(VideoMemoryTest, AddressesWrapAtOneMegabyteAndB800IsB000Plus8000) {
  PcReset(Adapter::Hercules);
  PokeB(0xFFFF, 0x0010, 0x42);
  EXPECT_EQ(PeekB(0x0000, 0x0000), 0x42);
  PokeB(0xB800, 0x0123, 0x99);
  EXPECT_EQ(PeekB(0xB000, 0x8123), 0x99);
}

TEST(VideoMemoryTest, ResetBlanksTextInAttributeSeven) {
  PcReset(Adapter::Vga);
  PokeW(0xB800, 0x0100, 0x1234);
  PokeB(0x7000, 0x0000, 0x55);
  PcReset(Adapter::Vga);
  // The low byte 20h is the space and the high byte 07h its attribute.
  EXPECT_EQ(PeekW(0xB800, 0x0100), 0x0720);
  EXPECT_EQ(PeekB(0x7000, 0x0000), 0x00) << "reset clears all of memory";
}

// A reset gives the pages back rather than writing them: every byte must
// still read 0 after it, on page edges and inside pages whose first byte is
// 0; a mode set zeroes the planes, and a buffer with its bytes anywhere is
// zeroed whole.
TEST(VideoMemoryTest, ResetAndModeSetsLeaveNoByteBehind) {
  PcReset(Adapter::Vga);
  // The state after a reset is not all zero, because text memory holds blanks, so the later reset
  // is compared with this copy and not with zeros.
  std::vector<uint8_t> fresh(g_vmem.ram, g_vmem.ram + kMemorySize);
  const uint32_t linear[] = {0x00FFF, 0x01000, 0x01001, 0x7FFFF, 0x80000, 0x9FFFF, 0xEFFFF};
  for (uint32_t at : linear) {
    ASSERT_EQ(fresh[at], 0) << std::hex << at;
    // Splits the linear address into a segment and an offset below 16: 01001h becomes 0100:0001.
    PokeB(static_cast<uint16_t>(at >> 4), static_cast<uint16_t>(at & 15), 0xA5);
  }
  // The low address byte is the fill value, so a page here begins with 0 and has other values
  // after it. A reset that judged a page by its first byte would leave it dirty.
  for (uint32_t at = 0x20000; at < 0x30000; ++at) g_vmem.ram[at] = static_cast<uint8_t>(at);
  PcReset(Adapter::Vga);
  size_t differ = 0;
  for (uint32_t at = 0; at < kMemorySize; ++at) differ += g_vmem.ram[at] != fresh[at];
  EXPECT_EQ(differ, 0u) << "bytes that a reset did not bring back";

  SetMode(0x12);
  // Right after a mode set a write reaches all four planes, so this leaves 5Ah in each of them for
  // the second mode set to remove.
  PokeB(0xA000, 0x0005, 0x5A);
  PokeB(0xA000, 0xFFFF, 0x5A);
  SetMode(0x12);
  for (int p = 0; p < 4; ++p) {
    EXPECT_EQ(PlaneByte(p, 0x0005), 0) << "plane " << p;
    EXPECT_EQ(PlaneByte(p, 0xFFFF), 0) << "plane " << p;
  }

  // Three blocks of 4096 bytes and a tail of 100. Counted from the start, the marks are the first
  // byte, the second byte of block 1, the last byte of block 2 and the last byte of the tail.
  std::vector<uint8_t> buffer(3 * 4096 + 100, 0);
  for (size_t at : {size_t{0}, size_t{4097}, size_t{2 * 4096 + 4095}, buffer.size() - 1}) {
    buffer[at] = 7;
  }
  ZeroPages(buffer.data(), buffer.size());
  EXPECT_EQ(std::count(buffer.begin(), buffer.end(), 0), static_cast<long>(buffer.size()));
}

TEST(VideoMemoryTest, A000IsPlanarOnlyOnEgaAndVga) {
  PcReset(Adapter::Cga);
  PokeB(0xA000, 0x0005, 0x5A);
  EXPECT_EQ(PeekB(0xA000, 0x0005), 0x5A);
  // On a CGA the poke went to ordinary memory, so the planes must not have seen it.
  EXPECT_EQ(PlaneByte(0, 0x0005), 0x00);

  PcReset(Adapter::Vga);
  SetMode(0x12);
  PokeB(0xA000, 0x0005, 0x5A);  // reset state: all planes, replace, mask FFh
  for (int p = 0; p < 4; ++p) EXPECT_EQ(PlaneByte(p, 0x0005), 0x5A) << "plane " << p;
}

// --- EGA/VGA graphics controller ---

class LatchTest : public ::testing::Test {
 protected:
  // The mode set also puts the controller registers back to plain writes, so a test programs just
  // the registers it is about.
  void SetUp() override {
    PcReset(Adapter::Vga);
    SetMode(0x12);
  }
  // Reads the byte so that the latches hold it, then writes `cpu`.
  static void ReadWrite(uint16_t offset, uint8_t cpu) {
    (void)PeekB(0xA000, offset);
    PokeB(0xA000, offset, cpu);
  }
};

TEST_F(LatchTest, ReadMapSelectsThePlaneThatAReadReturns) {
  SetAllPlanes(10, {0x11, 0x22, 0x44, 0x88});
  for (uint8_t map = 0; map < 4; ++map) {
    Gc(4, map);
    // The planes hold 11h, 22h, 44h and 88h, which is 11h shifted left by the plane number, so a
    // read from the wrong plane cannot pass.
    EXPECT_EQ(PeekB(0xA000, 10), 0x11 << map) << "read map " << int(map);
  }
}

TEST_F(LatchTest, WriteMode1CopiesTheLatchesOfTheLastRead) {
  SetAllPlanes(10, {0x11, 0x22, 0x44, 0x88});
  // The target starts as FFh in all planes, so a plane that the copy missed would show.
  SetAllPlanes(20, {0xFF, 0xFF, 0xFF, 0xFF});
  Gc(5, 0x01);
  (void)PeekB(0xA000, 10);
  PokeB(0xA000, 20, 0x00);  // the CPU byte plays no part
  EXPECT_EQ(PlaneByte(0, 20), 0x11);
  EXPECT_EQ(PlaneByte(1, 20), 0x22);
  EXPECT_EQ(PlaneByte(2, 20), 0x44);
  EXPECT_EQ(PlaneByte(3, 20), 0x88);
}

TEST_F(LatchTest, BitMaskKeepsLatchBitsAndMapMaskKeepsPlanes) {
  SetAllPlanes(0, {0xF0, 0xF0, 0xF0, 0xF0});
  Gc(8, 0x3C);
  // Mask 05h opens planes 0 and 2, which is why 1 and 3 keep F0h.
  MapMask(0x05);
  ReadWrite(0, 0x0F);
  // Masked bits from the CPU byte (0x0C), the others from the latches (0xC0).
  EXPECT_EQ(PlaneByte(0, 0), 0xCC);
  EXPECT_EQ(PlaneByte(1, 0), 0xF0) << "plane 1 is not in the map mask";
  EXPECT_EQ(PlaneByte(2, 0), 0xCC);
  EXPECT_EQ(PlaneByte(3, 0), 0xF0);
}

TEST_F(LatchTest, BitMaskTakesLatchesNotMemoryWhenTheReadWasElsewhere) {
  SetAllPlanes(0, {0xAA, 0xAA, 0xAA, 0xAA});
  SetAllPlanes(1, {0x00, 0x00, 0x00, 0x00});
  Gc(8, 0x0F);
  (void)PeekB(0xA000, 0);
  // FFh under mask 0Fh gives 0Fh and the latches give AAh & F0h = A0h, together AFh. Taking the
  // other bits from the byte at offset 1 would give 0Fh.
  PokeB(0xA000, 1, 0xFF);
  EXPECT_EQ(PlaneByte(0, 1), 0xAF) << "unmasked bits come from the latches (0xAA)";
}

TEST_F(LatchTest, SetResetReplacesTheCpuByteInEnabledPlanesOnly) {
  SetAllPlanes(0, {0x00, 0x00, 0x00, 0x00});
  Gc(0, 0x06);  // set/reset: planes 1 and 2 all ones, planes 0 and 3 all zeros
  Gc(1, 0x03);  // ...but only planes 0 and 1 take set/reset
  ReadWrite(0, 0x5A);
  EXPECT_EQ(PlaneByte(0, 0), 0x00);
  EXPECT_EQ(PlaneByte(1, 0), 0xFF);
  EXPECT_EQ(PlaneByte(2, 0), 0x5A) << "planes without enable take the CPU byte";
  EXPECT_EQ(PlaneByte(3, 0), 0x5A);
}

TEST_F(LatchTest, RotateTurnsTheCpuByteRightBeforeItIsUsed) {
  struct Case {
    uint8_t count, cpu, expected;
  };
  // Bits that leave on the right come back on the left: 81h turned by 1 is C0h, and 01h turned by
  // 3 is 20h.
  const Case cases[] = {{0, 0x81, 0x81}, {1, 0x81, 0xC0}, {3, 0x01, 0x20}, {7, 0x80, 0x01}};
  for (const Case& c : cases) {
    Gc(3, c.count);
    ReadWrite(0, c.cpu);
    EXPECT_EQ(PlaneByte(0, 0), c.expected) << "rotate " << int(c.count);
  }
}

TEST_F(LatchTest, FunctionCombinesTheDataWithTheLatches) {
  struct Case {
    uint8_t function;  // data rotate bits 3-4
    uint8_t latch, cpu, expected;
  };
  // CCh and AAh meet in all four combinations of two bits, so the four functions give four
  // different results.
  const Case cases[] = {
      {0x00, 0xCC, 0xAA, 0xAA},  // replace
      {0x08, 0xCC, 0xAA, 0x88},  // and
      {0x10, 0xCC, 0xAA, 0xEE},  // or
      {0x18, 0xCC, 0xAA, 0x66},  // xor
  };
  for (const Case& c : cases) {
    SetAllPlanes(0, {c.latch, c.latch, c.latch, c.latch});
    Gc(3, c.function);
    ReadWrite(0, c.cpu);
    for (int p = 0; p < 4; ++p) {
      EXPECT_EQ(PlaneByte(p, 0), c.expected) << "function " << int(c.function) << " plane " << p;
    }
  }
}

// Set/reset 05h is enabled in every plane, so planes 0 and 2 use FFh and planes 1 and 3 use 00h in
// place of the CPU byte. With the xor function the latch 0Fh turns into F0h in the first pair and
// stays 0Fh in the second.
TEST_F(LatchTest, FunctionAppliesToSetResetToo) {
  SetAllPlanes(0, {0x0F, 0x0F, 0x0F, 0x0F});
  Gc(0, 0x05);
  Gc(1, 0x0F);
  Gc(3, 0x18);
  ReadWrite(0, 0x00);
  EXPECT_EQ(PlaneByte(0, 0), 0xF0) << "set/reset 1 xor latch";
  EXPECT_EQ(PlaneByte(1, 0), 0x0F) << "set/reset 0 xor latch";
  EXPECT_EQ(PlaneByte(2, 0), 0xF0);
  EXPECT_EQ(PlaneByte(3, 0), 0x0F);
}

// In write mode 2 bit p of the CPU byte fills plane p. Colour 5 writes ones to planes 0 and 2 and
// zeros to 1 and 3, but just in the bits of 18h: 00h becomes 18h and FFh becomes E7h.
TEST_F(LatchTest, WriteMode2SpreadsTheCpuColourUnderTheBitMask) {
  SetAllPlanes(0, {0x00, 0xFF, 0x00, 0xFF});
  Gc(5, 0x02);
  Gc(8, 0x18);
  ReadWrite(0, 0x05);
  EXPECT_EQ(PlaneByte(0, 0), 0x18);
  EXPECT_EQ(PlaneByte(1, 0), 0xE7);
  EXPECT_EQ(PlaneByte(2, 0), 0x18);
  EXPECT_EQ(PlaneByte(3, 0), 0xE7);
}

// In write mode 3 the rotated CPU byte is ANDed with the bit mask, here 3Ch & F0h = 30h, and
// set/reset supplies the data even though no enable bit is set. Colour 9 therefore puts 30h in
// planes 0 and 3 and nothing in plane 1.
TEST_F(LatchTest, WriteMode3MasksSetResetWithTheRotatedCpuByte) {
  SetAllPlanes(0, {0x00, 0x00, 0x00, 0x00});
  Gc(0, 0x09);
  Gc(5, 0x03);
  Gc(8, 0xF0);
  ReadWrite(0, 0x3C);
  EXPECT_EQ(PlaneByte(0, 0), 0x30);
  EXPECT_EQ(PlaneByte(1, 0), 0x00);
  EXPECT_EQ(PlaneByte(3, 0), 0x30);
}

TEST_F(LatchTest, ReadMode1ComparesColoursInTheCaredPlanes) {
  // Pixel colours, bit 7 first: 5, 5, 4, 1, 0, 15, 5, 7.
  uint8_t planes[4] = {};
  const uint8_t colours[8] = {5, 5, 4, 1, 0, 15, 5, 7};
  for (int i = 0; i < 8; ++i) {
    for (int p = 0; p < 4; ++p) {
      // Turns pixel colours into plane bytes: bit p of colour i goes to plane p at bit 7 - i. The
      // colour 4 at i = 2 sets 20h in plane 2.
      if ((colours[i] >> p) & 1) planes[p] |= static_cast<uint8_t>(0x80 >> i);
    }
  }
  for (int p = 0; p < 4; ++p) SetPlaneByte(p, 0, planes[p]);
  // In read mode 1 a result bit is 1 where the pixel equals the compare colour in the planes that
  // register 7 selects. Colour 5 stands at pixels 0, 1 and 6, which gives 11000010b.
  Gc(5, 0x08);
  Gc(2, 0x05);
  Gc(7, 0x0F);
  EXPECT_EQ(PeekB(0xA000, 0), 0xC2);  // the three pixels of colour 5
  // With plane 0 alone compared, colour 5 stands for any colour with bit 0 set: pixels 0, 1, 3, 5,
  // 6 and 7, which is D7h.
  Gc(7, 0x01);
  EXPECT_EQ(PeekB(0xA000, 0), 0xD7);  // every odd colour
}

// The two pixel sequences of the program's drivers (read to load the
// latches, then write) give replace and exclusive-or pixels.
void EgaDriverPixel(int x, int y, uint8_t colour, bool xor_mode) {
  // A row of 640 pixels takes 80 bytes. Pixel (100, 50) is at 4000 + 12 = 4012, under the bit 80h
  // >> 4 = 08h.
  uint16_t offset = static_cast<uint16_t>(80 * y + x / 8);
  Gc(8, static_cast<uint8_t>(0x80 >> (x % 8)));
  if (xor_mode) Gc(3, 0x18);
  MapMask(0x0F);
  (void)PeekB(0xA000, offset);
  // Writing zeros to all planes clears the pixel when replacing; under xor it changes nothing, so
  // the same sequence serves both.
  PokeB(0xA000, offset, 0x00);
  MapMask(colour);
  (void)PeekB(0xA000, offset);
  // With the map mask holding the colour, the ones reach the planes of that colour alone: they set
  // the cleared pixel, or flip it under xor.
  PokeB(0xA000, offset, 0xFF);
  // The registers keep their values between calls, so a mask or function left behind would distort
  // the next write.
  MapMask(0x0F);
  Gc(3, 0x00);
  Gc(8, 0xFF);
}

// Plots with a single write: set/reset carries the colour into all four planes, so the CPU byte
// FFh does not matter. It leaves the map mask alone and needs it open for all planes, as a mode
// set leaves it. The read before the write loads the latches that preserve the other seven pixels
// of the byte.
void PlanarDriverPixel(int x, int y, uint8_t colour, bool xor_mode) {
  uint16_t offset = static_cast<uint16_t>(80 * y + x / 8);
  Gc(0, colour);
  Gc(1, 0x0F);
  Gc(3, xor_mode ? 0x18 : 0x00);
  Gc(8, static_cast<uint8_t>(0x80 >> (x % 8)));
  (void)PeekB(0xA000, offset);
  PokeB(0xA000, offset, 0xFF);
  Gc(0, 0);
  Gc(1, 0);
  Gc(3, 0);
  Gc(8, 0xFF);
}

TEST_F(LatchTest, DriverSequencesReplaceAndXorOnePixel) {
  using Plot = void (*)(int, int, uint8_t, bool);
  const Plot plots[] = {EgaDriverPixel, PlanarDriverPixel};
  for (Plot plot : plots) {
    SetMode(0x12);
    plot(100, 50, 0x0C, false);
    plot(101, 50, 0x03, false);
    std::vector<uint8_t> px = Pixels();
    EXPECT_EQ(px[50 * 640 + 100], 0x0C);
    EXPECT_EQ(px[50 * 640 + 101], 0x03) << "the neighbour in the same byte";
    EXPECT_EQ(CountNonZero(px), 2);
    // Xor of 0Ch with 06h gives 0Ah; the second xor below brings 0Ch back. Replacing that by 01h
    // shows that the old bits go, since merely adding it would give 0Dh.
    plot(100, 50, 0x06, true);
    px = Pixels();
    EXPECT_EQ(px[50 * 640 + 100], 0x0A);
    EXPECT_EQ(px[50 * 640 + 101], 0x03);
    plot(100, 50, 0x06, true);
    plot(100, 50, 0x01, false);
    EXPECT_EQ(Pixels()[50 * 640 + 100], 0x01) << "replace overwrites all four planes";
  }
}

TEST_F(LatchTest, ModeSetPutsTheControllerBackToPlainWrites) {
  // Each of these settings would spoil the plain write below if it outlived the mode set: xor, one
  // open bit, one open plane and write mode 2.
  Gc(3, 0x18);
  Gc(8, 0x01);
  MapMask(0x01);
  Gc(5, 0x02);
  SetMode(0x12);
  PokeB(0xA000, 0, 0xA5);
  for (int p = 0; p < 4; ++p) EXPECT_EQ(PlaneByte(p, 0), 0xA5);
  Gc(4, 2);
  EXPECT_EQ(PeekB(0xA000, 0), 0xA5);
}

TEST(VgaPortsTest, RegistersReadBackAndOtherAdaptersLackThem) {
  PcReset(Adapter::Vga);
  Out(0x3CE, 0x08);
  Out(0x3CF, 0x3C);
  EXPECT_EQ(In(0x3CE), 0x08);
  EXPECT_EQ(In(0x3CF), 0x3C);
  Out(0x3C4, 0x02);
  Out(0x3C5, 0x06);
  EXPECT_EQ(In(0x3C5), 0x06);
  PcReset(Adapter::Cga);
  Out(0x3CE, 0x08);
  EXPECT_EQ(In(0x3CE), 0xFF) << "nothing answers on a CGA";
}

// --- 1-bit layouts, as the display decodes them ---

struct BankCase {
  Adapter adapter;
  uint8_t mode;
  int width, height;
  // Successive rows go to successive banks, 2000h bytes apart, and bytes_per_row is the step
  // between two rows of the same bank.
  int banks, bytes_per_row;
};

class BankLayoutTest : public ::testing::TestWithParam<BankCase> {};

TEST_P(BankLayoutTest, EachPixelComesFromItsBankByte) {
  const BankCase& c = GetParam();
  PcReset(c.adapter);
  SetMode(c.mode);
  ASSERT_EQ(GetMode(), c.mode);
  DisplayView view = GetDisplayView();
  ASSERT_EQ(view.kind, DisplayKind::Graphics);
  ASSERT_EQ(view.width, c.width);
  ASSERT_EQ(view.height, c.height);
  // The points reach each bank, the first and last bit of a byte, the last column and the last
  // row.
  const int points[][2] = {{0, 0}, {1, 1}, {7, 2}, {8, 3}, {639, 5}, {320, c.height - 1}};
  for (const auto& pt : points) {
    int x = pt[0], y = pt[1];
    // Setting the mode again clears the pixel of the point before, so the count of one below
    // holds.
    SetMode(c.mode);
    // Pixel (8, 3) with two banks is at 2000h + 80 + 1 = 2051h; with four banks it is at 6000h + 0
    // + 1 = 6001h.
    int offset = 0x2000 * (y % c.banks) + c.bytes_per_row * (y / c.banks) + x / 8;
    PokeB(0xB800, static_cast<uint16_t>(offset), static_cast<uint8_t>(0x80 >> (x % 8)));
    std::vector<uint8_t> px = Pixels();
    ASSERT_EQ(px.size(), static_cast<size_t>(c.width * c.height));
    EXPECT_EQ(px[static_cast<size_t>(y * c.width + x)], 1) << x << "," << y;
    EXPECT_EQ(CountNonZero(px), 1) << x << "," << y;
  }
}

INSTANTIATE_TEST_SUITE_P(Modes, BankLayoutTest,
                         ::testing::Values(BankCase{Adapter::Cga, 0x06, 640, 200, 2, 80},
                                           BankCase{Adapter::Vga, 0x06, 640, 200, 2, 80},
                                           BankCase{Adapter::Vga, 0x40, 640, 400, 4, 80}),
                         [](const ::testing::TestParamInfo<BankCase>& info) {
                           // The mode is printed in decimal, so mode 40h ends in _mode64. It also
                           // keeps the two VGA cases apart, as test names must be unique.
                           return std::string(AdapterName(info.param.adapter)) + "_mode" +
                                  std::to_string(info.param.mode);
                         });

// In the configuration, bit 0 allows graphics and bit 1 allows page 1. In the mode, 02h asks for
// graphics, 08h turns the video on and 80h picks page 1, so 0Ah is visible graphics on page 0.
void HerculesGraphics(uint8_t config, uint8_t mode) {
  Out(0x3BF, config);
  Out(0x3B8, mode);
}

class HerculesPageTest : public ::testing::TestWithParam<Adapter> {};

TEST_P(HerculesPageTest, PortsShowTheGraphicsPageInFourBanks) {
  PcReset(GetParam());
  HerculesGraphics(0x01, 0x0A);
  DisplayView view = GetDisplayView();
  ASSERT_EQ(view.kind, DisplayKind::Graphics);
  EXPECT_TRUE(view.hercules);
  EXPECT_TRUE(view.mono);
  EXPECT_EQ(view.width, 720);
  EXPECT_EQ(view.height, 348);
  EXPECT_EQ(view.rows, 25);
  EXPECT_EQ(view.cols, 80);
  const int points[][2] = {{0, 0}, {9, 1}, {719, 2}, {360, 3}, {5, 4}, {719, 347}};
  for (const auto& pt : points) {
    int x = pt[0], y = pt[1];
    // No mode set happens here, so the 32 KB page is zeroed by hand; the previous point's bit
    // would otherwise still show.
    for (uint16_t off = 0; off < 0x8000; ++off) PokeB(0xB000, off, 0);
    // Pixel (719, 347) is in bank 3, row 86 of that bank, byte 89: 6000h + 7740 + 89 = 7E95h,
    // under bit 01h.
    int offset = 0x2000 * (y % 4) + 90 * (y / 4) + x / 8;
    PokeB(0xB000, static_cast<uint16_t>(offset), static_cast<uint8_t>(0x80 >> (x % 8)));
    std::vector<uint8_t> px = Pixels();
    ASSERT_EQ(px.size(), 720u * 348u);
    EXPECT_EQ(px[static_cast<size_t>(y * 720 + x)], 1) << x << "," << y;
    EXPECT_EQ(CountNonZero(px), 1) << x << "," << y;
  }
}

TEST_P(HerculesPageTest, PageOneNeedsTheConfigurationBit) {
  PcReset(GetParam());
  // Page 0 lights pixel 0 and page 1 lights pixel 7, so the picture tells which page is shown.
  PokeB(0xB000, 0, 0x80);
  PokeB(0xB800, 0, 0x01);
  HerculesGraphics(0x01, 0x8A);  // page 1 asked for but not allowed
  EXPECT_EQ(Pixels()[0], 1);
  HerculesGraphics(0x03, 0x8A);
  std::vector<uint8_t> px = Pixels();
  EXPECT_EQ(px[0], 0);
  EXPECT_EQ(px[7], 1) << "page 1 lives at B800h";
}

TEST_P(HerculesPageTest, GraphicsNeedTheConfigurationBitAndVideoOn) {
  PcReset(GetParam());
  HerculesGraphics(0x00, 0x0A);
  EXPECT_FALSE(GetDisplayView().hercules) << "graphics are not allowed";
  HerculesGraphics(0x01, 0x02);
  EXPECT_EQ(GetDisplayView().kind, DisplayKind::Blank);
  HerculesGraphics(0x01, 0x0A);
  EXPECT_EQ(GetDisplayView().kind, DisplayKind::Graphics);
  // 28h has the video on but not the graphics bit, so the display falls back to text although
  // graphics are still allowed.
  Out(0x3B8, 0x28);
  DisplayView view = GetDisplayView();
  EXPECT_FALSE(view.hercules);
  EXPECT_EQ(view.kind, DisplayKind::Text);
}

TEST_P(HerculesPageTest, BiosModeSetLeavesTheGraphicsPage) {
  PcReset(GetParam());
  HerculesGraphics(0x01, 0x0A);
  SetMode(0x07);
  EXPECT_FALSE(GetDisplayView().hercules);
  EXPECT_EQ(GetDisplayView().kind, DisplayKind::Text);
}

TEST_P(HerculesPageTest, CrtcRegistersAreKept) {
  PcReset(GetParam());
  const uint8_t values[12] = {0x35, 0x2D, 0x2E, 0x07, 0x5B, 0x02, 0x57, 0x57, 0x02, 0x03, 0, 0};
  // All registers are written before the first is read back, so values that shared one place would
  // show up as wrong.
  for (uint8_t i = 0; i < 12; ++i) OutW(0x3B4, static_cast<uint16_t>(values[i] << 8 | i));
  for (uint8_t i = 0; i < 12; ++i) {
    Out(0x3B4, i);
    EXPECT_EQ(In(0x3B5), values[i]) << "register " << int(i);
  }
}

INSTANTIATE_TEST_SUITE_P(Cards, HerculesPageTest,
                         ::testing::Values(Adapter::Hercules, Adapter::Vga),
                         [](const ::testing::TestParamInfo<Adapter>& info) {
                           return std::string(AdapterName(info.param));
                         });

TEST(HerculesPortsTest, OnlyHerculesAndVgaHaveTheGraphicsPage) {
  const Adapter others[] = {Adapter::Mono, Adapter::Cga, Adapter::Ega, Adapter::EgaMono};
  for (Adapter a : others) {
    PcReset(a);
    HerculesGraphics(0x01, 0x0A);
    EXPECT_FALSE(GetDisplayView().hercules) << AdapterName(a);
  }
}

// --- status and mode ports ---

// Waits as the snow and blanking code does: until the bit is clear, then
// until it is set. Returns the reads it took, or -1 after 100.
int WaitForEdge(uint16_t port, uint8_t bit) {
  int reads = 0;
  while (In(port) & bit) {
    // The limit makes a bit that never changes a failed test and not an endless loop.
    if (++reads > 100) return -1;
  }
  // Counts the read that ended the first loop; the one that ends the second is added on return. A
  // bit that is clear and then set gives 2.
  ++reads;
  while (!(In(port) & bit)) {
    if (++reads > 100) return -1;
  }
  return reads + 1;
}

TEST(StatusPortTest, RetraceBitsAlternateSoWaitLoopsEnd) {
  const Adapter all[] = {Adapter::Vga, Adapter::Ega,      Adapter::Ega64, Adapter::EgaMono,
                         Adapter::Cga, Adapter::Hercules, Adapter::Mono};
  for (Adapter a : all) {
    PcReset(a);
    for (int round = 0; round < 3; ++round) {
      int h = WaitForEdge(0x3DA, 0x01);
      EXPECT_GT(h, 0) << AdapterName(a);
      // A bit that flips at each read needs at most three reads: set, clear, set.
      EXPECT_LE(h, 4) << AdapterName(a);
      int v = WaitForEdge(0x3DA, 0x08);
      EXPECT_GT(v, 0) << AdapterName(a);
      EXPECT_LE(v, 4) << AdapterName(a);
    }
  }
}

TEST(StatusPortTest, HerculesVerticalSyncBitChangesButNotOnAnMda) {
  PcReset(Adapter::Hercules);
  uint8_t first = In(0x3BA) & 0x80;
  bool changed = false;
  // One of the next four readings must differ from the first, as a wait for vertical sync needs a
  // change to end.
  for (int i = 0; i < 4; ++i) changed |= (In(0x3BA) & 0x80) != first;
  EXPECT_TRUE(changed);
  PcReset(Adapter::Mono);
  first = In(0x3BA) & 0x80;
  for (int i = 0; i < 4; ++i) EXPECT_EQ(In(0x3BA) & 0x80, first);
  EXPECT_GT(WaitForEdge(0x3BA, 0x01), 0);
}

TEST(ModePortTest, VideoOffBlanksACgaOnly) {
  PcReset(Adapter::Cga);
  // 21h and 29h differ in bit 3 alone, the video enable.
  Out(0x3D8, 0x21);
  EXPECT_EQ(GetDisplayView().kind, DisplayKind::Blank);
  Out(0x3D8, 0x29);
  EXPECT_EQ(GetDisplayView().kind, DisplayKind::Text);
  PcReset(Adapter::Vga);
  Out(0x3D8, 0x21);
  EXPECT_EQ(GetDisplayView().kind, DisplayKind::Text);
}

TEST(ModePortTest, CgaBlinkBitFollowsTheModePort) {
  PcReset(Adapter::Cga);
  EXPECT_TRUE(GetDisplayView().blink);
  Out(0x3D8, 0x09);
  EXPECT_FALSE(GetDisplayView().blink);
  // With blinking off, attribute bit 7 is the fourth background bit, so the 9 of 9Eh is the whole
  // background colour.
  EXPECT_EQ(TextCellLook(0x9E).bg, 9);
}

TEST(ModePortTest, CgaColourSelectColoursTheSetPixelsOf640x200) {
  PcReset(Adapter::Cga);
  SetMode(0x06);
  Rgb white = DisplayColour(1);
  EXPECT_EQ(white.r, 0xFF);
  EXPECT_EQ(white.b, 0xFF);
  // In 640x200 the low four bits of this port choose the colour of set pixels; 0Eh is yellow, and
  // clear pixels remain black.
  Out(0x3D9, 0x0E);
  Rgb yellow = DisplayColour(1);
  EXPECT_EQ(yellow.r, 0xFF);
  EXPECT_EQ(yellow.g, 0xFF);
  EXPECT_EQ(yellow.b, 0x55);
  EXPECT_EQ(DisplayColour(0).r, 0);
}

}  // namespace
