// File-name rules shared by every part that opens a file the user named: the
// default extension and the data path put in front of a bare name.
#pragma once

#include <cstddef>

// White space as names, command lines and command files skip it: the C
// runtime's isspace in the "C" locale, whatever locale the presenter set.
inline bool IsWhite(char ch) {
  return ch == ' ' || ch == '\t' || ch == '\n' || ch == '\r' || ch == '\v' || ch == '\f';
}

// The setting "path": put in front of every name that has no directory or
// drive of its own. Empty, or as the user wrote it.
extern char g_data_path[80];

// Room for a name after ResolveDataPath: 159 characters and the terminator.
constexpr size_t kFullPathSize = 160;

// Strips leading white space, upper-cases the name and, unless its last
// component already has an extension, appends `ext`. Returns the index at
// which the extension starts (or would start). `capacity` is the size of the
// buffer `name` lives in, terminator included; an extension that would not
// fit is not appended.
int AddDefaultExtension(char* name, const char* ext, size_t capacity = 80);

// `out` (kFullPathSize bytes, or `capacity`) = the data path followed by
// `name`, or `name` unchanged when it names its own place: its first
// character after blanks and tabs is '.', '/' or '\', or the one after that
// is ':'. A result that is too long is cut.
void ResolveDataPath(char* out, const char* name, size_t capacity = kFullPathSize);
