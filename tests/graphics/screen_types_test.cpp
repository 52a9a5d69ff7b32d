// Entering the graphics mode of each screen type: the video BIOS requests,
// the drawing state it leaves, the Hercules start's port writes, the end
// for a type outside the table, and the message row.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "tests/graphics/screen_memory.h"
#include "ui/ui.h"

namespace {

// Every video BIOS request on its way to the BIOS, with the palette bytes
// of a far buffer.
struct VideoRequest {
  // Starts screen types on an emulated machine and compares what reaches the video BIOS, the ports
  // and the drawing state with what each type should produce. A recorder placed on interrupt 0x10
  // copies each request and passes it on to the entry it replaced, so the machine still changes
  // mode. The screen type, the detected adapter, the palette and the saved BIOS entry are globals:
  // a test sets them after Reset and before StartGraphics, and puts back values that later tests
  // rely on.
  uint16_t ax, bx;
  std::vector<uint8_t> buffer;
};
std::vector<VideoRequest> g_requests;
InterruptVector g_bios_entry = nullptr;

void RecordingEntry(REGS& regs, void* far_buffer) {
  // The registers are copied before the BIOS entry runs, because that entry receives them by
  // reference and may change them.
  VideoRequest request{regs.x.ax, regs.x.bx, {}};
  if (far_buffer) {
    const auto* bytes = static_cast<const uint8_t*>(far_buffer);
    // A request that carries a buffer must supply at least 17 bytes: palette call 0x1002 takes 16
    // palette registers followed by the border colour.
    request.buffer.assign(bytes, bytes + 17);
  }
  g_requests.push_back(request);
  g_bios_entry(regs, far_buffer);
}

// Call it once after each Reset. A second call with the recorder still installed would save the
// recorder as the entry to pass on to, and the next request would recurse without end.
void RecordVideoRequests() {
  g_requests.clear();
  g_bios_entry = DosGetVect(0x10);
  DosSetVect(0x10, RecordingEntry);
}

// Gives a failed count check the list of requests actually made, since the number alone would not
// show which one is extra or absent.
std::string Describe(const std::vector<VideoRequest>& requests) {
  std::string text;
  char item[32];
  for (const VideoRequest& r : requests) {
    std::snprintf(item, sizeof item, " AX=%04X BX=%04X", r.ax, r.bx);
    text += item;
  }
  return text;
}

using ScreenTypeTest = GraphicsTest;

// Rows with a type other than 0 take that type whatever adapter was detected, while type 0 takes
// the detected one. For the EGA the startup mode decides as well: 7 and 15 lead to mode 0x0F, 3
// leads to 0x10.
TEST_F(ScreenTypeTest, EachTypeSetsItsModeStateAndPalette) {
  struct Case {
    const char* what;
    Adapter adapter;
    int scrtype;
    int16_t detected;
    int16_t startup_mode;
    int mode;  // the BIOS mode requested; -1: none (Hercules)
    int16_t max_x, max_y;
    double aspect;
    int16_t text_row;
    bool palette;
    LineDriver driver;
  };
  const Case cases[] = {
      {"CGA", Adapter::Cga, 1, 5, 3, 0x06, 639, 199, 0.483, 24, false, CgaLine},
      {"EGA, colour", Adapter::Ega, 2, 5, 3, 0x10, 639, 349, 0.846, 24, true, EgaLine},
      {"EGA, mode 7 at start", Adapter::EgaMono, 2, 5, 7, 0x0F, 639, 349, 0.846, 24, true, EgaLine},
      {"EGA, mode 15 at start", Adapter::Vga, 2, 5, 15, 0x0F, 639, 349, 0.846, 24, true, EgaLine},
      {"Hercules", Adapter::Hercules, 3, 5, 7, -1, 719, 347, 0.748, 24, false, HerculesLine},
      {"Olivetti", Adapter::Vga, 4, 5, 3, 0x40, 639, 399, 0.83, 24, false, OlivettiLine},
      {"VGA", Adapter::Vga, 5, 5, 3, 0x12, 639, 479, 1.0, 29, true, PlanarLine80},
      {"800x600", Adapter::Vga, 6, 5, 3, 0x54, 799, 599, 1.0, 41, true, PlanarLine100},
      {"800x560", Adapter::Vga, 7, 5, 3, 0x53, 799, 559, 0.9333, 39, true, PlanarLine100},
      {"800z600", Adapter::Vga, 8, 5, 3, 0x54, 799, 599, 1.0, 24, true, PlanarLine100},
      {"Automatic on a VGA", Adapter::Vga, 0, 5, 3, 0x12, 639, 479, 1.0, 29, true, PlanarLine80},
      {"Automatic on a CGA", Adapter::Cga, 0, 1, 3, 0x06, 639, 199, 0.483, 24, false, CgaLine},
      {"Automatic on an EGA", Adapter::Ega, 0, 2, 3, 0x10, 639, 349, 0.846, 24, true, EgaLine},
      {"Automatic on a Hercules card", Adapter::Hercules, 0, 3, 7, -1, 719, 347, 0.748, 24, false,
       HerculesLine},
  };
  // Seventeen different values, so a wrong order or a dropped byte shows up in the comparison.
  const uint8_t palette[17] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17};
  for (const Case& c : cases) {
    Reset(c.adapter);
    g_scrtype = static_cast<int16_t>(c.scrtype);
    g_detected_adapter = c.detected;
    g_screen.startup_mode = c.startup_mode;
    for (int i = 0; i < 17; ++i) g_pen_palette[i] = palette[i];
    // The exclusive-or mode and the clip rectangle start out wrong on purpose. The checks below
    // then prove that StartGraphics resets both.
    g_graphics.XorMode = 1;
    SetClipRect(5, 6, 7, 8);
    RecordVideoRequests();
    StartGraphics();

    std::vector<VideoRequest> expected;
    // The BIOS sets a mode with AH = 0 and the mode in AL, so AX equals the mode number.
    if (c.mode >= 0) expected.push_back({static_cast<uint16_t>(c.mode), 0, {}});
    if (c.palette) {
      expected.push_back({0x1002, 0, std::vector<uint8_t>(palette, palette + 17)});
      expected.push_back({0x1003, 0, {}});
    }
    // Must stop the test on a mismatch, because the loop below indexes both lists by the expected
    // size.
    ASSERT_EQ(g_requests.size(), expected.size()) << c.what << ":" << Describe(g_requests);
    for (size_t i = 0; i < expected.size(); ++i) {
      EXPECT_EQ(g_requests[i].ax, expected[i].ax) << c.what << " request " << i;
      EXPECT_EQ(g_requests[i].buffer, expected[i].buffer) << c.what << " request " << i;
    }
    if (c.palette) {
      // In call 0x1003, BL = 0 selects bright backgrounds instead of blinking. BH is left out of
      // the check.
      EXPECT_EQ(g_requests.back().bx & 0xFF, 0) << c.what << ": BL = 0";
    }

    DisplayView view = GetDisplayView();
    if (c.mode >= 0) {
      EXPECT_EQ(view.mode, c.mode) << c.what;
    }
    EXPECT_EQ(view.hercules, c.mode < 0) << c.what;
    EXPECT_EQ(view.kind, DisplayKind::Graphics) << c.what;
    EXPECT_EQ(g_graphics.MaxX, c.max_x) << c.what;
    EXPECT_EQ(g_graphics.MaxY, c.max_y) << c.what;
    EXPECT_DOUBLE_EQ(g_graphics.aspect, c.aspect) << c.what;
    EXPECT_EQ(g_graphics.GraphicsTextRow, c.text_row) << c.what;
    EXPECT_EQ(g_graphics.CurrentDriver, c.driver) << c.what;
    EXPECT_EQ(g_graphics.XorMode, 0) << c.what;
    // The order is left, right, top, bottom, and both limits belong to the visible area.
    const int16_t clip[4] = {0, c.max_x, 0, c.max_y};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(g_graphics.ClipRect[i], clip[i]) << c.what << i;
    // Both scales derive from the width. On the CGA this is 639 / 14 * 0.483, about 22.05 pixels
    // an inch.
    EXPECT_DOUBLE_EQ(g_plot.PixelsPerInchY, c.max_x / 14.0 * c.aspect) << c.what;
  }
  ResetGraphics();
  // Puts back the palette that was overwritten above. The palette test further down needs 57 for
  // pen 1 and 56 for pen 8.
  const uint8_t start_palette[17] = {0, 57, 2, 3, 4, 5, 6, 7, 56, 1, 58, 59, 60, 61, 62, 63, 0};
  for (int i = 0; i < 17; ++i) g_pen_palette[i] = start_palette[i];
  g_detected_adapter = 5;
}

