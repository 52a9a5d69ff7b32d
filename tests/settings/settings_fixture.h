// The settings tests' fixture: defaults restored, a scratch directory for
// command files, and every setting's value as text.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/program_state.h"
#include "settings/settings.h"
#include "tests/symset/message_capture.h"

// The index of the entry with `key`; -1 when there is none.
inline int SettingIndex(const std::string& key) {
  for (int k = 0; k < kSettingCount; ++k) {
    if (key == Settings[k].key) return k;
  }
  return -1;
}

// The value of a setting as text: integers and option indexes "%d", reals
// "%g", pairs "%g,%g", texts as they are.
inline std::string SettingValue(const std::string& key) {
  int index = SettingIndex(key);
  if (index < 0) return "<no such key>";
  const SettingEntry& entry = Settings[index];
  char text[64];
  switch (entry.type[0]) {
    case 'i':
    case 'c':
      std::snprintf(text, sizeof text, "%d", *static_cast<int16_t*>(entry.variable));
      return text;
    case 'd':
      std::snprintf(text, sizeof text, "%g", *static_cast<double*>(entry.variable));
      return text;
    case 'D': {
      const auto* pair = static_cast<const double*>(entry.variable);
      std::snprintf(text, sizeof text, "%g,%g", pair[0], pair[1]);
      return text;
    }
    default:
      return static_cast<const char*>(entry.variable);
  }
}

class SettingsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/gly_settings_XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir_ = pattern;
    ResetProgramState();
  }
  void TearDown() override {
    StopHarness();
    ResetProgramState();
    std::error_code ignored;
    std::filesystem::remove_all(dir_, ignored);
  }

  void ExpectMessages(int count) {
    expected_ = count;
    StartAnsweringMessages(count);
  }
  std::vector<std::string> Messages() const { return AnsweredMessages(expected_); }

  // Writes `text` as the command file NAME and returns its path.
  std::string CommandFile(const std::string& text, const std::string& name = "TEST.CMD") const {
    std::string path = dir_ + "/" + name;
    std::ofstream(path, std::ios::binary) << text;
    return path;
  }

  // The machine, without a user, for a run that is to end in FATAL.
  static void PrepareFatal() {
    PcReset(Adapter::Vga);
    ResetTextScreen();
    ResetUi();
    InstallTestServices();
  }

  std::string dir_;
  int expected_ = 0;
};
