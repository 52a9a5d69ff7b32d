// The table of options and what comes of it. A row is an option with its
// argument, the runs that take it (none: the platform's or the program's,
// taken by every run), the sentence that refuses it elsewhere, the function
// that takes its value and its lines of --help.
#include "app/command_line.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace {

// Turns GNU-style options in argv into a CommandLine, driven by a table whose rows pair an
// option's name with a function that checks and stores its value. TakeOptions looks up the row,
// calls its taker and marks the row in line.given, which is indexed by the row's place in
// kOptions. Whether the options fit together is not judged there, since the option that names the
// run may come later in argv. RunMisuse judges it afterwards from the stored values and
// line.given, so it needs a line that TakeOptions has filled. OptionsHelp reads the same rows but
// no line.
enum Argument { NO_VALUE, VALUE, OPTIONAL_VALUE };
// RunMisuse tests these against the page width. EITHER_WAY is the field's default, so a row that
// leaves the last field out is not tied to a page.
enum PageUse { EITHER_WAY, WITH_PAGE, WITHOUT_PAGE };

// Takes the option's value (null: an optional value not given, or an
// option that takes none); 1 when understood, else 0 with `error` set.
using Taker = int (*)(CommandLine& line, const char* value, std::string& error);

// Rows in kOptions are filled by position, so a new field belongs at the end with a default, as
// page has. Name and shown together tell the kinds of row apart: neither is a heading, shown
// without a name is a line of help, and a row with a name is an option.
struct OptionRow {
  const char* name;  // after "--"; null: a heading or a line of --help only
  Argument argument;
  // A mask of RunKind bits; RunMisuse tests it with & against the one run asked for, so an option
  // of two runs joins them with |.
  unsigned runs;        // the runs that take it; 0: every run and the program
  bool is_run;          // it asks for its run
  // Set it just on rows whose runs is RUN_EXPORT alone: RunMisuse reads export_format->name when
  // this is not null, and that pointer is null in the other runs.
  const char* formats;  // of --export: the formats it is for, blank-separated; null: all
  // Must not be null where runs is not 0 and is_run is false, because RunMisuse returns it as a
  // std::string. Rows that ask for a run are passed over there and can leave it null.
  const char* misuse;   // given where its run does not take it
  // TakeOptions calls it without a test for null, so every row with a name needs one.
  Taker take;
  const char* shown;          // the option as --help shows it; null: no line of its own
  const char* help;           // --help's text for it, lines ended by '\n'; a heading's title
  PageUse page = EITHER_WAY;  // of a drawing: with --page only, without it only, or either
};

// A decimal number within [low, high], written in full: no "nan", "inf" or
// hexadecimal form.
int ParseNumber(const char* text, double low, double high, double& number) {
  // A null text becomes the empty string and is refused with it.
  std::string value = text ? text : "";
  // strtod by itself would skip leading blanks and read "nan", "inf" and "0x1F"; letting through
  // just these characters shuts those out while "1e3" still works.
  if (value.empty() || value.find_first_not_of("0123456789.+-eE") != std::string::npos) return 0;
  char* end = nullptr;
  // strtod sets errno on a range error but does not clear it on success, so an old error would
  // refuse a good number.
  errno = 0;
  number = std::strtod(value.c_str(), &end);
  // The end test refuses what strtod read in part: "1.5.2" stops at the second point. "1e999"
  // fails on errno. The number has been written to the caller's variable even when 0 is returned,
  // so it means something only after a 1.
  return *end == '\0' && errno == 0 && std::isfinite(number) && number >= low && number <= high;
}

// A plotter command is one line of printable text.
int IsCommandText(const char* value) {
  for (const char* p = value; *p; ++p) {
    // Refuses tabs and line ends, which would split the command. The cast matters where char is
    // signed: a UTF-8 byte such as 0xC3 would be negative there and fail the test below 32. An
    // empty value passes.
    if (static_cast<unsigned char>(*p) < 32 || *p == 127) return 0;
  }
  return 1;
}

// Returns 0 so that a taker can set the sentence and fail in one return statement.
int Refuse(std::string& error, const std::string& text) {
  error = text;
  return 0;
}

// The comparison is exact, capitals included, and value must not be null.
int OneOf(const char* value, std::initializer_list<const char*> words) {
  for (const char* word : words) {
    if (std::strcmp(value, word) == 0) return 1;
  }
  return 0;
}

// --- the takers -----------------------------------------------------------------

int TakeScreen(CommandLine& line, const char* value, std::string& error) {
  // The value is not null in the takers of VALUE rows: TakeOptions has then found one after '=' or
  // in the next argument. It can still be empty.
  if (!OneOf(value, {"terminal", "window", "none"})) {
    return Refuse(error,
                  std::string("--screen takes terminal, window or none, not '") + value + "'");
  }
  line.platform.screen = value;
  return 1;
}

int TakeGraphics(CommandLine& line, const char* value, std::string& error) {
  if (!OneOf(value, {"sixel", "kitty", "symbols"})) {
    return Refuse(error,
                  std::string("--graphics takes sixel, kitty or symbols, not '") + value + "'");
  }
  line.platform.graphics = value;
  return 1;
}

int TakeAdapter(CommandLine& line, const char* value, std::string& error) {
  // The names in the refusal are written out by hand, as they are in the table's help, so a change
  // to what AdapterFromName knows has to be made in both texts too.
  if (!AdapterFromName(value, line.platform.adapter)) {
    return Refuse(error,
                  std::string("--adapter takes vga, ega, ega64, egamono, cga, hercules or mono, "
                              "not '") +
                      value + "'");
  }
  return 1;
}

