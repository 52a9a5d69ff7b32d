// The video BIOS: modes per adapter and the detection answers, the text
// services in the three text modes, characters and scrolling on graphics
// screens, and the interrupt vector that leads to it.
#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "pc/host.h"
#include "pc/machine.h"

namespace {

// Loads registers, raises interrupt 10h and returns what comes back; the small helpers below wrap
// it for single services. A test picks an adapter with PcReset, sets a mode, calls a service and
// then compares the result with the BIOS data area at segment 40h, with text memory or plane
// bytes, or with what the display functions report. PcReset must come before the mode set because
// it returns to the adapter's start mode. The text tests run once per adapter and mode pair, while
// the graphics tests use mode 12h or a table of modes.
REGS Bios(uint8_t ah, uint8_t al = 0, uint16_t bx = 0, uint16_t cx = 0, uint16_t dx = 0) {
  REGS r{};
  r.h.ah = ah;
  r.h.al = al;
  r.x.bx = bx;
  r.x.cx = cx;
  r.x.dx = dx;
  Int86(0x10, &r, &r);
  return r;
}

// A mode the adapter lacks is refused without any error, so a test that depends on the mode checks
// GetMode.
void SetMode(uint8_t mode) {
  Bios(0x00, mode);
}
// Returns AL as it is, so bit 7 stays in the result after a mode set that kept memory.
int GetMode() {
  return Bios(0x0F).h.al;
}
// DH takes the row and DL the column, so (12, 40) becomes 0x0C28. BX is 0, which selects page 0.
void SetCursor(int row, int col) {
  Bios(0x02, 0, 0, 0, static_cast<uint16_t>(row << 8 | col));
}
// Writes at the cursor on page 0 and leaves the cursor where it is, so repeated calls hit the same
// cell.
void WriteChars(uint8_t ch, uint8_t attr, uint16_t count) {
  Bios(0x09, ch, attr, count);
}
// The fill attribute travels in BH, and both corners belong to the window. Zero lines blanks the
// window instead of moving it.
void Scroll(bool up, uint8_t lines, uint8_t attr, int top, int left, int bottom, int right) {
  Bios(up ? 0x06 : 0x07, lines, static_cast<uint16_t>(attr << 8),
       static_cast<uint16_t>(top << 8 | left), static_cast<uint16_t>(bottom << 8 | right));
}

// Gives one byte per pixel, row after row, so pixel (x, y) is found at y * width + x.
std::vector<uint8_t> Pixels() {
  std::vector<uint8_t> out;
  DisplayPixels(out);
  return out;
}

const Adapter kAllAdapters[] = {Adapter::Vga, Adapter::Ega,      Adapter::Ega64, Adapter::EgaMono,
                                Adapter::Cga, Adapter::Hercules, Adapter::Mono};

// --- modes per adapter ---

TEST(VideoModesTest, EachAdapterSetsOnlyItsOwnModes) {
  struct Case {
    Adapter adapter;
    int start_mode;
    std::set<int> modes;
  };
  const Case cases[] = {
      {Adapter::Vga, 3, {2, 3, 7, 0x06, 0x0F, 0x10, 0x11, 0x12, 0x40, 0x53, 0x54}},
      {Adapter::Ega, 3, {2, 3, 0x06, 0x10}},
      {Adapter::Ega64, 3, {2, 3, 0x06, 0x10}},
      {Adapter::EgaMono, 7, {7, 0x0F}},
      {Adapter::Cga, 3, {2, 3, 0x06}},
      {Adapter::Hercules, 7, {7}},
      {Adapter::Mono, 7, {7}},
  };
  const int tried[] = {0,    1,    2,    3,    4,    5,    6,    7,    0x0D, 0x0E,
                       0x0F, 0x10, 0x11, 0x12, 0x13, 0x40, 0x53, 0x54, 0x55};
  for (const Case& c : cases) {
    for (int mode : tried) {
      // Resets before each mode, so that a refused one must show the start mode and not the mode
      // tried before it.
      PcReset(c.adapter);
      ASSERT_EQ(GetMode(), c.start_mode) << AdapterName(c.adapter);
      SetMode(static_cast<uint8_t>(mode));
      int expected = c.modes.count(mode) ? mode : c.start_mode;
      EXPECT_EQ(GetMode(), expected) << AdapterName(c.adapter) << " mode " << mode;
      EXPECT_EQ(PeekB(0x40, 0x49), expected) << AdapterName(c.adapter) << " mode " << mode;
    }
  }
}

TEST(VideoModesTest, ModeSetFillsTheBiosDataArea) {
  struct Case {
    Adapter adapter;
    uint8_t mode;
    int columns, rows, char_height;
    uint16_t shape;
  };
  const Case cases[] = {
      {Adapter::Vga, 0x03, 80, 25, 16, 0x0607},  {Adapter::Cga, 0x02, 80, 25, 8, 0x0607},
      {Adapter::Mono, 0x07, 80, 25, 14, 0x0B0C}, {Adapter::Vga, 0x06, 80, 25, 8, 0x0607},
      {Adapter::Vga, 0x10, 80, 25, 14, 0x0607},  {Adapter::Vga, 0x12, 80, 30, 16, 0x0607},
      {Adapter::Vga, 0x40, 80, 50, 8, 0x0607},   {Adapter::Vga, 0x53, 100, 40, 14, 0x0607},
      {Adapter::Vga, 0x54, 100, 42, 14, 0x0607},
  };
  for (const Case& c : cases) {
    PcReset(c.adapter);
    // Moves and hides the cursor first; otherwise the home position and the default shape below
    // could be leftovers of the reset.
    SetCursor(5, 6);
    Bios(0x01, 0, 0, 0x2000);
    SetMode(c.mode);
    EXPECT_EQ(PeekB(0x40, 0x49), c.mode);
    EXPECT_EQ(PeekW(0x40, 0x4A), c.columns) << int(c.mode);
    EXPECT_EQ(PeekW(0x40, 0x50), 0) << "cursor homed in mode " << int(c.mode);
    EXPECT_EQ(PeekW(0x40, 0x60), c.shape) << int(c.mode);
    // The data area holds the last row's number, not the row count: mode 12h has 480 / 16 = 30
    // rows and stores 29.
    EXPECT_EQ(PeekB(0x40, 0x84), c.rows - 1) << int(c.mode);
    EXPECT_EQ(PeekW(0x40, 0x85), c.char_height) << int(c.mode);
    REGS r = Bios(0x0F);
    EXPECT_EQ(r.h.ah, c.columns);
    EXPECT_EQ(r.h.bh, 0);
    DisplayView view = GetDisplayView();
    EXPECT_EQ(view.rows, c.rows);
    EXPECT_EQ(view.cols, c.columns);
  }
}

TEST(VideoModesTest, ModeSetClearsTheModesMemory) {
  PcReset(Adapter::Vga);
  // 0x0F9E = 3998 = 24 * 160 + 79 * 2, the last cell of the screen.
  PokeW(0xB800, 0x0F9E, 0x1F41);
  SetMode(0x03);
  EXPECT_EQ(PeekW(0xB800, 0x0F9E), 0x0720);
  SetMode(0x12);
  // Offset 0x9000 = 36864 lies inside the 80 * 480 = 38400 bytes that a plane shows in this mode.
  SetPlaneByte(3, 0x9000, 0xFF);
  SetMode(0x12);
  EXPECT_EQ(PlaneByte(3, 0x9000), 0x00);
  SetMode(0x40);
  // The picture needs 640 * 400 / 8 = 32000 bytes, so offset 32767 shows that the clearing covers
  // the whole 32 KB and not just the visible part.
  PokeB(0xB800, 0x7FFF, 0xFF);
  SetMode(0x40);
  EXPECT_EQ(PeekB(0xB800, 0x7FFF), 0x00) << "all four banks";
}

TEST(VideoModesTest, HighBitKeepsMemoryOnEgaAndVga) {
  PcReset(Adapter::Vga);
  SetMode(0x12);
  SetPlaneByte(0, 10, 0x77);
  // 0x92 is mode 12h with bit 7 set. The data area stores the plain number while the get-mode
  // service includes the bit, until a mode set without it.
  SetMode(0x92);
  EXPECT_EQ(PlaneByte(0, 10), 0x77);
  EXPECT_EQ(PeekB(0x40, 0x49), 0x12);
  EXPECT_EQ(GetMode(), 0x92) << "the BIOS reports that memory was kept";
  SetMode(0x12);
  EXPECT_EQ(GetMode(), 0x12);
}

// --- detection answers ---

struct Detected {
  int adapter;       // 1 CGA, 2 EGA, 3 Hercules, 5 VGA
  int palette;       // 1 first, 2 second, 3 third table
  uint16_t segment;  // text memory
};

// What the program's start-up makes of the BIOS answers.
Detected Detect() {
  int mode = GetMode();
  // The mode decides the segment: 7 and 15 are the monochrome modes. Adapter 0 is a placeholder,
  // and the third palette table stands unless a later branch changes it.
  Detected d{0, 3, static_cast<uint16_t>(mode == 7 || mode == 15 ? 0xB000 : 0xB800)};
  REGS r = Bios(0x1A, 0x00);
  // AL comes back as 1Ah only if the service exists, so BL means nothing without that check. Codes
  // 7 and 8 are a VGA with a monochrome or a colour display.
  if (r.h.al == 0x1A && (r.h.bl == 7 || r.h.bl == 8)) {
    d.adapter = 5;
    d.palette = 1;
    return d;
  }
  r = Bios(0x12, 0, 0x0010);
  uint8_t info = PeekB(0x40, 0x87);
  // The call passes 10h in BL and an adapter without the EGA service leaves it there. Bit 3 of the
  // info byte marks an EGA that is not the active adapter. Either way the segment alone tells
  // Hercules from CGA.
  if (r.h.bl == 0x10 || (info & 0x08)) {
    d.adapter = d.segment == 0xB000 ? 3 : 1;
    return d;
  }
  d.adapter = 2;
  if (d.segment == 0xB000) {
    d.palette = 3;
  } else {
    // Bits 5 and 6 give the EGA memory size. The 64 KB board has 0 there and takes the second
    // table; 0x60 takes the first.
    d.palette = info & 0x60 ? 1 : 2;
  }
  return d;
}

TEST(DetectionTest, BiosAnswersPerAdapter) {
  struct Case {
    Adapter adapter;
    int start_mode;
    uint8_t dcc_al, dcc_bl;  // 10h/1A00h
    uint8_t ega_bh, ega_bl;  // 10h/12h BL=10h
    uint8_t info;            // 0040:0087
  };
  const Case cases[] = {
      {Adapter::Vga, 3, 0x1A, 0x08, 0, 3, 0x60},
      {Adapter::Ega, 3, 0x00, 0x00, 0, 3, 0x60},
      {Adapter::Ega64, 3, 0x00, 0x00, 0, 0, 0x00},
      {Adapter::EgaMono, 7, 0x00, 0x00, 1, 3, 0x62},
      {Adapter::Cga, 3, 0x00, 0x00, 0, 0x10, 0x00},
      {Adapter::Hercules, 7, 0x00, 0x00, 0, 0x10, 0x00},
      {Adapter::Mono, 7, 0x00, 0x00, 0, 0x10, 0x00},
  };
  for (const Case& c : cases) {
    PcReset(c.adapter);
    EXPECT_EQ(GetMode(), c.start_mode) << AdapterName(c.adapter);
    REGS r = Bios(0x1A, 0x00);
    EXPECT_EQ(r.h.al, c.dcc_al) << AdapterName(c.adapter);
    // BL is compared only where the service answered.
    if (c.dcc_al == 0x1A) {
      EXPECT_EQ(r.h.bl, c.dcc_bl);
    }
    r = Bios(0x12, 0, 0x0010);
    EXPECT_EQ(r.h.bl, c.ega_bl) << AdapterName(c.adapter);
    // BH has a meaning only if BL changed; here it is 1 on the monochrome EGA and 0 on the colour
    // ones.
    if (c.ega_bl != 0x10) {
      EXPECT_EQ(r.h.bh, c.ega_bh) << AdapterName(c.adapter);
    }
    EXPECT_EQ(PeekB(0x40, 0x87), c.info) << AdapterName(c.adapter);
  }
}

TEST(DetectionTest, StartUpDetectionComesOutPerAdapter) {
  struct Case {
    Adapter adapter;
    Detected expected;
  };
  // The CGA, for example, leaves BL at 10h and starts in mode 3, so its segment B800h gives
  // adapter 1 and the palette stays 3. The plain monochrome adapter takes the same path with B000h
  // and comes out as 3, like the Hercules.
  const Case cases[] = {
      {Adapter::Vga, {5, 1, 0xB800}},   {Adapter::Ega, {2, 1, 0xB800}},
      {Adapter::Ega64, {2, 2, 0xB800}}, {Adapter::EgaMono, {2, 3, 0xB000}},
      {Adapter::Cga, {1, 3, 0xB800}},   {Adapter::Hercules, {3, 3, 0xB000}},
      {Adapter::Mono, {3, 3, 0xB000}},
  };
  for (const Case& c : cases) {
    PcReset(c.adapter);
    Detected d = Detect();
    EXPECT_EQ(d.adapter, c.expected.adapter) << AdapterName(c.adapter);
    EXPECT_EQ(d.palette, c.expected.palette) << AdapterName(c.adapter);
    EXPECT_EQ(d.segment, c.expected.segment) << AdapterName(c.adapter);
  }
}

TEST(DetectionTest, StartStateIsTheDosPrompt) {
  for (Adapter a : kAllAdapters) {
    PcReset(a);
    DisplayView view = GetDisplayView();
    EXPECT_EQ(view.kind, DisplayKind::Text) << AdapterName(a);
    EXPECT_EQ(view.cursor_row, 0);
    EXPECT_EQ(view.cursor_col, 0);
    EXPECT_FALSE(view.cursor_hidden);
    EXPECT_EQ(view.cursor_shape, view.mono ? 0x0B0C : 0x0607) << AdapterName(a);
    EXPECT_EQ(DisplayCell(0, 0), 0x0720);
    EXPECT_EQ(DisplayCell(24, 79), 0x0720);
    uint16_t seg = view.mode == 7 ? 0xB000 : 0xB800;
    // Reads the last cell from memory as well, at 24 * 160 + 158 = 3998, so that the display
    // function and the segment must agree.
    EXPECT_EQ(PeekW(seg, 3998), 0x0720) << AdapterName(a);
  }
}

// --- text services in the three text modes ---

struct TextCase {
  Adapter adapter;
  uint8_t mode;
  uint16_t segment;
};

// Runs the same checks for each pair listed at the instantiation. The set-up asserts that the mode
// was accepted, since a refused one would leave the tests looking at the wrong segment.
class BiosTextTest : public ::testing::TestWithParam<TextCase> {
 protected:
  void SetUp() override {
    PcReset(GetParam().adapter);
    SetMode(GetParam().mode);
    ASSERT_EQ(GetMode(), GetParam().mode);
  }
  // Reads memory directly and not through the display: a row takes 160 bytes and a cell 2, so (3,
  // 78) is at 480 + 156 = 636.
  static uint16_t Cell(int row, int col) {
    return PeekW(GetParam().segment, static_cast<uint16_t>(160 * row + 2 * col));
  }
  // Puts a distinct cell into every position of the window's rows.
  static void FillRows(int top, int bottom) {
    for (int row = top; row <= bottom; ++row) {
      for (int col = 0; col < 80; ++col) {
        // The letter depends on the row alone: row 0 gets 'A', row 7 'H' and row 24 'Y'. The
        // scroll tests use it to tell where a row came from.
        PokeW(GetParam().segment, static_cast<uint16_t>(160 * row + 2 * col),
              static_cast<uint16_t>(0x1E00 | ('A' + row)));
      }
    }
  }
};

TEST_P(BiosTextTest, WriteRunsOnToTheNextRowAndLeavesTheCursor) {
  SetCursor(3, 78);
  // Two of the four characters fit on row 3 and the other two go to columns 0 and 1 of row 4. The
  // cells before and after the run must stay blank.
  WriteChars('x', 0x1F, 4);
  EXPECT_EQ(Cell(3, 77), 0x0720);
  EXPECT_EQ(Cell(3, 78), 0x1F78);
  EXPECT_EQ(Cell(3, 79), 0x1F78);
  EXPECT_EQ(Cell(4, 0), 0x1F78);
  EXPECT_EQ(Cell(4, 1), 0x1F78);
  EXPECT_EQ(Cell(4, 2), 0x0720);
  EXPECT_EQ(DisplayCell(4, 1), 0x1F78);
  REGS r = Bios(0x03);
  EXPECT_EQ(r.h.dh, 3);
  EXPECT_EQ(r.h.dl, 78);
}

TEST_P(BiosTextTest, WriteStopsAtTheEndOfTheScreen) {
  SetCursor(24, 79);
  // One cell is left on the screen, so 499 of the 500 repeats must be dropped. Offset 4000 = 25 *
  // 160 is the first word after the page.
  WriteChars('z', 0x70, 500);
  EXPECT_EQ(Cell(24, 79), 0x707A);
  EXPECT_EQ(PeekW(GetParam().segment, 4000), 0x0720) << "nothing past the last cell";
}

TEST_P(BiosTextTest, WriteCharacterOnlyKeepsTheAttribute) {
  PokeW(GetParam().segment, 160 * 2 + 10, 0x4E41);
  SetCursor(2, 5);
  Bios(0x0A, 'q', 0x0011, 2);
  // BL holds 0x11, which must have no effect in text modes: the first cell keeps 4Eh and the
  // second its blank 07h.
  EXPECT_EQ(Cell(2, 5), 0x4E71);
  EXPECT_EQ(Cell(2, 6), 0x0771);
}

TEST_P(BiosTextTest, ReadGivesCharacterAndAttributeAtTheCursor) {
  PokeW(GetParam().segment, 160 * 7 + 2 * 11, 0x3C5A);
  SetCursor(7, 11);
  REGS r = Bios(0x08);
  EXPECT_EQ(r.h.al, 0x5A);
  EXPECT_EQ(r.h.ah, 0x3C);
}

TEST_P(BiosTextTest, ScrollUpMovesTheWindowOnlyAndFillsWithBh) {
  FillRows(0, 24);
  // Rows 7 to 9 move to 5 to 7, and rows 8 and 9 are filled with spaces in 4Fh. 'H' is the letter
  // of row 7 and 'J' that of row 9.
  Scroll(true, 2, 0x4F, 5, 10, 9, 20);
  EXPECT_EQ(Cell(5, 10), 0x1E00 | 'H') << "row 7 moved to row 5";
  EXPECT_EQ(Cell(7, 20), 0x1E00 | 'J');
  EXPECT_EQ(Cell(8, 15), 0x4F20);
  EXPECT_EQ(Cell(9, 20), 0x4F20);
  EXPECT_EQ(Cell(5, 9), 0x1E00 | 'F') << "left of the window";
  EXPECT_EQ(Cell(5, 21), 0x1E00 | 'F') << "right of the window";
  EXPECT_EQ(Cell(10, 15), 0x1E00 | 'K') << "below the window";
}

TEST_P(BiosTextTest, ScrollDownMovesRowsTheOtherWay) {
  FillRows(0, 24);
  Scroll(false, 1, 0x07, 0, 0, 24, 79);
  EXPECT_EQ(Cell(0, 0), 0x0720);
  EXPECT_EQ(Cell(0, 79), 0x0720);
  EXPECT_EQ(Cell(1, 0), 0x1E00 | 'A');
  // Row 23 held 'X' and moved down by one; the 'Y' of row 24 is pushed out.
  EXPECT_EQ(Cell(24, 79), 0x1E00 | 'X');
}

TEST_P(BiosTextTest, ScrollByZeroOrMoreThanTheHeightBlanksTheWindow) {
  // The window is three rows high, so these are the special zero, exactly the height, and far more
  // than the height.
  const uint8_t counts[] = {0, 3, 200};
  for (uint8_t count : counts) {
    FillRows(0, 24);
    Scroll(true, count, 0x17, 21, 0, 23, 79);
    for (int col = 0; col < 80; ++col) {
      EXPECT_EQ(Cell(21, col), 0x1720) << int(count);
      EXPECT_EQ(Cell(23, col), 0x1720) << int(count);
    }
    EXPECT_EQ(Cell(20, 0), 0x1E00 | 'U');
    EXPECT_EQ(Cell(24, 0), 0x1E00 | 'Y');
  }
}

TEST_P(BiosTextTest, ScrollClipsAWindowBeyondTheScreen) {
  FillRows(0, 24);
  // The bottom is cut from 40 to 24 and the right edge from 200 to 79. Unclipped, the fill would
  // run past the page or into other rows.
  Scroll(true, 0, 0x07, 24, 70, 40, 200);
  EXPECT_EQ(Cell(24, 70), 0x0720);
  EXPECT_EQ(Cell(24, 79), 0x0720);
  EXPECT_EQ(Cell(24, 69), 0x1E00 | 'Y');
  EXPECT_EQ(PeekW(GetParam().segment, 4000), 0x0720) << "nothing beyond the page";
}

TEST_P(BiosTextTest, CursorPositionAndShapeReachTheDisplay) {
  SetCursor(12, 40);
  Bios(0x01, 0, 0, 0x0307);
  DisplayView view = GetDisplayView();
  EXPECT_EQ(view.cursor_row, 12);
  EXPECT_EQ(view.cursor_col, 40);
  EXPECT_EQ(view.cursor_shape, 0x0307);
  EXPECT_FALSE(view.cursor_hidden);
  REGS r = Bios(0x03);
  EXPECT_EQ(r.x.cx, 0x0307);
  // CX gives the shape and DX the position: 0Ch is row 12 and 28h is column 40.
  EXPECT_EQ(r.x.dx, 0x0C28);
  Bios(0x01, 0, 0, 0x2000);
  EXPECT_TRUE(GetDisplayView().cursor_hidden);
  EXPECT_EQ(PeekW(0x40, 0x60), 0x2000);
}

TEST_P(BiosTextTest, OtherPagesKeepTheirOwnCursor) {
  SetCursor(1, 1);
  // BH selects page 1. The display keeps following page 0, which is still the one shown.
  Bios(0x02, 0, 0x0100, 0, 0x0505);
  EXPECT_EQ(Bios(0x03, 0, 0x0100).x.dx, 0x0505);
  EXPECT_EQ(Bios(0x03).x.dx, 0x0101);
  EXPECT_EQ(GetDisplayView().cursor_row, 1);
}

// The segment must fit the mode, B000h for mode 7 and B800h for 2 and 3, because the tests read
// memory there. The function at the end builds readable test names, which may hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Modes, BiosTextTest,
                         ::testing::Values(TextCase{Adapter::Vga, 0x03, 0xB800},
                                           TextCase{Adapter::Vga, 0x02, 0xB800},
                                           TextCase{Adapter::Vga, 0x07, 0xB000},
                                           TextCase{Adapter::Cga, 0x03, 0xB800},
                                           TextCase{Adapter::Hercules, 0x07, 0xB000}),
                         [](const ::testing::TestParamInfo<TextCase>& info) {
                           return std::string(AdapterName(info.param.adapter)) + "_mode" +
                                  std::to_string(info.param.mode);
                         });

