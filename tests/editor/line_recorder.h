// A line driver for the frame and View tests: every segment the plotting
// layer hands to the driver, with its pen, passed on to the real driver, and
// a key that can arrive while a given segment is drawn.
#pragma once

#include <cstddef>
#include <cstdint>
#include <ostream>
#include <vector>

#include "graphics/graphics.h"
#include "pc/host.h"

struct Line {
  int x1, y1, x2, y2, pen;
  bool operator==(const Line&) const = default;
};
inline std::ostream& operator<<(std::ostream& out, const Line& l) {
  return out << "(" << l.x1 << "," << l.y1 << ")-(" << l.x2 << "," << l.y2 << ") pen " << l.pen;
}
using Segments = std::vector<Line>;

inline Segments g_lines;
inline LineDriver g_real_driver = nullptr;
// A key that arrives while segment number g_key_after is being drawn.
inline size_t g_key_after = 0;
inline int g_key_code = 0;

inline void RecordLine(int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
  g_lines.push_back({x1, y1, x2, y2, g_graphics.PenColor});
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
