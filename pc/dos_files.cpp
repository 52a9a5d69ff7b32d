// DOS file services on Linux: DOS-style names mapped onto the host's
// case-sensitive file system, open, delete, rename, unique temporary files,
// the current directory, the program's path and the directory search with
// DOS wildcards.
//
// DOS names are case-insensitive while Linux names are not. Every service
// passes its names through DosHostPath, which finds each component on disk
// whatever its case, so that a name the program upper-cased still reaches
// the file, and a name that does not exist yet is created as spelled.
#include <dirent.h>
#include <fcntl.h>
#include <sys/auxv.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "pc/devices.h"
#include "pc/dos.h"

namespace {

// DOS folds ASCII letters only; bytes above 127 compare as they are.
char FoldAscii(char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

int EqualNoCase(const char* a, const char* b) {
  for (; *a && *b; ++a, ++b) {
    if (FoldAscii(*a) != FoldAscii(*b)) return 0;
  }
  return *a == *b;
}

// Case-insensitive first, then by bytes, so that names differing only in
// case still come in one fixed order.
bool NameBefore(const std::string& a, const std::string& b) {
  size_t n = std::min(a.size(), b.size());
  for (size_t i = 0; i < n; ++i) {
    auto fa = static_cast<unsigned char>(FoldAscii(a[i]));
    auto fb = static_cast<unsigned char>(FoldAscii(b[i]));
    if (fa != fb) return fa < fb;
  }
  if (a.size() != b.size()) return a.size() < b.size();
  return a < b;
}

std::string DirForOpen(const std::string& dir) {
  return dir.empty() ? "." : dir;
}

std::string Join(const std::string& dir, const std::string& name) {
  if (dir.empty()) return name;
  if (dir.back() == '/') return dir + name;
  return dir + "/" + name;
}

int IsDirectory(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// The spelling on disk of `component` inside the host directory `dir`
// ("" = current). An exact match wins; otherwise, of the names equal to it
// without regard to case, the first in byte order, preferring directories
// when the component has to be one. 0 when nothing matches.
int FindComponent(const std::string& dir, const std::string& component, bool want_directory,
                  std::string& found, struct stat& st, bool known_missing = false) {
  if (!known_missing && lstat(Join(dir, component).c_str(), &st) == 0) {
    found = component;
    return 1;
  }
  DIR* listing = opendir(DirForOpen(dir).c_str());
  if (!listing) return 0;
  bool have = false;
  bool have_is_directory = false;
  while (dirent* entry = readdir(listing)) {
    if (!EqualNoCase(entry->d_name, component.c_str())) continue;
    std::string candidate = entry->d_name;
    bool is_directory = want_directory && IsDirectory(Join(dir, candidate));
    bool better = !have || (is_directory && !have_is_directory) ||
                  (is_directory == have_is_directory && candidate < found);
    if (better) {
      found = candidate;
      have = true;
      have_is_directory = is_directory;
    }
  }
  closedir(listing);
  // What the name found is, for a caller that asks.
  if (have && lstat(Join(dir, found).c_str(), &st) != 0) st.st_mode = 0;
  return have;
}

std::string WithSlashes(const char* name) {
  std::string text = name ? name : "";
  std::replace_if(text.begin(), text.end(), DosIsSeparator, '/');
  return text;
}

struct FoundFile {
  std::string name;
  long size;
};

struct SearchState {
  std::vector<FoundFile> files;
  size_t next;
};

void FillFindData(DosFindData* data, const FoundFile& file) {
  size_t length = std::min(file.name.size(), sizeof data->name - 1);
  std::memcpy(data->name, file.name.data(), length);
  data->name[length] = '\0';
  data->size = file.size;
}

void EndSearch(DosFindData* data) {
  delete static_cast<SearchState*>(data->state);
  data->state = nullptr;
}

// Plain glob, ASCII case folded: '*' any run, '?' one character.
int GlobMatch(const char* pattern, const char* name) {
  const char* star = nullptr;
  const char* star_name = nullptr;
  while (*name) {
    if (*pattern == '*') {
      star = pattern++;
      star_name = name;
    } else if (*pattern == '?' || (*pattern && FoldAscii(*pattern) == FoldAscii(*name))) {
      ++pattern;
      ++name;
    } else if (star) {
      pattern = star + 1;
      name = ++star_name;
    } else {
      return 0;
    }
  }
  while (*pattern == '*') ++pattern;
  return *pattern == '\0';
}

}  // namespace

std::string DosHostPath(const char* name) {
  return DosHostPathStat(name, nullptr);
}

namespace {

// The program's directory as spelled on disk, with its '/' ("" when it is
// not known), looked up once: the default command file and help library
// are named after the program in DOS's upper case, and finding them must
// not list each directory of the path for a name in another case.
std::string g_program_directory;
bool g_program_directory_known = false;

const std::string& ProgramDirectory() {
  if (!g_program_directory_known) {
    std::string self = DosProgramPath();
    size_t slash = self.rfind('/');
    g_program_directory = slash == std::string::npos ? "" : self.substr(0, slash + 1);
    g_program_directory_known = true;
  }
  return g_program_directory;
}

// 1 when `text` begins with `prefix` without regard to case.
bool StartsNoCase(const std::string& text, const std::string& prefix) {
  if (text.size() < prefix.size()) return false;
  for (size_t k = 0; k < prefix.size(); ++k) {
    if (FoldAscii(text[k]) != FoldAscii(prefix[k])) return false;
  }
  return true;
}

}  // namespace

std::string DosHostPathStat(const char* name, struct stat* found) {
  std::string text = WithSlashes(name);
  if (found) found->st_mode = 0;
  // The name as spelled is there (the common case): one look, no listing.
  struct stat st;
  bool plain = !text.empty() && text.back() != '/' && text.find("//") == std::string::npos;
  if (plain && lstat(text.c_str(), &st) == 0) {
    if (found) *found = st;
    return text;
  }
  // Its directories spelled as given, the name itself is known missing.
  bool as_given = plain;
  std::string out;
  size_t pos = 0;
  if (!text.empty() && text[0] == '/') {
    out.push_back('/');  // the root
    pos = 1;
  }
  // Inside the program's directory, named in another case: that directory
  // as it is spelled, unless one of the given spelling is there too.
  const std::string& home = ProgramDirectory();
  if (home.size() > 1 && text.size() > home.size() && StartsNoCase(text, home) &&
      text.compare(0, home.size(), home) != 0 &&
      lstat(text.substr(0, home.size() - 1).c_str(), &st) != 0) {
    out = home;
    pos = home.size();
    as_given = false;
  }
  // Once a component is missing, nothing below it can exist either.
  bool exists = true;
  while (pos < text.size()) {
    size_t end = text.find('/', pos);
    bool last = end == std::string::npos;
    if (last) end = text.size();
    std::string component = text.substr(pos, end - pos);
    pos = last ? end : end + 1;
    if (component.empty()) continue;  // doubled separators
    std::string spelled = component;
    if (exists && component != "." && component != "..") {
      exists = FindComponent(out, component, !last, spelled, st, last && as_given);
      if (!exists) spelled = component;
      if (exists && last && found) *found = st;
      as_given = as_given && spelled == component;
    } else if (component == "." || component == "..") {
      as_given = false;
    }
    if (!out.empty() && out.back() != '/') out += '/';
    out += spelled;
  }
  if (!text.empty() && text.back() == '/' && !out.empty() && out.back() != '/') out += '/';
  return out;
}

FILE* DosOpen(const char* name, const char* mode) {
  std::string path = DosHostPath(name);
  if (mode[0] != 'r' || std::strchr(mode, '+')) {
    FILE* file = std::fopen(path.c_str(), mode);
    // DOS cannot open a directory as a file.
    struct stat st;
    if (file && fstat(fileno(file), &st) == 0 && S_ISDIR(st.st_mode)) {
      std::fclose(file);
      errno = EISDIR;
      return nullptr;
    }
    return file;
  }
  // Reading takes plain files only, as DOS has them: a directory, a FIFO
  // (whose open would wait for a writer for ever) or a device such as
  // /dev/zero (a file without end) is refused. O_NONBLOCK keeps the open of
  // a FIFO from waiting; it is cleared once the file is known to be plain.
  int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return nullptr;
  struct stat st;
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    bool directory = S_ISDIR(st.st_mode);
    close(fd);
    errno = directory ? EISDIR : EINVAL;
    return nullptr;
  }
  int flags = fcntl(fd, F_GETFL);
  FILE* file =
      flags < 0 || fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) < 0 ? nullptr : fdopen(fd, mode);
  if (!file) {
    int error = errno;
    close(fd);
    errno = error;
  }
  return file;
}

