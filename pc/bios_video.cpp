// The video BIOS, interrupt 10h, and the adapter's state at power-on.
//
//   AH = 00h  set mode AL (bit 7 on EGA/VGA: keep the memory); a mode the
//             adapter lacks is ignored
//   AH = 01h  cursor shape CX (start line CH, end line CL; CH bit 5 hides it)
//   AH = 02h  cursor position DH row, DL column of page BH
//   AH = 03h  read cursor: DH, DL of page BH, CX shape
//   AH = 06h  scroll up AL lines (0: blank) rows CH..DH, columns CL..DL,
//             new lines in attribute (graphics: colour) BH
//   AH = 07h  scroll down, likewise
//   AH = 08h  read character AL and attribute AH at the cursor of page BH
//   AH = 09h  write character AL and attribute BL CX times from the cursor
//   AH = 0Ah  write character AL CX times (graphics: in colour BL, as 09h)
//   AH = 0Fh  mode AL, columns AH, active page BH
//   AH = 10h  (EGA/VGA) AL = 00h palette register BL := BH, 01h overscan :=
//             BH, 02h all 16 registers and overscan from the 17 bytes at the
//             far buffer, 03h BL = 0 background intensity, 1 blink
//   AH = 12h  BL = 10h (EGA/VGA) EGA information: BH 0 colour / 1 mono, BL
//             memory 0..3 (64..256 KB), CH feature bits, CL switches
//   AH = 1Ah  AL = 00h (VGA) display combination: AL = 1Ah, BL = 8 (VGA
//             colour), BH = 0
//
// In graphics modes characters are drawn from the BIOS font into the mode's
// memory and also kept in the shadow grid that the display view offers;
// scrolling moves both.
#include <cstring>

#include "pc/video.h"

namespace {

constexpr uint8_t Bit(Adapter a) {
  return static_cast<uint8_t>(1u << static_cast<int>(a));
}
constexpr uint8_t kColourCards =
    Bit(Adapter::Vga) | Bit(Adapter::Ega) | Bit(Adapter::Ega64) | Bit(Adapter::Cga);
constexpr uint8_t kMonoText =
    Bit(Adapter::Vga) | Bit(Adapter::EgaMono) | Bit(Adapter::Hercules) | Bit(Adapter::Mono);
constexpr uint8_t kVgaOnly = Bit(Adapter::Vga);

constexpr VideoModeInfo kModes[] = {
    // number kind mono segment clear width height cols rows font bytes planes adapters
    {0x02, ModeKind::Text, false, 0xB800, 0x4000, 0, 0, 80, 25, 0, 160, 0x0F, kColourCards},
    {0x03, ModeKind::Text, false, 0xB800, 0x4000, 0, 0, 80, 25, 0, 160, 0x0F, kColourCards},
    {0x07, ModeKind::Text, true, 0xB000, 0x1000, 0, 0, 80, 25, 0, 160, 0x0F, kMonoText},
    {0x06, ModeKind::Cga640, false, 0xB800, 0x4000, 640, 200, 80, 25, 8, 80, 0x01, kColourCards},
    {0x0F, ModeKind::Planar, true, 0xA000, 0, 640, 350, 80, 25, 14, 80, 0x05,
     Bit(Adapter::Vga) | Bit(Adapter::EgaMono)},
    {0x10, ModeKind::Planar, false, 0xA000, 0, 640, 350, 80, 25, 14, 80, 0x0F,
     Bit(Adapter::Vga) | Bit(Adapter::Ega) | Bit(Adapter::Ega64)},
    {0x11, ModeKind::Planar, false, 0xA000, 0, 640, 480, 80, 30, 16, 80, 0x01, kVgaOnly},
    {0x12, ModeKind::Planar, false, 0xA000, 0, 640, 480, 80, 30, 16, 80, 0x0F, kVgaOnly},
    {0x40, ModeKind::Olivetti, false, 0xB800, 0x8000, 640, 400, 80, 50, 8, 80, 0x01, kVgaOnly},
    {0x53, ModeKind::Planar, false, 0xA000, 0, 800, 560, 100, 40, 14, 100, 0x0F, kVgaOnly},
    {0x54, ModeKind::Planar, false, 0xA000, 0, 800, 600, 100, 42, 14, 100, 0x0F, kVgaOnly},
};

}  // namespace

