// Choosing and starting the presenter.
#include <unistd.h>

#include <cstdlib>
#include <memory>

#include "frontend/frontend.h"
#include "frontend/none/headless.h"
#include "pc/dos.h"
#ifdef GLY_HAVE_TERMINAL
#include "frontend/terminal/terminal.h"
#endif

namespace {

std::unique_ptr<Presenter> g_presenter;
bool g_exit_hook = false;

}  // namespace

int StartPlatform(const PlatformOptions& options, std::string& error) {
  PcReset(options.adapter);
  HeapSetLimit(options.heap_limit);
  std::string screen = options.screen;
  if (screen.empty()) screen = isatty(0) && isatty(1) ? "terminal" : "none";
  Presenter* presenter = nullptr;
  if (screen == "none") {
    presenter = MakeHeadlessPresenter(options, error);
  } else if (screen == "terminal") {
#ifdef GLY_HAVE_TERMINAL
    presenter = MakeTerminalPresenter(options, error);
#else
    error = "this build has no terminal presenter (ncursesw was not found)";
#endif
  } else {
    error = "this build has no window presenter";
  }
  if (!presenter) return 0;
  g_presenter.reset(presenter);
  AttachPresenter(presenter);
  if (!g_exit_hook) {
    // Whatever way the process ends normally, the screen is given back.
    std::atexit(DosShutdownDisplay);
    g_exit_hook = true;
  }
  return 1;
}
