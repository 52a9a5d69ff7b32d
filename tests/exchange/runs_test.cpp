// The runs without a screen as a user starts them: the program as a process
// with --import, --export, --stats, --plan and --batch-stats, its exit codes (0 done,
// 1 a bad file, 2 a bad command line), its messages on standard error, and
// outputs that are written whole or not at all.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "exchange/exchange.h"
#include "glyph/symbol_text.h"
#include "tests/exchange/packages.h"
#include "tests/support/case_names.h"
#include "tests/support/harness.h"

namespace {

namespace fs = std::filesystem;

const std::string kFutural = "/usr/share/hershey-fonts/futural.jhf";

struct Result {
  int code;
  std::string out, err;
};

class Runs : public ::testing::Test {
 protected:
  void SetUp() override {
    char templ[] = "/tmp/gly-runs-XXXXXX";
    ASSERT_NE(mkdtemp(templ), nullptr);
    dir_ = templ;
    // Without the package the runs that import the font skip.
    if (GLY_HAVE_HERSHEY_FONTS) {
      ASSERT_TRUE(fs::exists(kFutural)) << "Debian's hershey-fonts-data is needed: " << kFutural;
    }
  }
  void TearDown() override { fs::remove_all(dir_); }

  // The program in the scratch directory, with `args` as the shell takes
  // them; `before` runs in the same shell first (a ulimit).
  Result Run(const std::string& args, const std::string& before = "") {
    std::string command = "cd " + dir_.string() + " && " + before + GLY_PROGRAM + " " + args +
                          " >out.txt 2>err.txt </dev/null";
    int status = std::system(command.c_str());
    return Result{WIFEXITED(status) ? WEXITSTATUS(status) : -1, ReadFile(dir_ / "out.txt"),
                  ReadFile(dir_ / "err.txt")};
  }
  std::string Read(const std::string& name) { return ReadFile(dir_ / name); }
  std::vector<std::string> Names() {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir_)) {
      std::string name = entry.path().filename().string();
      if (name != "out.txt" && name != "err.txt") names.push_back(name);
    }
    std::sort(names.begin(), names.end());
    return names;
  }

  fs::path dir_;
};

TEST_F(Runs, ImportWritesTheSetAndExportsGiveTheFontBack) {
  SKIP_WITHOUT(GLY_HAVE_HERSHEY_FONTS, "hershey-fonts-data");
  Result import = Run("--import=" + kFutural + " futural");
  ASSERT_EQ(import.code, 0) << import.err;
  EXPECT_EQ(import.out, "");
  EXPECT_EQ(import.err, "");
  // A set name as set names are: upper case, .SYM added.
  ASSERT_EQ(Names(), std::vector<std::string>{"FUTURAL.SYM"});
  EXPECT_EQ(Read("FUTURAL.SYM").substr(0, 3), "SYM");

  Result jhf = Run("--export=jhf FUTURAL back.jhf");
  ASSERT_EQ(jhf.code, 0) << jhf.err;
  std::vector<std::string> original = Lines(ReadFile(kFutural)), back = Lines(Read("back.jhf"));
  ASSERT_EQ(back.size(), original.size());
  for (size_t k = 0; k < back.size(); ++k) {
    EXPECT_EQ(back[k].substr(5), original[k].substr(5)) << "line " << k + 1;
  }
  // The text form goes to standard output with "-" and imports to the same set.
  Result text = Run("--export=txt FUTURAL -");
  ASSERT_EQ(text.code, 0) << text.err;
  WriteFile(dir_ / "futural.txt", text.out);
  ASSERT_EQ(Run("--import=futural.txt AGAIN").code, 0);
  EXPECT_EQ(Read("AGAIN.SYM"), Read("FUTURAL.SYM"));
  // And so does the SVG font.
  ASSERT_EQ(Run("--export=svgfont FUTURAL futural.svg").code, 0);
  ASSERT_EQ(Run("--import=futural.svg FROMSVG").code, 0);
  EXPECT_EQ(Read("FROMSVG.SYM"), Read("FUTURAL.SYM"));
}

// A drawing's line of figures, or its JSON object, after what was missing.
const std::regex kFiguresLine(
    R"(glymorph: \d+ strokes, \d+ pen lifts, pen down \d+\.\d mm, pen up \d+\.\d mm, )"
    R"(at most \d+\.\d s to plot\n)");
const std::regex kFiguresJson(
    R"(\{"strokes":\d+,"lifts":\d+,"pen_down_mm":\d+\.\d{3},"pen_up_mm":\d+\.\d{3},)"
    R"("seconds":\d+\.\d{3}\}\n)");

