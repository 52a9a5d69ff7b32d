// The reader of settings: command files of key=value lines ("!" comments,
// quoted texts with doubled quotes, lines of at most 254 characters),
// command-line items, the conversion of each value by its type string, and
// the error reporter that says where a bad value stood.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "names/file_names.h"
#include "pc/dos.h"
#include "settings/settings.h"
#include "ui/ui.h"

SettingsReader g_reader;

namespace {

constexpr size_t kLineLimit = 254;

bool IsDigit(char ch) {
  return ch >= '0' && ch <= '9';
}

const char* SkipWhite(const char* text) {
  while (IsWhite(*text)) ++text;
  return text;
}

void CopyCut(char* out, size_t size, const char* text) {
  size_t n = 0;
  while (text && text[n] && n + 1 < size) {
    out[n] = text[n];
    ++n;
  }
  out[n] = '\0';
}

// A value's limits checked, a broken one told with the place the value
// stood.
int KeepsLimits(const char* limits, double value) {
  char text[80];
  if (CheckLimits(limits, value, text, sizeof text)) return 1;
  return SettingsError(text);
}

// One decimal integer, as "%d" reads it on a 16-bit machine: the value
// wraps at 16 bits. Moves `text` past it; 0 when there is none.
int ReadInteger(const char*& text, int16_t& value) {
  const char* p = SkipWhite(text);
  bool negative = false;
  if (*p == '+' || *p == '-') negative = *p++ == '-';
  if (!IsDigit(*p)) return 0;
  uint16_t magnitude = 0;
  while (IsDigit(*p)) magnitude = static_cast<uint16_t>(magnitude * 10u + (*p++ - '0'));
  if (negative) magnitude = static_cast<uint16_t>(0u - magnitude);
  value = static_cast<int16_t>(magnitude);
  text = p;
  return 1;
}

// One real in decimal or exponent notation, as "%lf" reads it; no "inf",
// "nan" or hexadecimal forms, which the DOS runtime does not know, and no
// value beyond a double's range. Moves `text` past it; 0 when there is none.
int ReadReal(const char*& text, double& value) {
  const char* p = SkipWhite(text);
  const char* start = p;
  if (*p == '+' || *p == '-') ++p;
  const char* integer = p;
  while (IsDigit(*p)) ++p;
  bool digits = p > integer;
  if (*p == '.') {
    const char* fraction = ++p;
    while (IsDigit(*p)) ++p;
    digits = digits || p > fraction;
  }
  if (!digits) return 0;
  if (*p == 'e' || *p == 'E') {
    const char* q = p + 1;
    if (*q == '+' || *q == '-') ++q;
    if (IsDigit(*q)) {
      while (IsDigit(*q)) ++q;
      p = q;
    }
  }
  // strtod on the number alone, so that it takes no form the scan refused.
  std::string number(start, p);
  double read = std::strtod(number.c_str(), nullptr);
  if (!std::isfinite(read)) return 0;
  value = read;
  text = p;
  return 1;
}

// The text of an "s" or "f" value into `out`: unquoted in command-line mode,
// else between double quotes with each doubled quote turned into one. 0
// after reporting a missing quote; `too_long` when `out` could not hold it.
int ReadText(const char* value, char* out, size_t size, bool& too_long) {
  size_t n = 0;
  too_long = false;
  auto put = [&](char ch) {
    if (n + 1 < size) {
      out[n++] = ch;
    } else {
      too_long = true;
    }
  };
  if (g_reader.mode == READ_COMMAND_LINE) {
    for (const char* p = value; *p; ++p) put(*p);
    out[n] = '\0';
    return 1;
  }
  if (*value != '"') return SettingsError("Missing \"");
  for (const char* p = value + 1;; ++p) {
    if (*p == '\0') return SettingsError("Missing \"");
    if (*p == '"') {
      if (p[1] != '"') break;
      ++p;
    }
    put(*p);
  }
  out[n] = '\0';
  return 1;
}

// Reads one line of at most 254 characters, without its line end. A longer
// line comes back in pieces, one a call. 0 at the end of the file.
int ReadLinePiece(FILE* file, char* line) {
  size_t n = 0;
  for (;;) {
    int ch = std::fgetc(file);
    if (ch == EOF) {
      if (n == 0) return 0;
      break;
    }
    if (ch == '\n') break;
    line[n++] = static_cast<char>(ch);
    if (n == kLineLimit) {
      // A line end right after the limit still ends this line.
      ch = std::fgetc(file);
      if (ch == '\r') {
        // CR LF is one line end, as a DOS text read takes it.
        int next = std::fgetc(file);
        if (next == '\n') break;
        if (next != EOF) std::ungetc(next, file);
      }
      if (ch != '\n' && ch != EOF) std::ungetc(ch, file);
      break;
    }
  }
  line[n] = '\0';
  // Files written on DOS end their lines with CR LF.
  if (n > 0 && line[n - 1] == '\r') line[n - 1] = '\0';
  return 1;
}

}  // namespace

