// Replacing a file whole: a temporary file beside the target, written,
// flushed, synced and closed, then renamed over the target, and the
// directory synced, so that the target is either the old file or the whole
// new one, whatever fails and whenever.
//
// Every step is one operation of the fault seam: DosReplaceFailAt(n) makes
// the nth of a replacement fail as if the system had refused it, so that a
// test can walk through each one in turn.
//
// While the temporary file exists, SIGINT, SIGTERM and SIGHUP remove it
// before they end the process as they would have (through whatever action
// was theirs before, the terminal's giving the terminal back); a signal
// that was ignored stays ignored. SIGKILL leaves it, as nothing can run.
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "pc/devices.h"
#include "pc/dos.h"

namespace {

int g_fail_at = 0;
std::vector<std::string> g_trace;

// The temporary file of the replacement in progress, for the handlers of
// the signals that end a process: a fixed buffer, as a handler may not
// allocate.
constexpr int kEndingSignals[] = {SIGINT, SIGTERM, SIGHUP};
constexpr int kEndingCount = sizeof kEndingSignals / sizeof kEndingSignals[0];
char g_temporary[4097];
volatile sig_atomic_t g_temporary_set = 0;
struct sigaction g_previous[kEndingCount];
bool g_installed[kEndingCount];
bool g_guarding = false;

void OnEndDuringSave(int sig) {
  int saved_errno = errno;
  if (g_temporary_set) unlink(g_temporary);
  g_temporary_set = 0;
  // The action from before ends the process when the signal, held while
  // this runs, is delivered again.
  for (int k = 0; k < kEndingCount; ++k) {
    if (kEndingSignals[k] == sig) sigaction(sig, &g_previous[k], nullptr);
  }
  raise(sig);
  errno = saved_errno;
}

void Guard(const std::string& temp_name) {
  std::string host = DosHostPath(temp_name.c_str());
  if (host.size() >= sizeof g_temporary) return;
  std::memcpy(g_temporary, host.c_str(), host.size() + 1);
  g_temporary_set = 1;
  if (g_guarding) return;
  for (int k = 0; k < kEndingCount; ++k) {
    g_installed[k] = false;
    if (sigaction(kEndingSignals[k], nullptr, &g_previous[k]) != 0) continue;
    if (g_previous[k].sa_handler == SIG_IGN) continue;
    struct sigaction ours {};
    ours.sa_handler = OnEndDuringSave;
    sigemptyset(&ours.sa_mask);
    for (int other : kEndingSignals) sigaddset(&ours.sa_mask, other);
    g_installed[k] = sigaction(kEndingSignals[k], &ours, nullptr) == 0;
  }
  g_guarding = true;
}

void Unguard() {
  g_temporary_set = 0;
  if (!g_guarding) return;
  for (int k = 0; k < kEndingCount; ++k) {
    if (g_installed[k]) sigaction(kEndingSignals[k], &g_previous[k], nullptr);
  }
  g_guarding = false;
}

// Counts operation `name`; false when the seam makes it fail.
bool Allowed(const char* name) {
  g_trace.push_back(name);
  return g_fail_at == 0 || static_cast<int>(g_trace.size()) != g_fail_at;
}

// The directory part of a DOS-style name: up to and including its last
// separator ("" for none).
std::string DirectoryOf(const char* name) {
  size_t length = 0;
  for (size_t k = 0; name[k]; ++k) {
    if (DosIsSeparator(name[k])) length = k + 1;
  }
  return std::string(name, length);
}

// As many links as the system itself follows before it gives up (ELOOP).
constexpr int kMaxLinks = 40;

// The host path of the file that host path `path` names (`st` what lstat
// said of it): its symbolic links followed, each relative one from its own
// directory; `st` then says what lstat says of the file reached. Empty
// after too many links (a loop).
std::string FollowLinks(std::string path, struct stat& st) {
  for (int k = 0; k <= kMaxLinks; ++k) {
    if (k > 0 && lstat(path.c_str(), &st) != 0) st.st_mode = 0;
    if (!S_ISLNK(st.st_mode)) return path;
    std::vector<char> link(static_cast<size_t>(st.st_size > 0 ? st.st_size : 255) + 2);
    ssize_t length = readlink(path.c_str(), link.data(), link.size());
    if (length < 0 || static_cast<size_t>(length) >= link.size()) return "";
    std::string to(link.data(), static_cast<size_t>(length));
    if (to.empty()) return "";
    if (to[0] != '/') {
      size_t slash = path.rfind('/');
      to = (slash == std::string::npos ? "" : path.substr(0, slash + 1)) + to;
    }
    path = to;
  }
  errno = ELOOP;
  return "";
}

// The mode the new file takes: the replaced file's (`st`, what lstat said
// of it at the end of its links), or what a new file would get from the
// umask; `owner` tells whether there is an old file whose owner and group
// are in `st`.
mode_t ModeFor(const struct stat& st, bool& owner) {
  owner = S_ISREG(st.st_mode);
  if (owner) return st.st_mode & 07777;
  mode_t mask = umask(0);
  umask(mask);
  return 0666 & ~mask;
}

void SyncDirectory(const std::string& dir) {
  std::string host = DosHostPath(dir.c_str());
  int fd = open(host.empty() ? "." : host.c_str(), O_RDONLY | O_DIRECTORY);
  if (fd < 0) return;
  fsync(fd);
  close(fd);
}

int Fail(DosReplacement* replacement, DosReplaceError error) {
  DosReplaceCancel(replacement);
  replacement->error = error;
  return 0;
}

}  // namespace