TEST_F(Runs, DrawingsReportMissingCharactersOnceAndTheirFigures) {
  SKIP_WITHOUT(GLY_HAVE_HERSHEY_FONTS, "hershey-fonts-data");
  ASSERT_EQ(Run("--import=" + kFutural + " --first=2 SHIFTED").code, 0);
  // From line 2 on, code 32 is the file's '!', and 127 has no line.
  Result svg =
      Run("--export=svg \"--text=$(printf 'ok\\177 caf\\303\\251 \\177')\" SHIFTED "
          "drawing.svg");
  ASSERT_EQ(svg.code, 0) << svg.err;
  const std::string missing =
      "glymorph: no symbol for U+007F in SHIFTED; left out\n"
      "glymorph: no symbol for U+00E9 '\303\251' in SHIFTED; left out\n";
  ASSERT_EQ(svg.err.substr(0, missing.size()), missing);
  EXPECT_TRUE(std::regex_match(svg.err.substr(missing.size()), kFiguresLine)) << svg.err;
  EXPECT_NE(Read("drawing.svg").find("<svg"), std::string::npos);
  // Drawn as another character's symbol; the figures as JSON.
  Result instead =
      Run("--export=hpgl --report=json \"--text=caf$(printf '\\303\\251')\" "
          "--missing=o SHIFTED -");
  ASSERT_EQ(instead.code, 0) << instead.err;
  const std::string drawn_as =
      "glymorph: no symbol for U+00E9 '\303\251' in SHIFTED; drawn as U+006F 'o'\n";
  ASSERT_EQ(instead.err.substr(0, drawn_as.size()), drawn_as);
  EXPECT_TRUE(std::regex_match(instead.err.substr(drawn_as.size()), kFiguresJson)) << instead.err;
  EXPECT_EQ(instead.out, Run("--export=hpgl --text=cafo SHIFTED -").out);

  // Refused: nothing is written.
  struct Refusal {
    std::string args, message;
  };
  const Refusal refusals[] = {
      {"--missing=error \"--text=caf$(printf '\\303\\251')\"",
       "glymorph: no symbol for U+00E9 '\303\251' in the set\n"},
      {"\"--missing=$(printf '\\303\\251')\" --text=x",
       "glymorph: --missing=U+00E9 '\303\251': no symbol for it in SHIFTED\n"},
      {"--text=\"$(printf '\\177')\"",
       "glymorph: no symbol for U+007F in SHIFTED; left out\nglymorph: nothing to draw\n"},
      {"--page=a6 --text=WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW",
       "glymorph: drawing: its ink is 301.9 x 10 mm, larger than the 85 x 128 mm within the "
       "page's margins\n"},
      {"--text-file=none.txt", "glymorph: Unable to open none.txt\n"},
      {"--text-file=bad.txt", "glymorph: bad.txt: not UTF-8 at byte offset 3 (counted from 0)\n"},
  };
  WriteFile(dir_ / "bad.txt", "abc\xff");
  for (const Refusal& refusal : refusals) {
    Result r = Run("--export=svg " + refusal.args + " SHIFTED out.svg");
    EXPECT_EQ(r.code, 1) << refusal.args;
    EXPECT_EQ(r.err, refusal.message) << refusal.args;
    EXPECT_FALSE(fs::exists(dir_ / "out.svg")) << refusal.args;
  }
  // The text from a file is the text given.
  WriteFile(dir_ / "two.txt", "ok\nno\r\n");
  EXPECT_EQ(Run("--export=svg --text-file=two.txt SHIFTED -").out,
            Run("--export=svg \"--text=$(printf 'ok\\nno\\n')\" SHIFTED -").out);
  Result hpgl = Run("--export=hpgl --height=5 SHIFTED -");
  ASSERT_EQ(hpgl.code, 0) << hpgl.err;
  EXPECT_EQ(hpgl.out.substr(0, 10), "IN;DF;SP1;");
  Result gcode =
      Run("--export=gcode '--pen-up=G00 Z5' '--pen-down=G01 Z-1 F300' --feed=600 "
          "--dwell=0 --text=A SHIFTED -");
  ASSERT_EQ(gcode.code, 0) << gcode.err;
  EXPECT_NE(gcode.out.find("G00 Z5"), std::string::npos);
  EXPECT_NE(gcode.out.find("F600"), std::string::npos);
  EXPECT_EQ(gcode.out.find("G4"), std::string::npos) << "no dwell asked for";
}

// What a plotter does with a drawing, read by a reader of the test's own:
// the segments drawn (each from one point to the next, either way) and the
// pen-up travel, in the writer's own units.
struct PenMotion {
  std::multiset<std::pair<std::pair<long, long>, std::pair<long, long>>> segments;
  double travel = 0;
};

void Segment(PenMotion& motion, std::pair<long, long> a, std::pair<long, long> b) {
  if (b < a) std::swap(a, b);
  if (a != b) motion.segments.insert({a, b});
}

// HPGL: PU to a point, PD through points; 40 units a millimetre.
PenMotion ReadHpglMotion(const std::string& hpgl) {
  PenMotion motion;
  std::pair<long, long> at{0, 0};
  std::stringstream in(hpgl);
  std::string command;
  while (std::getline(in, command, ';')) {
    while (!command.empty() && command[0] == '\n') command.erase(0, 1);
    std::string op = command.substr(0, 2);
    if ((op != "PU" && op != "PD") || command.size() == 2) continue;
    std::stringstream numbers(command.substr(2));
    long x = 0, y = 0;
    char comma = 0;
    while (numbers >> x >> comma >> y) {
      if (op == "PU") {
        motion.travel += std::hypot(double(x - at.first), double(y - at.second)) / 40;
      } else {
        Segment(motion, at, {x, y});
      }
      at = {x, y};
      numbers >> comma;
    }
  }
  return motion;
}

// G-code: the pen's commands as given, moves in thousandths of a mm.
PenMotion ReadGcodeMotion(const std::string& gcode) {
  PenMotion motion;
  std::pair<long, long> at{0, 0};
  bool down = false;
  for (const std::string& line : Lines(gcode)) {
    if (line == "M3 S90" || line == "M5") {
      down = line == "M3 S90";
      continue;
    }
    double x = 0, y = 0;
    if (std::sscanf(line.c_str(), "G0%*d X%lf Y%lf", &x, &y) != 2) continue;
    std::pair<long, long> to{std::lround(x * 1000), std::lround(y * 1000)};
    if (down) {
      Segment(motion, at, to);
    } else {
      motion.travel +=
          std::hypot(double(to.first - at.first), double(to.second - at.second)) / 1000;
    }
    at = to;
  }
  return motion;
}

// The whole drawing planned draws exactly the segments of the stored order,
// with far less travel, as the figures it reports say.
TEST_F(Runs, ThePlannedOrderDrawsTheStoredSegmentsWithLessTravel) {
  SKIP_WITHOUT(GLY_HAVE_HERSHEY_FONTS, "hershey-fonts-data");
  ASSERT_EQ(Run("--import=" + kFutural + " FUTURAL").code, 0);
  const std::string prose = std::string("--text-file=") + GLY_SOURCE_DIR + "/tests/data/prose.txt";
  for (const char* format : {"hpgl", "gcode"}) {
    SCOPED_TRACE(format);
    PenMotion motion[2];
    for (int planned = 0; planned < 2; ++planned) {
      Result r = Run(std::string("--export=") + format + " --report=json " + prose +
                     (planned ? " --order=plan" : " --order=stored") + " FUTURAL -");
      ASSERT_EQ(r.code, 0) << r.err;
      motion[planned] =
          std::string(format) == "hpgl" ? ReadHpglMotion(r.out) : ReadGcodeMotion(r.out);
      // The travel reported, back to the park point, is the travel read
      // (HPGL's points rounded to the 40th of a millimetre).
      double reported = 0;
      ASSERT_EQ(
          std::sscanf(r.err.c_str() + r.err.find("\"pen_up_mm\":"), "\"pen_up_mm\":%lf", &reported),
          1)
          << r.err;
      EXPECT_NEAR(reported, motion[planned].travel, std::string(format) == "hpgl" ? 10 : 1);
    }
    EXPECT_GT(motion[0].segments.size(), 10000u);
    EXPECT_TRUE(motion[0].segments == motion[1].segments) << "the planned order draws others";
    EXPECT_LT(motion[1].travel, motion[0].travel * 0.55);
  }
}

