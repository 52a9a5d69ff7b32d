// Reads what `tmux capture-pane -p -e -N` prints (the pane's cells with the
// SGR sequences of their colours) and names every cell that shows the
// terminal's own background, not a colour of its own: on a light terminal
// those are the white bars among the program's black. Exit 0 when there are
// none, 1 when there are (one line a row: its number and the columns), 2
// for bad input.
//
// Usage: pane_colours < capture
#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

namespace {

// The background after one SGR sequence's parameters: true while it is
// the terminal's default.
void ApplySgr(const std::string& params, bool& default_bg) {
  std::vector<int> values;
  int value = 0;
  bool digits = false;
  for (char c : params) {
    if (c >= '0' && c <= '9') {
      if (value < 100000) value = value * 10 + (c - '0');
      digits = true;
    } else {
      values.push_back(digits ? value : 0);
      value = 0;
      digits = false;
    }
  }
  values.push_back(digits ? value : 0);
  for (size_t i = 0; i < values.size(); ++i) {
    int p = values[i];
    if (p == 0 || p == 49) {
      default_bg = true;
    } else if ((p >= 40 && p <= 47) || (p >= 100 && p <= 107)) {
      default_bg = false;
    } else if (p == 38 || p == 48) {
      // 5;N or 2;R;G;B follow; only 48 is the background.
      size_t skip = i + 1 < values.size() && values[i + 1] == 5 ? 2 : 4;
      if (p == 48) default_bg = false;
      i += skip;
    }
  }
}

}  // namespace

int main() {
  bool default_bg = true;
  std::string line;
  int row = 0;
  int bad_cells = 0;
  while (std::getline(std::cin, line)) {
    std::vector<int> bad;
    int col = 0;
    for (size_t i = 0; i < line.size();) {
      unsigned char c = static_cast<unsigned char>(line[i]);
      if (c == 0x1B) {
        if (i + 1 < line.size() && line[i + 1] == '[') {
          size_t end = i + 2;
          while (end < line.size() &&
                 ((line[end] >= '0' && line[end] <= '9') || line[end] == ';' || line[end] == ':')) {
            ++end;
          }
          if (end >= line.size()) return 2;
          if (line[end] == 'm') ApplySgr(line.substr(i + 2, end - i - 2), default_bg);
          i = end + 1;
        } else if (i + 1 < line.size() && line[i + 1] == ']') {
          // A hyperlink or other OSC: up to its string terminator.
          size_t end = line.find("\033\\", i);
          if (end == std::string::npos) return 2;
          i = end + 2;
        } else {
          return 2;
        }
        continue;
      }
      // One cell a character: the program shows no double-width glyphs.
      size_t length = c < 0x80 ? 1 : c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
      if (default_bg) bad.push_back(col);
      ++col;
      i += length;
    }
    if (!bad.empty()) {
      std::printf("row %d: %zu cells in the terminal's background, columns %d-%d\n", row,
                  bad.size(), bad.front(), bad.back());
      bad_cells += static_cast<int>(bad.size());
    }
    ++row;
  }
  return bad_cells > 0 ? 1 : 0;
}
