// What the help and directory tests share: the user-interface fixture with
// the help library closed and no data path, a help library made from screen
// texts, the whole screen as rows and attributes, and the cursor.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "help/help.h"
#include "names/file_names.h"
#include "tests/ui/ui_test_support.h"

class HelpTest : public UiTest {
 protected:
  void Start(const std::string& keys, Adapter adapter = Adapter::Vga) {
    UiTest::Start(keys, adapter);
    CloseHelpLibrary();
    g_help_context = 1;
    g_data_path[0] = '\0';
  }
  void TearDown() override {
    CloseHelpLibrary();
    UiTest::TearDown();
  }
};

// One screen of a help library: its context and its bytes as stored (a
// form feed ends it only when the text holds one).
struct LibraryScreen {
  int context;
  std::string text;
};

// The library file: the pointer table, then the screens in the order given.
inline std::string MakeLibrary(const std::vector<LibraryScreen>& screens) {
  std::string library(1024, '\0');
  for (const LibraryScreen& screen : screens) {
    auto offset = static_cast<uint32_t>(library.size());
    for (int i = 0; i < 4; ++i) {
      library[static_cast<size_t>(screen.context) * 4 + i] = static_cast<char>(offset >> (8 * i));
    }
    library += screen.text;
  }
  return library;
}

// Everything a user could see: the characters and attributes of every row
// and the cursor.
struct ScreenPicture {
  std::vector<std::string> rows;
  std::vector<std::string> attrs;
  int cursor_row, cursor_col;
  uint16_t cursor_shape;
  bool cursor_hidden;
  bool operator==(const ScreenPicture&) const = default;
};

inline ScreenPicture TakePicture() {
  ScreenPicture picture;
  picture.rows = ScreenRows();
  for (int row = 0; row < 25; ++row) picture.attrs.push_back(ScreenAttrs(row));
  DisplayView view = GetDisplayView();
  picture.cursor_row = view.cursor_row;
  picture.cursor_col = view.cursor_col;
  picture.cursor_shape = view.cursor_shape;
  picture.cursor_hidden = view.cursor_hidden;
  return picture;
}

// A main screen with some text on it and the cursor shown at (row, col), so
// that a viewer that does not put things back is seen.
inline void DrawSomeScreen(int row, int col) {
  ScreenSetUp();
  PrintAt(0, 0, co1, "%s", "a menu bar");
  PrintAt(7, 3, co3, "%s", "Input symbol set: DEMO.SYM");
  PrintAt(12, 25, co2, "%s", "a field");
  PrintAt(20, 70, co1, "%s", "bottom right");
  SetCursor(row, col);
  NormalCursor();
}

// Text `count` cells from (row, col) of snapshot `name`.
inline std::string SnapText(const std::string& name, int row, int col, int count) {
  std::string line = SnapRow(name, row);
  // Snapshot rows are UTF-8: walk code points, not bytes.
  std::string out;
  int cell = 0;
  for (size_t i = 0; i < line.size();) {
    size_t length = 1;
    auto lead = static_cast<unsigned char>(line[i]);
    if (lead >= 0xF0) {
      length = 4;
    } else if (lead >= 0xE0) {
      length = 3;
    } else if (lead >= 0xC0) {
      length = 2;
    }
    if (cell >= col && cell < col + count) out += line.substr(i, length);
    ++cell;
    i += length;
  }
  return out;
}

// The attribute of cell (row, col) in snapshot `name`.
inline int SnapAttr(const std::string& name, int row, int col) {
  return std::stoi(SnapAttrs(name, row).substr(static_cast<size_t>(col) * 2, 2), nullptr, 16);
}
