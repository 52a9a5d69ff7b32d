// The 80 x 25 text screen: the screen state and colour roles, and the cell
// operations in both back ends.
//
// Direct back end (BIOS flag 0): page 0 of the text memory at the video
// segment (B800h colour, B000h monochrome), cell (r, k) at r x 160 + 2 x k,
// character byte then attribute byte. With the snow flag set each cell store
// waits for a horizontal retrace on the CGA status port 3DAh (bit 0), with
// interrupts off from the start of the retrace to the store.
//
// BIOS back end (BIOS flag 1) and the operations that always use the BIOS:
// interrupt 10h on page 0: 00h set mode, 01h cursor shape, 02h set cursor,
// 03h read cursor, 06h/07h scroll up/down, 08h read cell, 09h write cells,
// 0Fh read mode.
#include <cstdarg>
#include <cstdio>

#include "pc/machine.h"
#include "screen/text_screen.h"

ScreenState g_screen;
int16_t co1;
int16_t co2;
int16_t co3;

// The window stack lives with the windows; a reset of the screen empties it.
void ResetWindowStack();

namespace {

constexpr int kRows = 25;
constexpr int kCols = 80;
constexpr int kRowBytes = kCols * 2;
constexpr uint16_t kStatusPort = 0x3DA;
constexpr uint8_t kHorizontalRetrace = 0x01;
constexpr uint16_t kMonoSegment = 0xB000;
constexpr int kPrintBufferSize = 240;
constexpr char kHotKeyText[] =
    "F1=Help F2=View F3=Main F4=StoreAll F5=Directory Esc=Backup Arrows=Move pointer";

struct RowOffsets {
  uint16_t offset[kRows];
  constexpr RowOffsets() : offset() {
    for (int r = 0; r < kRows; ++r) offset[r] = static_cast<uint16_t>(r * kRowBytes);
  }
};
constexpr RowOffsets kRowOffset;

bool DirectRow(int row) {
  return row >= 0 && row < kRows;
}

// Byte offset of (row, col) in page 0; the row must be one of the 25.
uint16_t CellOffset(int row, int col) {
  return static_cast<uint16_t>(kRowOffset.offset[row] + 2 * col);
}

uint8_t Low(int value) {
  return static_cast<uint8_t>(value & 0xFF);
}

// --- BIOS calls, all on page 0 ---

REGS VideoCall(uint8_t service, const REGS& in) {
  REGS regs = in;
  regs.h.ah = service;
  Int86(0x10, &regs, &regs);
  return regs;
}

void BiosSetCursor(int row, int col) {
  REGS regs{};
  regs.h.bh = 0;
  regs.h.dh = Low(row);
  regs.h.dl = Low(col);
  VideoCall(0x02, regs);
}

void BiosSetCursorWord(uint16_t position) {
  REGS regs{};
  regs.h.bh = 0;
  regs.x.dx = position;
  VideoCall(0x02, regs);
}

// Cursor position (row high, column low) and shape of page 0.
REGS BiosReadCursor() {
  REGS regs{};
  regs.h.bh = 0;
  return VideoCall(0x03, regs);
}

void BiosWriteCells(int ch, int attr, int count) {
  REGS regs{};
  regs.h.al = Low(ch);
  regs.h.bh = 0;
  regs.h.bl = Low(attr);
  regs.x.cx = static_cast<uint16_t>(count);
  VideoCall(0x09, regs);
}

void BiosSetShape(uint16_t shape) {
  REGS regs{};
  regs.x.cx = shape;
  VideoCall(0x01, regs);
}

void BiosScroll(uint8_t service, int top, int left, int bottom, int right, int lines, int attr) {
  REGS regs{};
  regs.h.al = Low(lines);
  regs.h.bh = Low(attr);
  regs.h.ch = Low(top);
  regs.h.cl = Low(left);
  regs.h.dh = Low(bottom);
  regs.h.dl = Low(right);
  VideoCall(service, regs);
}

// --- direct stores ---

// Waits for the start of a horizontal retrace and leaves interrupts off, so
// that the store that follows lands inside it and the CGA shows no snow.
void WaitForRetrace() {
  while (In(kStatusPort) & kHorizontalRetrace) {
  }
  DisableInterrupts();
  while (!(In(kStatusPort) & kHorizontalRetrace)) {
  }
}

void StoreCell(uint16_t offset, uint16_t cell) {
  if (g_screen.snow == 1) {
    WaitForRetrace();
    PokeW(g_screen.video_segment, offset, cell);
    EnableInterrupts();
  } else {
    PokeW(g_screen.video_segment, offset, cell);
  }
}

uint16_t Cell(int ch, int attr) {
  return static_cast<uint16_t>(Low(ch) | Low(attr) << 8);
}

// Where the BIOS back end writes next. Text running past column 79 goes on
// in the next row, and past row 24 on the top row; text may still begin on
// a graphics screen's rows beyond 24 (the message row 29 of the 640 x 480
// modes).
struct BiosPosition {
  int row, col;
  void Advance() {
    if (++col < kCols) return;
    col = 0;
    NextRow();
  }
  void NextRow() {
    if (++row >= kRows) row = 0;
  }
  void Back() {
    if (col > 0) {
      --col;
    } else if (row > 0) {
      --row;
      col = kCols - 1;
    }
  }
  void WriteCell(int ch, int attr) const {
    BiosSetCursor(row, col);
    BiosWriteCells(ch, attr, 1);
  }
};

bool IsTextMode(int mode) {
  return mode < 4 || mode == 7;
}

}  // namespace

