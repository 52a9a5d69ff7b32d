// DOS services mapped onto Linux: files with DOS's case-insensitive names,
// the directory search, temporary names, the program's path, the heap with
// its optional limit, and the end of the process.
//
// File names: '/' separates directories and a '\' that a user typed is taken
// as '/'. A name is created as the program spells it and found on disk
// whatever the case of each of its components (an exact match first).
#pragma once

#include <cstddef>
#include <cstdio>
#include <string>
#include <vector>

// The one rule for separators in the names the program handles: '/', and a
// '\' that a user typed.
inline bool DosIsSeparator(char ch) {
  return ch == '/' || ch == '\\';
}

// The Linux path that a DOS-style name stands for: separators turned to '/',
// each existing component replaced by its spelling on disk. Components that do
// not exist are kept as spelled, so that a file can be created under them.
std::string DosHostPath(const char* name);

// fopen on the mapped name; modes as fopen's ("rb", "wb", "r", "w", "a"...).
FILE* DosOpen(const char* name, const char* mode);
// The read service (21h/3Fh) on an open file: the bytes read into `buffer`
// (fewer at the end of the file, 0 there), or -1 when the read failed.
long DosRead(FILE* file, void* buffer, size_t size);
// Fault seam for tests: read number `n` (from 0) after this call gives
// `result` instead of reading, as a failing read service would; n below 0
// for none. The machine's reset clears it.
void DosReadFailAt(int n, long result);
// 1 when `name` could be created or replaced as a file: it names a file
// (not a directory), and an existing one may be written.
int DosCanCreate(const char* name);
// 1 when done, 0 when the system refused.
int DosDelete(const char* name);
// Renames `from` to `to`, replacing `to` when it exists. 1 when done, else 0.
int DosRename(const char* from, const char* to);
// Creates a new file with a unique name in directory `dir` ("" for the
// current one), open for writing in binary mode, and puts its name (dir
// joined with the unique part, `prefix` and six characters) in `name`. Null
// when no file could be made; `name` then shows where it was tried (the
// six characters as "XXXXXX"), and errno says why (EEXIST: every name taken).
FILE* DosCreateTemp(const char* dir, std::string& name, const char* prefix = "GLY");
// 1 when the file system cannot hold `name`: the path is longer than it
// takes, or a component of it is (as the folder it would be made in says).
int DosNameTooLong(const char* name);
// 1 when `a` and `b` name one file that exists: the same device and inode,
// whatever links lead to it.
int DosSameFile(const char* a, const char* b);
// 1 when the open `file` is a plain file (not a device, pipe or directory).
int DosIsPlainFile(FILE* file);

// Replacing a file whole, so that no failure costs the old one: the new
// contents go to a temporary file beside the target (its directory, so the
// rename stays on one file system), which is given the mode of the file it
// replaces (a new file's: 0666 less the umask), written, flushed, synced and
// closed, then renamed over the target in one step; the directory is synced
// last. On any failure the temporary file is removed and the target stays
// as it was. Setting the mode and syncing the directory are best done:
// some file systems refuse them, and the new file is whole without them.
enum DosReplaceError {
  DOS_REPLACE_OK,
  DOS_REPLACE_NO_NAME,  // no unique temporary name was left in the directory
  DOS_REPLACE_CREATE,   // the temporary file could not be created
  DOS_REPLACE_WRITE,    // a write, the flush, the sync or the close failed
  DOS_REPLACE_RENAME,   // the temporary file could not take the target's name
};
struct DosReplacement {
  FILE* file;             // the temporary file while the replacement is open
  std::string temp_name;  // its name (dir + prefix + six characters)
  std::string target;
  DosReplaceError error;
  // The file replaced: the target, or the file its symbolic links lead to.
  std::string path;
};
// A target that is a symbolic link (or a chain of them) is followed: the
// file it leads to is replaced, with the temporary file beside it, and the
// links stay. A hard link is not kept: the name gets a new file and the
// other names keep the old one. The new file belongs to the user who saves;
// when that is root, it is given the replaced file's owner and group.
//
// Creates the temporary file for `target` (a DOS-style name), named with
// `prefix`. 1 when it is open for writing; else 0 with `error` set and
// `temp_name` showing where it was tried.
int DosReplaceBegin(DosReplacement* replacement, const char* target, const char* prefix = "GLY");
// Writes to the temporary file. 1 when written; after a failure nothing more
// is written and the replacement can only fail.
int DosReplaceWrite(DosReplacement* replacement, const void* data, size_t size);
int DosReplaceWriteText(DosReplacement* replacement, const char* text);
// Finishes the file and renames it over the target. 1 when the target is
// replaced; else 0 with `error` set, the temporary file removed and the
// target as it was.
int DosReplaceCommit(DosReplacement* replacement);
// Gives up: closes and removes the temporary file; the target stays.
void DosReplaceCancel(DosReplacement* replacement);
// Removes the temporary file of a replacement still in progress, if there
// is one, for an end that cannot finish it (memory ran out).
void DosRemovePendingTemporary();
// Fault seam for tests: operation `n` (from 1) of every replacement from now
// on fails as the system would have refused it; 0 for none. The machine's
// reset clears it.
void DosReplaceFailAt(int n);
// The operations of the last replacement, in order: "create", "mode",
// "write", "flush", "sync", "close", "rename", "sync directory".
const std::vector<std::string>& DosReplaceTrace();
// The current directory, without a final '/' unless it is the root.
std::string DosGetCwd();
// The program's own path as the system reports it (/proc/self/exe, or
// without /proc the file the process was started from, made absolute);
// empty when the system does not say.
std::string DosProgramPath();
// Fault seam for tests: from now on DosProgramPath says nothing, as a
// system that does not know; the machine's reset clears it.
void DosForgetProgramPath();

