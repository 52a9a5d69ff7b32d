// Optimizing every symbol with the result display.
#include "editor/optimize_all.h"

#include "editor/optimizer.h"
#include "screen/text_screen.h"
#include "symset/symbol_set.h"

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
  SetAttr(co1);
  ScrollWindow(6, 0, 23, 79, 0);
  PrintAt(6, 7, co3, "Number of Symbol Records Saved:");
  DrawCodeGridLabels();
  int total = 0;
  int saved = 0;
  for (int code = 32; code <= 127; ++code) {
    // Read first, because OptimizeSymbol overwrites the slot's count.
    int before = g_symbols.slots[code].count;
    total += before;
    OptimizeSymbol(code);
    int after = g_symbols.slots[code].count;
    // A symbol left alone for want of records or memory also counts as equal; otherwise each join
    // saves one record, the shared point.
    if (after == before) {
      PrintAt(CodeGridRow(code), CodeGridCol(code) + 6, co1, "None");
    } else {
      PrintAt(CodeGridRow(code), CodeGridCol(code) + 6, co3, "%3d", before - after);
      saved += before - after;
    }
  }
  PrintAt(6, 40, co3, "%d  (out of %d records)", saved, total);
}
