// The services a test installs: the program's own (app/program_services.h:
// memory reports through NOMEM, the graphics screen's message row, the help
// library closed by FATAL), with the hot keys and Shift-F4 doing nothing
// unless the test gives them something to do, for a layer's test has no
// help library, View screen or main menu to go to. Each part the program
// would do may be replaced by the test.
#pragma once

#include <functional>
#include <string>

#include "app/program_services.h"
#include "pc/host.h"

class TestServices : public GlymorphServices {
 public:
  std::function<void()> help, view, store_all, main_menu;
  std::function<void(const char* mask)> directory;
  std::function<void(OptionRecord* records, int index, int one)> store_setting;
  std::function<int(const char* routine)> report_no_memory;
  std::function<int()> message_row;
  std::function<void()> close_help_library;

  // Every hot key counted in `count`, which must outlive them.
  void CountHotKeys(int& count) {
    help = view = store_all = main_menu = [&count] { ++count; };
    directory = [&count](const char*) { ++count; };
  }

  void Help() override { Run(help); }
  void View() override { Run(view); }
  void StoreAll() override { Run(store_all); }
  void MainMenu() override { Run(main_menu); }
  void Directory(const char* mask) override {
    if (directory) directory(mask);
  }
  void StoreSettingOfItem(OptionRecord* records, int index, int one) override {
    if (store_setting) store_setting(records, index, one);
  }
  int ReportNoMemory(const char* routine) override {
    return report_no_memory ? report_no_memory(routine) : GlymorphServices::ReportNoMemory(routine);
  }
  int GraphicsMessageRow() override {
    return message_row ? message_row() : GlymorphServices::GraphicsMessageRow();
  }
  void CloseHelpLibrary() override {
    if (close_help_library) {
      close_help_library();
    } else {
      GlymorphServices::CloseHelpLibrary();
    }
  }

 private:
  static void Run(const std::function<void()>& action) {
    if (action) action();
  }
};

// The one TestServices of the test program.
inline TestServices& TheTestServices() {
  static TestServices services;
  return services;
}

// Installs TheTestServices, fresh, which stay until the next call or the
// next ResetProgramState, and gives them for the test to fill in.
inline TestServices& InstallTestServices() {
  TheTestServices() = TestServices{};
  InstallProgramServices(&TheTestServices());
  return TheTestServices();
}

// The machine typing `script` (StartHarness) with the screen, keyboard and
// message state as a reset machine has them, in interactive use, and fresh
// test services installed; the rest of the program's state is left as it
// is (ResetProgramState puts that back).
TestServices& StartTyping(const std::string& script, Adapter adapter = Adapter::Vga);
