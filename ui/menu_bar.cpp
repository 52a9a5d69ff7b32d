// The one-line menu bar on rows 0 and 1: the bracketed title and the item
// names on row 0, the help of the item under the pointer on row 1. Arrows
// move the pointer, a first letter jumps to an item and chooses it, Enter
// chooses, Esc backs out.
#include <cstring>

#include "screen/keyboard.h"
#include "screen/text_screen.h"
#include "ui/ui.h"

namespace {

void ShowPointer(const MenuItem& item, int start) {
  PutCells(1, 0, 80, co3, ' ');
  PrintAt(1, 0, co3, "%s", item.help);
  PrintAt(0, start + item.column, co2, "%s", item.name);
}

// The item after `current` (wrapping) whose name begins with `key`; the
// current item is tried last. -1 when none does.
int FindByLetter(const MenuItem* items, int current, int count, int key) {
  if (key >= 'a' && key <= 'z') key -= 'a' - 'A';
  for (int step = 1; step <= count + 1; ++step) {
    int index = (current + step) % count;
    if (static_cast<unsigned char>(items[index].name[0]) == key) return index;
  }
  return -1;
}

// The item whose name a click on row 0 at `col` falls on; -1 for none.
int ItemAt(const MenuItem* items, int count, int start, int row, int col) {
  if (row != 0) return -1;
  for (int i = 0; i < count; ++i) {
    int first = start + items[i].column;
    int length = static_cast<int>(std::strlen(items[i].name));
    if (col >= first && col < first + length) return i;
  }
  return -1;
}

}  // namespace

int MENUBAR(const MenuItem* items, int current, int count, const char* title) {
  HideCursor();
  PutCells(0, 0, 160, co1, ' ');
  int start = 0;
  if (title && title[0]) {
    PrintAt(0, 0, co3, "[%s]", title);
    start = static_cast<int>(std::strlen(title)) + 4;
  }
  for (int i = 0; i < count; ++i) PrintAt(0, start + items[i].column, co1, "%s", items[i].name);

  bool by_letter = false;
  for (;;) {
    ShowPointer(items[current], start);
    if (by_letter) return current;
    int next = current;
    for (;;) {
      int key = GetKeyOrClick();
      if (key == KEY_MOUSE) {
        // A click on an item chooses it, as its first letter does;
        // anywhere else it does nothing.
        int row, col;
        if (!MousePressAt(col, row, true)) continue;
        next = ItemAt(items, count, start, row, col);
        if (next < 0) continue;
        by_letter = true;
        break;
      }
      if (key == KEY_DOWN || key == KEY_RIGHT) {
        next = current + 1 < count ? current + 1 : 0;
      } else if (key == KEY_UP || key == KEY_LEFT) {
        next = current > 0 ? current - 1 : count - 1;
      } else if (key == KEY_ENTER) {
        return current;
      } else if (key == KEY_ESC) {
        return -1;
      } else {
        next = FindByLetter(items, current, count, key);
        if (next < 0) {
          Beep();
          continue;
        }
        by_letter = true;
      }
      break;
    }
    PrintAt(0, start + items[current].column, co1, "%s", items[current].name);
    current = next;
  }
}