// Type 8 takes its mode and message row from the user fields at each start. The default 84 is
// 0x54, the mode that type 6 requests.
TEST_F(ScreenTypeTest, UserModeAndBottomRowOfType8) {
  Reset(Adapter::Vga);
  EXPECT_EQ(g_graphics.user_mode, 84);
  EXPECT_EQ(g_graphics.user_bottom_row, 24);
  g_scrtype = 8;
  g_graphics.user_mode = 0x53;
  g_graphics.user_bottom_row = 39;
  StartGraphics();
  EXPECT_EQ(GetDisplayView().mode, 0x53);
  EXPECT_EQ(g_graphics.GraphicsTextRow, 39);
  EXPECT_EQ(g_graphics.MaxY, 599) << "the table's size, whatever the mode";
}

TEST_F(ScreenTypeTest, ThePaletteReachesTheAdapterWithBackgroundIntensity) {
  Start(Adapter::Vga, 5);
  DisplayView view = GetDisplayView();
  EXPECT_FALSE(view.blink);
  // Pen 1 shows palette value 57 (bright blue), pen 8 value 56 (dark grey).
  Rgb one = DisplayColour(1);
  Rgb eight = DisplayColour(8);
  // 57 is binary 111001: the upper three bits add 0x55 to red, green and blue, and the lowest adds
  // 0xAA to blue, giving 0x55, 0x55, 0xFF. 56 lacks that lowest bit and stays grey.
  EXPECT_EQ((std::vector<int>{one.r, one.g, one.b}), (std::vector<int>{0x55, 0x55, 0xFF}));
  EXPECT_EQ((std::vector<int>{eight.r, eight.g, eight.b}), (std::vector<int>{0x55, 0x55, 0x55}));
}