int DosCanCreate(const char* name) {
  if (!name || !name[0] || DosIsSeparator(name[std::strlen(name) - 1])) return 0;
  struct stat st;
  std::string path = DosHostPathStat(name, &st);
  // A link is judged by what it leads to; one that leads nowhere names a
  // file to be made.
  if (st.st_mode == 0 || (S_ISLNK(st.st_mode) && stat(path.c_str(), &st) != 0)) return 1;
  return S_ISREG(st.st_mode) && access(path.c_str(), W_OK) == 0;
}

int DosDelete(const char* name) {
  return unlink(DosHostPath(name).c_str()) == 0;
}

int DosRename(const char* from, const char* to) {
  return std::rename(DosHostPath(from).c_str(), DosHostPath(to).c_str()) == 0;
}

FILE* DosCreateTemp(const char* dir, std::string& name, const char* prefix) {
  const std::string pattern = std::string(prefix ? prefix : "") + "XXXXXX";
  std::string shown = dir ? dir : "";
  if (!shown.empty() && !DosIsSeparator(shown.back())) shown += '/';
  // Nothing made yet; the pattern tells a message where it was tried.
  name = shown + pattern;
  std::string host = Join(DosHostPath(dir), pattern);
  std::vector<char> path(host.begin(), host.end());
  path.push_back('\0');
  int fd = mkstemp(path.data());
  if (fd < 0) return nullptr;
  FILE* file = fdopen(fd, "wb");
  if (!file) {
    int error = errno;
    close(fd);
    unlink(path.data());
    errno = error;
    return nullptr;
  }
  const char* unique = path.data() + host.size() - pattern.size();
  name = shown + unique;
  return file;
}