int TakeKeys(CommandLine& line, const char* value, std::string&) {
  line.platform.keys_file = value;
  return 1;
}

int TakeSnapDir(CommandLine& line, const char* value, std::string&) {
  line.platform.snap_dir = value;
  return 1;
}

int TakeWindowDump(CommandLine& line, const char* value, std::string&) {
  line.platform.window_dump = value;
  return 1;
}

int TakeHeap(CommandLine& line, const char* value, std::string& error) {
  char* end = nullptr;
  errno = 0;
  unsigned long long bytes = std::strtoull(value, &end, 10);
  // strtoull accepts a minus sign and wraps the result, so "-1" would become the largest number.
  // It also reads an empty string as 0 with end on the terminator, hence the separate test. errno
  // catches a number too large for the type.
  if (value[0] == '\0' || value[0] == '-' || *end != '\0' || errno != 0) {
    return Refuse(error, std::string("--heap takes a number of bytes, not '") + value + "'");
  }
  line.platform.heap_limit = static_cast<size_t>(bytes);
  return 1;
}

int TakeSelfTest(CommandLine& line, const char*, std::string&) {
  line.platform.self_test = true;
  return 1;
}

int TakeImport(CommandLine& line, const char* value, std::string& error) {
  // An empty import_file is how RequestedRun knows that no import was asked for, so an empty name
  // would make the option vanish.
  if (value[0] == '\0') return Refuse(error, "--import needs a file name");
  line.run.import_file = value;
  return 1;
}

int TakeFirst(CommandLine& line, const char* value, std::string& error) {
  double number = 0;
  // The floor test refuses "2.5" but accepts "1e3" as 1000. The upper bound keeps the cast to int
  // below exact.
  if (!ParseNumber(value, 1, 100000, number) || number != std::floor(number)) {
    return Refuse(error, std::string("--first takes a line number from 1, not '") + value + "'");
  }
  line.run.first_line = static_cast<int>(number);
  return 1;
}

int TakeStrict(CommandLine& line, const char*, std::string&) {
  line.run.strict = true;
  return 1;
}

int TakeCapHeight(CommandLine& line, const char* value, std::string& error) {
  double number = 0;
  // The lower bound of 1 keeps 0 free to mean that no cap height was given.
  if (!ParseNumber(value, 1, kMaxCapHeight, number) || number != std::floor(number)) {
    return Refuse(error, std::string("--cap-height takes grid units 1 to ") +
                             std::to_string(kMaxCapHeight) + ", not '" + value + "'");
  }
  line.run.cap_height = static_cast<int>(number);
  return 1;
}

int TakeFont(CommandLine& line, const char* value, std::string& error) {
  // An empty font_file is the field's state when --font is not given, so an empty name could not
  // be told from that.
  if (value[0] == '\0') return Refuse(error, "--font needs a file name");
  line.run.font_file = value;
  return 1;
}

int TakeExport(CommandLine& line, const char* value, std::string& error) {
  // A non-null export_format is what marks an export for RequestedRun and RunMisuse, so an unknown
  // name has to end here.
  line.run.export_format = FormatNamed(value);
  if (line.run.export_format) return 1;
  std::vector<std::string> names;
  // The refusal lists kFormats itself, so a format added there shows up in the sentence without a
  // change here.
  for (int k = 0; k < kFormatCount; ++k) names.push_back(kFormats[k].name);
  return Refuse(error, "--export takes " + ListWithOr(names) + ", not '" + value + "'");
}

int TakeText(CommandLine& line, const char* value, std::string& error) {
  std::u32string decoded;
  size_t bad = 0;
  // Decoding serves as a check here: the decoded text is dropped and the UTF-8 bytes are kept as
  // given.
  if (!DecodeUtf8(value, decoded, bad)) {
    return Refuse(
        error, "--text is not UTF-8 at byte offset " + std::to_string(bad) + " (counted from 0)");
  }
  // A flag of its own, because --text= gives an empty text that still counts as given when
  // RunMisuse looks for --text together with --text-file.
  line.run.plot.have_text = true;
  line.run.plot.text = value;
  return 1;
}

int TakeTextFile(CommandLine& line, const char* value, std::string& error) {
  // RunMisuse takes an empty text_file for an option not given.
  if (value[0] == '\0') return Refuse(error, "--text-file needs a file name");
  line.run.text_file = value;
  return 1;
}

int TakeMissing(CommandLine& line, const char* value, std::string& error) {
  PlotOptions& plot = line.run.plot;
  std::u32string decoded;
  size_t bad = 0;
  // Both words are longer than one character, so testing them first takes nothing away from the
  // CHAR form.
  if (std::strcmp(value, "skip") == 0) {
    plot.missing = MISSING_SKIP;
  } else if (std::strcmp(value, "error") == 0) {
    plot.missing = MISSING_ERROR;
  } else if (DecodeUtf8(value, decoded, bad) && decoded.size() == 1) {
    // The size counts code points and not bytes: a precomposed accented letter of two bytes is one
    // character, while a letter followed by a combining accent is two and is refused.
    plot.missing = MISSING_CHAR;
    plot.missing_char = decoded[0];
  } else {
    return Refuse(error,
                  std::string("--missing takes skip, error or one character, not '") + value + "'");
  }
  return 1;
}