TEST_F(ScreenTypeTest, HerculesStartProgramsTheCardDirectly) {
  Reset(Adapter::Hercules);
  g_scrtype = 3;
  // Fills the 32 KB with nonzero bytes, so that the count of zero below can only come from the
  // start's own clearing.
  for (int i = 0; i < 0x8000; i += 2) PokeW(0xB000, static_cast<uint16_t>(i), 0xA55A);
  PortTraceStart();
  StartGraphics();
  std::vector<PortEvent> events = PortTraceStop();
  std::vector<std::pair<int, int>> writes;
  for (const PortEvent& e : events) {
    if (e.out) writes.push_back({e.port, e.value});
  }
  // The mode port 0x3B8 first gets graphics with the display off. The CRTC registers are then
  // loaded as index and value pairs, and the final 0x0A turns the display on once the timing is
  // complete.
  std::vector<std::pair<int, int>> expected = {{0x3BF, 0x05}, {0x3B8, 0x02}};
  const int crtc[12] = {0x35, 0x2D, 0x2E, 0x07, 0x5B, 0x02, 0x57, 0x57, 0x02, 0x03, 0x00, 0x00};
  for (int reg = 0; reg < 12; ++reg) {
    expected.push_back({0x3B4, reg});
    expected.push_back({0x3B5, crtc[reg]});
  }
  expected.push_back({0x3B8, 0x0A});
  EXPECT_EQ(writes, expected);
  int nonzero = 0;
  for (int i = 0; i < 0x8000; ++i) nonzero += PeekB(0xB000, static_cast<uint16_t>(i)) != 0;
  EXPECT_EQ(nonzero, 0) << "the whole 32 KB page is cleared";
  EXPECT_TRUE(HerculesTextInstalled());
  DisplayView view = GetDisplayView();
  EXPECT_TRUE(view.hercules);
  EXPECT_EQ(view.kind, DisplayKind::Graphics);
}

