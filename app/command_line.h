// The command line's GNU-style options, the platform's and those of the
// runs without a screen, in one table: taking them off the argument list,
// the lines of --help and the refusal of an option given without its run
// all come from it.
#pragma once

#include <string>
#include <vector>

#include "batch/batch.h"
#include "exchange/exchange.h"
#include "frontend/frontend.h"

// The runs without a screen.
enum RunKind : unsigned {
  RUN_NONE = 0,
  RUN_IMPORT = 1u << 0,
  RUN_EXPORT = 1u << 1,
  RUN_STATS = 1u << 2,
  RUN_PLAN = 1u << 3,
};

// A run without a screen, as the command line asked for it.
struct RunRequest {
  std::string import_file;                // --import=FILE
  int first_line = 1;                     // --first=N
  bool strict = false;                    // --strict
  int cap_height = 0;                     // --cap-height=UNITS; 0: not given
  std::string font_file;                  // --font=FILE.FNT (or a set)
  const Format* export_format = nullptr;  // --export=FORMAT
  std::string stats;                      // --stats[=json]: "table" or "json"; empty: none
  bool plan = false;                      // --plan[=LIFT_COST]
  double lift_cost = -1;                  // --plan=LIFT_COST; below 0: the fewest lifts first
  PlotOptions plot;
  bool landscape = false;          // --landscape: the page turned
  std::string text_file;           // --text-file=FILE
  std::string gcode_start;         // --gcode-start=TEXT or @FILE, as given
  std::string gcode_end;           // --gcode-end=TEXT or @FILE
  bool report_json = false;        // --report=json
  std::vector<std::string> names;  // the set names of the command line
};

struct CommandLine {
  PlatformOptions platform;
  RunRequest run;
  BatchFigures batch_figures = BATCH_FIGURES_NONE;  // --batch-stats[=json]
  bool help = false;
  bool version = false;
  std::vector<bool> given;  // by the option's row
};

// Takes the options (--name=value, --name value, --name; "--" ends them)
// out of argv, leaving argv[0] and the program's own arguments in order, and
// the later ones of those in `line.run.names`. 1 when all were understood,
// else 0 with `error` set.
int TakeOptions(int& argc, char** argv, CommandLine& line, std::string& error);
// The lines --help prints for the options.
std::string OptionsHelp();
// "a, b or c", as the refusals list what may be given.
std::string ListWithOr(const std::vector<std::string>& words);

// 1 when the options ask for a run without a screen, or give an option
// that only such runs take; whether they make sense is RunMisuse's.
int AsksForRun(const CommandLine& line);
// The first misuse of the run's options, as a sentence for the user; ""
// when there is none: more than one run, or an option given that the run
// does not take.
std::string RunMisuse(const CommandLine& line);
