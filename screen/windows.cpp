// Pop-up windows over the text screen: copies of screen rectangles to and
// from memory, the stack of open windows (the top one double-framed, the one
// below it single-framed), the status window, and the saved copy of the whole
// screen around graphics screens and the help viewer.
//
// Ports: 3DAh status (bit 3 vertical retrace) and 3D8h CGA mode control
// (21h: 80 x 25 text, blink, video off; 29h: the same with video on) blank a
// colour display while a window's cells are copied.
// BIOS (interrupt 10h, page 0) for the BIOS back end of the copies: 02h set
// cursor, 03h read cursor, 08h read cell, 09h write cell.
#include <cstring>

#include "pc/dos.h"
#include "pc/machine.h"
#include "screen/text_screen.h"
#include "services/services.h"

namespace {

constexpr int kRows = 25;
constexpr int kCols = 80;
constexpr int kRowBytes = kCols * 2;
constexpr size_t kScreenBytes = kRows * kCols * 2;
constexpr uint16_t kStatusPort = 0x3DA;
constexpr uint8_t kVerticalRetrace = 0x08;
constexpr uint16_t kModePort = 0x3D8;
constexpr uint8_t kModeVideoOff = 0x21;
constexpr uint8_t kModeVideoOn = 0x29;

// The record at the start of each window's block; its cells follow it. The
// links are positions in the stack (1 = the bottom window), 0 for none.
struct WindowHeader {
  uint16_t below;
  uint16_t above;
  int16_t top, left, bottom, right;
  uint16_t attr;
  uint16_t in_preset;  // 1: the block is the preset buffer, not the heap's
};
constexpr size_t kHeaderBytes = 16;
static_assert(sizeof(WindowHeader) == kHeaderBytes);

// Far more windows than the program ever nests (forms within forms, a
// message, the directory); one more is refused like a window without memory.
constexpr int kMaxWindows = 64;

struct WindowStack {
  uint8_t* windows[kMaxWindows];  // bottom first; windows[count - 1] is the top one
  int count;
  uint8_t* preset;
  uint8_t* saved_screen;
};
WindowStack g_windows;

// Blocks may sit in a caller's byte buffer of any alignment: the header is
// copied in and out rather than addressed in place.
WindowHeader ReadHeader(const uint8_t* block) {
  WindowHeader header;
  std::memcpy(&header, block, sizeof header);
  return header;
}

void WriteHeader(uint8_t* block, const WindowHeader& header) {
  std::memcpy(block, &header, sizeof header);
}

uint8_t* Cells(uint8_t* block) {
  return block + kHeaderBytes;
}

int ReportNoMemory(const char* routine) {
  return Services().ReportNoMemory(routine);
}

REGS VideoCall(uint8_t service, REGS regs) {
  regs.h.ah = service;
  regs.h.bh = 0;
  Int86(0x10, &regs, &regs);
  return regs;
}

void BiosSetCursor(uint16_t position) {
  REGS regs{};
  regs.x.dx = position;
  VideoCall(0x02, regs);
}

uint16_t CellPosition(int row, int col) {
  return static_cast<uint16_t>((row & 0xFF) << 8 | (col & 0xFF));
}

}  // namespace

void ResetWindowStack() {
  for (int i = 0; i < g_windows.count; ++i) {
    if (!ReadHeader(g_windows.windows[i]).in_preset) HeapFree(g_windows.windows[i]);
  }
  g_windows.count = 0;
  g_windows.preset = nullptr;
  HeapFree(g_windows.saved_screen);
  g_windows.saved_screen = nullptr;
}

void CopyRegion(int top, int left, int bottom, int right, uint8_t* buffer, int direction) {
  int width = right - left + 1;
  if (width <= 0 || bottom < top) return;
  size_t row_bytes = static_cast<size_t>(width) * 2;
  if (!g_screen.bios) {
    for (int r = top; r <= bottom; ++r) {
      uint8_t* row_buffer = buffer + static_cast<size_t>(r - top) * row_bytes;
      if (r < 0 || r >= kRows) continue;
      auto offset = static_cast<uint16_t>(r * kRowBytes + 2 * left);
      if (direction == 0) {
        MemRead(g_screen.video_segment, offset, row_buffer, row_bytes);
      } else {
        MemWrite(g_screen.video_segment, offset, row_buffer, row_bytes);
      }
    }
    return;
  }
  uint16_t position = VideoCall(0x03, REGS{}).x.dx;
  uint8_t* cell = buffer;
  for (int r = top; r <= bottom; ++r) {
    for (int k = left; k <= right; ++k, cell += 2) {
      BiosSetCursor(CellPosition(r, k));
      if (direction == 0) {
        REGS regs = VideoCall(0x08, REGS{});
        cell[0] = regs.h.al;
        cell[1] = regs.h.ah;
      } else {
        REGS regs{};
        regs.h.al = cell[0];
        regs.h.bl = cell[1];
        regs.x.cx = 1;
        VideoCall(0x09, regs);
      }
    }
  }
  BiosSetCursor(position);
}