TEST_F(ScreenTypeTest, HerculesStartInstallsTheHandlerOnce) {
  Reset(Adapter::Hercules);
  InterruptVector bios = DosGetVect(0x10);
  g_scrtype = 3;
  StartGraphics();
  InterruptVector handler = DosGetVect(0x10);
  EXPECT_NE(handler, bios);
  // The second start must not save the current vector again. It would then hold the handler as its
  // own predecessor, and SetVideoMode(7) could not bring the BIOS entry back.
  StartGraphics();
  EXPECT_EQ(DosGetVect(0x10), handler);
  SetVideoMode(7);
  EXPECT_FALSE(HerculesTextInstalled());
  EXPECT_EQ(DosGetVect(0x10), bios) << "the BIOS entry, not the handler saved as previous";
  StartGraphics();
  EXPECT_TRUE(HerculesTextInstalled());
  EXPECT_EQ(DosGetVect(0x10), handler);
}

using ScreenTypeDeathTest = ScreenTypeTest;

TEST_F(ScreenTypeDeathTest, ATypeOutsideTheTableEndsTheProgram) {
  struct Case {
    int16_t scrtype, detected;
  };
  // Type 0 is replaced by the detected adapter once and then looked up, so a detected 0 or 9 fails
  // just as a direct 9 or -1 does.
  const Case cases[] = {{9, 5}, {-1, 5}, {0, 0}, {0, 9}};
  for (const Case& c : cases) {
    Reset(Adapter::Vga);
    g_scrtype = c.scrtype;
    g_detected_adapter = c.detected;
    // The block runs in a child process, so its changes do not reach this one. The matcher reads
    // only standard error, hence the dup2 that sends standard output there as well.
    EXPECT_EXIT(
        {
          g_messages.non_interactive = 1;
          dup2(2, 1);
          StartGraphics();
        },
        ::testing::ExitedWithCode(1), "Fatal error - Bad screen type$")
        << c.scrtype << " " << c.detected;
  }
  g_detected_adapter = 5;
}

// The row depends on the effective type alone and needs no started screen. Type 6 gives 24 here,
// although its start sets GraphicsTextRow to 41.
TEST_F(ScreenTypeTest, MessagesUseRow29OnVgaScreens) {
  struct Case {
    int16_t scrtype, detected;
    int row;
  };
  const Case cases[] = {{5, 1, 29}, {0, 5, 29}, {0, 2, 24}, {3, 5, 24},
                        {6, 5, 24}, {1, 5, 24}, {0, 3, 24}};
  for (const Case& c : cases) {
    g_scrtype = c.scrtype;
    g_detected_adapter = c.detected;
    EXPECT_EQ(GraphicsMessageRow(), c.row) << c.scrtype << " " << c.detected;
  }
  g_scrtype = 0;
  g_detected_adapter = 5;
}

TEST_F(ScreenTypeTest, EffectiveTypeIsTheDetectedAdapterForAutomatic) {
  Reset(Adapter::Vga);
  g_detected_adapter = 3;
  g_scrtype = 0;
  EXPECT_EQ(EffectiveScreenType(), 3);
  g_scrtype = 7;
  EXPECT_EQ(EffectiveScreenType(), 7);
  g_detected_adapter = 5;
}

TEST_F(ScreenTypeTest, DrawDeviceLineGoesThroughTheCurrentDriver) {
  MemoryLayout m = Start(Adapter::Vga, 5);
  SetPen(4);
  // Starts off the screen, so clipping leaves columns 0 to 3 and both ends of the visible part are
  // plotted.
  DrawDeviceLine(-5, 7, 3, 7);
  PointSet expected = {{0, 7}, {1, 7}, {2, 7}, {3, 7}};
  EXPECT_EQ(LitPixels(m), expected);
  EXPECT_EQ(PixelAt(m, 2, 7), 4);
}

}  // namespace