// The page as named, portrait; --landscape turns it in the run.
int TakePage(CommandLine& line, const char* value, std::string& error) {
  PlotOptions& plot = line.run.plot;
  std::string text = value;
  // Just the first x divides the size; a second one lands in the height, where ParseNumber refuses
  // it.
  size_t x = text.find_first_of("xX");
  // A named size is tried first, then "210x297" splits into 210 and 297. The npos test has to come
  // before the split, since x + 1 would wrap round to 0. The lower bound of 1 also matters to
  // RunMisuse, which takes a width of 0 to mean no page.
  if (!PageSizeNamed(text, plot.page_width_mm, plot.page_height_mm) &&
      !(x != std::string::npos &&
        ParseNumber(text.substr(0, x).c_str(), 1, 100000, plot.page_width_mm) &&
        ParseNumber(text.substr(x + 1).c_str(), 1, 100000, plot.page_height_mm))) {
    return Refuse(error,
                  std::string("--page takes A3, A4, A5, A6, Letter, Legal, Tabloid or WxH in mm "
                              "(each from 1 to 100000), not '") +
                      value + "'");
  }
  return 1;
}

int TakeLandscape(CommandLine& line, const char*, std::string&) {
  // Kept as a flag instead of swapping the sides here, so --landscape works the same before and
  // after --page.
  line.run.landscape = true;
  return 1;
}

int TakeMargin(CommandLine& line, const char* value, std::string& error) {
  // ParseNumber writes straight into the plot options, so an out-of-range value may already be
  // stored when this refuses. TakeOptions then returns 0, and the line should not be used.
  if (!ParseNumber(value, 0, 100000, line.run.plot.margin_mm)) {
    return Refuse(error, std::string("--margin takes millimetres from 0, not '") + value + "'");
  }
  return 1;
}

int TakeAlign(CommandLine& line, const char* value, std::string& error) {
  // The index is cast to PlotAlign, so the words must stand in the order of its values.
  static const char* const kWords[] = {"left", "center", "right"};
  for (int k = 0; k < 3; ++k) {
    if (std::strcmp(value, kWords[k]) == 0) {
      line.run.plot.align = static_cast<PlotAlign>(k);
      return 1;
    }
  }
  return Refuse(error, std::string("--align takes left, center or right, not '") + value + "'");
}

int TakeVAlign(CommandLine& line, const char* value, std::string& error) {
  // As with --align, the order of the words must be that of PlotVAlign, because the index is cast
  // to it.
  static const char* const kWords[] = {"top", "middle", "bottom"};
  for (int k = 0; k < 3; ++k) {
    if (std::strcmp(value, kWords[k]) == 0) {
      line.run.plot.valign = static_cast<PlotVAlign>(k);
      return 1;
    }
  }
  return Refuse(error, std::string("--valign takes top, middle or bottom, not '") + value + "'");
}

int TakeWrap(CommandLine& line, const char*, std::string&) {
  line.run.plot.wrap = true;
  return 1;
}

int TakeFit(CommandLine& line, const char*, std::string&) {
  line.run.plot.fit = true;
  return 1;
}

int TakeLineSpacing(CommandLine& line, const char* value, std::string& error) {
  if (!ParseNumber(value, 0, 100, line.run.plot.line_spacing)) {
    return Refuse(error,
                  std::string("--line-spacing takes a factor from 0 to 100, not '") + value + "'");
  }
  return 1;
}

// "X,Y" in mm, each within a million.
int ParsePoint(const char* value, double& x, double& y) {
  std::string text = value;
  // The first comma parts the two numbers, so "10,-5.5" gives x 10 and y -5.5. A second comma
  // stays in the y part and is refused there. x may already be written when y fails.
  size_t comma = text.find(',');
  return comma != std::string::npos && ParseNumber(text.substr(0, comma).c_str(), -1e6, 1e6, x) &&
         ParseNumber(text.substr(comma + 1).c_str(), -1e6, 1e6, y);
}

int TakeOffset(CommandLine& line, const char* value, std::string& error) {
  if (!ParsePoint(value, line.run.plot.offset_x_mm, line.run.plot.offset_y_mm)) {
    return Refuse(error, std::string("--offset takes X,Y in millimetres, not '") + value + "'");
  }
  return 1;
}

int TakePark(CommandLine& line, const char* value, std::string& error) {
  if (!ParsePoint(value, line.run.plot.park_x_mm, line.run.plot.park_y_mm)) {
    return Refuse(error, std::string("--park takes X,Y in millimetres, not '") + value + "'");
  }
  return 1;
}

int TakePenWidth(CommandLine& line, const char* value, std::string& error) {
  // The bound 0.001 is how "above 0" is put into ParseNumber's inclusive range; the speeds and the
  // acceleration do the same.
  if (!ParseNumber(value, 0.001, 100, line.run.plot.pen_width_mm)) {
    return Refuse(error, std::string("--pen-width takes millimetres above 0, not '") + value + "'");
  }
  return 1;
}

int TakeOrder(CommandLine& line, const char* value, std::string& error) {
  if (std::strcmp(value, "plan") == 0) {
    line.run.plot.order = ORDER_PLAN;
  } else if (std::strcmp(value, "stored") == 0) {
    line.run.plot.order = ORDER_STORED;
  } else {
    return Refuse(error, std::string("--order takes plan or stored, not '") + value + "'");
  }
  return 1;
}

