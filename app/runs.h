// The runs of the command line without a screen: --import, --export,
// --stats and --plan.
#pragma once

#include <string>
#include <vector>

#include "exchange/exchange.h"

struct ExchangeRun {
  std::string import_file;    // --import=FILE
  int first_line = 1;         // --first=N
  std::string export_format;  // --export=FORMAT: jhf, svgfont, svg, hpgl, gcode, txt
  std::string stats;          // --stats: "table" or "json"; empty: none
  bool plan = false;          // --plan[=LIFT_COST]
  double lift_cost = -1;      // --plan=LIFT_COST; below 0: the fewest lifts first
  PlotOptions plot;
  std::vector<std::string> names;  // the set names of the command line
};
// Which of the options that only some runs take were given, so that one
// given without its run is refused.
struct ExchangeOptionsGiven {
  bool first = false, text = false, height = false, travel_layer = false;
  bool gcode = false;  // --pen-up, --pen-down, --feed or --dwell
  bool Any() const { return first || text || height || travel_layer || gcode; }
};
// 1 when the options ask for one of these runs.
bool IsExchangeRun(const ExchangeRun& run);
// Runs it and ends the process: 0 when done; 1 with a message on standard
// error for a bad file; 2 for a bad command line (an option without its run
// too).
[[noreturn]] void RunExchange(const ExchangeRun& run, const ExchangeOptionsGiven& given);
