#include "app/program_services.h"

#include "app/environ.h"
#include "editor/view.h"
#include "graphics/graphics.h"
#include "help/help.h"
#include "pc/dos.h"
#include "settings/settings.h"
#include "symset/symbol_set.h"
#include "ui/ui.h"

int g_main_menu_running = 0;

void GlymorphServices::Help() {
  VIEWHELP();
}

// F2 from anywhere hot keys are live: the View screen from the first page.
void GlymorphServices::View() {
  ViewSymbols(32);
}

void GlymorphServices::StoreAll() {
  StoreAllSettings();
}

void GlymorphServices::Directory(const char* mask) {
  DIR(mask);
}

// F3 outside every form: back to the main menu, which draws itself again.
void GlymorphServices::MainMenu() {
  if (g_main_menu_running) throw ReturnToMainMenu{};
}

// The Environ dialogs keep option settings in choices of their own, which
// stand for the setting's variable here.
void GlymorphServices::StoreSettingOfItem(OptionRecord* records, int index, int one) {
  OptionRecord item = records[index];
  item.variable = EnvironSettingVariable(item.variable);
  SaveSettingOfItem(&item, 0, one);
}

int GlymorphServices::ReportNoMemory(const char* routine) {
  return NOMEM(routine);
}

int GlymorphServices::GraphicsMessageRow() {
  return ::GraphicsMessageRow();
}

void GlymorphServices::CloseHelpLibrary() {
  ::CloseHelpLibrary();
}

// Closing the window ends the program as Esc and Yes do; with changes that
// were not saved, the user is asked first and may keep working.
int GlymorphServices::CloseRequested(int may_refuse) {
  if (may_refuse && SymbolSetModified() &&
      !DosConfirmClose("The symbol set in memory has changes that are not saved.\n"
                       "Close GLYMORPH and lose them?")) {
    return 0;
  }
  FATAL("%s", "");
}

void InstallProgramServices(GlymorphServices* services) {
  static GlymorphServices program;
  InstallServices(services ? services : &program);
  DosSetCloseHandler([](int may_refuse) { return Services().CloseRequested(may_refuse); });
}
