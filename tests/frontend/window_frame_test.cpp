// The window's frame build: the 9 x 16 font made from the BIOS font, text
// cells in their attribute colours with blinking and the cursor, monochrome
// underline, graphics pixels as the headless snapshot's PNG has them, the
// monitor-shaped place of the picture in a window, the window's size at
// start and where a press in the window falls on the display.
#include "frontend/window/frame.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "frontend/png_writer.h"
#include "frontend/window/font.h"
#include "pc/host.h"
#include "pc/machine.h"

namespace {

void SetMode(uint8_t mode) {
  REGS r{};
  r.h.al = mode;
  Int86(0x10, &r, &r);
}

void SetBlink(bool on) {
  REGS r{};
  r.x.ax = 0x1003;
  r.h.bl = on ? 1 : 0;
  Int86(0x10, &r, &r);
}

void SetPaletteRegister(uint8_t index, uint8_t value) {
  REGS r{};
  r.x.ax = 0x1000;
  r.h.bl = index;
  r.h.bh = value;
  Int86(0x10, &r, &r);
}

void SetCursor(int row, int col, uint16_t shape) {
  REGS r{};
  r.h.ah = 0x02;
  r.h.dh = static_cast<uint8_t>(row);
  r.h.dl = static_cast<uint8_t>(col);
  Int86(0x10, &r, &r);
  r = REGS{};
  r.h.ah = 0x01;
  r.x.cx = shape;
  Int86(0x10, &r, &r);
}

void PutCell(uint16_t segment, int row, int col, uint8_t ch, uint8_t attribute) {
  PokeW(segment, static_cast<uint16_t>(2 * (row * 80 + col)),
        static_cast<uint16_t>(ch | attribute << 8));
}

uint32_t Pixel(const WindowFrame& frame, int x, int y) {
  return frame
      .pixels[static_cast<size_t>(y) * static_cast<size_t>(frame.width) + static_cast<size_t>(x)];
}

// Every pixel of a cell: the glyph's bits in `fg`, the rest in `bg`.
void ExpectCell(const WindowFrame& frame, int row, int col, uint8_t ch, uint32_t fg, uint32_t bg) {
  const uint16_t* glyph = WindowGlyph(ch);
  for (int y = 0; y < kGlyphHeight; ++y) {
    for (int x = 0; x < kGlyphWidth; ++x) {
      uint32_t want = (glyph[y] >> (8 - x)) & 1 ? fg : bg;
      ASSERT_EQ(Pixel(frame, col * 9 + x, row * 16 + y), want)
          << "cell " << row << "," << col << " pixel " << x << "," << y;
    }
  }
}

constexpr uint32_t kBlack = 0x000000;
constexpr uint32_t kBlue = 0x0000AA;
constexpr uint32_t kGrey = 0xAAAAAA;
constexpr uint32_t kYellow = 0xFFFF55;
constexpr uint32_t kWhite = 0xFFFFFF;
constexpr uint32_t kLightBlue = 0x5555FF;

class FrameTest : public ::testing::Test {
 protected:
  void SetUp() override { PcReset(Adapter::Vga); }
  WindowFrame frame_;
};

// --- the font --------------------------------------------------------------

TEST(WindowFont, NineColumnsFromTheBiosFontWithLineCharactersJoined) {
  const uint8_t* bios = BiosFont(16);
  ASSERT_NE(bios, nullptr);
  for (int ch = 0; ch < 256; ++ch) {
    const uint16_t* glyph = WindowGlyph(static_cast<uint8_t>(ch));
    bool joined = ch >= 0xC0 && ch <= 0xDF;
    for (int y = 0; y < 16; ++y) {
      uint8_t row = bios[ch * 16 + y];
      ASSERT_EQ(glyph[y] >> 1, row) << "glyph " << ch << " line " << y;
      ASSERT_EQ(glyph[y] & 1, joined ? (row & 1) : 0) << "glyph " << ch << " line " << y;
    }
  }
  // Horizontal lines and the full block run on through the ninth column, so
  // that a row of them is unbroken; the shades, outside the range, do not.
  auto ninth_lit = [](uint8_t ch) {
    int lines = 0;
    for (int y = 0; y < 16; ++y) lines += WindowGlyph(ch)[y] & 1;
    return lines;
  };
  EXPECT_GT(ninth_lit(0xC4), 0);
  EXPECT_GT(ninth_lit(0xCD), 0);
  EXPECT_EQ(ninth_lit(0xDB), 16);
  EXPECT_EQ(ninth_lit(0xB0), 0);
  EXPECT_EQ(ninth_lit(0xB3), 0);  // a vertical line keeps its gap
}

TEST(WindowFont, EveryGlyphButTheBlanksHasPixels) {
  for (int ch = 0; ch < 256; ++ch) {
    const uint16_t* glyph = WindowGlyph(static_cast<uint8_t>(ch));
    int pixels = 0;
    for (int y = 0; y < 16; ++y) pixels += glyph[y] != 0;
    bool blank = ch == 0 || ch == 32 || ch == 255;
    EXPECT_EQ(pixels == 0, blank) << "glyph " << ch;
  }
}

// --- text ------------------------------------------------------------------

TEST_F(FrameTest, TextCellsAreTheirGlyphsInTheAttributeColours) {
  PutCell(0xB800, 3, 5, 'A', 0x1E);
  PutCell(0xB800, 3, 6, 0xC4, 0x1E);
  PutCell(0xB800, 24, 79, 'z', 0x70);
  SetCursor(0, 0, 0x2000);
  BuildWindowFrame(FramePhase{}, frame_);
  ASSERT_EQ(frame_.width, 720);
  ASSERT_EQ(frame_.height, 400);
  ExpectCell(frame_, 3, 5, 'A', kYellow, kBlue);
  ExpectCell(frame_, 3, 6, 0xC4, kYellow, kBlue);
  ExpectCell(frame_, 24, 79, 'z', kBlack, kGrey);
  // The rest is the blank screen of attribute 7.
  ExpectCell(frame_, 3, 7, static_cast<uint8_t>(DisplayCell(3, 7)), kGrey, kBlack);
}

TEST_F(FrameTest, PaletteRegistersChangeTheTextColours) {
  PutCell(0xB800, 0, 0, 'X', 0x1E);
  SetCursor(0, 0, 0x2000);
  SetPaletteRegister(1, 0x3F);  // blue now shows white
  BuildWindowFrame(FramePhase{}, frame_);
  ExpectCell(frame_, 0, 0, 'X', kYellow, kWhite);
}

TEST_F(FrameTest, BlinkingCharactersShowOnlyInTheirVisibleHalf) {
  PutCell(0xB800, 1, 1, 'B', 0x9E);
  SetCursor(0, 0, 0x2000);
  FramePhase hidden;
  hidden.blink_on = false;
  BuildWindowFrame(FramePhase{}, frame_);
  ExpectCell(frame_, 1, 1, 'B', kYellow, kBlue);
  BuildWindowFrame(hidden, frame_);
  ExpectCell(frame_, 1, 1, 0, kYellow, kBlue);
  // With the blink bit as background intensity the glyph always shows, on
  // a bright background.
  SetBlink(false);
  BuildWindowFrame(hidden, frame_);
  ExpectCell(frame_, 1, 1, 'B', kYellow, kLightBlue);
}

TEST(WindowCursor, ShapesBecomeScanLinesOfTheSixteenLineCell) {
  struct Case {
    uint16_t shape;
    bool mono;
    int shows, first, last;
  };
  const Case cases[] = {
      {0x0607, false, 1, 14, 15},  // the colour adapter's normal cursor
      {0x0307, false, 1, 6, 15},   // the insert cursor
      {0x0007, false, 1, 0, 15},   // a full block
      {0x0D0E, false, 1, 13, 14},  // lines of a tall cell stay as they are
      {0x0B0C, true, 1, 12, 13},   // the MDA's normal cursor
      {0x060C, true, 1, 6, 13},    // the MDA's insert cursor
      {0x2000, false, 0, 0, 0},    // hidden
      {0x2607, false, 0, 0, 0},    // hidden, whatever the lines
      {0x0706, false, 0, 0, 0},    // start below the end
      {0x101F, false, 1, 16, 15},  // below the cell: no line of it shows
  };
  for (const Case& c : cases) {
    int first = -1;
    int last = -1;
    int shows = CursorScanLines(c.shape, c.mono, first, last);
    if (c.first > c.last) {
      EXPECT_EQ(shows, 0) << std::hex << c.shape;
      continue;
    }
    EXPECT_EQ(shows, c.shows) << std::hex << c.shape;
    if (shows) {
      EXPECT_EQ(first, c.first) << std::hex << c.shape;
      EXPECT_EQ(last, c.last) << std::hex << c.shape;
    }
  }
}

TEST_F(FrameTest, TheCursorCoversItsLinesInTheGlyphColourWhileVisible) {
  PutCell(0xB800, 2, 4, ' ', 0x1E);
  SetCursor(2, 4, 0x0607);
  BuildWindowFrame(FramePhase{}, frame_);
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < 9; ++x) {
      EXPECT_EQ(Pixel(frame_, 4 * 9 + x, 2 * 16 + y), y >= 14 ? kYellow : kBlue) << x << "," << y;
    }
  }
  FramePhase off;
  off.cursor_on = false;
  BuildWindowFrame(off, frame_);
  ExpectCell(frame_, 2, 4, ' ', kYellow, kBlue);
  SetCursor(2, 4, 0x2607);
  BuildWindowFrame(FramePhase{}, frame_);
  ExpectCell(frame_, 2, 4, ' ', kYellow, kBlue);
}

