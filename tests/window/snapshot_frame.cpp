// The window's picture of a headless text snapshot: the snapshot's cells,
// attributes and cursor put back on the emulated display, and the window's
// frame build run on it, so that what the window shows can be compared
// with what the headless presenter saw (and the README's pictures made).
//
// Usage: window_snapshot_frame [--adapter=NAME] SNAPSHOT.txt OUT.png
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "frontend/window/frame.h"
#include "pc/host.h"
#include "pc/machine.h"

namespace {

// Returns 2 so that main can hand a failure straight back as its exit status.
int Fail(const std::string& text) {
  std::fprintf(stderr, "window_snapshot_frame: %s\n", text.c_str());
  return 2;
}

// The code page 437 characters of one UTF-8 row.
std::vector<uint8_t> Cp437Row(const std::string& line) {
  std::vector<uint8_t> out;
  for (size_t i = 0; i < line.size();) {
    unsigned char lead = static_cast<unsigned char>(line[i]);
    // The lead byte gives the number of continuation bytes, and the shifted mask keeps its payload
    // bits. For E2 95 91, extra is 2, the lead leaves 2, and two steps of six bits give 0x2551,
    // the double vertical bar.
    int extra = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : 0;
    char32_t u = extra ? lead & (0x3F >> extra) : lead;
    for (int k = 1; k <= extra && i + k < line.size(); ++k) {
      u = u << 6 | (static_cast<unsigned char>(line[i + k]) & 0x3F);
    }
    i += static_cast<size_t>(extra) + 1;
    out.push_back(UnicodeToCp437(u));
  }
  return out;
}

// Only upper-case digits count; a lower-case one gives -1, which main reports as a bad attribute.
int HexDigit(char ch) {
  if (ch >= '0' && ch <= '9') return ch - '0';
  if (ch >= 'A' && ch <= 'F') return ch - 'A' + 10;
  return -1;
}

}  // namespace

int main(int argc, char** argv) {
  Adapter adapter = Adapter::Vga;
  std::vector<std::string> files;
  for (int i = 1; i < argc; ++i) {
    if (std::strncmp(argv[i], "--adapter=", 10) == 0) {
      if (!AdapterFromName(argv[i] + 10, adapter)) return Fail("unknown adapter");
    } else {
      files.push_back(argv[i]);
    }
  }
  if (files.size() != 2)
    return Fail("usage: window_snapshot_frame [--adapter=NAME] SNAP.txt OUT.png");
  std::ifstream in(files[0], std::ios::binary);
  if (!in) return Fail("cannot read " + files[0]);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  unsigned mode = 0;
  int row = 0;
  int col = 0;
  char shape[16] = {};
  // All four fields must convert; the width 15 leaves room in shape for the terminating zero.
  if (lines.empty() || std::sscanf(lines[0].c_str(), "mode %x cursor %d,%d shape %15s", &mode, &row,
                                   &col, shape) != 4) {
    return Fail(files[0] + ": not a snapshot");
  }
  size_t split = 1;
  while (split < lines.size() && lines[split] != "attributes") ++split;
  size_t rows = split - 1;
  if (split == lines.size() || lines.size() < split + 1 + rows || rows > 60) {
    return Fail(files[0] + ": no attributes");
  }
  PcReset(adapter);
  REGS r{};
  // AH stays 0 from the clearing above, which makes this the BIOS call that sets the video mode.
  r.h.al = static_cast<uint8_t>(mode);
  Int86(0x10, &r, &r);
  DisplayView view = GetDisplayView();
  if (view.kind != DisplayKind::Text) return Fail(files[0] + ": not a text screen");
  uint16_t segment = view.mono ? 0xB000 : 0xB800;
  for (size_t y = 0; y < rows && static_cast<int>(y) < view.rows; ++y) {
    std::vector<uint8_t> chars = Cp437Row(lines[1 + y]);
    const std::string& attrs = lines[split + 1 + y];
    for (int x = 0; x < view.cols && x < static_cast<int>(chars.size()); ++x) {
      size_t at = static_cast<size_t>(2 * x);
      // A short attribute row ends the row here, and its remaining cells stay as the mode set left
      // them.
      if (at + 1 >= attrs.size()) break;
      int high = HexDigit(attrs[at]);
      int low = HexDigit(attrs[at + 1]);
      if (high < 0 || low < 0) return Fail(files[0] + ": bad attribute");
      // A cell is a word with the character in the low byte and the attribute in the high one: 'A'
      // with "1F" becomes 0x1F41.
      PokeW(segment, static_cast<uint16_t>(2 * (y * view.cols + x)),
            static_cast<uint16_t>(chars[static_cast<size_t>(x)] | (high * 16 + low) << 8));
    }
  }
  // The previous call also had r as its output, so it is cleared; BH = 0 then selects page 0.
  r = REGS{};
  r.h.ah = 0x02;
  r.h.dh = static_cast<uint8_t>(row);
  r.h.dl = static_cast<uint8_t>(col);
  Int86(0x10, &r, &r);
  r = REGS{};
  r.h.ah = 0x01;
  r.x.cx = std::strcmp(shape, "hidden") == 0
               ? 0x2000
               : static_cast<uint16_t>(std::stoul(shape, nullptr, 16));
  Int86(0x10, &r, &r);
  WindowFrame frame;
  BuildWindowFrame(FramePhase{}, frame);
  std::string error;
  if (!WriteFramePng(frame, files[1], error)) return Fail(error);
  return 0;
}
