// The main menu's actions. Each one sets its help context, runs its option
// form, edits the answer the user typed on with the editor of its type, and
// carries out the action only when the form was accepted; values edited
// before an Esc or F3 stay changed.
#include "app/main_actions.h"

#include <cstdio>
#include <cstring>

#include "app/environ.h"
#include "editor/optimize_all.h"
#include "editor/optimizer.h"
#include "editor/symbol_editor.h"
#include "editor/view.h"
#include "names/file_names.h"
#include "screen/keyboard.h"
#include "screen/text_screen.h"
#include "symset/symbol_set.h"
#include "ui/ui.h"

ActionState g_actions;

namespace {

constexpr const char* kSymbolCodeSpec = "i>31<128";

OptionChoice g_optimize_choice;

OptionRecord g_input_form[] = {
    {0, 26, 34, 80, "s", g_symbols.input_name, 0, 1, "Input symbol set [.SYM]:"},
};
OptionRecord g_save_form[] = {
    {0, 27, 33, 80, "s", g_symbols.output_name, 0, 1, "Output symbol set [.SYM]:"},
};
OptionRecord g_alter_form[] = {
    {0, 28, 4, 4, "i%d", &g_actions.alter_code, 0, 1, "Number of symbol to alter:"},
};
OptionRecord g_delete_form[] = {
    {0, 29, 4, 4, "i%d", &g_actions.delete_code, 0, 1, "Number of symbol to delete:"},
};
OptionRecord g_copy_form[] = {
    {0, 32, 4, 4, "i%d", &g_actions.copy_from, 0, 1, "Number of symbol to copy from:"},
    {1, 32, 4, 4, "i%d", &g_actions.copy_to, 1, 3, "Number of symbol to copy to:"},
};
OptionRecord g_xtract_form[] = {
    {0, 31, 33, 80, "s", g_symbols.extraction_name, 0, 1, "Extraction symbol set [.SYM]:"},
    {1, 31, 4, 4, "i%d", &g_actions.extract_from, 1, 2, "Number of symbol to extract:"},
    {2, 31, 4, 4, "i%d", &g_actions.extract_to, 2, 1, "Number of symbol destination:"},
};
OptionRecord g_optimize_form[] = {
    {0, 43, 4, 4, "oAll %i%d", &g_optimize_choice, 0, 1,
     "Number of symbol to optimize (All,Value):"},
};

struct FormWindow {
  int top, left, bottom, right;
};

// A set name typed into a form gets the default extension before it is kept.
void EditSetName(OptionRecord* records, int index, const FormWindow& w) {
  GS(records, index, w.top, w.left);
  // The answer may be longer than a set name: it is cut to the name's room.
  char name[kSetNameSize];
  size_t length = strnlen(g_form.answer, sizeof name - 1);
  std::memcpy(name, g_form.answer, length);
  name[length] = '\0';
  AddDefaultExtension(name, ".SYM", sizeof name);
  std::memcpy(records[index].variable, name, sizeof name);
}

// A symbol code is kept only when it is one of 32..127.
void EditSymbolCode(OptionRecord* records, int index, const FormWindow& w) {
  int value = GETINT(records, index, w.top, w.left);
  if (CHKLIM(kSymbolCodeSpec, value)) *static_cast<int16_t*>(records[index].variable) = value;
}

void EditOptimizeChoice(OptionRecord* records, int index, const FormWindow& w) {
  int16_t before = g_actions.optimize_code;
  GO(records, index, w.top, w.left);
  if (g_optimize_choice.index == 1 && !CHKLIM(kSymbolCodeSpec, g_actions.optimize_code)) {
    g_actions.optimize_code = before;
  }
}

// The calling pattern of every dialog: 1 when the form was accepted.
int RunForm(OptionRecord* records, int count, const FormWindow& w, int help_context) {
  int current = -1;
  for (;;) {
    g_help_context = static_cast<int16_t>(help_context);
    current = FORM(records, current, count, w.top, w.left, w.bottom, w.right);
    if (current == -1) break;
    switch (records[current].format[0]) {
      case 's':
        EditSetName(records, current, w);
        break;
      case 'i':
        EditSymbolCode(records, current, w);
        break;
      case 'o':
        EditOptimizeChoice(records, current, w);
        break;
      default:
        break;
    }
  }
  return g_form.accepted == 1;
}

}  // namespace

void ResetActions() {
  g_actions = ActionState{65, 32, 32, 32, 32, 32, 65};
  g_optimize_choice = OptionChoice{1, &g_actions.optimize_code};
}

void DrawStatusPanel() {
  SetAttr(co1);
  ScrollWindow(3, 0, 23, 79, 0);
  PrintAt(3, 9, co1, "Input symbol set: ");
  PrintAt(3, 27, co3, "%s", g_symbols.input_name);
  PrintAt(4, 0, co1, "Number of Current Symbols: ");
  PrintAt(4, 27, co3, "%d", g_symbols.current_symbols);
  PrintAt(5, 8, co1, "Output symbol set: ");
  PrintAt(5, 27, co3, "%s", g_symbols.output_name);
  DrawCodeGridLabels();
  int count = 0;
  for (int code = 32; code <= 127; ++code) {
    const SymbolSlot& slot = g_symbols.slots[code];
    if (slot.code == 0) continue;
    PrintAt(CodeGridRow(code), CodeGridCol(code) + 6, co3, "%3d", slot.count);
    ++count;
  }
  // The count written first may have more digits than the new one.
  char before[8];
  int stale = std::snprintf(before, sizeof before, "%d", g_symbols.current_symbols);
  PutCells(4, 27, stale, co1, ' ');
  g_symbols.current_symbols = static_cast<int16_t>(count);
  PrintAt(4, 27, co3, "%d", count);
}

void RunMainMenuItem(int item) {
  switch (item) {
    case 0:
      if (RunForm(g_input_form, 1, {15, 0, 17, 62}, 2)) {
        DeleteAllSymbols();
        OPENSYM(g_symbols.input_name);
      }
      break;
    case 1:
      if (RunForm(g_alter_form, 1, {3, 0, 5, 34}, 3)) {
        // The screen may step to other symbols; the last one shown stays.
        int code = g_actions.alter_code;
        RunAlterScreen(code);
        g_actions.alter_code = static_cast<int16_t>(code);
      }
      break;
    case 2:
      if (RunForm(g_copy_form, 2, {3, 0, 6, 38}, 14))
        COPYSYM(g_actions.copy_from, g_actions.copy_to);
      break;
    case 3:
      if (RunForm(g_delete_form, 1, {3, 0, 5, 35}, 15)) DeleteSymbol(g_actions.delete_code);
      break;
    case 4:
      if (RunForm(g_xtract_form, 3, {2, 0, 6, 66}, 16)) {
        EXTRACT(g_symbols.extraction_name, g_actions.extract_from, g_actions.extract_to);
      }
      break;
    case 5:
      if (RunForm(g_save_form, 1, {15, 0, 17, 62}, 17)) SaveSymbolSet(g_symbols.output_name);
      break;
    case 7:
      if (!RunForm(g_optimize_form, 1, {3, 0, 5, 49}, 19)) break;
      if (g_optimize_choice.index == 0) {
        OptimizeAllWithDisplay();
        PrintAt(4, 50, co3, "Press any key to continue");
        ReadKey();
      } else {
        OptimizeSymbol(g_actions.optimize_code);
      }
      break;
    case 6:
      ViewSymbols(32);
      break;
    case 8:
      RunEnviron();
      break;
    default:
      // There are no other items.
      break;
  }
}