TEST_F(FrameTest, MonochromeUnderlineSitsOnTheLastLine) {
  PcReset(Adapter::Mono);
  PutCell(0xB000, 0, 0, 'u', 0x01);
  PutCell(0xB000, 0, 1, 'u', 0x07);
  SetCursor(5, 5, 0x2000);
  BuildWindowFrame(FramePhase{}, frame_);
  const uint16_t* glyph = WindowGlyph('u');
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < 9; ++x) {
      bool lit = y == 15 || ((glyph[y] >> (8 - x)) & 1);
      EXPECT_EQ(Pixel(frame_, x, y), lit ? kGrey : kBlack) << x << "," << y;
    }
  }
  ExpectCell(frame_, 0, 1, 'u', kGrey, kBlack);
}

// --- graphics --------------------------------------------------------------

// The graphics frame is the headless snapshot's PNG picture: the same pixels
// in the same colours, with the palette registers applied.
TEST_F(FrameTest, GraphicsFramesAreTheDisplayPixelsInTheAdapterColours) {
  struct Case {
    Adapter adapter;
    uint8_t mode;
    int width, height;
  };
  const Case cases[] = {
      {Adapter::Vga, 0x12, 640, 480},
      {Adapter::Ega, 0x10, 640, 350},
      {Adapter::Cga, 0x06, 640, 200},
  };
  for (const Case& c : cases) {
    PcReset(c.adapter);
    SetMode(c.mode);
    for (int i = 0; i < 4000; i += 7) {
      uint16_t offset = static_cast<uint16_t>(i * 3);
      if (c.mode == 0x06) {
        PokeB(0xB800, offset, static_cast<uint8_t>(i * 37));
      } else {
        SetPlaneByte(i % 4, offset, static_cast<uint8_t>(i * 37));
      }
    }
    if (c.adapter != Adapter::Cga) SetPaletteRegister(2, 0x3C);
    BuildWindowFrame(FramePhase{}, frame_);
    ASSERT_EQ(frame_.width, c.width);
    ASSERT_EQ(frame_.height, c.height);
    int width = 0;
    int height = 0;
    std::vector<uint8_t> want;
    ASSERT_TRUE(DisplayRgb(width, height, want));
    std::vector<uint8_t> got;
    FrameRgb(frame_, got);
    ASSERT_EQ(got.size(), want.size());
    EXPECT_TRUE(got == want) << "mode " << int{c.mode};
    int lit = 0;
    for (uint32_t p : frame_.pixels) lit += p != 0;
    EXPECT_GT(lit, 1000) << "mode " << int{c.mode};
  }
}

