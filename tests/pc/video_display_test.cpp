// The display view: what the monitor shows for each adapter and mode, the
// planar pixel values after the colour planes, the colours of palette
// values, and the look of text attributes under the colour and MDA rules.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "pc/host.h"
#include "pc/machine.h"

namespace {

// Sets up screens through BIOS calls, ports and direct memory writes, then compares what the
// host-side display functions make of them. GetDisplayView describes the screen, DisplayPixels
// gives colour numbers, DisplayColour turns such a number into RGB, and TextCellLook does the same
// for a text attribute. Machine state is global, so a test starts with PcReset. The mode comes
// next and the palette after it, because a mode set loads the standard palette again.
void SetMode(uint8_t mode) {
  REGS r{};
  r.h.al = mode;
  Int86(0x10, &r, &r);
}

// The reference to an array of 17 makes the compiler reject a shorter table; the service reads 16
// registers and the border colour.
void SetPalette(const uint8_t (&values)[17]) {
  REGS r{};
  r.x.ax = 0x1002;
  Int86x(0x10, &r, &r, const_cast<uint8_t*>(values));
}

// With on false, attribute bit 7 selects a bright background instead of blinking.
void SetBlink(bool on) {
  REGS r{};
  r.x.ax = 0x1003;
  r.h.bl = on ? 1 : 0;
  Int86(0x10, &r, &r);
}

std::vector<uint8_t> Pixels() {
  std::vector<uint8_t> out;
  DisplayPixels(out);
  return out;
}

bool Same(Rgb a, Rgb b) {
  return a.r == b.r && a.g == b.g && a.b == b.b;
}

TEST(DisplayViewTest, KindSizeAndMonoFollowTheMode) {
  struct Case {
    Adapter adapter;
    uint8_t mode;
    DisplayKind kind;
    int width, height;
    bool mono;
  };
  // Text screens report a size of 0 by 0, so the same width * height check also demands an empty
  // pixel list from them.
  const Case cases[] = {
      {Adapter::Vga, 0x03, DisplayKind::Text, 0, 0, false},
      {Adapter::Vga, 0x07, DisplayKind::Text, 0, 0, true},
      {Adapter::Hercules, 0x07, DisplayKind::Text, 0, 0, true},
      {Adapter::Cga, 0x06, DisplayKind::Graphics, 640, 200, false},
      {Adapter::EgaMono, 0x0F, DisplayKind::Graphics, 640, 350, true},
      {Adapter::Ega, 0x10, DisplayKind::Graphics, 640, 350, false},
      {Adapter::Vga, 0x12, DisplayKind::Graphics, 640, 480, false},
      {Adapter::Vga, 0x40, DisplayKind::Graphics, 640, 400, false},
      {Adapter::Vga, 0x54, DisplayKind::Graphics, 800, 600, false},
  };
  for (const Case& c : cases) {
    PcReset(c.adapter);
    SetMode(c.mode);
    DisplayView view = GetDisplayView();
    EXPECT_EQ(view.mode, c.mode);
    EXPECT_EQ(view.kind, c.kind) << int(c.mode);
    EXPECT_FALSE(view.hercules);
    EXPECT_EQ(view.width, c.width) << int(c.mode);
    EXPECT_EQ(view.height, c.height) << int(c.mode);
    EXPECT_EQ(view.mono, c.mono) << int(c.mode);
    EXPECT_EQ(Pixels().size(), static_cast<size_t>(c.width * c.height)) << int(c.mode);
  }
}

TEST(DisplayViewTest, TextCellsComeFromTheModesSegment) {
  PcReset(Adapter::Vga);
  // Offset 160 * 3 + 8 is row 3, column 4. Both segments get a different cell there, so the result
  // shows which one was read.
  PokeW(0xB800, 160 * 3 + 8, 0x1F41);
  PokeW(0xB000, 160 * 3 + 8, 0x0742);
  EXPECT_EQ(DisplayCell(3, 4), 0x1F41);
  SetMode(0x07);
  // Written again because the mode set has cleared the text memory.
  PokeW(0xB000, 160 * 3 + 8, 0x0742);
  EXPECT_EQ(DisplayCell(3, 4), 0x0742);
  // Zero cannot be mistaken for a blank cell, which is 0x0720.
  EXPECT_EQ(DisplayCell(25, 0), 0) << "outside the grid";
  EXPECT_EQ(DisplayCell(0, 80), 0);
}

TEST(DisplayViewTest, CursorIsHiddenByBitFiveAndOnGraphicsScreens) {
  PcReset(Adapter::Vga);
  // Writes the shape straight into the data area, so the view must read it from there. Bit 5 of
  // the high byte is the only difference between 0x0E0F and 0x2E0F.
  PokeW(0x40, 0x60, 0x0E0F);
  EXPECT_FALSE(GetDisplayView().cursor_hidden);
  PokeW(0x40, 0x60, 0x2E0F);
  EXPECT_TRUE(GetDisplayView().cursor_hidden);
  SetMode(0x12);
  EXPECT_TRUE(GetDisplayView().cursor_hidden);
}

// --- planar pixels ---

TEST(PlanarPixelsTest, FourPlanesMakeTheColourNumber) {
  PcReset(Adapter::Vga);
  SetMode(0x12);
  SetPlaneByte(0, 80 * 7 + 2, 0x80);  // pixel (16, 7): colour 1 + 4 + 8
  // Byte 2 of a row covers pixels 16 to 23 with the highest bit leftmost. 81h therefore lights
  // pixel 16 and also pixel 23, where no other plane is set, giving 4.
  SetPlaneByte(2, 80 * 7 + 2, 0x81);
  SetPlaneByte(3, 80 * 7 + 2, 0x80);
  SetPlaneByte(1, 80 * 479 + 79, 0x01);  // pixel (639, 479): colour 2
  std::vector<uint8_t> px = Pixels();
  EXPECT_EQ(px[7 * 640 + 16], 13);
  EXPECT_EQ(px[7 * 640 + 23], 4);
  EXPECT_EQ(px[479 * 640 + 639], 2);
  EXPECT_EQ(px[7 * 640 + 17], 0);
}

TEST(PlanarPixelsTest, EightHundredWideModesUseHundredByteRows) {
  PcReset(Adapter::Vga);
  SetMode(0x53);
  SetPlaneByte(0, 100 * 559 + 99, 0x01);
  SetPlaneByte(3, 100 * 1, 0x80);
  std::vector<uint8_t> px = Pixels();
  ASSERT_EQ(px.size(), 800u * 560u);
  EXPECT_EQ(px[559 * 800 + 799], 1);
  EXPECT_EQ(px[1 * 800 + 0], 8);
}

TEST(PlanarPixelsTest, SixtyFourKilobyteEgaAndMonoModeShowPlanesZeroAndTwo) {
  struct Case {
    Adapter adapter;
    uint8_t mode;
    uint8_t shown;  // the pixel value 15 as the display sees it
  };
  // The pixel has all four plane bits set. Keeping planes 0 and 2 leaves 0101b = 5, and the
  // two-colour mode 11h keeps one bit.
  const Case cases[] = {{Adapter::Ega, 0x10, 15},
                        {Adapter::Ega64, 0x10, 5},
                        {Adapter::EgaMono, 0x0F, 5},
                        {Adapter::Vga, 0x11, 1}};
  for (const Case& c : cases) {
    PcReset(c.adapter);
    SetMode(c.mode);
    for (int p = 0; p < 4; ++p) SetPlaneByte(p, 0, 0x80);
    EXPECT_EQ(Pixels()[0], c.shown) << AdapterName(c.adapter) << " mode " << int(c.mode);
  }
}

// --- colours ---

TEST(DisplayColourTest, PaletteValuesAreSixBitRgb) {
  PcReset(Adapter::Vga);
  SetMode(0x12);
  // Bits 0 to 2 add AAh to blue, green and red, and bits 3 to 5 add 55h to the same three. So 14h
  // = 010100b is red AAh with green 55h, and 12h = 010010b adds both greens to FFh.
  const uint8_t palette[17] = {0x00, 0x01, 0x02, 0x04, 0x08, 0x10, 0x20, 0x14, 0x3F,
                               0x07, 0x38, 0x2D, 0x12, 0x00, 0x00, 0x00, 0x00};
  SetPalette(palette);
  const Rgb expected[13] = {
      {0x00, 0x00, 0x00}, {0x00, 0x00, 0xAA}, {0x00, 0xAA, 0x00}, {0xAA, 0x00, 0x00},
      {0x00, 0x00, 0x55}, {0x00, 0x55, 0x00}, {0x55, 0x00, 0x00}, {0xAA, 0x55, 0x00},
      {0xFF, 0xFF, 0xFF}, {0xAA, 0xAA, 0xAA}, {0x55, 0x55, 0x55}, {0xFF, 0x00, 0xFF},
      {0x00, 0xFF, 0x00},
  };
  for (int i = 0; i < 13; ++i) {
    Rgb c = DisplayColour(static_cast<uint8_t>(i));
    EXPECT_TRUE(Same(c, expected[i]))
        << "colour " << i << ": " << int(c.r) << "," << int(c.g) << "," << int(c.b);
  }
}

TEST(DisplayColourTest, OneBitModesAreBlackAndWhite) {
  const uint8_t modes[] = {0x06, 0x40};
  for (uint8_t mode : modes) {
    PcReset(Adapter::Vga);
    SetMode(mode);
    EXPECT_TRUE(Same(DisplayColour(0), Rgb{0, 0, 0})) << int(mode);
    EXPECT_TRUE(Same(DisplayColour(1), Rgb{0xFF, 0xFF, 0xFF})) << int(mode);
  }
}

TEST(DisplayColourTest, MonochromeScreensAreGrey) {
  PcReset(Adapter::EgaMono);
  SetMode(0x0F);
  // On a monochrome display bit 3 of a palette value is video and bit 4 intensity. Pen 4 holds 24,
  // which is both, and pens 1 and 5 hold 8, video alone.
  const uint8_t pens[17] = {0, 8, 0, 0, 24, 8, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  SetPalette(pens);
  EXPECT_TRUE(Same(DisplayColour(0), Rgb{0, 0, 0}));
  EXPECT_TRUE(Same(DisplayColour(1), Rgb{0xAA, 0xAA, 0xAA})) << "video";
  EXPECT_TRUE(Same(DisplayColour(4), Rgb{0xFF, 0xFF, 0xFF})) << "video and intensity";
  EXPECT_TRUE(Same(DisplayColour(5), Rgb{0xAA, 0xAA, 0xAA}));

  PcReset(Adapter::Hercules);
  // Switches the Hercules to graphics through its ports, permission first. Here no palette is
  // loaded and a set pixel is plain grey.
  Out(0x3BF, 0x01);
  Out(0x3B8, 0x0A);
  EXPECT_TRUE(Same(DisplayColour(1), Rgb{0xAA, 0xAA, 0xAA}));
  EXPECT_TRUE(Same(DisplayColour(0), Rgb{0, 0, 0}));
}

// --- text attributes ---

TEST(TextCellLookTest, ColourTextWithBlinkAndWithIntensity) {
  PcReset(Adapter::Vga);
  struct Case {
    uint8_t attr;
    bool blink_on;
    uint8_t fg, bg;
    bool blink;
  };
  // 9Eh shows both meanings of bit 7: with blink on it is background 1 and blinking, with blink
  // off background 1 + 8 = 9 and steady.
  const Case cases[] = {
      {0x07, true, 7, 0, false},   {0x1E, true, 14, 1, false},  {0x9E, true, 14, 1, true},
      {0x9E, false, 14, 9, false}, {0xF0, false, 0, 15, false}, {0x70, true, 0, 7, false},
  };
  for (const Case& c : cases) {
    SetBlink(c.blink_on);
    EXPECT_EQ(GetDisplayView().blink, c.blink_on);
    CellLook look = TextCellLook(c.attr);
    EXPECT_EQ(look.fg, c.fg) << std::hex << int(c.attr);
    EXPECT_EQ(look.bg, c.bg) << std::hex << int(c.attr);
    EXPECT_EQ(look.blink, c.blink) << std::hex << int(c.attr);
    EXPECT_FALSE(look.underline);
  }
  SetBlink(true);
  CellLook look = TextCellLook(0x16);
  EXPECT_TRUE(Same(look.fg_rgb, Rgb{0xAA, 0x55, 0x00})) << "colour 6 is brown";
  EXPECT_TRUE(Same(look.bg_rgb, Rgb{0x00, 0x00, 0xAA}));
}

TEST(TextCellLookTest, PaletteChangesTheTextColours) {
  PcReset(Adapter::Vga);
  // The attribute still names colours 1 and 0, and only their RGB values change: register 1 holds
  // 04h, red, and register 0 holds 3Fh, white.
  const uint8_t palette[17] = {0x3F, 0x04, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 0};
  SetPalette(palette);
  CellLook look = TextCellLook(0x01);
  EXPECT_EQ(look.fg, 1);
  EXPECT_TRUE(Same(look.fg_rgb, Rgb{0xAA, 0x00, 0x00}));
  EXPECT_TRUE(Same(look.bg_rgb, Rgb{0xFF, 0xFF, 0xFF}));
}

TEST(TextCellLookTest, MonochromeFollowsTheMdaRules) {
  struct Case {
    uint8_t attr;
    uint8_t fg, bg;
    bool underline, blink;
  };
  // The colour bits are not used as colours here. Only 70h, 78h and F0h are reverse, 00h, 08h and
  // 80h show nothing, and the rest are normal or bright on black. Underline appears for 01h and
  // 09h but not for 71h, so the low three bits alone do not decide it.
  const Case cases[] = {
      {0x07, 7, 0, false, false}, {0x0F, 15, 0, false, false}, {0x70, 0, 7, false, false},
      {0x78, 0, 7, false, false}, {0xF0, 0, 7, false, true},   {0x01, 7, 0, true, false},
      {0x09, 15, 0, true, false}, {0x00, 0, 0, false, false},  {0x08, 0, 0, false, false},
      {0x80, 0, 0, false, false}, {0x87, 7, 0, false, true},   {0x1F, 15, 0, false, false},
      {0x71, 7, 0, false, false},
  };
  // The VGA is included because the rules belong to mode 7 and not to one adapter.
  const Adapter monos[] = {Adapter::Mono, Adapter::Hercules, Adapter::EgaMono, Adapter::Vga};
  for (Adapter a : monos) {
    PcReset(a);
    SetMode(0x07);
    ASSERT_TRUE(GetDisplayView().mono);
    for (const Case& c : cases) {
      CellLook look = TextCellLook(c.attr);
      EXPECT_EQ(look.fg, c.fg) << AdapterName(a) << " " << std::hex << int(c.attr);
      EXPECT_EQ(look.bg, c.bg) << AdapterName(a) << " " << std::hex << int(c.attr);
      EXPECT_EQ(look.underline, c.underline) << AdapterName(a) << " " << std::hex << int(c.attr);
      EXPECT_EQ(look.blink, c.blink) << AdapterName(a) << " " << std::hex << int(c.attr);
    }
    EXPECT_TRUE(Same(TextCellLook(0x07).fg_rgb, Rgb{0xAA, 0xAA, 0xAA}));
    EXPECT_TRUE(Same(TextCellLook(0x0F).fg_rgb, Rgb{0xFF, 0xFF, 0xFF}));
    EXPECT_TRUE(Same(TextCellLook(0x70).bg_rgb, Rgb{0xAA, 0xAA, 0xAA}));
  }
}

TEST(TextCellLookTest, MonoBlinkComesFromTheModePort) {
  PcReset(Adapter::Hercules);
  EXPECT_TRUE(TextCellLook(0x87).blink);
  // Bit 3 keeps the picture on and bit 5, the blink enable, is clear.
  Out(0x3B8, 0x08);  // text, video on, no blink
  EXPECT_FALSE(GetDisplayView().blink);
  EXPECT_FALSE(TextCellLook(0x87).blink);
  EXPECT_EQ(TextCellLook(0xF0).bg, 15) << "bit 7 brightens the reverse background instead";
  // Now blink is enabled but the video bit is clear, so the screen is blank whatever the memory
  // holds.
  Out(0x3B8, 0x20);
  EXPECT_EQ(GetDisplayView().kind, DisplayKind::Blank) << "video off";
}

}  // namespace
