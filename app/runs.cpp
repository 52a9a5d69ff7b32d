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
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "app/runs.h"
#include "editor/planner.h"
#include "exchange/exchange.h"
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

// The text and the G-code of a drawing are small: a bound well above them.
constexpr size_t kMaxTextBytes = 1u << 20;
constexpr size_t kMaxGcodeBytes = 64u << 10;

std::string SizeText(size_t bytes) {
  return bytes >= (1u << 20) ? std::to_string(bytes >> 20) + " MB"
                             : std::to_string(bytes >> 10) + " KB";
}

std::string ReadWholeFile(const std::string& name, size_t limit = kMaxInputBytes) {
  FILE* file = DosOpen(name.c_str(), "rb");
  if (!file) Bad("Unable to open " + name);
  std::string text;
  // Room for the whole file at once: a text that grows by doubling would
  // take twice its size for a moment.
  if (std::fseek(file, 0, SEEK_END) == 0) {
    long size = std::ftell(file);
    if (size > 0) text.reserve(std::min<size_t>(static_cast<size_t>(size), limit + 1));
    std::rewind(file);
  }
  char buffer[65536];
  for (;;) {
    size_t got = std::fread(buffer, 1, sizeof buffer, file);
    text.append(buffer, got);
    if (text.size() > limit) {
      std::fclose(file);
      Bad(name + ": larger than " + SizeText(limit));
    }
    if (got < sizeof buffer) break;
  }
  bool failed = std::ferror(file) != 0;
  std::fclose(file);
  if (failed) Bad("Error on reading " + name);
  return text;
}

// A run's output as it comes: standard output for "-", else a file through
// the safe replacement, begun with the first piece, so that a run that
// fails before it writes has touched nothing.
class Output {
 public:
  explicit Output(const std::string& name) : name_(name) {}
  Output(const Output&) = delete;
  Output& operator=(const Output&) = delete;

  void Put(const std::string& piece) {
    if (name_ == "-") {
      if (std::fwrite(piece.data(), 1, piece.size(), stdout) != piece.size()) {
        Bad("Write error on standard output");
      }
      return;
    }
    if (!begun_) Begin();
    DosReplaceWrite(&file_, piece.data(), piece.size());
  }

  void Finish() {
    if (name_ == "-") {
      if (std::fflush(stdout) != 0) Bad("Write error on standard output");
      return;
    }
    if (!begun_) Begin();
    if (!DosReplaceCommit(&file_)) Bad("Write error or disk full: " + name_);
  }

 private:
  void Begin() {
    if (DosNameTooLong(name_.c_str())) Bad(name_ + ": the name is too long for the file system");
    if (!DosCanCreate(name_.c_str())) Bad("Unable to open " + name_);
    if (!DosReplaceBegin(&file_, name_.c_str())) Bad("Unable to open " + name_);
    begun_ = true;
  }

  std::string name_;
  DosReplacement file_;
  bool begun_ = false;
};

