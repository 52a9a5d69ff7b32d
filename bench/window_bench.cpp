// How long the window presenter takes to build one frame (the 32-bit picture
// it uploads) from the emulated display: an 80 x 25 text screen full of
// characters in many attributes with the cursor, a 640 x 480 VGA graphics
// screen and a 640 x 350 EGA one full of pixels; and the capture alone, the
// part that runs on the program's thread (the window's thread builds the
// picture). A frame must take well under a frame of a 60 Hz display.
// Counters: pixels a frame.
// Beside them `true` run as a process (BM_True of bench/spawn_program.h),
// the yardstick that these times are given in.
#include <benchmark/benchmark.h>

#include "bench/spawn_program.h"
#include "frontend/window/frame.h"
#include "pc/host.h"
#include "pc/machine.h"

namespace {

void SetMode(uint8_t mode) {
  REGS r{};
  r.h.al = mode;
  Int86(0x10, &r, &r);
}

void FillText() {
  PcReset(Adapter::Vga);
  for (int row = 0; row < 25; ++row) {
    for (int col = 0; col < 80; ++col) {
      uint8_t ch = static_cast<uint8_t>(32 + (row * 80 + col) % 224);
      uint8_t attribute = static_cast<uint8_t>((row * 7 + col) % 128);
      PokeW(0xB800, static_cast<uint16_t>(2 * (row * 80 + col)),
            static_cast<uint16_t>(ch | attribute << 8));
    }
  }
  REGS r{};
  r.h.ah = 0x02;
  r.h.dh = 12;
  r.h.dl = 40;
  Int86(0x10, &r, &r);
}

void FillPlanes(Adapter adapter, uint8_t mode) {
  PcReset(adapter);
  SetMode(mode);
  uint32_t seed = 12345;
  for (int plane = 0; plane < 4; ++plane) {
    for (int offset = 0; offset < 80 * 480; ++offset) {
      seed = seed * 1103515245 + 12345;
      SetPlaneByte(plane, static_cast<uint16_t>(offset), static_cast<uint8_t>(seed >> 16));
    }
  }
}

void Build(benchmark::State& state) {
  WindowFrame frame;
  FramePhase phase;
  for (auto _ : state) {
    phase.cursor_on = !phase.cursor_on;
    BuildWindowFrame(phase, frame);
    benchmark::DoNotOptimize(frame.pixels.data());
  }
  state.counters["pixels"] = static_cast<double>(frame.pixels.size());
}

void Capture(benchmark::State& state) {
  DisplayCapture capture;
  for (auto _ : state) {
    CaptureDisplay(capture);
    benchmark::DoNotOptimize(capture.cells.data());
    benchmark::DoNotOptimize(capture.pixels.data());
  }
  state.counters["pixels"] = static_cast<double>(capture.width) * capture.height;
}

void BM_TextCapture(benchmark::State& state) {
  FillText();
  Capture(state);
}
BENCHMARK(BM_TextCapture)->Unit(benchmark::kMicrosecond);

void BM_VgaGraphicsCapture(benchmark::State& state) {
  FillPlanes(Adapter::Vga, 0x12);
  Capture(state);
}
BENCHMARK(BM_VgaGraphicsCapture)->Unit(benchmark::kMicrosecond);

void BM_TextFrame(benchmark::State& state) {
  FillText();
  Build(state);
}
BENCHMARK(BM_TextFrame)->Unit(benchmark::kMicrosecond);

void BM_VgaGraphicsFrame(benchmark::State& state) {
  FillPlanes(Adapter::Vga, 0x12);
  Build(state);
}
BENCHMARK(BM_VgaGraphicsFrame)->Unit(benchmark::kMicrosecond);

void BM_EgaGraphicsFrame(benchmark::State& state) {
  FillPlanes(Adapter::Ega, 0x10);
  Build(state);
}
BENCHMARK(BM_EgaGraphicsFrame)->Unit(benchmark::kMicrosecond);

BENCHMARK(BM_True)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace
