// The help viewer on small libraries made for each test: opening the library,
// the screen drawn in its colours, the cut at 1759 bytes, the topics, Prev and
// Next with their wrap-around, and every failure.
#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <string>
#include <vector>

#include "tests/help/help_test_support.h"

namespace {

// Runs HELPINI and VIEWHELP on libraries built in memory and written to the harness directory. The
// keys are scripted beforehand, since VIEWHELP returns only once they have closed it; a Snap mark
// in the script keeps the screen of that moment, which SnapText, SnapRow and SnapAttr read
// afterwards. Start has to come first in a test, because it closes the library and sets the
// context back to 1. Tests that look for leftovers take the picture and the heap use just before
// the call and compare them after it.
class HelpViewerTest : public HelpTest {
 protected:
  // Writes `library` and opens it as the program's help library.
  void OpenLibrary(const std::string& library) {
    std::string path = HarnessDir() + "/GLYMORPH.HLB";
    WriteFile(path, library);
    ASSERT_EQ(HELPINI(path.c_str()), 1);
  }
};

using HelpViewerDeathTest = HelpViewerTest;

int g_hot_key_calls = 0;

TEST_F(HelpViewerTest, ShowsTheScreenInItsColoursThenPutsTheScreenAndCursorBack) {
  Start("<Snap:shown><Esc>");
  OpenLibrary(MakeLibrary({
      {1, "\002Key\001 plain \003high\nsecond line\010X\fafter the form feed"},
  }));
  DrawSomeScreen(12, 34);
  ScreenPicture before = TakePicture();
  size_t heap_before = HeapInUse();

  VIEWHELP();

  EXPECT_EQ(SnapText("shown", 0, 0, 64),
            "[Help System]  Help Keys Menus Symbols CmdLine Viewing Prev Next");
  EXPECT_EQ(SnapAttr("shown", 0, 0), kCo3);
  EXPECT_EQ(SnapAttr("shown", 0, 15), kCo2) << "the pointer starts on Help";
  EXPECT_EQ(SnapAttr("shown", 0, 20), kCo1);
  EXPECT_EQ(SnapRow("shown", 1), "How to use the HELP system" + std::string(54, ' '));
  EXPECT_EQ(SnapAttrs("shown", 1), Repeat(Hex(kCo3), 80));
  EXPECT_EQ(SnapRow("shown", 2), Repeat("═", 80));
  EXPECT_EQ(SnapAttrs("shown", 2), Repeat(Hex(kCo1), 80));

  // Colour bytes take no cell; the colour holds across the line end; byte 8
  // steps back over the "e".
  EXPECT_EQ(SnapText("shown", 3, 0, 15), "Key plain high ");
  // Two hex digits a cell, so 28 digits are the 14 cells of "Key plain high": 3 after byte 2, 7
  // after byte 1 (both blanks included) and 4 after byte 3.
  EXPECT_EQ(SnapAttrs("shown", 3).substr(0, 28),
            Repeat(Hex(kCo2), 3) + Repeat(Hex(kCo1), 7) + Repeat(Hex(kCo3), 4));
  EXPECT_EQ(SnapText("shown", 4, 0, 11), "second linX");
  EXPECT_EQ(SnapAttr("shown", 4, 0), kCo3);
  for (int row = 5; row < 25; ++row) {
    EXPECT_EQ(SnapRow("shown", row), std::string(80, ' ')) << "nothing after the form feed";
    EXPECT_EQ(SnapAttrs("shown", row), Repeat(Hex(kCo1), 80)) << row;
  }
  EXPECT_NE(SnapHeader("shown").find("hidden"), std::string::npos);
  EXPECT_TRUE(
      MatchesGoldenScreen("help_screen_in_its_colours", SnapshotScreen(ReadSnapshot("shown"))));

  EXPECT_EQ(TakePicture(), before);
  EXPECT_EQ(g_help_context, 1);
  EXPECT_EQ(g_keyboard.hot_keys, 1);
  EXPECT_EQ(HeapInUse(), heap_before) << "the text buffer and the saved screen are released";
  EXPECT_EQ(SpeakerBeeps(), 0);
}

TEST_F(HelpViewerTest, ScreenWithoutFormFeedIsCutAfter1759Bytes) {
  Start("<Snap:shown><Esc>");
  // Byte 1759 (Z) is the last one read; what follows belongs to no screen.
  std::string text = std::string(1758, 'a') + "Z" + std::string(200, 'Q');
  OpenLibrary(MakeLibrary({{7, text}, {8, "next screen\f"}}));
  g_help_context = 7;

  VIEWHELP();

  // Rows 3 to 24 are 22 rows of 80, 1760 cells. The 1758 letters fill rows 3 to 23 (1680) and 78
  // cells of row 24, Z takes the next, and the last cell stays blank.
  for (int row = 3; row < 24; ++row) EXPECT_EQ(SnapRow("shown", row), std::string(80, 'a'));
  EXPECT_EQ(SnapRow("shown", 24), std::string(78, 'a') + "Z ");
}

// Each step names the key typed and the context whose screen shows next.
struct PagingCase {
  std::vector<int> contexts;
  int start;
  std::string keys;  // N and P
  std::vector<int> shown;
};

// From 9 among 5, 9 and 200, N goes to 200, wraps to 5 and comes to 9; P then goes to 5 and wraps
// to 200. With 42 alone, both keys come round to the same screen.
TEST_F(HelpViewerTest, PrevAndNextStepToScreensThatExistAndWrapAround) {
  const PagingCase cases[] = {
      {{5, 9, 200}, 9, "NNNPP", {200, 5, 9, 5, 200}},
      {{1, 255}, 255, "NPP", {1, 255, 1}},
      {{42}, 42, "NP", {42, 42}},
  };
  for (const PagingCase& c : cases) {
    std::string script = "<Snap:s0>";
    // Puts a snapshot after each key: "NP" becomes s0, N, s1, P, s2, so s1 shows what the first
    // key did.
    for (size_t i = 0; i < c.keys.size(); ++i) {
      script += c.keys.substr(i, 1) + "<Snap:s" + std::to_string(i + 1) + ">";
    }
    Start(script + "<Esc>");
    std::vector<LibraryScreen> screens;
    for (int context : c.contexts) {
      screens.push_back({context, "screen " + std::to_string(context) + "\f"});
    }
    OpenLibrary(MakeLibrary(screens));
    g_help_context = static_cast<int16_t>(c.start);

    VIEWHELP();

    // Pads to 12 cells so that leftovers of a longer screen are caught: "screen 5" after "screen
    // 200" must have blanks where the two zeros stood.
    auto screen_row = [](int context) {
      std::string text = "screen " + std::to_string(context);
      return text + std::string(12 - text.size(), ' ');
    };
    EXPECT_EQ(SnapText("s0", 3, 0, 12), screen_row(c.start));
    for (size_t i = 0; i < c.shown.size(); ++i) {
      std::string snap = Numbered("s", static_cast<int>(i + 1));
      EXPECT_EQ(SnapText(snap, 3, 0, 12), screen_row(c.shown[i]))
          << "start " << c.start << ", after " << c.keys.substr(0, i + 1);
      // The bar opens again on the item chosen last.
      int column = c.keys[i] == 'N' ? 15 + 45 : 15 + 40;
      // The items begin at column 15: Prev is 40 cells on, at column 55, and Next 45, at column
      // 60.
      EXPECT_EQ(SnapAttr(snap, 0, column), kCo2) << snap;
    }
    EXPECT_EQ(g_help_context, c.start) << "the viewer leaves the context alone";
  }
}

TEST_F(HelpViewerTest, TopicsShowTheirOwnContexts) {
  struct Topic {
    char letter;
    int context;
    int column;
    std::string help;
  };
  const Topic topics[] = {
      {'K', 75, 5, "Help on special keys"},
      {'M', 77, 10, "Help on the menu system"},
      {'S', 73, 16, "Help on specifying symbol sets"},
      {'C', 79, 24, "Help on command line options"},
      {'V', 70, 32, "Help on options in effect while viewing a symbol"},
      {'H', 74, 0, "How to use the HELP system"},
  };
  std::string script;
  // Context 3 needs a screen because the viewer starts on it; without one VIEWHELP would end the
  // program.
  std::vector<LibraryScreen> screens = {{3, "the Alter form\f"}};
  for (const Topic& topic : topics) {
    script += std::string(1, static_cast<char>(std::tolower(topic.letter))) +
              "<Snap:" + std::to_string(topic.context) + ">";
    screens.push_back({topic.context, "topic " + std::to_string(topic.context) + "\f"});
  }
  Start(script + "<Esc>");
  OpenLibrary(MakeLibrary(screens));
  g_help_context = 3;

  VIEWHELP();

  for (const Topic& topic : topics) {
    std::string snap = std::to_string(topic.context);
    EXPECT_EQ(SnapText(snap, 3, 0, 9), "topic " + snap + " ") << topic.letter;
    EXPECT_EQ(SnapText(snap, 1, 0, static_cast<int>(topic.help.size())), topic.help);
    EXPECT_EQ(SnapAttr(snap, 0, 15 + topic.column), kCo2) << topic.letter;
  }
  EXPECT_EQ(g_help_context, 3);
}

TEST_F(HelpViewerTest, TopicWithoutAScreenShowsNothingAndNextGoesOnFromIt) {
  Start("K<Snap:keys>N<Snap:next><Esc>");
  OpenLibrary(MakeLibrary({{1, "main menu\f"}, {80, "eighty\f"}}));

  VIEWHELP();

  // Offset 0 is the table, whose first entry is never used: an empty text.
  for (int row = 3; row < 25; ++row) EXPECT_EQ(SnapRow("keys", row), std::string(80, ' '));
  EXPECT_EQ(SnapText("keys", 1, 0, 20), "Help on special keys");
  EXPECT_EQ(SnapText("next", 3, 0, 6), "eighty") << "the next screen after context 75";
}

TEST_F(HelpViewerTest, HotKeysAreKeysOfTheBarInsideAndLiveAgainAfter) {
  Start("<F1><F5><F2><F3><Snap:after_keys><Esc>");
  OpenLibrary(MakeLibrary({{1, "main menu\f"}}));
  g_hot_key_calls = 0;
  TheTestServices().CountHotKeys(g_hot_key_calls);

  VIEWHELP();

  EXPECT_EQ(g_hot_key_calls, 0);
  EXPECT_NE(SnapHeader("after_keys").find("beeps 4"), std::string::npos)
      << "the bar refuses each of them";
  EXPECT_EQ(SnapText("after_keys", 3, 0, 9), "main menu");
  EXPECT_EQ(g_keyboard.hot_keys, 1);
}

TEST_F(HelpViewerTest, LibraryIsFoundWhateverTheCaseOfItsName) {
  Start("");
  WriteFile(HarnessDir() + "/glymorph.hlb", MakeLibrary({{1, "x\f"}}));
  std::string path = HarnessDir() + "/GLYMORPH.HLB";
  // Upper-cases the directories too, so a lookup that ignored case in the file name alone would
  // fail on a directory with small letters. The cast is needed because toupper is undefined for a
  // negative char.
  for (char& ch : path) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));

  EXPECT_EQ(HELPINI(path.c_str()), 1);
  EXPECT_NE(g_help.library, nullptr);
}