void ResetTextScreen() {
  g_screen = ScreenState{0xB800, 3, 3, 7, 0, 0, 0, 0};
  co1 = 7;
  co2 = 112;
  co3 = 15;
  ResetWindowStack();
}

int GetVideoMode() {
  REGS regs{};
  return VideoCall(0x0F, regs).h.al;
}

void SetVideoMode(int mode) {
  // The argument goes to the BIOS whole: the mode in AL, and its high byte
  // (0 for every mode the program names) as the service number in AH.
  REGS regs{};
  regs.x.ax = static_cast<uint16_t>(mode);
  Int86(0x10, &regs, &regs);
}

int IsMonoMode() {
  int mode = GetVideoMode();
  return mode == 7 || mode == 15;
}

void SetAttr(int attr) {
  g_screen.current_attr = static_cast<uint16_t>(attr);
}

void ClearScreen() {
  int mode = GetVideoMode();
  int bottom = (mode == 17 || mode == 18) ? 29 : 24;
  int attr = IsTextMode(mode) ? g_screen.current_attr : 0;
  BiosScroll(0x06, 0, 0, bottom, kCols - 1, 0, attr);
}

void ScrollWindow(int top, int left, int bottom, int right, int lines) {
  if (lines < 0) {
    BiosScroll(0x07, top, left, bottom, right, -lines, g_screen.current_attr);
  } else {
    BiosScroll(0x06, top, left, bottom, right, lines, g_screen.current_attr);
  }
}

void PutCells(int row, int col, int count, int attr, int ch) {
  if (count <= 0) return;
  if (g_screen.bios) {
    BiosSetCursor(row, col);
    BiosWriteCells(ch, attr, count);
    return;
  }
  if (!DirectRow(row)) return;
  uint16_t offset = CellOffset(row, col);
  uint16_t cell = Cell(ch, attr);
  for (int i = 0; i < count; ++i, offset = static_cast<uint16_t>(offset + 2)) {
    StoreCell(offset, cell);
  }
}

void SetCellAttrs(int row, int col, int attr, int count) {
  if (g_screen.bios) {
    uint16_t position = BiosReadCursor().x.dx;
    BiosPosition at{row, col};
    for (int i = 0; i < count; ++i, at.Advance()) {
      BiosSetCursor(at.row, at.col);
      REGS regs{};
      uint8_t ch = VideoCall(0x08, regs).h.al;
      BiosWriteCells(ch, attr, 1);
    }
    BiosSetCursorWord(position);
    return;
  }
  if (!DirectRow(row)) return;
  uint16_t offset = static_cast<uint16_t>(CellOffset(row, col) + 1);
  // Attribute stores wait for the retrace on every colour adapter, whatever
  // the snow setting: a field's highlight moves often and shows snow first.
  bool wait = g_screen.video_segment != kMonoSegment;
  for (int i = 0; i < count; ++i, offset = static_cast<uint16_t>(offset + 2)) {
    if (wait) {
      WaitForRetrace();
      PokeB(g_screen.video_segment, offset, Low(attr));
      EnableInterrupts();
    } else {
      PokeB(g_screen.video_segment, offset, Low(attr));
    }
  }
}

void PutText(int row, int col, int attr, const char* text) {
  const auto* p = reinterpret_cast<const unsigned char*>(text);
  if (g_screen.bios) {
    BiosPosition at{row, col};
    for (; *p; ++p) {
      switch (*p) {
        case 13:
          at.col = 0;
          break;
        case 10:
          at.NextRow();
          break;
        case 8:
          at.Back();
          break;
        default:
          at.WriteCell(*p, attr);
          at.Advance();
          break;
      }
    }
    return;
  }
  if (!DirectRow(row)) return;
  unsigned position = CellOffset(row, col);
  for (; *p; ++p) {
    switch (*p) {
      case 13:
        position -= position % kRowBytes;
        break;
      case 10:
        position += kRowBytes;
        break;
      case 8:
        if (position >= 2) position -= 2;
        break;
      default:
        StoreCell(static_cast<uint16_t>(position), Cell(*p, attr));
        position += 2;
        break;
    }
  }
}

