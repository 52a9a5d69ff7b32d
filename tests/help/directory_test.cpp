// The directory listing: the mask prompt with its default path, the pages of
// names, "More files exist" and Esc there, empty results, typed directories,
// Esc while editing, hot keys, and the screen put back afterwards.
#include <filesystem>
#include <string>
#include <vector>

#include "tests/help/help_test_support.h"

namespace {

namespace fs = std::filesystem;

// A test calls Start first, since it sets dir_ and creates the directory that MakeFiles writes to.
// Files, data path and any change of directory follow, and DIR then runs against them with the
// scripted keys.
class DirectoryTest : public HelpTest {
 protected:
  // Tests may move into the harness's directory; a new start leaves it for
  // the directory the test began in before the old one is removed.
  void Start(const std::string& keys) {
    // Stored on the first Start alone. A test that loops may call Start again while inside the
    // harness's directory, and storing that would lose the way back.
    if (cwd_.empty()) cwd_ = fs::current_path();
    fs::current_path(cwd_);
    HelpTest::Start(keys);
    dir_ = HarnessDir() + "/sets";
    fs::create_directory(dir_);
  }
  void TearDown() override {
    // Skipped when Start never ran, as changing to an empty path would throw. The move comes
    // before the base TearDown so that the test does not stand in the harness's directory during
    // clean-up.
    if (!cwd_.empty()) fs::current_path(cwd_);
    HelpTest::TearDown();
  }
  void MakeFiles(const std::string& dir, const std::vector<std::string>& names) {
    for (const std::string& name : names) WriteFile(dir + "/" + name, "x");
  }
  void SetDataPath(const std::string& path) {
    // Strictly less, because copy adds no terminator and the zero needs a byte of its own. A
    // failed ASSERT leaves only this helper; the test itself goes on.
    ASSERT_LT(path.size(), sizeof g_data_path);
    path.copy(g_data_path, path.size());
    g_data_path[path.size()] = '\0';
  }