// Until the first reset the machine is a VGA in text mode 3.
VideoState g_video = [] {
  VideoState state{};
  state.adapter = Adapter::Vga;
  state.mode = &kModes[1];
  return state;
}();

namespace {

// Palette registers after a mode set: the EGA's standard sixteen colours
// (kEgaPalette); the monochrome graphics mode (plane 0 video, plane 2
// intensity) and the two-colour VGA mode get the tables their BIOS loads.
constexpr uint8_t kMonoGraphicsPalette[16] = {0x00, 0x08, 0x00, 0x00, 0x18, 0x18, 0x00, 0x00,
                                              0x00, 0x08, 0x00, 0x00, 0x00, 0x18, 0x00, 0x00};
constexpr uint8_t kTwoColourPalette[16] = {0x00, 0x3F, 0x3F, 0x3F, 0x3F, 0x3F, 0x3F, 0x3F,
                                           0x3F, 0x3F, 0x3F, 0x3F, 0x3F, 0x3F, 0x3F, 0x3F};

constexpr uint16_t kBdaEquipment = 0x10;
constexpr uint16_t kBdaPageSize = 0x4C;
constexpr uint16_t kBdaPageStart = 0x4E;
constexpr uint16_t kBdaActivePage = 0x62;
constexpr uint16_t kBdaColourSelect = 0x66;
constexpr uint8_t kEgaInfoNoClear = 0x80;  // 0040:0087 bit 7: the last mode set kept memory
constexpr uint16_t kTextPageBytes = 0x1000;

bool IsText(const VideoModeInfo& m) {
  return m.kind == ModeKind::Text;
}

int TextPages(const VideoModeInfo& m) {
  if (m.mono) return 1;
  return g_video.adapter == Adapter::Cga ? 4 : 8;
}

int TextCharHeight() {
  switch (g_video.adapter) {
    case Adapter::Vga:
      return 16;
    case Adapter::Cga:
      return 8;
    default:
      return 14;
  }
}

uint8_t ModeControl(uint8_t mode) {
  switch (mode) {
    case 0x02:
      return 0x2D;
    case 0x06:
      return 0x1E;
    default:
      return 0x29;
  }
}

void PokeBdaW(uint16_t off, uint16_t value) {
  PokeW(kBdaSeg, off, value);
}
void PokeBdaB(uint16_t off, uint8_t value) {
  PokeB(kBdaSeg, off, value);
}
uint16_t PeekBdaW(uint16_t off) {
  return PeekW(kBdaSeg, off);
}
uint8_t PeekBdaB(uint16_t off) {
  return PeekB(kBdaSeg, off);
}

// --- memory of the current mode ---

// Start of pixel line y of a 1-bit mode in its banks.
uint8_t* BankedLine(const VideoModeInfo& m, int y) {
  int banks = m.kind == ModeKind::Olivetti ? 4 : 2;
  return SegmentBase(m.segment) + 0x2000 * (y % banks) + m.bytes_per_row * (y / banks);
}

uint8_t* TextCell(const VideoModeInfo& m, int page, int row, int col) {
  return SegmentBase(m.segment) + page * kTextPageBytes + 2 * (row * m.cols + col);
}

void ClearModeMemory(const VideoModeInfo& m) {
  if (m.kind == ModeKind::Planar) {
    ZeroPages(g_vmem.planes, sizeof g_vmem.planes);
  } else if (IsText(m)) {
    uint8_t* base = SegmentBase(m.segment);
    for (uint32_t i = 0; i < m.clear_bytes; i += 2) {
      base[i] = 0x20;
      base[i + 1] = 0x07;
    }
  } else {
    std::memset(SegmentBase(m.segment), 0, m.clear_bytes);
  }
}

// --- mode set ---

uint16_t PageBytes(const VideoModeInfo& m) {
  if (IsText(m)) return kTextPageBytes;
  if (m.kind == ModeKind::Planar) return static_cast<uint16_t>(m.bytes_per_row * m.height);
  return static_cast<uint16_t>(m.clear_bytes);
}

void SetMode(uint8_t al) {
  bool planes = HasPlanes(g_video.adapter);
  bool keep_memory = planes && (al & 0x80);
  uint8_t number = planes ? al & 0x7F : al;
  const VideoModeInfo* m = FindVideoMode(number);
  if (!m || !(m->adapters & Bit(g_video.adapter))) return;
  g_video.mode = m;
  if (!keep_memory) ClearModeMemory(*m);
  if (planes) VgaResetRegisters();

  const uint8_t* palette = kEgaPalette;
  if (number == 0x0F) palette = kMonoGraphicsPalette;
  if (number == 0x11) palette = kTwoColourPalette;
  std::memcpy(g_video.palette, palette, sizeof g_video.palette);
  g_video.overscan = 0;
  g_video.blink = true;
  g_video.plane_enable = m->plane_mask;
  // A 64 KB EGA pairs its planes: 640 x 350 shows planes 0 and 2 only.
  if (g_video.adapter == Adapter::Ega64 && number == 0x10) g_video.plane_enable = 0x05;

  uint8_t control = ModeControl(number);
  g_video.cga_mode = control;
  g_video.cga_colour = number == 0x06 ? 0x3F : 0x30;
  g_video.herc_mode = 0x29;  // text, page 0, video on: back from any Hercules graphics
  ShadowClear();

  uint16_t shape = m->mono ? 0x0B0C : 0x0607;
  PokeBdaB(kBdaVideoMode, number);
  PokeBdaW(kBdaColumns, static_cast<uint16_t>(m->cols));
  PokeBdaW(kBdaPageSize, PageBytes(*m));
  PokeBdaW(kBdaPageStart, 0);
  for (int page = 0; page < 8; ++page) PokeBdaW(static_cast<uint16_t>(kBdaCursorPos + 2 * page), 0);
  PokeBdaW(kBdaCursorShape, shape);
  PokeBdaB(kBdaActivePage, 0);
  PokeBdaW(kBdaCrtcPort, m->mono ? 0x3B4 : 0x3D4);
  PokeBdaB(kBdaModeControl, control);
  PokeBdaB(kBdaColourSelect, g_video.cga_colour);
  PokeBdaB(kBdaRows, static_cast<uint8_t>(m->rows - 1));
  PokeBdaW(kBdaCharHeight, static_cast<uint16_t>(IsText(*m) ? TextCharHeight() : m->char_height));
  if (planes) {
    uint8_t info = PeekBdaB(kBdaEgaInfo);
    PokeBdaB(kBdaEgaInfo, keep_memory ? info | kEgaInfoNoClear : info & ~kEgaInfoNoClear);
  }
}

// --- cursor ---

uint16_t CursorOf(int page) {
  return PeekBdaW(static_cast<uint16_t>(kBdaCursorPos + 2 * page));
}

void SetCursorOf(int page, uint16_t pos) {
  PokeBdaW(static_cast<uint16_t>(kBdaCursorPos + 2 * page), pos);
}

// --- scrolling ---

struct Window {
  int top, left, bottom, right;
};

// Clips the window of a scroll request to the grid; 0 when nothing is left.
int ClipWindow(const REGS& regs, const VideoModeInfo& m, Window& w) {
  w.top = regs.h.ch;
  w.left = regs.h.cl;
  w.bottom = regs.h.dh < m.rows ? regs.h.dh : m.rows - 1;
  w.right = regs.h.dl < m.cols ? regs.h.dl : m.cols - 1;
  return w.top <= w.bottom && w.left <= w.right;
}

// Moves the rows of [top, bottom] up (or down) by `lines` and fills the rows
// left behind; a count of 0 or at least the height fills them all.
template <typename Copy, typename Fill>
void ScrollRows(int top, int bottom, int lines, bool up, Copy copy, Fill fill) {
  int height = bottom - top + 1;
  if (lines == 0 || lines >= height) {
    for (int r = top; r <= bottom; ++r) fill(r);
  } else if (up) {
    for (int r = top; r + lines <= bottom; ++r) copy(r, r + lines);
    for (int r = bottom - lines + 1; r <= bottom; ++r) fill(r);
  } else {
    for (int r = bottom; r - lines >= top; --r) copy(r, r - lines);
    for (int r = top; r < top + lines; ++r) fill(r);
  }
}

void ScrollShadow(const Window& w, int lines, bool up, uint8_t fill_attr) {
  auto copy = [&](int dst, int src) {
    std::memmove(&g_video.shadow[dst][w.left], &g_video.shadow[src][w.left],
                 sizeof(uint16_t) * static_cast<size_t>(w.right - w.left + 1));
  };
  auto fill = [&](int row) {
    for (int c = w.left; c <= w.right; ++c) {
      g_video.shadow[row][c] = static_cast<uint16_t>(0x20 | fill_attr << 8);
    }
  };
  ScrollRows(w.top, w.bottom, lines, up, copy, fill);
}

// Copies or fills the pixel lines of character row `row` within the window.
void GraphicsRowCopy(const VideoModeInfo& m, const Window& w, int dst, int src) {
  size_t bytes = static_cast<size_t>(w.right - w.left + 1);
  for (int line = 0; line < m.char_height; ++line) {
    int yd = dst * m.char_height + line;
    int ys = src * m.char_height + line;
    if (m.kind == ModeKind::Planar) {
      for (auto& plane : g_vmem.planes) {
        std::memmove(plane + yd * m.bytes_per_row + w.left, plane + ys * m.bytes_per_row + w.left,
                     bytes);
      }
    } else {
      std::memmove(BankedLine(m, yd) + w.left, BankedLine(m, ys) + w.left, bytes);
    }
  }
}

void GraphicsRowFill(const VideoModeInfo& m, const Window& w, int row, uint8_t colour) {
  size_t bytes = static_cast<size_t>(w.right - w.left + 1);
  for (int line = 0; line < m.char_height; ++line) {
    int y = row * m.char_height + line;
    if (m.kind == ModeKind::Planar) {
      for (int p = 0; p < 4; ++p) {
        std::memset(g_vmem.planes[p] + y * m.bytes_per_row + w.left, (colour >> p) & 1 ? 0xFF : 0,
                    bytes);
      }
    } else {
      std::memset(BankedLine(m, y) + w.left, colour & 1 ? 0xFF : 0, bytes);
    }
  }
}

void Scroll(const REGS& regs, bool up) {
  const VideoModeInfo& m = *g_video.mode;
  Window w;
  if (!ClipWindow(regs, m, w)) return;
  int lines = regs.h.al;
  uint8_t fill_attr = regs.h.bh;
  if (IsText(m)) {
    int page = PeekBdaB(kBdaActivePage) % TextPages(m);
    size_t bytes = 2 * static_cast<size_t>(w.right - w.left + 1);
    auto copy = [&](int dst, int src) {
      std::memmove(TextCell(m, page, dst, w.left), TextCell(m, page, src, w.left), bytes);
    };
    auto fill = [&](int row) {
      for (int c = w.left; c <= w.right; ++c) {
        uint8_t* cell = TextCell(m, page, row, c);
        cell[0] = 0x20;
        cell[1] = fill_attr;
      }
    };
    ScrollRows(w.top, w.bottom, lines, up, copy, fill);
    return;
  }
  auto copy = [&](int dst, int src) { GraphicsRowCopy(m, w, dst, src); };
  auto fill = [&](int row) { GraphicsRowFill(m, w, row, fill_attr); };
  ScrollRows(w.top, w.bottom, lines, up, copy, fill);
  ScrollShadow(w, lines, up, fill_attr);
}

// --- characters ---

// Draws glyph `ch` in cell (row, col) of a graphics mode: in replace mode the
// cell's pixels become the colour where the glyph has a pixel and 0 where it
// has none; with bit 7 of the colour the glyph's pixels flip the colour bits.
void DrawGlyph(const VideoModeInfo& m, int row, int col, uint8_t ch, uint8_t colour) {
  const uint8_t* font = BiosFont(m.char_height);
  if (!font) return;
  bool xor_mode = (colour & 0x80) != 0;
  for (int line = 0; line < m.char_height; ++line) {
    uint8_t glyph = font[ch * m.char_height + line];
    int y = row * m.char_height + line;
    if (m.kind == ModeKind::Planar) {
      for (int p = 0; p < 4; ++p) {
        uint8_t bits = (colour >> p) & 1 ? glyph : 0;
        uint8_t& byte = g_vmem.planes[p][y * m.bytes_per_row + col];
        byte = xor_mode ? byte ^ bits : bits;
      }
    } else {
      uint8_t bits = colour & 1 ? glyph : 0;
      uint8_t& byte = BankedLine(m, y)[col];
      byte = xor_mode ? byte ^ bits : bits;
    }
  }
}

// 09h and 0Ah: `count` cells from the cursor of the page onward, running on
// to the next row and stopping at the end of the screen.
void WriteChars(const REGS& regs, bool with_attribute) {
  const VideoModeInfo& m = *g_video.mode;
  int page = regs.h.bh;
  if (IsText(m) && page >= TextPages(m)) return;
  uint16_t pos = CursorOf(IsText(m) ? page : 0);
  int start = (pos >> 8) * m.cols + (pos & 0xFF);
  int end = m.rows * m.cols;
  for (int i = 0; i < regs.x.cx && start + i < end; ++i) {
    int row = (start + i) / m.cols;
    int col = (start + i) % m.cols;
    if (IsText(m)) {
      uint8_t* cell = TextCell(m, page, row, col);
      cell[0] = regs.h.al;
      if (with_attribute) cell[1] = regs.h.bl;
    } else {
      DrawGlyph(m, row, col, regs.h.al, regs.h.bl);
      g_video.shadow[row][col] = static_cast<uint16_t>(regs.h.al | regs.h.bl << 8);
    }
  }
}

void ReadChar(REGS& regs) {
  const VideoModeInfo& m = *g_video.mode;
  int page = regs.h.bh;
  if (IsText(m) && page >= TextPages(m)) return;
  uint16_t pos = CursorOf(IsText(m) ? page : 0);
  int row = pos >> 8;
  int col = pos & 0xFF;
  if (row >= m.rows || col >= m.cols) return;
  if (IsText(m)) {
    const uint8_t* cell = TextCell(m, page, row, col);
    regs.h.al = cell[0];
    regs.h.ah = cell[1];
  } else {
    regs.x.ax = g_video.shadow[row][col];
  }
}

// --- palette (EGA/VGA) ---

void PaletteService(REGS& regs, const void* far_buffer) {
  switch (regs.h.al) {
    case 0x00:
      if (regs.h.bl < 16) g_video.palette[regs.h.bl] = regs.h.bh & 0x3F;
      if (regs.h.bl == 0x11) g_video.overscan = regs.h.bh & 0x3F;
      break;
    case 0x01:
      g_video.overscan = regs.h.bh & 0x3F;
      break;
    case 0x02:
      if (far_buffer) {
        const auto* bytes = static_cast<const uint8_t*>(far_buffer);
        for (int i = 0; i < 16; ++i) g_video.palette[i] = bytes[i] & 0x3F;
        g_video.overscan = bytes[16] & 0x3F;
      }
      break;
    case 0x03:
      if (regs.h.bl <= 1) g_video.blink = regs.h.bl == 1;
      break;
    default:
      break;
  }
}

void EgaInformation(REGS& regs) {
  uint8_t info = PeekBdaB(kBdaEgaInfo);
  uint8_t switches = PeekBdaB(kBdaEgaSwitches);
  regs.h.bh = PeekBdaW(kBdaCrtcPort) == 0x3B4 ? 1 : 0;
  regs.h.bl = (info >> 5) & 3;
  regs.h.ch = switches >> 4;
  regs.h.cl = switches & 0x0F;
}

}  // namespace

