// The 80 x 25 text screen: cells, attributes, text, frames, cursor and video
// mode, with two back ends (direct stores into video memory, or the video
// BIOS, chosen at every call by the BIOS flag), the snow wait of a CGA, the
// fixed layout of the main screen, and the pop-up windows and saved screens
// laid over it.
#pragma once

#include <cstdint>

// Screen state, one instance.
struct ScreenState {
  uint16_t video_segment;       // 0xB800, or 0xB000 for monochrome
  int16_t text_mode;            // BIOS mode of the text screens: 7, 2 or 3
  int16_t startup_mode;         // BIOS mode found at start-up, put back at exit
  uint16_t current_attr;        // attribute of the operations that take none (low byte)
  int16_t snow;                 // setting snow__: wait for the retrace on each store
  int16_t bios;                 // setting bios__: write through the video BIOS
  uint16_t saved_cursor_shape;  // SaveCursor: start line high, end line low
  uint16_t saved_cursor_pos;    // SaveCursor: row high, column low
};
extern ScreenState g_screen;

// The colour roles; settings co1, co2 and co3.
extern int16_t co1;
extern int16_t co2;
extern int16_t co3;

// Puts the screen state, the colour roles and the window stack back as at
// start-up (before display detection). For tests and the start of a run.
void ResetTextScreen();

int GetVideoMode();
void SetVideoMode(int mode);
int IsMonoMode();
void SetAttr(int attr);
void ClearScreen();
void ScrollWindow(int top, int left, int bottom, int right, int lines);
void PutCells(int row, int col, int count, int attr, int ch);
void SetCellAttrs(int row, int col, int attr, int count);
void PutText(int row, int col, int attr, const char* text);
void PutTextColors(int row, int col, const char* text, int color1, int color2, int color3);
void PrintAt(int row, int col, int attr, const char* format, ...)
    __attribute__((format(printf, 4, 5)));
void DrawBox(int top, int left, int bottom, int right, int style);
void SetCursor(int row, int col);
void HideCursor();
void NormalCursor();
void InsertCursor();
void SaveCursor();
void RestoreCursor();
void ScreenSetUp();
void HotKeyBar();

// Pop-up windows and saved screens.
void CopyRegion(int top, int left, int bottom, int right, uint8_t* buffer, int direction);
int OpenWindow(int top, int left, int bottom, int right);
int CloseWindow();
void DrawWindow(int top, int left, int bottom, int right);
void DisplayOff();
void DisplayOn();
int SAVESCREEN();
void RESTORESCREEN();
int OPENSTAT();
void SHOWSTAT(const char* text);
int CLOSESTAT();
// The next OpenWindow keeps its record in `buffer` (at least 16 + the
// window's cells x 2 bytes) instead of allocating; null clears it. Set only
// around the message window's OpenWindow.
void SetWindowPresetBuffer(uint8_t* buffer);
// The number of windows open now (0 when none).
int OpenWindowCount();
