// Storing settings in command files: StoreAll (F4) writes every setting but
// `action` to a file the user names; Shift-F4 rewrites the one line of a
// setting in the default command file and keeps every other line and
// comment; FormatSettingLine makes such a line, key=value padded to column
// 32 and followed by the comment it had.
//
// Neither writes over the file it replaces: both go through the machine's
// safe replacement of a file, so that a failure at any point leaves the old
// file as it was.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "graphics/graphics.h"
#include "names/file_names.h"
#include "pc/dos.h"
#include "screen/keyboard.h"
#include "screen/text_screen.h"
#include "settings/settings.h"
#include "ui/ui.h"

char g_default_command_file[kDefaultCommandFileSize];
StoreAllState g_store_all = {"GLYMOUT.CMD", {0, nullptr}};

namespace {

// The width to which key=value is padded, so that comments line up.
constexpr size_t kValueColumns = 32;
// A kept comment is cut after this many characters.
constexpr size_t kCommentLimit = 100;
// Lines of the command file are copied in pieces of at most this many
// characters, as the reader reads them.
constexpr size_t kLinePieceLimit = 254;
static_assert(kSettingLineSize > kLinePieceLimit + 1, "a piece and its line end must fit");

char Lower(char ch) {
  return ch >= 'A' && ch <= 'Z' ? static_cast<char>(ch - 'A' + 'a') : ch;
}

// The value of entry `index` as the command file holds it. 0 for a type
// letter that has no written form.
int FormatValue(const SettingEntry& entry, std::string& out) {
  char number[64];
  switch (entry.type[0]) {
    case 'i':
      std::snprintf(number, sizeof number, "%d", *static_cast<const int16_t*>(entry.variable));
      out += number;
      return 1;
    case 'd':
      std::snprintf(number, sizeof number, "%.7lG", *static_cast<const double*>(entry.variable));
      out += number;
      return 1;
    case 'D': {
      const auto* pair = static_cast<const double*>(entry.variable);
      std::snprintf(number, sizeof number, "%.7lG,%.7lG", pair[0], pair[1]);
      out += number;
      return 1;
    }
    case 'c': {
      // Screen types 6 to 8 have no letter: their value is left empty, which
      // the reader takes as no value at all.
      const char* letters = entry.type + 1;
      int16_t choice = *static_cast<const int16_t*>(entry.variable);
      if (choice >= 0 && static_cast<size_t>(choice) < std::strlen(letters)) out += letters[choice];
      return 1;
    }
    case 's':
    case 'f': {
      const char* text = static_cast<const char*>(entry.variable);
      out += '"';
      for (size_t k = 0; k < entry.size && text[k]; ++k) {
        if (text[k] == '"') out += '"';
        out += text[k];
      }
      out += '"';
      return 1;
    }
    default:
      return 0;
  }
}

// The comment of an old line: from its first '!' outside double quotes to
// the end, cut after 100 characters. A cut comment keeps its line end, or
// the line after it would be joined to it.
std::string KeptComment(const char* line) {
  bool quoted = false;
  for (const char* p = line; *p; ++p) {
    if (*p == '"') {
      quoted = !quoted;
    } else if (*p == '!' && !quoted) {
      size_t length = std::strlen(p);
      if (length <= kCommentLimit) return std::string(p, length);
      std::string comment(p, kCommentLimit);
      if (p[length - 1] == '\n') comment += '\n';
      return comment;
    }
  }
  return std::string();
}

// Whether `line` is an item of `key`: the text after leading white space up
// to "=", white space or the end is the key, in any case.
bool IsLineOfKey(const char* line, const char* key) {
  const char* p = line;
  while (IsWhite(*p)) ++p;
  const char* start = p;
  while (*p && *p != '=' && !IsWhite(*p)) ++p;
  size_t length = static_cast<size_t>(p - start);
  if (length != std::strlen(key)) return false;
  for (size_t k = 0; k < length; ++k) {
    if (Lower(start[k]) != Lower(key[k])) return false;
  }
  return true;
}

// The next piece of a line of `file` into `piece`: up to 254 characters,
// with the line end when it follows them. Returns its length, 0 at the end.
size_t ReadLinePiece(FILE* file, char* piece) {
  size_t n = 0;
  for (;;) {
    int ch = std::fgetc(file);
    if (ch == EOF) break;
    piece[n++] = static_cast<char>(ch);
    if (ch == '\n') break;
    if (n == kLinePieceLimit) {
      ch = std::fgetc(file);
      if (ch == '\n') {
        piece[n++] = '\n';
      } else if (ch != EOF) {
        std::ungetc(ch, file);
      }
      break;
    }
  }
  piece[n] = '\0';
  return n;
}

// --- StoreAll -----------------------------------------------------------------

OptionRecord g_store_all_form[] = {
    {0, 22, 33, 80, "s", g_store_all.file_name, 0, 1, "Command file [.CMD]:"},
    {1, 22, 4, 4, "oNo Yes", &g_store_all.save, 1, 7, "Save settings:"},
};
constexpr int kStoreAllTop = 14, kStoreAllLeft = 0, kStoreAllBottom = 17, kStoreAllRight = 56;

// The form loop; 1 when the form was accepted.
int RunStoreAllForm() {
  int current = -1;
  for (;;) {
    current = FORM(g_store_all_form, current, 2, kStoreAllTop, kStoreAllLeft, kStoreAllBottom,
                   kStoreAllRight);
    if (current == -1) break;
    if (g_store_all_form[current].format[0] == 's') {
      GS(g_store_all_form, current, kStoreAllTop, kStoreAllLeft);
      // The form's capacity keeps the answer inside the name's buffer.
      char name[sizeof g_store_all.file_name];
      size_t length = strnlen(g_form.answer, sizeof name - 1);
      std::memcpy(name, g_form.answer, length);
      name[length] = '\0';
      AddDefaultExtension(name, ".CMD", sizeof name);
      std::memcpy(g_store_all.file_name, name, sizeof name);
    } else {
      GO(g_store_all_form, current, kStoreAllTop, kStoreAllLeft);
    }
  }
  return g_form.accepted == 1;
}

// Writes the twelve lines to `full` (a resolved path). 1 when written.
int WriteAllSettings(const char* full) {
  // A file that is there but could not be written over is refused, as
  // creating it anew would have been.
  DosReplacement file;
  if (!DosCanCreate(full) || !DosReplaceBegin(&file, full)) {
    return ERRMSG("Unable to open %s", full);
  }
  int ok = 1;
  char line[kSettingLineSize];
  for (int index = 0; index < kSettingCount && ok; ++index) {
    if (std::strcmp(Settings[index].key, "action") == 0) continue;
    // Only when turned on: a command file of someone who never does stays
    // as it always was.
    if (std::strcmp(Settings[index].key, "guides") == 0 && g_guides == 0) continue;
    line[0] = '\0';
    FormatSettingLine(line, sizeof line, index);
    ok = DosReplaceWriteText(&file, line);
  }
  if (!DosReplaceCommit(&file)) return WRITEERR();
  return 1;
}

// --- SAVEINFILE ---------------------------------------------------------------

// The temporary name's first characters: the first two of the file's name
// (after its directory).
std::string TempPrefixOf(const char* path) {
  const char* name = path;
  for (const char* p = path; *p; ++p) {
    if (DosIsSeparator(*p)) name = p + 1;
  }
  return std::string(name, std::min<size_t>(2, std::strlen(name)));
}

// Copies `in` to `out` piece by piece, the first line of entry `index`
// rebuilt with its comment; a line is appended when there is none. 0 when a
// write failed.
int CopyReplacing(FILE* in, DosReplacement* out, int index) {
  char line[kSettingLineSize];
  bool replaced = false;
  bool line_open = false;  // the last piece written has no line end
  for (;;) {
    size_t length = ReadLinePiece(in, line);
    if (length == 0) break;
    if (!replaced && IsLineOfKey(line, Settings[index].key)) {
      FormatSettingLine(line, sizeof line, index);
      length = std::strlen(line);
      replaced = true;
    }
    if (!DosReplaceWrite(out, line, length)) return 0;
    line_open = line[length - 1] != '\n';
  }
  if (replaced) return 1;
  // A last line without its line end must not take the new line in.
  if (line_open && !DosReplaceWriteText(out, "\n")) return 0;
  line[0] = '\0';
  FormatSettingLine(line, sizeof line, index);
  return DosReplaceWriteText(out, line);
}

}  // namespace