void DosReplaceReset() {
  g_fail_at = 0;
  g_trace.clear();
}

int DosReplaceBegin(DosReplacement* replacement, const char* target, const char* prefix) {
  g_trace.clear();
  // One look at the target: its host path and what it is.
  struct stat old_file;
  std::string host = DosHostPathStat(target, &old_file);
  *replacement = DosReplacement{nullptr, "", target, DOS_REPLACE_OK, FollowLinks(host, old_file)};
  if (replacement->path.empty()) {
    replacement->temp_name = DirectoryOf(target) + (prefix ? prefix : "") + "XXXXXX";
    replacement->error = DOS_REPLACE_CREATE;
    return 0;
  }
  // Beside the file replaced: its own directory when a link led to it.
  std::string dir =
      replacement->path == host ? DirectoryOf(target) : DirectoryOf(replacement->path.c_str());
  bool has_owner = false;
  mode_t mode = ModeFor(old_file, has_owner);
  if (!Allowed("create")) {
    replacement->temp_name = dir + (prefix ? prefix : "") + "XXXXXX";
    replacement->error = DOS_REPLACE_CREATE;
    return 0;
  }
  replacement->file = DosCreateTemp(dir.c_str(), replacement->temp_name, prefix);
  if (!replacement->file) {
    replacement->error = errno == EEXIST ? DOS_REPLACE_NO_NAME : DOS_REPLACE_CREATE;
    return 0;
  }
  Guard(replacement->temp_name);
  // Best done: some file systems (FAT) refuse modes, and the file is whole
  // without one.
  if (Allowed("mode")) {
    int fd = fileno(replacement->file);
    // Root saving another user's file leaves it theirs, as it was; anyone
    // else cannot give a file away, and the new file is theirs.
    if (has_owner && geteuid() == 0) {
      if (fchown(fd, old_file.st_uid, old_file.st_gid) != 0) {
        // Best done as the mode is.
      }
    }
    fchmod(fd, mode);
  }
  return 1;
}

int DosReplaceWrite(DosReplacement* replacement, const void* data, size_t size) {
  if (!replacement->file || replacement->error != DOS_REPLACE_OK) return 0;
  bool ok = Allowed("write") && std::fwrite(data, 1, size, replacement->file) == size;
  if (!ok) replacement->error = DOS_REPLACE_WRITE;
  return ok;
}

int DosReplaceWriteText(DosReplacement* replacement, const char* text) {
  return DosReplaceWrite(replacement, text, std::strlen(text));
}

int DosReplaceCommit(DosReplacement* replacement) {
  if (!replacement->file) return 0;
  if (replacement->error != DOS_REPLACE_OK) return Fail(replacement, replacement->error);
  FILE* file = replacement->file;
  bool ok = Allowed("flush") && std::fflush(file) == 0;
  ok = ok && Allowed("sync") && fsync(fileno(file)) == 0;
  // The file is closed whatever happened before, so that it can be removed.
  replacement->file = nullptr;
  bool closed = std::fclose(file) == 0;
  ok = ok && Allowed("close") && closed;
  if (!ok) {
    DosDelete(replacement->temp_name.c_str());
    Unguard();
    replacement->error = DOS_REPLACE_WRITE;
    return 0;
  }
  if (!Allowed("rename") || std::rename(DosHostPath(replacement->temp_name.c_str()).c_str(),
                                        replacement->path.c_str()) != 0) {
    DosDelete(replacement->temp_name.c_str());
    Unguard();
    replacement->error = DOS_REPLACE_RENAME;
    return 0;
  }
  Unguard();
  // Best done: the rename is made durable; a file system that cannot sync
  // a directory has still replaced the file.
  if (Allowed("sync directory")) SyncDirectory(DirectoryOf(replacement->path.c_str()));
  return 1;
}

void DosReplaceCancel(DosReplacement* replacement) {
  if (!replacement->file) return;
  std::fclose(replacement->file);
  replacement->file = nullptr;
  DosDelete(replacement->temp_name.c_str());
  Unguard();
}

void DosRemovePendingTemporary() {
  if (g_temporary_set) unlink(g_temporary);
  Unguard();
}

void DosReplaceFailAt(int n) {
  g_fail_at = n;
}

const std::vector<std::string>& DosReplaceTrace() {
  return g_trace;
}
