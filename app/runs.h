// The runs of the command line without a screen: --import, --export,
// --stats and --plan.
#pragma once

#include "app/command_line.h"

// Runs what `line` asks for and ends the process: 0 when done; 1 with a
// message on standard error for a bad file; 2 for a bad command line (an
// option given without its run, or a run without its sets).
[[noreturn]] void RunWithoutScreen(const CommandLine& line);
