// The pen planner on whole real fonts: each of the 35 sets that Debian's 32
// Hershey fonts give (96 symbols each, three of them fewer), planned symbol
// after symbol as the batch action and --plan do, in-process on one core;
// and on the hardest symbols there are: a star of 63 spokes (one piece of
// 64 odd points), 8 to 63 separate segments, random graphs of many odd
// points (fixed seeds). Each beside BM_True, so that times are quoted as
// so many times it.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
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

void PlanFont(benchmark::State& state, const GlyphSet& glyphs, double lift_cost) {
  std::vector<SymbolRecord> planned;
  for (auto _ : state) {
    int lifts = 0;
    PenPlanner planner;
    for (const Glyph& glyph : glyphs) {
      planner.Plan(glyph.records.data(), static_cast<int>(glyph.records.size()), planned,
                   lift_cost);
      lifts += PenPathOf(planned.data(), static_cast<int>(planned.size())).lifts;
    }
    benchmark::DoNotOptimize(lifts);
  }
  state.counters["symbols"] = static_cast<double>(glyphs.size());
}

// One benchmark a set, named after its font and first line, and one with
// free lifts (--plan=0).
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
      std::string set = std::filesystem::path(file).stem().string() + ":" + std::to_string(first);
      for (double lift_cost : {kLiftsFirst, 0.0}) {
        std::string name = (lift_cost < 0 ? "BM_PlanFont/" : "BM_PlanFontFreeLifts/") + set;
        benchmark::RegisterBenchmark(name.c_str(), [glyphs, lift_cost](benchmark::State& state) {
          PlanFont(state, glyphs, lift_cost);
        })->Unit(benchmark::kMillisecond);
      }
    }
  }
  return 0;
}
const int g_registered = RegisterFonts();

// Plans one symbol again and again, a planner of its own each time.
void PlanSymbol(benchmark::State& state, const std::vector<SymbolRecord>& records, double cost) {
  std::vector<SymbolRecord> planned;
  for (auto _ : state) {
    PenPlanner planner;
    planner.Plan(records.data(), static_cast<int>(records.size()), planned, cost);
    benchmark::DoNotOptimize(planned.data());
  }
}

// Spokes from the centre (0, 0) of a circle of radius 40, each drawn out
// from the centre.
std::vector<SymbolRecord> Star(int spokes) {
  std::vector<SymbolRecord> records;
  for (int k = 0; k < spokes; ++k) {
    double angle = 2 * 3.14159265358979 * k / spokes;
    records.push_back({0, 0, OP_MOVE});
    records.push_back({static_cast<int8_t>(std::lround(40 * std::cos(angle))),
                       static_cast<int8_t>(std::lround(40 * std::sin(angle))), OP_DRAW});
  }
  return records;
}

// `count` segments with 2 x count different ends on a grid, in a random
// order: as many pieces, none of which touch.
std::vector<SymbolRecord> SeparateSegments(int count, unsigned seed) {
  std::vector<std::pair<int, int>> grid;
  for (int x = -40; x <= 40; x += 4) {
    for (int y = -40; y <= 40; y += 4) grid.push_back({x, y});
  }
  std::mt19937 random(seed);
  std::shuffle(grid.begin(), grid.end(), random);
  std::vector<SymbolRecord> records;
  for (int k = 0; k < 2 * count; ++k) {
    records.push_back({static_cast<int8_t>(grid[k].first), static_cast<int8_t>(grid[k].second),
                       k % 2 == 0 ? OP_MOVE : OP_DRAW});
  }
  return records;
}

// A random walk of `count` records on a small grid, a third of them moves:
// pieces that share points, with many odd ones.
std::vector<SymbolRecord> RandomGraph(int count, unsigned seed) {
  std::mt19937 random(seed);
  std::uniform_int_distribution<int> coordinate(-6, 6), coin(0, 2);
  std::vector<SymbolRecord> records;
  for (int k = 0; k < count; ++k) {
    records.push_back({static_cast<int8_t>(coordinate(random) * 3),
                       static_cast<int8_t>(coordinate(random) * 3),
                       coin(random) == 0 ? OP_MOVE : OP_DRAW});
  }
  return records;
}

void BM_PlanStar63(benchmark::State& state) {
  PlanSymbol(state, Star(63), kLiftsFirst);
}
BENCHMARK(BM_PlanStar63)->Unit(benchmark::kMillisecond);

// A set of 96 such stars, as a font of them would be planned.
void BM_PlanSetOfStars63(benchmark::State& state) {
  std::vector<SymbolRecord> star = Star(63), planned;
  for (auto _ : state) {
    PenPlanner planner;
    for (int k = 0; k < 96; ++k) {
      planner.Plan(star.data(), static_cast<int>(star.size()), planned);
    }
    benchmark::DoNotOptimize(planned.data());
  }
}
BENCHMARK(BM_PlanSetOfStars63)->Unit(benchmark::kMillisecond);

void BM_PlanSeparateSegments(benchmark::State& state) {
  PlanSymbol(state, SeparateSegments(static_cast<int>(state.range(0)), 7), kLiftsFirst);
}
BENCHMARK(BM_PlanSeparateSegments)
    ->Arg(8)
    ->Arg(12)
    ->Arg(16)
    ->Arg(20)
    ->Arg(32)
    ->Arg(63)
    ->Unit(benchmark::kMillisecond);

void BM_PlanRandomGraph(benchmark::State& state) {
  PlanSymbol(state, RandomGraph(static_cast<int>(state.range(0)), 99), kLiftsFirst);
}
BENCHMARK(BM_PlanRandomGraph)->Arg(40)->Arg(80)->Arg(126)->Unit(benchmark::kMillisecond);

// With free lifts: the trade of lifts for travel after the least-lift plan.
void BM_PlanRandomGraphFreeLifts(benchmark::State& state) {
  PlanSymbol(state, RandomGraph(static_cast<int>(state.range(0)), 99), 0);
}
BENCHMARK(BM_PlanRandomGraphFreeLifts)->Arg(40)->Arg(126)->Unit(benchmark::kMillisecond);

BENCHMARK(BM_True)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
