/*
 * Calls the modules' own resets and assigns the remaining globals directly, so a new global needs
 * a line here or in one of those resets.
 */
#include "app/program_state.h"

#include <cstring>

#include "app/glymorph.h"
#include "app/main_actions.h"
#include "app/program_services.h"
#include "editor/frame.h"
#include "graphics/graphics.h"
#include "help/help.h"
#include "screen/keyboard.h"
#include "screen/text_screen.h"
#include "services/services.h"
#include "settings/settings.h"
#include "symset/symbol_set.h"
#include "ui/ui.h"

void ResetProgramState() {
  // Null means no services here, while InstallProgramServices takes null as the program's own.
  InstallServices(nullptr);
  g_main_menu_running = 0;
  CloseHelpLibrary();
  ResetTextScreen();
  ResetKeyboard();
  ResetUi();
  ResetSettings();
  SetReadingMode(READ_NONE, "");
  ResetStoreAll();
  g_default_command_file[0] = '\0';
  ResetActions();
  ResetGraphics();
  // What display detection sets, as before it runs.
  g_detected_adapter = 5;
  // The length is the destination's, so kPaletteVga must hold at least that many bytes.
  std::memcpy(g_pen_palette, kPaletteVga, sizeof g_pen_palette);
  g_four_colour_pens = 0;
  ResetFrame();
  DeleteAllSymbols();
  ClearSymbolTable();
  g_symbols.extraction_name[0] = '\0';
  g_symbols.current_symbols = 0;
  // Assigning a whole new value also covers members added to StartupState later.
  g_startup = StartupState{};
}
