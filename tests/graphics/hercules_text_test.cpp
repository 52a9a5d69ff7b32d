// The Hercules character emulation: characters drawn into the graphics page
// from the handler's own cursor, the clear and the scrolls it ignores, its
// removal by a mode set, and the text shadow it keeps for presenters.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "tests/graphics/screen_memory.h"

namespace {

// Sends video requests through interrupt 10h to the handler that graphics start-up installs for
// screen type 3, and checks both the pixels in the page and the text shadow read with DisplayCell.
// Video is the common path: SetCursorAt and WriteChar build their requests on it, and the returned
// registers give the cursor position. A character lands at the handler's cursor, so a test
// positions it first and usually fills the page beforehand to make untouched pixels visible. The
// mode-set tests begin with Reset, because they need the interrupt vector from before the handler
// was installed.
REGS Video(uint16_t ax, uint16_t bx = 0, uint16_t cx = 0, uint16_t dx = 0) {
  REGS regs{};
  regs.x.ax = ax;
  regs.x.bx = bx;
  regs.x.cx = cx;
  regs.x.dx = dx;
  Int86(0x10, &regs, &regs);
  return regs;
}

// The row goes into DH and the column into DL, so (2,3) is sent as 0203h. Nothing is
// range-checked, which lets a test place the cursor outside the grid.
void SetCursorAt(int row, int col) {
  Video(0x0200, 0, 0, static_cast<uint16_t>(row << 8 | col));
}

void WriteChar(uint8_t code, int count, uint8_t attribute = 0x07) {
  Video(static_cast<uint16_t>(0x0900 | code), attribute, static_cast<uint16_t>(count));
}

// The font stores 14 bytes per character, one per scan line from the top: 'A' (65) starts at byte
// 910.
const uint8_t* Glyph(uint8_t code) {
  return BiosFont(14) + code * 14;
}

class HerculesTextTest : public GraphicsTest {
 protected:
  void SetUp() override { page_ = Start(Adapter::Hercules, 3); }
  void FillPage(uint8_t value) {
    // 8000h bytes cover the four banks of 2000h, including the bytes after the last visible line
    // of each bank, which MemorySnapshot may compare.
    for (int i = 0; i < 0x8000; ++i) PokeB(0xB000, static_cast<uint16_t>(i), value);
  }
  int Pixel(int x, int y) { return PixelAt(page_, x, y); }
  // The 9 pixels of scan line y from x, bit 8 the leftmost.
  int CellLine(int x, int y) {
    int bits = 0;
    for (int i = 0; i < 9; ++i) bits = bits << 1 | Pixel(x + i, y);
    return bits;
  }
  // Pixels not set outside the cells from (row, col1) to (row, col2).
  int ClearPixelsOutside(int row, int col1, int col2) {
    int clear = 0;
    for (int y = 0; y < 348; ++y) {
      for (int x = 0; x < 720; ++x) {
        bool inside = y / 14 == row && x / 9 >= col1 && x / 9 <= col2;
        if (!inside && !Pixel(x, y)) ++clear;
      }
    }
    return clear;
  }
  MemoryLayout page_{};
};

TEST_F(HerculesTextTest, ACharacterReplacesItsNinePixelCell) {
  FillPage(0xFF);
  SetCursorAt(2, 3);
  // Attribute 70h means reversed text on a text screen. The pixels expected below are those of the
  // plain glyph.
  WriteChar('A', 1, 0x70);
  for (int line = 0; line < 14; ++line) {
    int y = 28 + line;
    // Cell (2,3) starts at x = 27, y = 28. The glyph has 8 pixels per line, and the shift leaves
    // the ninth at 0, so the gap between characters is cleared too.
    EXPECT_EQ(CellLine(27, y), Glyph('A')[line] << 1) << "line " << line;
    EXPECT_EQ(Pixel(26, y), 1) << "the pixel to the left keeps its value";
    EXPECT_EQ(Pixel(36, y), 1) << "the pixel to the right keeps its value";
  }
  EXPECT_EQ(ClearPixelsOutside(2, 3, 3), 0);
  REGS cursor = Video(0x0300);
  EXPECT_EQ(cursor.h.dh, 2);
  EXPECT_EQ(cursor.h.dl, 3);
  EXPECT_EQ(DisplayCell(2, 3) & 0xFF, 'A');
}

TEST_F(HerculesTextTest, CodesWithoutAGlyphDrawABlankCell) {
  const uint8_t codes[] = {200, 10, 0, 31, 128, 255, 32};
  for (uint8_t code : codes) {
    FillPage(0xFF);
    SetCursorAt(7, 40);
    WriteChar(code, 1);
    for (int line = 0; line < 14; ++line) {
      EXPECT_EQ(CellLine(360, 98 + line), 0) << "code " << int{code} << " line " << line;
    }
    EXPECT_EQ(DisplayCell(7, 40) & 0xFF, ' ') << "code " << int{code};
  }
  // Code 127 does have a glyph. The page is now cleared first, so set pixels can only come from
  // the drawing.
  FillPage(0x00);
  SetCursorAt(7, 40);
  WriteChar(127, 1);
  for (int line = 0; line < 14; ++line) {
    EXPECT_EQ(CellLine(360, 98 + line), Glyph(127)[line] << 1) << "code 127 line " << line;
  }
}

TEST_F(HerculesTextTest, RowTwentyFourDrawsGlyphLinesOneToTwelve) {
  FillPage(0xFF);
  SetCursorAt(24, 5);
  WriteChar('W', 1);
  for (int line = 0; line < 12; ++line) {
    EXPECT_EQ(CellLine(45, 336 + line), Glyph('W')[1 + line] << 1) << "scan line " << 336 + line;
  }
  EXPECT_EQ(CellLine(45, 335), 0x1FF) << "row 23 keeps its last scan line";
  EXPECT_EQ(ClearPixelsOutside(24, 5, 5), 0);
}

TEST_F(HerculesTextTest, ARepeatCountFillsAdjacentCellsAndKeepsTheCursor) {
  FillPage(0xFF);
  SetCursorAt(10, 20);
  WriteChar('H', 3);
  for (int cell = 20; cell < 23; ++cell) {
    for (int line = 0; line < 14; ++line) {
      EXPECT_EQ(CellLine(9 * cell, 140 + line), Glyph('H')[line] << 1)
          << "cell " << cell << " line " << line;
    }
    EXPECT_EQ(DisplayCell(10, cell) & 0xFF, 'H');
  }
  EXPECT_EQ(ClearPixelsOutside(10, 20, 22), 0);
  REGS cursor = Video(0x0300);
  EXPECT_EQ(cursor.x.dx, 10 << 8 | 20);
}

TEST_F(HerculesTextTest, ARepeatCountOfZeroDrawsNothing) {
  // The mixed pattern would show bits that were set as well as bits that were cleared.
  FillPage(0x5A);
  std::vector<uint8_t> before = MemorySnapshot(page_);
  SetCursorAt(3, 3);
  WriteChar('Z', 0);
  EXPECT_EQ(MemorySnapshot(page_), before);
}

TEST_F(HerculesTextTest, CharactersStopAtTheEndOfTheRowAndOfThePage) {
  FillPage(0xFF);
  SetCursorAt(5, 78);
  // Only columns 78 and 79 remain in the row, so 2 of the 2000 characters are drawn.
  WriteChar('A', 2000);
  EXPECT_EQ(ClearPixelsOutside(5, 78, 79), 0) << "nothing runs on into the next row";
  EXPECT_EQ(CellLine(711, 70 + 3), Glyph('A')[3] << 1);
  std::vector<uint8_t> before = MemorySnapshot(page_);
  SetCursorAt(25, 0);
  WriteChar('A', 80);
  SetCursorAt(3, 80);
  WriteChar('A', 1);
  EXPECT_EQ(MemorySnapshot(page_), before) << "no cell outside the 25 x 80 grid";
}

TEST_F(HerculesTextTest, TheWholeScreenScrollClearsThePageOthersChangeNothing) {
  struct Case {
    uint16_t ax, cx, dx;
    bool clears;
  };
  // A clear needs AH = 6, AL = 0 and the full window from (0,0) to row 18h, column 4Fh. The other
  // cases each change one part: the last row, the line count, the first row and the direction.
  const Case cases[] = {
      {0x0600, 0x0000, 0x184F, true},  {0x0600, 0x0000, 0x174F, false},
      {0x0601, 0x0000, 0x184F, false}, {0x0600, 0x0100, 0x184F, false},
      {0x0700, 0x0000, 0x184F, false},
  };
  for (const Case& c : cases) {
    FillPage(0xC3);
    SetCursorAt(1, 1);
    WriteChar('Q', 1);
    std::vector<uint8_t> before = MemorySnapshot(page_);
    Video(c.ax, 0x0700, c.cx, c.dx);
    std::vector<uint8_t> after = MemorySnapshot(page_);
    if (c.clears) {
      EXPECT_EQ(after, std::vector<uint8_t>(after.size(), 0));
      EXPECT_EQ(DisplayCell(1, 1) & 0xFF, ' ');
    } else {
      EXPECT_EQ(after, before) << std::hex << c.ax << " " << c.cx << " " << c.dx;
      EXPECT_EQ(DisplayCell(1, 1) & 0xFF, 'Q');
    }
  }
}

TEST_F(HerculesTextTest, OtherRequestsComeBackAsTheyWent) {
  const uint16_t requests[] = {0x0F00, 0x0E41, 0x0100, 0x1002, 0x0800, 0x1A00};
  for (uint16_t ax : requests) {
    REGS in{};
    in.x.ax = ax;
    in.x.bx = 0x1234;
    in.x.cx = 0x5678;
    in.x.dx = 0x9ABC;
    REGS out{};
    Int86(0x10, &in, &out);
    EXPECT_EQ(out.x.ax, in.x.ax) << std::hex << ax;
    EXPECT_EQ(out.x.bx, in.x.bx) << std::hex << ax;
    EXPECT_EQ(out.x.cx, in.x.cx) << std::hex << ax;
    EXPECT_EQ(out.x.dx, in.x.dx) << std::hex << ax;
  }
  // DX goes in as FFFFh, so a result of 0 must come from the handler. It also shows that none of
  // the requests above moved the cursor.
  REGS cursor = Video(0x0300, 0, 0, 0xFFFF);
  EXPECT_EQ(cursor.x.dx, 0) << "the handler's cursor starts at (0, 0)";
}

TEST_F(HerculesTextTest, SetMode7RemovesTheHandlerAndShowsBlankText) {
  Reset(Adapter::Hercules);
  // The vector is saved between Reset and StartGraphics, while it still points to the BIOS, so
  // that the removal can be checked against it.
  InterruptVector bios = DosGetVect(0x10);
  g_scrtype = 3;
  StartGraphics();
  SetCursorAt(4, 4);
  WriteChar('X', 5);
  PokeW(0xB000, 4000, 0x1234);  // just past the 2000 text cells
  PortTraceStart();
  Video(0x0007);
  std::vector<std::pair<int, int>> writes;
  for (const PortEvent& e : PortTraceStop()) {
    if (e.out) writes.push_back({e.port, e.value});
  }
  // Bit 3 of port 3B8h turns the picture on. It stays off from the 20h until the final 28h, while
  // the twelve CRTC registers change.
  std::vector<std::pair<int, int>> expected = {{0x3B8, 0x20}};
  const int crtc[12] = {0x61, 0x50, 0x52, 0x0F, 0x19, 0x06, 0x19, 0x19, 0x02, 0x0D, 0x0B, 0x0C};
  for (int reg = 0; reg < 12; ++reg) {
    expected.push_back({0x3B4, reg});
    expected.push_back({0x3B5, crtc[reg]});
  }
  expected.push_back({0x3B8, 0x28});
  EXPECT_EQ(writes, expected);
  EXPECT_FALSE(HerculesTextInstalled());
  EXPECT_EQ(DosGetVect(0x10), bios);
  EXPECT_EQ(PeekW(0xB000, 4000), 0x1234);

  DisplayView view = GetDisplayView();
  EXPECT_EQ(view.kind, DisplayKind::Text);
  EXPECT_FALSE(view.hercules);
  EXPECT_EQ(view.cols, 80);
  EXPECT_EQ(view.rows, 25);
  // Counting the wrong cells gives one failure instead of up to 2000.
  int other = 0;
  for (int row = 0; row < 25; ++row) {
    for (int col = 0; col < 80; ++col) other += DisplayCell(row, col) != 0x0720;
  }
  EXPECT_EQ(other, 0) << "80 x 25 blanks in attribute 7";

  REGS mode = Video(0x0F00);
  EXPECT_EQ(mode.h.al, 7) << "requests reach the BIOS again";
  StartGraphics();
  EXPECT_TRUE(HerculesTextInstalled());
  EXPECT_TRUE(GetDisplayView().hercules);
}

TEST_F(HerculesTextTest, TextLayerWritesReachTheGraphicsPageAndTheShadow) {
  g_screen.bios = 1;
  SetAttr(7);
  ClearScreen();
  PutText(24, 0, 7, "Press");
  PutText(3, 70, 7, "Edit");
  EXPECT_EQ(CellLine(0, 336), Glyph('P')[1] << 1);
  EXPECT_EQ(CellLine(9 * 71, 3 * 14 + 5), Glyph('d')[5] << 1);
  std::string row24;
  std::string row3;
  for (int col = 0; col < 5; ++col) row24 += static_cast<char>(DisplayCell(24, col) & 0xFF);
  for (int col = 70; col < 74; ++col) row3 += static_cast<char>(DisplayCell(3, col) & 0xFF);
  EXPECT_EQ(row24, "Press");
  EXPECT_EQ(row3, "Edit");
}

// Our VGA carries the Hercules ports too, and the program leaves graphics
// with its own text mode 3 there: the handler must let that request through.
TEST_F(HerculesTextTest, AnotherModeSetRemovesTheHandlerAndReachesTheBios) {
  const int modes[] = {0x03, 0x12, 0x07};
  for (int mode : modes) {
    // Every round needs a fresh start, since the mode set in the previous one has removed the
    // handler.
    Reset(Adapter::Vga);
    InterruptVector bios = DosGetVect(0x10);
    g_scrtype = 3;
    StartGraphics();
    ASSERT_TRUE(GetDisplayView().hercules);
    SetCursorAt(0, 0);
    WriteChar('V', 1);
    PortTraceStart();
    SetVideoMode(mode);
    std::vector<std::pair<int, int>> writes;
    for (const PortEvent& e : PortTraceStop()) {
      if (e.out) writes.push_back({e.port, e.value});
    }
    ASSERT_FALSE(writes.empty()) << "mode " << mode;
    EXPECT_EQ(writes.front(), (std::pair<int, int>{0x3B8, 0x20})) << "mode " << mode;
    EXPECT_EQ(writes.back(), (std::pair<int, int>{0x3B8, 0x28})) << "mode " << mode;
    // One write turns the picture off, 12 registers take an index and a value each, and one turns
    // it on: 1 + 24 + 1 = 26.
    EXPECT_EQ(writes.size(), 26u) << "mode " << mode;
    EXPECT_FALSE(HerculesTextInstalled()) << "mode " << mode;
    EXPECT_EQ(DosGetVect(0x10), bios) << "mode " << mode;
    DisplayView view = GetDisplayView();
    EXPECT_FALSE(view.hercules) << "mode " << mode;
    if (mode == 0x07) {
      EXPECT_EQ(view.mode, 3) << "mode 7 goes no further than the handler";
      continue;
    }
    EXPECT_EQ(view.mode, mode);
    EXPECT_EQ(view.kind, mode == 0x03 ? DisplayKind::Text : DisplayKind::Graphics);
    if (mode == 0x03) {
      EXPECT_EQ(DisplayCell(0, 0), 0x0720) << "the BIOS cleared the text screen";
    }
  }
}

}  // namespace
