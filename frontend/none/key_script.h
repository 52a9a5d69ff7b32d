// Key scripts: the keys a headless run types, and where it takes snapshots.
//
// A text file; lines that begin with '#' are comments; line ends are
// ignored; every other character is typed as itself, except '<', which
// begins a key name up to '>' (<lt> types '<'). Names, in any case: Enter,
// Esc, Tab, Backspace, Space, Up, Down, Left, Right, Home, End, PgUp, PgDn,
// Ins, Del, F1..F10, Shift-F1..Shift-F10, Ctrl-A..Ctrl-Z, Ctrl-Up,
// Ctrl-Down, Ctrl-Left, Ctrl-Right, Key:N (key code N), Click:X,Y (a press
// of the left mouse button at the display's pixel X,Y in a graphics mode,
// its cell in a text mode, typed once the keys before it are taken), and
// three that are no keys: Snap:NAME writes a snapshot, Ahead and Paced
// switch how the keys that follow are typed.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct ScriptItem {
  enum Kind { kKey, kSnap, kAhead, kPaced, kClick } kind;
  uint16_t bios_key;  // kKey
  std::string name;   // kSnap
  int line;           // where it stands in the script, for messages
  int x = 0, y = 0;   // kClick
};

// 1 when the whole text parses; else 0 with `error` naming the line.
int ParseKeyScript(const std::string& text, const std::string& file_name,
                   std::vector<ScriptItem>& items, std::string& error);
int LoadKeyScript(const std::string& path, std::vector<ScriptItem>& items, std::string& error);