int OpenWindow(int top, int left, int bottom, int right) {
  int rows = bottom - top + 1;
  int cols = right - left + 1;
  if (rows <= 0 || cols <= 0 || g_windows.count >= kMaxWindows) return 0;
  uint8_t* block = g_windows.preset;
  bool in_preset = block != nullptr;
  if (!in_preset) {
    block = static_cast<uint8_t*>(
        HeapAlloc(kHeaderBytes + static_cast<size_t>(rows) * static_cast<size_t>(cols) * 2));
    if (!block) return 0;
  }
  // The preset buffer serves one window: the next one must not reuse it
  // while this one is open.
  g_windows.preset = nullptr;

  WindowHeader header{};
  header.top = static_cast<int16_t>(top);
  header.left = static_cast<int16_t>(left);
  header.bottom = static_cast<int16_t>(bottom);
  header.right = static_cast<int16_t>(right);
  header.attr = g_screen.current_attr;
  header.in_preset = in_preset ? 1 : 0;
  if (g_windows.count > 0) {
    uint8_t* below_block = g_windows.windows[g_windows.count - 1];
    WindowHeader below = ReadHeader(below_block);
    header.below = static_cast<uint16_t>(g_windows.count);
    below.above = static_cast<uint16_t>(g_windows.count + 1);
    WriteHeader(below_block, below);
    // Only the top window has a double frame.
    SetAttr(below.attr);
    DrawBox(below.top, below.left, below.bottom, below.right, 1);
    SetAttr(header.attr);
  }
  WriteHeader(block, header);
  g_windows.windows[g_windows.count++] = block;

  DisplayOff();
  CopyRegion(top, left, bottom, right, Cells(block), 0);
  DisplayOn();
  DrawWindow(top, left, bottom, right);
  return 1;
}

int CloseWindow() {
  if (g_windows.count == 0) return -1;
  uint8_t* block = g_windows.windows[g_windows.count - 1];
  WindowHeader header = ReadHeader(block);
  DisplayOff();
  CopyRegion(header.top, header.left, header.bottom, header.right, Cells(block), 1);
  DisplayOn();
  --g_windows.count;
  if (g_windows.count > 0) {
    uint8_t* top_block = g_windows.windows[g_windows.count - 1];
    WindowHeader top = ReadHeader(top_block);
    top.above = 0;
    WriteHeader(top_block, top);
    uint16_t remembered = g_screen.current_attr;
    SetAttr(top.attr);
    DrawBox(top.top, top.left, top.bottom, top.right, 2);
    SetAttr(remembered);
  }
  if (!header.in_preset) HeapFree(block);
  return 0;
}

void DrawWindow(int top, int left, int bottom, int right) {
  DrawBox(top, left, bottom, right, 2);
  ScrollWindow(top + 1, left + 1, bottom - 1, right - 1, 0);
}

void DisplayOff() {
  if (IsMonoMode() == 1) return;
  while (!(In(kStatusPort) & kVerticalRetrace)) {
  }
  Out(kModePort, kModeVideoOff);
}

void DisplayOn() {
  Out(kModePort, kModeVideoOn);
}

int SAVESCREEN() {
  auto* copy = static_cast<uint8_t*>(HeapAlloc(kScreenBytes));
  if (!copy) return ReportNoMemory("SAVESCREEN");
  CopyRegion(0, 0, kRows - 1, kCols - 1, copy, 0);
  // One saved screen at a time: a newer copy replaces an older one.
  HeapFree(g_windows.saved_screen);
  g_windows.saved_screen = copy;
  return 1;
}

void RESTORESCREEN() {
  if (!g_windows.saved_screen) return;
  CopyRegion(0, 0, kRows - 1, kCols - 1, g_windows.saved_screen, 1);
  HeapFree(g_windows.saved_screen);
  g_windows.saved_screen = nullptr;
}

int OPENSTAT() {
  SetAttr(co1);
  if (!OpenWindow(17, 0, 19, 34)) return ReportNoMemory("OPENSTAT");
  PutCells(18, 1, 33, co2, ' ');
  return 1;
}

void SHOWSTAT(const char* text) {
  PutCells(18, 1, 33, co2, ' ');
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-security"
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
  // The progress text is its own format; callers pass no '%'.
  PrintAt(18, 2, co2, text);
#pragma GCC diagnostic pop
}

int CLOSESTAT() {
  return CloseWindow();
}

void SetWindowPresetBuffer(uint8_t* buffer) {
  g_windows.preset = buffer;
}

int OpenWindowCount() {
  return g_windows.count;
}