const VideoModeInfo* FindVideoMode(int number) {
  for (const VideoModeInfo& m : kModes) {
    if (m.number == number) return &m;
  }
  return nullptr;
}

void VideoReset(Adapter adapter) {
  g_video = VideoState{};
  g_video.adapter = adapter;
  MemoryClear();
  VgaResetRegisters();
  CgaHercReset();
  bool mono =
      adapter == Adapter::EgaMono || adapter == Adapter::Hercules || adapter == Adapter::Mono;
  // Equipment word bits 4-5: the display the machine started with.
  PokeBdaW(kBdaEquipment, mono ? 0x0030 : 0x0020);
  // EGA information: bits 5-6 memory (3 = 256 KB), bit 1 monochrome display,
  // bit 3 would say that the EGA is not the active display.
  switch (adapter) {
    case Adapter::Vga:
    case Adapter::Ega:
      PokeBdaB(kBdaEgaInfo, 0x60);
      PokeBdaB(kBdaEgaSwitches, 0x09);
      break;
    case Adapter::Ega64:
      PokeBdaB(kBdaEgaInfo, 0x00);
      PokeBdaB(kBdaEgaSwitches, 0x09);
      break;
    case Adapter::EgaMono:
      PokeBdaB(kBdaEgaInfo, 0x62);
      PokeBdaB(kBdaEgaSwitches, 0x0B);
      break;
    default:
      break;  // no EGA BIOS: the bytes stay 0
  }
  SetMode(mono ? 0x07 : 0x03);
}

