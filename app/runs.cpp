// The command-line runs of symbols in and out, without a screen:
//   --import=FILE [--first=N] OUT     a .jhf, SVG font or text form into OUT.SYM
//   --export=FORMAT [options] IN OUT  a set as jhf, svgfont, txt, or a drawing
//                                     (svg, hpgl, gcode) of --text or a sheet
//   --stats[=json] IN [AFTER]         the plot figures of a set (or two)
//   --plan[=LIFT_COST] IN OUT         every symbol planned for the pen: the
//                                     fewest lifts, then the least travel (or
//                                     the least LIFT_COST x lifts + travel)
// Sets are read and written by the program's own OPENSYM and SaveSymbolSet,
// their messages going to standard error; other outputs through the
// machine's safe replacement of a file, so that a failed run leaves an
// existing output as it was. Exit codes: 0 done, 1 a bad file, 2 a bad
// command line.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "app/runs.h"
#include "editor/planner.h"
#include "exchange/exchange.h"
#include "glyph/symbol_text.h"
#include "names/file_names.h"
#include "pc/dos.h"
#include "symset/symbol_set.h"
#include "ui/ui.h"

namespace {

// Inputs are whole files read into memory; none of the forms comes near
// this, and a bound keeps a wrong file (a disk image, a device) from
// filling the memory.
constexpr size_t kMaxInputBytes = 64u << 20;

[[noreturn]] void Usage(const std::string& text) {
  std::fprintf(stderr, "glymorph: %s\nTry 'glymorph --help'.\n", text.c_str());
  DosExit(2);
}

[[noreturn]] void Bad(const std::string& text) {
  std::fprintf(stderr, "glymorph: %s\n", text.c_str());
  DosExit(1);
}

void Note(const std::string& text) {
  std::fprintf(stderr, "glymorph: %s\n", text.c_str());
}

// The extension of a file name's last component, lower case, with its dot.
std::string Extension(const std::string& name) {
  size_t slash = name.find_last_of("/\\");
  size_t dot = name.rfind('.');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return "";
  std::string ext = name.substr(dot);
  for (char& ch : ext) {
    if (ch >= 'A' && ch <= 'Z') ch = static_cast<char>(ch - 'A' + 'a');
  }
  return ext;
}

std::string ReadWholeFile(const std::string& name) {
  FILE* file = DosOpen(name.c_str(), "rb");
  if (!file) Bad("Unable to open " + name);
  std::string text;
  char buffer[65536];
  for (;;) {
    size_t got = std::fread(buffer, 1, sizeof buffer, file);
    text.append(buffer, got);
    if (text.size() > kMaxInputBytes) {
      std::fclose(file);
      Bad(name + ": larger than " + std::to_string(kMaxInputBytes >> 20) + " MB");
    }
    if (got < sizeof buffer) break;
  }
  bool failed = std::ferror(file) != 0;
  std::fclose(file);
  if (failed) Bad("Error on reading " + name);
  return text;
}

// Writes `text` to `name` ("-": standard output) through the safe
// replacement.
void WriteOutput(const std::string& name, const std::string& text) {
  if (name == "-") {
    if (std::fwrite(text.data(), 1, text.size(), stdout) != text.size() ||
        std::fflush(stdout) != 0) {
      Bad("Write error on standard output");
    }
    return;
  }
  if (!DosCanCreate(name.c_str())) Bad("Unable to open " + name);
  DosReplacement file;
  if (!DosReplaceBegin(&file, name.c_str())) Bad("Unable to open " + name);
  DosReplaceWrite(&file, text.data(), text.size());
  if (!DosReplaceCommit(&file)) Bad("Write error or disk full: " + name);
}

// A set name as the program takes it: upper case, .SYM unless it has an
// extension.
std::string SetName(const std::string& name) {
  char buffer[kSetNameSize];
  if (name.size() >= sizeof buffer) Usage("set name too long: " + name);
  std::memcpy(buffer, name.c_str(), name.size() + 1);
  AddDefaultExtension(buffer, ".SYM", sizeof buffer);
  return buffer;
}

void LoadSet(const std::string& name) {
  DeleteAllSymbols();
  // OPENSYM reports every fault through ERRMSG, which ends the run here.
  OPENSYM(SetName(name).c_str());
}

std::string CodeText(int code) {
  std::string text = std::to_string(code);
  if (code > 32 && code < 127) text += std::string(" '") + static_cast<char>(code) + "'";
  return text;
}

// The set's name without its directory and extension, for a font's name.
std::string BaseName(const std::string& name) {
  size_t slash = name.find_last_of("/\\");
  std::string base = slash == std::string::npos ? name : name.substr(slash + 1);
  size_t dot = base.rfind('.');
  if (dot != std::string::npos && dot > 0) base.resize(dot);
  return base.empty() ? "GLYMORPH" : base;
}

[[noreturn]] void RunImport(const ExchangeRun& run) {
  if (run.names.size() != 1)
    Usage("--import=FILE takes one output set: glymorph --import=FILE OUT");
  std::string ext = Extension(run.import_file);
  if (ext != ".jhf" && ext != ".svg" && ext != ".txt") {
    Usage("--import reads .jhf, .svg (an SVG font) or .txt (the text form), not '" +
          run.import_file + "'");
  }
  if (run.first_line != 1 && ext != ".jhf") Usage("--first is for .jhf files");
  std::string text = ReadWholeFile(run.import_file);
  GlyphSet glyphs;
  std::string error;
  std::vector<std::string> skipped;
  const char* name = run.import_file.c_str();
  int ok = ext == ".jhf"   ? ReadJhf(text, name, run.first_line, glyphs, error)
           : ext == ".svg" ? ReadSvgFont(text, name, glyphs, skipped, error)
                           : ReadSymbolText(text, name, glyphs, error);
  if (!ok) Bad(error);
  for (const std::string& line : skipped) Note(run.import_file + ": " + line);
  for (const Glyph& glyph : glyphs) {
    if (glyph.code < kFirstSymbol || glyph.code > kLastSymbol) {
      Note(run.import_file + ": code " + std::to_string(glyph.code) +
           " is outside a set's 32..127 and left out");
    }
  }
  if (ext == ".jhf" && glyphs.empty())
    Bad(run.import_file + ": no glyph from line " + std::to_string(run.first_line) + " on");
  if (!SymbolSetOfGlyphs(glyphs)) DosExit(1);
  SaveSymbolSet(SetName(run.names[0]).c_str());
  DosExit(0);
}

[[noreturn]] void RunExport(const ExchangeRun& run) {
  if (run.names.size() != 2)
    Usage("--export=FORMAT takes a set and an output: glymorph --export=FORMAT IN OUT");
  const std::string& format = run.export_format;
  LoadSet(run.names[0]);
  GlyphSet glyphs = GlyphsOfSymbolSet();
  std::string text, error;
  int ok = 0;
  if (format == "jhf") {
    ok = WriteJhf(glyphs, text, error);
  } else if (format == "svgfont") {
    ok = WriteSvgFont(glyphs, BaseName(run.names[0]), text, error);
  } else if (format == "txt") {
    text = WriteSymbolText(glyphs);
    ok = 1;
  } else {
    Drawing drawing;
    ok = LayoutDrawing(glyphs, run.plot, drawing, error);
    if (ok) {
      for (int code : drawing.missing_codes) {
        Note("no symbol for code " + CodeText(code) + " in " + run.names[0] + "; left out");
      }
      ok = format == "svg"    ? WriteSvgDrawing(drawing, run.plot, text, error)
           : format == "hpgl" ? WriteHpgl(drawing, run.plot, text, error)
                              : WriteGcode(drawing, run.plot, text, error);
    }
  }
  if (!ok) Bad(error);
  WriteOutput(run.names[1], text);
  DosExit(0);
}

[[noreturn]] void RunStats(const ExchangeRun& run) {
  if (run.names.empty() || run.names.size() > 2) {
    Usage("--stats takes a set, or a set before and after: glymorph --stats[=json] IN [AFTER]");
  }
  LoadSet(run.names[0]);
  SetFigures before = FiguresOfSet(GlyphsOfSymbolSet());
  SetFigures after;
  if (run.names.size() == 2) {
    LoadSet(run.names[1]);
    after = FiguresOfSet(GlyphsOfSymbolSet());
  }
  const SetFigures* second = run.names.size() == 2 ? &after : nullptr;
  std::string text =
      run.stats == "json" ? FiguresJson(before, second) : FiguresTable(before, second);
  WriteOutput("-", text);
  DosExit(0);
}

// Each symbol whose plan failed its check is named and kept as it was; the
// run still writes the set.
[[noreturn]] void RunPlan(const ExchangeRun& run) {
  if (run.names.size() != 2)
    Usage("--plan takes a set and an output set: glymorph --plan[=LIFT_COST] IN OUT");
  LoadSet(run.names[0]);
  std::vector<int> failed;
  PlanAllSymbols(failed, run.lift_cost);
  for (int code : failed) {
    Note(run.names[0] + ": code " + CodeText(code) +
         ": the plan failed its check; the symbol is kept as it was");
  }
  SaveSymbolSet(SetName(run.names[1]).c_str());
  DosExit(0);
}

// The options that only some runs take.
void CheckOptions(const ExchangeRun& run, const ExchangeOptionsGiven& given) {
  int runs = !run.import_file.empty() + !run.export_format.empty() + !run.stats.empty() + run.plan;
  if (runs > 1) Usage("--import, --export, --stats and --plan are runs of their own: give one");
  bool drawing =
      run.export_format == "svg" || run.export_format == "hpgl" || run.export_format == "gcode";
  if (given.first && run.import_file.empty()) Usage("--first is for --import");
  if ((given.text || given.height) && !drawing) {
    Usage(std::string(given.text ? "--text" : "--height") + " is for --export=svg, hpgl or gcode");
  }
  if (given.travel_layer && run.export_format != "svg") Usage("--travel-layer is for --export=svg");
  if (given.gcode && run.export_format != "gcode") {
    Usage("--pen-up, --pen-down, --feed and --dwell are for --export=gcode");
  }
}

}  // namespace

bool IsExchangeRun(const ExchangeRun& run) {
  return !run.import_file.empty() || !run.export_format.empty() || !run.stats.empty() || run.plan;
}

void RunExchange(const ExchangeRun& run, const ExchangeOptionsGiven& given) {
  // Nobody is there to answer: every fault ends the run, on standard error.
  g_messages.non_interactive = 1;
  g_messages.command_line = 1;
  ClearSymbolTable();
  CheckOptions(run, given);
  if (!IsExchangeRun(run)) {
    Usage(
        "--first, --text, --height, --travel-layer and the G-code options need --import or "
        "--export");
  }
  if (!run.import_file.empty()) RunImport(run);
  if (!run.export_format.empty()) RunExport(run);
  if (run.plan) RunPlan(run);
  RunStats(run);
}
