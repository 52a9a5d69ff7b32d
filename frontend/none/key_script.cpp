// Reading key scripts (the format is in key_script.h).
#include "frontend/none/key_script.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <sstream>

#include "pc/host.h"

namespace {

// A key script far longer than any test types; what is beyond is refused.
constexpr long kMaxKeyScriptBytes = 16L << 20;

// Only the start of the text is compared, so a caller that wants a whole word must test the length
// as well.
bool StartsWithNoCase(const std::string& text, const char* prefix) {
  size_t i = 0;
  for (; prefix[i]; ++i) {
    // The length test comes first, so a text shorter than the prefix fails before a character
    // beyond its end is read.
    if (i >= text.size() || std::tolower(static_cast<unsigned char>(text[i])) !=
                                std::tolower(static_cast<unsigned char>(prefix[i])))
      return false;
  }
  return true;
}

// Snapshot names become file names in the snapshot directory: keep them to
// plain names so a script cannot write elsewhere.
bool GoodSnapName(const std::string& name) {
  // Refusing a leading dot rules out "." and ".."; a '/' is refused by the loop below, while later
  // dots may stand, as in "menu.2".
  if (name.empty() || name.size() > 100 || name[0] == '.') return false;
  for (unsigned char ch : name) {
    if (!std::isalnum(ch) && ch != '_' && ch != '-' && ch != '.') return false;
  }
  return true;
}

// Decodes one UTF-8 character at text[pos], advancing pos; U+FFFD when malformed.
char32_t DecodeUtf8(const std::string& text, size_t& pos) {
  unsigned char lead = static_cast<unsigned char>(text[pos++]);
  if (lead < 0x80) return lead;
  // A continuation byte (80 to BF) cannot lead a character and gives -1.
  int extra = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : -1;
  if (extra < 0) return 0xFFFD;
  // The mask keeps the lead's payload bits: 1F, 0F or 07 for one, two or three further bytes. C3
  // A9 gives 3, then 3 << 6 | 29 hex = E9, which is é.
  char32_t u = lead & (0x3F >> extra);
  for (int i = 0; i < extra; ++i) {
    // The byte that breaks the sequence is not consumed, so the next call starts at it.
    if (pos >= text.size() || (static_cast<unsigned char>(text[pos]) & 0xC0) != 0x80) return 0xFFFD;
    u = (u << 6) | (static_cast<unsigned char>(text[pos++]) & 0x3F);
  }
  return u;
}

int NameToItem(const std::string& name, int line, ScriptItem& item) {
  // Starts as a key item with code 0; each branch below sets only what differs. After a return of
  // 0 the item may be half filled and must not be used.
  item = ScriptItem{ScriptItem::kKey, 0, "", line, 0, 0};
  uint16_t key = 0;
  if (StartsWithNoCase(name, "Snap:")) {
    item.kind = ScriptItem::kSnap;
    // Only the prefix ignores case; the snapshot's name keeps its own.
    item.name = name.substr(5);
    return GoodSnapName(item.name) ? 1 : 0;
  }
  if (StartsWithNoCase(name, "Key:")) {
    std::string number = name.substr(4);
    char* end = nullptr;
    long code = std::strtol(number.c_str(), &end, 10);
    // Trailing text such as "12x" stops strtol early and is refused. No digits gives 0, and a
    // number too big for a long is clamped, so both fail the range test.
    if (number.empty() || *end != '\0' || code == 0 || code < -255 || code > 255) return 0;
    item.bios_key = KeyFromCode(static_cast<int>(code));
    return 1;
  }
  if (StartsWithNoCase(name, "Click:")) {
    // X,Y: whole numbers 0..9999, as a display's pixels or cells are.
    std::string place = name.substr(6);
    size_t comma = place.find(',');
    if (comma == std::string::npos) return 0;
    int values[2] = {0, 0};
    std::string parts[2] = {place.substr(0, comma), place.substr(comma + 1)};
    for (int k = 0; k < 2; ++k) {
      // Four digits at most keep the value within 9999, so the sum below cannot overflow. A second
      // comma falls into the second part and fails the digit test.
      if (parts[k].empty() || parts[k].size() > 4) return 0;
      for (char ch : parts[k]) {
        if (ch < '0' || ch > '9') return 0;
        values[k] = values[k] * 10 + (ch - '0');
      }
    }
    item.kind = ScriptItem::kClick;
    item.x = values[0];
    item.y = values[1];
    return 1;
  }
  // The length test makes this a match of the whole name, not of a prefix.
  if (name.size() == 5 && StartsWithNoCase(name, "Ahead")) {
    item.kind = ScriptItem::kAhead;
    return 1;
  }
  if (name.size() == 5 && StartsWithNoCase(name, "Paced")) {
    item.kind = ScriptItem::kPaced;
    return 1;
  }
  if (name.size() == 2 && StartsWithNoCase(name, "lt")) {
    item.bios_key = KeyFromChar('<');
    return 1;
  }
  if (KeyFromName(name, key)) {
    item.bios_key = key;
    return 1;
  }
  return 0;
}

}  // namespace