void ResetStoreAll() {
  g_store_all = StoreAllState{"GLYMOUT.CMD", {0, nullptr}};
}

int FormatSettingLine(char* line, size_t capacity, int index) {
  if (capacity == 0) return 0;
  if (index < 0 || index >= kSettingCount) {
    line[0] = '\0';
    return 0;
  }
  const SettingEntry& entry = Settings[index];
  std::string comment = KeptComment(line);
  std::string text = entry.key;
  text += '=';
  int ok = FormatValue(entry, text);
  if (text.size() < kValueColumns) {
    text.append(kValueColumns - text.size(), ' ');
  } else if (text.size() > kValueColumns) {
    text += ' ';
  }
  text += comment.empty() ? std::string("\n") : comment;
  if (text.size() >= capacity) {
    text.resize(capacity - 1);
    ok = 0;
  }
  std::memcpy(line, text.c_str(), text.size() + 1);
  return ok;
}

void StoreAllSettings() {
  // F4 inside the form is a key of the form, not a second StoreAll.
  g_keyboard.hot_keys = 0;
  SaveCursor();
  int accepted = RunStoreAllForm();
  RestoreCursor();
  g_keyboard.hot_keys = 1;
  if (!accepted || g_store_all.save.index != 1) return;
  g_store_all.save.index = 0;
  if (g_store_all.file_name[0] == '\0') return;
  char full[kFullPathSize];
  ResolveDataPath(full, g_store_all.file_name, sizeof full);
  WriteAllSettings(full);
}

