// What the user-interface tests share: the machine with a key script and the
// screen state of a colour start-up, the rows of a snapshot, and the standard
// output of a run that ends in FATAL.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "pc/dos.h"
#include "pc/host.h"
#include "screen/keyboard.h"
#include "screen/text_screen.h"
#include "tests/support/golden.h"
#include "tests/support/harness.h"
#include "tests/support/test_services.h"
#include "ui/ui.h"

// The colour roles of a colour start-up; distinct, so that a wrong role shows.
constexpr int kCo1 = 10;
constexpr int kCo2 = 112;
constexpr int kCo3 = 15;

class UiTest : public ::testing::Test {
 protected:
  void Start(const std::string& keys, Adapter adapter = Adapter::Vga) {
    StartTyping(keys, adapter);
    co1 = kCo1;
    co2 = kCo2;
    co3 = kCo3;
  }
  void TearDown() override {
    HeapSetLimit(0);
    StopHarness();
  }
};

// Row `row` of snapshot `name` (UTF-8, 80 characters), or "" when absent.
inline std::string SnapRow(const std::string& name, int row) {
  std::istringstream text(ReadSnapshot(name));
  std::string line;
  for (int i = 0; i <= row + 1 && std::getline(text, line); ++i) {
    if (i == row + 1) return line;
  }
  return "";
}

// The first line of a snapshot: mode, cursor, shape and beeps.
inline std::string SnapHeader(const std::string& name) {
  return SnapRow(name, -1);
}

// The attribute hex digits of row `row` of snapshot `name` (160 digits).
inline std::string SnapAttrs(const std::string& name, int row) {
  std::istringstream text(ReadSnapshot(name));
  std::string line;
  while (std::getline(text, line) && line != "attributes") {
  }
  for (int i = 0; i <= row && std::getline(text, line); ++i) {
    if (i == row) return line;
  }
  return "";
}

// A text row of the message window: frame, one blank, the text, blanks,
// frame (as a snapshot shows it).
inline std::string MessageRow(const std::string& inside) {
  return "║ " + inside + std::string(inside.size() < 77 ? 77 - inside.size() : 0, ' ') + "║";
}

inline std::string Repeat(const std::string& text, int count) {
  std::string out;
  for (int i = 0; i < count; ++i) out += text;
  return out;
}

// Two hex digits of an attribute, as the snapshots and ScreenAttrs write it.
inline std::string Hex(int attr) {
  char text[3];
  std::snprintf(text, sizeof text, "%02X", attr & 0xFF);
  return text;
}

// Where a run that ends through FATAL leaves its standard output.
inline std::string StdoutPath() {
  return HarnessDir() + "/stdout.txt";
}

// Sends standard output to StdoutPath(); for the child of a death test.
inline void CaptureStdout() {
  std::fflush(stdout);
  if (!std::freopen(StdoutPath().c_str(), "w", stdout)) std::abort();
}

inline std::string CapturedStdout() {
  std::ifstream file(StdoutPath(), std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}
