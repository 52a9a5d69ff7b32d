// The program run as a process through the headless presenter, and expected
// screens built from the layout rules, for the whole-program tests.
#pragma once

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "tests/support/harness.h"

namespace fs = std::filesystem;

struct Result {
  int code;
  std::string out, err;
};

// Expected screens are built from the layout rules: 25 rows of characters
// and of attributes, changed piece by piece.
// Stand-ins for the double frame's characters in expected screens.
constexpr char kTopLeft = 1, kTopRight = 2, kBottomRight = 3, kBottomLeft = 4, kLine = 5, kSide = 6;

struct Screen {
  Screen() : chars(25, std::string(80, ' ')), attrs(25, std::vector<int>(80, 7)) {}
  void Put(int row, int col, const std::string& text, int attr) {
    for (size_t i = 0; i < text.size(); ++i) Cell(row, col + static_cast<int>(i), text[i], attr);
  }
  void Fill(int row, int col, int count, char ch, int attr) {
    for (int i = 0; i < count; ++i) Cell(row, col + i, ch, attr);
  }
  void Cell(int row, int col, char ch, int attr) {
    chars[row][col] = ch;
    attrs[row][col] = attr;
  }
  void Box(int top, int left, int bottom, int right, int attr) {
    Cell(top, left, kTopLeft, attr);
    Cell(top, right, kTopRight, attr);
    Cell(bottom, right, kBottomRight, attr);
    Cell(bottom, left, kBottomLeft, attr);
    for (int c = left + 1; c < right; ++c) Cell(top, c, kLine, attr), Cell(bottom, c, kLine, attr);
    for (int r = top + 1; r < bottom; ++r) Cell(r, left, kSide, attr), Cell(r, right, kSide, attr);
  }
  // The snapshot body: the placeholders of the double frame become its
  // box-drawing characters.
  std::string Body() const {
    std::string text;
    for (const std::string& row : chars) {
      for (char ch : row) {
        switch (ch) {
          case kTopLeft:
            text += "\u2554";
            break;
          case kTopRight:
            text += "\u2557";
            break;
          case kBottomRight:
            text += "\u255D";
            break;
          case kBottomLeft:
            text += "\u255A";
            break;
          case kLine:
            text += "\u2550";
            break;
          case kSide:
            text += "\u2551";
            break;
          case 127:
            text += "\u2302";
            break;
          default:
            text += ch;
        }
      }
      text += '\n';
    }
    text += "attributes\n";
    static const char kHex[] = "0123456789ABCDEF";
    for (const std::vector<int>& row : attrs) {
      for (int attr : row) text += kHex[attr >> 4], text += kHex[attr & 15];
      text += '\n';
    }
    return text;
  }
  std::vector<std::string> chars;
  std::vector<std::vector<int>> attrs;
};

constexpr int kCo1 = 10, kCo2 = 112, kCo3 = 15;

// The empty main screen with the bar's pointer on Input, and the banner.
inline Screen MainScreen(int co1 = kCo1, int co2 = kCo2, int co3 = kCo3) {
  Screen s;
  for (int row = 0; row < 24; ++row) s.Fill(row, 0, 80, ' ', co1);
  s.Fill(2, 0, 80, kLine, co1);
  s.Fill(24, 0, 80, ' ', co2);
  s.Put(24, 0, "F1=Help F2=View F3=Main F4=StoreAll F5=Directory Esc=Backup Arrows=Move pointer",
        co2);
  s.Put(0, 0, "[GLYMORPH]", co3);
  const char* names[] = {"Input", "Alter", "Copy",     "Delete", "Xtract",
                         "Save",  "View",  "Optimize", "Environ"};
  const int columns[] = {0, 6, 12, 17, 24, 31, 36, 41, 50};
  for (int i = 0; i < 9; ++i) s.Put(0, 12 + columns[i], names[i], co1);
  s.Fill(1, 0, 80, ' ', co3);
  s.Put(1, 0, "Specify a symbol set to input", co3);
  s.Put(0, 12, "Input", co2);
  return s;
}

