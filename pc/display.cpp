// The display as a monitor shows it: which picture the adapter puts out
// (the BIOS mode's text or graphics, the Hercules graphics page, or nothing
// while the video is off), its cells, pixels and colours, and the shadow
// grid of the text written on a graphics screen.
//
// Colours: EGA palette register values are 6-bit rgbRGB (bit 0 blue, 1
// green, 2 red, 3-5 their secondary halves: 0xAA for a primary bit, 0x55 for
// a secondary one). A monochrome monitor is grey: normal 0xAA, bright 0xFF.
#include <cstring>

#include "pc/video.h"

namespace {

struct Screen {
  DisplayKind kind;
  bool text;  // the picture is character cells (else pixels), even while blank
  bool hercules;
  bool mono;
  int cols, rows, width, height;
};

bool MonoOnly(Adapter a) {
  return a == Adapter::EgaMono || a == Adapter::Hercules || a == Adapter::Mono;
}

Screen Current() {
  const VideoModeInfo& m = *g_video.mode;
  Adapter a = g_video.adapter;
  Screen s{};
  if (HerculesPageShown()) {
    s.kind = g_video.herc_mode & 0x08 ? DisplayKind::Graphics : DisplayKind::Blank;
    s.hercules = true;
    s.mono = true;
    s.cols = 80;
    s.rows = 25;
    s.width = kHercWidth;
    s.height = kHercHeight;
    return s;
  }
  s.text = m.kind == ModeKind::Text;
  s.mono = m.mono || MonoOnly(a);
  s.cols = m.cols;
  s.rows = m.rows;
  s.width = m.width;
  s.height = m.height;
  bool video_on = true;
  if (a == Adapter::Cga) video_on = (g_video.cga_mode & 0x08) != 0;
  if (a == Adapter::Hercules || a == Adapter::Mono) video_on = (g_video.herc_mode & 0x08) != 0;
  if (!video_on) {
    s.kind = DisplayKind::Blank;
  } else {
    s.kind = s.text ? DisplayKind::Text : DisplayKind::Graphics;
  }
  return s;
}

bool BlinkOn() {
  switch (g_video.adapter) {
    case Adapter::Cga:
      return (g_video.cga_mode & 0x20) != 0;
    case Adapter::Hercules:
    case Adapter::Mono:
      return (g_video.herc_mode & 0x20) != 0;
    default:
      return g_video.blink;
  }
}

Rgb EgaRgb(uint8_t v) {
  auto level = [v](int primary, int secondary) {
    return static_cast<uint8_t>(0xAA * ((v >> primary) & 1) + 0x55 * ((v >> secondary) & 1));
  };
  return Rgb{level(2, 5), level(1, 4), level(0, 3)};
}

Rgb Grey(uint8_t level) {
  return Rgb{level, level, level};
}

// A CGA colour number on the grey monitor: 0 black, 8 dark, 1..7 normal,
// 9..15 bright.
Rgb MonoTextRgb(uint8_t colour) {
  if ((colour & 7) == 0) return Grey(colour & 8 ? 0x55 : 0x00);
  return Grey(colour & 8 ? 0xFF : 0xAA);
}

// A palette value on the EGA monochrome output: bit 3 video, bit 4
// intensity (which shows nothing without video).
Rgb MonoPaletteRgb(uint8_t v) {
  if (!(v & 0x08)) return Grey(0x00);
  return Grey(v & 0x10 ? 0xFF : 0xAA);
}

// Eight pixels of one byte, bit 7 first, as eight bytes 0 or 1 in the order
// of memory, so that four planes combine with shifts and one 64-bit or.
struct SpreadTable {
  uint64_t bits[256];
  SpreadTable() {
    for (int v = 0; v < 256; ++v) {
      uint8_t pixels[8];
      for (int i = 0; i < 8; ++i) pixels[i] = (v >> (7 - i)) & 1;
      std::memcpy(&bits[v], pixels, sizeof pixels);
    }
  }
};
const SpreadTable kSpread;

void PlanarPixels(const VideoModeInfo& m, uint8_t* out) {
  uint64_t mask = 0x0101010101010101ull * (g_video.plane_enable & 0x0F);
  const uint8_t* p0 = g_vmem.planes[0];
  const uint8_t* p1 = g_vmem.planes[1];
  const uint8_t* p2 = g_vmem.planes[2];
  const uint8_t* p3 = g_vmem.planes[3];
  int bytes = m.height * m.bytes_per_row;
  for (int i = 0; i < bytes; ++i) {
    uint64_t v = kSpread.bits[p0[i]] | kSpread.bits[p1[i]] << 1 | kSpread.bits[p2[i]] << 2 |
                 kSpread.bits[p3[i]] << 3;
    v &= mask;
    std::memcpy(out + 8 * static_cast<size_t>(i), &v, sizeof v);
  }
}

// 1-bit pixels in `banks` interleaved banks of 8 KB.
void BankedPixels(const uint8_t* base, int banks, int bytes_per_row, int height, uint8_t* out) {
  for (int y = 0; y < height; ++y) {
    const uint8_t* line = base + 0x2000 * (y % banks) + bytes_per_row * (y / banks);
    for (int x = 0; x < bytes_per_row; ++x) {
      std::memcpy(out, &kSpread.bits[line[x]], 8);
      out += 8;
    }
  }
}

}  // namespace

