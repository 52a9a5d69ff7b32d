// The settings table: its keys, types and variables in their order, and the
// defaults that ResetSettings puts back.
#include <gtest/gtest.h>

#include <cstring>

#include "graphics/graphics.h"
#include "names/file_names.h"
#include "screen/text_screen.h"
#include "symset/symbol_set.h"
#include "tests/settings/settings_fixture.h"

namespace {

using SettingsTableTest = SettingsTest;

TEST_F(SettingsTableTest, EntriesPointAtTheVariablesWhereTheyLive) {
  struct Expected {
    const char* key;
    const char* type;
    void* variable;
    size_t size;
  };
  const Expected expected[kSettingCount] = {
      {"co1", "i", &co1, 0},
      {"co2", "i", &co2, 0},
      {"co3", "i", &co3, 0},
      {"scrtype", "cacehov", &g_scrtype, 0},
      {"scrwid", "d>0", &g_scrwid, 0},
      {"scrpos", "D", g_scrpos, 0},
      {"snow__", "cny", &g_screen.snow, 0},
      {"bios__", "cny", &g_screen.bios, 0},
      {"egapal", "s", g_egapal, 50},
      {"path", "s", g_data_path, 80},
      {"inname", "f.SYM", g_symbols.input_name, 80},
      {"outname", "f.SYM", g_symbols.output_name, 80},
      {"action", "cop", &g_action, 0},
  };
  for (int k = 0; k < kSettingCount; ++k) {
    EXPECT_STREQ(Settings[k].key, expected[k].key) << k;
    EXPECT_STREQ(Settings[k].type, expected[k].type) << k;
    EXPECT_EQ(Settings[k].variable, expected[k].variable) << k;
    EXPECT_EQ(Settings[k].size, expected[k].size) << k;
  }
}

TEST_F(SettingsTableTest, ResetPutsBackEveryDefault) {
  co1 = 1;
  co2 = 2;
  co3 = 3;
  g_scrtype = 5;
  g_scrwid = 2.5;
  g_scrpos[0] = 9;
  g_scrpos[1] = 8;
  g_screen.snow = 1;
  g_screen.bios = 1;
  std::strcpy(g_egapal, "1,2");
  std::strcpy(g_data_path, "/x/");
  std::strcpy(g_symbols.input_name, "A.SYM");
  std::strcpy(g_symbols.output_name, "B.SYM");
  g_action = 0;
  ResetSettings();
  const char* defaults[kSettingCount][2] = {
      {"co1", "7"},           {"co2", "112"},  {"co3", "15"},    {"scrtype", "0"}, {"scrwid", "14"},
      {"scrpos", "-1,-0.75"}, {"snow__", "0"}, {"bios__", "0"},  {"egapal", ""},   {"path", ""},
      {"inname", ""},         {"outname", ""}, {"action", "-1"},
  };
  for (const auto& pair : defaults) EXPECT_EQ(SettingValue(pair[0]), pair[1]) << pair[0];
}

}  // namespace