void BiosVideoService(REGS& regs, void* far_buffer) {
  Adapter a = g_video.adapter;
  switch (regs.h.ah) {
    case 0x00:
      SetMode(regs.h.al);
      break;
    case 0x01:
      PokeBdaW(kBdaCursorShape, regs.x.cx);
      break;
    case 0x02:
      SetCursorOf(regs.h.bh & 7, regs.x.dx);
      break;
    case 0x03:
      regs.x.dx = CursorOf(regs.h.bh & 7);
      regs.x.cx = PeekBdaW(kBdaCursorShape);
      break;
    case 0x06:
    case 0x07:
      Scroll(regs, regs.h.ah == 0x06);
      break;
    case 0x08:
      ReadChar(regs);
      break;
    case 0x09:
      WriteChars(regs, true);
      break;
    case 0x0A:
      WriteChars(regs, false);
      break;
    case 0x0F: {
      uint8_t keep = HasPlanes(a) ? PeekBdaB(kBdaEgaInfo) & kEgaInfoNoClear : 0;
      regs.h.al = PeekBdaB(kBdaVideoMode) | keep;
      regs.h.ah = static_cast<uint8_t>(PeekBdaW(kBdaColumns));
      regs.h.bh = PeekBdaB(kBdaActivePage);
      break;
    }
    case 0x10:
      if (HasPlanes(a)) PaletteService(regs, far_buffer);
      break;
    case 0x12:
      if (HasPlanes(a) && regs.h.bl == 0x10) EgaInformation(regs);
      break;
    case 0x1A:
      if (a == Adapter::Vga && regs.h.al == 0x00) {
        regs.h.al = 0x1A;
        regs.h.bl = 0x08;
        regs.h.bh = 0x00;
      }
      break;
    default:
      break;
  }
}
