// Choosing and starting the presenter.
#include <unistd.h>

#include <cstdlib>
#include <memory>

#include "frontend/frontend.h"
#include "frontend/none/headless.h"
#include "pc/dos.h"

namespace {

// Owns the presenter that StartPlatform attaches, and sits at file scope so that the object
// outlives that call.
std::unique_ptr<Presenter> g_presenter;
bool g_exit_hook = false;

int DisplayPresent() {
  return GLY_HAVE_WINDOW && WindowDisplayPresent();
}

// A null maker gives a null result, which StartPlatform turns into its own 0. Nothing owns the
// returned pointer until StartPlatform puts it in g_presenter.
Presenter* MakePresenter(const char* name, const PlatformOptions& options, std::string& error) {
  PresenterMaker maker = FindPresenter(name, error);
  return maker ? maker(options, error) : nullptr;
}

}  // namespace

int StartPlatform(const PlatformOptions& options, std::string& error) {
  PcReset(options.adapter);
  HeapSetLimit(options.heap_limit);
  std::string screen = options.screen;
  if (screen.empty()) {
    // Started from a desktop's launcher: no terminal at all, but a display.
    bool tty_in = isatty(0);
    bool tty_out = isatty(1);
    if (tty_in && tty_out) {
      screen = "terminal";
    } else if (!tty_in && !tty_out && GLY_HAVE_WINDOW && DisplayPresent()) {
      screen = "window";
    } else {
      // Reached also when just one of input and output is a terminal, as in a pipe.
      screen = "none";
    }
  }
  Presenter* presenter = nullptr;
  if (screen == "none") {
    presenter = MakeHeadlessPresenter(options, error);
  } else if (screen == "terminal") {
#ifdef GLY_HAVE_TERMINAL
    presenter = MakePresenter("terminal", options, error);
#else
    error = "this build has no terminal presenter (ncursesw was not found)";
#endif
  } else {
#if GLY_HAVE_WINDOW
    presenter = MakePresenter("window", options, error);
#else
    error = "this build has no window presenter (SDL2 was not found)";
#endif
  }
  // By now PcReset and HeapSetLimit have taken effect, but a failure leaves g_presenter and the
  // exit hook as they were.
  if (!presenter) return 0;
  g_presenter.reset(presenter);
  AttachPresenter(presenter);
  // atexit runs a function once per registration, so the flag keeps a second start from adding
  // another shutdown call.
  if (!g_exit_hook) {
    // Whatever way the process ends normally, the screen is given back.
    std::atexit(DosShutdownDisplay);
    g_exit_hook = true;
  }
  return 1;
}