TEST_F(Runs, StatsPrintTheFiguresOfOneSetOrTwo) {
  SKIP_WITHOUT(GLY_HAVE_HERSHEY_FONTS, "hershey-fonts-data");
  ASSERT_EQ(Run("--import=" + kFutural + " FUTURAL").code, 0);
  ASSERT_EQ(Run("--screen=none FUTURAL OPTIMIZED /action=o").code, 0);
  Result table = Run("--stats FUTURAL");
  ASSERT_EQ(table.code, 0) << table.err;
  EXPECT_EQ(table.out.substr(0, 4), "code");
  EXPECT_NE(table.out.find("\ntotal"), std::string::npos);
  Result json = Run("--stats=json FUTURAL OPTIMIZED");
  ASSERT_EQ(json.code, 0) << json.err;
  EXPECT_EQ(json.out.substr(0, 11), "{\"before\": ");
  EXPECT_NE(json.out.find("\"after\": {\"symbols\": ["), std::string::npos);
  // The same figures as the library gives for the same sets.
  GlyphSet glyphs;
  std::string error;
  ASSERT_EQ(ReadJhf(ReadFile(kFutural), "futural", 1, glyphs, error), 1) << error;
  EXPECT_EQ(Run("--stats=json FUTURAL").out, FiguresJson(FiguresOfSet(glyphs), nullptr));
}

TEST_F(Runs, BatchStatsComeOnStandardErrorAfterTheScreen) {
  SKIP_WITHOUT(GLY_HAVE_HERSHEY_FONTS, "hershey-fonts-data");
  ASSERT_EQ(Run("--import=" + kFutural + " FUTURAL").code, 0);
  Result plain = Run("--screen=none FUTURAL PLAIN /action=o");
  Result told = Run("--screen=none --batch-stats=json FUTURAL TOLD /action=o");
  ASSERT_EQ(told.code, 0) << told.err;
  // The batch run itself is as it always was.
  EXPECT_EQ(told.out, "Normal Termination");
  EXPECT_EQ(plain.out, "Normal Termination");
  EXPECT_EQ(plain.err, "");
  EXPECT_EQ(Read("TOLD.SYM"), Read("PLAIN.SYM"));
  EXPECT_EQ(told.err, Run("--stats=json FUTURAL PLAIN").out);
}

// The text form of a set the run wrote, read back.
GlyphSet GlyphsOfText(const std::string& text) {
  GlyphSet glyphs;
  std::string error;
  EXPECT_EQ(ReadSymbolText(text, "run", glyphs, error), 1) << error;
  return glyphs;
}

TEST_F(Runs, PlanWritesEverySymbolWithTheLeastLiftsAndTheBatchActionAgrees) {
  SKIP_WITHOUT(GLY_HAVE_HERSHEY_FONTS, "hershey-fonts-data");
  ASSERT_EQ(Run("--import=" + kFutural + " FUTURAL").code, 0);
  Result plan = Run("--plan FUTURAL PLANNED");
  ASSERT_EQ(plan.code, 0) << plan.err;
  EXPECT_EQ(plan.out, "");
  EXPECT_EQ(plan.err, "");
  GlyphSet before = GlyphsOfText(Run("--export=txt FUTURAL -").out);
  GlyphSet after = GlyphsOfText(Run("--export=txt PLANNED -").out);
  ASSERT_EQ(after.size(), before.size());
  ASSERT_EQ(before.size(), 96u);
  for (size_t k = 0; k < before.size(); ++k) {
    SCOPED_TRACE(before[k].code);
    EXPECT_EQ(after[k].code, before[k].code);
    EXPECT_EQ(after[k].left, before[k].left);
    EXPECT_EQ(after[k].right, before[k].right);
    PlotFigures old_figures = FiguresOf(before[k]), new_figures = FiguresOf(after[k]);
    EXPECT_EQ(new_figures.lifts, old_figures.min_lifts);
    EXPECT_LE(new_figures.pen_up, old_figures.pen_up);
    EXPECT_EQ(new_figures.pen_down, old_figures.pen_down);
  }
  // The batch action writes the same set, its screen and end as for o, and
  // tells the same figures as --stats.
  Result batch = Run("--screen=none --batch-stats FUTURAL BATCH /action=p");
  ASSERT_EQ(batch.code, 0) << batch.err;
  EXPECT_EQ(batch.out, "Normal Termination");
  EXPECT_EQ(Read("BATCH.SYM"), Read("PLANNED.SYM"));
  EXPECT_EQ(batch.err, Run("--stats FUTURAL PLANNED").out);
  EXPECT_NE(batch.err.find("\ntotal"), std::string::npos);
}

