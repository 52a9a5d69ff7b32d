// Taking the options off the command line: the platform's and the runs',
// from their one table, and the lines of --help that come from it.
#include "app/command_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Stands in for main's argc and argv. TakeOptions gets argc and the pointer array, takes its
// options out of both, and Left then shows what remains. The pointers lead into this object's own
// strings, so a copied Args would still point at the strings of the one it was copied from.
struct Args {
  explicit Args(std::vector<std::string> list) : strings(std::move(list)) {
    // The pointers are taken from the member, not from the parameter, which is moved from by now.
    // The strings must not be added to or changed in length afterwards, or the pointers could
    // dangle.
    for (std::string& s : strings) pointers.push_back(s.data());
    // The ending null of an argv, which argc does not count: eleven arguments make twelve
    // pointers.
    pointers.push_back(nullptr);
    argc = static_cast<int>(strings.size());
  }
  // Reads only the first argc pointers, so it is right after TakeOptions because that moves the
  // kept arguments to the front and lowers argc.
  std::vector<std::string> Left() const {
    std::vector<std::string> left;
    for (int i = 0; i < argc; ++i) left.push_back(pointers[i]);
    return left;
  }
  std::vector<std::string> strings;
  std::vector<char*> pointers;
  int argc;
};

// Six of the eleven arguments go, "cga" among them as the value of --adapter, and five stay.
// Arguments with a slash or a single dash are not options here and keep their places between the
// names.
TEST(PlatformOptions, AreTakenOutAndTheProgramsArgumentsKeptInOrder) {
  Args args({"glymorph", "IN", "--screen=none", "/co1=7", "--adapter", "cga", "-SCRTYPE=e",
             "--keys=k.txt", "--heap=4096", "OUT", "--snap-dir=snaps"});
  CommandLine line;
  std::string error;
  // 1 means the options were accepted. A refusal ends the test here, with the message shown, since
  // the values below would mean nothing.
  ASSERT_EQ(TakeOptions(args.argc, args.pointers.data(), line, error), 1) << error;
  EXPECT_EQ(args.Left(),
            (std::vector<std::string>{"glymorph", "IN", "/co1=7", "-SCRTYPE=e", "OUT"}));
  // The run's names are the same kept arguments without the program's own name.
  EXPECT_EQ(line.run.names, (std::vector<std::string>{"IN", "/co1=7", "-SCRTYPE=e", "OUT"}));
  const PlatformOptions& options = line.platform;
  EXPECT_EQ(options.screen, "none");
  EXPECT_EQ(options.adapter, Adapter::Cga);
  EXPECT_EQ(options.keys_file, "k.txt");
  EXPECT_EQ(options.heap_limit, 4096u);
  EXPECT_EQ(options.snap_dir, "snaps");
  // The ending null has to move down with the shortened list, here from index 11 to index 5.
  EXPECT_EQ(args.pointers[args.argc], nullptr);
}

// The double dash itself is taken out as well. What follows it is not read as an option even when
// it looks like one, so the screen setting stays empty.
TEST(PlatformOptions, DoubleDashLeavesTheRestToTheProgram) {
  Args args({"glymorph", "--", "--screen=none", "x"});
  CommandLine line;
  std::string error;
  ASSERT_EQ(TakeOptions(args.argc, args.pointers.data(), line, error), 1);
  EXPECT_EQ(args.Left(), (std::vector<std::string>{"glymorph", "--screen=none", "x"}));
  EXPECT_EQ(line.platform.screen, "");
}

// --plan alone plans the fewest lifts first; with a value, that is the cost
// of a lift, from 0; the set names stay the program's.
TEST(PlatformOptions, PlanTakesAnOptionalLiftCost) {
  // A refused row's cost is never compared, so its 0 is only a filler.
  struct Case {
    const char* arg;
    int ok;
    double cost;
  };
  // A bare --plan leaves a cost of -1, which a typed value cannot produce because --plan=-1 is
  // refused. The other refusals are an empty value, one that is no number, one far too large and
  // one with a letter after the number.
  const Case cases[] = {{"--plan", 1, -1},    {"--plan=0", 1, 0}, {"--plan=2.5", 1, 2.5},
                        {"--plan=-1", 0, 0},  {"--plan=", 0, 0},  {"--plan=nan", 0, 0},
                        {"--plan=1e7", 0, 0}, {"--plan=3x", 0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arg);
    Args args({"glymorph", c.arg, "IN", "OUT"});
    CommandLine line;
    std::string error;
    ASSERT_EQ(TakeOptions(args.argc, args.pointers.data(), line, error), c.ok);
    if (!c.ok) {
      // rfind from position 0 finds the text only at the very start, so this checks how the
      // message begins and leaves its end open.
      EXPECT_EQ(error.rfind("--plan takes the cost of a pen lift in grid units from 0", 0), 0u)
          << error;
      continue;
    }
    EXPECT_TRUE(line.run.plan);
    // Comparing doubles exactly works here, since -1, 0 and 2.5 have exact binary forms.
    EXPECT_EQ(line.run.lift_cost, c.cost);
    EXPECT_EQ(args.Left(), (std::vector<std::string>{"glymorph", "IN", "OUT"}));
  }
}

