// Batch mode: with the setting action=o the program optimizes every symbol
// of the input set, writes the output set and ends, without menus. Every
// error from here on ends the run with "Fatal error - " and exit code 1.
#include "editor/optimize_all.h"
#include "settings/settings.h"
#include "symset/symbol_set.h"
#include "ui/ui.h"

void RunBatch() {
  g_messages.non_interactive = 1;
  if (g_action != 0) FATAL("BATCH: Bad action value");
  if (g_symbols.input_name[0] == '\0') FATAL("BATCH:  Missing input symbol file name");
  if (g_symbols.output_name[0] == '\0') FATAL("BATCH:  Missing output symbol file name");
  OptimizeAllWithDisplay();
  SaveSymbolSet(g_symbols.output_name);
  FATAL("%s", "");
}
