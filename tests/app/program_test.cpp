// The program as a whole, run as a process through the headless presenter:
// the main screen, the exit question, the command line and its errors.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/harness.h"

namespace fs = std::filesystem;

namespace {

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
Screen MainScreen(int co1 = kCo1, int co2 = kCo2, int co3 = kCo3) {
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

void AddBanner(Screen& s, int co1 = kCo1, int co3 = kCo3) {
  s.Box(9, 19, 15, 61, co1);
  s.Put(11, 28, "GLYMORPH   Version 4.05", co3);
  s.Put(13, 21, "Symbol set editor for screens & plotters", co3);
}

std::string Body(const std::string& snapshot) {
  size_t end = snapshot.find('\n');
  return end == std::string::npos ? "" : snapshot.substr(end + 1);
}

// Compares whole screens; on a difference both are written out, so that a
// diff shows the cells that differ.
void ExpectScreen(const std::string& actual, const std::string& expected) {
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

TEST_F(Program, MainScreenWithBannerCellByCell) {
  Result r = Run("<Snap:main><Esc><Enter>", "");
  ASSERT_EQ(r.code, 0) << r.err;
  std::string snap = Snap("main");
  EXPECT_EQ(Lines(snap)[0], "mode 03 cursor 0,0 shape hidden beeps 0");
  Screen expected = MainScreen();
  AddBanner(expected);
  ExpectScreen(Body(snap), expected.Body());
}

TEST_F(Program, EscAsksToExitPresetToYesAndEnterEnds) {
  Result r = Run("<Esc><Snap:ask><Enter>", "");
  EXPECT_EQ(r.code, 0);
  EXPECT_EQ(r.out, "Normal Termination");
  std::string snap = Snap("ask");
  EXPECT_EQ(Lines(snap)[0], "mode 03 cursor 5,17 shape 0607 beeps 0");
  Screen expected = MainScreen();
  AddBanner(expected);
  for (int row = 4; row <= 6; ++row) expected.Fill(row, 0, 23, ' ', kCo3);
  expected.Box(4, 0, 6, 22, kCo3);
  expected.Put(5, 2, "Exit GLYMORPH?", kCo1);
  expected.Put(5, 17, "Yes ", kCo2);
  ExpectScreen(Body(snap), expected.Body());
}

TEST_F(Program, DecliningTheExitGoesBackToTheBarOnInput) {
  Result r = Run("<Right><Right><Esc>n<Enter><Snap:back><Esc><Enter>", "");
  EXPECT_EQ(r.code, 0);
  EXPECT_EQ(r.out, "Normal Termination");
  Screen expected = MainScreen();
  AddBanner(expected);
  ExpectScreen(Body(Snap("back")), expected.Body());
}

TEST_F(Program, F3InTheExitQuestionClosesItAndRedrawsTheMainScreenWithoutBanner) {
  Result r = Run("<Right><Esc><F3><Snap:main><Esc><Enter>", "");
  EXPECT_EQ(r.code, 0);
  EXPECT_EQ(r.out, "Normal Termination");
  ExpectScreen(Body(Snap("main")), MainScreen().Body());
}

TEST_F(Program, HotKeysWithoutTheirScreensAreTakenAndNothingHappens) {
  Result r = Run("<F1><F2><F4><F5><Snap:main><Esc><Enter>", "");
  EXPECT_EQ(r.code, 0);
  Screen expected = MainScreen();
  AddBanner(expected);
  ExpectScreen(Body(Snap("main")), expected.Body());
  EXPECT_EQ(Lines(Snap("main"))[0], "mode 03 cursor 0,0 shape hidden beeps 0");
}

TEST_F(Program, UsedUpKeysEndTheRunWithCode3) {
  Result r = Run("", "");
  EXPECT_EQ(r.code, 3);
  EXPECT_EQ(r.err, "keys exhausted\n");
}

TEST_F(Program, MonochromeAdapterUsesMonochromeColours) {
  Result r = Run("<Snap:main><Esc><Enter>", "", "hercules");
  ASSERT_EQ(r.code, 0) << r.err;
  std::string snap = Snap("main");
  EXPECT_EQ(Lines(snap)[0], "mode 07 cursor 0,0 shape hidden beeps 0");
  Screen expected = MainScreen(7, kCo2, kCo3);
  AddBanner(expected, 7, kCo3);
  ExpectScreen(Body(snap), expected.Body());
}

TEST_F(Program, StartUpErrorsAreFatal) {
  fs::create_directory(dir_ / "sets");
  WriteFile(bin_ / "GLYMORPH.CMD", "path=\"sets/\"\n");
  struct Case {
    const char* args;
    const char* out;
  };
  const Case cases[] = {
      {"/co1", "Fatal error - Missing '=' in /co1"},
      {"/colour=3", "Fatal error - Invalid argument - /colour=3"},
      {"-co1=x", "Fatal error - Invalid argument: -co1=x. Invalid value"},
      {"/scrwid=0", "Fatal error - Invalid argument: /scrwid=0. Value must be > 0"},
      {"/cmd=x", "Fatal error - Unable to open sets/X.CMD"},
  };
  for (const Case& c : cases) {
    Result r = Run("", c.args);
    EXPECT_EQ(r.code, 1) << c.args;
    EXPECT_EQ(r.out, c.out) << c.args;
  }
}

TEST_F(Program, CommandFileErrorsNameTheLine) {
  WriteFile(bin_ / "glymorph.cmd", "! settings\nco1=9\n\nco2 112\n");
  Result r = Run("", "");
  EXPECT_EQ(r.code, 1);
  std::string cmd = (bin_ / "GLYMORPH.CMD").string();
  for (char& ch : cmd) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
  EXPECT_EQ(r.out, "Fatal error - Missing '=' in " + cmd + ": line 4");
}

TEST_F(Program, SettingsComeFromTheProgramsCommandFileThenCmdFilesThenTheCommandLine) {
  fs::create_directory(dir_ / "sets");
  // The default command file beside the program, found whatever its case.
  WriteFile(bin_ / "glymorph.cmd", "co1=9\nco3=12\npath=\"sets/\"\n");
  WriteFile(dir_ / "sets" / "more.cmd", "co1=11\nco2=113\n");
  Result r = Run("<Snap:main><Esc><Enter>", "/cmd=more -CO2=116");
  ASSERT_EQ(r.code, 0) << r.out << r.err;
  Screen expected = MainScreen(11, 116, 12);
  AddBanner(expected, 11, 12);
  ExpectScreen(Body(Snap("main")), expected.Body());
}

TEST_F(Program, SetNamedOnTheCommandLineIsLoadedAndItsErrorsShown) {
  WriteFile(dir_ / "DEMO.SYM", "SIM");
  Result r = Run("<Snap:error><Enter><Esc><Enter>", "/inname=demo");
  ASSERT_EQ(r.code, 0) << r.out << r.err;
  std::vector<std::string> lines = Lines(Snap("error"));
  ASSERT_GE(lines.size(), 26u);
  EXPECT_EQ(lines[1 + 22].rfind("\u2551 ERROR - DEMO.SYM is not a valid symbol file", 0), 0u)
      << lines[1 + 22];
}

TEST_F(Program, FirstSetIsTheInputAndTheLastTheOutput) {
  Result r = Run("<Snap:error><Enter><Esc><Enter>", "one two three");
  ASSERT_EQ(r.code, 0) << r.out << r.err;
  std::vector<std::string> lines = Lines(Snap("error"));
  ASSERT_GE(lines.size(), 26u);
  EXPECT_NE(lines[1 + 22].find("ERROR - Unable to open ONE.SYM"), std::string::npos)
      << lines[1 + 22];
}

}  // namespace
