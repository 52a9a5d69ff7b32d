// The program's own services (services/services.h): the hot keys run the
// help viewer, the View screen, StoreAll, the directory listing and the way
// back to the main menu; Shift-F4 stores one setting; memory reports go to
// NOMEM; messages find the graphics screen's text row; FATAL closes the
// help library; closing the window asks first when the set in memory has
// changes that were not saved. A test may install them, or a class of its
// own derived from them.
#pragma once

#include "services/services.h"

class GlymorphServices : public ProgramServices {
 public:
  void Help() override;
  void View() override;
  void StoreAll() override;
  void Directory(const char* mask) override;
  void MainMenu() override;
  void StoreSettingOfItem(OptionRecord* records, int index, int one) override;
  int ReportNoMemory(const char* routine) override;
  int GraphicsMessageRow() override;
  void CloseHelpLibrary() override;
  int CloseRequested(int may_refuse) override;
};

// 1 while the main menu runs: F3 outside every form goes back to it.
extern int g_main_menu_running;

// Installs `services` (null: the program's own) and connects the machine's
// close of the window to them.
void InstallProgramServices(GlymorphServices* services = nullptr);
