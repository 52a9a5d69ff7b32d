// Batch mode: with the setting action=o the program optimizes every symbol
// of the input set (with action=p it plans every symbol's pen path instead),
// writes the output set and ends, without menus.
#pragma once

#include <cstdint>

// What a batch run tells on standard error once its output is written (the
// --batch-stats option): nothing, or the plot figures of the set before and
// after, as a table or as JSON.
enum BatchFigures : int16_t { BATCH_FIGURES_NONE, BATCH_FIGURES_TABLE, BATCH_FIGURES_JSON };

// Runs the batch action on the loaded input set, writes the output set,
// tells `figures` and ends the program (through FATAL, also after any
// error).
[[noreturn]] void RunBatch(BatchFigures figures = BATCH_FIGURES_NONE);
