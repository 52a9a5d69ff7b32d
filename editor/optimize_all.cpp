// Optimizing or planning every symbol with the result display.
#include "editor/optimize_all.h"

#include "editor/optimizer.h"
#include "editor/planner.h"
#include "glyph/pen_geometry.h"
#include "screen/text_screen.h"
#include "symset/symbol_set.h"

namespace {

// Rows 6 to 23: `heading`, the grid, and for each code what `step` saved of
// what `measure` counts ("Kept" in co3 where the step gave up and left the
// symbol as it was, "None" where it saved nothing), then the totals.
template <typename Measure, typename Step>
void ShowEachSaving(const char* heading, const char* unit, Measure measure, Step step) {
  SetAttr(co1);
  ScrollWindow(6, 0, 23, 79, 0);
  PrintAt(6, 7, co3, "%s", heading);
  DrawCodeGridLabels();
  int total = 0;
  int saved = 0;
  for (int code = kFirstSymbol; code <= kLastSymbol; ++code) {
    int before = measure(code);
    total += before;
    int result = step(code);
    int after = measure(code);
    int row = CodeGridRow(code), col = CodeGridCol(code) + 6;
    if (result < 0) {
      PrintAt(row, col, co3, "Kept");
    } else if (after == before) {
      PrintAt(row, col, co1, "None");
    } else {
      PrintAt(row, col, co3, "%3d", before - after);
      saved += before - after;
    }
  }
  PrintAt(6, 40, co3, "%d  (out of %d %s)", saved, total, unit);
}

}  // namespace

int CodeGridRow(int code) {
  // Codes run down columns of 16: 47 lands on row 22, and 48 starts again at row 7.
  return 7 + (code - 32) % 16;
}
int CodeGridCol(int code) {
  // Code 65 is 33 past the first, and 33 / 16 = 2 gives column 26.
  return 13 * ((code - 32) / 16);
}

void DrawCodeGridLabels() {
  for (int code = 32; code <= 127; ++code) {
    PrintAt(CodeGridRow(code), CodeGridCol(code), co1, "%3d %c", code, code);
  }
}

void OptimizeAllWithDisplay() {
  ShowEachSaving(
      "Number of Symbol Records Saved:", "records",
      [](int code) { return static_cast<int>(g_symbols.slots[code].count); }, OptimizeSymbol);
}

void PlanAllWithDisplay() {
  PenPlanner planner;
  ShowEachSaving(
      "Number of Pen Lifts Saved:", "lifts",
      [](int code) {
        const SymbolSlot& slot = g_symbols.slots[code];
        return slot.records ? PenPathOf(slot.records, slot.count).lifts : 0;
      },
      [&planner](int code) { return PlanSymbol(code, kLiftsFirst, &planner); });
}
