// The Environ menu and its dialogs. Each dialog is an option form whose
// edits are stored at once, so Esc keeps what was already changed:
// - DataPath: the path put in front of bare file names, made empty or given
//   a final '/';
// - ScreenType: the graphic card (with "?" for a note on the 800-wide types
//   and a sub-form for the user-defined one), the plotting width and origin,
//   snow and BIOS output;
// - MenuColor: the three colour roles, over a table of all 128 attributes,
//   with the whole screen redrawn in the new colours after each change;
// - ViewColor: the pen colours 1..15, typed as numbers and checked against
//   what the display can show.
#include "app/environ.h"

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "graphics/graphics.h"
#include "names/file_names.h"
#include "screen/keyboard.h"
#include "screen/text_screen.h"
#include "settings/settings.h"
#include "ui/ui.h"

namespace {

constexpr const char* kTitle = "Environ";
constexpr int kMenuItems = 4;
const MenuItem kEnvironMenu[kMenuItems] = {
    {0, "DataPath", "Specify path for input & output"},
    {9, "ScreenType", "Set the type of screen, snow, BIOS, and scaling parameters"},
    {20, "MenuColor", "Specify colors used in menus"},
    {30, "ViewColor", "Specify colors used while viewing plots"},
};
constexpr int kMenuColorItem = 2;

constexpr int kHelpMenu = 81;
constexpr int kHelpDataPath = 83;
constexpr int kHelpScreenType = 85;
constexpr int kHelpMenuColor = 87;
constexpr int kHelpViewColor = 88;

struct FormWindow {
  int top, left, bottom, right;
};

// Runs a form until it ends, handing each answer the user types on to
// `edit`; 1 when it was accepted.
template <typename Edit>
int RunForm(OptionRecord* records, int count, const FormWindow& w, int help_context, Edit edit) {
  int current = -1;
  for (;;) {
    g_help_context = static_cast<int16_t>(help_context);
    current = FORM(records, current, count, w.top, w.left, w.bottom, w.right);
    if (current == -1) break;
    edit(current);
  }
  return g_form.accepted == 1;
}

// --- DataPath ------------------------------------------------------------------

OptionRecord g_path_form[] = {
    {1, 1, 64, 80, "s", g_data_path, 0, 1,
     "Path for input & output files (blank for current directory):"},
};
constexpr FormWindow kPathWindow = {10, 7, 13, 74};

bool IsBlankOrTab(char ch) {
  return ch == ' ' || ch == '\t';
}

// A separator (or a drive's colon) ends the path, so that a file name can be
// put straight after it.
bool EndsPath(char ch) {
  return ch == '/' || ch == '\\' || ch == ':';
}

// Blanks and tabs alone mean the current directory; anything else gets a
// final separator unless it has one. A path that no longer fits once the
// separator is added is refused, as a cut path would name another place.
void StorePath(const char* answer) {
  char path[sizeof g_data_path];
  size_t length = std::strlen(answer);
  size_t first = 0;
  while (first < length && IsBlankOrTab(answer[first])) ++first;
  if (first == length) {
    g_data_path[0] = '\0';
    return;
  }
  bool add = !EndsPath(answer[length - 1]);
  if (length + (add ? 1 : 0) >= sizeof path) {
    ERRMSG("Path too long");
    return;
  }
  std::memcpy(path, answer, length);
  if (add) path[length++] = '/';
  path[length] = '\0';
  std::memcpy(g_data_path, path, length + 1);
}

void RunDataPath() {
  RunForm(g_path_form, 1, kPathWindow, kHelpDataPath, [](int index) {
    // After Esc the answer buffer holds the text unchanged; it is stored all
    // the same, so the path's rule applies to a path from a command file too.
    GS(g_path_form, index, kPathWindow.top, kPathWindow.left);
    StorePath(g_form.answer);
  });
}

// --- ScreenType ------------------------------------------------------------------

// The option answers show scrtype, snow__ and bios__ through choices of
// their own, filled from the settings each time the dialog opens and
// written back after every edit.
OptionChoice g_type_choice;
OptionChoice g_snow_choice;
OptionChoice g_bios_choice;

constexpr int kTypeRecord = 0;
constexpr int kOtherTypes = 8;  // "800z600": the user's own mode
constexpr int kTypeNote = 9;    // "?"

OptionRecord g_type_form[] = {
    {0, 52, 10, 10, "oAutomatic CGA EGA Hercules Olivetti VGA 800x600 800x560 800z600 ?",
     &g_type_choice, 0, 1, "Graphic card (Auto,CGA,EGA,Hercules,Olivetti,VGA):"},
    {1, 52, 15, 15, "d%.7lG", &g_scrwid, 1, 19, "Screen plotting width in inches:"},
    {2, 52, 15, 15, "c%.7lG,%.7lG", g_scrpos, 2, 18, "Screen plotting origin in inches:"},
    {3, 52, 10, 10, "oNo Yes", &g_snow_choice, 3, 17, "Eliminate snow (will slow output):"},
    {4, 52, 10, 10, "oNo Yes", &g_bios_choice, 4, 24, "Use BIOS for screen output:"},
};
constexpr FormWindow kTypeWindow = {4, 0, 10, 68};

OptionRecord g_user_mode_form[] = {
    {0, 21, 4, 4, "i%d", &g_graphics.user_mode, 0, 1, "Interrupt 10h, AL ="},
    {1, 21, 4, 4, "i%d", &g_graphics.user_bottom_row, 1, 1, "Screen bottom row ="},
};
constexpr FormWindow kUserModeWindow = {14, 0, 17, 26};

// The mode number and bottom row of the user-defined screen are the user's
// business: they are kept as typed.
void RunUserModeForm() {
  RunForm(g_user_mode_form, 2, kUserModeWindow, kHelpScreenType, [](int index) {
    int value = GETINT(g_user_mode_form, index, kUserModeWindow.top, kUserModeWindow.left);
    *static_cast<int16_t*>(g_user_mode_form[index].variable) = static_cast<int16_t>(value);
  });
}

void EditScreenType() {
  int16_t before = g_type_choice.index;
  int chosen = GO(g_type_form, kTypeRecord, kTypeWindow.top, kTypeWindow.left);
  if (chosen == kTypeNote) {
    g_type_choice.index = before;
    const OptionRecord& record = g_type_form[kTypeRecord];
    LABELANSWER(kTypeWindow.top + record.prompt_row + 1, kTypeWindow.left + record.prompt_col + 1,
                record.prompt, g_type_form, kTypeRecord);
    NOTEMSG("Other screen types - 800x600, 800x560, 800z600");
    return;
  }
  g_scrtype = g_type_choice.index;
  if (chosen == kOtherTypes) {
    // The key that ended the answer must not move the sub-form's pointer.
    PushBackKey(0);
    RunUserModeForm();
  }
}

void EditScreenTypeRecord(int index) {
  const int top = kTypeWindow.top;
  const int left = kTypeWindow.left;
  switch (index) {
    case 0:
      EditScreenType();
      break;
    case 1: {
      double width = GETREAL(g_type_form, index, top, left);
      if (CHKLIM("d>0", width)) g_scrwid = width;
      break;
    }
    case 2:
      GET2REAL(g_type_form, index, top, left, &g_scrpos[0], &g_scrpos[1]);
      break;
    case 3:
      GO(g_type_form, index, top, left);
      g_screen.snow = g_snow_choice.index;
      break;
    case 4:
      GO(g_type_form, index, top, left);
      g_screen.bios = g_bios_choice.index;
      break;
    default:
      break;
  }
}

void RunScreenType() {
  g_type_choice = OptionChoice{g_scrtype, nullptr};
  g_snow_choice = OptionChoice{g_screen.snow, nullptr};
  g_bios_choice = OptionChoice{g_screen.bios, nullptr};
  RunForm(g_type_form, 5, kTypeWindow, kHelpScreenType, EditScreenTypeRecord);
}

// --- MenuColor -------------------------------------------------------------------

OptionRecord g_color_form[] = {
    {9, 45, 10, 10, "i%d", &co1, 9, 2, "Color of topic menus, popup options, help:"},
    {10, 45, 10, 10, "i%d", &co2, 10, 2, "Color of menu pointer, bottom row, errors:"},
    {11, 45, 10, 10, "i%d", &co3, 11, 1, "Color of popup background, option settings:"},
};
constexpr int kColorItems = 3;
constexpr FormWindow kColorWindow = {4, 0, 17, 67};

// A key no keyboard gives: FORM hands it back at once, which opens or closes
// a form without waiting for the user.
constexpr int kNoKey = -1;

// The Environ bar as MENUBAR leaves it with the pointer on `item`.
void DrawEnvironBar(int item) {
  PutCells(0, 0, 160, co1, ' ');
  PrintAt(0, 0, co3, "[%s]", kTitle);
  int start = static_cast<int>(std::strlen(kTitle)) + 4;
  for (const MenuItem& entry : kEnvironMenu)
    PrintAt(0, start + entry.column, co1, "%s", entry.name);
  PutCells(1, 0, 80, co3, ' ');
  PrintAt(1, 0, co3, "%s", kEnvironMenu[item].help);
  PrintAt(0, start + kEnvironMenu[item].column, co2, "%s", kEnvironMenu[item].name);
}

// The window with its three items, the first one not under the pointer, and
// every attribute shown in its own look.
void OpenColorForm() {
  g_help_context = kHelpMenuColor;
  PushBackKey(kNoKey);
  FORM(g_color_form, -1, kColorItems, kColorWindow.top, kColorWindow.left, kColorWindow.bottom,
       kColorWindow.right);
  PushBackKey(0);
  const OptionRecord& first = g_color_form[0];
  ANSWER(g_color_form, 0, kColorWindow.top + first.answer_row + 1,
         kColorWindow.left + first.answer_col + 1, co3);
  for (int attr = 0; attr < 128; ++attr) {
    PrintAt(5 + attr / 16, 2 + 4 * (attr % 16), attr, "%4d", attr);
  }
}

void CloseColorForm(int current) {
  PushBackKey(KEY_ESC);
  FORM(g_color_form, current, kColorItems, kColorWindow.top, kColorWindow.left, kColorWindow.bottom,
       kColorWindow.right);
}

// Waits on the form until a colour passes "i>=0<=127" and is stored (1), or
// the form ends (0).
int PickColor(int& current) {
  for (;;) {
    g_help_context = kHelpMenuColor;
    int index = FORM(g_color_form, current, kColorItems, kColorWindow.top, kColorWindow.left,
                     kColorWindow.bottom, kColorWindow.right);
    if (index == -1) return 0;
    current = index;
    int value = GETINT(g_color_form, index, kColorWindow.top, kColorWindow.left);
    if (CHKLIM("i>=0<=127", value)) {
      *static_cast<int16_t*>(g_color_form[index].variable) = static_cast<int16_t>(value);
      return 1;
    }
  }
}

// After each change the form is built again on a main screen drawn in the
// new colours, with the pointer where it was.
void RunMenuColor() {
  int current = 0;
  for (;;) {
    OpenColorForm();
    if (!PickColor(current)) return;
    CloseColorForm(current);
    ScreenSetUp();
    DrawEnvironBar(kMenuColorItem);
  }
}

// --- ViewColor -------------------------------------------------------------------

// Pen n of a four-colour EGA screen takes palette register n of this list.
constexpr uint8_t kFourColourIndex[16] = {0, 1, 4, 5, 1, 4, 5, 1, 4, 5, 1, 4, 5, 1, 4, 5};
constexpr int kPens = 15;

OptionRecord g_pen_form[] = {
    {1, 1, 50, 50, "s", g_egapal, 0, 1, "Color value for pens 1 through 15:"},
};
constexpr FormWindow kPenWindow = {4, 0, 7, 52};

int PaletteIndex(int pen) {
  return g_four_colour_pens ? kFourColourIndex[pen] : pen;
}

void BuildPenText() {
  size_t used = 0;
  g_egapal[0] = '\0';
  for (int pen = 1; pen <= kPens && used < sizeof g_egapal; ++pen) {
    int written = std::snprintf(g_egapal + used, sizeof g_egapal - used, pen == 1 ? "%2d" : ",%2d",
                                g_pen_palette[PaletteIndex(pen)]);
    if (written < 0) break;
    used += static_cast<size_t>(written);
  }
}

// One integer as "%d" reads it: blanks, a sign, digits. Null when the text
// holds no number there.
const char* ScanInt(const char* text, int* value) {
  char* end = nullptr;
  long number = std::strtol(text, &end, 10);
  if (end == text) return nullptr;
  if (number > INT_MAX) number = INT_MAX;
  if (number < INT_MIN) number = INT_MIN;
  *value = static_cast<int>(number);
  return end;
}

// A monochrome display shows black, normal and bright only.
int CheckPenValue(int value) {
  if (g_screen.text_mode == 7) {
    if (value == 0 || value == 8 || value == 24) return 1;
    return ERRMSG("Bad value in EGA palette: %d Must be 0,8 or 24", value);
  }
  if (value >= 0 && value <= 63) return 1;
  return ERRMSG("Bad value in EGA palette: %d", value);
}

// The numbers typed become pens 1 to k; a bad one leaves every pen as it was.
void SetPens(const char* typed) {
  char text[kEditCapacity];
  std::snprintf(text, sizeof text, "%s", typed);
  NOCOMMAS(text);
  int values[kPens];
  int count = 0;
  const char* at = text;
  while (count < kPens) {
    int value = 0;
    const char* next = ScanInt(at, &value);
    if (!next) break;
    if (!CheckPenValue(value)) return;
    values[count++] = value;
    at = next;
  }
  for (int i = 0; i < count; ++i)
    g_pen_palette[PaletteIndex(i + 1)] = static_cast<uint8_t>(values[i]);
}

void RunViewColor() {
  int current = -1;
  for (;;) {
    BuildPenText();
    g_help_context = kHelpViewColor;
    current = FORM(g_pen_form, current, 1, kPenWindow.top, kPenWindow.left, kPenWindow.bottom,
                   kPenWindow.right);
    if (current == -1) return;
    if (GS(g_pen_form, current, kPenWindow.top, kPenWindow.left) == 0) {
      SetPens(g_form.answer);
      // The form shows the palette as now set and stays open: only Esc ends it.
      PushBackKey(0);
    }
  }
}

}  // namespace

void RunEnviron() {
  int current = 0;
  for (;;) {
    g_help_context = kHelpMenu;
    int choice = MENUBAR(kEnvironMenu, current, kMenuItems, kTitle);
    if (choice < 0) return;
    current = choice;
    switch (choice) {
      case 0:
        RunDataPath();
        break;
      case 1:
        RunScreenType();
        break;
      case 2:
        RunMenuColor();
        break;
      case 3:
        RunViewColor();
        break;
      default:
        break;
    }
  }
}

void* EnvironSettingVariable(void* variable) {
  if (variable == &g_type_choice) return &g_scrtype;
  if (variable == &g_snow_choice) return &g_screen.snow;
  if (variable == &g_bios_choice) return &g_screen.bios;
  return variable;
}
