// The start-up order, the command line and the main loop.
//
// Start-up: ignore Ctrl-C and Ctrl-Break, detect the display, clear the
// symbol table, read the default command file, the "cmd=" files and the
// command-line options with every error fatal, load the input set, then,
// once F3 may return to it, draw the main screen and the banner, and run
// the main menu until the user confirms leaving.
#include "app/glymorph.h"

#include <csignal>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>

#include "app/main_actions.h"
#include "app/main_menu.h"
#include "app/program_services.h"
#include "app/program_state.h"
#include "batch/batch.h"
#include "help/help.h"
#include "names/file_names.h"
#include "pc/dos.h"
#include "screen/keyboard.h"
#include "screen/text_screen.h"
#include "services/services.h"
#include "settings/settings.h"
#include "symset/symbol_set.h"
#include "ui/ui.h"

namespace {

// Options begin with '/' or '-'. On Linux an absolute path begins with '/'
// too: an argument with no '=' and a further '/' is a set name, as a file
// manager passes it, while "/co1" stays an option without its '='.
bool IsOption(const char* arg) {
  if (arg[0] == '-') return true;
  if (arg[0] != '/') return false;
  return std::strchr(arg, '=') != nullptr || std::strchr(arg + 1, '/') == nullptr;
}

bool IsCmdOption(const char* arg) {
  if (!IsOption(arg)) return false;
  static const char kCmd[] = "cmd=";
  for (int i = 0; i < 4; ++i) {
    char ch = arg[1 + i];
    if (ch >= 'A' && ch <= 'Z') ch = static_cast<char>(ch - 'A' + 'a');
    if (ch != kCmd[i]) return false;
  }
  return true;
}

// 1 when a file of this name can be opened for reading.
int Readable(const std::string& name) {
  FILE* file = DosOpen(name.c_str(), "rb");
  if (!file) return 0;
  std::fclose(file);
  return 1;
}

// The default command file and help library: beside the program, named
// after it. An installed program (PREFIX/bin) finds its help library in
// PREFIX/share/glymorph when there is none beside it. When the program's
// own path is not known, there are none: files of those names in the
// current folder are somebody else's.
void FindDefaultFiles() {
  g_startup.command_file[0] = '\0';
  g_startup.help_library[0] = '\0';
  std::string self = DosProgramPath();
  if (self.empty() || self.size() >= kStartupPathCapacity - 4) return;
  char name[kStartupPathCapacity];
  CopyBounded(name, self.c_str(), sizeof name);
  int ext = AddDefaultExtension(name, "", sizeof name);
  name[ext] = '\0';
  CopyBounded(g_startup.command_file, (std::string(name) + ".CMD").c_str(), kStartupPathCapacity);
  std::string help = std::string(name) + ".HLB";
  size_t slash = self.rfind('/');
  size_t stem = help.rfind('/');
  if (!Readable(help) && slash != std::string::npos && stem != std::string::npos) {
    std::string installed = self.substr(0, slash) + "/../share/glymorph" + help.substr(stem);
    if (installed.size() < kStartupPathCapacity && Readable(installed)) help = installed;
  }
  CopyBounded(g_startup.help_library, help.c_str(), kStartupPathCapacity);
}

}  // namespace

void ReadCommandLine(int argc, char** argv) {
  g_messages.non_interactive = 1;
  FindDefaultFiles();
  CopyBounded(g_default_command_file, g_startup.command_file, sizeof g_default_command_file);
  if (g_startup.command_file[0] != '\0') ReadCommandFile(g_startup.command_file);

  for (int i = 1; i < argc; ++i) {
    if (!IsCmdOption(argv[i])) continue;
    char name[80];
    CopyBounded(name, argv[i] + 5, sizeof name);
    AddDefaultExtension(name, ".CMD", sizeof name);
    char full[kFullPathSize];
    ResolveDataPath(full, name, sizeof full);
    if (!ReadCommandFile(full)) ERRMSG("Unable to open %s", full);
    argv[i][0] = '\0';
  }

  int last = -1;
  for (int i = 1; i < argc; ++i) {
    const char* arg = argv[i];
    if (arg[0] == '\0') continue;
    if (IsOption(arg)) {
      SetReadingMode(READ_COMMAND_LINE, arg);
      int match = ParseSettingItem(arg + 1, last);
      SetReadingMode(READ_NONE, "");
      if (match == -1) ERRMSG("Missing '=' in %s", arg);
      if (match == -2) ERRMSG("Invalid argument - %s", arg);
      last = match;
      continue;
    }
    char* target = g_symbols.input_name[0] == '\0' ? g_symbols.input_name : g_symbols.output_name;
    CopyBounded(target, arg, kSetNameSize);
    AddDefaultExtension(target, ".SYM", kSetNameSize);
  }
  g_messages.non_interactive = 0;
}

namespace {

[[noreturn]] void RunProgram(int argc, char** argv, BatchFigures batch_figures) {
  ResetProgramState();
  InstallProgramServices();
  std::signal(SIGINT, SIG_IGN);
  DetectDisplay();
  ClearSymbolTable();
  ReadCommandLine(argc, argv);

  int set_loaded = 0;
  if (g_symbols.input_name[0] != '\0') {
    DeleteAllSymbols();
    if (g_action == -1) {
      OPENSYM(g_symbols.input_name);
    } else {
      // A batch run: a set that cannot be read ends the run before anything
      // is written, on the message of its failure; the warnings of a load
      // that goes to its end (a code twice, a bad op-code) are shown as
      // their boxes and the run goes on.
      HoldMessages(1);
      int16_t loaded = OPENSYM(g_symbols.input_name);
      HoldMessages(0);
      std::string last = TakeHeldMessage();
      if (loaded != 1) {
        g_messages.non_interactive = 1;
        FATAL("%s", last.empty() ? "Error on reading file" : last.c_str());
      }
      if (!last.empty()) ERRMSG("%s", last.c_str());
    }
    set_loaded = 1;
  }
  if (g_action != -1) RunBatch(batch_figures);
  if (g_startup.help_library[0] != '\0') HELPINI(g_startup.help_library);

  // From here F3 outside every form comes back to this loop, drawing the
  // main screen again.
  g_main_menu_running = 1;
  int loop_ran = 0;
  int current = 0;
  for (;;) {
    try {
      ScreenSetUp();
      if (!set_loaded && !loop_ran) ShowBanner();
      for (;;) {
        g_help_context = 1;
        if (set_loaded || loop_ran) DrawStatusPanel();
        loop_ran = 1;
        int choice = MENUBAR(kMainMenu, current, kMainMenuItems, "GLYMORPH");
        if (choice >= 0) {
          current = choice;
          RunMainMenuItem(choice);
          continue;
        }
        if (ConfirmExit()) FATAL("%s", "");
        current = 0;
      }
    } catch (const ReturnToMainMenu&) {
    }
  }
}

}  // namespace

void GlymorphMain(int argc, char** argv, BatchFigures batch_figures) {
  try {
    RunProgram(argc, argv, batch_figures);
  } catch (const std::bad_alloc&) {
    // What the C++ runtime could not allocate ends the program as every
    // other end does: the screen given back, one line, exit code 1. A save
    // in progress is given up, the old file kept.
    DosRemovePendingTemporary();
    FATAL("%s", "Insufficient memory");
  }
}