int TakeReport(CommandLine& line, const char* value, std::string& error) {
  // Other words are refused first, so a false report_json below can stand for "text" alone.
  if (std::strcmp(value, "json") != 0 && std::strcmp(value, "text") != 0) {
    return Refuse(error, std::string("--report takes text or json, not '") + value + "'");
  }
  line.run.report_json = std::strcmp(value, "json") == 0;
  return 1;
}

// TEXT, or @FILE read by the run.
int TakeGcodeText(const char* option, const char* value, std::string& kept, std::string& error) {
  // The file is not opened here; the value is kept with its '@', which is what tells the run to
  // read a file.
  if (value[0] != '@') {
    std::vector<std::string> lines;
    std::string why;
    // GcodeLines is called as a check: its lines and its reason are dropped, and the text is
    // stored as typed, still to be split.
    if (!GcodeLines(value, lines, why)) {
      return Refuse(error, std::string("--") + option +
                               " takes lines of printable G-code (\\n "
                               "between them) or @FILE");
    }
  }
  kept = value;
  return 1;
}

int TakeGcodeStart(CommandLine& line, const char* value, std::string& error) {
  return TakeGcodeText("gcode-start", value, line.run.gcode_start, error);
}

int TakeGcodeEnd(CommandLine& line, const char* value, std::string& error) {
  return TakeGcodeText("gcode-end", value, line.run.gcode_end, error);
}

int TakeTravelFeed(CommandLine& line, const char* value, std::string& error) {
  if (!ParseNumber(value, 0.001, 1e6, line.run.plot.travel_feed_mm_per_min)) {
    return Refuse(error, std::string("--travel-feed takes millimetres a minute above 0, not '") +
                             value + "'");
  }
  // The speed alone cannot show whether it was asked for, since a user may give the default. By
  // the help text, G01 or G00 for travel in G-code hangs on that.
  line.run.plot.travel_feed_given = true;
  return 1;
}

int TakeAccel(CommandLine& line, const char* value, std::string& error) {
  if (!ParseNumber(value, 0.001, 1e7, line.run.plot.accel_mm_s2)) {
    return Refuse(error, std::string("--accel takes millimetres a second squared above 0, not '") +
                             value + "'");
  }
  return 1;
}

int TakeHeight(CommandLine& line, const char* value, std::string& error) {
  if (!ParseNumber(value, 0.01, 10000, line.run.plot.height_mm)) {
    return Refuse(error, std::string("--height takes millimetres above 0, not '") + value + "'");
  }
  return 1;
}

int TakeTravelLayer(CommandLine& line, const char*, std::string&) {
  line.run.plot.travel_layer = true;
  return 1;
}

int TakePenUp(CommandLine& line, const char* value, std::string& error) {
  // An empty command passes this test and is stored as the pen-up command.
  if (!IsCommandText(value)) return Refuse(error, "--pen-up takes one line of G-code");
  line.run.plot.pen_up = value;
  return 1;
}

int TakePenDown(CommandLine& line, const char* value, std::string& error) {
  if (!IsCommandText(value)) return Refuse(error, "--pen-down takes one line of G-code");
  line.run.plot.pen_down = value;
  return 1;
}

int TakeFeed(CommandLine& line, const char* value, std::string& error) {
  if (!ParseNumber(value, 0.001, 1e6, line.run.plot.feed_mm_per_min)) {
    return Refuse(error,
                  std::string("--feed takes millimetres a minute above 0, not '") + value + "'");
  }
  return 1;
}

int TakeDwell(CommandLine& line, const char* value, std::string& error) {
  if (!ParseNumber(value, 0, 3600, line.run.plot.dwell_s)) {
    return Refuse(error, std::string("--dwell takes seconds from 0, not '") + value + "'");
  }
  return 1;
}

// "table" when no value is given.
int TableOrJson(const char* option, const char* value, std::string& text, std::string& error) {
  // Null means a bare --stats, while --stats= arrives as an empty string and is refused below.
  // Storing the word "table" also keeps stats non-empty, which is what marks the run.
  text = value ? value : "table";
  if (text != "table" && text != "json") {
    return Refuse(error, std::string("--") + option + " takes json or table, not '" + text + "'");
  }
  return 1;
}

int TakeStats(CommandLine& line, const char* value, std::string& error) {
  return TableOrJson("stats", value, line.run.stats, error);
}

int TakeBatchStats(CommandLine& line, const char* value, std::string& error) {
  std::string form;
  // The word goes through a local string because batch_figures holds an enum. A refusal leaves
  // batch_figures as it was.
  if (!TableOrJson("batch-stats", value, form, error)) return 0;
  line.batch_figures = form == "json" ? BATCH_FIGURES_JSON : BATCH_FIGURES_TABLE;
  return 1;
}

// Alone: the fewest lifts first; with a cost, lifts traded for travel.
int TakePlan(CommandLine& line, const char* value, std::string& error) {
  line.run.plan = true;
  // Set back each time so that the last --plan counts: after --plan=5 --plan the cost is -1 again.
  // A cost of 0 is a valid value, so "none given" has to be negative.
  line.run.lift_cost = -1;
  if (value && !ParseNumber(value, 0, 1e6, line.run.lift_cost)) {
    return Refuse(error,
                  std::string("--plan takes the cost of a pen lift in grid units from 0, not '") +
                      value + "'");
  }
  return 1;
}

int TakeHelp(CommandLine& line, const char*, std::string&) {
  // Just a flag: parsing goes on, and a later option that is not understood still ends in an
  // error.
  line.help = true;
  return 1;
}

