// The help system and the directory listing: the help library (a table of
// 256 screen offsets, then the screens, each ended by a form feed), the
// full-screen viewer that F1 runs for the current help context, and the
// pop-up listing of file names that F5 runs.
#pragma once

#include <cstdint>
#include <cstdio>

// The help library's pointer table: entry k is the file offset of the screen
// of help context k, 0 = none.
constexpr int kHelpTableEntries = 256;
constexpr int kHelpTableBytes = kHelpTableEntries * 4;
// A screen ends at its first form feed or after this many bytes.
constexpr int kHelpScreenBytes = 1759;
constexpr char kHelpScreenEnd = '\f';

// Help contexts of the viewer's own topics.
enum : int16_t {
  HELP_TOPIC_HELP = 74,
  HELP_TOPIC_KEYS = 75,
  HELP_TOPIC_MENUS = 77,
  HELP_TOPIC_SYMBOLS = 73,
  HELP_TOPIC_CMDLINE = 79,
  HELP_TOPIC_VIEWING = 70,
};

struct HelpState {
  FILE* library;   // open from HELPINI to the end of the run; null while closed
  uint8_t* table;  // kHelpTableBytes, from the heap; null while closed
};
extern HelpState g_help;

// Opens the help library `path` and reads its pointer table. A library that
// cannot be opened is not reported. 1 when the library is open afterwards.
int HELPINI(const char* path);
// The viewer for the current help context (g_help_context), which it leaves
// as it was; the screen and the cursor come back as they were.
void VIEWHELP();
// Closes the library and releases its table; safe when it is closed.
void CloseHelpLibrary();

// The pop-up listing of the files that match `mask` in the data path (or the
// current directory); the user may edit the path and mask first.
void DIR(const char* mask);