  std::string dir_;
  // Empty until the first Start.
  fs::path cwd_;
};

// Keys that turn the field's text `old_text` (cursor at its start, overwrite
// mode) into `new_text`.
std::string Retype(const std::string& old_text, const std::string& new_text) {
  std::string keys = new_text;
  for (size_t i = new_text.size(); i < old_text.size(); ++i) keys += "<Del>";
  return keys;
}

// The 13 cells of name number n of a page in snapshot `snap`.
std::string NameAt(const std::string& snap, int n) {
  // Four names to a row, 15 cells apart, from row 10 and column 21. Name 31, the last of a full
  // page, is at row 10 + 7 = 17 and column 21 + 45 = 66.
  return SnapText(snap, 10 + n / 4, 21 + 15 * (n % 4), 13);
}

std::string Padded(const std::string& text, size_t width) {
  // A text longer than the width comes back whole; the test on the size keeps the unsigned
  // subtraction from wrapping.
  return text + std::string(width > text.size() ? width - text.size() : 0, ' ');
}

int g_hot_key_calls = 0;

// 33 is the smallest number of files that overflows a page of 32. The x answers the prompt between
// the pages and the y the one at the end.
TEST_F(DirectoryTest, ThirtyThreeFilesGiveAFullPageAndASecondOne) {
  Start("<Snap:mask><Enter><Snap:page1>x<Snap:page2>y");
  std::vector<std::string> names;
  // The zero in F00 to F09 makes name order equal index order, so names[n] can be expected at
  // place n.
  for (int i = 0; i < 33; ++i) names.push_back((i < 10 ? "F0" : "F") + std::to_string(i) + ".SYM");
  MakeFiles(dir_, names);
  MakeFiles(dir_, {"NOTES.TXT"});
  SetDataPath(dir_ + "/");
  DrawSomeScreen(3, 4);
  // A colour other than the co1 expected at the end, so that check proves the listing changed it.
  SetAttr(co2);
  ScreenPicture before = TakePicture();
  std::string path = dir_ + "/*.SYM";

  DIR("*.SYM");

  // The window and the prompt.
  EXPECT_EQ(SnapText("mask", 5, 19, 2), "╔═");
  EXPECT_EQ(SnapText("mask", 20, 78, 2), "═╝");
  EXPECT_EQ(SnapAttr("mask", 5, 19), kCo3);
  EXPECT_EQ(SnapAttr("mask", 12, 40), kCo3) << "the inside is blank in co3";
  EXPECT_EQ(SnapText("mask", 6, 21, 16), "Directory mask: ");
  EXPECT_EQ(SnapAttr("mask", 6, 21), kCo1);
  EXPECT_EQ(SnapText("mask", 6, 37, 42), Padded(path, 42));
  // Two hex digits stand for each cell: column 37 starts at digit 74, and the field's 42 cells
  // take 84.
  EXPECT_EQ(SnapAttrs("mask", 6).substr(74, 84), Repeat(Hex(kCo2), 42));
  EXPECT_EQ(SnapHeader("mask").substr(0, 26), "mode 03 cursor 6,37 shape ");

  // A full page of 32 names, then the prompt.
  EXPECT_EQ(SnapText("page1", 8, 21, 58), Padded("Directory of " + path, 58));
  EXPECT_EQ(SnapAttr("page1", 8, 21), kCo3);
  for (int n = 0; n < 32; ++n) EXPECT_EQ(NameAt("page1", n), Padded(names[n], 13)) << n;
  EXPECT_EQ(SnapAttr("page1", 10, 21), kCo1);
  EXPECT_EQ(SnapAttr("page1", 17, 66), kCo1);
  EXPECT_EQ(SnapText("page1", 19, 21, 58),
            Padded("More files exist. Press any key to continue...", 58));
  EXPECT_EQ(SnapAttr("page1", 19, 21), kCo3);
  EXPECT_NE(SnapHeader("page1").find("hidden"), std::string::npos);

  // The last name alone on a cleared page.
  EXPECT_EQ(NameAt("page2", 0), Padded("F32.SYM", 13));
  for (int row = 10; row < 19; ++row) {
    // Reading starts at column 20, one cell left of the names, hence the leading space. The rows
    // below must be blank, or names of the first page were left behind.
    EXPECT_EQ(SnapText("page2", row, 20, 59), Padded(row == 10 ? " F32.SYM" : "", 59)) << row;
    EXPECT_EQ(SnapAttr("page2", row, 50), kCo1) << row;
  }
  EXPECT_EQ(SnapText("page2", 19, 21, 58), Padded("Press any key to return...", 58));
  EXPECT_EQ(SnapText("page2", 8, 21, 13), "Directory of ");

  EXPECT_EQ(TakePicture(), before);
  EXPECT_EQ(g_screen.current_attr, kCo1) << "the listing's text colour stays current";
  EXPECT_EQ(g_keyboard.hot_keys, 1);
  EXPECT_EQ(g_keyboard.pending_key, 0) << "the Enter that ended the mask is not passed on";
  EXPECT_EQ(OpenWindowCount(), 0);
  EXPECT_EQ(std::string(g_data_path), dir_ + "/") << "the listing changes no setting";
}

TEST_F(DirectoryTest, EscAtMoreFilesEndsTheListingAtOnce) {
  Start("<Enter><Esc>z");
  std::vector<std::string> names;
  // 40 files are more than one page, so the prompt where Esc is pressed does appear.
  for (int i = 0; i < 40; ++i) names.push_back(Numbered("N", 100 + i) + ".SYM");
  MakeFiles(dir_, names);
  SetDataPath(dir_ + "/");
  DrawSomeScreen(3, 4);
  ScreenPicture before = TakePicture();

  DIR("*.SYM");

  EXPECT_EQ(TakePicture(), before);
  EXPECT_EQ(g_keyboard.hot_keys, 1);
  // The z is still unread, so no further prompt took a key after Esc.
  EXPECT_EQ(ReadKey(), 'z') << "no \"Press any key to return...\" after Esc";
}

TEST_F(DirectoryTest, NothingMatchingShowsNoFilesFound) {
  struct Case {
    std::string data_path;
    std::string mask;
  };
  const Case cases[] = {
      {"/sets/", "*.SYM"},          // a directory with other files only
      {"/missing/", "*.SYM"},       // no such directory
      {"/sets/", "NOTES.TXT/*.*"},  // a file, not a directory
  };
  for (const Case& c : cases) {
    Start("<Enter><Snap:list>x");
    // .HIDDEN.SYM and the directory SUB.SYM both fit "*.SYM" by name, yet neither may be listed.
    MakeFiles(dir_, {"NOTES.TXT", ".HIDDEN.SYM"});
    fs::create_directory(dir_ + "/SUB.SYM");
    SetDataPath(HarnessDir() + c.data_path);
    DrawSomeScreen(3, 4);
    ScreenPicture before = TakePicture();

    DIR(c.mask.c_str());

    EXPECT_EQ(SnapText("list", 10, 21, 58), Padded("No files found", 58)) << c.data_path;
    EXPECT_EQ(SnapAttr("list", 10, 21), kCo1);
    EXPECT_EQ(SnapText("list", 19, 21, 26), "Press any key to return...");
    EXPECT_EQ(TakePicture(), before);
  }
}

TEST_F(DirectoryTest, TypedDirectoryListsEveryFileInIt) {
  const std::pair<const char*, const char*> separators[] = {{"/", "slash"}, {"\\", "backslash"}};
  for (const auto& [separator, name] : separators) {
    // Relative names, so that the keys do not depend on where the test runs.
    std::string typed = std::string("sets") + separator;
    Start("<Snap:mask>" + Retype("./*.SYM", typed) + "<Enter><Snap:list>x");
    MakeFiles(dir_, {"c", "B.SYM", "A.TXT", "LONGFILENAME123.TXT"});
    fs::create_directory(dir_ + "/SUBDIR");
    // Must follow Start, which moves back to the first directory. From here both "./" and the
    // typed "sets/" lead to the files.
    fs::current_path(HarnessDir());
    SetDataPath("./");
    ScreenPicture before = TakePicture();

    DIR("*.SYM");

    EXPECT_EQ(SnapText("list", 8, 21, 58), Padded("Directory of " + typed + "*.*", 58));
    EXPECT_EQ(NameAt("list", 0), Padded("A.TXT", 13)) << separator;
    EXPECT_EQ(NameAt("list", 1), Padded("B.SYM", 13));
    // The lower-case c comes before LONGFILENAME123.TXT, so the order ignores case; by plain byte
    // values it would be last.
    EXPECT_EQ(NameAt("list", 2), Padded("c", 13));
    EXPECT_EQ(NameAt("list", 3), "LONGFILENAME1");
    EXPECT_EQ(SnapText("list", 10, 79, 1), "║") << "long names stop before the frame";
    EXPECT_EQ(NameAt("list", 4), std::string(13, ' ')) << "no directories";
    EXPECT_TRUE(MatchesGoldenScreen("directory_mask_in_the_current_directory",
                                    SnapshotScreen(ReadSnapshot("mask"))));
    EXPECT_TRUE(MatchesGoldenScreen(std::string("directory_of_sets_").append(name),
                                    SnapshotScreen(ReadSnapshot("list"))));
    EXPECT_EQ(TakePicture(), before);
  }
}

TEST_F(DirectoryTest, EmptyPathListsTheCurrentDirectory) {
  Start("<Snap:mask><End>" + Repeat("<Backspace>", 90) + "<Enter><Snap:list>x");
  MakeFiles(dir_, {"ONE.SYM", "TWO.TXT"});
  fs::current_path(dir_);
  std::string cwd = DosGetCwd();
  ASSERT_LE(cwd.size(), 70u);

  DIR("*.SYM");

  EXPECT_EQ(SnapText("mask", 6, 37, 42), Padded(cwd + "/*.SYM", 42));
  EXPECT_EQ(SnapText("list", 8, 21, 58), Padded("Directory of " + cwd + "/*.SYM", 58));
  EXPECT_EQ(NameAt("list", 0), Padded("ONE.SYM", 13));
  EXPECT_EQ(NameAt("list", 1), std::string(13, ' '));
}

TEST_F(DirectoryTest, LongCurrentDirectoryIsOfferedAsDot) {
  Start("<Snap:mask><Enter><Snap:list>x");
  // The two long names and their slashes add 62 characters to dir_, to pass the 70 above which "."
  // is offered; the ASSERT below confirms it.
  std::string deep = dir_ + "/" + std::string(30, 'd') + "/" + std::string(30, 'e');
  fs::create_directories(deep);
  MakeFiles(deep, {"DEEP.SYM"});
  fs::current_path(deep);
  ASSERT_GT(DosGetCwd().size(), 70u);

  DIR("*.SYM");

  EXPECT_EQ(SnapText("mask", 6, 37, 42), Padded("./*.SYM", 42));
  EXPECT_EQ(NameAt("list", 0), Padded("DEEP.SYM", 13));
}

TEST_F(DirectoryTest, EscWhileEditingListsWithTheMaskAsShown) {
  // The zz overwrites the start of the mask, and Esc must drop that edit: the listing uses the
  // path as first offered.
  Start("zz<Esc><Snap:list>x");
  MakeFiles(dir_, {"ONE.SYM"});
  SetDataPath(dir_ + "/");

  DIR("*.SYM");

  EXPECT_EQ(SnapText("list", 8, 21, 58), Padded("Directory of " + dir_ + "/*.SYM", 58));
  EXPECT_EQ(NameAt("list", 0), Padded("ONE.SYM", 13));
  EXPECT_EQ(g_keyboard.pending_key, 0);
}

TEST_F(DirectoryTest, DataPathWithoutRoomForTheMaskIsOfferedAlone) {
  Start("<End><Snap:end><Enter><Snap:list>x");
  // 76 characters: with "*.SYM" it would be 81.
  std::string path = dir_ + "/" + std::string(74 - dir_.size(), 'p') + "/";
  ASSERT_EQ(path.size(), 76u);
  SetDataPath(path);

  DIR("*.SYM");

  // With the cursor past the last character, the 42-cell field shows the final 41 characters and
  // one blank cell for the cursor.
  EXPECT_EQ(SnapText("end", 6, 37, 42), path.substr(path.size() - 41) + " ");
  // The directory is listed with "*.*"; the line stops at the frame.
  std::string shown = "Directory of " + path + "*.*";
  // The line would be 13 + 76 + 3 = 92 characters; 58 fit in columns 21 to 78, and the frame at
  // column 79 stays whole. The row below must be empty, which shows that the rest did not wrap.
  EXPECT_EQ(SnapText("list", 8, 21, 59), shown.substr(0, 58) + "║");
  EXPECT_EQ(SnapText("list", 9, 0, 80), std::string(19, ' ') + "║" + std::string(59, ' ') + "║");
  EXPECT_EQ(SnapText("list", 10, 21, 14), "No files found");
}

TEST_F(DirectoryTest, HotKeysAreKeysInsideAndLiveAgainAfter) {
  // The first three function keys arrive in the mask editor and give the three beeps. The last F5
  // answers the closing prompt as any key would, with no beep and no hot-key call.
  Start("<F5><F1><F4><Enter><F5>");
  g_hot_key_calls = 0;
  TheTestServices().CountHotKeys(g_hot_key_calls);
  SetDataPath(dir_ + "/");

  DIR("*.SYM");

  EXPECT_EQ(g_hot_key_calls, 0);
  EXPECT_EQ(SpeakerBeeps(), 3) << "the mask editor refuses them";
  EXPECT_EQ(g_keyboard.hot_keys, 1);
}

TEST_F(DirectoryTest, NoMemoryForTheWindowShowsNothingElse) {
  Start("<Snap:message>x");
  DrawSomeScreen(3, 4);
  ScreenPicture before = TakePicture();
  // Measured just before DIR, so the 100 spare bytes are all that is left for its window. The x in
  // the script answers the error message.
  HeapSetLimit(HeapInUse() + 100);

  DIR("*.SYM");

  EXPECT_EQ(SnapRow("message", 22), MessageRow("ERROR - Insufficient memory: DIR"));
  EXPECT_EQ(TakePicture(), before);
  EXPECT_EQ(OpenWindowCount(), 0);
  EXPECT_EQ(g_keyboard.hot_keys, 1);
}

}  // namespace