TEST_F(FrameTest, ABlankDisplayIsBlackAtItsModesSize) {
  PcReset(Adapter::Cga);
  PutCell(0xB800, 0, 0, 'A', 0x1F);
  Out(0x3D8, 0x21);  // mode control: 80 columns, blink, video off
  BuildWindowFrame(FramePhase{}, frame_);
  EXPECT_EQ(frame_.width, 720);
  EXPECT_EQ(frame_.height, 400);
  for (uint32_t p : frame_.pixels) ASSERT_EQ(p, kBlack);
}

// --- the place in the window ----------------------------------------------

TEST(WindowPlace, FourToThreeAtWholeMultiplesCentred) {
  struct Case {
    int frame_w, frame_h, window_w, window_h;
    ScreenRect want;
  };
  const Case cases[] = {
      {720, 400, 720, 540, {0, 0, 720, 540}},        // text at its monitor shape
      {640, 480, 720, 540, {40, 30, 640, 480}},      // square pixels stay 1:1
      {640, 350, 720, 540, {40, 30, 640, 480}},      // EGA lines stretched to 4:3
      {720, 400, 1920, 1080, {240, 0, 1440, 1080}},  // full HD: twice
      {640, 480, 1920, 1080, {320, 60, 1280, 960}},
      {320, 200, 640, 480, {0, 0, 640, 480}},  // 320 x 240 twice
      {800, 600, 1000, 1000, {100, 200, 800, 600}},
      {720, 400, 700, 500, {18, 1, 664, 498}},  // too small: the largest 4:3 that fits
      {720, 400, 0, 500, {0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    ScreenRect got = MonitorRect(c.frame_w, c.frame_h, c.window_w, c.window_h);
    EXPECT_EQ(got.x, c.want.x) << c.frame_w << "x" << c.frame_h << " in " << c.window_w;
    EXPECT_EQ(got.y, c.want.y) << c.frame_w << "x" << c.frame_h << " in " << c.window_w;
    EXPECT_EQ(got.w, c.want.w) << c.frame_w << "x" << c.frame_h << " in " << c.window_w;
    EXPECT_EQ(got.h, c.want.h) << c.frame_w << "x" << c.frame_h << " in " << c.window_w;
  }
}

// --- the window's size at start ----------------------------------------------

TEST(WindowStartSize, LargestWholeMultipleThatFitsAtLeastTheTextScreen) {
  struct Case {
    int area_w, area_h, decor_w, decor_h;
    WindowSize want;
  };
  const Case cases[] = {
      {1920, 1040, -1, -1, {1280, 960}},  // full HD with a panel: graphics twice
      {1920, 1040, 2, 37, {1280, 960}},   {1920, 1080, 0, 0, {1440, 1080}},  // text twice, just
      {1920, 1080, -1, -1, {1280, 960}},   // the margin leaves no room for that
      {1920, 1160, -1, -1, {1440, 1080}},  // 1920 x 1200
      {3840, 2110, -1, -1, {2560, 1920}},  // 4K: graphics four times
      {1328, 1008, 2, 2, {1280, 960}},    {1300, 1000, 40, 40, {720, 540}},
      {1280, 1024, -1, -1, {720, 540}},   {800, 600, -1, -1, {720, 540}},
      {640, 480, -1, -1, {720, 540}},  // too small for the text screen: it all the same
      {0, 0, 0, 0, {720, 540}},           {-5, 100, 3, 3, {720, 540}},
  };
  for (const Case& c : cases) {
    WindowSize got = StartWindowSize(c.area_w, c.area_h, c.decor_w, c.decor_h);
    EXPECT_EQ(got.w, c.want.w) << c.area_w << "x" << c.area_h << " less " << c.decor_w;
    EXPECT_EQ(got.h, c.want.h) << c.area_w << "x" << c.area_h << " less " << c.decor_h;
    if (got.w > 720) {
      EXPECT_LE(got.w + std::max(c.decor_w, 0), c.area_w);
      EXPECT_LE(got.h + std::max(c.decor_h, 0), c.area_h);
    }
  }
}

// --- a press on the picture --------------------------------------------------

DisplayCapture ShownCapture(DisplayKind kind, int width, int height, int cols, int rows) {
  DisplayCapture capture;
  capture.kind = kind;
  capture.width = width;
  capture.height = height;
  capture.cols = cols;
  capture.rows = rows;
  return capture;
}

TEST(WindowPress, PixelOrCellUnderThePressThroughScaleAndLetterbox) {
  const DisplayCapture text = ShownCapture(DisplayKind::Text, 720, 400, 80, 25);
  const DisplayCapture vga = ShownCapture(DisplayKind::Graphics, 640, 480, 0, 0);
  const DisplayCapture ega = ShownCapture(DisplayKind::Graphics, 640, 350, 0, 0);
  const DisplayCapture blank = ShownCapture(DisplayKind::Blank, 720, 400, 0, 0);
  struct Case {
    const DisplayCapture* capture;
    int window_w, window_h, x, y;
    bool on;
    int want_x, want_y;
  };
  const Case cases[] = {
      // Text filling the window: 9 x 21.6 pixels a cell.
      {&text, 720, 540, 0, 0, true, 0, 0},
      {&text, 720, 540, 8, 21, true, 0, 0},
      {&text, 720, 540, 9, 22, true, 1, 1},
      {&text, 720, 540, 719, 539, true, 79, 24},
      // Text letterboxed in a 1280 x 960 window at (280, 210).
      {&text, 1280, 960, 280, 210, true, 0, 0},
      {&text, 1280, 960, 999, 749, true, 79, 24},
      {&text, 1280, 960, 279, 300, false, 0, 0},
      {&text, 1280, 960, 1000, 300, false, 0, 0},
      {&text, 1280, 960, 500, 209, false, 0, 0},
      {&text, 1280, 960, 500, 750, false, 0, 0},
      // Text shrunk into a small window at (18, 1), 664 x 498.
      {&text, 700, 500, 18, 1, true, 0, 0},
      {&text, 700, 500, 681, 498, true, 79, 24},
      {&text, 700, 500, 17, 100, false, 0, 0},
      // VGA graphics twice, alone and pillarboxed at (320, 60).
      {&vga, 1280, 960, 1, 1, true, 0, 0},
      {&vga, 1280, 960, 2, 3, true, 1, 1},
      {&vga, 1280, 960, 1279, 959, true, 639, 479},
      {&vga, 1920, 1080, 320, 60, true, 0, 0},
      {&vga, 1920, 1080, 1599, 1019, true, 639, 479},
      {&vga, 1920, 1080, 319, 500, false, 0, 0},
      {&vga, 1920, 1080, 1600, 500, false, 0, 0},
      {&vga, 1920, 1080, 900, 1020, false, 0, 0},
      // EGA lines stretched to 4:3 at (40, 30): 480 lines show 350.
      {&ega, 720, 540, 40, 30, true, 0, 0},
      {&ega, 720, 540, 40 + 320, 30 + 138, true, 320, 100},
      {&ega, 720, 540, 679, 509, true, 639, 349},
      {&ega, 720, 540, 680, 509, false, 0, 0},
      // Nothing to press on.
      {&blank, 720, 540, 100, 100, false, 0, 0},
      {&text, 0, 540, 0, 0, false, 0, 0},
  };
  for (const Case& c : cases) {
    int x = -1;
    int y = -1;
    int on = PictureSpot(*c.capture, c.window_w, c.window_h, c.x, c.y, x, y);
    EXPECT_EQ(on, c.on ? 1 : 0) << c.capture->width << "x" << c.capture->height << " in "
                                << c.window_w << "x" << c.window_h << " at " << c.x << "," << c.y;
    if (!on || !c.on) continue;
    EXPECT_EQ(x, c.want_x) << c.capture->width << "x" << c.capture->height << " in " << c.window_w
                           << "x" << c.window_h << " at " << c.x << "," << c.y;
    EXPECT_EQ(y, c.want_y) << c.capture->width << "x" << c.capture->height << " in " << c.window_w
                           << "x" << c.window_h << " at " << c.x << "," << c.y;
  }
}

}  // namespace