// --- characters on graphics screens ---

class BiosGraphicsTextTest : public ::testing::Test {
 protected:
  void SetUp() override {
    PcReset(Adapter::Vga);
    SetMode(0x12);
  }
};

TEST_F(BiosGraphicsTextTest, GlyphGoesIntoThePlanesOfTheColour) {
  const uint8_t* font = BiosFont(16);
  ASSERT_NE(font, nullptr);
  SetCursor(2, 3);
  WriteChars('A', 0x0A, 1);
  for (int line = 0; line < 16; ++line) {
    // A text row is 16 pixel lines of 80 bytes, and one byte is eight pixels, the width of a cell.
    // Row 2, column 3 therefore starts at 32 * 80 + 3 = 2563.
    uint16_t off = static_cast<uint16_t>((2 * 16 + line) * 80 + 3);
    uint8_t glyph = font['A' * 16 + line];
    EXPECT_EQ(PlaneByte(0, off), 0) << line;
    // Colour 0Ah is 1010b, so the glyph belongs in planes 1 and 3 and the other two must be zero.
    EXPECT_EQ(PlaneByte(1, off), glyph) << line;
    EXPECT_EQ(PlaneByte(2, off), 0) << line;
    EXPECT_EQ(PlaneByte(3, off), glyph) << line;
  }
  // On a graphics screen the character and attribute come from a shadow of the text grid, which
  // the write fills beside drawing the pixels.
  EXPECT_EQ(DisplayCell(2, 3), 0x0A41);
  REGS r = Bios(0x08);
  EXPECT_EQ(r.h.al, 'A');
  EXPECT_EQ(r.h.ah, 0x0A);
}

