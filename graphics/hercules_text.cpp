// The Hercules character emulation: while the Hercules graphics page is
// shown, the program's own handler takes the video service interrupt (10h)
// and draws the characters the text layer writes through the BIOS.
//
// Requests answered:
//   AH = 09h  AL drawn CX times from the handler's own cursor along its row,
//             8x14 glyphs in 9 x 14 cells (row 24: glyph lines 1..12 on scan
//             lines 336..347); BL ignored, the cursor stays
//   AX = 0007h  removes the handler and programs the card for text:
//             3B8h := 20h, CRT controller (3B4h/3B5h) registers 0..11, the
//             2000 words at B000:0000 := 0720h, 3B8h := 28h
//   AH = 00h, any other mode: removes the handler, the same port writes for
//             text, then the request goes on to the previous entry, so that
//             a colour card that also carries the Hercules ports comes back
//             in its own text mode
//   AH = 02h  the handler's cursor := DH, DL;  AH = 03h  DH, DL := it
//   AX = 0600h, CX = 0, DX = 184Fh  the 32 KB graphics page cleared
// Every other request is taken and changes nothing.
//
// Graphics page: B000h, byte of pixel (x, y) at 2000h x (y mod 4) +
// 90 x (y div 4) + x div 8, bit 7 leftmost. Each drawn cell and the cleared
// page also go into the display's text shadow, so that presenters can show
// the text as text.
#include "graphics/graphics.h"
#include "pc/host.h"
#include "pc/machine.h"

