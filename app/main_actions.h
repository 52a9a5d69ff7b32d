// What the main menu's items do: their forms, the status panel under the bar
// and the display of optimizing every symbol.
#pragma once

#include <cstdint>

// The action variables, kept between uses so that each form shows the last
// value.
struct ActionState {
  int16_t alter_code;
  int16_t delete_code;
  int16_t copy_from, copy_to;
  int16_t extract_from, extract_to;
  int16_t optimize_code;
};
extern ActionState g_actions;
void ResetActions();

// Runs main menu item `item` (0 Input .. 8 Environ).
void RunMainMenuItem(int item);

// The input and output names, the count of current symbols and the grid of
// the 96 codes with their record counts, on rows 3 to 23.
void DrawStatusPanel();
