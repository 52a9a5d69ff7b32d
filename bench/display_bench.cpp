// How fast a presenter can read the emulated display: the pixels of a
// 640 x 480 frame, the text cells, and a whole snapshot.
#include <benchmark/benchmark.h>

#include <vector>

#include "frontend/none/snapshot.h"
#include "pc/host.h"
#include "pc/machine.h"

namespace {

void SetMode(uint8_t mode) {
  REGS r{};
  r.h.al = mode;
  Int86(0x10, &r, &r);
}

void BM_PixelsOfVgaFrame(benchmark::State& state) {
  PcReset(Adapter::Vga);
  SetMode(0x12);
  std::vector<uint8_t> pixels;
  for (auto _ : state) {
    DisplayPixels(pixels);
    benchmark::DoNotOptimize(pixels.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * 640 * 480);
}
BENCHMARK(BM_PixelsOfVgaFrame);

void BM_TextCells(benchmark::State& state) {
  PcReset(Adapter::Vga);
  for (auto _ : state) {
    unsigned sum = 0;
    for (int row = 0; row < 25; ++row)
      for (int col = 0; col < 80; ++col) sum += DisplayCell(row, col);
    benchmark::DoNotOptimize(sum);
  }
}
BENCHMARK(BM_TextCells);

void BM_SnapshotText(benchmark::State& state) {
  PcReset(Adapter::Vga);
  for (auto _ : state) benchmark::DoNotOptimize(SnapshotText());
}
BENCHMARK(BM_SnapshotText);

}  // namespace