// Directory search (21h/4Eh and 4Fh). The mask is a path whose last
// component may hold '*' and '?' (DOS rules: "*.*" matches every name,
// "*.SYM" every name whose extension is SYM, in any case). Only plain files
// are found: no directories, no hidden (dot) files. Names come in a steady
// order (case-insensitively sorted) and as spelled on disk.
struct DosFindData {
  char name[256];
  long size;
  // Search state, owned by the services.
  void* state;
};
// 1 when a first file was found (in `data`), else 0. A search that found
// something must be ended with DosFindClose unless DosFindNext returned 0.
int DosFindFirst(const char* mask, DosFindData* data);
int DosFindNext(DosFindData* data);
void DosFindClose(DosFindData* data);
// 1 when `name` (no directory part) matches the DOS wildcard `pattern`.
int DosWildcardMatch(const char* pattern, const char* name);

// The heap. Every allocation whose failure the program reports goes through
// these, so that a byte limit can make them fail on purpose.
void* HeapAlloc(size_t size);
// Like realloc: on failure returns null and leaves `block` as it was.
void* HeapResize(void* block, size_t size);
void HeapFree(void* block);
// 0 = no limit. A request that would take the count past the limit fails
// and changes nothing.
void HeapSetLimit(size_t limit_bytes);
// The bytes asked for by the blocks now allocated since the last reset of the
// machine (HeapReset also clears the limit; older blocks stay valid).
size_t HeapInUse();

// Gives the display back to the presenter for the last time and restores the
// terminal; then the program may print its last line and end. Safe to call
// more than once.
void DosShutdownDisplay();
// Ends the process with `code` after DosShutdownDisplay and a flush of stdout.
[[noreturn]] void DosExit(int code);
// 1 when standard output is a terminal (not a file or a pipe).
int DosStdoutIsTerminal();
// 1 when somebody (a person, or a key script) can answer the program: the
// presenter says so; without a presenter, 1.
int DosHasUser();

// Closing the presenter's window: the program registers how it ends when the
// user closes it (as its own exit would). DosRequestClose runs that handler
// and ends with DosExit(0) when there is none or it returns 1; a handler may
// return 0 to keep the program going (the user chose to keep working), which
// it is asked only when `may_refuse` (not when the window is already gone),
// and DosRequestClose then returns. A reset of the machine forgets the
// handler.
void DosSetCloseHandler(int (*handler)(int may_refuse));
void DosRequestClose(int may_refuse = 1);
// Asks the user `question` with the presenter's own dialog before a close:
// 1 to close, 0 to keep working. Without a presenter that can ask, 1.
int DosConfirmClose(const char* question);
