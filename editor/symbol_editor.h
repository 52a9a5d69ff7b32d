// The Alter screen: one symbol at a time drawn enlarged in its frame and
// edited with a cross-hair cursor on the data grid. Every change goes at
// once into the symbol set through the record list operations; the figures
// are drawn in exclusive-or mode, so drawing one again removes it.
#pragma once

#include <cstdint>

// The state of the editor while one symbol is being edited.
struct EditorState {
  int16_t cursor_x, cursor_y;  // the cursor's data point, within -127..127
  int16_t origin_x, origin_y;  // the frame's lower left corner when editing began
  int16_t move_mode;           // 0 idle, 1 a move pending, 2 the pending move cancelled
  int16_t move_x, move_y;      // the cursor point when the move began
  int16_t insert_mode;         // 0 idle, 1 an insertion pending, 2 cancelled
  int16_t insert_k;            // the segment found when the insertion began
  int16_t listing;             // 1: the records on the cursor are listed before each key
  int16_t move_all;            // 1: the pending move is G's, of every record on the point
};
extern EditorState g_editor;

// Runs the Alter screen from symbol `code` (32..127) until the user leaves
// it; `code` is then the last symbol shown. 0 when the text screen could not
// be saved (nothing shown), else 1.
int RunAlterScreen(int& code);
// The key loop for one symbol on the enlarged view. On return `code` is
// unchanged to leave the screen, another code to show that symbol, or the
// negated code to redraw this one (after a width change).
void EditSymbol(int& code);
// The W command: the two width prompts. 1 after both, or 27 when Esc
// abandoned them.
int EditWidths(int code);
// "X=%2d Y=%2d " at column 4 of the bottom text row.
void ShowCursorPosition(int x, int y);
// The code and the list of commands on the bottom text row.
void ShowCommandLine(int code);
