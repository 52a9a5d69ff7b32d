// The program's entry: the platform options set up the emulated PC and its
// presenter; what remains of the command line is the program's own.
#include <csignal>
#include <cstdio>
#include <string>

#include "app/glymorph.h"
#include "app/runs.h"
#include "batch/batch.h"
#include "frontend/frontend.h"
#include "pc/dos.h"
#include "pc/host.h"
#include "settings/settings.h"

namespace {

// The sample sets as an installation lays them out beside the program:
// PREFIX/bin/glymorph and PREFIX/share/glymorph/samples.
std::string SampleSets() {
  std::string self = DosProgramPath();
  size_t slash = self.rfind('/');
  if (slash == std::string::npos) return "";
  std::string bin = self.substr(0, slash);
  slash = bin.rfind('/');
  std::string dir = (slash == std::string::npos ? std::string(".") : bin.substr(0, slash)) +
                    "/share/glymorph/samples";
  DosFindData found;
  if (!DosFindFirst((dir + "/*.SYM").c_str(), &found)) return "";
  DosFindClose(&found);
  return dir;
}

void PrintUsage() {
  std::string samples = SampleSets();
  std::printf(
      "Usage: glymorph [platform options] [set [set ...]] [/key=value ...] [/cmd=file ...]\n"
      "       glymorph --import=FILE [--first=N] OUT\n"
      "       glymorph --export=FORMAT [drawing options] IN OUT\n"
      "       glymorph --stats[=json] IN [AFTER]\n"
      "       glymorph --plan[=LIFT_COST] IN OUT\n"
      "\n"
      "The first set is the input symbol set, a later one the output set (.SYM is\n"
      "added when a name has no extension). Settings are /key=value or -key=value;\n"
      "/cmd=file reads further settings from a command file (.CMD).\n"
      "\n%s",
      PlatformOptionsHelp());
  if (samples.empty()) {
    std::printf(
        "\nSample sets: samples/ of the source tree; make install puts them in\n"
        "PREFIX/share/glymorph/samples.\n");
  } else {
    std::printf("\nSample sets: %s\n", samples.c_str());
  }
}

// The runs without a screen, as the command line asked for them.
ExchangeRun RunOf(const RunOptions& options, int argc, char** argv, ExchangeOptionsGiven& given) {
  ExchangeRun run;
  run.import_file = options.import_file;
  run.first_line = options.first_line > 0 ? options.first_line : 1;
  run.export_format = options.export_format;
  run.stats = options.stats;
  run.plan = options.plan;
  run.lift_cost = options.lift_cost;
  run.plot.have_text = options.have_text;
  run.plot.text = options.text;
  if (options.height_mm > 0) run.plot.height_mm = options.height_mm;
  run.plot.travel_layer = options.travel_layer;
  if (options.have_pen_up) run.plot.pen_up = options.pen_up;
  if (options.have_pen_down) run.plot.pen_down = options.pen_down;
  if (options.feed_mm_per_min > 0) run.plot.feed_mm_per_min = options.feed_mm_per_min;
  if (options.dwell_s >= 0) run.plot.dwell_s = options.dwell_s;
  for (int i = 1; i < argc; ++i) run.names.push_back(argv[i]);
  given.first = options.first_line > 0;
  given.text = options.have_text;
  given.height = options.height_mm > 0;
  given.travel_layer = options.travel_layer;
  given.gcode = options.have_pen_up || options.have_pen_down || options.feed_mm_per_min > 0 ||
                options.dwell_s >= 0;
  return run;
}

}  // namespace

int main(int argc, char** argv) {
  // A write past the file-size limit (ulimit -f) fails with EFBIG instead of
  // killing the program halfway through a save: the save reports it, removes
  // its temporary file and keeps the old one, and the terminal is given back.
  std::signal(SIGXFSZ, SIG_IGN);
  PlatformOptions options;
  std::string error;
  if (!TakePlatformOptions(argc, argv, options, error)) {
    std::fprintf(stderr, "glymorph: %s\nTry 'glymorph --help'.\n", error.c_str());
    return 2;
  }
  if (options.help) {
    PrintUsage();
    return 0;
  }
  if (options.version) {
    std::printf("GLYMORPH Version 4.05\n");
    return 0;
  }
  ExchangeOptionsGiven given;
  ExchangeRun run = RunOf(options.run, argc, argv, given);
  if (IsExchangeRun(run) || given.Any()) {
    // No presenter: these runs have no screen.
    PcReset(options.adapter);
    HeapSetLimit(options.heap_limit);
    RunExchange(run, given);
  }
  if (!StartPlatform(options, error)) {
    std::fprintf(stderr, "glymorph: %s\n", error.c_str());
    return 2;
  }
  BatchFigures figures = BATCH_FIGURES_NONE;
  if (options.run.batch_stats == "table") figures = BATCH_FIGURES_TABLE;
  if (options.run.batch_stats == "json") figures = BATCH_FIGURES_JSON;
  if (options.self_test) {
    PcSelfTest();
    DosExit(0);
  }
  GlymorphMain(argc, argv, figures);
}
