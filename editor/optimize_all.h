// Optimizing or planning every symbol of the set, with the display that
// shows, for each code, how many records or pen lifts it saved (the
// Optimize item's "All" and the batch runs).
#pragma once

// Where code k (32..127) stands in the grid of codes under the menu bar:
// 16 rows from row 7, 6 columns 13 apart.
int CodeGridRow(int code);
int CodeGridCol(int code);
// "%3d %c" with each code and its character, in co1.
void DrawCodeGridLabels();

// Rows 6 to 23: "Number of Symbol Records Saved:", the grid, "None" or the
// records each symbol saved, and the totals.
void OptimizeAllWithDisplay();

// The planner's step of the batch run, with the same display: the pen lifts
// each symbol saved ("None" when it saved none; "Kept" in co3 where its plan
// failed the check and the symbol was left as it was) and the totals.
void PlanAllWithDisplay();
