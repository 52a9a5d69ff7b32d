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

#include "tests/app/program_fixture.h"

namespace {

TEST_F(Program, MainScreenWithBannerCellByCell) {
  Result r = Run("<Snap:main><Esc><Enter>", "");
  ASSERT_EQ(r.code, 0) << r.err;
  std::string snap = Snap("main");
  EXPECT_EQ(Lines(snap)[0], "mode 03 cursor 0,0 shape hidden beeps 0");
  EXPECT_TRUE(MatchesGoldenScreen("main_screen_banner", SnapshotScreen(snap)));
}

// Enter alone is enough because the answer is preset to yes. The header shows the cursor visible
// in the answer field, where the main screen hides it.
TEST_F(Program, EscAsksToExitPresetToYesAndEnterEnds) {
  Result r = Run("<Esc><Snap:ask><Enter>", "");
  EXPECT_EQ(r.code, 0);
  EXPECT_EQ(r.out, "Normal Termination");
  std::string snap = Snap("ask");
  EXPECT_EQ(Lines(snap)[0], "mode 03 cursor 5,17 shape 0607 beeps 0");
  EXPECT_TRUE(MatchesGoldenScreen("exit_question", SnapshotScreen(snap)));
}

// Two steps right take the bar off Input first, so its return there is a real change. The banner
// has given way to the empty panel.
TEST_F(Program, DecliningTheExitGoesBackToTheBarOnInput) {
  Result r = Run("<Right><Right><Esc>n<Enter><Snap:back><Esc><Enter>", "");
  EXPECT_EQ(r.code, 0);
  EXPECT_EQ(r.out, "Normal Termination");
  EXPECT_TRUE(MatchesGoldenScreen("main_screen_empty_panel", SnapshotScreen(Snap("back"))));
}

// F3 must not count as a yes: the run would end there and the later snapshot would never be
// written.
TEST_F(Program, F3InTheExitQuestionClosesItAndRedrawsTheMainScreenWithThePanel) {
  Result r = Run("<Right><Esc><F3><Snap:main><Esc><Enter>", "");
  EXPECT_EQ(r.code, 0);
  EXPECT_EQ(r.out, "Normal Termination");
  EXPECT_TRUE(MatchesGoldenScreen("main_screen_empty_panel", SnapshotScreen(Snap("main"))));
}

// Each screen must take exactly the keys meant for it, or the rest of the script shifts. View
// closes on "x"; F5 needs one Esc before the listing is up and another to leave it. The last
// checks prove that text mode 03 and the banner return after View's graphics mode.
TEST_F(Program, HotKeysOpenTheirScreensAndGiveTheMainScreenBack) {
  Result r =
      Run("<F1><Snap:help><Esc><F2><Snap:view>x<F4><Snap:store><Esc><F5><Esc><Snap:dir><Esc>"
          "<Snap:main><Esc><Enter>",
          "");
  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(Lines(Snap("help"))[1].rfind("[Help System]", 0), 0u);
  EXPECT_EQ(Lines(Snap("view"))[0].rfind("mode 12 ", 0), 0u) << "VGA graphics for View";
  EXPECT_NE(Snap("store").find("Command file [.CMD]:"), std::string::npos);
  EXPECT_NE(Snap("dir").find("Directory of "), std::string::npos);
  EXPECT_TRUE(MatchesGoldenScreen("main_screen_banner", SnapshotScreen(Snap("main"))));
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
  EXPECT_TRUE(MatchesGoldenScreen("main_screen_banner_monochrome", SnapshotScreen(snap)));
}

// The command file is read before the arguments, which is why /cmd=x is looked for as sets/X.CMD,
// with the path put in front and the name in upper case.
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

// The whole text is 186 characters, more than two rows of 80 columns, so a message cut to a row or
// a short buffer would fail.
TEST_F(Program, ALongFatalTextIsPrintedWhole) {
  std::string arg = "/" + std::string(150, 'z') + "=1";
  Result r = Run("", arg);
  EXPECT_EQ(r.code, 1);
  EXPECT_EQ(r.out, "Fatal error - Invalid argument - " + arg);
}

TEST_F(Program, CommandFileErrorsNameTheLine) {
  WriteFile(bin_ / "glymorph.cmd", "! settings\nco1=9\n\nco2 112\n");
  Result r = Run("", "");
  EXPECT_EQ(r.code, 1);
  std::string cmd = (bin_ / "GLYMORPH.CMD").string();
  // The message gives the whole path in upper case, including the random part of the scratch
  // directory's name. The cast to unsigned char is needed because toupper is undefined for
  // negative values.
  for (char& ch : cmd) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
  EXPECT_EQ(r.out, "Fatal error - Missing '=' in " + cmd + ": line 4");
}

// Later sources win setting by setting: co1 goes from 9 to 11, co2 from 113 to 116, and co3 keeps
// 12 because nothing later names it. The path from the first file must already hold when /cmd=more
// is looked up.
TEST_F(Program, SettingsComeFromTheProgramsCommandFileThenCmdFilesThenTheCommandLine) {
  fs::create_directory(dir_ / "sets");
  // The default command file beside the program, found whatever its case.
  WriteFile(bin_ / "glymorph.cmd", "co1=9\nco3=12\npath=\"sets/\"\n");
  WriteFile(dir_ / "sets" / "more.cmd", "co1=11\nco2=113\n");
  Result r = Run("<Snap:main><Esc><Enter>", "/cmd=more -CO2=116");
  ASSERT_EQ(r.code, 0) << r.out << r.err;
  EXPECT_TRUE(MatchesGoldenScreen("main_screen_banner_co1_11_co2_116_co3_12",
                                  SnapshotScreen(Snap("main"))));
}

// The file begins with SIM instead of SYM. In an interactive run this is a message that Enter
// dismisses, and the program still ends normally; the same kind of failure is fatal in a batch
// run.
TEST_F(Program, SetNamedOnTheCommandLineIsLoadedAndItsErrorsShown) {
  WriteFile(dir_ / "DEMO.SYM", "SIM");
  Result r = Run("<Snap:error><Enter><Esc><Enter>", "/inname=demo");
  ASSERT_EQ(r.code, 0) << r.out << r.err;
  std::vector<std::string> lines = Lines(Snap("error"));
  ASSERT_GE(lines.size(), 26u);
  EXPECT_EQ(lines[1 + 22].rfind("\u2551 ERROR - DEMO.SYM is not a valid symbol file", 0), 0u)
      << lines[1 + 22];
}

// None of the three sets exists, so the name in the error shows which one was loaded as the input.
TEST_F(Program, FirstSetIsTheInputAndTheLastTheOutput) {
  Result r = Run("<Snap:error><Enter><Esc><Enter>", "one two three");
  ASSERT_EQ(r.code, 0) << r.out << r.err;
  std::vector<std::string> lines = Lines(Snap("error"));
  ASSERT_GE(lines.size(), 26u);
  EXPECT_NE(lines[1 + 22].find("ERROR - Unable to open ONE.SYM"), std::string::npos)
      << lines[1 + 22];
}

}  // namespace