TEST_F(BiosGraphicsTextTest, ReplaceClearsTheBackgroundOfTheCell) {
  for (int line = 0; line < 16; ++line) {
    // Makes the whole cell colour 15, so that a write which only added glyph pixels would leave it
    // lit. A space must turn all 128 pixels to 0.
    for (int p = 0; p < 4; ++p) SetPlaneByte(p, static_cast<uint16_t>(line * 80), 0xFF);
  }
  SetCursor(0, 0);
  WriteChars(' ', 0x07, 1);
  std::vector<uint8_t> px = Pixels();
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < 8; ++x) EXPECT_EQ(px[y * 640 + x], 0) << x << "," << y;
  }
}

TEST_F(BiosGraphicsTextTest, BitSevenExclusiveOrsTheGlyph) {
  const uint8_t* font = BiosFont(16);
  uint16_t off = static_cast<uint16_t>((16 * 4 + 5) * 80 + 7);  // row 4, line 5, column 7
  // A half-filled byte tells the operations apart: replacing would lose F0h, while exclusive-or
  // mixes it with the glyph.
  for (int p = 0; p < 4; ++p) SetPlaneByte(p, off, 0xF0);
  SetCursor(4, 7);
  WriteChars('H', 0x83, 1);
  uint8_t glyph = font['H' * 16 + 5];
  ASSERT_NE(glyph, 0);
  EXPECT_EQ(PlaneByte(0, off), 0xF0 ^ glyph);
  EXPECT_EQ(PlaneByte(1, off), 0xF0 ^ glyph);
  EXPECT_EQ(PlaneByte(2, off), 0xF0) << "colour 3 leaves plane 2 alone";
  // The shadow keeps the attribute with bit 7, although the pixels are drawn in colour 3.
  EXPECT_EQ(DisplayCell(4, 7), 0x8348);
  // The same exclusive-or a second time cancels the first and brings the old picture back.
  WriteChars('H', 0x83, 1);
  for (int p = 0; p < 4; ++p) EXPECT_EQ(PlaneByte(p, off), 0xF0);
}

