// The menu bar: layout, pointer movement, letter jumps, refused keys.
#include <string>

#include "tests/ui/ui_test_support.h"

namespace {

// Runs MENUBAR over tables of items with a scripted keyboard and checks the chosen index, the text
// and the colours. Start has to come first, because it loads the keys and sets the colour roles
// that the checks compare with. MENUBAR then uses up the script: a Snap token records the screen
// while the bar still waits, and ScreenText and CellAttr read what is left once it has returned.
const MenuItem kMainMenu[] = {
    {0, "Input", "Specify a symbol set to input"},
    {6, "Alter", "Specify a symbol to alter or create"},
    {12, "Copy", "Copy one symbol to another"},
    {17, "Delete", "Delete a symbol"},
    {24, "Xtract", "Extract a symbol from another symbol set"},
    {31, "Save", "Save the symbol set"},
    {36, "View", "View all symbols"},
    {41, "Optimize", "Optimize a character.  Link chains together for plotter optimization."},
    {50, "Environ", "Specify data path, screen type, screen colors"},
};
constexpr int kMainCount = 9;
// Item offsets count from here: View has offset 36, so its name begins in screen column 48.
constexpr int kMainStart = 12;  // "[GLYMORPH]" and two blanks

const MenuItem kHelpMenu[] = {
    {0, "Help", "How to use the HELP system"},
    {5, "Keys", "Help on special keys"},
    {10, "Menus", "Help on the menu system"},
    {16, "Symbols", "Help on specifying symbol sets"},
    {24, "CmdLine", "Help on command line options"},
    {32, "Viewing", "Help on options in effect while viewing a symbol"},
    {40, "Prev", "View previous help screen"},
    {45, "Next", "View next help screen"},
};

class MenuBarTest : public UiTest {};

// The text may have at most 80 characters; a longer one would make the unsigned subtraction wrap
// and the string constructor throw.
std::string Padded(const std::string& text) {
  return text + std::string(80 - text.size(), ' ');
}

// The attribute digits of `count` cells from `col` of a snapshot row.
std::string Attrs(const std::string& snap, int row, int col, int count) {
  // An attribute takes two hex digits, so 5 cells from column 12 are the 10 digits from position
  // 24.
  return SnapAttrs(snap, row).substr(static_cast<size_t>(col) * 2, static_cast<size_t>(count) * 2);
}

TEST_F(MenuBarTest, LayoutTitleNamesAndThePointer) {
  Start("<Snap:bar><Enter>");
  EXPECT_EQ(MENUBAR(kMainMenu, 0, kMainCount, "GLYMORPH"), 0);
  EXPECT_EQ(SnapRow("bar", 0),
            Padded("[GLYMORPH]  Input Alter Copy Delete Xtract Save View Optimize Environ"));
  EXPECT_EQ(SnapRow("bar", 1), Padded("Specify a symbol set to input"));
  EXPECT_EQ(Attrs("bar", 0, 0, 10), Repeat(Hex(kCo3), 10));
  EXPECT_EQ(Attrs("bar", 0, 10, 2), Repeat(Hex(kCo1), 2));
  EXPECT_EQ(Attrs("bar", 0, kMainStart, 5), Repeat(Hex(kCo2), 5)) << "the pointer";
  // The pointer ends before column 17, which leaves 80 - 17 = 63 cells: the other names, the gaps
  // and the blank tail.
  EXPECT_EQ(Attrs("bar", 0, kMainStart + 5, 63), Repeat(Hex(kCo1), 63));
  EXPECT_EQ(SnapAttrs("bar", 1), Repeat(Hex(kCo3), 80));
  EXPECT_NE(SnapHeader("bar").find("shape hidden"), std::string::npos);
}

TEST_F(MenuBarTest, TitleMovesTheItemsAndNoTitleStartsThemAtZero) {
  // "[Environ]" and two blanks take 11 columns, so ScreenType at offset 9 lands in column 20. An
  // empty title drops the brackets and the blanks too, and offset 0 is then column 0.
  const MenuItem environ[] = {
      {0, "DataPath", "Specify path for input & output"},
      {9, "ScreenType", "Set the type of screen, snow, BIOS, and scaling parameters"},
      {20, "MenuColor", "Specify colors used in menus"},
      {30, "ViewColor", "Specify colors used while viewing plots"},
  };
  // One Enter for each of the two calls.
  Start("<Enter><Enter>");
  EXPECT_EQ(MENUBAR(environ, 1, 4, "Environ"), 1);
  EXPECT_EQ(ScreenText(0, 0, 22), "[Environ]  DataPath Sc");
  EXPECT_EQ(CellAttr(0, 20), kCo2) << "ScreenType is under the pointer";
  EXPECT_EQ(MENUBAR(environ, 0, 4, ""), 0);
  EXPECT_EQ(ScreenText(0, 0, 20), "DataPath ScreenType ");
  EXPECT_EQ(CellAttr(0, 0), kCo2);
}

TEST_F(MenuBarTest, ArrowsWrapAroundBothEnds) {
  // From item 0 the keys lead to 8, 0, 8, 0 and 1. A bar that stopped at its ends would finish on
  // 2 instead.
  Start("<Left><Snap:left><Right><Snap:right><Up><Down><Down><Enter>");
  EXPECT_EQ(MENUBAR(kMainMenu, 0, kMainCount, "GLYMORPH"), 1);
  EXPECT_EQ(SnapRow("left", 1), Padded("Specify data path, screen type, screen colors"));
  EXPECT_EQ(Attrs("left", 0, kMainStart + 50, 7), Repeat(Hex(kCo2), 7));
  EXPECT_EQ(Attrs("left", 0, kMainStart, 5), Repeat(Hex(kCo1), 5)) << "Input is plain again";
  EXPECT_EQ(SnapRow("right", 1), Padded("Specify a symbol set to input"));
  EXPECT_EQ(Attrs("right", 0, kMainStart + 50, 7), Repeat(Hex(kCo1), 7));
  EXPECT_EQ(Attrs("right", 0, kMainStart, 5), Repeat(Hex(kCo2), 5));
}

TEST_F(MenuBarTest, LetterChoosesAtOnceInEitherCase) {
  // The script has no Enter, so the letter alone must end the call.
  for (const char* key : {"v", "V"}) {
    Start(key);
    EXPECT_EQ(MENUBAR(kMainMenu, 0, kMainCount, "GLYMORPH"), 6) << key;
    EXPECT_EQ(ScreenText(1, 0, 80), Padded("View all symbols")) << key;
    EXPECT_EQ(CellAttr(0, kMainStart + 36), kCo2) << key;
    EXPECT_EQ(CellAttr(0, kMainStart), kCo1) << key;
    EXPECT_EQ(SpeakerBeeps(), 0);
  }
}

TEST_F(MenuBarTest, LetterSearchStartsAfterThePointerAndTriesItLast) {
  // Alpha and Apple share a letter: from Alpha "a" goes on to Apple, and from Apple it wraps round
  // to Alpha.
  const MenuItem items[] = {{0, "Alpha", "1"}, {6, "Beta", "2"}, {11, "Apple", "3"}};
  struct Case {
    const MenuItem* items;
    int count;
    int current;
    const char* key;
    int chosen;
  };
  const Case cases[] = {
      {kHelpMenu, 8, 3, "s", 3},  // the only S: the pointer's own item
      {kHelpMenu, 8, 3, "N", 7}, {items, 3, 0, "a", 2},
      {items, 3, 2, "a", 0},     {items, 3, 1, "A", 2},
  };
  for (const Case& c : cases) {
    Start(c.key);
    EXPECT_EQ(MENUBAR(c.items, c.current, c.count, "Help System"), c.chosen)
        << c.current << " " << c.key;
  }
}

TEST_F(MenuBarTest, UnknownKeysBeepAndEscBacksOutLeavingTheBar) {
  // The 5 and F9 are refused with one beep each, and the snapshot shows that neither moved the
  // pointer from Copy.
  Start("5<F9><Snap:refused><Esc>");
  EXPECT_EQ(MENUBAR(kMainMenu, 2, kMainCount, "GLYMORPH"), -1);
  EXPECT_EQ(SnapRow("refused", 1), Padded("Copy one symbol to another"));
  EXPECT_EQ(Attrs("refused", 0, kMainStart + 12, 4), Repeat(Hex(kCo2), 4));
  EXPECT_NE(SnapHeader("refused").find("beeps 2"), std::string::npos);
  EXPECT_EQ(ScreenText(0, kMainStart, 5), "Input");
  EXPECT_EQ(ScreenText(1, 0, 80), Padded("Copy one symbol to another"));
  EXPECT_EQ(CellAttr(0, kMainStart + 12), kCo2);
}

// A click on an item's name chooses it; a click beside the names, on
// another row or on the title does nothing, not even a beep.
TEST_F(MenuBarTest, AClickOnAnItemChoosesIt) {
  struct Case {
    std::string keys;
    int chosen;
  };
  // Clicks are given as column, row. Environ's last letter is at 50 + 7 - 1 = 56. Column 20 would
  // hit Alter on row 0, but the click is on row 1. The closing Enter returns 0, which proves that
  // the ignored clicks left the pointer alone.
  const Case cases[] = {
      {"<Click:" + std::to_string(kMainStart + 6) + ",0>", 1},         // the A of Alter
      {"<Click:" + std::to_string(kMainStart + 56) + ",0>", 8},        // the n of Environ
      {"<Click:" + std::to_string(kMainStart + 5) + ",0><Enter>", 0},  // between Input and Alter
      {"<Click:3,0><Click:20,1><Click:79,0><Enter>", 0},
  };
  for (const Case& c : cases) {
    Start(c.keys + "<Snap:after>");
    // Taken before the call, so that the comparison below counts the beeps of this call alone.
    int beeps = SpeakerBeeps();
    EXPECT_EQ(MENUBAR(kMainMenu, 0, kMainCount, "GLYMORPH"), c.chosen) << c.keys;
    EXPECT_EQ(SpeakerBeeps(), beeps) << c.keys;
    EXPECT_EQ(g_keyboard.mouse_wanted, 0) << "only while the bar waits";
  }
}

}  // namespace
