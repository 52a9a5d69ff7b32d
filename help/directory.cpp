// The directory listing of F5: a pop-up window in which the user first edits
// the listing path (the data path or the current directory, then the mask),
// and which then shows the names of the matching files, 4 columns by 8 rows a
// page, through the system's file search. It changes nothing but the screen,
// which it puts back as it was.
//
// A path whose last character is a separator ('/' or a typed '\') or ':'
// names a directory and lists every file in it ("*.*").
#include <cstdio>
#include <cstring>
#include <string>

#include "help/help.h"
#include "names/file_names.h"
#include "pc/dos.h"
#include "screen/keyboard.h"
#include "screen/text_screen.h"
#include "ui/ui.h"

namespace {

constexpr int kTop = 5;
constexpr int kLeft = 19;
constexpr int kBottom = 20;
constexpr int kRight = 79;

// The listing path the user edits: at most 79 characters.
constexpr int kPathCapacity = 80;
// The current directory offered as the default; a longer one is offered as
// "./", which names the same place.
constexpr size_t kMaxCwd = 70;
// Room for "*.*" after a full-length path that names a directory.
constexpr size_t kSearchCapacity = kPathCapacity + 3;

constexpr int kNameRow = 10;
constexpr int kNameCol = 21;
constexpr int kNameColumns = 4;
constexpr int kNameRows = 8;
constexpr int kPageNames = kNameColumns * kNameRows;
constexpr int kColumnStep = 15;
// Names longer than this would run into the next column or the frame.
constexpr int kNameWidth = 13;
constexpr int kPromptRow = 19;

// The current directory as a listing path prefix, ending in a separator,
// into `out` (kPathCapacity bytes).
void CurrentDirectory(char* out) {
  std::string cwd = DosGetCwd();
  const char* dir = cwd.empty() || cwd.size() > kMaxCwd ? "." : cwd.c_str();
  const char* separator = DosIsSeparator(dir[std::strlen(dir) - 1]) ? "" : "/";
  std::snprintf(out, kPathCapacity, "%s%s", dir, separator);
}

// `dir` followed by `mask` into `out` (kPathCapacity bytes). When both do
// not fit, `dir` alone is offered, so that the user sees where the listing
// looks and can shorten it or type the mask.
void JoinPath(char* out, const char* dir, const char* mask) {
  if (std::strlen(dir) + std::strlen(mask) >= kPathCapacity) mask = "";
  std::snprintf(out, kPathCapacity, "%s%s", dir, mask);
}

// Shows the names of the files that `search` matches; 0 when the user ended
// the listing with Esc at the end of a full page.
int ListFiles(const char* search) {
  DosFindData found;
  int count = 0;
  int on_page = 0;
  for (int more = DosFindFirst(search, &found); more; more = DosFindNext(&found)) {
    if (on_page == kPageNames) {
      PrintAt(kPromptRow, kNameCol, co3, "More files exist. Press any key to continue...");
      if (ReadKey() == KEY_ESC) {
        DosFindClose(&found);
        return 0;
      }
      ScrollWindow(kNameRow, kLeft + 1, kPromptRow, kRight - 1, 0);
      on_page = 0;
    }
    PrintAt(kNameRow + on_page / kNameColumns, kNameCol + kColumnStep * (on_page % kNameColumns),
            co1, "%.*s", kNameWidth, found.name);
    ++on_page;
    ++count;
  }
  if (count == 0) PrintAt(kNameRow, kNameCol, co1, "No files found");
  return 1;
}

}  // namespace

void DIR(const char* mask) {
  SaveCursor();
  SetAttr(co3);
  if (!OpenWindow(kTop, kLeft, kBottom, kRight)) {
    NOMEM("DIR");
    return;
  }
  SetAttr(co1);

  char dir[kPathCapacity];
  if (g_data_path[0]) {
    std::snprintf(dir, sizeof dir, "%s", g_data_path);
  } else {
    CurrentDirectory(dir);
  }
  char initial[kPathCapacity];
  JoinPath(initial, dir, mask);

  // F5 here would open a second listing over this one; the editor takes
  // the hot keys as keys instead.
  g_keyboard.hot_keys = 0;
  PrintAt(6, 21, co1, "Directory mask:");
  char path[kPathCapacity];
  // Esc leaves the path as shown, and the listing goes on with it.
  GETLINE(6, 37, 42, initial, path, kPathCapacity);
  PushBackKey(0);

  char search[kSearchCapacity];
  if (path[0] == '\0') {
    CurrentDirectory(dir);
    JoinPath(path, dir, mask);
  }
  size_t length = std::strlen(path);
  std::memcpy(search, path, length + 1);
  if (DosIsSeparator(path[length - 1]) || path[length - 1] == ':') {
    std::memcpy(search + length, "*.*", 4);
  }

  HideCursor();
  // Cut at the window's right frame: a longer line would run on into the
  // next row, outside the window, where closing it would not clean up.
  constexpr int kShownPath = kRight - kNameCol - static_cast<int>(sizeof "Directory of " - 1);
  PrintAt(8, kNameCol, co3, "Directory of %.*s", kShownPath, search);
  if (ListFiles(search)) {
    PrintAt(kPromptRow, kNameCol, co3, "Press any key to return...");
    ReadKey();
  }

  CloseWindow();
  RestoreCursor();
  g_keyboard.hot_keys = 1;
}
