// The pen planner on whole real fonts: each of the 35 sets that Debian's 32
// Hershey fonts give (96 symbols each, three of them fewer), planned symbol
// after symbol as the batch action and --plan do, in-process on one core.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "bench/spawn_program.h"
#include "exchange/exchange.h"
#include "glyph/pen_geometry.h"
#include "glyph/pen_planner.h"

namespace {

const char kFontDir[] = "/usr/share/hershey-fonts";

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

void PlanFont(benchmark::State& state, const GlyphSet& glyphs) {
  std::vector<SymbolRecord> planned;
  for (auto _ : state) {
    int lifts = 0;
    PenPlanner planner;
    for (const Glyph& glyph : glyphs) {
      planner.Plan(glyph.records.data(), static_cast<int>(glyph.records.size()), planned);
      lifts += PenPathOf(planned.data(), static_cast<int>(planned.size())).lifts;
    }
    benchmark::DoNotOptimize(lifts);
  }
  state.counters["symbols"] = static_cast<double>(glyphs.size());
}

// One benchmark a set, named after its font and first line.
int RegisterFonts() {
  std::vector<std::string> files;
  std::error_code failed;
  for (const auto& entry : std::filesystem::directory_iterator(kFontDir, failed)) {
    if (entry.path().extension() == ".jhf") files.push_back(entry.path().string());
  }
  std::sort(files.begin(), files.end());
  if (files.empty()) std::fprintf(stderr, "planner_bench: no fonts in %s\n", kFontDir);
  for (const std::string& file : files) {
    std::string text = ReadAll(file);
    int lines = static_cast<int>(std::count(text.begin(), text.end(), '\n'));
    for (int first = 1; first <= lines; first += 96) {
      GlyphSet glyphs;
      std::string error;
      if (!ReadJhf(text, file.c_str(), first, glyphs, error)) continue;
      std::string name = "BM_PlanFont/" + std::filesystem::path(file).stem().string() + ":" +
                         std::to_string(first);
      benchmark::RegisterBenchmark(name.c_str(), [glyphs](benchmark::State& state) {
        PlanFont(state, glyphs);
      })->Unit(benchmark::kMillisecond);
    }
  }
  return 0;
}
const int g_registered = RegisterFonts();

BENCHMARK(BM_True)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
