// The record list operations: the only way the symbol editor changes a
// symbol. Each works on the slot of one character code in the current set,
// addresses records by index or by the grid point they lie on, keeps the
// count and the record array consistent and holds the 127-record limit.
// Misuse is reported with the routine's own name as the whole message.
#pragma once

// How PlotNLine draws its segment.
enum PlotNLineStyle : int {
  kPlotSolid = 0,
  kPlotDashed = 1,
};

// 1 (after reporting "Maximum of 127 records") when the symbol is full.
int IsSymbolFull(int code);
// 1 and the last record's point; 0 and (dx, dy) when there is no record.
int LastRecordPoint(int code, int& x, int& y, int dx, int dy);
// Appends (x, y, op); the first record of a symbol is always a move, and a
// repeat of the last point adds nothing. 1 when done, 0 after a report.
int AddToList(int code, int x, int y, int op);
// Inserts a draw record (x, y) at index k + 1, between records k and k + 1.
int InsertList(int code, int x, int y, int k);
// Draws the segment from record k to record k + 1 in the current pen and
// drawing mode, solid or dashed with the frame's dash length.
int PlotNLine(int code, int k, int style);
// 1 and the index of the first record of the drawn segment nearest to
// (x, y); 0 when there is none (k = 0 then, or k untouched when the symbol
// has fewer than two records).
int NearestLine(int code, int x, int y, int& k);
// Lists the indexes of up to 16 records on (x, y) in text columns 70 to 79
// of the graphics screen; n = the number listed. 0 when there are no records.
int PrintRecs(int code, int x, int y, int& n);
// Remove, toggle or move the last record on a point; a beep when none lies
// there. 1, or 0 after the missing-array report.
int RemFromList(int code, int x, int y);
int ToggleList(int code, int x, int y);
int MoveList(int code, int nx, int ny, int ox, int oy);
// Moves every record on (ox, oy) to (nx, ny), so that strokes meeting there
// stay joined; a beep when none lies there. 1, or 0 after the
// missing-array report.
int MoveAllList(int code, int nx, int ny, int ox, int oy);