TEST_F(HelpViewerTest, MissingLibraryIsSilentAtStartAndReportedByF1) {
  Start("<Snap:message>x");
  DrawSomeScreen(5, 6);
  ScreenPicture before = TakePicture();

  EXPECT_EQ(HELPINI((HarnessDir() + "/NOWHERE.HLB").c_str()), 0);
  EXPECT_EQ(TakePicture(), before);
  EXPECT_EQ(SpeakerBeeps(), 0);

  VIEWHELP();

  EXPECT_EQ(SnapRow("message", 22), MessageRow("ERROR - Missing help file"));
  EXPECT_EQ(TakePicture(), before);
}

// HELPINI's failures after the library opened: each is reported once and
// leaves the library closed, so that F1 then reports it missing.
TEST_F(HelpViewerTest, TableThatCannotBeHadLeavesTheLibraryClosed) {
  struct Case {
    std::string library;
    size_t heap_room;  // 0: no limit
    std::string message;
  };
  // The table is 256 offsets of 4 bytes, 1024 in all, so a file of 1023 bytes and heap room for
  // 1023 are each one byte short.
  const Case cases[] = {
      {std::string(1023, '\0'), 0, "ERROR - HELP: Unable to read pointer table"},
      {"", 0, "ERROR - HELP: Unable to read pointer table"},
      {MakeLibrary({{1, "x\f"}}), 1023, "ERROR - Insufficient memory: HELPINI"},
  };
  for (const Case& c : cases) {
    Start("<Snap:init>x<Snap:f1>y");
    std::string path = HarnessDir() + "/GLYMORPH.HLB";
    WriteFile(path, c.library);
    size_t heap_before = HeapInUse();
    if (c.heap_room) HeapSetLimit(heap_before + c.heap_room);

    EXPECT_EQ(HELPINI(path.c_str()), 0) << c.message;
    // Lifted before VIEWHELP, whose message must come from the closed library and not from the
    // limit.
    HeapSetLimit(0);
    EXPECT_EQ(SnapRow("init", 22), MessageRow(c.message));
    EXPECT_EQ(g_help.library, nullptr);
    EXPECT_EQ(HeapInUse(), heap_before);

    VIEWHELP();
    EXPECT_EQ(SnapRow("f1", 22), MessageRow("ERROR - Missing help file")) << c.message;
  }
}