// Writes `text` to `name` ("-": standard output) through the safe
// replacement.
void WriteOutput(const std::string& name, const std::string& text) {
  Output output(name);
  output.Put(text);
  output.Finish();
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

// A set's file as OPENSYM and SaveSymbolSet name it: through the data path.
std::string SetFile(const std::string& name) {
  char full[kFullPathSize];
  ResolveDataPath(full, SetName(name).c_str());
  return full;
}

// A run that would write over its own input in another format refuses
// before it reads anything: the input would be lost.
void RefuseOutputOverInput(const std::string& input, const std::string& output) {
  if (output != "-" && DosSameFile(input.c_str(), output.c_str())) {
    Usage("the output " + output + " is the input file itself");
  }
}

// Writes the set in memory as `name` ("-": its .SYM bytes on standard
// output, as every run writes there).
void SaveSet(const std::string& name) {
  if (name == "-") {
    WriteOutput("-", SymbolSetBytes());
    return;
  }
  // SaveSymbolSet reports every fault through ERRMSG, which ends the run.
  SaveSymbolSet(SetName(name).c_str());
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

// A name's directory with its separator ("" for none), and the rest.
std::string DirectoryOf(const std::string& name) {
  size_t slash = name.find_last_of("/\\");
  return slash == std::string::npos ? "" : name.substr(0, slash + 1);
}

std::string LeafOf(const std::string& name) {
  return name.substr(DirectoryOf(name).size());
}

// The set's name without its directory and extension, for a font's name.
std::string BaseName(const std::string& name) {
  std::string base = LeafOf(name);
  size_t dot = base.rfind('.');
  if (dot != std::string::npos && dot > 0) base.resize(dot);
  return base.empty() ? "GLYMORPH" : base;
}

// The font formats that --import reads, or those of them with numbered
// lines, as a refusal names them.
std::string ImportedFormats(bool numbered_lines_only) {
  std::vector<std::string> described;
  for (int k = 0; k < kFormatCount; ++k) {
    const Format& format = kFormats[k];
    if (!format.read || (numbered_lines_only && !format.numbered_lines)) continue;
    described.push_back(numbered_lines_only ? format.extension : format.described);
  }
  return ListWithOr(described);
}

// A name as one line of a comment: control characters shown as '?'.
std::string OneLine(const std::string& text) {
  std::string line = text;
  for (char& ch : line) {
    if (static_cast<unsigned char>(ch) < 0x20 || ch == 0x7F) ch = '?';
  }
  return line;
}

std::string CountText(size_t count, const char* one, const char* many) {
  return std::to_string(count) + " " + (count == 1 ? one : many);
}

// The sets and the font file an import writes for OUT: OUT.SYM (as a set
// name is taken), OUT1.SYM, ... beside it and OUT.FNT.
struct ImportNames {
  std::string stem;       // the first set's name without its extension
  std::string extension;  // its extension, with the dot
  std::string font;       // the font file's name
};

ImportNames NamesForImport(const std::string& out) {
  ImportNames names;
  std::string first = SetName(out);
  size_t dot = first.rfind('.');
  if (dot == std::string::npos || dot < DirectoryOf(first).size()) dot = first.size();
  names.stem = first.substr(0, dot);
  names.extension = first.substr(dot);
  names.font = names.stem + ".FNT";
  return names;
}

[[noreturn]] void RunImport(const RunRequest& run) {
  if (run.names.size() != 1)
    Usage("--import=FILE takes one output set: glymorph --import=FILE OUT");
  const Format* format = FormatReadFrom(run.import_file);
  if (!format) {
    Usage("--import reads " + ImportedFormats(false) + ", not '" + run.import_file + "'");
  }
  if (run.first_line != 1 && !format->numbered_lines) {
    Usage("--first is for " + ImportedFormats(true) + " files");
  }
  const std::string& out = run.names[0];
  const bool to_stdout = out == "-";
  ImportNames names;
  if (!to_stdout) {
    names = NamesForImport(out);
    RefuseOutputOverInput(run.import_file, SetFile(out));
  }
  std::string text = ReadWholeFile(run.import_file);
  Font font;
  std::string error;
  std::vector<std::string> notes;
  ReadOptions options;
  options.first_line = run.first_line;
  options.cap_height = run.cap_height;
  options.strict = run.strict;
  if (!format->read(text, run.import_file.c_str(), options, font, notes, error)) Bad(error);
  for (const std::string& line : notes) Note(run.import_file + ": " + line);
  if (format->numbered_lines && font.glyphs.empty())
    Bad(run.import_file + ": no glyph from line " + std::to_string(run.first_line) + " on");
  std::vector<GlyphSet> sets;
  std::vector<std::string> set_names;
  FontFile map;
  SplitFont(font, LeafOf(names.stem), names.extension, sets, set_names, map);
  if (to_stdout) {
    // Standard output holds one set: what needs more is said, not lost
    // without a word.
    if (sets.size() > 1) {
      size_t beyond = font.glyphs.size() - sets[0].size();
      Note(run.import_file + ": " + CountText(beyond, "character", "characters") +
           " beyond U+007F left out: standard output holds one set; name an output set for "
           "them all");
    }
    if (!SymbolSetOfGlyphs(sets[0])) DosExit(1);
    SaveSet("-");
    DosExit(0);
  }
  // A font file when there is more than one set, or a grid other than the
  // sets' own: what the sets alone cannot say.
  bool write_font = sets.size() > 1 || font.cap_height != kDefaultCapHeight;
  const std::string directory = DirectoryOf(names.stem);
  for (size_t k = 1; k < sets.size(); ++k) {
    RefuseOutputOverInput(run.import_file, SetFile(directory + set_names[k]));
  }
  if (write_font) RefuseOutputOverInput(run.import_file, SetFile(names.font));
  for (size_t k = 0; k < sets.size(); ++k) {
    if (!SymbolSetOfGlyphs(sets[k])) DosExit(1);
    SaveSet(k == 0 ? out : directory + set_names[k]);
  }
  if (write_font) {
    std::string comment =
        "GLYMORPH font: " + CountText(font.glyphs.size(), "character", "characters") + " in " +
        CountText(sets.size(), "set", "sets") + ", from " + OneLine(LeafOf(run.import_file));
    WriteOutput(SetFile(names.font), WriteFontFile(map, comment));
  }
  DosExit(0);
}

// G-code's own lines as given: TEXT, or @FILE, a plain file of a few KB.
std::vector<std::string> GcodeText(const std::string& given, const char* option) {
  std::vector<std::string> lines;
  std::string error;
  if (given.empty()) return lines;
  if (given[0] == '@') {
    std::string name = given.substr(1);
    if (!GcodeLines(ReadWholeFile(name, kMaxGcodeBytes), lines, error)) Bad(name + ": " + error);
  } else if (!GcodeLines(given, lines, error)) {
    Usage(std::string("--") + option + ": " + error);
  }
  return lines;
}

// The drawing's options as the run has them: the page turned, the text
// read, the G-code's own lines, the format's axes.
PlotOptions DrawingOptions(const RunRequest& run, const Format& format) {
  PlotOptions plot = run.plot;
  if (run.landscape) std::swap(plot.page_width_mm, plot.page_height_mm);
  if (!run.text_file.empty()) {
    plot.have_text = true;
    plot.text = ReadWholeFile(run.text_file, kMaxTextBytes);
    // The last line's end ends it, as in any text file: no empty line after.
    if (!plot.text.empty() && plot.text.back() == '\n') plot.text.pop_back();
    if (!plot.text.empty() && plot.text.back() == '\r') plot.text.pop_back();
    std::u32string decoded;
    size_t bad = 0;
    if (!DecodeUtf8(plot.text, decoded, bad)) {
      Bad(run.text_file + ": not UTF-8 at byte offset " + std::to_string(bad) +
          " (counted from 0)");
    }
  }
  plot.gcode_start = GcodeText(run.gcode_start, "gcode-start");
  plot.gcode_end = GcodeText(run.gcode_end, "gcode-end");
  plot.axes = format.axes;
  return plot;
}

// A font as a run names it: a .FNT file and the sets it maps from, or a
// set, which stands for the font of its codes 32..127 at `cap_height` (the
// sets' 21 when 0). Every fault ends the run. `files`: the sets' files.
Font LoadFont(const std::string& name, int cap_height, std::vector<std::string>& files) {
  Font font;
  files.clear();
  if (FileExtension(name) != ".fnt") {
    files.push_back(SetFile(name));
    LoadSet(name);
    font.glyphs = GlyphsOfSymbolSet();
    font.cap_height = cap_height > 0 ? cap_height : kDefaultCapHeight;
    return font;
  }
  if (cap_height > 0) {
    Usage("--cap-height is for a set: the font " + name + " gives its own in its cap-height line");
  }
  const std::string path = SetFile(name);
  FontFile file;
  std::string error;
  if (!ReadFontFile(ReadWholeFile(path), name.c_str(), file, error)) Bad(error);
  font.cap_height = file.cap_height;
  // Each set read once, in the order the font first names it; its sets lie
  // beside the font file, wherever the data path put it.
  std::string directory = DirectoryOf(path);
  if (directory.empty()) directory = "./";
  std::vector<std::string> loaded_names;
  std::vector<GlyphSet> loaded;
  for (const FontEntry& entry : file.entries) {
    size_t k = 0;
    while (k < loaded_names.size() && loaded_names[k] != entry.set) ++k;
    if (k == loaded_names.size()) {
      LoadSet(directory + entry.set);
      files.push_back(SetFile(directory + entry.set));
      loaded_names.push_back(entry.set);
      loaded.push_back(GlyphsOfSymbolSet());
    }
    const Glyph* symbol = nullptr;
    for (const Glyph& glyph : loaded[k]) {
      if (glyph.code == entry.code) symbol = &glyph;
    }
    if (!symbol) {
      Bad(name + ": " + CharacterName(entry.ch) + " is code " + std::to_string(entry.code) +
          " of " + entry.set + ", which has no symbol " + std::to_string(entry.code));
    }
    Glyph glyph = *symbol;
    glyph.code = static_cast<int>(entry.ch);
    font.glyphs.push_back(std::move(glyph));
  }
  return font;
}

[[noreturn]] void RunExport(const RunRequest& run) {
  const bool from_font = !run.font_file.empty();
  if (from_font && run.names.size() != 1) {
    Usage(
        "--export=FORMAT --font=FILE takes an output only: glymorph --export=FORMAT "
        "--font=FILE OUT");
  }
  if (!from_font && run.names.size() != 2)
    Usage("--export=FORMAT takes a set and an output: glymorph --export=FORMAT IN OUT");
  const Format& format = *run.export_format;
  const std::string& input = from_font ? run.font_file : run.names[0];
  const std::string& out = run.names.back();
  RefuseOutputOverInput(SetFile(input), out);
  // The drawing's other inputs are not to be lost either.
  if (!run.text_file.empty()) RefuseOutputOverInput(run.text_file, out);
  for (const std::string* given : {&run.gcode_start, &run.gcode_end}) {
    if (!given->empty() && (*given)[0] == '@') RefuseOutputOverInput(given->substr(1), out);
  }
  std::vector<std::string> files;
  Font font = LoadFont(input, run.cap_height, files);
  for (const std::string& file : files) RefuseOutputOverInput(file, out);
  std::string text, error;
  if (!format.drawing) {
    if (!format.beyond_ascii) {
      size_t beyond = 0;
      for (const Glyph& glyph : font.glyphs) beyond += glyph.code > kLastSymbol;
      if (beyond > 0) {
        Note(input + ": " + CountText(beyond, "character", "characters") +
             " beyond U+007F left out: a ." + format.name + " holds codes 32..127 only");
      }
    }
    if (!format.write_font(font, BaseName(input), text, error)) Bad(error);
    WriteOutput(out, text);
    DosExit(0);
  }
  PlotOptions plot = DrawingOptions(run, format);
  plot.cap_height = font.cap_height;
  if (plot.missing == MISSING_CHAR && !FontGlyph(font, plot.missing_char)) {
    Bad("--missing=" + CharacterName(plot.missing_char) + ": no symbol for it in " + input);
  }
  Drawing drawing;
  int laid_out =
      LayoutDrawingIn([&font](char32_t ch) { return FontGlyph(font, ch); }, plot, drawing, error);
  // What was missing is said first, even when it leaves nothing to draw;
  // under --missing=error the error says it.
  if (plot.missing != MISSING_ERROR) {
    for (char32_t ch : drawing.missing) {
      std::string instead = plot.missing == MISSING_CHAR
                                ? "drawn as " + CharacterName(plot.missing_char)
                                : std::string("left out");
      Note("no symbol for " + CharacterName(ch) + " in " + input + "; " + instead);
    }
  }
  if (!laid_out) Bad(error);
  // Written as it is made: the text of a large drawing is never held whole.
  Output output(out);
  if (!format.write_drawing(
          drawing, plot, [&output](const std::string& piece) { output.Put(piece); }, error)) {
    Bad(error);
  }
  output.Finish();
  std::string figures = run.report_json ? DrawingFiguresJson(drawing.figures)
                                        : "glymorph: " + DrawingFiguresText(drawing.figures);
  std::fputs(figures.c_str(), stderr);
  DosExit(0);
}

[[noreturn]] void RunStats(const RunRequest& run) {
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
[[noreturn]] void RunPlan(const RunRequest& run) {
  if (run.names.size() != 2)
    Usage("--plan takes a set and an output set: glymorph --plan[=LIFT_COST] IN OUT");
  LoadSet(run.names[0]);
  std::vector<int> failed;
  PlanAllSymbols(failed, run.lift_cost);
  for (int code : failed) {
    Note(run.names[0] + ": code " + CodeText(code) +
         ": the plan failed its check; the symbol is kept as it was");
  }
  SaveSet(run.names[1]);
  DosExit(0);
}

}  // namespace

void RunWithoutScreen(const CommandLine& line) {
  // Nobody is there to answer: every fault ends the run, on standard error.
  g_messages.non_interactive = 1;
  g_messages.command_line = 1;
  ClearSymbolTable();
  std::string misuse = RunMisuse(line);
  if (!misuse.empty()) Usage(misuse);
  const RunRequest& run = line.run;
  try {
    if (!run.import_file.empty()) RunImport(run);
    if (run.export_format) RunExport(run);
    if (run.plan) RunPlan(run);
    RunStats(run);
  } catch (const std::bad_alloc&) {
    // Nothing half made is left: an output being written is given up.
    DosRemovePendingTemporary();
    std::fputs("glymorph: insufficient memory\n", stderr);
    DosExit(1);
  }
}