// 64 separate lines after a first record that draws fill 127 records with
// the least lifts already; the better order, begun with that same draw,
// fits them too, and the symbol is planned, not kept.
TEST_F(Runs, PlanOfAFullSymbolThatBeganWithADrawBeginsWithIt) {
  std::string text = "'A' 0 20 : D 1 0";
  for (int k = 0; k < 63; ++k) {
    int x = k % 2 == 0 ? 60 - k : k - 60;
    text += " M " + std::to_string(x) + " " + std::to_string(k) + " D " + std::to_string(x) + " " +
            std::to_string(k + 1);
  }
  WriteFile(dir_ / "full.txt", text + "\n'B' 0 20 : M 9 4 D 3 4\n");
  ASSERT_EQ(Run("--import=full.txt FULL").code, 0);
  Result plan = Run("--plan FULL OUT");
  ASSERT_EQ(plan.code, 0) << plan.err;
  EXPECT_EQ(plan.err, "");
  GlyphSet after = GlyphsOfText(Run("--export=txt OUT -").out);
  ASSERT_EQ(after.size(), 2u);
  ASSERT_EQ(after[0].records.size(), 127u);
  EXPECT_EQ(after[0].records[0].op, OP_DRAW);
  EXPECT_EQ(WriteSymbolText({after[1]}), "'B' 0 20 : M 3 4 D 9 4\n");
  std::string stats = Run("--stats FULL OUT").out;
  EXPECT_NE(stats.find("\n 65 A   127    64    64"), std::string::npos) << stats;
}

// A cost on a lift changes the plan: free lifts buy less travel; a lift
// dearer than any travel gives the plan with the least lifts.
TEST_F(Runs, PlanWithALiftCostTradesLiftsForTravel) {
  SKIP_WITHOUT(GLY_HAVE_HERSHEY_FONTS, "hershey-fonts-data");
  ASSERT_EQ(Run("--import=" + kFutural + " FUTURAL").code, 0);
  ASSERT_EQ(Run("--plan FUTURAL LEAST").code, 0);
  Result free_lifts = Run("--plan=0 FUTURAL FREE");
  ASSERT_EQ(free_lifts.code, 0) << free_lifts.err;
  EXPECT_EQ(free_lifts.err, "");
  ASSERT_EQ(Run("--plan=1000000 FUTURAL DEAR").code, 0);
  EXPECT_EQ(Read("DEAR.SYM"), Read("LEAST.SYM"));
  SetFigures least = FiguresOfSet(GlyphsOfText(Run("--export=txt LEAST -").out));
  SetFigures free = FiguresOfSet(GlyphsOfText(Run("--export=txt FREE -").out));
  EXPECT_GT(free.total.lifts, least.total.lifts);
  EXPECT_LT(free.total.pen_up, least.total.pen_up);
  EXPECT_EQ(free.total.pen_down, least.total.pen_down);
  EXPECT_EQ(free.total.min_lifts, least.total.min_lifts);
}

TEST_F(Runs, PlanOfASetThatCannotBeReadWritesNothing) {
  WriteFile(dir_ / "OLD.SYM", "SYM");
  Result missing = Run("--plan MISSING OLD");
  EXPECT_EQ(missing.code, 1);
  EXPECT_EQ(missing.err, "glymorph: Unable to open MISSING.SYM\n");
  EXPECT_EQ(Read("OLD.SYM"), "SYM");
}

TEST_F(Runs, BadInputWritesNothingAndKeepsAnOldOutput) {
  WriteFile(dir_ / "broken.jhf", "12345  9MWRFRT RRYQZR[SZRY\n12345 99JZ\n");
  WriteFile(dir_ / "OLD.SYM", "SYM");
  Result import = Run("--import=broken.jhf OLD");
  EXPECT_EQ(import.code, 1);
  EXPECT_EQ(import.err.rfind("glymorph: broken.jhf:2: ", 0), 0u) << import.err;
  EXPECT_EQ(Read("OLD.SYM"), "SYM");
  WriteFile(dir_ / "keep.svg", "old drawing");
  WriteFile(dir_ / "NOTASET.SYM", "SYX");
  Result notset = Run("--export=svg NOTASET keep.svg");
  EXPECT_EQ(notset.code, 1);
  EXPECT_EQ(notset.err, "glymorph: NOTASET.SYM is not a valid symbol file\n");
  EXPECT_EQ(Read("keep.svg"), "old drawing");
  Result missing = Run("--export=hpgl MISSING keep.svg");
  EXPECT_EQ(missing.code, 1);
  EXPECT_EQ(missing.err, "glymorph: Unable to open MISSING.SYM\n");
  EXPECT_EQ(Read("keep.svg"), "old drawing");
  EXPECT_EQ(Names(),
            (std::vector<std::string>{"NOTASET.SYM", "OLD.SYM", "broken.jhf", "keep.svg"}));
}

// A file-size limit refuses the write; the run reports it as any failed
// write instead of dying of SIGXFSZ, and the old output and the directory
// stay as they were.
TEST_F(Runs, AFileSizeLimitIsAFailedWriteThatKeepsTheOldOutput) {
  SKIP_WITHOUT(GLY_HAVE_HERSHEY_FONTS, "hershey-fonts-data");
  ASSERT_EQ(Run("--import=" + kFutural + " futural").code, 0);
  WriteFile(dir_ / "old.txt", "old text");
  // dash counts the limit in blocks of 512 bytes; the text form of a
  // whole font is far larger.
  Result result = Run("--export=txt FUTURAL old.txt", "ulimit -f 1 && ");
  EXPECT_EQ(result.code, 1);
  EXPECT_EQ(result.err, "glymorph: Write error or disk full: old.txt\n");
  EXPECT_EQ(Read("old.txt"), "old text");
  EXPECT_EQ(Names(), (std::vector<std::string>{"FUTURAL.SYM", "old.txt"}));
}

struct Misuse {
  std::string args;
  std::string message;
};
std::ostream& operator<<(std::ostream& out, const Misuse& c) {
  return out << c.args;
}

class RunMisuse : public Runs, public ::testing::WithParamInterface<Misuse> {};

TEST_P(RunMisuse, IsRefusedWithExitCode2) {
  Result result = Run(GetParam().args);
  EXPECT_EQ(result.code, 2);
  EXPECT_EQ(result.out, "");
  EXPECT_EQ(result.err.rfind("glymorph: " + GetParam().message, 0), 0u) << result.err;
  EXPECT_NE(result.err.find("Try 'glymorph --help'.\n"), std::string::npos) << result.err;
  EXPECT_TRUE(Names().empty());
}