TEST_F(BiosGraphicsTextTest, RepeatCountFillsConsecutiveCells) {
  SetCursor(29, 77);
  WriteChars(0xDB, 0x0F, 10);  // a full block, running past the last cell
  std::vector<uint8_t> px = Pixels();
  // Only columns 77 to 79 remain on the last row, so three of the ten blocks are drawn, from x =
  // 616 to 639.
  for (int x = 77 * 8; x < 640; ++x) EXPECT_EQ(px[(29 * 16 + 8) * 640 + x], 15) << x;
  EXPECT_EQ(px[(29 * 16 + 8) * 640 + 77 * 8 - 1], 0);
  EXPECT_EQ(DisplayCell(29, 79), 0x0FDB);
  // 0x1D4D is row 29, column 77: the cursor has not moved.
  EXPECT_EQ(Bios(0x03).x.dx, 0x1D4D);
}

TEST_F(BiosGraphicsTextTest, WriteCharacterOnlyDrawsInColourBl) {
  SetCursor(1, 1);
  // Here BL does count, unlike in the text modes. The pixel read next is (8, 19), the fourth line
  // of cell (1, 1).
  Bios(0x0A, 0xDB, 0x0004, 1);
  EXPECT_EQ(Pixels()[(16 + 3) * 640 + 8], 4);
  EXPECT_EQ(DisplayCell(1, 1), 0x04DB);
}