TEST_F(HelpViewerTest, NoMemoryForTheTextOrTheSavedScreenShowsNoHelp) {
  struct Case {
    size_t heap_room;
    std::string message;
  };
  // Each room is one byte short. The text needs 1760 bytes, one more than the 1759 read at most;
  // the saved screen needs 4000, two for each of 80 by 25 cells. The second case thus has 5759 of
  // the 5760 for both.
  const Case cases[] = {
      {1759, "ERROR - Insufficient memory: VIEWHELP"},
      {1760 + 3999, "ERROR - Insufficient memory: SAVESCREEN"},
  };
  for (const Case& c : cases) {
    Start("<Snap:message>x");
    OpenLibrary(MakeLibrary({{1, "main menu\f"}}));
    DrawSomeScreen(9, 10);
    ScreenPicture before = TakePicture();
    size_t heap_before = HeapInUse();
    HeapSetLimit(heap_before + c.heap_room);

    VIEWHELP();

    EXPECT_EQ(SnapRow("message", 22), MessageRow(c.message));
    EXPECT_EQ(TakePicture(), before) << c.message;
    EXPECT_EQ(HeapInUse(), heap_before) << c.message;
    EXPECT_EQ(g_keyboard.hot_keys, 1);
  }
}

// A screen whose offset is 2 GB or more cannot be reached (it is seeked to
// as a signed 32-bit long): the viewer closes with its message and gives
// everything back.
TEST_F(HelpViewerTest, AScreenThatCannotBeReachedClosesTheViewer) {
  Start("<Snap:message>x");
  std::string library = MakeLibrary({{1, "main menu\f"}});
  // Overwrites the entry of context 1, at byte 4, low byte first: F0 F1 F2 F3 make the offset
  // 0xF3F2F1F0, negative as a signed 32-bit number. OpenLibrary still succeeds, as HELPINI does
  // not refuse such an offset.
  for (int i = 0; i < 4; ++i) library[4 + i] = static_cast<char>(0xF0 | i);
  OpenLibrary(library);
  DrawSomeScreen(9, 10);
  ScreenPicture before = TakePicture();
  size_t heap_before = HeapInUse();

  VIEWHELP();

  EXPECT_EQ(SnapRow("message", 22), MessageRow("ERROR - Unable to read help file"));
  EXPECT_EQ(TakePicture(), before);
  EXPECT_EQ(HeapInUse(), heap_before);
}