TEST(PlatformOptions, TheGraphicsOptionTakesTheThreeForms) {
  for (const char* value : {"sixel", "kitty", "symbols"}) {
    Args args({"glymorph", std::string("--graphics=") + value, "IN"});
    CommandLine line;
    std::string error;
    ASSERT_EQ(TakeOptions(args.argc, args.pointers.data(), line, error), 1) << error;
    EXPECT_EQ(line.platform.graphics, value);
    EXPECT_EQ(args.argc, 2) << "the option is taken out, the set name stays";
  }
  // A value outside the three is refused while the options are read, and the message must list the
  // accepted ones.
  Args args({"glymorph", "--graphics=ascii"});
  CommandLine line;
  std::string error;
  EXPECT_EQ(TakeOptions(args.argc, args.pointers.data(), line, error), 0);
  EXPECT_NE(error.find("sixel, kitty or symbols"), std::string::npos) << error;
}

TEST(PlatformOptions, WindowDumpNamesTheFileAndLeavesTheProgramsArguments) {
  Args args({"glymorph", "--window-dump=shown.png", "DEMO"});
  CommandLine line;
  std::string error;
  ASSERT_TRUE(TakeOptions(args.argc, args.pointers.data(), line, error)) << error;
  EXPECT_EQ(line.platform.window_dump, "shown.png");
  EXPECT_EQ(args.Left(), (std::vector<std::string>{"glymorph", "DEMO"}));
  // With nothing after it, the option has no next argument to take as its value and the whole
  // command line is refused.
  Args alone({"glymorph", "--window-dump"});
  CommandLine other;
  EXPECT_FALSE(TakeOptions(alone.argc, alone.pointers.data(), other, error));
  EXPECT_EQ(error, "option '--window-dump' needs a value");
}

