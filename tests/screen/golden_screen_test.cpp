// The comparison of screens with golden text files that the screen tests of
// every layer use: a changed cell or attribute fails and names its row, the
// screen that differs is left beside the golden file, a missing golden file
// fails, and GLY_UPDATE_GOLDEN=1 writes the golden file.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "pc/host.h"
#include "screen/keyboard.h"
#include "screen/text_screen.h"
#include "tests/support/golden.h"
#include "tests/support/harness.h"

namespace {

namespace fs = std::filesystem;

const std::string kDir = std::string(GLY_TEST_DATA) + "/golden/screens/";

class GoldenScreen : public ::testing::Test {
 protected:
  void SetUp() override {
    // Under GLY_UPDATE_GOLDEN=1 every comparison passes and writes: nothing
    // to check here, and the changed screens must not become goldens.
    const char* update = std::getenv("GLY_UPDATE_GOLDEN");
    if (update && std::string(update) == "1") GTEST_SKIP() << "goldens are being written";
    PcReset(Adapter::Vga);
    ResetTextScreen();
    ResetKeyboard();
    co1 = 10;
    co2 = 112;
    PutText(10, 10, 0x4F, "old");
    ScreenSetUp();  // the screen of main_screen_frame.txt
    // A golden file of this test's own, so that tests running at the same
    // time do not meet in the files they leave.
    scratch_ = std::string("scratch_")
                   .append(::testing::UnitTest::GetInstance()->current_test_info()->name());
  }
  void TearDown() override {
    fs::remove(kDir + scratch_ + ".txt");
    fs::remove(kDir + scratch_ + ".actual");
    ResetTextScreen();
  }
  std::string scratch_;
};

TEST_F(GoldenScreen, TheSameScreenMatches) {
  EXPECT_TRUE(MatchesGoldenScreen("main_screen_frame", DisplayScreen()));
  WriteFile(kDir + scratch_ + ".txt", DisplayScreen());
  EXPECT_TRUE(MatchesGoldenScreen(scratch_, DisplayScreen()));
  EXPECT_FALSE(fs::exists(kDir + scratch_ + ".actual"));
}

TEST_F(GoldenScreen, AChangedCharacterFailsNamingItsRowAndLeavesTheScreenBeside) {
  WriteFile(kDir + scratch_ + ".txt", DisplayScreen());
  PutText(7, 40, 10, "x");
  std::string screen = DisplayScreen();
  ::testing::AssertionResult result = MatchesGoldenScreen(scratch_, screen);
  EXPECT_FALSE(result);
  std::string message = result.message();
  EXPECT_NE(message.find("text row 7:"), std::string::npos) << message;
  EXPECT_EQ(message.find("attribute row"), std::string::npos) << message;
  EXPECT_NE(message.find(kDir + scratch_ + ".actual"), std::string::npos) << message;
  EXPECT_EQ(ReadFile(kDir + scratch_ + ".actual"), screen);
}

TEST_F(GoldenScreen, AChangedAttributeFailsNamingItsRow) {
  WriteFile(kDir + scratch_ + ".txt", DisplayScreen());
  SetCellAttrs(12, 3, 0x1F, 1);
  ::testing::AssertionResult result = MatchesGoldenScreen(scratch_, DisplayScreen());
  EXPECT_FALSE(result);
  std::string message = result.message();
  EXPECT_NE(message.find("attribute row 12:"), std::string::npos) << message;
  EXPECT_EQ(message.find("text row"), std::string::npos) << message;
}

TEST_F(GoldenScreen, AMissingGoldenOrScreenFails) {
  std::string screen = DisplayScreen();
  EXPECT_FALSE(MatchesGoldenScreen(scratch_, screen)) << "no golden file";
  EXPECT_EQ(ReadFile(kDir + scratch_ + ".actual"), screen);
  EXPECT_FALSE(MatchesGoldenScreen("main_screen_frame", SnapshotScreen("")))
      << "a snapshot that was never written";
  EXPECT_FALSE(MatchesGoldenScreen("../main_screen_frame", screen)) << "a name, not a path";
}

TEST_F(GoldenScreen, UpdatingWritesTheGoldenFile) {
  std::string screen = DisplayScreen();
  setenv("GLY_UPDATE_GOLDEN", "1", 1);
  EXPECT_TRUE(MatchesGoldenScreen(scratch_, screen));
  unsetenv("GLY_UPDATE_GOLDEN");
  EXPECT_EQ(ReadFile(kDir + scratch_ + ".txt"), screen);
  PutText(7, 40, 10, "x");
  EXPECT_FALSE(MatchesGoldenScreen(scratch_, DisplayScreen())) << "updating is over";
}

TEST_F(GoldenScreen, TheScreenOfASnapshotIsAllButItsFirstLine) {
  EXPECT_EQ(SnapshotScreen("mode 03 cursor 0,0 shape hidden beeps 0\nrow\nattributes\n07\n"),
            "row\nattributes\n07\n");
  EXPECT_EQ(SnapshotScreen(""), "");
}

}  // namespace