namespace {

constexpr int kVideoInterrupt = 0x10;
constexpr int kGlyphLines = 14;
constexpr int kFirstCode = 32;
constexpr int kLastCode = 127;
constexpr uint8_t kGlyphs[(kLastCode - kFirstCode + 1) * kGlyphLines] = {
#include "graphics/hercules_glyphs.inc"
};

constexpr uint16_t kSegment = 0xB000;
constexpr uint16_t kBankBytes = 0x2000;
constexpr int kRowBytes = 90;
constexpr int kCellWidth = 9;
constexpr int kRows = 25;
constexpr int kCols = 80;
constexpr int kLastRow = 24;
// The last row has only 12 scan lines left on the 348-line page.
constexpr int kLastRowFirstLine = 1;
constexpr int kLastRowLines = 12;
constexpr uint16_t kPageWords = 0x4000;
constexpr uint16_t kTextWords = 2000;
constexpr uint16_t kBlankCell = 0x0720;
constexpr uint8_t kShadowAttribute = 0x07;

constexpr uint16_t kModePort = 0x3B8;
constexpr uint16_t kIndexPort = 0x3B4;
constexpr uint16_t kDataPort = 0x3B5;
constexpr uint8_t kCrtcText[12] = {0x61, 0x50, 0x52, 0x0F, 0x19, 0x06,
                                   0x19, 0x19, 0x02, 0x0D, 0x0B, 0x0C};

struct HerculesText {
  uint8_t installed;
  InterruptVector previous;
  uint8_t cursor_row, cursor_col;
};
HerculesText g_herc;

uint16_t LineOffset(int y) {
  return static_cast<uint16_t>(kBankBytes * (y % 4) + kRowBytes * (y / 4));
}

// Replaces the 9 pixels from x on scan line y: the glyph line's 8 bits, then
// one clear pixel; the pixels round them keep their values.
void PutCellLine(int x, int y, uint8_t bits) {
  uint16_t offset = static_cast<uint16_t>(LineOffset(y) + x / 8);
  int shift = x & 7;
  uint16_t mask = static_cast<uint16_t>(0xFF80 >> shift);
  uint16_t data = static_cast<uint16_t>((bits << 8) >> shift);
  uint16_t next = static_cast<uint16_t>(offset + 1);
  uint8_t high = PeekB(kSegment, offset);
  uint8_t low = PeekB(kSegment, next);
  high = static_cast<uint8_t>((high & ~(mask >> 8)) | (data >> 8));
  low = static_cast<uint8_t>((low & ~mask) | data);
  PokeB(kSegment, offset, high);
  PokeB(kSegment, next, low);
}

void DrawCell(int row, int col, uint8_t code) {
  bool printable = code >= kFirstCode && code <= kLastCode;
  const uint8_t* glyph = kGlyphs + (printable ? code - kFirstCode : 0) * kGlyphLines;
  int x = kCellWidth * col;
  if (row == kLastRow) {
    for (int line = 0; line < kLastRowLines; ++line) {
      PutCellLine(x, kGlyphLines * row + line, glyph[kLastRowFirstLine + line]);
    }
  } else {
    for (int line = 0; line < kGlyphLines; ++line) {
      PutCellLine(x, kGlyphLines * row + line, glyph[line]);
    }
  }
  SetShadowCell(row, col, printable ? code : ' ', kShadowAttribute);
}

// Characters go along the cursor row only, and only as far as the page has
// cells, whatever the repeat count.
void WriteCharacters(const REGS& regs) {
  int row = g_herc.cursor_row;
  if (row >= kRows) return;
  for (int col = g_herc.cursor_col, n = 0; n < regs.x.cx && col < kCols; ++n, ++col) {
    DrawCell(row, col, regs.h.al);
  }
}

void ClearPage() {
  for (uint16_t word = 0; word < kPageWords; ++word) {
    PokeW(kSegment, static_cast<uint16_t>(2 * word), 0);
  }
  for (int row = 0; row < kRows; ++row) {
    for (int col = 0; col < kCols; ++col) SetShadowCell(row, col, ' ', 0);
  }
}

// Puts the previous entry back and returns it.
InterruptVector Remove() {
  InterruptVector previous = g_herc.previous;
  g_herc.installed = 0;
  DosSetVect(kVideoInterrupt, previous);
  return previous;
}

void LoadTextCrtc() {
  for (int reg = 0; reg < 12; ++reg) {
    Out(kIndexPort, static_cast<uint8_t>(reg));
    Out(kDataPort, kCrtcText[reg]);
  }
}

void SetMonochromeText() {
  Out(kModePort, 0x20);
  LoadTextCrtc();
  for (uint16_t word = 0; word < kTextWords; ++word) {
    PokeW(kSegment, static_cast<uint16_t>(2 * word), kBlankCell);
  }
  Out(kModePort, 0x28);
}

void HerculesTextHandler(REGS& regs, void* far_buffer) {
  if (regs.h.ah == 0x09) {
    WriteCharacters(regs);
  } else if (regs.x.ax == 0x0007) {
    Remove();
    SetMonochromeText();
  } else if (regs.h.ah == 0x00) {
    InterruptVector previous = Remove();
    Out(kModePort, 0x20);
    LoadTextCrtc();
    Out(kModePort, 0x28);
    if (previous) previous(regs, far_buffer);
  } else if (regs.h.ah == 0x02) {
    g_herc.cursor_row = regs.h.dh;
    g_herc.cursor_col = regs.h.dl;
  } else if (regs.h.ah == 0x03) {
    regs.h.dh = g_herc.cursor_row;
    regs.h.dl = g_herc.cursor_col;
  } else if (regs.x.ax == 0x0600 && regs.x.cx == 0 && regs.x.dx == 0x184F) {
    ClearPage();
  }
}

}  // namespace

void InstallHerculesText() {
  if (g_herc.installed) return;
  g_herc.previous = DosGetVect(kVideoInterrupt);
  DosSetVect(kVideoInterrupt, HerculesTextHandler);
  g_herc.installed = 1;
}

int HerculesTextInstalled() {
  return g_herc.installed;
}

void ResetHerculesText() {
  // A machine reset has put the BIOS entry back already; otherwise the
  // handler must not stay in place without its state.
  if (g_herc.installed && DosGetVect(kVideoInterrupt) == HerculesTextHandler) Remove();
  g_herc = HerculesText{};
}
