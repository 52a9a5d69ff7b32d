// The settings table: the fourteen keys with their type strings and the
// variables they set, the variables that live here, and their defaults.
#include <cstring>

#include "graphics/graphics.h"
#include "names/file_names.h"
#include "screen/text_screen.h"
#include "settings/settings.h"
#include "symset/symbol_set.h"

int16_t g_action = -1;

const SettingEntry Settings[kSettingCount] = {
    {"co1", "i", &co1, 0},
    {"co2", "i", &co2, 0},
    {"co3", "i", &co3, 0},
    {"scrtype", "cacehov", &g_scrtype, 0},
    {"scrwid", "d>0", &g_scrwid, 0},
    {"scrpos", "D", g_scrpos, 0},
    {"snow__", "cny", &g_screen.snow, 0},
    {"bios__", "cny", &g_screen.bios, 0},
    {"egapal", "s", g_egapal, sizeof g_egapal},
    {"path", "s", g_data_path, sizeof g_data_path},
    {"inname", "f.SYM", g_symbols.input_name, sizeof g_symbols.input_name},
    {"outname", "f.SYM", g_symbols.output_name, sizeof g_symbols.output_name},
    {"action", "cop", &g_action, 0},
    {"guides", "cny", &g_guides, 0},
};

void ResetSettings() {
  co1 = 7;
  co2 = 112;
  co3 = 15;
  ResetGraphicsSettings();
  g_screen.snow = 0;
  g_screen.bios = 0;
  g_data_path[0] = '\0';
  g_symbols.input_name[0] = '\0';
  g_symbols.output_name[0] = '\0';
  g_action = -1;
}
