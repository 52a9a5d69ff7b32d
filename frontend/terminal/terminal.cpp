// Placeholder until the terminal presenter lands.
#include "frontend/terminal/terminal.h"
Presenter* MakeTerminalPresenter(const PlatformOptions&, std::string& error) {
  error = "the terminal presenter is not built yet";
  return nullptr;
}