TEST_F(BiosGraphicsTextTest, ModeSetAndWholeScreenBlankClearTheShadow) {
  SetCursor(0, 0);
  WriteChars('k', 0x0F, 1);
  SetMode(0x12);
  // Only the character byte is compared, which leaves the attribute of a blank cell open.
  EXPECT_EQ(DisplayCell(0, 0) & 0xFF, ' ');
  // No cursor call is needed, as the mode set has put the cursor back at (0, 0).
  WriteChars('k', 0x0F, 1);
  Scroll(true, 0, 0x00, 0, 0, 29, 79);
  EXPECT_EQ(DisplayCell(0, 0) & 0xFF, ' ');
  for (uint8_t v : Pixels()) ASSERT_EQ(v, 0);
}

TEST_F(BiosGraphicsTextTest, ScrollMovesPixelRowsAndShadowAndFillsWithBh) {
  SetCursor(10, 4);
  WriteChars(0xDB, 0x0E, 1);
  // The window is rows 5 to 12, so the block goes from row 10 to 7 and rows 10 to 12 become new
  // lines in colour 1.
  Scroll(true, 3, 0x01, 5, 0, 12, 79);
  std::vector<uint8_t> px = Pixels();
  EXPECT_EQ(px[(7 * 16 + 2) * 640 + 4 * 8], 0x0E) << "moved up to row 7";
  EXPECT_EQ(px[(10 * 16 + 2) * 640 + 4 * 8], 0x01) << "row 10 is now in the new lines";
  EXPECT_EQ(px[(12 * 16 + 15) * 640 + 639], 0x01);
  EXPECT_EQ(px[(13 * 16) * 640], 0x00) << "below the window";
  EXPECT_EQ(DisplayCell(7, 4), 0x0EDB);
  EXPECT_EQ(DisplayCell(10, 4) & 0xFF, ' ');
  // Scrolling back by one moves pixels and shadow together again, from row 7 to 8.
  Scroll(false, 1, 0x00, 5, 0, 12, 79);
  EXPECT_EQ(Pixels()[(8 * 16 + 2) * 640 + 4 * 8], 0x0E);
  EXPECT_EQ(DisplayCell(8, 4), 0x0EDB);
}

