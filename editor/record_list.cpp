// The record list operations behind the symbol editor: appending, inserting,
// removing, toggling and moving records, the nearest drawn segment to a
// point, the listing of the records on a point and the drawing of one
// segment. Arrays grow one record at a time through the heap, so a failed
// growth is reported and leaves the old array and its records in place.
#include "editor/record_list.h"

#include <cstdint>

#include "editor/frame.h"
#include "pc/dos.h"
#include "screen/keyboard.h"
#include "screen/text_screen.h"
#include "symset/symbol_set.h"
#include "ui/ui.h"

namespace {

// Beyond any squared distance on the grid.
constexpr double kNoDistance = 9.9e37;
constexpr int kListColumn = 70;
constexpr int kListWidth = 10;
constexpr int kListTop = 4;
constexpr int kListBottom = 20;
constexpr int kListMost = 16;
constexpr int kListAttr = 7;

SymbolSlot& Slot(int code) {
  return g_symbols.slots[code & 127];
}

bool LiesOn(const SymbolRecord& record, int x, int y) {
  return record.x == x && record.y == y;
}

SymbolRecord Record(int x, int y, int op) {
  return SymbolRecord{static_cast<int8_t>(x), static_cast<int8_t>(y), static_cast<uint8_t>(op)};
}

// Room for one more record than the count; the old array stays on failure.
bool Grow(SymbolSlot& slot, const char* routine) {
  void* grown = HeapResize(slot.records, (slot.count + 1) * sizeof(SymbolRecord));
  if (!grown) {
    NOMEM(routine);
    return false;
  }
  slot.records = static_cast<SymbolRecord*>(grown);
  return true;
}

// The shared search of RemFromList, ToggleList and MoveList: the index of
// the last record on (x, y), or -1 when there is nothing to change, after
// the beep or the report, with the caller's result in `result`.
int FindLastOn(int code, int x, int y, const char* routine, int& result) {
  const SymbolSlot& slot = Slot(code);
  result = 1;
  if (slot.count <= 0) {
    Beep();
    return -1;
  }
  if (!slot.records) {
    result = ERRMSG("%s", routine);
    return -1;
  }
  for (int m = slot.count - 1; m >= 0; --m) {
    if (LiesOn(slot.records[m], x, y)) return m;
  }
  Beep();
  return -1;
}

}  // namespace

int IsSymbolFull(int code) {
  if (Slot(code).count < kMaxRecords) return 0;
  ERRMSG("Maximum of 127 records");
  return 1;
}

int LastRecordPoint(int code, int& x, int& y, int dx, int dy) {
  const SymbolSlot& slot = Slot(code);
  // A header-only slot has no point to give either.
  if (slot.count <= 0 || !slot.records) {
    x = dx;
    y = dy;
    return 0;
  }
  x = slot.records[slot.count - 1].x;
  y = slot.records[slot.count - 1].y;
  return 1;
}

int AddToList(int code, int x, int y, int op) {
  SymbolSlot& slot = Slot(code);
  if (slot.count >= kMaxRecords) return ERRMSG("Maximum of 127 records");
  if (slot.count <= 0) {
    HeapFree(slot.records);
    slot.records = static_cast<SymbolRecord*>(HeapAlloc(sizeof(SymbolRecord)));
    if (!slot.records) return NOMEM("AddToList");
    slot.count = 1;
    slot.code = static_cast<uint8_t>(code & 127);
    // A symbol always begins with a move, whatever was asked.
    slot.records[0] = Record(x, y, OP_MOVE);
    return 1;
  }
  if (!slot.records) return ERRMSG("AddToList");
  if (!Grow(slot, "AddToList - reallocation")) return 0;
  if (LiesOn(slot.records[slot.count - 1], x, y)) return 1;
  slot.records[slot.count] = Record(x, y, op);
  ++slot.count;
  return 1;
}

int InsertList(int code, int x, int y, int k) {
  SymbolSlot& slot = Slot(code);
  if (slot.count >= kMaxRecords) return ERRMSG("Maximum of 127 records");
  if (k < 0 || k > slot.count - 2) return ERRMSG("InsertList");
  if (!slot.records) return ERRMSG("InsertList");
  if (!Grow(slot, "InsertList - reallocation")) return 0;
  for (int m = slot.count - 1; m >= k + 1; --m) slot.records[m + 1] = slot.records[m];
  ++slot.count;
  // Inserted into a segment, the new point always draws.
  slot.records[k + 1] = Record(x, y, OP_DRAW);
  return 1;
}

