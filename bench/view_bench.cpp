// How long the View and Alter screens take to draw on the emulated VGA: one
// overview page of 32 symbols of 127 records each, with width boxes and row
// labels, and one enlarged symbol of 127 records with its frame, tics,
// labels, dashed grid and point markers.
#include <benchmark/benchmark.h>

#include "editor/frame.h"
#include "editor/view.h"
#include "graphics/graphics.h"
#include "pc/dos.h"
#include "pc/host.h"
#include "screen/keyboard.h"
#include "screen/text_screen.h"
#include "settings/settings.h"
#include "symset/symbol_set.h"

namespace {

// A full symbol: 127 records zig-zagging over the cell, a new stroke every
// eight points.
void DefineFullSymbol(int code) {
  DeleteSymbol(code);
  SymbolSlot& slot = g_symbols.slots[code];
  slot.code = static_cast<uint8_t>(code);
  slot.left = -2;
  slot.right = 20;
  slot.count = kMaxRecords;
  slot.records = static_cast<SymbolRecord*>(HeapAlloc(kMaxRecords * sizeof(SymbolRecord)));
  for (int k = 0; k < kMaxRecords; ++k) {
    slot.records[k] = {static_cast<int8_t>((k * 7 + code) % 19), static_cast<int8_t>((k * 5) % 23),
                       static_cast<uint8_t>(k % 8 == 0 ? OP_MOVE : OP_DRAW)};
  }
}

void StartVga() {
  PcReset(Adapter::Vga);
  ResetTextScreen();
  ResetKeyboard();
  ResetSettings();
  ResetGraphics();
  ResetFrame();
  g_detected_adapter = 5;
  g_screen.bios = 1;
  StartGraphics();
}

void BM_OverviewPage(benchmark::State& state) {
  StartVga();
  for (int code = 32; code < 64; ++code) DefineFullSymbol(code);
  for (auto _ : state) benchmark::DoNotOptimize(ShowSymbolPage(32));
  DeleteAllSymbols();
}
BENCHMARK(BM_OverviewPage)->Unit(benchmark::kMicrosecond);

void BM_EnlargedSymbol(benchmark::State& state) {
  StartVga();
  DefineFullSymbol(65);
  for (auto _ : state) {
    SetFrameFromExtent(65);
    int code = 65;
    benchmark::DoNotOptimize(ShowSymbolLarge(code));
  }
  DeleteAllSymbols();
}
BENCHMARK(BM_EnlargedSymbol)->Unit(benchmark::kMicrosecond);

}  // namespace
