// The View screen (the symbols 32 to a page, paged with + and -), the
// overview page it draws, the enlarged view of one symbol in its frame, and
// the entering and leaving of a graphics screen that the View and Alter
// screens share.
#pragma once

// Saves the cursor and the text screen, routes messages to the graphics
// screen, starts the graphics mode and turns BIOS text output on. 0 (after
// the memory report) when the screen cannot be saved; nothing is changed
// then.
int EnterGraphicsScreen();
// Back to the text mode, messages and BIOS choice as before, the text screen
// and the cursor restored.
void LeaveGraphicsScreen();

// Runs the View screen from the page whose first code is `first` (32, 64 or
// 96). 0 when the text screen could not be saved, else 1.
int ViewSymbols(int first);
// Draws the 32 symbols from `first` with their width boxes and row labels on
// a freshly started graphics screen. 1.
int ShowSymbolPage(int first);
// Draws symbol `code` enlarged in its frame; the frame's data window,
// columns and rows must hold its SymbolExtent. 1 when the drawing completed;
// 0 when a key cut it short, with "+", "=" or PgDn having stepped the code
// up and "-" or PgUp down (within 32..127).
// With `guides`, the baseline, the cap line and the cell's widths are
// drawn under the symbol (the Alter screen's setting "guides").
int ShowSymbolLarge(int& code, bool guides = false);