void ShadowClear() {
  for (auto& row : g_video.shadow) {
    for (uint16_t& cell : row) cell = kShadowBlank;
  }
}

DisplayView GetDisplayView() {
  Screen s = Current();
  DisplayView view{};
  view.kind = s.kind;
  view.mode = g_video.mode->number;
  view.hercules = s.hercules;
  view.cols = s.cols;
  view.rows = s.rows;
  view.width = s.text ? 0 : s.width;
  view.height = s.text ? 0 : s.height;
  view.blink = BlinkOn();
  view.mono = s.mono;
  uint16_t pos = PeekW(kBdaSeg, kBdaCursorPos);
  view.cursor_row = pos >> 8;
  view.cursor_col = pos & 0xFF;
  view.cursor_shape = PeekW(kBdaSeg, kBdaCursorShape);
  view.cursor_hidden = (view.cursor_shape & 0x2000) != 0 || s.kind != DisplayKind::Text;
  return view;
}

uint16_t DisplayCell(int row, int col) {
  Screen s = Current();
  if (row < 0 || col < 0 || row >= s.rows || col >= s.cols) return 0;
  if (s.text) {
    const uint8_t* cell = SegmentBase(g_video.mode->segment) + 2 * (row * s.cols + col);
    return static_cast<uint16_t>(cell[0] | cell[1] << 8);
  }
  return g_video.shadow[row][col];
}

void DisplayPixels(std::vector<uint8_t>& out) {
  Screen s = Current();
  if (s.text) {
    out.clear();
    return;
  }
  out.resize(static_cast<size_t>(s.width) * static_cast<size_t>(s.height));
  if (s.hercules) {
    uint16_t seg = (g_video.herc_mode & 0x80) && (g_video.herc_config & 0x02) ? 0xB800 : 0xB000;
    BankedPixels(SegmentBase(seg), 4, kHercBytesPerRow, kHercHeight, out.data());
    return;
  }
  const VideoModeInfo& m = *g_video.mode;
  switch (m.kind) {
    case ModeKind::Planar:
      PlanarPixels(m, out.data());
      break;
    case ModeKind::Cga640:
      BankedPixels(SegmentBase(m.segment), 2, m.bytes_per_row, m.height, out.data());
      break;
    case ModeKind::Olivetti:
      BankedPixels(SegmentBase(m.segment), 4, m.bytes_per_row, m.height, out.data());
      break;
    case ModeKind::Text:
      break;
  }
}

Rgb DisplayColour(uint8_t colour) {
  Screen s = Current();
  if (s.hercules) return Grey(colour ? 0xAA : 0x00);
  const VideoModeInfo& m = *g_video.mode;
  switch (m.kind) {
    case ModeKind::Text:
      return s.mono ? MonoTextRgb(colour) : EgaRgb(g_video.palette[colour & 15]);
    case ModeKind::Cga640:
      if (!colour) return Grey(0x00);
      // A CGA draws set pixels in the colour of its colour select register.
      if (g_video.adapter == Adapter::Cga) return EgaRgb(kEgaPalette[g_video.cga_colour & 15]);
      return Grey(0xFF);
    case ModeKind::Olivetti:
      return Grey(colour ? 0xFF : 0x00);
    case ModeKind::Planar:
      return s.mono ? MonoPaletteRgb(g_video.palette[colour & 15])
                    : EgaRgb(g_video.palette[colour & 15]);
  }
  return Grey(0x00);
}

CellLook TextCellLook(uint8_t attribute) {
  Screen s = Current();
  bool blink_on = BlinkOn();
  bool bit7 = (attribute & 0x80) != 0;
  CellLook look{};
  if (s.mono) {
    // MDA rules: only a few attribute patterns differ from normal video.
    if ((attribute & 0x77) == 0x70) {
      look.fg = 0;
      look.bg = bit7 && !blink_on ? 15 : 7;
      look.blink = bit7 && blink_on;
    } else if ((attribute & 0x77) == 0x00) {
      look.fg = 0;
      look.bg = 0;
    } else {
      look.fg = attribute & 0x08 ? 15 : 7;
      look.bg = 0;
      look.underline = (attribute & 0x77) == 0x01;
      look.blink = bit7 && blink_on;
    }
    look.fg_rgb = MonoTextRgb(look.fg);
    look.bg_rgb = MonoTextRgb(look.bg);
    return look;
  }
  look.fg = attribute & 0x0F;
  look.bg = (attribute >> 4) & 0x07;
  if (bit7) {
    if (blink_on) {
      look.blink = true;
    } else {
      look.bg = static_cast<uint8_t>(look.bg + 8);
    }
  }
  look.fg_rgb = EgaRgb(g_video.palette[look.fg]);
  look.bg_rgb = EgaRgb(g_video.palette[look.bg]);
  return look;
}

void SetShadowCell(int row, int col, uint8_t ch, uint8_t attribute) {
  if (row < 0 || col < 0 || row >= kShadowRows || col >= kShadowCols) return;
  g_video.shadow[row][col] = static_cast<uint16_t>(ch | attribute << 8);
}