int TakeVersion(CommandLine& line, const char*, std::string&) {
  line.version = true;
  return 1;
}

// NamedIn expects one blank between names, and each must be spelt as the format's name in
// kFormats.
constexpr const char* kDrawings = "svg hpgl gcode";
constexpr const char* kPenOptionsMisuse = "--pen-up and --pen-down are for --export=gcode";
constexpr const char* kGcodeTextMisuse = "--gcode-start and --gcode-end are for --export=gcode";
constexpr const char* kMachineOptionsMisuse =
    "--feed, --travel-feed, --accel and --dwell are for --export=svg, hpgl or gcode";
// Shared by the WITH_PAGE rows. It names both conditions because RunMisuse returns the same
// sentence for a wrong format and for a missing page.
constexpr const char* kPageOnlyMisuse =
    "--landscape, --align, --valign, --wrap and --fit are for --export=svg, hpgl or gcode with "
    "--page";

// The order of the rows is the order of --help, and it decides which misuse is reported first when
// there are several. Options shown in pairs, such as --pen-up and --pen-down, put their text on
// the first row and leave shown and help null on the second.
const OptionRow kOptions[] = {
    {nullptr, NO_VALUE, 0, false, nullptr, nullptr, nullptr, nullptr,
     "Platform options (before or among the program's own arguments):"},
    {"screen", VALUE, 0, false, nullptr, nullptr, TakeScreen, "--screen=terminal|window|none",
     "how the PC's display is shown (default: terminal\n"
     "when standard input and output are terminals;\n"
     "window when neither is and there is a graphical\n"
     "display (DISPLAY or WAYLAND_DISPLAY); else none)\n"},
    {"graphics", VALUE, 0, false, nullptr, nullptr, TakeGraphics, "--graphics=sixel|kitty|symbols",
     "how the terminal shows graphics screens (default:\n"
     "kitty or sixel when the terminal has it, else\n"
     "symbols)\n"},
    {"adapter", VALUE, 0, false, nullptr, nullptr, TakeAdapter,
     "--adapter=vga|ega|ega64|egamono|cga|hercules|mono",
     "the display adapter of the emulated PC (vga)\n"},
    {"keys", VALUE, 0, false, nullptr, nullptr, TakeKeys, "--keys=FILE",
     "key script typed by --screen=none\n"},
    {"snap-dir", VALUE, 0, false, nullptr, nullptr, TakeSnapDir, "--snap-dir=DIR",
     "where --screen=none writes snapshots (. when\n"
     "there is a key script; else none)\n"},
    {"window-dump", VALUE, 0, false, nullptr, nullptr, TakeWindowDump, "--window-dump=FILE",
     "--screen=window writes the picture it shows to\n"
     "FILE (PNG) whenever the program waits for a key\n"},
    {"heap", VALUE, 0, false, nullptr, nullptr, TakeHeap, "--heap=BYTES",
     "limit the program's memory (default: none)\n"},
    {"self-test", NO_VALUE, 0, false, nullptr, nullptr, TakeSelfTest, "--self-test",
     "show the emulated PC's self-test screen: the\n"
     "code page, the colours and each key's code\n"},

    {nullptr, NO_VALUE, 0, false, nullptr, nullptr, nullptr, nullptr,
     "Runs without a screen (exit code 0, 1 for a bad file, 2 for a bad command line):"},
    {"import", VALUE, RUN_IMPORT, true, nullptr, nullptr, TakeImport, "--import=FILE OUT",
     "a Hershey .jhf font, an SVG font (.svg), a\n"
     "LibreCAD font (.lff) or the text form of a set\n"
     "(.txt) into the set OUT; characters beyond\n"
     "U+007F into OUT1, OUT2, ... (96 a set) and the\n"
     "font file OUT.FNT mapping every character\n"},
    {"first", VALUE, RUN_IMPORT, false, nullptr, "--first is for --import", TakeFirst, "--first=N",
     "the .jhf line that becomes code 32 (1)\n"},
    {"strict", NO_VALUE, RUN_IMPORT, false, nullptr, "--strict is for --import", TakeStrict,
     "--strict",
     "a glyph that cannot be a symbol (more than 127\n"
     "records, a point outside the grid) ends the run,\n"
     "nothing written; else it is left out and named\n"},
    {"cap-height", VALUE, RUN_IMPORT | RUN_EXPORT, false, nullptr,
     "--cap-height is for --import and --export", TakeCapHeight, "--cap-height=UNITS",
     "the grid: capitals fill 0..UNITS (21, at most\n"
     "120); an import writes OUT.FNT with it; a bare\n"
     "set exported or drawn takes its units from it\n"},
    {"export", VALUE, RUN_EXPORT, true, nullptr, nullptr, TakeExport, "--export=FORMAT IN OUT",
     "the set IN as jhf, svgfont, lff or txt, or a\n"
     "drawing for plotters as svg, hpgl or gcode; OUT\n"
     "- is standard output\n"},
    {"font", VALUE, RUN_EXPORT, false, "svg hpgl gcode svgfont jhf lff",
     "--font is for --export=svg, hpgl, gcode, svgfont, jhf or lff", TakeFont, "--font=FILE.FNT",
     "--export=FORMAT --font=FILE.FNT OUT: the font's\n"
     "characters from its sets (a set named stands\n"
     "for U+0020..U+007F); jhf writes its ASCII only\n"},
    {"text", VALUE, RUN_EXPORT, false, kDrawings, "--text is for --export=svg, hpgl or gcode",
     TakeText, "--text=STRING",
     "what a drawing shows, in UTF-8 (a line end in it\n"
     "begins a new line, a tab goes on to the next 8\n"
     "spaces); without it a sheet of all symbols\n"},
    {"text-file", VALUE, RUN_EXPORT, false, kDrawings,
     "--text-file is for --export=svg, hpgl or gcode", TakeTextFile, "--text-file=FILE",
     "the text from a file (at most 1 MiB)\n"},
    {"missing", VALUE, RUN_EXPORT, false, kDrawings, "--missing is for --export=svg, hpgl or gcode",
     TakeMissing, "--missing=skip|error|CHAR",
     "a character the set has no symbol for: left out\n"
     "(skip), an error, or drawn as CHAR\n"},
    {"height", VALUE, RUN_EXPORT, false, kDrawings, "--height is for --export=svg, hpgl or gcode",
     TakeHeight, "--height=MM",
     "the height of a drawing's capitals, its 0..21\n"
     "band or the font's cap-height (10)\n"},
    {"line-spacing", VALUE, RUN_EXPORT, false, kDrawings,
     "--line-spacing is for --export=svg, hpgl or gcode", TakeLineSpacing, "--line-spacing=FACTOR",
     "baseline to baseline in bands (1.5)\n"},
    {"page", VALUE, RUN_EXPORT, false, kDrawings, "--page is for --export=svg, hpgl or gcode",
     TakePage, "--page=SIZE",
     "A3, A4, A5, A6, Letter, Legal, Tabloid or WxH\n"
     "(mm): the text within the margins of the page,\n"
     "placed by its ink; too large is an error\n"},
    {"landscape", NO_VALUE, RUN_EXPORT, false, kDrawings, kPageOnlyMisuse, TakeLandscape,
     "--landscape", "the page turned\n", WITH_PAGE},
    {"margin", VALUE, RUN_EXPORT, false, kDrawings, "--margin is for --export=svg, hpgl or gcode",
     TakeMargin, "--margin=MM",
     "the page's margin (10), or without a page the\n"
     "room around the drawing's SVG (2)\n"},
    {"align", VALUE, RUN_EXPORT, false, kDrawings, kPageOnlyMisuse, TakeAlign,
     "--align=left|center|right", "each line on the page (left)\n", WITH_PAGE},
    {"valign", VALUE, RUN_EXPORT, false, kDrawings, kPageOnlyMisuse, TakeVAlign,
     "--valign=top|middle|bottom", "the block on the page (top)\n", WITH_PAGE},
    {"wrap", NO_VALUE, RUN_EXPORT, false, kDrawings, kPageOnlyMisuse, TakeWrap, "--wrap",
     "lines broken at spaces to fit the page\n", WITH_PAGE},
    {"fit", NO_VALUE, RUN_EXPORT, false, kDrawings, kPageOnlyMisuse, TakeFit, "--fit",
     "a drawing too large scaled down to fit the page\n", WITH_PAGE},
    {"offset", VALUE, RUN_EXPORT, false, "hpgl gcode",
     "--offset is for --export=hpgl or gcode without --page", TakeOffset, "--offset=X,Y",
     "hpgl, gcode without a page: where the first\n"
     "line's baseline starts (0,0; mm)\n",
     WITHOUT_PAGE},
    {"order", VALUE, RUN_EXPORT, false, kDrawings, "--order is for --export=svg, hpgl or gcode",
     TakeOrder, "--order=plan|stored",
     "the strokes joined and ordered over the whole\n"
     "drawing for the least travel (plan), or as the\n"
     "symbols store them\n"},
    {"report", VALUE, RUN_EXPORT, false, kDrawings, "--report is for --export=svg, hpgl or gcode",
     TakeReport, "--report=text|json",
     "the drawing's figures on standard error: a line\n"
     "(text) or a JSON object\n"},
    {"pen-width", VALUE, RUN_EXPORT, false, "svg", "--pen-width is for --export=svg", TakePenWidth,
     "--pen-width=MM", "svg: the stroke width (0.3)\n"},
    {"travel-layer", NO_VALUE, RUN_EXPORT, false, "svg", "--travel-layer is for --export=svg",
     TakeTravelLayer, "--travel-layer", "svg: the pen-up moves on a layer of their own\n"},
    {"feed", VALUE, RUN_EXPORT, false, kDrawings, kMachineOptionsMisuse, TakeFeed,
     "--feed=MM_PER_MIN", "the drawing speed (1000)\n"},
    {"travel-feed", VALUE, RUN_EXPORT, false, kDrawings, kMachineOptionsMisuse, TakeTravelFeed,
     "--travel-feed=MM_PER_MIN",
     "the pen-up speed (3000); gcode: travel by G01 at\n"
     "it, else by G00\n"},
    {"accel", VALUE, RUN_EXPORT, false, kDrawings, kMachineOptionsMisuse, TakeAccel,
     "--accel=MM_PER_S2", "the acceleration (1000)\n"},
    {"dwell", VALUE, RUN_EXPORT, false, kDrawings, kMachineOptionsMisuse, TakeDwell,
     "--dwell=SECONDS",
     "the wait after each pen change (0.15); speeds,\n"
     "acceleration and dwell make the time estimate\n"},
    {"pen-up", VALUE, RUN_EXPORT, false, "gcode", kPenOptionsMisuse, TakePenUp,
     "--pen-up=CMD --pen-down=CMD", "gcode: the pen commands (M5, M3 S90)\n"},
    {"pen-down", VALUE, RUN_EXPORT, false, "gcode", kPenOptionsMisuse, TakePenDown, nullptr,
     nullptr},
    {"gcode-start", VALUE, RUN_EXPORT, false, "gcode", kGcodeTextMisuse, TakeGcodeStart,
     "--gcode-start=TEXT --gcode-end=TEXT",
     "gcode: lines after the set-up and before the\n"
     "end (\\n between lines; @FILE: from a file)\n"},
    {"gcode-end", VALUE, RUN_EXPORT, false, "gcode", kGcodeTextMisuse, TakeGcodeEnd, nullptr,
     nullptr},
    {"park", VALUE, RUN_EXPORT, false, "hpgl gcode", "--park is for --export=hpgl or gcode",
     TakePark, "--park=X,Y", "hpgl, gcode: where the pen ends, raised (0,0)\n"},
    {"stats", OPTIONAL_VALUE, RUN_STATS, true, nullptr, nullptr, TakeStats,
     "--stats[=json] IN [AFTER]",
     "the plot figures of a set, or of a set before\n"
     "and after, as a table or as JSON\n"},
    {"plan", OPTIONAL_VALUE, RUN_PLAN, true, nullptr, nullptr, TakePlan,
     "--plan[=LIFT_COST] IN OUT",
     "every symbol of IN redrawn for pen plotters with\n"
     "the fewest pen lifts, then the least pen-up\n"
     "travel, into the set OUT; with LIFT_COST (grid\n"
     "units) the least LIFT_COST x lifts + travel\n"},
    {"batch-stats", OPTIONAL_VALUE, 0, false, nullptr, nullptr, TakeBatchStats,
     "--batch-stats[=json]",
     "a batch run (/action=o or /action=p) prints the\n"
     "figures of the set before and after on\n"
     "standard error\n"},

    {nullptr, NO_VALUE, 0, false, nullptr, nullptr, nullptr, nullptr, ""},
    {"help", NO_VALUE, 0, false, nullptr, nullptr, TakeHelp, "--help", "show this help and end\n"},
    {"version", NO_VALUE, 0, false, nullptr, nullptr, TakeVersion, "--version",
     "show the version and end\n"},
    {nullptr, NO_VALUE, 0, false, nullptr, nullptr, nullptr, "--",
     "the arguments after it are the program's own\n"},
};
constexpr int kOptionCount = sizeof kOptions / sizeof kOptions[0];