// How each kind of option is written: a value after '=' or as the next
// argument, an optional value only after '=', a flag never with one.
TEST(OptionForms, ValuesFlagsAndOptionalValues) {
  // The error is compared whole, so an empty one also demands that an accepted line leaves no
  // message behind.
  struct Case {
    std::vector<std::string> args;
    int ok;
    const char* error;  // what it says when refused
  };
  // A flag given a value is reported like an unknown option, with the argument quoted in full,
  // while a known option with a bad value gets a sentence listing what it takes.
  const Case cases[] = {
      {{"--keys", "k.txt"}, 1, ""},
      {{"--keys=k.txt"}, 1, ""},
      {{"--keys"}, 0, "option '--keys' needs a value"},
      {{"--stats"}, 1, ""},
      {{"--stats=json"}, 1, ""},
      {{"--stats", "json"}, 1, ""},  // json is then a set name
      {{"--stats=xml"}, 0, "--stats takes json or table, not 'xml'"},
      {{"--batch-stats=csv"}, 0, "--batch-stats takes json or table, not 'csv'"},
      {{"--travel-layer"}, 1, ""},
      {{"--travel-layer=1"}, 0, "unrecognized option '--travel-layer=1'"},
      {{"--help=me"}, 0, "unrecognized option '--help=me'"},
      {{"--=x"}, 0, "unrecognized option '--=x'"},
      {{"--colour=7"}, 0, "unrecognized option '--colour=7'"},
      {{"--export=pdf"}, 0, "--export takes jhf, svgfont, lff, svg, hpgl, gcode or txt, not 'pdf'"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> all{"glymorph"};
    all.insert(all.end(), c.args.begin(), c.args.end());
    SCOPED_TRACE(all[1]);
    Args args(all);
    // Fresh for each row, so that no option or message of an earlier row can carry over.
    CommandLine line;
    std::string error;
    EXPECT_EQ(TakeOptions(args.argc, args.pointers.data(), line, error), c.ok);
    EXPECT_EQ(error, c.error);
  }
}

// An option that only some runs take is refused, with its own sentence,
// where its run does not take it; more than one run is refused first.
TEST(OptionForms, OptionsOfOtherRunsAreRefusedInTheTablesOrder) {
  // These lines all pass TakeOptions. Whether they ask for a run, and whether their options fit
  // that run, is asked afterwards of the filled CommandLine; an empty misuse means they fit.
  struct Case {
    std::vector<std::string> args;
    int asks_for_run;
    const char* misuse;
  };
  // --batch-stats does not ask for a run, but --first does even without --import, and is then
  // refused. In the row with --height before --text, the sentence is the one for --text: the order
  // typed does not decide.
  const Case cases[] = {
      {{"IN", "OUT"}, 0, ""},
      {{"--batch-stats", "IN", "OUT"}, 0, ""},
      {{"--first=3", "IN"}, 1, "--first is for --import"},
      {{"--import=a.jhf", "--first=3", "OUT"}, 1, ""},
      {{"--export=svg", "--text=x", "--height=3", "--travel-layer", "A", "B"}, 1, ""},
      {{"--export=hpgl", "--travel-layer", "A", "B"}, 1, "--travel-layer is for --export=svg"},
      {{"--export=jhf", "--height=3", "--text=x", "A", "B"},
       1,
       "--text is for --export=svg, hpgl or gcode"},
      {{"--export=svg", "--pen-down=M3", "A", "B"},
       1,
       "--pen-up and --pen-down are for --export=gcode"},
      {{"--export=svg", "--dwell=1", "--feed=10", "A", "B"}, 1, ""},
      {{"--export=gcode", "--dwell=1", "--pen-down=M3", "A", "B"}, 1, ""},
      // A page's options with a page only, the offset without one.
      {{"--export=svg", "--page=A4", "--landscape", "--align=center", "--valign=bottom", "--wrap",
        "--fit", "A", "B"},
       1,
       ""},
      {{"--export=svg", "--wrap", "A", "B"},
       1,
       "--landscape, --align, --valign, --wrap and --fit are for --export=svg, hpgl or gcode "
       "with --page"},
      {{"--export=gcode", "--offset=5,5", "--park=10,10", "A", "B"}, 1, ""},
      {{"--export=gcode", "--page=a4", "--offset=5,5", "A", "B"},
       1,
       "--offset is for --export=hpgl or gcode without --page"},
      {{"--export=jhf", "--page=a4", "A", "B"}, 1, "--page is for --export=svg, hpgl or gcode"},
      {{"--export=svg", "--text=x", "--text-file=t", "A", "B"},
       1,
       "--text and --text-file both give the text: give one"},
      {{"--plan", "--stats", "A"},
       1,
       "--import, --export, --stats and --plan are runs of their own: give one"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> all{"glymorph"};
    all.insert(all.end(), c.args.begin(), c.args.end());
    SCOPED_TRACE(all[1]);
    Args args(all);
    CommandLine line;
    std::string error;
    ASSERT_EQ(TakeOptions(args.argc, args.pointers.data(), line, error), 1) << error;
    EXPECT_EQ(AsksForRun(line), c.asks_for_run);
    EXPECT_EQ(RunMisuse(line), c.misuse);
  }
}

// Every option of the table has its line in --help, and the text stands in
// one column.
TEST(OptionForms, HelpShowsEveryOptionInItsColumn) {
  std::string help = OptionsHelp();
  // This list is kept by hand, so a new option must be added here too. Names that need a value
  // carry their '=', and the two dashes keep "--feed=" from matching inside "--travel-feed=".
  for (const char* name :
       {"--screen=",       "--graphics=", "--adapter=",     "--keys=",        "--snap-dir=",
        "--window-dump=",  "--heap=",     "--self-test",    "--import=",      "--first=",
        "--export=",       "--text=",     "--height=",      "--travel-layer", "--pen-up=",
        "--pen-down=",     "--feed=",     "--dwell=",       "--stats",        "--plan",
        "--batch-stats",   "--help",      "--version",      "--page=",        "--landscape",
        "--margin=",       "--align=",    "--valign=",      "--wrap",         "--fit",
        "--line-spacing=", "--offset=",   "--pen-width=",   "--order=",       "--report=",
        "--text-file=",    "--missing=",  "--gcode-start=", "--gcode-end=",   "--park=",
        "--travel-feed=",  "--accel="}) {
    EXPECT_NE(help.find(name), std::string::npos) << name;
  }
  EXPECT_EQ(help.rfind("Platform options (before or among the program's own arguments):\n", 0), 0u);
  // The leading newline ties the match to the start of a line, and the run of blanks fixes the
  // column where the text begins.
  EXPECT_NE(help.find("\n  --heap=BYTES                   limit the program's memory"),
            std::string::npos);
  // At 51 characters with its indent, this option reaches past the text column, so its text moves
  // down a line and is indented to the same column.
  EXPECT_NE(help.find("\n  --adapter=vga|ega|ega64|egamono|cga|hercules|mono\n"
                      "                                 the display adapter"),
            std::string::npos)
      << "an option too long for the column has its text on the next line";
  const std::string last =
      "\n  --                             the arguments after it are the program's own\n";
  // Compares the tail of the help, so nothing may follow the line for the bare double dash.
  EXPECT_EQ(help.substr(help.size() - last.size()), last);
}

// Goes from name to adapter and back, so two names that led to the same adapter would fail as
// surely as an unknown one.
TEST(PlatformOptions, EveryAdapterNameIsKnown) {
  for (const char* name : {"vga", "ega", "ega64", "egamono", "cga", "hercules", "mono"}) {
    Adapter adapter;
    // The adapter has no value until the lookup sets it, so a failed lookup must end the test
    // before it is read.
    ASSERT_EQ(AdapterFromName(name, adapter), 1) << name;
    EXPECT_STREQ(AdapterName(adapter), name);
  }
}

}  // namespace
