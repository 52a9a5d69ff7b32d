// A line driver for the editor's tests: every segment the plotting layer
// hands to the driver, with its pen and whether it was drawn in
// exclusive-or mode, passed on to the real driver; a key that can arrive
// while a given segment is drawn; and what a drawing sends, recorded on the
// side, such as the lines of a text.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "graphics/graphics.h"
#include "pc/host.h"

struct Line {
  int x1, y1, x2, y2, pen;
  bool xor_mode = false;
  bool operator==(const Line&) const = default;
};
inline std::ostream& operator<<(std::ostream& out, const Line& l) {
  return out << "(" << l.x1 << "," << l.y1 << ")-(" << l.x2 << "," << l.y2 << ") pen " << l.pen
             << (l.xor_mode ? " xor" : "");
}
using Segments = std::vector<Line>;

inline Segments g_lines;
inline LineDriver g_real_driver = nullptr;
// A key that arrives while segment number g_key_after is being drawn; 0:
// none.
inline size_t g_key_after = 0;
inline int g_key_code = 0;

inline void RecordLine(int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
  g_lines.push_back({x1, y1, x2, y2, g_graphics.PenColor, g_graphics.XorMode != 0});
  if (g_real_driver) g_real_driver(x1, y1, x2, y2);
  if (g_key_after != 0 && g_lines.size() == g_key_after) KeyboardPush(KeyFromCode(g_key_code));
}

// Puts the recorder in front of the driver that StartGraphics chose.
inline void StartRecording() {
  g_real_driver = g_graphics.CurrentDriver;
  g_graphics.CurrentDriver = RecordLine;
  g_lines.clear();
  g_key_after = 0;
}

// Forgets what was recorded and the key to come, and the real driver, which
// the next machine may not have.
inline void StopRecording() {
  g_lines.clear();
  g_key_after = 0;
  g_real_driver = nullptr;
}

// What `draw` sends to the driver, recorded on the side and not drawn, with
// no key arriving; the recording around it goes on as it was.
template <typename Draw>
Segments LinesOf(Draw draw) {
  Segments kept = std::move(g_lines);
  LineDriver driver = g_graphics.CurrentDriver;
  LineDriver real = g_real_driver;
  size_t key_after = g_key_after;
  g_real_driver = nullptr;
  g_graphics.CurrentDriver = RecordLine;
  g_lines.clear();
  g_key_after = 0;
  draw();
  Segments drawn = std::move(g_lines);
  g_lines = std::move(kept);
  g_graphics.CurrentDriver = driver;
  g_real_driver = real;
  g_key_after = key_after;
  return drawn;
}

// What DrawText alone sends for this text in pen `pen`, drawn on the side.
inline Segments TextLines(double x, double y, double height, const std::string& text, int pen) {
  return LinesOf([&] {
    SetPen(pen);
    DrawText(x, y, height, 0, text.c_str());
  });
}

// Whether `part` appears in `all` as a run of consecutive segments.
inline bool Contains(const Segments& all, const Segments& part) {
  if (part.empty() || part.size() > all.size()) return false;
  for (size_t at = 0; at + part.size() <= all.size(); ++at) {
    if (std::equal(part.begin(), part.end(), all.begin() + static_cast<long>(at))) return true;
  }
  return false;
}
inline bool Contains(const Segments& all, const Line& line) {
  return Contains(all, Segments{line});
}
