// The platform options, taken off the command line before the program's own
// arguments are read.
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "frontend/frontend.h"

namespace {

// Sorts the command line into platform options, which are stored in PlatformOptions, and the
// program's own arguments, which are moved down in argv. TakePlatformOptions makes one pass and
// handles the flags and the options with optional values itself. For names in this table it
// fetches the value and hands it to SetOption, which tries SetRunOption first and then its own
// names. A new option with a required value needs both an entry here and a branch in one of those
// two. The first bad option ends the pass with a message in `error`.
constexpr const char* kValueOptions[] = {
    "screen", "graphics", "adapter", "keys",   "snap-dir", "heap",     "window-dump", "import",
    "first",  "export",   "text",    "height", "pen-up",   "pen-down", "feed",        "dwell"};
// Options whose value is optional and so only ever given with '='.
constexpr const char* kOptionalValueOptions[] = {"stats", "batch-stats"};

// These names never take the next argument as their value: in "--stats IN", IN stays among the
// program's arguments.
bool TakesOptionalValue(const std::string& name) {
  for (const char* option : kOptionalValueOptions) {
    if (name == option) return true;
  }
  return false;
}

// A decimal number within [low, high], written in full: no "nan", "inf" or
// hexadecimal form.
int ParseNumber(const std::string& value, double low, double high, double& number) {
  // The character test also refuses blanks, which strtod would skip at the front. Exponents are
  // allowed, so "1e3" is 1000.
  if (value.empty() || value.find_first_not_of("0123456789.+-eE") != std::string::npos) return 0;
  char* end = nullptr;
  errno = 0;
  number = std::strtod(value.c_str(), &end);
  // strtod stops at the second sign of "1-2", so the end test refuses it, and errno catches values
  // out of range such as "1e999". `number` may be overwritten even when the result is 0, so
  // callers use it only after a 1.
  return *end == '\0' && errno == 0 && std::isfinite(number) && number >= low && number <= high;
}

// A plotter command is one line of printable text.
int IsCommandText(const std::string& value) {
  // Tabs and line ends are refused. Bytes from 128 up pass, so UTF-8 text is allowed, and so is an
  // empty string.
  for (char ch : value) {
    if (static_cast<unsigned char>(ch) < 32 || ch == 127) return 0;
  }
  return 1;
}

// Returns 1 when the option is stored, 0 with `error` set when its value is bad, and -1 when the
// name is not a run option, so that SetOption can look further.
int SetRunOption(const std::string& name, const std::string& value, RunOptions& run,
                 std::string& error) {
  double number = 0;
  if (name == "import") {
    if (value.empty()) {
      error = "--import needs a file name";
      return 0;
    }
    run.import_file = value;
  } else if (name == "first") {
    // The floor test refuses fractions: "2.5" fails, while "1e2" is taken as 100. The upper bound
    // keeps the cast to int in range.
    if (!ParseNumber(value, 1, 100000, number) || number != std::floor(number)) {
      error = "--first takes a line number from 1, not '" + value + "'";
      return 0;
    }
    run.first_line = static_cast<int>(number);
  } else if (name == "export") {
    static const char* const kFormats[] = {"jhf", "svgfont", "svg", "hpgl", "gcode", "txt"};
    for (const char* format : kFormats) {
      if (value == format) run.export_format = value;
    }
    // The value is stored only on a match, so a difference here means that no format fitted.
    if (run.export_format != value) {
      error = "--export takes jhf, svgfont, svg, hpgl, gcode or txt, not '" + value + "'";
      return 0;
    }
  } else if (name == "text") {
    // The flag tells an empty text that was given from no text at all.
    run.have_text = true;
    run.text = value;
  } else if (name == "height") {
    if (!ParseNumber(value, 0.01, 10000, number)) {
      error = "--height takes millimetres above 0, not '" + value + "'";
      return 0;
    }
    run.height_mm = number;
  } else if (name == "pen-up" || name == "pen-down") {
    // An empty command is accepted; the have_ flags record that one was given, whatever its text.
    if (!IsCommandText(value)) {
      error = "--" + name + " takes one line of G-code";
      return 0;
    }
    (name == "pen-up" ? run.pen_up : run.pen_down) = value;
    (name == "pen-up" ? run.have_pen_up : run.have_pen_down) = true;
  } else if (name == "feed") {
    if (!ParseNumber(value, 0.001, 1e6, number)) {
      error = "--feed takes millimetres a minute above 0, not '" + value + "'";
      return 0;
    }
    run.feed_mm_per_min = number;
  } else if (name == "dwell") {
    // Zero is within the range here, unlike for the height and the feed.
    if (!ParseNumber(value, 0, 3600, number)) {
      error = "--dwell takes seconds from 0, not '" + value + "'";
      return 0;
    }
    run.dwell_s = number;
  } else {
    return -1;
  }
  return 1;
}

// A name found here may have its value after '=' or in the next argument.
bool TakesValue(const std::string& name) {
  for (const char* option : kValueOptions) {
    if (name == option) return true;
  }
  return false;
}

int SetOption(const std::string& name, const std::string& value, PlatformOptions& options,
              std::string& error) {
  int run = SetRunOption(name, value, options.run, error);
  // Only -1 goes on to the names below; a stored option or a bad value is final.
  if (run >= 0) return run;
  if (name == "screen") {
    if (value != "terminal" && value != "window" && value != "none") {
      error = "--screen takes terminal, window or none, not '" + value + "'";
      return 0;
    }
    options.screen = value;
  } else if (name == "graphics") {
    if (value != "sixel" && value != "kitty" && value != "symbols") {
      error = "--graphics takes sixel, kitty or symbols, not '" + value + "'";
      return 0;
    }
    options.graphics = value;
  } else if (name == "adapter") {
    // AdapterFromName decides which names are accepted. The message and the help text repeat them
    // by hand and must be kept in step.
    if (!AdapterFromName(value, options.adapter)) {
      error =
          "--adapter takes vga, ega, ega64, egamono, cga, hercules or mono, not '" + value + "'";
      return 0;
    }
  } else if (name == "keys") {
    // Only the path is kept here. The script is opened and parsed when the headless presenter is
    // made, so a bad file shows up there.
    options.keys_file = value;
  } else if (name == "snap-dir") {
    options.snap_dir = value;
  } else if (name == "window-dump") {
    options.window_dump = value;
  } else if (name == "heap") {
    char* end = nullptr;
    errno = 0;
    unsigned long long bytes = std::strtoull(value.c_str(), &end, 10);
    // strtoull would accept "-1" and wrap it round to the largest value, hence the test for '-'.
    // errno catches numbers too large for the type, and the end test refuses suffixes, as in
    // "64k".
    if (value.empty() || value[0] == '-' || *end != '\0' || errno != 0) {
      error = "--heap takes a number of bytes, not '" + value + "'";
      return 0;
    }
    options.heap_limit = static_cast<size_t>(bytes);
  }
  return 1;
}

}  // namespace

