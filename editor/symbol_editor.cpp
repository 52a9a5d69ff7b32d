// The Alter screen and its editor: the symbol drawn enlarged in its frame, a
// cross-hair cursor moved on the data grid with the arrow keys, and the
// letter commands that start and draw strokes, remove, toggle and move
// points, insert a point into a drawn segment, change the widths and list
// the records under the cursor; "+" and "-" step to the next or previous
// symbol. Everything is drawn in exclusive-or mode, so a figure is removed
// by drawing it once more; the command line, prompts and the listing go on
// the graphics screen's bottom text row through the BIOS.
#include "editor/symbol_editor.h"

#include <cmath>
#include <vector>

#include "editor/frame.h"
#include "editor/record_list.h"
#include "editor/view.h"
#include "graphics/graphics.h"
#include "screen/keyboard.h"
#include "screen/text_screen.h"
#include "symset/symbol_set.h"

EditorState g_editor;

namespace {

constexpr int kCursorLimit = 127;
constexpr int kTextAttr = 7;
constexpr int kRowCells = 80;
constexpr int kPromptColumn = 15;
constexpr int kPositionColumn = 4;
constexpr int kPositionCells = 10;
constexpr int kHighlightColour = 12;
// The widths typed at the W prompts: at most 15 characters, echoed from
// column 50 on.
constexpr int kWidthTextMost = 15;
constexpr int kWidthEchoColumn = 50;
// Ctrl with an arrow steps this many units.
constexpr int kFastStep = 5;
// The changes kept while the Alter screen is open, the oldest given up
// beyond this.
constexpr size_t kMostChanges = 4096;

// One change of the Alter screen: a symbol before and after it.
struct Change {
  int code;
  SlotCopy before, after;
};
struct History {
  std::vector<Change> undo, redo;
};
History g_history;

void RecordChange(int code, const SlotCopy& before) {
  SlotCopy after = CopyOfSlot(code);
  if (after == before) return;
  if (g_history.undo.size() == kMostChanges) g_history.undo.erase(g_history.undo.begin());
  g_history.undo.push_back(Change{code, before, std::move(after)});
  // A new change ends what could be redone.
  g_history.redo.clear();
}

int TextRow() {
  return g_graphics.GraphicsTextRow;
}

void BlankTextRow() {
  PutCells(TextRow(), 0, kRowCells, kTextAttr, ' ');
}

// Draws the cross at the cursor, or removes it when it is shown.
void ToggleCross() {
  DrawCursorCross(static_cast<int16_t>(g_editor.cursor_x - g_editor.origin_x),
                  static_cast<int16_t>(g_editor.cursor_y - g_editor.origin_y));
}

// Removes the cross and ends exclusive-or drawing, as every way out does.
void LeaveEditor() {
  ToggleCross();
  g_graphics.XorMode = 0;
}

bool AtCursor(int x, int y) {
  return x == g_editor.cursor_x && y == g_editor.cursor_y;
}

bool HeaderOnly(int code) {
  const SymbolSlot& slot = g_symbols.slots[code & 127];
  return slot.count > 0 && !slot.records;
}

void StartStroke(int code) {
  if (IsSymbolFull(code)) return;
  // A slot without its records has nothing to draw from; AddToList says so.
  if (HeaderOnly(code)) {
    AddToList(code, g_editor.cursor_x, g_editor.cursor_y, OP_MOVE);
    return;
  }
  int x, y;
  if (LastRecordPoint(code, x, y, 0, 0) && AtCursor(x, y)) return;
  DrawPointMarker(g_editor.cursor_x, g_editor.cursor_y);
  AddToList(code, g_editor.cursor_x, g_editor.cursor_y, OP_MOVE);
}

void DrawStroke(int code) {
  if (IsSymbolFull(code)) return;
  if (HeaderOnly(code)) {
    AddToList(code, g_editor.cursor_x, g_editor.cursor_y, OP_DRAW);
    return;
  }
  int x, y;
  if (!LastRecordPoint(code, x, y, 0, 0)) {
    StartStroke(code);
    return;
  }
  if (AtCursor(x, y)) return;
  DrawPointMarker(g_editor.cursor_x, g_editor.cursor_y);
  // From the last point, whether it moves or draws.
  DrawFrameLine(x, y, g_editor.cursor_x, g_editor.cursor_y);
  AddToList(code, g_editor.cursor_x, g_editor.cursor_y, OP_DRAW);
}

// The picture is removed, the records changed and the picture drawn anew.
void RedrawAround(int code, int (*change)(int code, int x, int y)) {
  DrawSymbolWithMarkers(code);
  change(code, g_editor.cursor_x, g_editor.cursor_y);
  DrawSymbolWithMarkers(code);
}

void BackToCommandLine(int code) {
  ShowCommandLine(code);
  ShowCursorPosition(g_editor.cursor_x, g_editor.cursor_y);
}

// M moves the last record on a point, G every record on it.
void MovePoint(int code, bool all) {
  if (g_editor.move_mode == 0) {
    BlankTextRow();
    PrintAt(TextRow(), kPromptColumn, kTextAttr,
            all ? "Moving all at %2d,%2d - hit G at new location, hit Enter to cancel"
                : "Moving %2d,%2d - hit M at new location, hit Enter to cancel",
            g_editor.cursor_x, g_editor.cursor_y);
    g_editor.move_x = g_editor.cursor_x;
    g_editor.move_y = g_editor.cursor_y;
    g_editor.move_mode = 1;
    g_editor.move_all = all ? 1 : 0;
    return;
  }
  if (g_editor.move_mode == 1) {
    DrawSymbolWithMarkers(code);
    (g_editor.move_all ? MoveAllList : MoveList)(code, g_editor.cursor_x, g_editor.cursor_y,
                                                 g_editor.move_x, g_editor.move_y);
    DrawSymbolWithMarkers(code);
  }
  BackToCommandLine(code);
  g_editor.move_mode = 0;
  g_editor.move_all = 0;
}

void InsertPoint(int code) {
  if (IsSymbolFull(code)) return;
  if (g_editor.insert_mode == 0) {
    int k = 0;
    if (!NearestLine(code, g_editor.cursor_x, g_editor.cursor_y, k)) {
      Beep();
      return;
    }
    g_editor.insert_k = static_cast<int16_t>(k);
    // The solid segment goes and its dashed highlight takes its place.
    PlotNLine(code, k, kPlotSolid);
    SetPen(kHighlightColour);
    PlotNLine(code, k, kPlotDashed);
    SetPen(kSymbolColour);
    BlankTextRow();
    PrintAt(TextRow(), kPromptColumn, kTextAttr,
            "Inserting new point #%d - hit Enter to cancel, I to Insert", k + 1);
    g_editor.insert_mode = 1;
    return;
  }
  SetPen(kHighlightColour);
  PlotNLine(code, g_editor.insert_k, kPlotDashed);
  SetPen(kSymbolColour);
  PlotNLine(code, g_editor.insert_k, kPlotSolid);
  if (g_editor.insert_mode == 1) {
    DrawSymbolWithMarkers(code);
    InsertList(code, g_editor.cursor_x, g_editor.cursor_y, g_editor.insert_k);
    DrawSymbolWithMarkers(code);
  }
  BackToCommandLine(code);
  g_editor.insert_mode = 0;
}

// One width prompt's text: digits and "-" typed at column 50 on. 1 after
// Enter with the text in `text`, 27 after Esc.
int ReadWidthText(char (&text)[kWidthTextMost + 1]) {
  int length = 0;
  text[0] = '\0';
  for (;;) {
    int key = ReadKey();
    if (key == KEY_ESC) return KEY_ESC;
    if (key == KEY_ENTER) return 1;
    if (key == KEY_BACKSPACE) {
      if (length == 0) {
        Beep();
        continue;
      }
      --length;
      text[length] = '\0';
      PutCells(TextRow(), kWidthEchoColumn + length, 1, kTextAttr, ' ');
      continue;
    }
    if (((key >= '0' && key <= '9') || key == '-') && length < kWidthTextMost) {
      PutCells(TextRow(), kWidthEchoColumn + length, 1, kTextAttr, key);
      text[length++] = static_cast<char>(key);
      text[length] = '\0';
      continue;
    }
    Beep();
  }
}

// The text read as "%d" reads it: an optional minus and at least one digit,
// up to the first other character. Only the low 8 bits are kept, and those
// come out the same however wide the integer the number wraps in.
bool ReadWidthValue(const char* text, int8_t& width) {
  bool negative = *text == '-';
  if (negative) ++text;
  if (*text < '0' || *text > '9') return false;
  uint8_t low = 0;
  for (; *text >= '0' && *text <= '9'; ++text) {
    low = static_cast<uint8_t>(low * 10 + (*text - '0'));
  }
  if (negative) low = static_cast<uint8_t>(-low);
  width = static_cast<int8_t>(low);
  return true;
}

// One prompt: its text with both widths at column 15, then the answer.
int AskWidth(const char* format, int8_t& width, const SymbolSlot& slot) {
  BlankTextRow();
  PrintAt(TextRow(), kPromptColumn, kTextAttr, format, slot.left, slot.right);
  char text[kWidthTextMost + 1];
  if (ReadWidthText(text) == KEY_ESC) return KEY_ESC;
  ReadWidthValue(text, width);
  return 1;
}

// The keys that move the cursor, in any mode: the arrows, Ctrl with them,
// Home and a click.
bool MovesCursor(int key) {
  switch (key) {
    case KEY_UP:
    case KEY_DOWN:
    case KEY_LEFT:
    case KEY_RIGHT:
    case KEY_CTRL_UP:
    case KEY_CTRL_DOWN:
    case KEY_CTRL_LEFT:
    case KEY_CTRL_RIGHT:
    case KEY_HOME:
    case KEY_MOUSE:
      return true;
    default:
      return false;
  }
}

int16_t Clamped(int value, int low, int high) {
  return static_cast<int16_t>(value < low ? low : value > high ? high : value);
}

// The grid point nearest the pixel (column, row), held on the frame: the
// inverse of the cross's place (DrawCursorCross).
void PointAtPixel(int column, int row, int& x, int& y) {
  double i = (column + g_plot.OffsetX) / (g_frame.unit_x * g_plot.PixelsPerInchX);
  double j = (g_plot.OffsetY - row) / (g_frame.unit_y * g_plot.PixelsPerInchY);
  int last_i = g_frame.columns - 1, last_j = g_frame.rows - 1;
  x = g_editor.origin_x + Clamped(static_cast<int>(std::lround(i)), 0, last_i);
  y = g_editor.origin_y + Clamped(static_cast<int>(std::lround(j)), 0, last_j);
}

void StepCursor(int key) {
  EditorState& e = g_editor;
  int x = e.cursor_x, y = e.cursor_y;
  switch (key) {
    case KEY_UP:
      ++y;
      break;
    case KEY_DOWN:
      --y;
      break;
    case KEY_LEFT:
      --x;
      break;
    case KEY_RIGHT:
      ++x;
      break;
    case KEY_CTRL_UP:
      y += kFastStep;
      break;
    case KEY_CTRL_DOWN:
      y -= kFastStep;
      break;
    case KEY_CTRL_LEFT:
      x -= kFastStep;
      break;
    case KEY_CTRL_RIGHT:
      x += kFastStep;
      break;
    case KEY_HOME:
      x = y = 0;
      break;
    case KEY_MOUSE: {
      int column, row;
      if (MousePressAt(column, row, false)) PointAtPixel(column, row, x, y);
      break;
    }
    default:
      break;
  }
  e.cursor_x = Clamped(x, -kCursorLimit, kCursorLimit);
  e.cursor_y = Clamped(y, -kCursorLimit, kCursorLimit);
}

// How a key left the editor: on with the next key, or out with `code` as
// EditSymbol returns it.
enum Outcome { kGoOn, kLeave };

// Ctrl-Z and Ctrl-Y: the last change undone, or the last undone made
// again. A change to this symbol's records is drawn as R draws one (the
// picture removed, the records changed, the picture drawn); one of its
// widths redraws its frame, as W does; one of another symbol shows that
// symbol. A beep when there is nothing to take.
Outcome StepHistory(int& code, bool undo) {
  std::vector<Change>& from = undo ? g_history.undo : g_history.redo;
  std::vector<Change>& to = undo ? g_history.redo : g_history.undo;
  if (from.empty()) {
    Beep();
    return kGoOn;
  }
  Change change = std::move(from.back());
  from.pop_back();
  const SlotCopy& state = undo ? change.before : change.after;
  bool here = change.code == code;
  bool widths =
      change.before.left != change.after.left || change.before.right != change.after.right;
  if (here && !widths) DrawSymbolWithMarkers(code);
  int put = PutSlot(change.code, state);
  if (here && !widths) DrawSymbolWithMarkers(code);
  if (!put) {
    from.push_back(std::move(change));
    return kGoOn;
  }
  int shown = change.code;
  to.push_back(std::move(change));
  if (here && !widths) return kGoOn;
  LeaveEditor();
  // Negated: the same symbol drawn again in its new frame.
  code = here ? -code : shown;
  return kLeave;
}

// Carries out one key (upper case, pending commands already turned into
// their cancel) as the table of keys has it.
Outcome CarryOut(int key, int& code) {
  EditorState& e = g_editor;
  switch (key) {
    case KEY_ENTER:
      return kGoOn;
    case KEY_ESC:
      LeaveEditor();
      return kLeave;
    case '+':
    case '=':
    case KEY_PGDN:
      LeaveEditor();
      if (code < kLastSymbol) ++code;
      return kLeave;
    case '-':
    case KEY_PGUP:
      LeaveEditor();
      if (code > kFirstSymbol) --code;
      return kLeave;
    case 'Q':
      e.listing = !e.listing;
      return kGoOn;
    case KEY_CTRL_Z:
    case KEY_CTRL_Y:
      return StepHistory(code, key == KEY_CTRL_Z);
    default:
      break;
  }
  // The keys that may change the symbol: each change is kept for undo.
  SlotCopy before = CopyOfSlot(code);
  switch (key) {
    case 'S':
      StartStroke(code);
      break;
    case 'D':
      DrawStroke(code);
      break;
    case 'R':
      RedrawAround(code, RemFromList);
      break;
    case 'T':
      RedrawAround(code, ToggleList);
      break;
    case 'M':
    case 'G':
      MovePoint(code, key == 'G');
      break;
    case 'I':
      InsertPoint(code);
      break;
    case 'W':
      EditWidths(code);
      RecordChange(code, before);
      LeaveEditor();
      // Negated: the same symbol is drawn again in its new frame.
      code = -code;
      return kLeave;
    default:
      Beep();
      return kGoOn;
  }
  RecordChange(code, before);
  return kGoOn;
}

}  // namespace