INSTANTIATE_TEST_SUITE_P(
    CommandLines, RunMisuse,
    ::testing::Values(
        Misuse{"--import=font.ttf OUT",
               "--import reads .jhf, .svg (an SVG font), .lff (a LibreCAD font) or .txt"},
        Misuse{"--import=a.jhf", "--import=FILE takes one output set"},
        Misuse{"--import=a.jhf A B", "--import=FILE takes one output set"},
        Misuse{"--import=a.svg --first=2 OUT", "--first is for .jhf files"},
        Misuse{"--first=0 --import=a.jhf OUT", "--first takes a line number from 1, not '0'"},
        Misuse{"--first=2 A", "--first is for --import"},
        Misuse{"--export=pdf A B", "--export takes jhf, svgfont, lff, svg, hpgl, gcode or txt"},
        Misuse{"--export=svg --font=F.FNT A B", "--export=FORMAT --font=FILE takes an output only"},
        Misuse{"--export=txt --font=F.FNT B",
               "--font is for --export=svg, hpgl, gcode, svgfont, jhf or lff"},
        Misuse{"--export=svg --font=F.FNT --cap-height=30 --text=x B",
               "--cap-height is for a set: the font F.FNT gives its own in its cap-height line"},
        Misuse{"--export=svg --strict A B", "--strict is for --import"},
        Misuse{"--import=a.jhf --cap-height=121 OUT",
               "--cap-height takes grid units 1 to 120, not '121'"},
        Misuse{"--import=a.jhf --cap-height=2.5 OUT",
               "--cap-height takes grid units 1 to 120, not '2.5'"},
        Misuse{"--stats --cap-height=30 A", "--cap-height is for --import and --export"},
        Misuse{"--export=svg A", "--export=FORMAT takes a set and an output"},
        Misuse{"--export=jhf --text=x A B", "--text is for --export=svg, hpgl or gcode"},
        Misuse{"--export=txt --height=5 A B", "--height is for --export=svg, hpgl or gcode"},
        Misuse{"--export=svg --height=nan A B", "--height takes millimetres above 0, not 'nan'"},
        Misuse{"--export=hpgl --travel-layer A B", "--travel-layer is for --export=svg"},
        Misuse{"--export=svg --pen-up=M5 A B", "--pen-up and --pen-down are for --export=gcode"},
        Misuse{"--export=jhf --feed=100 A B",
               "--feed, --travel-feed, --accel and --dwell are for --export=svg, hpgl or gcode"},
        Misuse{"--export=hpgl --gcode-end=M5 A B",
               "--gcode-start and --gcode-end are for --export=gcode"},
        Misuse{"--export=gcode \"--gcode-start=$(printf 'G28\\tX')\" A B",
               "--gcode-start takes lines of printable G-code"},
        Misuse{"--export=svg --text=x --text-file=t A B",
               "--text and --text-file both give the text: give one"},
        Misuse{"--export=svg \"--text=$(printf 'ab\\351')\" A B",
               "--text is not UTF-8 at byte offset 2 (counted from 0)"},
        Misuse{"--export=svg --missing=xy A B", "--missing takes skip, error or one character"},
        Misuse{"--export=svg --page=B5 A B", "--page takes A3, A4, A5, A6, Letter, Legal, Tabloid"},
        Misuse{"--export=svg --page=0x10 A B", "--page takes A3"},
        Misuse{"--export=svg --align=center A B",
               "--landscape, --align, --valign, --wrap and --fit are for --export=svg, hpgl or "
               "gcode with --page"},
        Misuse{"--export=txt --page=a4 --wrap A B", "--page is for --export=svg, hpgl or gcode"},
        Misuse{"--export=svg --page=a4 --valign=up A B",
               "--valign takes top, middle or bottom, not 'up'"},
        Misuse{"--export=gcode --page=a4 --offset=1,2 A B",
               "--offset is for --export=hpgl or gcode without --page"},
        Misuse{"--export=svg --offset=1,2 A B",
               "--offset is for --export=hpgl or gcode without --page"},
        Misuse{"--export=hpgl --offset=1 A B", "--offset takes X,Y in millimetres, not '1'"},
        Misuse{"--export=svg --park=0,0 A B", "--park is for --export=hpgl or gcode"},
        Misuse{"--export=hpgl --pen-width=1 A B", "--pen-width is for --export=svg"},
        Misuse{"--export=svg --order=random A B", "--order takes plan or stored, not 'random'"},
        Misuse{"--export=svg --report=xml A B", "--report takes text or json, not 'xml'"},
        Misuse{"--export=svg --accel=0 A B",
               "--accel takes millimetres a second squared above 0, not '0'"},
        Misuse{"--export=svg --line-spacing=-1 A B",
               "--line-spacing takes a factor from 0 to 100, not '-1'"},
        Misuse{"--export=gcode --dwell=-1 A B", "--dwell takes seconds from 0, not '-1'"},
        Misuse{"--export=gcode \"--pen-down=$(printf 'M3\\rM5')\" A B",
               "--pen-down takes one line of G-code"},
        Misuse{"--stats", "--stats takes a set, or a set before and after"},
        Misuse{"--stats A B C", "--stats takes a set, or a set before and after"},
        Misuse{"--stats=xml A", "--stats takes json or table, not 'xml'"},
        Misuse{"--stats --export=jhf A B",
               "--import, --export, --stats and --plan are runs of their own"},
        Misuse{"--plan --stats A B",
               "--import, --export, --stats and --plan are runs of their own"},
        Misuse{"--plan A", "--plan takes a set and an output set"},
        Misuse{"--plan A B C", "--plan takes a set and an output set"},
        Misuse{"--plan --first=2 A B", "--first is for --import"},
        Misuse{"--plan=-1 A B",
               "--plan takes the cost of a pen lift in grid units from 0, not '-1'"},
        Misuse{"--plan=cheap A B", "--plan takes the cost of a pen lift in grid units from 0"},
        Misuse{"--text=hello A", "--text is for --export=svg, hpgl or gcode"}),
    PrintedCaseName());

}  // namespace