// Where the text of --help begins after an option.
constexpr size_t kHelpColumn = 33;

int RowNamed(const std::string& name) {
  for (int k = 0; k < kOptionCount; ++k) {
    // Rows without a name are passed over before the comparison. The match is exact, so shortened
    // names are not found, and neither is the empty name of "--=x".
    if (kOptions[k].name && name == kOptions[k].name) return k;
  }
  return -1;
}

RunKind RequestedRun(const CommandLine& line) {
  // Reads the run from what the takers stored. The order of the tests counts when several runs
  // were given, and RunMisuse refuses that case before it calls this.
  if (!line.run.import_file.empty()) return RUN_IMPORT;
  if (line.run.export_format) return RUN_EXPORT;
  if (line.run.plan) return RUN_PLAN;
  if (!line.run.stats.empty()) return RUN_STATS;
  return RUN_NONE;
}

// 1 when `format` is one of the blank-separated `names`.
int NamedIn(const char* names, const char* format) {
  size_t length = std::strlen(format);
  for (const char* at = names; *at;) {
    const char* end = std::strchr(at, ' ');
    size_t word = end ? static_cast<size_t>(end - at) : std::strlen(at);
    // Comparing the lengths first makes it a match of whole words: "svg" does not match "svgfont".
    // For "gcode" in "svg hpgl gcode", the words of 3 and 4 letters fall out by length and the
    // third matches.
    if (word == length && std::strncmp(at, format, length) == 0) return 1;
    if (!end) break;
    at = end + 1;
  }
  return 0;
}

}  // namespace