int ParseKeyScript(const std::string& text, const std::string& file_name,
                   std::vector<ScriptItem>& items, std::string& error) {
  // Earlier contents are dropped; after a failure the items parsed before the error remain.
  items.clear();
  std::istringstream lines(text);
  std::string row;
  int line = 0;
  while (std::getline(lines, row)) {
    ++line;
    // getline removes only the line feed, so a CR LF file would otherwise have its CR typed.
    if (!row.empty() && row.back() == '\r') row.pop_back();
    // Only a '#' in the first column makes a comment; after a space it is typed.
    if (!row.empty() && row[0] == '#') continue;
    size_t pos = 0;
    while (pos < row.size()) {
      if (row[pos] == '<') {
        // The search stays within the row, so a name cannot run over a line end. A '>' outside a
        // name is typed as itself.
        size_t close = row.find('>', pos + 1);
        if (close == std::string::npos) {
          error = file_name + ":" + std::to_string(line) + ": '<' without '>'";
          return 0;
        }
        std::string name = row.substr(pos + 1, close - pos - 1);
        ScriptItem item;
        if (!NameToItem(name, line, item)) {
          error = file_name + ":" + std::to_string(line) + ": unknown key name <" + name + ">";
          return 0;
        }
        items.push_back(item);
        pos = close + 1;
        continue;
      }
      char32_t u = DecodeUtf8(row, pos);
      // ASCII skips the code page lookup; a NUL byte in the script gives 0 and is refused below.
      uint8_t ch = u < 0x80 ? static_cast<uint8_t>(u) : UnicodeToCp437(u);
      if (ch == 0) {
        error = file_name + ":" + std::to_string(line) + ": a character the PC cannot type";
        return 0;
      }
      items.push_back(ScriptItem{ScriptItem::kKey, KeyFromChar(ch), "", line, 0, 0});
    }
  }
  return 1;
}

int LoadKeyScript(const std::string& path, std::vector<ScriptItem>& items, std::string& error) {
  // A plain file only: the open of a FIFO must not wait for a writer, and a
  // device such as /dev/zero has no end.
  int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    error = "cannot read key script " + path;
    return 0;
  }
  struct stat st;
  // Asked of the open descriptor, not the path, so the file tested is the very one read.
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    close(fd);
    error = "key script " + path + " is not a plain file";
    return 0;
  }
  if (st.st_size > kMaxKeyScriptBytes) {
    close(fd);
    error = "key script " + path + " is larger than " + std::to_string(kMaxKeyScriptBytes >> 20) +
            " MiB";
    return 0;
  }
  // Read up to one byte past the limit, in case the file grows meanwhile.
  std::string text;
  char buffer[65536];
  for (;;) {
    ssize_t got = read(fd, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      close(fd);
      error = "cannot read key script " + path;
      return 0;
    }
    if (got == 0) break;
    text.append(buffer, static_cast<size_t>(got));
    // Tested after each read, so the text passes the limit by at most one buffer.
    if (text.size() > static_cast<size_t>(kMaxKeyScriptBytes)) {
      close(fd);
      error = "key script " + path + " is larger than " + std::to_string(kMaxKeyScriptBytes >> 20) +
              " MiB";
      return 0;
    }
  }
  close(fd);
  // The path serves as the file name, so parse errors read "path:line: reason".
  return ParseKeyScript(text, path, items, error);
}
