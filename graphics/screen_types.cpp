// The screen types and entering their graphics modes: the table of types
// (resolution, BIOS mode, aspect factor, line driver, palette, text row),
// the graphics state, the pen palette and its transfer to the adapter, and
// the clip rectangle that every driver obeys.
//
// Video BIOS (interrupt 10h): 00h set mode (through SetVideoMode), 10h/02h
// all 16 palette registers and the overscan register from 17 bytes, 10h/03h
// BL = 0 background intensity instead of blinking.
//
// Hercules start (type 3), programmed without the BIOS, which has no
// graphics mode for the card:
//   3BFh  configuration: 5 (graphics allowed)
//   3B8h  mode: 02h graphics with the display off while the CRT controller
//         is loaded, then 0Ah graphics with the display on
//   3B4h/3B5h  CRT controller index/data, registers 0..11
//   B000:0000  the 32 KB graphics page, cleared
#include "graphics/graphics.h"
#include "pc/machine.h"
#include "screen/text_screen.h"
#include "ui/ui.h"

int16_t g_scrtype = 0;
int16_t g_guides = 0;
double g_scrwid = 14.0;
double g_scrpos[2] = {-1.0, -0.75};
char g_egapal[50];
int16_t g_detected_adapter = 5;
uint8_t g_pen_palette[17] = {0, 57, 2, 3, 4, 5, 6, 7, 56, 1, 58, 59, 60, 61, 62, 63, 0};
int16_t g_four_colour_pens = 0;

namespace {
// Type 8 starts in BIOS mode 84 with its prompts on row 24.
constexpr GraphicsState kStartState = {0, 0, {0, 0, 0, 0}, nullptr, 0, 0, 0, 84, 24, 0.0};
}  // namespace
GraphicsState g_graphics = kStartState;

const ScreenTypeInfo kScreenTypes[9] = {
    {"", 0, 0, 0.0, 0},
    {"CGA", 639, 199, 0.483, 24},
    {"EGA", 639, 349, 0.846, 24},
    {"Hercules", 719, 347, 0.748, 24},
    {"Olivetti", 639, 399, 0.83, 24},
    {"VGA", 639, 479, 1.0, 29},
    {"800x600", 799, 599, 1.0, 41},
    {"800x560", 799, 559, 0.9333, 39},
    {"800z600", 799, 599, 1.0, 24},
};

namespace {

constexpr int kFirstType = 1;
constexpr int kLastType = 8;
constexpr int kTypeEga = 2;
constexpr int kTypeHercules = 3;
constexpr int kTypeUser = 8;
constexpr int kVgaMessageRow = 29;
constexpr int kMessageRow = 24;
constexpr int kPaletteBytes = 17;

// How each type enters its mode and draws: the BIOS mode (0 where the type
// decides otherwise), the driver, and whether the pen palette is sent.
struct ModeEntry {
  int16_t mode;
  LineDriver driver;
  bool send_palette;
};
const ModeEntry kModeEntries[9] = {
    {0, nullptr, false},         {0x06, CgaLine, false},
    {0, EgaLine, true},  // 0x0F or 0x10 by the start-up mode
    {0, HerculesLine, false},    {0x40, OlivettiLine, false},
    {0x12, PlanarLine80, true},  {0x54, PlanarLine100, true},
    {0x53, PlanarLine100, true}, {0, PlanarLine100, true},  // the user mode number
};

constexpr uint16_t kHercConfigPort = 0x3BF;
constexpr uint16_t kHercModePort = 0x3B8;
constexpr uint16_t kHercIndexPort = 0x3B4;
constexpr uint16_t kHercDataPort = 0x3B5;
constexpr uint16_t kHercSegment = 0xB000;
constexpr uint16_t kHercPageWords = 0x4000;  // 32 KB
constexpr uint8_t kHercCrtcGraphics[12] = {0x35, 0x2D, 0x2E, 0x07, 0x5B, 0x02,
                                           0x57, 0x57, 0x02, 0x03, 0x00, 0x00};

void HerculesStart() {
  if (!HerculesTextInstalled()) InstallHerculesText();
  Out(kHercConfigPort, 0x05);
  Out(kHercModePort, 0x02);
  for (int reg = 0; reg < 12; ++reg) {
    Out(kHercIndexPort, static_cast<uint8_t>(reg));
    Out(kHercDataPort, kHercCrtcGraphics[reg]);
  }
  for (uint16_t word = 0; word < kHercPageWords; ++word) {
    PokeW(kHercSegment, static_cast<uint16_t>(2 * word), 0);
  }
  Out(kHercModePort, 0x0A);
}

}  // namespace

void ResetGraphicsSettings() {
  g_scrtype = 0;
  g_scrwid = 14.0;
  g_scrpos[0] = -1.0;
  g_scrpos[1] = -0.75;
  g_egapal[0] = '\0';
  g_guides = 0;
}

void ResetGraphics() {
  g_graphics = kStartState;
  ResetPlot();
  ResetHerculesText();
}

int EffectiveScreenType() {
  return g_scrtype != 0 ? g_scrtype : g_detected_adapter;
}

void StartGraphics() {
  g_graphics.XorMode = 0;
  int type = EffectiveScreenType();
  if (type < kFirstType || type > kLastType) FATAL("Bad screen type");
  const ScreenTypeInfo& info = kScreenTypes[type];
  const ModeEntry& entry = kModeEntries[type];
  g_graphics.MaxX = info.max_x;
  g_graphics.MaxY = info.max_y;
  g_graphics.aspect = info.aspect;
  g_graphics.CurrentDriver = entry.driver;

  if (type == kTypeHercules) {
    HerculesStart();
  } else if (type == kTypeEga) {
    bool mono = g_screen.startup_mode == 7 || g_screen.startup_mode == 15;
    SetVideoMode(mono ? 0x0F : 0x10);
  } else if (type == kTypeUser) {
    SetVideoMode(g_graphics.user_mode);
  } else {
    SetVideoMode(entry.mode);
  }
  if (entry.send_palette) SetPalette(g_pen_palette);

  SetClipRect(0, g_graphics.MaxX, 0, g_graphics.MaxY);
  ComputePlotTransform();
  g_graphics.GraphicsTextRow = type == kTypeUser ? g_graphics.user_bottom_row : info.text_row;
}

void SetPalette(const uint8_t* table) {
  // The BIOS takes the table by a far pointer to writable memory.
  uint8_t bytes[kPaletteBytes];
  for (int i = 0; i < kPaletteBytes; ++i) bytes[i] = table[i];
  REGS regs{};
  regs.x.ax = 0x1002;
  Int86x(0x10, &regs, &regs, bytes);
  regs = REGS{};
  regs.x.ax = 0x1003;
  regs.h.bl = 0;
  Int86(0x10, &regs, &regs);
}

void SetClipRect(int16_t left, int16_t right, int16_t top, int16_t bottom) {
  g_graphics.ClipRect[0] = left;
  g_graphics.ClipRect[1] = right;
  g_graphics.ClipRect[2] = top;
  g_graphics.ClipRect[3] = bottom;
}

void DrawDeviceLine(int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
  // Before the first StartGraphics there is no mode to draw in.
  if (g_graphics.CurrentDriver) g_graphics.CurrentDriver(x1, y1, x2, y2);
}

int GraphicsMessageRow() {
  bool vga = g_scrtype == 5 || (g_scrtype == 0 && g_detected_adapter == 5);
  return vga ? kVgaMessageRow : kMessageRow;
}