// A pipe reads like a file but has no end that can be known nor a place to
// seek to: it is no library, refused at the open as a missing one is.
TEST_F(HelpViewerTest, APipeIsNoLibrary) {
  Start("<Snap:message>x");
  int ends[2];
  ASSERT_EQ(pipe(ends), 0);
  std::string library = MakeLibrary({{1, "main menu\f"}});
  // The whole library, 1034 bytes, fits in the pipe, so the write does not wait for a reader. The
  // contents are valid, which leaves the pipe itself as the reason for the refusal.
  ASSERT_EQ(write(ends[1], library.data(), library.size()), static_cast<ssize_t>(library.size()));
  // With the writing end closed, a reader comes to the end of the data instead of waiting for
  // more.
  close(ends[1]);
  DrawSomeScreen(9, 10);
  ScreenPicture before = TakePicture();
  size_t heap_before = HeapInUse();
  EXPECT_EQ(HELPINI(("/dev/fd/" + std::to_string(ends[0])).c_str()), 0);
  close(ends[0]);
  EXPECT_EQ(g_help.library, nullptr);
  EXPECT_EQ(TakePicture(), before);

  VIEWHELP();

  EXPECT_EQ(SnapRow("message", 22), MessageRow("ERROR - Missing help file"));
  EXPECT_EQ(HeapInUse(), heap_before);
}