void ShowCursorPosition(int x, int y) {
  PutCells(TextRow(), kPositionColumn, kPositionCells, kTextAttr, ' ');
  PrintAt(TextRow(), kPositionColumn, kTextAttr, "X=%2d Y=%2d ", x, y);
}

void ShowCommandLine(int code) {
  BlankTextRow();
  PrintAt(TextRow(), 0, kTextAttr,
          "%3d              Start Draw Remove Toggle Move Width Insert + - Esc=Exit", code);
}

int EditWidths(int code) {
  SymbolSlot& slot = g_symbols.slots[code & 127];
  if (AskWidth("Left: %2.2d Right: %2.2d   New Left: ", slot.left, slot) == KEY_ESC) {
    return KEY_ESC;
  }
  if (AskWidth("Left: %2.2d Right: %2.2d  New Right: ", slot.right, slot) == KEY_ESC) {
    return KEY_ESC;
  }
  return 1;
}

void EditSymbol(int& code) {
  EditorState& e = g_editor;
  e = EditorState{};
  e.cursor_x = e.origin_x = static_cast<int16_t>(g_frame.xmin);
  e.cursor_y = e.origin_y = static_cast<int16_t>(g_frame.ymin);
  g_graphics.XorMode = 1;
  SetPen(kSymbolColour);
  ShowCommandLine(code);
  for (;;) {
    ToggleCross();
    ShowCursorPosition(e.cursor_x, e.cursor_y);
    for (;;) {
      // Hot keys are not active on this screen; a click places the cross.
      g_keyboard.mouse_wanted = 1;
      if (e.listing && PeekKey() == 0) {
        int n = 0;
        PrintRecs(code, e.cursor_x, e.cursor_y, n);
      }
      int key = ReadKey();
      g_keyboard.mouse_wanted = 0;
      if (MovesCursor(key)) {
        ToggleCross();
        StepCursor(key);
        break;
      }
      if (key >= 'a' && key <= 'z') key -= 'a' - 'A';
      // Any key but the one that completes it cancels a pending command;
      // Ctrl-Z and Ctrl-Y then go on to undo or redo.
      const int asked = key;
      const int completes = e.move_all ? 'G' : 'M';
      if (e.move_mode != 0 && key != completes) {
        e.move_mode = 2;
        key = 'M';
      }
      if (e.insert_mode != 0 && key != 'I') {
        e.insert_mode = 2;
        key = 'I';
      }
      if (CarryOut(key, code) == kLeave) return;
      if (key != asked && (asked == KEY_CTRL_Z || asked == KEY_CTRL_Y) &&
          CarryOut(asked, code) == kLeave) {
        return;
      }
    }
  }
}

int RunAlterScreen(int& code) {
  if (!EnterGraphicsScreen()) return 0;
  // The changes are kept while the screen is open, for every symbol shown.
  g_history = History{};
  for (;;) {
    int before = code;
    SetFrameFromExtent(code);
    if (ShowSymbolLarge(code, g_guides != 0)) EditSymbol(code);
    // The same code: Esc, or a step past either end of the set.
    if (code == before) break;
    StartGraphics();
    if (code < 0) code = -code;
  }
  LeaveGraphicsScreen();
  return 1;
}
