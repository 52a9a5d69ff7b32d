// What the settings table must do for each of its keys: a command-file line
// sets that setting's variable and no other, what F4 writes of it reads back
// the same, and the start-up state puts back the default the program
// documents. Each variable is read here directly, not through the table, so
// that an entry with the wrong variable or the wrong type is caught.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <ostream>
#include <string>
#include <vector>

#include "graphics/graphics.h"
#include "names/file_names.h"
#include "screen/text_screen.h"
#include "symset/symbol_set.h"
#include "tests/settings/settings_fixture.h"
#include "tests/support/case_names.h"

namespace {

std::string Text(int16_t value) {
  return std::to_string(value);
}
std::string Text(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", value);
  return text;
}
std::string Text(const double (&pair)[2]) {
  return Text(pair[0]) + "," + Text(pair[1]);
}

struct SettingRow {
  const char* key;
  std::string (*variable)() = nullptr;  // the setting's variable as text
  // Its value at start-up, as the help and README document it where they
  // do (otherwise as the settings table sets it).
  const char* by_default = "";
  const char* line = "";     // a command-file line with another value
  const char* read = "";     // the variable after that line
  bool stored_by_f4 = true;  // F4 writes every setting but action
};
std::ostream& operator<<(std::ostream& out, const SettingRow& row) {
  return out << row.key;
}

const SettingRow kRows[] = {
    {.key = "co1",
     .variable = [] { return Text(co1); },
     .by_default = "7",
     .line = "co1=30",
     .read = "30"},
    {.key = "co2",
     .variable = [] { return Text(co2); },
     .by_default = "112",
     .line = "co2=-7",
     .read = "-7"},
    {.key = "co3",
     .variable = [] { return Text(co3); },
     .by_default = "15",
     .line = "co3=14",
     .read = "14"},
    // Automatic (0) until a screen type is chosen.
    {.key = "scrtype",
     .variable = [] { return Text(g_scrtype); },
     .by_default = "0",
     .line = "scrtype=h",
     .read = "3"},
    // "14 at first".
    {.key = "scrwid",
     .variable = [] { return Text(g_scrwid); },
     .by_default = "14",
     .line = "scrwid=7.25",
     .read = "7.25"},
    // The origin the ScreenType form's help gives.
    {.key = "scrpos",
     .variable = [] { return Text(g_scrpos); },
     .by_default = "-1,-0.75",
     .line = "scrpos=0.5 -2",
     .read = "0.5,-2"},
    {.key = "snow__",
     .variable = [] { return Text(g_screen.snow); },
     .by_default = "0",
     .line = "snow__=y",
     .read = "1"},
    {.key = "bios__",
     .variable = [] { return Text(g_screen.bios); },
     .by_default = "0",
     .line = "bios__=Yes",
     .read = "1"},
    // Empty: the pens keep the palette the display has.
    {.key = "egapal",
     .variable = [] { return std::string(g_egapal); },
     .by_default = "",
     .line = "egapal=\" 1, 2,63\"",
     .read = " 1, 2,63"},
    // Blank for the current directory.
    {.key = "path",
     .variable = [] { return std::string(g_data_path); },
     .by_default = "",
     .line = "path=\"/data/sets/\"",
     .read = "/data/sets/"},
    {.key = "inname",
     .variable = [] { return std::string(g_symbols.input_name); },
     .by_default = "",
     .line = "inname=\"demo\"",
     .read = "DEMO.SYM"},
    {.key = "outname",
     .variable = [] { return std::string(g_symbols.output_name); },
     .by_default = "",
     .line = "outname=\"new.set\"",
     .read = "NEW.SET"},
    // No batch run unless one is asked for; F4 never writes it.
    {.key = "action",
     .variable = [] { return Text(g_action); },
     .by_default = "-1",
     .line = "action=p",
     .read = "1",
     .stored_by_f4 = false},
    // The Alter screen's guides: F4 writes the line only when they are on.
    {.key = "guides",
     .variable = [] { return Text(g_guides); },
     .by_default = "0",
     .line = "guides=y",
     .read = "1"},
};

// The rows other than `row` at their defaults.
void ExpectOtherRowsAtTheirDefaults(const SettingRow& row) {
  for (const SettingRow& other : kRows) {
    if (std::string(other.key) == row.key) continue;
    EXPECT_EQ(other.variable(), other.by_default) << other.key << " after " << row.line;
  }
}

// The machine answers no message: one would end the run, failing the test.
class SettingRowTest : public SettingsTest, public ::testing::WithParamInterface<SettingRow> {
 protected:
  // Reads the row's line as a command file.
  void ReadTheLine() {
    const SettingRow& row = GetParam();
    ASSERT_EQ(ReadCommandFile(CommandFile(std::string(row.line) + "\n").c_str()), 1);
  }
};

TEST_P(SettingRowTest, ACommandFileLineSetsItsVariableAndNoOther) {
  const SettingRow& row = GetParam();
  ExpectMessages(0);
  ASSERT_EQ(row.variable(), row.by_default);
  ReadTheLine();
  EXPECT_EQ(row.variable(), row.read);
  ExpectOtherRowsAtTheirDefaults(row);
}

TEST_P(SettingRowTest, WhatF4WritesReadsBackTheSame) {
  const SettingRow& row = GetParam();
  // F4's form answered: the file named, "Save settings" Yes.
  StartAnsweringMessages(0, "<Enter>y<Enter>");
  ReadTheLine();
  ASSERT_EQ(row.variable(), row.read);
  std::string stored = dir_ + "/F4.CMD";
  std::snprintf(g_store_all.file_name, sizeof g_store_all.file_name, "%s", stored.c_str());
  StoreAllSettings();

  ResetProgramState();
  InstallTestServices();
  ASSERT_NE(row.variable(), row.read);
  ASSERT_EQ(ReadCommandFile(stored.c_str()), 1);
  EXPECT_EQ(row.variable(), row.stored_by_f4 ? row.read : row.by_default) << ReadFile(stored);
  ExpectOtherRowsAtTheirDefaults(row);
}

TEST_P(SettingRowTest, StartUpPutsBackTheDocumentedDefault) {
  const SettingRow& row = GetParam();
  ExpectMessages(0);
  ReadTheLine();
  ASSERT_EQ(row.variable(), row.read);
  ResetProgramState();
  EXPECT_EQ(row.variable(), row.by_default);
}

INSTANTIATE_TEST_SUITE_P(Keys, SettingRowTest, ::testing::ValuesIn(kRows), PrintedCaseName());

// Guides off, F4 writes the command file as it always has: no line for
// them; on, one line after the others.
TEST_F(SettingsTest, FourWritesTheGuidesOnlyWhenTheyAreOn) {
  StartAnsweringMessages(0, "<Enter>y<Enter><Enter>y<Enter>");
  std::string stored = dir_ + "/F4.CMD";
  std::snprintf(g_store_all.file_name, sizeof g_store_all.file_name, "%s", stored.c_str());
  StoreAllSettings();
  std::string off = ReadFile(stored);
  EXPECT_EQ(off.find("guides"), std::string::npos) << off;
  g_guides = 1;
  StoreAllSettings();
  std::string on = ReadFile(stored);
  EXPECT_EQ(on.substr(0, off.size()), off);
  // Padded to the comment column as every line is.
  std::string added = on.substr(off.size());
  EXPECT_EQ(added.rfind("guides=y ", 0), 0u) << added;
  EXPECT_EQ(added.find('\n'), added.size() - 1) << added;
}

TEST(SettingsTableTest, EveryKeyOfTheTableHasItsRow) {
  std::vector<std::string> keys, rows;
  for (const SettingEntry& entry : Settings) keys.push_back(entry.key);
  for (const SettingRow& row : kRows) rows.push_back(row.key);
  std::sort(keys.begin(), keys.end());
  std::sort(rows.begin(), rows.end());
  EXPECT_EQ(keys, rows);
}

}  // namespace