namespace {

// A run that would write over its input in another format is refused before
// it reads anything, naming the file, whatever link leads there; a set
// planned into itself stays allowed, as a batch run's output may be its
// input.
TEST_F(Runs, AnOutputThatIsTheInputInAnotherFormatIsRefused) {
  fs::copy_file(fs::path(GLY_SOURCE_DIR) / "samples/DEMO.txt", dir_ / "DEMO.txt");
  ASSERT_EQ(Run("--import=DEMO.txt D2").code, 0);
  const std::string text = Read("DEMO.txt"), set = Read("D2.SYM");
  WriteFile(dir_ / "note.txt", "AB");
  WriteFile(dir_ / "end.gc", "M5");
  fs::create_symlink("D2.SYM", dir_ / "link.gc");
  struct Case {
    const char* args;
    const char* file;  // as the refusal names it
  };
  const Case cases[] = {
      {"--import=DEMO.txt DEMO.txt", "DEMO.TXT"},
      {"--export=gcode D2 D2.SYM", "D2.SYM"},
      {"--export=txt D2 d2.sym", "d2.sym"},
      {"--export=svg D2 link.gc", "link.gc"},
      // A drawing's text and G-code of the user's are inputs too.
      {"--export=svg --text-file=note.txt D2 note.txt", "note.txt"},
      {"--export=gcode --gcode-end=@end.gc D2 end.gc", "end.gc"},
  };
  for (const Case& c : cases) {
    Result r = Run(c.args);
    EXPECT_EQ(r.code, 2) << c.args;
    EXPECT_EQ(r.err, std::string("glymorph: the output ") + c.file +
                         " is the input file itself\nTry 'glymorph --help'.\n")
        << c.args;
  }
  EXPECT_EQ(Read("DEMO.txt"), text);
  EXPECT_EQ(Read("D2.SYM"), set);
  EXPECT_EQ(Read("note.txt"), "AB");
  EXPECT_EQ(Read("end.gc"), "M5");
  Result plan = Run("--plan D2 D2");
  EXPECT_EQ(plan.code, 0) << plan.err;
}

}  // namespace

namespace {

// Every run that writes writes to standard output for "-" (a set as its
// .SYM bytes), and says a name the file system cannot hold is too long.
TEST_F(Runs, DashIsStandardOutputAndALongNameIsSaidToBeSo) {
  fs::copy_file(fs::path(GLY_SOURCE_DIR) / "samples/DEMO.txt", dir_ / "DEMO.txt");
  Result import = Run("--import=DEMO.txt -");
  ASSERT_EQ(import.code, 0) << import.err;
  EXPECT_EQ(import.out.substr(0, 3), "SYM");
  WriteFile(dir_ / "D.SYM", import.out);
  Result plan = Run("--plan D -");
  ASSERT_EQ(plan.code, 0) << plan.err;
  EXPECT_EQ(plan.out.substr(0, 3), "SYM");
  EXPECT_EQ(Names(), (std::vector<std::string>{"D.SYM", "DEMO.txt"})) << "no file named -";
  const std::string name = std::string(300, 'n') + ".txt";
  Result export_long = Run("--export=txt D " + name);
  EXPECT_EQ(export_long.code, 1);
  EXPECT_EQ(export_long.err, "glymorph: " + name + ": the name is too long for the file system\n");
}

}  // namespace

