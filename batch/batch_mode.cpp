// Batch mode: with the setting action=o the program optimizes every symbol
// of the input set (with action=p it plans every symbol's pen path instead),
// writes the output set and ends, without menus. Every
// error from here on ends the run with "Fatal error - " and exit code 1.
// Asked to, it also tells the plot figures of the set before and after on
// standard error, once the screen is given back, so that the screen stays as
// it always was.
#include <cstdio>
#include <string>

#include "batch/batch.h"
#include "editor/optimize_all.h"
#include "exchange/exchange.h"
#include "pc/dos.h"
#include "settings/settings.h"
#include "symset/symbol_set.h"
#include "ui/ui.h"

void RunBatch(BatchFigures figures) {
  g_messages.non_interactive = 1;
  if (g_action != 0 && g_action != 1) FATAL("BATCH: Bad action value");
  if (g_symbols.input_name[0] == '\0') FATAL("BATCH:  Missing input symbol file name");
  if (g_symbols.output_name[0] == '\0') FATAL("BATCH:  Missing output symbol file name");
  SetFigures before;
  if (figures != BATCH_FIGURES_NONE) before = FiguresOfSet(GlyphsOfSymbolSet());
  if (g_action == 0) {
    OptimizeAllWithDisplay();
  } else {
    PlanAllWithDisplay();
  }
  SaveSymbolSet(g_symbols.output_name);
  if (figures != BATCH_FIGURES_NONE) {
    SetFigures after = FiguresOfSet(GlyphsOfSymbolSet());
    std::string text =
        figures == BATCH_FIGURES_JSON ? FiguresJson(before, &after) : FiguresTable(before, &after);
    DosShutdownDisplay();
    std::fputs(text.c_str(), stderr);
  }
  FATAL("%s", "");
}
