// How long the terminal presenter takes to build one frame of a 640 x 480
// VGA graphics screen in each form (sixel, kitty, symbols) for a terminal of
// 80 x 25 and one of 200 x 60 cells of 10 x 20 pixels (kitty sends the
// 640 x 480 picture whatever the terminal), what a frame costs when only
// the cross moved since the last one, and what an unchanged frame costs (no
// bytes). Counters: bytes sent a frame.
#include <benchmark/benchmark.h>

#include <string>

#include "frontend/terminal/graphics.h"
#include "pc/host.h"
#include "pc/machine.h"

namespace {

void PutPixel(int x, int y, uint8_t colour) {
  uint16_t offset = static_cast<uint16_t>(y * 80 + x / 8);
  uint8_t bit = static_cast<uint8_t>(0x80 >> (x & 7));
  for (int plane = 0; plane < 4; ++plane) {
    uint8_t byte = PlaneByte(plane, offset);
    SetPlaneByte(plane, offset, (colour >> plane) & 1 ? byte | bit : byte & ~bit);
  }
}

void Line(int x0, int y0, int x1, int y1, uint8_t colour) {
  int dx = x1 > x0 ? x1 - x0 : x0 - x1;
  int dy = y1 > y0 ? y0 - y1 : y1 - y0;
  int sx = x0 < x1 ? 1 : -1;
  int sy = y0 < y1 ? 1 : -1;
  int error = dx + dy;
  for (;;) {
    PutPixel(x0, y0, colour);
    if (x0 == x1 && y0 == y1) return;
    int twice = 2 * error;
    if (twice >= dy) {
      error += dy;
      x0 += sx;
    }
    if (twice <= dx) {
      error += dx;
      y0 += sy;
    }
  }
}

// Mode 12h with a frame, a fan of lines in every colour and a grid, as the
// symbol editor's screens are drawn.
void DrawVgaScreen() {
  PcReset(Adapter::Vga);
  REGS r{};
  r.h.al = 0x12;
  Int86(0x10, &r, &r);
  Line(0, 0, 639, 0, 15);
  Line(639, 0, 639, 479, 15);
  Line(639, 479, 0, 479, 15);
  Line(0, 479, 0, 0, 15);
  for (int k = 1; k <= 14; ++k) {
    Line(320, 240, 639 * k / 15, 40, static_cast<uint8_t>(k));
    Line(16, 479 * k / 15, 623, 479 * (15 - k) / 15, static_cast<uint8_t>(k));
  }
  for (int x = 40; x < 640; x += 40) Line(x, 300, x, 460, 8);
  for (int y = 300; y <= 460; y += 40) Line(40, y, 600, y, 8);
}

CellBox PictureBox(int cols, int rows) {
  return LayOutGraphics(cols, rows, 2, 10, 20).picture;
}

// A frame built from the display each time, as after every change.
void BM_Frame(benchmark::State& state, GraphicsForm form) {
  if (!GraphicsFormBuilt(form)) {
    state.SkipWithError("this build lacks the form's library");
    return;
  }
  DrawVgaScreen();
  CellBox box = PictureBox(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  Picture picture;
  std::string bytes;
  std::string error;
  for (auto _ : state) {
    ShownPicture shown;
    CapturePicture(picture);
    if (!BuildFrame(form, picture, box, 1 << 24, shown, bytes, error)) {
      state.SkipWithError(error.c_str());
      return;
    }
    benchmark::DoNotOptimize(bytes.data());
  }
  state.counters["bytes"] = static_cast<double>(bytes.size());
  state.counters["cells"] = box.cols * box.rows;
}

// The program looks at the keyboard again and nothing changed.
void BM_UnchangedFrame(benchmark::State& state, GraphicsForm form) {
  if (!GraphicsFormBuilt(form)) {
    state.SkipWithError("this build lacks the form's library");
    return;
  }
  DrawVgaScreen();
  CellBox box = PictureBox(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  Picture picture;
  ShownPicture shown;
  std::string bytes;
  std::string error;
  CapturePicture(picture);
  BuildFrame(form, picture, box, 1 << 24, shown, bytes, error);
  size_t sent = 0;
  for (auto _ : state) {
    CapturePicture(picture);
    BuildFrame(form, picture, box, 1 << 24, shown, bytes, error);
    sent += bytes.size();
  }
  state.counters["bytes"] = static_cast<double>(sent);
}

// The cross of the Alter screen, 81 pixels a side.
void DrawCross(int x, int y, uint8_t colour) {
  Line(x - 40, y, x + 40, y, colour);
  Line(x, y - 40, x, y + 40, colour);
}

// The cross moved by one grid step, back and forth: each frame follows one
// the terminal shows, as when the editor moves its cross.
void BM_ChangedFrame(benchmark::State& state, GraphicsForm form) {
  if (!GraphicsFormBuilt(form)) {
    state.SkipWithError("this build lacks the form's library");
    return;
  }
  Picture pictures[2];
  const int places[2][2] = {{200, 200}, {240, 200}};
  for (int k = 0; k < 2; ++k) {
    DrawVgaScreen();
    DrawCross(places[k][0], places[k][1], 15);
    CapturePicture(pictures[k]);
  }
  CellBox box = PictureBox(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  ShownPicture shown;
  std::string bytes;
  std::string error;
  BuildFrame(form, pictures[0], box, 1 << 24, shown, bytes, error);
  size_t sent = 0;
  size_t frames = 0;
  for (auto _ : state) {
    ++frames;
    if (!BuildFrame(form, pictures[frames & 1], box, 1 << 24, shown, bytes, error)) {
      state.SkipWithError(error.c_str());
      return;
    }
    sent += bytes.size();
  }
  state.counters["bytes"] = frames ? static_cast<double>(sent) / frames : 0;
}

void TerminalSizes(benchmark::internal::Benchmark* b) {
  b->Args({80, 25})->Args({200, 60})->Unit(benchmark::kMillisecond);
}

BENCHMARK_CAPTURE(BM_Frame, sixel, GraphicsForm::Sixel)->Apply(TerminalSizes);
BENCHMARK_CAPTURE(BM_Frame, kitty, GraphicsForm::Kitty)->Apply(TerminalSizes);
BENCHMARK_CAPTURE(BM_Frame, symbols, GraphicsForm::Symbols)->Apply(TerminalSizes);
BENCHMARK_CAPTURE(BM_ChangedFrame, sixel, GraphicsForm::Sixel)->Apply(TerminalSizes);
BENCHMARK_CAPTURE(BM_ChangedFrame, kitty, GraphicsForm::Kitty)->Apply(TerminalSizes);
BENCHMARK_CAPTURE(BM_ChangedFrame, symbols, GraphicsForm::Symbols)->Apply(TerminalSizes);
BENCHMARK_CAPTURE(BM_UnchangedFrame, sixel, GraphicsForm::Sixel)->Apply(TerminalSizes);
BENCHMARK_CAPTURE(BM_UnchangedFrame, kitty, GraphicsForm::Kitty)->Apply(TerminalSizes);
BENCHMARK_CAPTURE(BM_UnchangedFrame, symbols, GraphicsForm::Symbols)->Apply(TerminalSizes);

}  // namespace