void SetReadingMode(ReadingMode mode, const char* name) {
  g_reader.mode = mode;
  if (mode == READ_COMMAND_FILE) {
    CopyCut(g_reader.file_name, sizeof g_reader.file_name, name);
    g_reader.line = 0;
  } else if (mode == READ_COMMAND_LINE) {
    CopyCut(g_reader.argument, sizeof g_reader.argument, name);
  }
}

int SettingsError(const char* reason) {
  // The reason may lie in a buffer that the message routine formats into.
  char text[256];
  CopyCut(text, sizeof text, reason);
  switch (g_reader.mode) {
    case READ_COMMAND_FILE:
      return ERRMSG("%s in command file: line %d", text, g_reader.line);
    case READ_COMMAND_LINE:
      return ERRMSG("Invalid argument: %s. %s", g_reader.argument, text);
    case READ_NONE:
      break;
  }
  return ERRMSG("%s", text);
}

int ReadCommandFile(const char* name) {
  FILE* file = DosOpen(name, "r");
  if (!file) return 0;
  SettingsReader saved = g_reader;
  SetReadingMode(READ_COMMAND_FILE, name);
  int last = -1;
  char line[kLineLimit + 1];
  while (ReadLinePiece(file, line)) {
    ++g_reader.line;
    const char* item = SkipWhite(line);
    if (*item == '\0' || *item == '!') continue;
    last = ParseSettingItem(item, last);
    if (last == -1) {
      ERRMSG("Missing '=' in %s: line %d", g_reader.file_name, g_reader.line);
    } else if (last == -2) {
      ERRMSG("Unknown parameter in %s: line %d", g_reader.file_name, g_reader.line);
    }
  }
  std::fclose(file);
  g_reader = saved;
  return 1;
}

int ParseSettingItem(const char* text, int last) {
  char key[kMaxKeyLength + 1];
  size_t length = 0;
  const char* p = text;
  while (*p && *p != '=' && !IsWhite(*p) && length < kMaxKeyLength) key[length++] = *p++;
  key[length] = '\0';
  const char* equals = std::strchr(p, '=');
  if (!equals) return -1;
  for (size_t k = 0; k < length; ++k) {
    if (key[k] >= 'A' && key[k] <= 'Z') key[k] = static_cast<char>(key[k] - 'A' + 'a');
  }
  int start = (last < 0 || last >= kSettingCount - 1) ? 0 : last + 1;
  int found = -2;
  for (int k = 0; k < kSettingCount; ++k) {
    int index = (start + k) % kSettingCount;
    if (std::strcmp(key, Settings[index].key) == 0) {
      found = index;
      break;
    }
  }
  if (found < 0) return -2;
  const char* value = SkipWhite(equals + 1);
  if (*value == '\0' || *value == '!') return found;
  READVAR(found, value);
  return found;
}

int READVAR(int index, const char* value) {
  if (index < 0 || index >= kSettingCount) return SettingsError("GLY internal error: READVAR");
  const SettingEntry& entry = Settings[index];
  const char* type = entry.type;
  switch (type[0]) {
    case 'D': {
      char text[kLineLimit + 2];
      CopyCut(text, sizeof text, value);
      NOCOMMAS(text);
      const char* p = text;
      double first, second;
      if (!ReadReal(p, first) || !ReadReal(p, second)) return SettingsError("Invalid value");
      auto* pair = static_cast<double*>(entry.variable);
      pair[0] = first;
      pair[1] = second;
      return 1;
    }
    case 'c': {
      char ch = value[0];
      if (ch >= 'A' && ch <= 'Z') ch = static_cast<char>(ch - 'A' + 'a');
      const char* letter = ch ? std::strchr(type + 1, ch) : nullptr;
      if (!letter) return SettingsError("Invalid value");
      *static_cast<int16_t*>(entry.variable) = static_cast<int16_t>(letter - (type + 1));
      return 1;
    }
    case 'd': {
      const char* p = value;
      double number;
      if (!ReadReal(p, number)) return SettingsError("Invalid value");
      if (!KeepsLimits(type, number)) return 0;
      *static_cast<double*>(entry.variable) = number;
      return 1;
    }
    case 'i': {
      const char* p = value;
      int16_t number;
      if (!ReadInteger(p, number)) return SettingsError("Invalid value");
      if (!KeepsLimits(type, number)) return 0;
      *static_cast<int16_t*>(entry.variable) = number;
      return 1;
    }
    case 's':
    case 'f': {
      // Room for the longest line and an extension, so that a value too
      // long for its setting is known as such rather than cut.
      char text[kLineLimit + 1 + 16];
      bool too_long = false;
      if (!ReadText(value, text, sizeof text - 16, too_long)) return 0;
      if (type[0] == 'f') AddDefaultExtension(text, type + 1, sizeof text);
      if (too_long || std::strlen(text) >= entry.size) return SettingsError("Value too long");
      std::memcpy(entry.variable, text, std::strlen(text) + 1);
      return 1;
    }
    default:
      return SettingsError("GLY internal error: READVAR");
  }
}
