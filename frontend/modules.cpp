// Loading the presenters that have libraries of their own: the terminal's
// (ncursesw, libsixel, libchafa and glib) and the window's (SDL2 and what it
// loads). Each is a module beside the program (or in PREFIX/lib/glymorph
// when it is installed), opened with dlopen when it is started, so that a
// headless run or a batch run never maps those libraries.
// The module calls back into the program (the machine, the key decoder, the
// PNG writer), which exports its symbols for it.
#include <dlfcn.h>
#include <sys/stat.h>

#include <string>

#include "frontend/frontend.h"
#include "frontend/terminal/terminal.h"
#include "frontend/window/window.h"
#include "pc/dos.h"

// Defined when a presenter is linked in (the tests); null in the program.
extern "C" Presenter* GlyMakeTerminalPresenter(const PlatformOptions& options, std::string& error)
    __attribute__((weak));
extern "C" Presenter* GlyMakeWindowPresenter(const PlatformOptions& options, std::string& error)
    __attribute__((weak));

namespace {

// The folder of the program itself, with its final '/'; empty when the
// system does not say where the program is.
std::string ProgramFolder() {
  std::string self = DosProgramPath();
  size_t slash = self.rfind('/');
  return slash == std::string::npos ? std::string() : self.substr(0, slash + 1);
}

// What a module's path names.
enum ModuleFile { NO_FILE, PLAIN_FILE, OTHER_FILE };

ModuleFile FileAt(const std::string& path) {
  struct stat st;
  if (stat(path.c_str(), &st) != 0) return NO_FILE;
  return S_ISREG(st.st_mode) ? PLAIN_FILE : OTHER_FILE;
}

// Where the module `file` is, and what is there: beside the program, as
// the build tree has it, or in PREFIX/lib/glymorph for a program in
// PREFIX/bin, as an install lays it out; the place beside the program when
// it is in neither.
std::string ModulePath(const std::string& file, ModuleFile& found) {
  std::string folder = ProgramFolder();
  for (const std::string& path : {folder + file, folder + "../lib/glymorph/" + file}) {
    found = FileAt(path);
    if (found != NO_FILE) return path;
  }
  return folder + file;
}

}  // namespace

int WindowDisplayPresent() {
  const char* x11 = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  return (x11 && *x11) || (wayland && *wayland);
}

PresenterMaker FindPresenter(const std::string& name, std::string& error) {
  // A module is code: one from wherever the current folder happens to be
  // is never loaded.
  if (ProgramFolder().empty()) {
    error = "the " + name +
            " presenter cannot be loaded: the program's own folder is not known, and its "
            "module is loaded from nowhere else";
    return nullptr;
  }
  bool terminal = name == "terminal";
  PresenterMaker linked = terminal ? GlyMakeTerminalPresenter : GlyMakeWindowPresenter;
  if (linked) return linked;
  ModuleFile found = NO_FILE;
  std::string path = ModulePath("glymorph-" + name + ".so", found);
  // Only a plain file is opened: the open of a FIFO would wait for ever.
  if (found == OTHER_FILE) {
    error = "the " + name + " presenter cannot be loaded: " + path + " is not a plain file";
    return nullptr;
  }
  // RTLD_NOW: a library the module needs that is missing shows here, with
  // its name, not at some later call.
  void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!module) {
    const char* why = dlerror();
    error = "the " + name + " presenter cannot be loaded: " + (why ? why : path);
    return nullptr;
  }
  auto maker = reinterpret_cast<PresenterMaker>(
      dlsym(module, terminal ? "GlyMakeTerminalPresenter" : "GlyMakeWindowPresenter"));
  if (!maker) {
    error = "the " + name + " presenter module " + path + " has no entry";
    return nullptr;
  }
  return maker;
}
