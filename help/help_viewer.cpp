// The help library and its viewer. HELPINI opens the library at start-up and
// reads its pointer table once; VIEWHELP shows the screen of the current help
// context full-screen, under the "Help System" menu bar with six fixed topics
// and paging to the previous or next screen the table holds.
//
// Library file: 256 little-endian 32-bit offsets (entry k: help context k,
// 0 = no screen), then screen texts anywhere after the table. A screen ends
// at its first form feed or after 1759 bytes; bytes 1, 2 and 3 in it switch
// to co1, co2 and co3, byte 10 starts a new row, byte 8 steps back a column.
#include <cstring>

#include "help/help.h"
#include "pc/dos.h"
#include "screen/keyboard.h"
#include "screen/text_screen.h"
#include "ui/ui.h"

HelpState g_help;

namespace {

constexpr int kScreenTop = 3;
constexpr int kFirstContext = 1;
constexpr int kLastContext = kHelpTableEntries - 1;

enum HelpMenuItem { ITEM_PREV = 6, ITEM_NEXT = 7, kHelpMenuItems = 8 };

const MenuItem kHelpMenu[kHelpMenuItems] = {
    {0, "Help", "How to use the HELP system"},
    {5, "Keys", "Help on special keys"},
    {10, "Menus", "Help on the menu system"},
    {16, "Symbols", "Help on specifying symbol sets"},
    {24, "CmdLine", "Help on command line options"},
    {32, "Viewing", "Help on options in effect while viewing a symbol"},
    {40, "Prev", "View previous help screen"},
    {45, "Next", "View next help screen"},
};

// The context each topic item shows, in the menu's order.
const int16_t kTopicContext[] = {
    HELP_TOPIC_HELP,    HELP_TOPIC_KEYS,    HELP_TOPIC_MENUS,
    HELP_TOPIC_SYMBOLS, HELP_TOPIC_CMDLINE, HELP_TOPIC_VIEWING,
};
static_assert(sizeof kTopicContext / sizeof kTopicContext[0] == ITEM_PREV);

uint32_t ScreenOffset(int context) {
  const uint8_t* entry = g_help.table + 4 * context;
  return static_cast<uint32_t>(entry[0]) | static_cast<uint32_t>(entry[1]) << 8 |
         static_cast<uint32_t>(entry[2]) << 16 | static_cast<uint32_t>(entry[3]) << 24;
}

// The context `step` (+1 or -1) away from `context` that has a screen,
// wrapping between 1 and 255. The viewer only opens on a context with a
// screen, so the search always ends.
int StepContext(int context, int step) {
  for (int tries = 0; tries < kLastContext; ++tries) {
    context += step;
    if (context > kLastContext) context = kFirstContext;
    if (context < kFirstContext) context = kLastContext;
    if (ScreenOffset(context) != 0) break;
  }
  return context;
}

// Clears the screen with the double rule on row 2 and draws the screen of
// `context` from row 3. 0 when the library could not be positioned on it.
int ShowScreen(int context, char* text) {
  SetAttr(co1);
  ClearScreen();
  PutCells(2, 0, 80, co1, 205);
  // The offset is seeked to as a signed 32-bit long, as on DOS: one of
  // 2 GB or more cannot be reached.
  int32_t offset = static_cast<int32_t>(ScreenOffset(context));
  if (std::fseek(g_help.library, static_cast<long>(offset), SEEK_SET) != 0) {
    return 0;
  }
  size_t got = std::fread(text, 1, kHelpScreenBytes, g_help.library);
  if (got > 0) {
    text[got] = '\0';
    if (char* end = static_cast<char*>(std::memchr(text, kHelpScreenEnd, got))) *end = '\0';
    PutTextColors(kScreenTop, 0, text, co1, co2, co3);
  }
  return 1;
}

}  // namespace

int HELPINI(const char* path) {
  CloseHelpLibrary();
  g_help.library = DosOpen(path, "rb");
  if (!g_help.library) return 0;
  g_help.table = static_cast<uint8_t*>(HeapAlloc(kHelpTableBytes));
  if (!g_help.table) {
    CloseHelpLibrary();
    NOMEM("HELPINI");
    return 0;
  }
  if (std::fread(g_help.table, 1, kHelpTableBytes, g_help.library) != kHelpTableBytes) {
    CloseHelpLibrary();
    ERRMSG("HELP: Unable to read pointer table");
    return 0;
  }
  return 1;
}

void CloseHelpLibrary() {
  if (g_help.library) std::fclose(g_help.library);
  g_help.library = nullptr;
  HeapFree(g_help.table);
  g_help.table = nullptr;
}

void VIEWHELP() {
  if (!g_help.library) {
    ERRMSG("Missing help file");
    return;
  }
  int context = g_help_context;
  if (context < kFirstContext || context > kLastContext || ScreenOffset(context) == 0) {
    FATAL("GLY internal error: VIEWHELP");
  }
  auto* text = static_cast<char*>(HeapAlloc(kHelpScreenBytes + 1));
  if (!text) {
    NOMEM("VIEWHELP");
    return;
  }
  SaveCursor();
  HideCursor();
  if (!SAVESCREEN()) {
    HeapFree(text);
    RestoreCursor();
    return;
  }

  int item = 0;
  for (;;) {
    if (!ShowScreen(context, text)) {
      HeapFree(text);
      RESTORESCREEN();
      RestoreCursor();
      ERRMSG("Unable to read help file");
      return;
    }
    // F1 here would start the viewer again over itself; the bar takes it
    // as a key instead.
    g_keyboard.hot_keys = 0;
    int choice = MENUBAR(kHelpMenu, item, kHelpMenuItems, "Help System");
    g_keyboard.hot_keys = 1;
    if (choice < 0) break;
    item = choice;
    if (choice == ITEM_PREV) {
      context = StepContext(context, -1);
    } else if (choice == ITEM_NEXT) {
      context = StepContext(context, +1);
    } else {
      context = kTopicContext[choice];
    }
  }
  RESTORESCREEN();
  HeapFree(text);
  RestoreCursor();
}