// Returns 1 with argc and argv holding only the program's own arguments, or 0 with `error` set.
// `kept` begins at 1 to leave argv[0] in place and never passes `i`, so no argument is overwritten
// before it is read. After a failure argc is unchanged but argv may be partly rearranged.
int TakePlatformOptions(int& argc, char** argv, PlatformOptions& options, std::string& error) {
  int kept = 1;
  int i = 1;
  for (; i < argc; ++i) {
    const char* arg = argv[i];
    // The "--" itself is dropped. What follows is copied unread by the last loop, even if it looks
    // like a platform option.
    if (std::strcmp(arg, "--") == 0) {
      ++i;
      break;
    }
    // Arguments such as "/action=p" or a lone "-" are kept in their order.
    if (std::strncmp(arg, "--", 2) != 0) {
      argv[kept++] = argv[i];
      continue;
    }
    std::string text = arg + 2;
    size_t equals = text.find('=');
    // Without '=', `equals` is npos and the whole text is the name. Only the first '=' splits, so
    // a value may contain more of them.
    std::string name = text.substr(0, equals);
    // Flags match only without '=': "--help=x" falls through to the unrecognized option message.
    if (name == "help" && equals == std::string::npos) {
      options.help = true;
    } else if (name == "self-test" && equals == std::string::npos) {
      options.self_test = true;
    } else if (name == "version" && equals == std::string::npos) {
      options.version = true;
    } else if (name == "travel-layer" && equals == std::string::npos) {
      options.run.travel_layer = true;
    } else if (name == "plan") {
      // Alone: the fewest lifts first; with a cost, lifts traded for travel.
      options.run.plan = true;
      // A cost of -1 stands for "none given", since ParseNumber accepts only 0 to 1e6 here. The
      // cost must follow '=': in "--plan 5" the 5 stays a program argument.
      double cost = -1;
      if (equals != std::string::npos && !ParseNumber(text.substr(equals + 1), 0, 1e6, cost)) {
        error = "--plan takes the cost of a pen lift in grid units from 0, not '" +
                text.substr(equals + 1) + "'";
        return 0;
      }
      options.run.lift_cost = cost;
    } else if (TakesOptionalValue(name)) {
      std::string value = equals == std::string::npos ? "table" : text.substr(equals + 1);
      if (value != "table" && value != "json") {
        error = "--" + name + " takes json or table, not '" + value + "'";
        return 0;
      }
      (name == "stats" ? options.run.stats : options.run.batch_stats) = value;
    } else if (TakesValue(name)) {
      std::string value;
      // A value after '=' may be empty, as in "--text=". Otherwise the next argument is taken
      // whatever it looks like, even if it begins with "--", and the extra step of `i` keeps it
      // from being read again as an argument.
      if (equals != std::string::npos) {
        value = text.substr(equals + 1);
      } else if (i + 1 < argc) {
        value = argv[++i];
      } else {
        error = "option '--" + name + "' needs a value";
        return 0;
      }
      if (!SetOption(name, value, options, error)) return 0;
    } else {
      error = "unrecognized option '" + std::string(arg) + "'";
      return 0;
    }
  }
  for (; i < argc; ++i) argv[kept++] = argv[i];
  argc = kept;
  // Keeps argv ended by a null pointer, as main receives it. `kept` is at most the old argc, so
  // the slot exists.
  argv[argc] = nullptr;
  return 1;
}