namespace {

const std::string kSans = "/usr/share/inkscape/extensions/svg_fonts/HersheySans1.svg";
const std::string kLibreCadFonts = "/usr/share/librecad/fonts/";

bool HaveLibreCadFonts() {
  return fs::exists(kLibreCadFonts + "standard.lff");
}

// The points a G-code drawing draws, stroke by stroke, in mm: a stroke
// from the pen's lowering to its raising.
std::vector<std::vector<std::pair<long, long>>> GcodeStrokesInHundredths(const std::string& gcode) {
  static const std::regex kMove(R"(^G0[01] X(-?\d+\.\d+) Y(-?\d+\.\d+))");
  std::vector<std::vector<std::pair<long, long>>> strokes;
  bool down = false;
  std::pair<long, long> at{0, 0};
  for (const std::string& line : Lines(gcode)) {
    std::smatch match;
    if (line.rfind("M3", 0) == 0) {
      down = true;
      strokes.push_back({at});
    } else if (line.rfind("M5", 0) == 0) {
      down = false;
    } else if (std::regex_search(line, match, kMove)) {
      at = {std::lround(std::stod(match[1]) * 100), std::lround(std::stod(match[2]) * 100)};
      if (down) strokes.back().push_back(at);
    }
  }
  return strokes;
}

// The strokes of an SVG font glyph's path data of M and L only, each point
// divided by `units` and rounded, a point the same as the last left out:
// the glyph on the grid.
std::vector<std::vector<std::pair<long, long>>> PathOnGrid(const std::string& d, double units) {
  std::vector<std::vector<std::pair<long, long>>> strokes;
  std::istringstream in(d);
  std::string word;
  while (in >> word) {
    double x = 0, y = 0;
    in >> x >> y;
    std::pair<long, long> point{std::lround(x / units) * 100, std::lround(y / units) * 100};
    if (word == "M") strokes.push_back({});
    if (strokes.back().empty() || strokes.back().back() != point) strokes.back().push_back(point);
  }
  return strokes;
}

// The path data of the glyph of `unicode` (as the file writes it) in an
// SVG font's text.
std::string GlyphPath(const std::string& font, const std::string& unicode) {
  size_t at = font.find("<glyph unicode=\"" + unicode + "\"");
  if (at == std::string::npos) return "";
  size_t d = font.find(" d=\"", at);
  return font.substr(d + 4, font.find('"', d + 4) - d - 4);
}

TEST_F(Runs, AFontBeyondAsciiImportsWholeIntoSetsOf96AndAFontFile) {
  SKIP_WITHOUT(GLY_HAVE_INKSCAPE_FONTS, "inkscape");
  Result import = Run("--import=" + kSans + " sans");
  ASSERT_EQ(import.code, 0) << import.err;
  EXPECT_EQ(import.err, "") << "every glyph of the file is a symbol";
  EXPECT_EQ(Names(), (std::vector<std::string>{"SANS.FNT", "SANS.SYM", "SANS1.SYM", "SANS2.SYM"}));
  // 95 characters of ASCII, then the 111 beyond: 96 in SANS1, 15 in SANS2.
  std::vector<std::string> lines = Lines(Read("SANS.FNT"));
  ASSERT_EQ(lines.size(), 2u + 95 + 111);
  EXPECT_EQ(lines[0], "# GLYMORPH font: 206 characters in 3 sets, from HersheySans1.svg");
  EXPECT_EQ(lines[1], "cap-height 21");
  EXPECT_EQ(lines[2], "U+0020 SANS.SYM 32");
  EXPECT_EQ(lines[2 + 94], "U+007E SANS.SYM 126");
  EXPECT_EQ(lines[2 + 95], "U+00A0 SANS1.SYM 32");
  EXPECT_EQ(lines[2 + 95 + 96], lines[2 + 95 + 96].substr(0, 7) + "SANS2.SYM 32");
  EXPECT_EQ(lines.back().substr(lines.back().size() - 12), "SANS2.SYM 46");

  // é, ï and € drawn from the font at 1 mm a grid unit, point by point as
  // the file has them at 31.5 font units a unit.
  const std::string font = ReadFile(kSans);
  for (const auto& [character, unicode] : std::vector<std::pair<std::string, std::string>>{
           {"\xC3\xA9", "&#xe9;"}, {"\xC3\xAF", "&#xef;"}, {"\xE2\x82\xAC", "&#x20ac;"}}) {
    Result drawn =
        Run("--export=gcode --font=SANS.FNT --order=stored --height=21 --text=" + character +
            " one.gcode");
    ASSERT_EQ(drawn.code, 0) << drawn.err;
    std::string d = GlyphPath(font, unicode);
    ASSERT_FALSE(d.empty()) << unicode;
    EXPECT_EQ(GcodeStrokesInHundredths(Read("one.gcode")), PathOnGrid(d, 31.5)) << unicode;
  }
  Result text =
      Run("--export=svg --font=SANS.FNT \"--text=Caf\xC3\xA9 na\xC3\xAFve, 10 \xE2\x82\xAC\" "
          "cafe.svg");
  ASSERT_EQ(text.code, 0) << text.err;
  EXPECT_EQ(text.err.find("no symbol"), std::string::npos) << text.err;
  EXPECT_TRUE(std::regex_match(text.err, kFiguresLine)) << text.err;
  // A set named as a font is its ASCII: é is missing there.
  Result ascii = Run("--export=svg --font=SANS --text=\xC3\xA9 cafe.svg");
  EXPECT_EQ(ascii.code, 1);
  EXPECT_EQ(ascii.err.rfind("glymorph: no symbol for U+00E9 '\xC3\xA9' in SANS; left out\n", 0), 0u)
      << ascii.err;
}

TEST_F(Runs, AFontOfSeveralSetsRoundTripsThroughAnSvgFont) {
  SKIP_WITHOUT(GLY_HAVE_INKSCAPE_FONTS, "inkscape");
  ASSERT_EQ(Run("--import=" + kSans + " sans").code, 0);
  Result svg = Run("--export=svgfont --font=SANS.FNT sans.svg");
  ASSERT_EQ(svg.code, 0) << svg.err;
  Result again = Run("--import=sans.svg again");
  ASSERT_EQ(again.code, 0) << again.err;
  EXPECT_EQ(again.err, "");
  for (const char* suffix : {"", "1", "2"}) {
    EXPECT_EQ(Read(std::string("AGAIN") + suffix + ".SYM"),
              Read(std::string("SANS") + suffix + ".SYM"))
        << suffix;
  }
  std::vector<std::string> first = Lines(Read("SANS.FNT")), second = Lines(Read("AGAIN.FNT"));
  ASSERT_EQ(second.size(), first.size());
  for (size_t k = 1; k < first.size(); ++k) {
    EXPECT_EQ(std::regex_replace(second[k], std::regex("AGAIN"), "SANS"), first[k]);
  }
  // A .jhf holds ASCII only, and says what it left out.
  Result jhf = Run("--export=jhf --font=SANS.FNT sans.jhf");
  ASSERT_EQ(jhf.code, 0) << jhf.err;
  EXPECT_EQ(jhf.err,
            "glymorph: SANS.FNT: 111 characters beyond U+007F left out: a .jhf holds codes "
            "32..127 only\n");
  EXPECT_EQ(Lines(Read("sans.jhf")).size(), 95u);
  // Standard output holds one set: the rest is named, not lost silently.
  Result out = Run("--import=" + kSans + " -");
  ASSERT_EQ(out.code, 0) << out.err;
  EXPECT_EQ(out.err, "glymorph: " + kSans +
                         ": 111 characters beyond U+007F left out: standard output holds one "
                         "set; name an output set for them all\n");
  EXPECT_EQ(out.out, Read("SANS.SYM"));
}

TEST_F(Runs, AFinerGridDrawsAtTheSameSizeWithItsOwnUnits) {
  SKIP_WITHOUT(GLY_HAVE_HERSHEY_FONTS, "hershey-fonts-data");
  ASSERT_EQ(Run("--import=" + kFutural + " f21").code, 0);
  Result fine = Run("--import=" + kFutural + " --cap-height=63 f63");
  ASSERT_EQ(fine.code, 0) << fine.err;
  EXPECT_EQ(Names(), (std::vector<std::string>{"F21.SYM", "F63.FNT", "F63.SYM"}))
      << "a grid other than 21 is said in a font file";
  std::vector<std::string> lines = Lines(Read("F63.FNT"));
  ASSERT_GT(lines.size(), 2u);
  EXPECT_EQ(lines[1], "cap-height 63");
  EXPECT_EQ(lines[2], "U+0020 F63.SYM 32");
  // Three times the units: the same drawing, whether the units come from
  // the font file or are given for the bare set.
  const std::string text = " --text=Hello --page=a6 ";
  ASSERT_EQ(Run("--export=gcode" + text + "F21 a.gcode").code, 0);
  ASSERT_EQ(Run("--export=gcode --font=F63.FNT" + text + "b.gcode").code, 0);
  ASSERT_EQ(Run("--export=gcode --cap-height=63" + text + "F63 c.gcode").code, 0);
  EXPECT_EQ(Read("b.gcode"), Read("a.gcode"));
  EXPECT_EQ(Read("c.gcode"), Read("a.gcode"));
  // Without its units the set at 63 draws three times as large.
  Result large = Run("--export=gcode" + text + "F63 d.gcode");
  EXPECT_EQ(large.code, 1);
  EXPECT_NE(large.err.find("larger than"), std::string::npos) << large.err;
}

TEST_F(Runs, AGlyphThatCannotBeASymbolIsLeftOutAndNamedOrUnderStrictEndsTheRun) {
  std::string many = "M0 0";
  for (int k = 1; k <= 130; ++k)
    many += " L" + std::to_string(k % 2) + " " + std::to_string(k % 20);
  WriteFile(dir_ / "f.svg",
            "<svg xmlns=\"http://www.w3.org/2000/svg\"><font horiz-adv-x=\"10\">\n"
            "<font-face units-per-em=\"21\" ascent=\"21\" cap-height=\"21\"/>\n"
            "<glyph unicode=\"A\" d=\"M0 0 L5 21 L10 0\"/>\n"
            "<glyph unicode=\"B\" d=\"" +
                many +
                "\"/>\n"
                "<glyph unicode=\"C\" d=\"M0 0 L0 1000\"/>\n"
                "<glyph unicode=\"&#xe9;\" d=\"M0 0 L1 1\"/>\n"
                "</font></svg>\n");
  Result lenient = Run("--import=f.svg F");
  ASSERT_EQ(lenient.code, 0) << lenient.err;
  EXPECT_EQ(lenient.err,
            "glymorph: f.svg: line 4: glyph 'B' (U+0042): more than 127 records; left out\n"
            "glymorph: f.svg: line 5: glyph 'C' (U+0043): point (0, 1000) lies outside -128..127 "
            "(0, 1000 in font units, scaled by 1); left out\n");
  EXPECT_EQ(Names(), (std::vector<std::string>{"F.FNT", "F.SYM", "F1.SYM", "f.svg"}));
  Result text = Run("--export=txt F -");
  EXPECT_EQ(text.out.find("'B'"), std::string::npos);
  EXPECT_NE(text.out.find("'A'"), std::string::npos);

  fs::remove(dir_ / "F.SYM");
  fs::remove(dir_ / "F1.SYM");
  fs::remove(dir_ / "F.FNT");
  Result strict = Run("--import=f.svg --strict F");
  EXPECT_EQ(strict.code, 1);
  EXPECT_EQ(strict.err, "glymorph: f.svg:4: glyph 'B' (U+0042): more than 127 records\n");
  EXPECT_EQ(Names(), std::vector<std::string>{"f.svg"}) << "nothing written";
  // A file that is malformed ends the run either way.
  WriteFile(dir_ / "bad.svg", "<svg><font><glyph unicode=\"A\" d=\"M0 0 Q\"/></font></svg>");
  Result bad = Run("--import=bad.svg B");
  EXPECT_EQ(bad.code, 1);
  EXPECT_TRUE(Names() == std::vector<std::string>({"bad.svg", "f.svg"})) << bad.err;
}

TEST_F(Runs, EveryLibreCadFontImportsAndUnicodeRoundTripsInItsSets) {
  if (!HaveLibreCadFonts()) {
    GTEST_SKIP() << "Debian's librecad-data is not installed (scripts/install-deps test)";
  }
  int fonts = 0;
  for (const auto& entry : fs::directory_iterator(kLibreCadFonts)) {
    if (entry.path().extension() != ".lff") continue;
    Result import = Run("--import=" + entry.path().string() + " L" + std::to_string(fonts++));
    EXPECT_EQ(import.code, 0) << entry.path() << ": " << import.err;
  }
  EXPECT_EQ(fonts, 46);
  Result unicode = Run("--import=" + kLibreCadFonts + "unicode.lff uni");
  ASSERT_EQ(unicode.code, 0) << unicode.err;
  EXPECT_NE(unicode.err.find("; left out\n"), std::string::npos)
      << "some glyphs cannot be symbols, and are named";
  std::vector<std::string> sets;
  for (const std::string& name : Names()) {
    if (name.rfind("UNI", 0) == 0 && name.size() > 4 && name.substr(name.size() - 4) == ".SYM")
      sets.push_back(name);
  }
  EXPECT_GE(sets.size(), 25u);
  EXPECT_LE(sets.size(), 28u);
  // Out as a LibreCAD font and in again: the same sets.
  Result lff = Run("--export=lff --font=UNI.FNT uni.lff");
  ASSERT_EQ(lff.code, 0) << lff.err;
  Result back = Run("--import=uni.lff back");
  ASSERT_EQ(back.code, 0) << back.err;
  EXPECT_EQ(back.err, "");
  for (const std::string& set : sets) {
    EXPECT_EQ(Read("BACK" + set.substr(3)), Read(set)) << set;
  }
}

TEST_F(Runs, AFontFileNamesItsSetsBesideItAndEachMustHoldItsCode) {
  fs::copy_file(fs::path(GLY_SOURCE_DIR) / "samples/DEMO.txt", dir_ / "DEMO.txt");
  ASSERT_EQ(Run("--import=DEMO.txt sub/DEMO").code, 1) << "no such directory";
  fs::create_directory(dir_ / "sub");
  ASSERT_EQ(Run("--import=DEMO.txt sub/DEMO").code, 0);
  // The font's sets are found beside it, wherever the run starts.
  WriteFile(dir_ / "sub" / "F.FNT", "# one character\nU+00E9 DEMO.SYM 65\n");
  Result drawn = Run("--export=hpgl --font=sub/F.FNT --text=\xC3\xA9 e.hpgl");
  ASSERT_EQ(drawn.code, 0) << drawn.err;
  WriteFile(dir_ / "sub" / "G.FNT", "U+0041 DEMO.SYM 126\n");
  Result missing = Run("--export=hpgl --font=sub/G.FNT --text=A e.hpgl");
  EXPECT_EQ(missing.code, 1);
  EXPECT_EQ(missing.err,
            "glymorph: sub/G.FNT: U+0041 'A' is code 126 of DEMO.SYM, which has no symbol 126\n");
}

}  // namespace
