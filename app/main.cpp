// The program's entry: the platform options set up the emulated PC and its
// presenter; what remains of the command line is the program's own.
#include <cstdio>
#include <string>

#include "app/glymorph.h"
#include "frontend/frontend.h"
#include "pc/dos.h"
#include "pc/host.h"

namespace {

void PrintUsage() {
  std::printf(
      "Usage: glymorph [platform options] [set [set ...]] [/key=value ...] [/cmd=file ...]\n"
      "\n"
      "The first set is the input symbol set, a later one the output set (.SYM is\n"
      "added when a name has no extension). Settings are /key=value or -key=value;\n"
      "/cmd=file reads further settings from a command file (.CMD).\n"
      "\n%s",
      PlatformOptionsHelp());
}

}  // namespace

int main(int argc, char** argv) {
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
  if (!StartPlatform(options, error)) {
    std::fprintf(stderr, "glymorph: %s\n", error.c_str());
    return 2;
  }
  if (options.self_test) {
    PcSelfTest();
    DosExit(0);
  }
  GlymorphMain(argc, argv);
}
