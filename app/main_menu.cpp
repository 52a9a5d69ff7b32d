// The main screen's banner, the main menu bar's items and the question that
// ends the program.
#include "app/main_menu.h"

#include "screen/keyboard.h"
#include "screen/text_screen.h"
#include "symset/symbol_set.h"
#include "ui/ui.h"

// Holds the main menu bar's contents, draws the opening banner and asks before the program ends. A
// row's position is the item number RunMainMenuItem switches on, so the rows can't be reordered
// alone. Each column is the previous one plus its name's length and a space: Alter at 6 gives 6 +
// 5 + 1 = 12 for Copy.
const MenuItem kMainMenu[kMainMenuItems] = {
    {0, "Input", "Specify a symbol set to input"},
    {6, "Alter", "Specify a symbol to alter or create"},
    {12, "Copy", "Copy one symbol to another"},
    {17, "Delete", "Delete a symbol"},
    {24, "Xtract", "Extract a symbol from another symbol set"},
    {31, "Save", "Save the symbol set"},
    {36, "View", "View all symbols"},
    {41, "Optimize", "Optimize a character.  Link chains together for plotter optimization."},
    {50, "Environ", "Specify data path, screen type, screen colors"},
};

void ShowBanner() {
  SetAttr(co1);
  ScrollWindow(4, 0, 23, 79, 0);
  DrawBox(9, 19, 15, 61, 2);
  PrintAt(11, 28, co3, "GLYMORPH   Version 4.05");
  PrintAt(13, 21, co3, "Symbol set editor for screens & plotters");
}

int ConfirmExit() {
  static OptionChoice exit_choice;
  static OptionRecord exit_form[] = {
      {0, 16, 4, 4, "oNo Yes", &exit_choice, 0, 1, "Exit GLYMORPH?"},
  };
  exit_choice.index = 1;
  // A set with changes since its last load or save says so, one row lower.
  bool changed = SymbolSetModified() != 0;
  int bottom = changed ? 7 : 6;
  int current = -1;
  for (;;) {
    if (current < 0 && changed) g_form.note = "Changes not saved";
    current = FORM(exit_form, current, 1, 4, 0, bottom, 22);
    if (current == -1) break;
    GO(exit_form, current, 4, 0);
  }
  return g_form.accepted == 1 && exit_choice.index == 1;
}