TEST(BiosGraphicsFontTest, EachModeUsesItsFontAndGrid) {
  struct Case {
    uint8_t mode;
    int height;  // font lines
    int rows, cols, width;
  };
  // Rows are the picture height divided by the font height, rounded down: 600 / 14 gives 42 in
  // mode 54h, with 12 lines left under the grid.
  const Case cases[] = {
      {0x06, 8, 25, 80, 640},   {0x0F, 14, 25, 80, 640},  {0x10, 14, 25, 80, 640},
      {0x11, 16, 30, 80, 640},  {0x12, 16, 30, 80, 640},  {0x40, 8, 50, 80, 640},
      {0x53, 14, 40, 100, 800}, {0x54, 14, 42, 100, 800},
  };
  for (const Case& c : cases) {
    PcReset(Adapter::Vga);
    SetMode(c.mode);
    DisplayView view = GetDisplayView();
    EXPECT_EQ(view.kind, DisplayKind::Graphics) << int(c.mode);
    EXPECT_EQ(view.rows, c.rows) << int(c.mode);
    EXPECT_EQ(view.cols, c.cols) << int(c.mode);
    EXPECT_TRUE(view.cursor_hidden);
    // The last cell of the grid: every glyph line on its own pixel line.
    int row = c.rows - 1, col = c.cols - 1;
    SetCursor(row, col);
    WriteChars('W', 0x01, 1);
    const uint8_t* font = BiosFont(c.height);
    std::vector<uint8_t> px = Pixels();
    ASSERT_EQ(px.size(), static_cast<size_t>(view.width * view.height));
    for (int line = 0; line < c.height; ++line) {
      uint8_t glyph = font['W' * c.height + line];
      for (int bit = 0; bit < 8; ++bit) {
        int x = col * 8 + bit;
        int y = row * c.height + line;
        // The highest bit is the leftmost pixel, so bit 0 of the loop looks at 80h. Colour 1 makes
        // the expected pixel value equal to the glyph bit.
        EXPECT_EQ(px[static_cast<size_t>(y * c.width + x)], (glyph >> (7 - bit)) & 1)
            << "mode " << int(c.mode) << " line " << line << " bit " << bit;
      }
    }
    EXPECT_EQ(DisplayCell(row, col), 0x0157);
  }
}