TEST_F(HelpViewerTest, CloseHelpLibraryReleasesEverythingAndMayBeRepeated) {
  Start("");
  size_t heap_before = HeapInUse();
  OpenLibrary(MakeLibrary({{1, "x\f"}}));
  // An open library costs its pointer table alone, 1024 bytes; VIEWHELP takes the text buffer and
  // releases it before it returns.
  EXPECT_EQ(HeapInUse(), heap_before + 1024);

  CloseHelpLibrary();
  // HelpTest relies on this too: its Start and TearDown close the library whether or not one is
  // open.
  CloseHelpLibrary();

  EXPECT_EQ(g_help.library, nullptr);
  EXPECT_EQ(g_help.table, nullptr);
  EXPECT_EQ(HeapInUse(), heap_before);
}

TEST_F(HelpViewerDeathTest, ContextWithoutAScreenEndsTheProgram) {
  // 2 lies between two screens and has a zero entry, 0 is the first entry, which no screen uses
  // here, and 256 and -1 lie just outside the table's 0 to 255.
  const int contexts[] = {2, 0, 256, -1};
  for (int context : contexts) {
    Start("");
    OpenLibrary(MakeLibrary({{1, "main menu\f"}, {3, "alter\f"}}));
    g_help_context = static_cast<int16_t>(context);
    // The statement runs in a child process, so the exit leaves this one running for the next
    // context. The empty pattern accepts any stderr; the message goes to stdout and is compared
    // below.
    EXPECT_EXIT(
        {
          CaptureStdout();
          VIEWHELP();
        },
        ::testing::ExitedWithCode(1), "")
        << context;
    EXPECT_EQ(CapturedStdout(), "Fatal error - GLY internal error: VIEWHELP") << context;
  }
}

}  // namespace
