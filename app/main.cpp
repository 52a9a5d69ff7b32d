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
      OptionsHelp().c_str());
  if (samples.empty()) {
    std::printf(
        "\nSample sets: samples/ of the source tree; make install puts them in\n"
        "PREFIX/share/glymorph/samples.\n");
  } else {
    std::printf("\nSample sets: %s\n", samples.c_str());
  }
}

}  // namespace

int main(int argc, char** argv) {
  // A write past the file-size limit (ulimit -f) fails with EFBIG instead of
  // killing the program halfway through a save: the save reports it, removes
  // its temporary file and keeps the old one, and the terminal is given back.
  std::signal(SIGXFSZ, SIG_IGN);
  CommandLine line;
  std::string error;
  if (!TakeOptions(argc, argv, line, error)) {
    std::fprintf(stderr, "glymorph: %s\nTry 'glymorph --help'.\n", error.c_str());
    return 2;
  }
  if (line.help) {
    PrintUsage();
    return 0;
  }
  if (line.version) {
    std::printf("GLYMORPH Version 4.05\n");
    return 0;
  }
  const PlatformOptions& options = line.platform;
  if (AsksForRun(line)) {
    // No presenter: these runs have no screen.
    PcReset(options.adapter);
    HeapSetLimit(options.heap_limit);
    RunWithoutScreen(line);
  }
  if (!StartPlatform(options, error)) {
    std::fprintf(stderr, "glymorph: %s\n", error.c_str());
    return 2;
  }
  if (options.self_test) {
    PcSelfTest();
    DosExit(0);
  }
  GlymorphMain(argc, argv, line.batch_figures);
}