TEST(BiosGraphicsFontTest, OneBitModesScrollInTheirBanks) {
  const uint8_t modes[] = {0x06, 0x40};
  for (uint8_t mode : modes) {
    PcReset(Adapter::Vga);
    SetMode(mode);
    SetCursor(3, 0);
    WriteChars(0xDB, 0x01, 1);
    Scroll(true, 1, 0x00, 0, 0, 24, 79);
    std::vector<uint8_t> px = Pixels();
    for (int y = 0; y < 8; ++y) {
      EXPECT_EQ(px[(16 + y) * 640], 1) << int(mode) << " line " << y;
      EXPECT_EQ(px[(24 + y) * 640], 0) << int(mode) << " line " << y;
    }
  }
}

TEST(BiosGraphicsFontTest, SetShadowCellWritesTheGridOfTheHerculesPage) {
  PcReset(Adapter::Hercules);
  // Port 3BFh must permit graphics before 3B8h can switch to it; 0Ah then sets graphics (bit 1)
  // and video on (bit 3). No BIOS mode set takes part, so the shadow is written directly.
  Out(0x3BF, 0x01);
  Out(0x3B8, 0x0A);
  SetShadowCell(24, 79, 'Q', 0x07);
  SetShadowCell(99, 99, 'Q', 0x07);  // outside any grid: ignored
  EXPECT_EQ(DisplayCell(24, 79), 0x0751);
  EXPECT_EQ(DisplayCell(0, 0) & 0xFF, ' ');
}

