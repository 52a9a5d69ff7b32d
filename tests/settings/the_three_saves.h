// The three saves that replace a file, each into the folder `dir`: a symbol
// set (SET.SYM), StoreAll's command file (ALL.CMD, the form answered by the
// key script) and Shift-F4's rewrite of the default command file
// (GLYMORPH.CMD, the setting co1 = 3). Each returns what the save returns
// (StoreAll, which returns nothing, 1).
#pragma once

#include <cstdio>
#include <string>

#include "screen/keyboard.h"
#include "screen/text_screen.h"
#include "settings/settings.h"
#include "symset/symbol_set.h"
#include "tests/settings/settings_fixture.h"

inline int SaveSet(const std::string& dir) {
  return SaveSymbolSet((dir + "/SET.SYM").c_str());
}
inline int StoreAll(const std::string& dir) {
  std::snprintf(g_store_all.file_name, sizeof g_store_all.file_name, "%s/ALL.CMD", dir.c_str());
  g_keyboard.hot_keys = 1;
  StoreAllSettings();
  return 1;
}
inline int SaveOneSetting(const std::string& dir) {
  std::snprintf(g_default_command_file, sizeof g_default_command_file, "%s/GLYMORPH.CMD",
                dir.c_str());
  co1 = 3;
  return SAVEINFILE(SettingIndex("co1"));
}