std::string ListWithOr(const std::vector<std::string>& words) {
  std::string text;
  for (size_t k = 0; k < words.size(); ++k) {
    // The first word gets nothing before it, the last gets " or " and those between get ", ".
    // Testing k == 0 first keeps a single word bare, and an empty list gives "".
    text += k == 0 ? "" : k + 1 == words.size() ? " or " : ", ";
    text += words[k];
  }
  return text;
}

// Needs argc of at least 1. On a refusal argc is unchanged, but argv may already have arguments
// moved forward, so the caller should not go on to use it.
int TakeOptions(int& argc, char** argv, CommandLine& line, std::string& error) {
  line.given.assign(kOptionCount, false);
  // The next free place in argv. It cannot pass i, because each argument kept moves both on by one
  // and an option moves just i, so no unread argument is overwritten.
  int kept = 1;
  int i = 1;
  for (; i < argc; ++i) {
    const char* arg = argv[i];
    if (std::strcmp(arg, "--") == 0) {
      // Steps over the "--" so that it is dropped; the loop after this one keeps everything behind
      // it, even what looks like an option.
      ++i;
      break;
    }
    // Arguments with one dash or none, such as "-" or "/action=o", belong to the program and keep
    // their order.
    if (std::strncmp(arg, "--", 2) != 0) {
      argv[kept++] = argv[i];
      continue;
    }
    std::string text = arg + 2;
    // The first '=' ends the name, so a value may hold others: --text=a=b gives "a=b".
    size_t equals = text.find('=');
    int row = RowNamed(text.substr(0, equals));
    bool has_value = equals != std::string::npos;
    // An option without an argument is refused even for an empty value, as in --strict=.
    if (row < 0 || (kOptions[row].argument == NO_VALUE && has_value)) {
      error = "unrecognized option '" + std::string(arg) + "'";
      return 0;
    }
    const OptionRow& option = kOptions[row];
    std::string value = has_value ? text.substr(equals + 1) : "";
    // The next argument is taken whatever it looks like, so --text --strict draws "--strict". An
    // optional value is read just after '=': in --stats json, json stays among the names.
    if (option.argument == VALUE && !has_value) {
      if (i + 1 >= argc) {
        error = "option '--" + std::string(option.name) + "' needs a value";
        return 0;
      }
      value = argv[++i];
      has_value = true;
    }
    // The string lives for this pass of the loop, so a taker has to copy what it keeps and not the
    // pointer. Null reaches the taker for a bare option, while an empty value after '=' arrives as
    // "".
    if (!option.take(line, has_value ? value.c_str() : nullptr, error)) return 0;
    // Marked after the taker has accepted the value. RunMisuse relies on this mark, since a stored
    // value can equal its default.
    line.given[row] = true;
  }
  for (; i < argc; ++i) argv[kept++] = argv[i];
  // For prog a --strict b this gives argc 3 and argv prog, a, b. argv had a null at the old argc,
  // so there is room for the one written below.
  argc = kept;
  argv[argc] = nullptr;
  line.run.names.assign(argv + 1, argv + argc);
  return 1;
}

