// Loading the presenters that have libraries of their own: the terminal's
// (ncursesw, libsixel, libchafa and glib) and the window's (SDL2 and what it
// loads). Each is a module beside the program (or in PREFIX/lib/glymorph
// when it is installed), opened with dlopen when it is started, so that a
// headless run or a batch run never maps those libraries.
// The module calls back into the program (the machine, the key decoder, the
// PNG writer), which exports its symbols for it.
#include <dlfcn.h>
#include <unistd.h>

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

// The folder of the program itself, with its final '/'.
std::string ProgramFolder() {
  std::string self = DosProgramPath();
  size_t slash = self.rfind('/');
  return slash == std::string::npos ? std::string("./") : self.substr(0, slash + 1);
}

// Where the module `file` is: beside the program, as the build tree has it,
// or in PREFIX/lib/glymorph for a program in PREFIX/bin, as an install
// lays it out; the place beside the program when it is in neither.
std::string ModulePath(const std::string& file) {
  std::string folder = ProgramFolder();
  std::string beside = folder + file;
  if (access(beside.c_str(), F_OK) == 0) return beside;
  std::string installed = folder + "../lib/glymorph/" + file;
  if (access(installed.c_str(), F_OK) == 0) return installed;
  return beside;
}

}  // namespace

int WindowDisplayPresent() {
  const char* x11 = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  return (x11 && *x11) || (wayland && *wayland);
}

PresenterMaker FindPresenter(const std::string& name, std::string& error) {
  bool terminal = name == "terminal";
  PresenterMaker linked = terminal ? GlyMakeTerminalPresenter : GlyMakeWindowPresenter;
  if (linked) return linked;
  std::string path = ModulePath("glymorph-" + name + ".so");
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