void PutTextColors(int row, int col, const char* text, int color1, int color2, int color3) {
  const auto* p = reinterpret_cast<const unsigned char*>(text);
  int attr = g_screen.current_attr;
  if (g_screen.bios) {
    BiosPosition at{row, col};
    for (; *p; ++p) {
      switch (*p) {
        case 1:
          attr = color1;
          break;
        case 2:
          attr = color2;
          break;
        case 3:
          attr = color3;
          break;
        case 10:
          at.col = 0;
          at.NextRow();
          break;
        case 8:
          at.Back();
          break;
        default:
          at.WriteCell(*p, attr);
          at.Advance();
          break;
      }
    }
    return;
  }
  if (!DirectRow(row)) return;
  unsigned position = CellOffset(row, col);
  for (; *p; ++p) {
    switch (*p) {
      case 1:
        attr = color1;
        break;
      case 2:
        attr = color2;
        break;
      case 3:
        attr = color3;
        break;
      case 10:
        position += kRowBytes;
        position -= position % kRowBytes;
        break;
      case 8:
        if (position >= 2) position -= 2;
        break;
      default:
        StoreCell(static_cast<uint16_t>(position), Cell(*p, attr));
        position += 2;
        break;
    }
  }
}

void PrintAt(int row, int col, int attr, const char* format, ...) {
  char buffer[kPrintBufferSize];
  va_list args;
  va_start(args, format);
  std::vsnprintf(buffer, sizeof buffer, format, args);
  va_end(args);
  PutText(row, col, attr, buffer);
}

void DrawBox(int top, int left, int bottom, int right, int style) {
  struct BoxChars {
    uint8_t top_left, top_right, bottom_right, bottom_left, horizontal, vertical;
  };
  static constexpr BoxChars kSingle{218, 191, 217, 192, 196, 179};
  static constexpr BoxChars kDouble{201, 187, 188, 200, 205, 186};
  const BoxChars& box = style == 1 ? kSingle : kDouble;
  int attr = g_screen.current_attr;
  int inner = right - left - 1;
  if (g_screen.bios) {
    BiosSetCursor(top, left);
    BiosWriteCells(box.top_left, attr, 1);
    if (inner > 0) {
      BiosSetCursor(top, left + 1);
      BiosWriteCells(box.horizontal, attr, inner);
    }
    BiosSetCursor(top, right);
    BiosWriteCells(box.top_right, attr, 1);
    for (int r = top + 1; r < bottom; ++r) {
      BiosSetCursor(r, left);
      BiosWriteCells(box.vertical, attr, 1);
      BiosSetCursor(r, right);
      BiosWriteCells(box.vertical, attr, 1);
    }
    BiosSetCursor(bottom, left);
    BiosWriteCells(box.bottom_left, attr, 1);
    if (inner > 0) {
      BiosSetCursor(bottom, left + 1);
      BiosWriteCells(box.horizontal, attr, inner);
    }
    BiosSetCursor(bottom, right);
    BiosWriteCells(box.bottom_right, attr, 1);
    return;
  }
  if (!DirectRow(top) || !DirectRow(bottom)) return;
  StoreCell(CellOffset(top, left), Cell(box.top_left, attr));
  for (int k = left + 1; k < right; ++k) StoreCell(CellOffset(top, k), Cell(box.horizontal, attr));
  StoreCell(CellOffset(top, right), Cell(box.top_right, attr));
  for (int r = top + 1; r < bottom; ++r) {
    StoreCell(CellOffset(r, left), Cell(box.vertical, attr));
    StoreCell(CellOffset(r, right), Cell(box.vertical, attr));
  }
  StoreCell(CellOffset(bottom, left), Cell(box.bottom_left, attr));
  for (int k = left + 1; k < right; ++k) {
    StoreCell(CellOffset(bottom, k), Cell(box.horizontal, attr));
  }
  StoreCell(CellOffset(bottom, right), Cell(box.bottom_right, attr));
}

void SetCursor(int row, int col) {
  BiosSetCursor(row, col);
}

void HideCursor() {
  BiosSetShape(0x2000);
}

void NormalCursor() {
  BiosSetShape(GetVideoMode() == 7 ? 0x0B0C : 0x0607);
}

void InsertCursor() {
  BiosSetShape(GetVideoMode() == 7 ? 0x060C : 0x0307);
}

void SaveCursor() {
  REGS regs = BiosReadCursor();
  g_screen.saved_cursor_shape = regs.x.cx;
  g_screen.saved_cursor_pos = regs.x.dx;
}

void RestoreCursor() {
  BiosSetShape(g_screen.saved_cursor_shape);
  BiosSetCursorWord(g_screen.saved_cursor_pos);
}

void ScreenSetUp() {
  HideCursor();
  SetAttr(co1);
  ClearScreen();
  PutCells(2, 0, kCols, co1, 205);
  HotKeyBar();
}

void HotKeyBar() {
  PutCells(24, 0, kCols, co2, ' ');
  PutText(24, 0, co2, kHotKeyText);
}