// Returns a string literal, which the caller must not free. Names, choices and defaults are
// written out by hand, so a change to the parsing above has to be repeated here.
const char* PlatformOptionsHelp() {
  return "Platform options (before or among the program's own arguments):\n"
         "  --screen=terminal|window|none  how the PC's display is shown (default: terminal\n"
         "                                 when standard input and output are terminals;\n"
         "                                 window when neither is and there is a graphical\n"
         "                                 display (DISPLAY or WAYLAND_DISPLAY); else none)\n"
         "  --graphics=sixel|kitty|symbols how the terminal shows graphics screens (default:\n"
         "                                 kitty or sixel when the terminal has it, else\n"
         "                                 symbols)\n"
         "  --adapter=vga|ega|ega64|egamono|cga|hercules|mono\n"
         "                                 the display adapter of the emulated PC (vga)\n"
         "  --keys=FILE                    key script typed by --screen=none\n"
         "  --snap-dir=DIR                 where --screen=none writes snapshots (. when\n"
         "                                 there is a key script; else none)\n"
         "  --window-dump=FILE             --screen=window writes the picture it shows to\n"
         "                                 FILE (PNG) whenever the program waits for a key\n"
         "  --heap=BYTES                   limit the program's memory (default: none)\n"
         "  --self-test                    show the emulated PC's self-test screen: the\n"
         "                                 code page, the colours and each key's code\n"
         "\n"
         "Runs without a screen (exit code 0, 1 for a bad file, 2 for a bad command line):\n"
         "  --import=FILE OUT              a Hershey .jhf font, an SVG font (.svg) or the\n"
         "                                 text form of a set (.txt) into the set OUT\n"
         "  --first=N                      the .jhf line that becomes code 32 (1)\n"
         "  --export=FORMAT IN OUT         the set IN as jhf, svgfont or txt, or a drawing\n"
         "                                 for plotters as svg, hpgl or gcode; OUT - is\n"
         "                                 standard output\n"
         "  --text=STRING                  what a drawing shows (a line end in it begins\n"
         "                                 a new line); without it a sheet of all symbols\n"
         "  --height=MM                    the height of a drawing's 0..21 band (10)\n"
         "  --travel-layer                 svg: the pen-up moves on a layer of their own\n"
         "  --pen-up=CMD --pen-down=CMD    gcode: the pen commands (M5, M3 S90)\n"
         "  --feed=MM_PER_MIN              gcode: the drawing feed rate (1000)\n"
         "  --dwell=SECONDS                gcode: the wait after each pen change (0.15)\n"
         "  --stats[=json] IN [AFTER]      the plot figures of a set, or of a set before\n"
         "                                 and after, as a table or as JSON\n"
         "  --plan[=LIFT_COST] IN OUT      every symbol of IN redrawn for pen plotters with\n"
         "                                 the fewest pen lifts, then the least pen-up\n"
         "                                 travel, into the set OUT; with LIFT_COST (grid\n"
         "                                 units) the least LIFT_COST x lifts + travel\n"
         "  --batch-stats[=json]           a batch run (/action=o or /action=p) prints the\n"
         "                                 figures of the set before and after on\n"
         "                                 standard error\n"
         "\n"
         "  --help                         show this help and end\n"
         "  --version                      show the version and end\n"
         "  --                             the arguments after it are the program's own\n";
}