namespace {

// The read seam: which read fails, and how.
int g_read_fail_at = -1;
long g_read_fail_result = 0;
int g_reads = 0;

}  // namespace

long DosRead(FILE* file, void* buffer, size_t size) {
  if (g_read_fail_at >= 0 && g_reads++ == g_read_fail_at) return g_read_fail_result;
  size_t got = std::fread(buffer, 1, size, file);
  if (got < size && std::ferror(file)) return -1;
  return static_cast<long>(got);
}

void DosReadFailAt(int n, long result) {
  g_read_fail_at = n;
  g_read_fail_result = result;
  g_reads = 0;
}

int DosNameTooLong(const char* name) {
  std::string path = DosHostPath(name);
  if (path.size() >= PATH_MAX) return 1;
  size_t slash = path.rfind('/');
  std::string dir = slash == std::string::npos ? "." : (slash == 0 ? "/" : path.substr(0, slash));
  long most = pathconf(dir.c_str(), _PC_NAME_MAX);
  if (most <= 0) most = NAME_MAX;
  size_t start = 0;
  while (start <= path.size()) {
    size_t end = path.find('/', start);
    if (end == std::string::npos) end = path.size();
    if (end - start > static_cast<size_t>(most)) return 1;
    start = end + 1;
  }
  return 0;
}