// --- palette and EGA services ---

TEST(BiosPaletteTest, AllRegistersAtOnceThenIntensity) {
  PcReset(Adapter::Vga);
  SetMode(0x12);
  // Sixteen palette registers followed by the border colour. The service takes them through a
  // pointer, which is why it needs Int86x; the cast only fits the parameter's type.
  const uint8_t pens[17] = {0, 57, 2, 3, 4, 5, 6, 7, 56, 1, 58, 59, 60, 61, 62, 63, 0};
  REGS r{};
  r.x.ax = 0x1002;
  Int86x(0x10, &r, &r, const_cast<uint8_t*>(pens));
  Rgb c = DisplayColour(1);  // 57 = 111001b: bright blue
  EXPECT_EQ(c.r, 0x55);
  EXPECT_EQ(c.g, 0x55);
  EXPECT_EQ(c.b, 0xFF);
  c = DisplayColour(6);  // 6 = 000110b: a dark yellow, not the brown of the standard palette
  EXPECT_EQ(c.r, 0xAA);
  EXPECT_EQ(c.g, 0xAA);
  EXPECT_EQ(c.b, 0x00);
  // BL names the register and BH carries the value. Register 2 held 2, a green of AAh, and 3Fh
  // raises it to FFh.
  Bios(0x10, 0x00, 0x3F02);  // register 2 := 3Fh
  EXPECT_EQ(DisplayColour(2).g, 0xFF);
  EXPECT_TRUE(GetDisplayView().blink);
  // BL = 0 turns attribute bit 7 from blinking into a bright background.
  Bios(0x10, 0x03, 0x0000);
  EXPECT_FALSE(GetDisplayView().blink);
  SetMode(0x12);
  EXPECT_TRUE(GetDisplayView().blink) << "mode set turns blink back on";
  c = DisplayColour(6);
  EXPECT_EQ(c.g, 0x55) << "and the standard palette";
}

TEST(BiosPaletteTest, CgaHasNoPaletteService) {
  PcReset(Adapter::Cga);
  Bios(0x10, 0x00, 0x3F01);
  Bios(0x10, 0x03, 0x0000);
  // Colour 1 is blue without green. Had the call taken effect, 3Fh would have made it white with a
  // green of FFh.
  EXPECT_EQ(TextCellLook(0x01).fg_rgb.g, 0x00);
  EXPECT_TRUE(GetDisplayView().blink);
}

// --- the interrupt vector ---

int g_handler_calls = 0;
uint16_t g_handler_ax = 0;

// Records AX before changing BX, and does not hand the call to the BIOS.
void CountingHandler(REGS& regs, void*) {
  ++g_handler_calls;
  g_handler_ax = regs.x.ax;
  regs.x.bx = 0x1234;
}

TEST(VideoVectorTest, ReplacedVectorReceivesCallsUntilTheOldOneReturns) {
  PcReset(Adapter::Vga);
  g_handler_calls = 0;
  InterruptVector bios = DosGetVect(0x10);
  DosSetVect(0x10, CountingHandler);
  // AX is 0x0012, a request for mode 12h, so a call that still reached the BIOS would show in the
  // mode afterwards.
  REGS r = Bios(0x00, 0x12);
  EXPECT_EQ(g_handler_calls, 1);
  EXPECT_EQ(g_handler_ax, 0x0012);
  EXPECT_EQ(r.x.bx, 0x1234);
  DosSetVect(0x10, bios);
  EXPECT_EQ(GetMode(), 3) << "the BIOS did not see the mode set";
  SetMode(0x12);
  EXPECT_EQ(GetMode(), 0x12);
  EXPECT_EQ(g_handler_calls, 1);
}

}  // namespace
