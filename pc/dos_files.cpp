// Placeholder until the DOS file services land.
#include "pc/dos.h"
std::string DosHostPath(const char* name) { return name; }
FILE* DosOpen(const char* name, const char* mode) { return std::fopen(name, mode); }
int DosDelete(const char*) { return 0; }
int DosRename(const char*, const char*) { return 0; }
FILE* DosCreateTemp(const char*, std::string&) { return nullptr; }
std::string DosGetCwd() { return "."; }
std::string DosProgramPath() { return ""; }
int DosFindFirst(const char*, DosFindData*) { return 0; }
int DosFindNext(DosFindData*) { return 0; }
void DosFindClose(DosFindData*) {}
int DosWildcardMatch(const char*, const char*) { return 0; }