// The bar's pointer on main menu item `item`, with its help line.
inline void PointerOn(Screen& s, int item, int co1 = kCo1, int co2 = kCo2, int co3 = kCo3) {
  const char* names[] = {"Input", "Alter", "Copy",     "Delete", "Xtract",
                         "Save",  "View",  "Optimize", "Environ"};
  const char* helps[] = {"Specify a symbol set to input",
                         "Specify a symbol to alter or create",
                         "Copy one symbol to another",
                         "Delete a symbol",
                         "Extract a symbol from another symbol set",
                         "Save the symbol set",
                         "View all symbols",
                         "Optimize a character.  Link chains together for plotter optimization.",
                         "Specify data path, screen type, screen colors"};
  const int columns[] = {0, 6, 12, 17, 24, 31, 36, 41, 50};
  for (int i = 0; i < 9; ++i) s.Put(0, 12 + columns[i], names[i], co1);
  s.Fill(1, 0, 80, ' ', co3);
  s.Put(1, 0, helps[item], co3);
  s.Put(0, 12 + columns[item], names[item], co2);
}

inline void AddBanner(Screen& s, int co1 = kCo1, int co3 = kCo3) {
  s.Box(9, 19, 15, 61, co1);
  s.Put(11, 28, "GLYMORPH   Version 4.05", co3);
  s.Put(13, 21, "Symbol set editor for screens & plotters", co3);
}

inline std::string Body(const std::string& snapshot) {
  size_t end = snapshot.find('\n');
  return end == std::string::npos ? "" : snapshot.substr(end + 1);
}

// The status panel under the bar: names, the count and the grid of codes with
// the record counts of the defined symbols.
inline void AddStatusPanel(Screen& s, const std::string& in, const std::string& out,
                           const std::map<int, int>& counts, int co1 = kCo1, int co3 = kCo3) {
  for (int row = 3; row <= 23; ++row) s.Fill(row, 0, 80, ' ', co1);
  s.Put(3, 9, "Input symbol set: ", co1);
  s.Put(3, 27, in, co3);
  s.Put(4, 0, "Number of Current Symbols: ", co1);
  s.Put(4, 27, std::to_string(counts.size()), co3);
  s.Put(5, 8, "Output symbol set: ", co1);
  s.Put(5, 27, out, co3);
  for (int code = 32; code <= 127; ++code) {
    char label[8];
    std::snprintf(label, sizeof label, "%3d %c", code, code);
    int row = 7 + (code - 32) % 16, col = 13 * ((code - 32) / 16);
    s.Put(row, col, label, co1);
    auto it = counts.find(code);
    if (it == counts.end()) continue;
    std::snprintf(label, sizeof label, "%3d", it->second);
    s.Put(row, col + 6, label, co3);
  }
}

// Compares whole screens; on a difference both are written out, so that a
// diff shows the cells that differ.
inline void ExpectScreen(const std::string& actual, const std::string& expected) {
  EXPECT_TRUE(actual == expected) << "screens differ";
  if (actual == expected) return;
  const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
  fs::path out = fs::temp_directory_path() / "gly-failures";
  fs::create_directories(out);
  std::string base = (out / (std::string(test->test_suite_name()) + "." + test->name())).string();
  WriteFile(base + ".actual", actual);
  WriteFile(base + ".expected", expected);
  ADD_FAILURE() << "see " << base << ".actual and .expected";
}

class Program : public ::testing::Test {
 protected:
  void SetUp() override {
    char templ[] = "/tmp/gly-program-XXXXXX";
    ASSERT_NE(mkdtemp(templ), nullptr);
    dir_ = templ;
    // A copy of the program, so that its own command file can lie beside it.
    bin_ = dir_ / "bin";
    fs::create_directory(bin_);
    fs::copy_file(GLY_PROGRAM, bin_ / "glymorph");
    fs::permissions(bin_ / "glymorph", fs::perms::owner_all);
    // Its help library goes with it, as an installation puts it beside it.
    fs::path help = fs::path(GLY_PROGRAM).parent_path() / "GLYMORPH.HLB";
    if (fs::exists(help)) fs::copy_file(help, bin_ / "GLYMORPH.HLB");
  }
  void TearDown() override { fs::remove_all(dir_); }

  Result Run(const std::string& keys, const std::string& args, const std::string& adapter = "vga") {
    WriteFile(dir_ / "t.keys", keys);
    std::string command = "cd " + dir_.string() + " && " + (bin_ / "glymorph").string() +
                          " --screen=none --adapter=" + adapter + " --keys=t.keys " + args +
                          " >out.txt 2>err.txt";
    int status = std::system(command.c_str());
    return Result{WIFEXITED(status) ? WEXITSTATUS(status) : -1, ReadFile(dir_ / "out.txt"),
                  ReadFile(dir_ / "err.txt")};
  }
  std::string Snap(const std::string& name) { return ReadFile(dir_ / (name + ".txt")); }

  fs::path dir_, bin_;
};
