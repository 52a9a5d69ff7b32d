// Writing snapshots (the format is in snapshot.h).
#include "frontend/none/snapshot.h"

#include <cstdio>
#include <vector>

#include "frontend/png_writer.h"
#include "pc/host.h"

// Renders the emulated display as text and saves it, with a picture when there is one.
// SnapshotText reads the cells twice, once for characters and once for attributes, and changes no
// files. WriteSnapshot writes that text first and asks for the pixels only when it is safely
// closed, so a failed picture leaves the text file behind.
std::string SnapshotText() {
  DisplayView view = GetDisplayView();
  char line[96];
  std::string shape = "hidden";
  if (!view.cursor_hidden) {
    std::snprintf(line, sizeof line, "%04X", view.cursor_shape);
    shape = line;
  }
  std::snprintf(line, sizeof line, "mode %02X cursor %d,%d shape %s beeps %d\n", view.mode & 0xFF,
                view.cursor_row, view.cursor_col, shape.c_str(), SpeakerBeeps());
  std::string text = line;
  int rows = view.rows > 0 ? view.rows : 25;
  for (int row = 0; row < rows; ++row) {
    for (int col = 0; col < 80; ++col) {
      AppendUtf8(text, Cp437ToUnicode(static_cast<uint8_t>(DisplayCell(row, col) & 0xFF)));
    }
    text += '\n';
  }
  text += "attributes\n";
  static const char kHex[] = "0123456789ABCDEF";
  for (int row = 0; row < rows; ++row) {
    for (int col = 0; col < 80; ++col) {
      // The high byte of a cell is its attribute and the low byte its character: 0x1F41 gives "A"
      // above and "1F" here.
      uint8_t attr = static_cast<uint8_t>(DisplayCell(row, col) >> 8);
      text += kHex[attr >> 4];
      text += kHex[attr & 15];
    }
    text += '\n';
  }
  return text;
}

int WriteSnapshot(const std::string& dir, const std::string& name, std::string& error) {
  std::string base = (dir.empty() ? std::string(".") : dir) + "/" + name;
  std::string text = SnapshotText();
  FILE* file = std::fopen((base + ".txt").c_str(), "wb");
  if (!file) {
    error = "cannot create " + base + ".txt";
    return 0;
  }
  bool ok = std::fwrite(text.data(), 1, text.size(), file) == text.size();
  // fclose stands first so that the file is closed even after a short write; it also reports
  // errors in flushing buffered data.
  ok = std::fclose(file) == 0 && ok;
  if (!ok) {
    error = "cannot write " + base + ".txt";
    return 0;
  }
  int width = 0, height = 0;
  std::vector<uint8_t> rgb;
  // A 0 from DisplayRgb, as in text modes, is no error: the text file alone is then the snapshot.
  if (DisplayRgb(width, height, rgb)) return WritePngFile(base + ".png", width, height, rgb, error);
  return 1;
}
