// The settings table (key, type string, variable), the reader of command
// files and command-line items that fills it at start-up, and the writing of
// settings back into command files (F4 and Shift-F4).
#pragma once

#include <cstddef>
#include <cstdint>

#include "ui/ui.h"

// Batch action: -1 none, 0 optimize (o), 1 plan the pen (p).
extern int16_t g_action;

struct SettingEntry {
  const char* key;   // lower case, at most 20 characters
  const char* type;  // type letter and its parameters
  void* variable;
  size_t size;  // the text buffer's size for "s" and "f"; 0 for the others
};
constexpr int kSettingCount = 14;
constexpr int kMaxKeyLength = 20;
// In the order that StoreAll writes them and the reader searches them.
extern const SettingEntry Settings[kSettingCount];

// Puts every setting variable back to its built-in default.
void ResetSettings();

// Where the values being read come from, for the place an error names.
enum ReadingMode : int16_t {
  READ_NONE,          // not reading settings: errors are shown as they are
  READ_COMMAND_FILE,  // "%s in command file: line %d"
  READ_COMMAND_LINE,  // "Invalid argument: %s. %s"; texts taken unquoted
};
constexpr size_t kReaderNameSize = 160;
struct SettingsReader {
  ReadingMode mode;
  char file_name[kReaderNameSize];  // command-file mode: the file being read
  int line;                         // command-file mode: its current line
  char argument[256];               // command-line mode: the whole argument
};
extern SettingsReader g_reader;

// Enters `mode` (`name` is the file or the whole argument); READ_NONE
// leaves it.
void SetReadingMode(ReadingMode mode, const char* name);
// Reports `reason` with the place the reading mode names; returns ERRMSG's
// result.
int SettingsError(const char* reason);

// Reads the command file `name` in command-file mode (the previous mode is
// restored afterwards). 0 when it cannot be opened (nothing reported), else 1.
int ReadCommandFile(const char* name);
// One key=value item. The index of the entry that matched, -1 when the text
// has no '=', -2 for an unknown key. The search starts after `last`.
int ParseSettingItem(const char* text, int last);
// Converts `value` by the type of entry `index` and stores it; 1 when
// stored, 0 after a reported error.
int READVAR(int index, const char* value);

// --- storing settings: all of them (F4, StoreAll) or one (Shift-F4) ---------

// The default command file, which Shift-F4 rewrites in place. Start-up
// copies its path here (empty: there is none, for the program's own folder
// is not known); it is used without the data path.
constexpr size_t kDefaultCommandFileSize = 4096;
extern char g_default_command_file[kDefaultCommandFileSize];

// The store-all form's answers, kept from one F4 to the next.
struct StoreAllState {
  char file_name[80];  // "GLYMOUT.CMD" at start, then the last name entered
  OptionChoice save;   // "Save settings": 0 No, 1 Yes; back to No after a save
};
extern StoreAllState g_store_all;
// Puts the store-all form's answers back as at start-up.
void ResetStoreAll();

// Room for one line of a command file as FormatSettingLine makes it: the
// longest key=value (a text of 79 doubled quotes), a kept comment of 100
// characters and the line end.
constexpr size_t kSettingLineSize = 320;

// F4: asks for a command file and writes every setting but `action` to it.
void StoreAllSettings();
// Shift-F4 in a form: stores the setting whose variable is that of record
// `index` with SAVEINFILE, or reports that the record has none.
void SaveSettingOfItem(OptionRecord* records, int index, int one);
// Replaces (or appends) the line of entry `index` in the default command
// file, keeping every other line. 1 on success, 0 after a reported error.
int SAVEINFILE(int index);
// Rebuilds `line` (an old line of a command file, or empty) as the line of
// entry `index`: key=value padded to 32 columns, then the old line's comment
// or a line end. 0 when `capacity` could not hold it (the line is cut) or the
// entry cannot be formatted.
int FormatSettingLine(char* line, size_t capacity, int index);