void SaveSettingOfItem(OptionRecord* records, int index, [[maybe_unused]] int one) {
  const void* variable = records ? records[index].variable : nullptr;
  for (int k = 0; variable && k < kSettingCount; ++k) {
    if (Settings[k].variable == variable) {
      SAVEINFILE(k);
      return;
    }
  }
  ERRMSG("Unable to save parameter");
}

int SAVEINFILE(int index) {
  if (index < 0 || index >= kSettingCount) return ERRMSG("GLY internal error: SAVEINFILE");
  const char* path = g_default_command_file;
  FILE* in = DosOpen(path, "r");
  if (in && !DosIsPlainFile(in)) {
    std::fclose(in);
    in = nullptr;
  }
  if (!in) return ERRMSG("Unable to open %s", path);
  // The new file takes the old one's place, and its mode with it.
  DosReplacement out;
  if (!DosReplaceBegin(&out, path, TempPrefixOf(path).c_str())) {
    std::fclose(in);
    if (out.error == DOS_REPLACE_NO_NAME) return ERRMSG("GLY internal error: SAVEINFILE");
    return ERRMSG("Unable to open temp file %s", out.temp_name.c_str());
  }
  if (!OPENSTAT()) {
    // No temporary file is left behind by a save that failed.
    DosReplaceCancel(&out);
    std::fclose(in);
    return 0;
  }
  SHOWSTAT("Saving value in GLYMORPH.CMD");
  int ok = CopyReplacing(in, &out, index);
  CLOSESTAT();
  bool read_failed = std::ferror(in) != 0;
  std::fclose(in);
  if (ok && read_failed) {
    // Half a copy of the old file must not replace it.
    DosReplaceCancel(&out);
    return ERRMSG("Unable to open %s", path);
  }
  if (DosReplaceCommit(&out)) return 1;
  if (out.error == DOS_REPLACE_RENAME) return ERRMSG("Unable to rename temp file");
  return WRITEERR();
}
