// Symbols in and out on a whole real font (Debian's futural.jhf, and
// Inkscape's Hershey Sans for the SVG font reader): the work of each run
// in-process, and the runs as whole processes next to the program started
// and ended with no work and `true`. Also the order of a whole drawing's
// strokes for the pen, on a page of prose and on 4 and 16 of them.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "bench/spawn_program.h"
#include "exchange/exchange.h"
#include "exchange/plot_order.h"
#include "glyph/symbol_text.h"
#include "pc/dos.h"
#include "pc/host.h"
#include "symset/symbol_set.h"
#include "tests/exchange/greedy_order.h"
#include "ui/ui.h"

namespace {

// Times symbol exchange in two ways: by calling the readers and writers directly, and by spawning
// the program. The in-process export and figures cases parse the font once before their loops,
// while the JHF import reads the file again in each iteration. Cases that write files share one
// temporary directory, made on first use. There the process export and stats cases first import
// the FUTURAL set that they then read.
const char kJhf[] = "/usr/share/hershey-fonts/futural.jhf";
const char kSvgFont[] = "/usr/share/inkscape/extensions/svg_fonts/HersheySans1.svg";

std::string ReadAll(const char* path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

GlyphSet Futural() {
  GlyphSet glyphs;
  std::string error;
  ReadJhf(ReadAll(kJhf), kJhf, 1, glyphs, error);
  return glyphs;
}

std::string g_dir;

void Setup() {
  if (!g_dir.empty()) return;
  // mkdtemp writes the final name over the X's, so this must be a writable array, not a pointer to
  // a literal.
  char templ[] = "/tmp/gly-exchange-bench-XXXXXX";
  if (!mkdtemp(templ)) std::abort();
  g_dir = templ;
}

// Reading the file, the glyphs into the set in memory, and the set saved.
void BM_ImportJhf(benchmark::State& state) {
  Setup();
  PcReset(Adapter::Vga);

  std::string out = g_dir + "/FUTURAL.SYM";
  for (auto _ : state) {
    GlyphSet glyphs;
    std::string error;
    if (!ReadJhf(ReadAll(kJhf), kJhf, 1, glyphs, error)) state.SkipWithError(error.c_str());
    SymbolSetOfGlyphs(glyphs);
    SaveSymbolSet(out.c_str());
  }
  DeleteAllSymbols();
}
BENCHMARK(BM_ImportJhf)->Unit(benchmark::kMillisecond);

void BM_ImportSvgFont(benchmark::State& state) {
  // Read once outside the loop, so only the parsing is timed, unlike in BM_ImportJhf.
  std::string text = ReadAll(kSvgFont);
  for (auto _ : state) {
    GlyphSet glyphs;
    std::vector<std::string> skipped;
    std::string error;
    if (!ReadSvgFont(text, kSvgFont, glyphs, skipped, error)) state.SkipWithError(error.c_str());
    benchmark::DoNotOptimize(glyphs);
  }
}
BENCHMARK(BM_ImportSvgFont)->Unit(benchmark::kMillisecond);

void BM_Export(benchmark::State& state, const std::string& format) {
  GlyphSet glyphs = Futural();
  PlotOptions options;
  // Only the length is tested: "svg-text" has 8 characters and turns the text on, while "hpgl" (4)
  // and "gcode" (5) don't. "svgfont" (7) turns it on too, without effect, as its branch never
  // reads the options. A longer name for a new drawing format would switch to text as well.
  options.have_text = format.size() > 5;  // "svg-text" and the like
  options.text = "The quick brown fox jumps over the lazy dog\nPACK MY BOX WITH FIVE DOZEN JUGS";
  // Without a '-' find gives npos and substr keeps the whole name; "svg-text" becomes "svg".
  std::string kind = format.substr(0, format.find('-'));
  for (auto _ : state) {
    std::string text, error;
    int ok = 0;
    if (kind == "jhf") {
      ok = WriteJhf(glyphs, text, error);
    } else if (kind == "svgfont") {
      ok = WriteSvgFont(glyphs, "FUTURAL", text, error);
    } else if (kind == "txt") {
      text = WriteSymbolText(glyphs);
      ok = 1;
    } else {
      // The layout is timed along with the writer. Each writer runs only if `ok` still holds, so a
      // failed layout keeps its own error message. A new drawing format needs its own line here,
      // or it would pass with an empty text.
      Drawing drawing;
      ok = LayoutDrawing(glyphs, options, drawing, error);
      if (ok && kind == "svg") ok = WriteSvgDrawing(drawing, options, text, error);
      if (ok && kind == "hpgl") ok = WriteHpgl(drawing, options, text, error);
      if (ok && kind == "gcode") ok = WriteGcode(drawing, options, text, error);
    }
    if (!ok) state.SkipWithError(error.c_str());
    benchmark::DoNotOptimize(text);
  }
}
// The second argument only names the case in the results; the third is what arrives as `format`.
BENCHMARK_CAPTURE(BM_Export, jhf, std::string("jhf"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Export, svgfont, std::string("svgfont"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Export, txt, std::string("txt"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Export, svg_sheet, std::string("svg"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Export, svg_text, std::string("svg-text"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Export, hpgl_sheet, std::string("hpgl"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Export, gcode_sheet, std::string("gcode"))->Unit(benchmark::kMillisecond);

// Hostile fonts near the 64 MB an input may have, each read in time that
// grows with its size alone: a tag of a long name and many attributes, and
// a glyph whose path never comes to a 128th record. Counters: bytes a
// second, so that sizes compare.
std::string HostileFont(int which, size_t bytes) {
  std::string text =
      "<svg xmlns=\"http://www.w3.org/2000/svg\"><font horiz-adv-x=\"10\">"
      "<font-face units-per-em=\"21\" ascent=\"21\" cap-height=\"21\"/>";
  if (which == 0) {
    text += "<g" + std::string(bytes / 2, 'a');
    for (size_t k = 0; text.size() < bytes; ++k) text += " a" + std::to_string(k) + "=\"1\"";
    text += "/>";
  } else {
    text += "<glyph unicode=\"A\" d=\"M1 1";
    while (text.size() < bytes) text += " 1 1";
    text += "\"/>";
  }
  return text + "</font></svg>";
}

void BM_ReadHostileSvgFont(benchmark::State& state) {
  std::string text = HostileFont(static_cast<int>(state.range(0)), state.range(1));
  for (auto _ : state) {
    GlyphSet glyphs;
    std::vector<std::string> skipped;
    std::string error;
    benchmark::DoNotOptimize(ReadSvgFont(text, "hostile.svg", glyphs, skipped, error));
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                          static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_ReadHostileSvgFont)
    ->ArgNames({"path", "bytes"})
    ->Args({0, 6 << 20})
    ->Args({0, 60 << 20})
    ->Args({1, 6 << 20})
    ->Args({1, 60 << 20})
    ->Unit(benchmark::kMillisecond);

// One iteration works out the figures once and renders them twice, so the time is the sum of both
// forms.
void BM_Stats(benchmark::State& state) {
  GlyphSet glyphs = Futural();
  for (auto _ : state) {
    SetFigures figures = FiguresOfSet(glyphs);
    benchmark::DoNotOptimize(FiguresTable(figures, nullptr));
    benchmark::DoNotOptimize(FiguresJson(figures, nullptr));
  }
}
BENCHMARK(BM_Stats)->Unit(benchmark::kMillisecond);

// The prose of the tests (tests/data/prose.txt) set in futural at 10 mm,
// `copies` times, each copy a band below the last.
std::vector<PlotStroke> ProseStrokes(int copies) {
  PlotOptions options;
  options.have_text = true;
  options.text = ReadAll(GLY_SOURCE_DIR "/tests/data/prose.txt");
  options.height_mm = 10;
  options.order = ORDER_STORED;  // as the symbols store them, to be planned here
  Drawing drawing;
  std::string error;
  if (options.text.empty() || !LayoutDrawing(Futural(), options, drawing, error)) return {};
  std::vector<PlotStroke> strokes;
  for (int copy = 0; copy < copies; ++copy) {
    for (PlotStroke stroke : drawing.strokes) {
      for (PlotPoint& point : stroke) point.y -= copy * (drawing.height_mm + options.height_mm);
      strokes.push_back(std::move(stroke));
    }
  }
  return strokes;
}

// The plan of the prose's strokes from (0, 0) and back. Counters: the
// pen-up metres of the stored order, of the tests' greedy order and that
// improved by reversals (tests/exchange/greedy_order.h; quadratic, so left
// out for 16 pages), and of the plan.
void BM_PlanStrokeOrder(benchmark::State& state) {
  int copies = static_cast<int>(state.range(0));
  std::vector<PlotStroke> strokes = ProseStrokes(copies);
  if (strokes.empty()) {
    state.SkipWithError("no prose in futural");
    return;
  }
  const PlotPoint origin{0, 0};
  std::vector<PlotStroke> plan;
  for (auto _ : state) {
    state.PauseTiming();
    plan = strokes;
    state.ResumeTiming();
    PlanStrokeOrder(plan, origin, origin);
  }
  state.counters["strokes"] = static_cast<double>(strokes.size());
  state.counters["stored_m"] = PenUpTravel(strokes, origin, origin) / 1000;
  if (copies <= 4) {
    std::vector<PlotStroke> greedy = greedy::NearestEndOrder(strokes, origin);
    state.counters["greedy_m"] = PenUpTravel(greedy, origin, origin) / 1000;
    greedy::ReverseStretches(greedy, origin, origin, 60);
    state.counters["greedy_2opt_m"] = PenUpTravel(greedy, origin, origin) / 1000;
  }
  state.counters["plan_m"] = PenUpTravel(plan, origin, origin) / 1000;
}
BENCHMARK(BM_PlanStrokeOrder)
    ->ArgName("pages")
    ->Arg(1)
    ->Arg(4)
    ->Arg(16)
    ->Unit(benchmark::kMillisecond);

BENCHMARK(BM_True)->Unit(benchmark::kMillisecond)->UseRealTime();

int Spawn(const std::vector<std::string>& args) {
  // Called here so that a process case has its directory even when a filter runs it alone.
  Setup();
  return SpawnProgram(g_dir, args);
}

void RunProgram(benchmark::State& state, const std::vector<std::string>& args) {
  for (auto _ : state) {
    if (!Spawn(args)) {
      state.SkipWithError("the program failed");
      // SkipWithError doesn't leave a range-based loop by itself.
      break;
    }
  }
}

void BM_ProcessVersion(benchmark::State& state) {
  RunProgram(state, {"--version"});
}
BENCHMARK(BM_ProcessVersion)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ProcessImport(benchmark::State& state) {
  RunProgram(state, {std::string("--import=") + kJhf, "FUTURAL"});
}
BENCHMARK(BM_ProcessImport)->Unit(benchmark::kMillisecond);

void BM_ProcessExportSvg(benchmark::State& state) {
  // The import runs before the loop and so isn't timed. If it fails, the state is already marked
  // and the loop in RunProgram makes no iterations.
  if (!Spawn({std::string("--import=") + kJhf, "FUTURAL"})) state.SkipWithError("no import");
  RunProgram(state, {"--export=svg", "FUTURAL", "sheet.svg"});
}
BENCHMARK(BM_ProcessExportSvg)->Unit(benchmark::kMillisecond);

void BM_ProcessStats(benchmark::State& state) {
  // Imported again, so this case doesn't depend on the export one having run.
  if (!Spawn({std::string("--import=") + kJhf, "FUTURAL"})) state.SkipWithError("no import");
  RunProgram(state, {"--stats=json", "FUTURAL"});
}
BENCHMARK(BM_ProcessStats)->Unit(benchmark::kMillisecond);

// A page of prose (2,020 characters) drawn in futural at 10 mm as a whole
// process, its strokes planned over the whole drawing (the default), to
// standard output (the program's own work) and to a file (which adds the
// file system's durable save: the sync of the file and its folder), and in
// the stored order for the planner's share; next to `true` in the same run:
// the drawing runs' yardstick is that ratio.
void BM_ProcessDrawProse(benchmark::State& state, const std::string& format, bool to_file,
                         const char* order) {
  if (!Spawn({std::string("--import=") + kJhf, "FUTURAL"})) state.SkipWithError("no import");
  RunProgram(state, {"--export=" + format, std::string("--order=") + order,
                     std::string("--text-file=") + GLY_SOURCE_DIR + "/tests/data/prose.txt",
                     "FUTURAL", to_file ? "prose." + format : "-"});
}
BENCHMARK_CAPTURE(BM_ProcessDrawProse, svg, std::string("svg"), false, "plan")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_ProcessDrawProse, hpgl, std::string("hpgl"), false, "plan")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_ProcessDrawProse, gcode, std::string("gcode"), false, "plan")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_ProcessDrawProse, gcode_to_a_file, std::string("gcode"), true, "plan")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_ProcessDrawProse, gcode_stored_order, std::string("gcode"), false, "stored")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