int DosSameFile(const char* a, const char* b) {
  struct stat first, second;
  if (stat(DosHostPath(a).c_str(), &first) != 0 || stat(DosHostPath(b).c_str(), &second) != 0) {
    return 0;
  }
  return first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

int DosIsPlainFile(FILE* file) {
  struct stat st;
  return file && fstat(fileno(file), &st) == 0 && S_ISREG(st.st_mode);
}

std::string DosGetCwd() {
  std::vector<char> buffer(256);
  for (;;) {
    if (getcwd(buffer.data(), buffer.size())) return buffer.data();
    if (errno != ERANGE) return ".";
    buffer.resize(buffer.size() * 2);
  }
}

namespace {

bool g_program_path_forgotten = false;

}  // namespace

std::string DosProgramPath() {
  if (g_program_path_forgotten) return "";
  std::vector<char> buffer(256);
  for (;;) {
    ssize_t length = readlink("/proc/self/exe", buffer.data(), buffer.size());
    if (length < 0) break;
    if (static_cast<size_t>(length) < buffer.size()) return std::string(buffer.data(), length);
    buffer.resize(buffer.size() * 2);  // possibly cut short: try again with more room
  }
  // Without /proc: the name the process was started from, which the kernel
  // took relative to the folder it was started in, as this still is.
  const char* started = reinterpret_cast<const char*>(getauxval(AT_EXECFN));
  if (!started || !*started) return "";
  char* real = realpath(started, nullptr);
  if (!real) return "";
  std::string path = real;
  std::free(real);
  return path;
}

void DosForgetProgramPath() {
  g_program_path_forgotten = true;
  g_program_directory_known = false;
}

void DosProgramPathReset() {
  g_program_path_forgotten = false;
  g_program_directory_known = false;
}

int DosWildcardMatch(const char* pattern, const char* name) {
  std::string mask = pattern;
  size_t length = mask.size();
  // A final ".*" also matches a name without any extension ("*.*" = all).
  if (length >= 2 && mask.compare(length - 2, 2, ".*") == 0) {
    if (GlobMatch(mask.c_str(), name)) return 1;
    return GlobMatch(mask.substr(0, length - 2).c_str(), name);
  }
  // A final "." asks for a name without an extension ("*." = no dot).
  if (length >= 1 && mask.back() == '.') {
    if (std::strchr(name, '.')) return 0;
    return GlobMatch(mask.substr(0, length - 1).c_str(), name);
  }
  return GlobMatch(mask.c_str(), name);
}

int DosFindFirst(const char* mask, DosFindData* data) {
  data->state = nullptr;
  std::string text = WithSlashes(mask);
  size_t slash = text.rfind('/');
  std::string dir_part = slash == std::string::npos ? "" : text.substr(0, slash + 1);
  std::string pattern = slash == std::string::npos ? text : text.substr(slash + 1);
  std::string dir = DosHostPath(dir_part.c_str());
  DIR* listing = opendir(DirForOpen(dir).c_str());
  if (!listing) return 0;
  auto* state = new SearchState{};
  int dir_fd = dirfd(listing);
  while (dirent* entry = readdir(listing)) {
    const char* entry_name = entry->d_name;
    if (entry_name[0] == '.') continue;  // hidden, and "." and ".."
    if (std::strlen(entry_name) >= sizeof data->name) continue;
    if (!DosWildcardMatch(pattern.c_str(), entry_name)) continue;
    struct stat st;
    if (fstatat(dir_fd, entry_name, &st, 0) != 0 || !S_ISREG(st.st_mode)) continue;
    state->files.push_back({entry_name, static_cast<long>(st.st_size)});
  }
  closedir(listing);
  std::sort(state->files.begin(), state->files.end(),
            [](const FoundFile& a, const FoundFile& b) { return NameBefore(a.name, b.name); });
  data->state = state;
  return DosFindNext(data);
}

int DosFindNext(DosFindData* data) {
  auto* state = static_cast<SearchState*>(data->state);
  if (!state) return 0;
  if (state->next >= state->files.size()) {
    EndSearch(data);
    return 0;
  }
  FillFindData(data, state->files[state->next++]);
  return 1;
}

void DosFindClose(DosFindData* data) {
  EndSearch(data);
}