int PlotNLine(int code, int k, int style) {
  const SymbolSlot& slot = Slot(code);
  if (k < 0 || k > slot.count - 2) return ERRMSG("PlotNLine");
  if (!slot.records) return ERRMSG("PlotNLine");
  const SymbolRecord& a = slot.records[k];
  const SymbolRecord& b = slot.records[k + 1];
  if (style == kPlotDashed) {
    DrawFrameDashedLine(a.x, a.y, b.x, b.y);
  } else {
    DrawFrameLine(a.x, a.y, b.x, b.y);
  }
  return 1;
}

int NearestLine(int code, int x, int y, int& k) {
  const SymbolSlot& slot = Slot(code);
  if (slot.count < 2) return 0;
  if (!slot.records) return ERRMSG("NearestLine");
  double best = kNoDistance;
  int found = -1;
  for (int m = 1; m < slot.count; ++m) {
    const SymbolRecord& b = slot.records[m];
    if (b.op == OP_MOVE) continue;
    const SymbolRecord& a = slot.records[m - 1];
    // Exact in 64 bits: the squares of grid differences do not fit 16.
    int64_t dx = b.x - a.x;
    int64_t dy = b.y - a.y;
    int64_t length = dx * dx + dy * dy;
    int64_t ax = x - a.x;
    int64_t ay = y - a.y;
    int64_t dot = ax * dx + ay * dy;
    double dist;
    if (length == 0 || dot <= 0) {
      dist = static_cast<double>(ax * ax + ay * ay);
    } else {
      double proj = static_cast<double>(dot) * static_cast<double>(dot) / length;
      if (proj >= length) {
        int64_t bx = x - b.x;
        int64_t by = y - b.y;
        dist = static_cast<double>(bx * bx + by * by);
      } else {
        dist = static_cast<double>(ax * ax + ay * ay) - proj;
      }
    }
    // Strictly less: on a tie the earlier segment stays.
    if (dist < best) {
      best = dist;
      found = m - 1;
    }
  }
  if (found < 0) {
    k = 0;
    return 0;
  }
  k = found;
  return 1;
}

int PrintRecs(int code, int x, int y, int& n) {
  for (int row = kListTop; row <= kListBottom; ++row) {
    PutCells(row, kListColumn, kListWidth, kListAttr, ' ');
  }
  const SymbolSlot& slot = Slot(code);
  if (slot.count <= 0) return 0;
  if (!slot.records) return ERRMSG("PrintRecs");
  n = 0;
  for (int m = 0; m < slot.count && n < kListMost; ++m) {
    if (!LiesOn(slot.records[m], x, y)) continue;
    PrintAt(kListTop + 1 + n, kListColumn, kListAttr, "%4d", m);
    ++n;
  }
  if (n > 0) PutText(kListTop, kListColumn, kListAttr, "Records");
  return 1;
}

int RemFromList(int code, int x, int y) {
  int result;
  int m = FindLastOn(code, x, y, "RemFromList", result);
  if (m < 0) return result;
  SymbolSlot& slot = Slot(code);
  // The array keeps its size; only the count shrinks.
  for (int j = m; j + 1 < slot.count; ++j) slot.records[j] = slot.records[j + 1];
  --slot.count;
  return 1;
}

int ToggleList(int code, int x, int y) {
  int result;
  int m = FindLastOn(code, x, y, "ToggleList", result);
  if (m < 0) return result;
  SymbolRecord& record = Slot(code).records[m];
  if (record.op == OP_DRAW) {
    record.op = OP_MOVE;
  } else if (record.op == OP_MOVE) {
    record.op = OP_DRAW;
  }
  return 1;
}

int MoveAllList(int code, int nx, int ny, int ox, int oy) {
  int result;
  int last = FindLastOn(code, ox, oy, "MoveAllList", result);
  if (last < 0) return result;
  SymbolSlot& slot = Slot(code);
  for (int m = 0; m <= last; ++m) {
    if (!LiesOn(slot.records[m], ox, oy)) continue;
    slot.records[m].x = static_cast<int8_t>(nx);
    slot.records[m].y = static_cast<int8_t>(ny);
  }
  return 1;
}

int MoveList(int code, int nx, int ny, int ox, int oy) {
  int result;
  int m = FindLastOn(code, ox, oy, "MoveList", result);
  if (m < 0) return result;
  SymbolRecord& record = Slot(code).records[m];
  record.x = static_cast<int8_t>(nx);
  record.y = static_cast<int8_t>(ny);
  return 1;
}