std::string OptionsHelp() {
  std::string text;
  for (const OptionRow& option : kOptions) {
    if (!option.name && !option.shown) {
      // A heading; every one after the first begins a paragraph.
      if (!text.empty()) text += '\n';
      // A heading with empty help adds just the blank line, which sets the last group of options
      // apart.
      if (*option.help) text += std::string(option.help) + "\n";
      continue;
    }
    // The second option of a pair has no line here, and its null help must not reach the loop
    // below.
    if (!option.shown) continue;
    std::string head = std::string("  ") + option.shown;
    const char* help = option.help;
    // The option's name is printed inside this loop, so a row that is shown needs help that is
    // neither null nor empty.
    while (*help) {
      const char* end = std::strchr(help, '\n');
      std::string part(help, end ? static_cast<size_t>(end - help) : std::strlen(help));
      // At least one blank must part the option from its text. With the two leading blanks, up to
      // 30 characters fit: --graphics=sixel|kitty|symbols has exactly 30 and shares its line,
      // while the 35 of --gcode-start=TEXT --gcode-end=TEXT get a line of their own.
      if (head.size() + 1 > kHelpColumn) {
        text += head + "\n";
        head.clear();
      }
      // Pads the option to the column on the first line. Later lines start from an empty head, so
      // they become 33 blanks and the text.
      head.resize(kHelpColumn, ' ');
      text += head + part + "\n";
      head.clear();
      // Without a final '\n' this lands on the terminator and ends the loop.
      help = end ? end + 1 : help + part.size();
    }
  }
  return text;
}

int AsksForRun(const CommandLine& line) {
  if (RequestedRun(line) != RUN_NONE) return 1;
  for (int k = 0; k < kOptionCount; ++k) {
    // Catches an option whose run is missing, such as --first alone, so that the caller can go on
    // to RunMisuse for the sentence. The size test covers a line that TakeOptions has not filled.
    // Options with runs 0, such as --batch-stats, do not count.
    if (k < static_cast<int>(line.given.size()) && line.given[k] && kOptions[k].runs != 0) return 1;
  }
  return 0;
}

std::string RunMisuse(const CommandLine& line) {
  // Each term is 0 or 1, so the sum is the number of runs asked for. These conditions must match
  // those of RequestedRun.
  int runs = !line.run.import_file.empty() + (line.run.export_format != nullptr) +
             !line.run.stats.empty() + line.run.plan;
  if (runs > 1) return "--import, --export, --stats and --plan are runs of their own: give one";
  RunKind run = RequestedRun(line);
  for (int k = 0; k < kOptionCount; ++k) {
    const OptionRow& option = kOptions[k];
    // Leaves out rows not given, options that go with every run, and the options that ask for a
    // run, which the count above has dealt with.
    if (k >= static_cast<int>(line.given.size()) || !line.given[k] || option.runs == 0 ||
        option.is_run) {
      continue;
    }
    // The mask is tested before export_format is read. Rows with formats are for RUN_EXPORT alone,
    // so a match means the pointer is set. With no run asked for, run is 0, the mask fails and the
    // option is a misuse.
    bool taken = (option.runs & run) != 0 &&
                 (!option.formats || NamedIn(option.formats, line.run.export_format->name));
    bool page = line.run.plot.page_width_mm != 0;
    // With --export=svg --fit and no --page, the run and the format match but the width is 0, so
    // the shared sentence about --page is returned.
    if (!taken || (option.page == WITH_PAGE && !page) || (option.page == WITHOUT_PAGE && page)) {
      return option.misuse;
    }
  }
  // Both options belong to the export of a drawing, so the loop accepts each by itself, and the
  // clash between them needs this test.
  if (line.run.plot.have_text && !line.run.text_file.empty()) {
    return "--text and --text-file both give the text: give one";
  }
  return "";
}
