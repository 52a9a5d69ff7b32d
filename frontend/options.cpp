// The platform options, taken off the command line before the program's own
// arguments are read.
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "frontend/frontend.h"

namespace {

constexpr const char* kValueOptions[] = {"screen",   "graphics", "adapter",    "keys",
                                         "snap-dir", "heap",     "window-dump"};

bool TakesValue(const std::string& name) {
  for (const char* option : kValueOptions) {
    if (name == option) return true;
  }
  return false;
}

int SetOption(const std::string& name, const std::string& value, PlatformOptions& options,
              std::string& error) {
  if (name == "screen") {
    if (value != "terminal" && value != "window" && value != "none") {
      error = "--screen takes terminal, window or none, not '" + value + "'";
      return 0;
    }
    options.screen = value;
  } else if (name == "graphics") {
    if (value != "sixel" && value != "kitty" && value != "symbols") {
      error = "--graphics takes sixel, kitty or symbols, not '" + value + "'";
      return 0;
    }
    options.graphics = value;
  } else if (name == "adapter") {
    if (!AdapterFromName(value, options.adapter)) {
      error =
          "--adapter takes vga, ega, ega64, egamono, cga, hercules or mono, not '" + value + "'";
      return 0;
    }
  } else if (name == "keys") {
    options.keys_file = value;
  } else if (name == "snap-dir") {
    options.snap_dir = value;
  } else if (name == "window-dump") {
    options.window_dump = value;
  } else if (name == "heap") {
    char* end = nullptr;
    errno = 0;
    unsigned long long bytes = std::strtoull(value.c_str(), &end, 10);
    if (value.empty() || value[0] == '-' || *end != '\0' || errno != 0) {
      error = "--heap takes a number of bytes, not '" + value + "'";
      return 0;
    }
    options.heap_limit = static_cast<size_t>(bytes);
  }
  return 1;
}

}  // namespace

int TakePlatformOptions(int& argc, char** argv, PlatformOptions& options, std::string& error) {
  int kept = 1;
  int i = 1;
  for (; i < argc; ++i) {
    const char* arg = argv[i];
    if (std::strcmp(arg, "--") == 0) {
      ++i;
      break;
    }
    if (std::strncmp(arg, "--", 2) != 0) {
      argv[kept++] = argv[i];
      continue;
    }
    std::string text = arg + 2;
    size_t equals = text.find('=');
    std::string name = text.substr(0, equals);
    if (name == "help" && equals == std::string::npos) {
      options.help = true;
    } else if (name == "self-test" && equals == std::string::npos) {
      options.self_test = true;
    } else if (name == "version" && equals == std::string::npos) {
      options.version = true;
    } else if (TakesValue(name)) {
      std::string value;
      if (equals != std::string::npos) {
        value = text.substr(equals + 1);
      } else if (i + 1 < argc) {
        value = argv[++i];
      } else {
        error = "option '--" + name + "' needs a value";
        return 0;
      }
      if (!SetOption(name, value, options, error)) return 0;
    } else {
      error = "unrecognized option '" + std::string(arg) + "'";
      return 0;
    }
  }
  for (; i < argc; ++i) argv[kept++] = argv[i];
  argc = kept;
  argv[argc] = nullptr;
  return 1;
}

const char* PlatformOptionsHelp() {
  return "Platform options (before or among the program's own arguments):\n"
         "  --screen=terminal|window|none  how the PC's display is shown (default: terminal\n"
         "                                 when standard input and output are terminals;\n"
         "                                 window when neither is and there is a graphical\n"
         "                                 display (DISPLAY or WAYLAND_DISPLAY); else none)\n"
         "  --graphics=sixel|kitty|symbols how the terminal shows graphics screens (default:\n"
         "                                 kitty or sixel when the terminal has it, else\n"
         "                                 symbols)\n"
         "  --adapter=vga|ega|ega64|egamono|cga|hercules|mono\n"
         "                                 the display adapter of the emulated PC (vga)\n"
         "  --keys=FILE                    key script typed by --screen=none\n"
         "  --snap-dir=DIR                 where --screen=none writes snapshots (.)\n"
         "  --window-dump=FILE             --screen=window writes the picture it shows to\n"
         "                                 FILE (PNG) whenever the program waits for a key\n"
         "  --heap=BYTES                   limit the program's memory (default: none)\n"
         "  --self-test                    show the emulated PC's self-test screen: the\n"
         "                                 code page, the colours and each key's code\n"
         "  --help                         show this help and end\n"
         "  --version                      show the version and end\n"
         "  --                             the arguments after it are the program's own\n";
}
