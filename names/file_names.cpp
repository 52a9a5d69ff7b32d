// File-name rules: AddDefaultExtension (leading blanks, upper case, the
// default extension when the last component has none) and ResolveDataPath
// (the data path before names that have no place of their own).
//
// Only the last component of a name is searched for an extension, so that
// directories with dots in their names ("v1.0/", "./", hidden ".sets/") do
// not count as the file's extension on Linux.
#include "names/file_names.h"

#include <cstring>

#include "pc/dos.h"

char g_data_path[80];

namespace {

// Copies at most `capacity` - 1 bytes of `text` to `out` + `at`; returns
// the new length.
size_t AppendCut(char* out, size_t at, const char* text, size_t capacity) {
  while (*text && at + 1 < capacity) out[at++] = *text++;
  out[at] = '\0';
  return at;
}

}  // namespace

int AddDefaultExtension(char* name, const char* ext, size_t capacity) {
  if (capacity == 0) return 0;
  size_t length = strnlen(name, capacity);
  if (length == capacity) {
    // Not terminated inside its buffer: keep what fits.
    length = capacity - 1;
    name[length] = '\0';
  }
  size_t skip = 0;
  while (skip < length && IsWhite(name[skip])) ++skip;
  if (skip > 0) {
    std::memmove(name, name + skip, length - skip + 1);
    length -= skip;
  }
  if (length == 0) return 0;
  for (size_t k = 0; k < length; ++k) {
    if (name[k] >= 'a' && name[k] <= 'z') name[k] = static_cast<char>(name[k] - 'a' + 'A');
  }
  size_t start = 0;
  for (size_t k = 0; k < length; ++k) {
    if (DosIsSeparator(name[k])) start = k + 1;
  }
  // A '.' followed by '.' or a separator names a directory ("..", "./"),
  // not an extension; it is skipped together with the character after it.
  for (size_t k = start; k < length; ++k) {
    if (name[k] != '.') continue;
    char next = name[k + 1];
    if (next == '.' || DosIsSeparator(next)) {
      ++k;
      continue;
    }
    return static_cast<int>(k);
  }
  size_t ext_length = ext ? std::strlen(ext) : 0;
  if (length + ext_length < capacity && ext_length > 0) {
    std::memcpy(name + length, ext, ext_length + 1);
  }
  return static_cast<int>(length);
}

void ResolveDataPath(char* out, const char* name, size_t capacity) {
  if (capacity == 0) return;
  // A copy, so that `out` may be the buffer `name` is in.
  char copy[kFullPathSize];
  AppendCut(copy, 0, name, sizeof copy);
  name = copy;
  const char* first = name;
  while (*first == ' ' || *first == '\t') ++first;
  bool own_place = *first != '\0' && (*first == '.' || DosIsSeparator(*first) || first[1] == ':');
  size_t length = 0;
  out[0] = '\0';
  if (!own_place) {
    size_t path_length = strnlen(g_data_path, sizeof g_data_path);
    for (size_t k = 0; k < path_length && length + 1 < capacity; ++k)
      out[length++] = g_data_path[k];
    out[length] = '\0';
  }
  AppendCut(out, length, name, capacity);
}
