// Option forms: the form loop, the display of answers, typing text answers
// and option words, and the faults of the tables.
#include <cstring>
#include <string>
#include <vector>

#include "tests/ui/ui_test_support.h"

namespace {

// Drives option forms with scripted keys and checks the answers stored, the cells drawn and the
// keys left pending. FORM owns the window and the pointer: it returns the index of the record
// whose answer is being typed, or a negative number once the form has ended. The typing routines
// GO, GS, GETINT and GETREAL then edit that one answer, and FORM is called again to go on.
// RunDialog is this loop; other tests call the parts one at a time. The routines share g_form and
// g_keyboard, so a key left pending by one is read by the next.
class FormsTest : public UiTest {
 protected:
  // The dialogs' calling pattern: change answers until the form ends; the
  // form's accepted flag.
  int RunDialog(OptionRecord* records, int count, int top, int left, int bottom, int right) {
    // -1 opens the form with the pointer on the first answer. Later rounds pass back the index
    // FORM returned, which continues the open form instead of opening another.
    int current = -1;
    for (;;) {
      current = FORM(records, current, count, top, left, bottom, right);
      if (current < 0) return g_form.accepted;
      OptionRecord& record = records[current];
      switch (record.format[0]) {
        case 'o':
          GO(records, current, top, left);
          break;
        case 'i':
          *static_cast<int16_t*>(record.variable) =
              static_cast<int16_t>(GETINT(records, current, top, left));
          break;
        case 'd':
          *static_cast<double*>(record.variable) = GETREAL(records, current, top, left);
          break;
        case 's':
          // GS leaves the typed text in g_form.answer and returns 0 only when it was accepted, so
          // after Esc the variable keeps its old text. GO needs no such step because it stores
          // through the record's OptionChoice.
          if (GS(records, current, top, left) == 0) {
            std::strcpy(static_cast<char*>(record.variable), g_form.answer);
          }
          break;
        default:
          ADD_FAILURE() << "no prompt for " << record.format;
          return -1;
      }
    }
  }

  // Holds the text and then the attributes of rows 0 to 24, so comparing two results also catches
  // a colour that was not put back.
  std::vector<std::string> Rows() {
    std::vector<std::string> rows = ScreenRows();
    for (int row = 0; row < 25; ++row) rows.push_back(ScreenAttrs(row));
    return rows;
  }
};

// The leave-the-program form: window 4, 0, 6, 22; answer at (5, 17).
struct ExitForm {
  // The index counts the words after the letter o from 0, so 1 is Yes. The pointer is for the
  // value of a % word, which this format does not have.
  OptionChoice choice{1, nullptr};
  // Row and column count from inside the border: answer 0, 16 in a window at 4, 0 lands on 4 + 0 +
  // 1 = 5 and 0 + 16 + 1 = 17. The two numbers before the prompt place it in the same way.
  OptionRecord records[1] = {{0, 16, 4, 4, "oNo Yes", &choice, 0, 1, "Exit GLYMORPH?"}};
};

// Two integer answers (the Copy dialog): window 3, 0, 6, 38; answers at
// (4, 33) and (5, 33).
struct CopyForm {
  int16_t from = 32;
  int16_t to = 32;
  // The second prompt is two characters shorter than the first and starts at column 3 instead of
  // 1, so the two colons line up.
  OptionRecord records[2] = {
      {0, 32, 4, 4, "i%d", &from, 0, 1, "Number of symbol to copy from:"},
      {1, 32, 4, 4, "i%d", &to, 1, 3, "Number of symbol to copy to:"},
  };
};

// The other-screen-types form, opened over the screen-type form: window 14,
// 0, 17, 26.
struct OtherScreenTypesForm {
  int16_t mode = 84;
  int16_t bottom_row = 24;
  OptionRecord records[2] = {
      {0, 21, 4, 4, "i%d", &mode, 0, 1, "Interrupt 10h, AL ="},
      {1, 21, 4, 4, "i%d", &bottom_row, 1, 1, "Screen bottom row ="},
  };
};

TEST_F(FormsTest, ExitFormStoresTheChosenWordAndEndsAccepted) {
  struct Case {
    const char* keys;
    int16_t start;
    int16_t index;
  };
  // Each case starts from the other word, so the expected index can only come from the typing.
  // Small letters, capitals and a shortened word all match.
  const Case cases[] = {
      {"n<Enter>", 1, 0},
      {"y<Enter>", 0, 1},
      {"YE<Enter>", 0, 1},
      {"No<Enter>", 1, 0},
  };
  for (const Case& c : cases) {
    // One Enter is enough: it ends the word in GO, stays pending, and is then read by FORM, which
    // ends the form accepted.
    Start(c.keys);
    ScreenSetUp();
    std::vector<std::string> before = Rows();
    ExitForm form;
    form.choice.index = c.start;
    EXPECT_EQ(RunDialog(form.records, 1, 4, 0, 6, 22), 1) << c.keys;
    EXPECT_EQ(form.choice.index, c.index) << c.keys;
    EXPECT_EQ(g_keyboard.form_open, 0);
    EXPECT_EQ(OpenWindowCount(), 0);
    EXPECT_EQ(Rows(), before) << c.keys;
  }
}

TEST_F(FormsTest, OpeningDrawsPromptsAnswersAndThePointer) {
  Start("<Snap:open><Esc>");
  ScreenSetUp();
  std::vector<std::string> before = Rows();
  ExitForm form;
  // Set beforehand, so that the 0 checked below shows the flag was cleared and not merely left
  // alone.
  g_form.accepted = 1;
  EXPECT_EQ(FORM(form.records, -1, 1, 4, 0, 6, 22), -1);

  // A box-drawing character takes three bytes in UTF-8, so the 23 columns of the top border are 69
  // bytes. The rows with text count three bytes for each side and one for each of the 21 columns
  // between.
  EXPECT_EQ(SnapRow("open", 4).substr(0, 3 * 23), "╔" + Repeat("═", 21) + "╗");
  EXPECT_EQ(SnapRow("open", 5).substr(0, 3 + 21 + 3), "║ Exit GLYMORPH? Yes  ║");
  // Attributes are two hex digits a cell, so 46 digits cover the 23 columns: border, blank, 14
  // cells of prompt, blank, 4 cells of answer under the pointer, blank, border.
  EXPECT_EQ(SnapAttrs("open", 5).substr(0, 46), Hex(kCo3) + Hex(kCo3) + Repeat(Hex(kCo1), 14) +
                                                    Hex(kCo3) + Repeat(Hex(kCo2), 4) + Hex(kCo3) +
                                                    Hex(kCo3));
  EXPECT_EQ(SnapHeader("open").substr(0, 30), "mode 03 cursor 5,17 shape 0607");
  EXPECT_TRUE(
      MatchesGoldenScreen("exit_form_over_the_main_screen", SnapshotScreen(ReadSnapshot("open"))));
  EXPECT_EQ(g_form.accepted, 0);
  EXPECT_EQ(Rows(), before);
  EXPECT_TRUE(GetDisplayView().cursor_hidden);
}

// A note set for the next form shows on its last row inside the window,
// under the first prompt, in co2, and is taken by that form.
TEST_F(FormsTest, ANoteShowsOnTheLastRowOfTheNextFormOnly) {
  Start("<Snap:open><Esc><Snap:again><Esc>");
  ExitForm form;
  g_form.note = "Changes not saved";
  // The bottom is 7 and not the usual 6, which leaves row 6 free inside the window for the note.
  EXPECT_EQ(FORM(form.records, -1, 1, 4, 0, 7, 22), -1);
  EXPECT_EQ(g_form.note, nullptr);
  EXPECT_EQ(SnapRow("open", 5).substr(0, 3 + 21 + 3), "\u2551 Exit GLYMORPH? Yes  \u2551");
  EXPECT_EQ(SnapRow("open", 6).substr(0, 3 + 21 + 3), "\u2551 Changes not saved   \u2551");
  // The note starts at column 2, which is digit 4, and its 17 characters take 34 digits.
  EXPECT_EQ(SnapAttrs("open", 6).substr(4, 34), Repeat(Hex(kCo2), 17));
  EXPECT_EQ(FORM(form.records, -1, 1, 4, 0, 7, 22), -1);
  // The same form opened again has a blank row there, so the note was used up by the first
  // opening.
  EXPECT_EQ(SnapRow("again", 6).substr(0, 3 + 21 + 3), "\u2551" + std::string(21, ' ') + "\u2551");
}

TEST_F(FormsTest, EnterUpAndDownMoveThePointer) {
  struct Case {
    int current;
    const char* keys;
    int pointer_row;  // where the snapshot "s" shows the pointer
    int accepted;
  };
  // -1 opens with the pointer on the first answer and -2 on the second. Up and Down wrap around:
  // Up from row 4 goes to row 5, and Down twice comes back to row 4. Enter moves on to the next
  // answer and accepts the form only from the last one. The answers cover columns 33 to 36, so a
  // click at 36 counts and one at 37 does not.
  const Case cases[] = {
      {-1, "<Enter><Snap:s><Enter>", 5, 1},
      {-1, "<Up><Snap:s><Esc>", 5, 0},
      {-1, "<Down><Down><Snap:s><Esc>", 4, 0},
      {-2, "<Snap:s><Esc>", 5, 0},
      {-2, "<Down><Snap:s><Enter><Enter>", 4, 1},
      // A click on an answer moves the pointer there; beside it, nothing.
      {-1, "<Click:34,5><Snap:s><Esc>", 5, 0},
      {-2, "<Click:36,4><Snap:s><Esc>", 4, 0},
      {-1, "<Click:37,5><Click:20,5><Click:33,3><Snap:s><Esc>", 4, 0},
  };
  for (const Case& c : cases) {
    Start(c.keys);
    CopyForm form;
    EXPECT_EQ(FORM(form.records, c.current, 2, 3, 0, 6, 38), -1) << c.keys;
    EXPECT_EQ(g_form.accepted, c.accepted) << c.keys;
    int other_row = c.pointer_row == 4 ? 5 : 4;
    // Column 33 begins at digit 66. The ten digits are the four cells of the answer and the one
    // after it, which must not take the pointer's colour.
    EXPECT_EQ(SnapAttrs("s", c.pointer_row).substr(66, 10), Repeat(Hex(kCo2), 4) + Hex(kCo3))
        << c.keys;
    EXPECT_EQ(SnapAttrs("s", other_row).substr(66, 8), Repeat(Hex(kCo3), 4)) << c.keys;
    EXPECT_EQ(SnapHeader("s").substr(8, 11), "cursor " + std::to_string(c.pointer_row) + ",33")
        << c.keys;
  }
}

// Esc ends the form but does not undo answers: the 40 was stored when its typing ended, before Esc
// was read. Only the accepted flag tells the caller that the dialog was given up.
TEST_F(FormsTest, EscKeepsWhatWasStoredAndPutsTheScreenBack) {
  Start("40<Enter><Esc>");
  ScreenSetUp();
  std::vector<std::string> before = Rows();
  CopyForm form;
  EXPECT_EQ(RunDialog(form.records, 2, 3, 0, 6, 38), 0);
  EXPECT_EQ(form.from, 40);
  EXPECT_EQ(form.to, 32);
  EXPECT_EQ(Rows(), before);
}

TEST_F(FormsTest, DigitOnAnIntegerAnswerIsTheFirstKeyOfTheNumber) {
  // The 7 makes FORM return with the key still pending, and GETINT reads it as the first digit.
  // The old 65 is dropped and not added to, so 7 and 2 give 72.
  Start("7<Snap:typed>2<Enter><Enter>");
  int16_t code = 65;
  OptionRecord records[] = {{0, 28, 4, 4, "i%d", &code, 0, 1, "Number of symbol to alter:"}};
  EXPECT_EQ(RunDialog(records, 1, 3, 0, 5, 34), 1);
  EXPECT_EQ(code, 72);
  EXPECT_EQ(SnapRow("typed", 4).substr(3 + 28, 4), "7   ") << "the field starts empty";
  // The answer starts at column 29, so after one digit the cursor stands at 30.
  EXPECT_EQ(SnapHeader("typed").substr(8, 11), "cursor 4,30");
}

TEST_F(FormsTest, ContinuingShowsTheChangedAnswerUnderThePointer) {
  Start("y<Enter><Snap:back><Esc>");
  ExitForm form;
  form.choice.index = 0;
  EXPECT_EQ(FORM(form.records, -1, 1, 4, 0, 6, 22), 0);
  EXPECT_EQ(g_keyboard.pending_key, 'y');
  // GO takes the pending y as the first letter of the word and returns the index of Yes, 1.
  EXPECT_EQ(GO(form.records, 0, 4, 0), 1);
  PushBackKey(0);  // Enter ended the typing; let the form read the next key itself
  // The index 0 continues the window that is still open. It is drawn with the new word even though
  // no key has been read since.
  EXPECT_EQ(FORM(form.records, 0, 1, 4, 0, 6, 22), -1);
  EXPECT_EQ(SnapRow("back", 5).substr(3 + 16, 4), "Yes ");
  EXPECT_EQ(SnapAttrs("back", 5).substr(34, 8), Repeat(Hex(kCo2), 4));
  EXPECT_EQ(g_form.accepted, 0);
}

TEST_F(FormsTest, F3EndsEachOpenFormInTurn) {
  Start("x<F3>");
  ScreenSetUp();
  std::vector<std::string> before = Rows();
  g_form.accepted = 1;
  ExitForm outer;
  // The x starts an answer, so FORM returns with its window still open. This is the state in which
  // a second form can be opened over it.
  EXPECT_EQ(FORM(outer.records, -1, 1, 4, 0, 6, 22), 0);
  // Taking the x clears the pending key; otherwise the inner form would read it before F3.
  EXPECT_EQ(GetKey(), 'x');

  OtherScreenTypesForm inner;
  EXPECT_EQ(FORM(inner.records, -1, 2, 14, 0, 17, 26), -1);
  EXPECT_EQ(g_form.accepted, 0);
  // F3 is put back when the inner form ends, so the outer form reads it next and ends too, with no
  // second key press in the script.
  EXPECT_EQ(g_keyboard.pending_key, KEY_F3);
  EXPECT_EQ(g_keyboard.form_open, 1) << "the outer form is still open";
  EXPECT_EQ(OpenWindowCount(), 1);
  // 201 is the upper left corner of a double frame in code page 437, the same character the
  // snapshots show as UTF-8.
  EXPECT_EQ(CellChar(4, 0), 201) << "the outer form is on top again";

  EXPECT_EQ(FORM(outer.records, 0, 1, 4, 0, 6, 22), -1);
  EXPECT_EQ(g_keyboard.pending_key, KEY_F3) << "for the main menu";
  EXPECT_EQ(g_keyboard.form_open, 0);
  EXPECT_EQ(OpenWindowCount(), 0);
  EXPECT_EQ(Rows(), before);
}

// These are globals because the lambda that fills them captures nothing.
std::vector<int> g_saved_items;
OptionRecord* g_saved_records = nullptr;

TEST_F(FormsTest, ShiftF4StoresTheSettingUnderThePointerAndReadsOn) {
  Start("<Down><Shift-F4><Snap:after><Esc><Shift-F4><Enter><Enter>");
  g_saved_items.clear();
  TheTestServices().store_setting = [](OptionRecord* records, int index, int one) {
    g_saved_records = records;
    // Packs both numbers into one: the second record with a flag of 1 gives 1 * 10 + 1 = 11. One
    // entry in the list also shows that the service was called once.
    g_saved_items.push_back(index * 10 + one);
  };
  CopyForm form;
  EXPECT_EQ(FORM(form.records, -1, 2, 3, 0, 6, 38), -1);
  EXPECT_EQ(g_saved_records, form.records);
  EXPECT_EQ(g_saved_items, std::vector<int>{11});
  // The pointer is still on the second answer, so the form read on after storing and did not
  // return to its caller.
  EXPECT_EQ(SnapAttrs("after", 5).substr(66, 8), Repeat(Hex(kCo2), 4));
  EXPECT_EQ(g_form.accepted, 0);

  // With no service set, Shift-F4 must still be swallowed; the two Enters after it then go through
  // both answers and accept the form.
  TheTestServices().store_setting = nullptr;
  EXPECT_EQ(FORM(form.records, -1, 2, 3, 0, 6, 38), -1);
  EXPECT_EQ(g_form.accepted, 1) << "the key was taken and the form went on";
}

// The first letter of a format is the type and the rest is a printf format. An option whose chosen
// word begins with % shows the value behind its pointer, by the letter after the %: index 1 of
// "oAll %i%d" prints -12 with %d, while index 0 shows the word All and leaves the number unread.
// Results are cut or filled with blanks to the record's width.
TEST_F(FormsTest, AnswerShowsEachTypeInItsWidth) {
  int16_t number = -12;
  double real = 1.5;
  double pair[2] = {0.25, -2};
  char text[120] = "ABC";
  OptionChoice yes{1, nullptr};
  OptionChoice all{0, &number};
  OptionChoice code{1, &number};
  OptionChoice width{1, &real};
  OptionChoice origin{1, pair};
  OptionChoice named{1, text};
  struct Case {
    OptionRecord record;
    const char* shown;
  };
  const Case cases[] = {
      {{0, 0, 5, 80, "s", text, 0, 0, ""}, "ABC  "},
      {{0, 0, 2, 80, "s", text, 0, 0, ""}, "AB"},
      {{0, 0, 4, 4, "i%d", &number, 0, 0, ""}, "-12 "},
      {{0, 0, 6, 4, "i%04d", &number, 0, 0, ""}, "-012  "},
      {{0, 0, 15, 15, "d%.7lG", &real, 0, 0, ""}, "1.5            "},
      {{0, 0, 15, 15, "c%.7lG,%.7lG", pair, 0, 0, ""}, "0.25,-2        "},
      {{0, 0, 10, 10, "oNo Yes", &yes, 0, 0, ""}, "Yes       "},
      {{0, 0, 4, 4, "oAll %i%d", &all, 0, 0, ""}, "All "},
      {{0, 0, 4, 4, "oAll %i%d", &code, 0, 0, ""}, "-12 "},
      {{0, 0, 8, 8, "oAuto %d%.3lf", &width, 0, 0, ""}, "1.500   "},
      {{0, 0, 8, 8, "oAuto %c%.7lG,%.7lG", &origin, 0, 0, ""}, "0.25,-2 "},
      {{0, 0, 6, 8, "oNone %s", &named, 0, 0, ""}, "ABC   "},
  };
  Start("");
  for (const Case& c : cases) {
    // The row is filled with # first, so a field that is not blanked to its end, or that runs one
    // cell too far, shows up.
    PutCells(10, 0, 80, 7, '#');
    ANSWER(&c.record, 0, 10, 3, kCo3);
    EXPECT_EQ(ScreenText(10, 3, c.record.width), c.shown) << c.record.format;
    EXPECT_EQ(CellChar(10, 3 + c.record.width), '#') << c.record.format;
    EXPECT_EQ(CellAttr(10, 3 + c.record.width - 1), kCo3) << c.record.format;
  }
}

TEST_F(FormsTest, TextAnswersShowAtMostEightyCharacters) {
  Start("");
  char text[120];
  std::memset(text, 'x', 100);
  text[100] = '\0';
  // The field is 85 wide from column 0, so 80 cells fill row 10 and the other five run on to row
  // 11. The text has 100 characters, but those five cells are blanks in the answer's colour.
  OptionRecord record{0, 0, 85, 100, "s", text, 0, 0, ""};
  ANSWER(&record, 0, 10, 0, kCo2);
  EXPECT_EQ(ScreenText(10, 0, 80), std::string(80, 'x'));
  EXPECT_EQ(ScreenText(11, 0, 5), "     ");
  EXPECT_EQ(CellAttr(11, 4), kCo2);
}

TEST_F(FormsTest, LabelAnswerBlanksTheFieldAfterTheLabel) {
  Start("");
  int16_t value = 84;
  OptionRecord record{0, 0, 6, 4, "i%d", &value, 0, 0, ""};
  PutCells(12, 0, 80, 7, '#');
  LABELANSWER(12, 5, "AL =", &record, 0);
  // The label takes columns 5 to 8, column 9 keeps its #, the answer fills columns 10 to 15 and
  // column 16 is again untouched.
  EXPECT_EQ(ScreenText(12, 5, 12), "AL =#84    #");
  EXPECT_EQ(CellAttr(12, 5), kCo1);
  EXPECT_EQ(CellAttr(12, 9), 7) << "the column between is not written";
  EXPECT_EQ(CellAttr(12, 10), kCo3);
  EXPECT_EQ(CellAttr(12, 15), kCo3);
}

TEST_F(FormsTest, TextAnswerEditsACopyIntoTheAnswerBuffer) {
  char name[81] = "OLD.SYM";
  OptionRecord records[] = {{0, 26, 34, 80, "s", name, 0, 1, "Input symbol set [.SYM]:"}};
  Start("<End>X<Enter>");
  EXPECT_EQ(GS(records, 0, 15, 0), 0);
  // The edit starts from the text already in the variable, so End and X give OLD.SYMX.
  EXPECT_STREQ(g_form.answer, "OLD.SYMX");
  EXPECT_STREQ(name, "OLD.SYM") << "the caller stores it";
  // The field is at row 15 + 0 + 1 and column 0 + 26 + 1; eight characters and 26 blanks make up
  // its width of 34.
  EXPECT_EQ(ScreenText(16, 27, 34), "OLD.SYMX" + std::string(26, ' '));
  EXPECT_EQ(CellAttr(16, 27 + 33), kCo2);
  EXPECT_EQ(g_keyboard.pending_key, KEY_ENTER);

  Start("AB<Esc>");
  EXPECT_EQ(GS(records, 0, 15, 0), -1);
  // After Esc the buffer holds the variable's text again and nothing of the typed AB.
  EXPECT_STREQ(g_form.answer, "OLD.SYM");
}

const char kScreenTypes[] = "oAutomatic CGA EGA Hercules Olivetti VGA 800x600 800x560 800z600 ?";

TEST_F(FormsTest, OptionWordsMatchByTheirTypedBeginning) {
  struct Case {
    const char* typed;
    int result;
    int16_t index;
    const char* message;
  };
  // A typed beginning must fit exactly one word, with capitals and small letters alike: 8 fits
  // three words and is ambiguous, 800X5 fits only word 7. An empty answer fits them all, and CGAx
  // is longer than the word it resembles, so it fits none. After a fault the index stays 3 and the
  // result is 0, which is also the result for Automatic, so the result alone does not tell a
  // fault.
  const Case cases[] = {
      {"8", 0, 3, "ERROR - Ambiguous option: 8"},
      {"800z", 8, 8, nullptr},
      {"800X5", 7, 7, nullptr},
      {"v", 5, 5, nullptr},
      {"?", 9, 9, nullptr},
      {"auto", 0, 0, nullptr},
      {"h", 3, 3, nullptr},
      {"CGAx", 0, 3, "ERROR - Invalid option: CGAx"},
      {"", 0, 3, "ERROR - Ambiguous option: "},
  };
  for (const Case& c : cases) {
    std::string keys = std::string(c.typed) + "<Enter>";
    // A message waits for a key, so the script takes its snapshot and then sends x to dismiss it.
    if (c.message) keys += "<Snap:m>x";
    Start(keys);
    OptionChoice choice{3, nullptr};
    OptionRecord records[] = {
        {0, 52, 10, 10, kScreenTypes, &choice, 0, 1, "Graphic card:"},
    };
    EXPECT_EQ(GO(records, 0, 4, 0), c.result) << c.typed;
    EXPECT_EQ(choice.index, c.index) << c.typed;
    if (c.message) {
      EXPECT_EQ(SnapRow("m", 22), MessageRow(c.message)) << c.typed;
      // A fault leaves no key pending, so the form does not move on; after a good word the Enter
      // stays for it.
      EXPECT_EQ(g_keyboard.pending_key, 0) << c.typed;
    } else {
      EXPECT_EQ(g_keyboard.pending_key, KEY_ENTER) << c.typed;
    }
  }
}

// The words are tried before the value: a is All and n is None, though n could be a text too.
// Other input is read by the type of the % word. -40.7 is cut to -40, and 32768 is past the
// largest int16_t, so it gives a range message and then an invalid option message. A pair needs
// both numbers: 1.5 alone is refused and neither number changes.
TEST_F(FormsTest, PercentWordTakesATypedValueOfItsType) {
  struct Case {
    const char* format;
    const char* typed;
    int result;
    int16_t index;
    std::vector<std::string> messages;
    int16_t code;
    double real;
    double first, second;
    const char* text;
  };
  // Starting values: index 0, code 32, real 7, pair 3,4, text "OLD".
  const Case cases[] = {
      {"oAll %i%d", "a", 0, 0, {}, 32, 7, 3, 4, "OLD"},
      {"oAll %i%d", "65", 1, 1, {}, 65, 7, 3, 4, "OLD"},
      {"oAll %i%d", "-40.7", 1, 1, {}, -40, 7, 3, 4, "OLD"},
      {"oAll %i%d", "x", 0, 0, {"ERROR - Invalid option: x"}, 32, 7, 3, 4, "OLD"},
      {"oAll %i%d",
       "32768",
       0,
       0,
       {"ERROR - Value must be < 32768", "ERROR - Invalid option: 32768"},
       32,
       7,
       3,
       4,
       "OLD"},
      {"oAll %i%d", "", 0, 0, {"ERROR - Ambiguous option: "}, 32, 7, 3, 4, "OLD"},
      {"oAuto %d%.7lG", "2.5", 1, 1, {}, 32, 2.5, 3, 4, "OLD"},
      {"oAuto %d%.7lG",
       "1e37",
       0,
       0,
       {"ERROR - Value must be < 9E+36", "ERROR - Invalid option: 1e37"},
       32,
       7,
       3,
       4,
       "OLD"},
      {"oAuto %c%.7lG,%.7lG", "1.5,-2", 1, 1, {}, 32, 7, 1.5, -2, "OLD"},
      {"oAuto %c%.7lG,%.7lG", "1.5", 0, 0, {"ERROR - Invalid option: 1.5"}, 32, 7, 3, 4, "OLD"},
      {"oNone %s", "abc", 1, 1, {}, 32, 7, 3, 4, "abc"},
      {"oNone %s", "n", 0, 0, {}, 32, 7, 3, 4, "OLD"},
  };
  for (const Case& c : cases) {
    std::string keys = std::string(c.typed) + "<Enter>";
    // Each expected message needs its own snapshot, m0 and then m1, and its own key to dismiss it.
    for (size_t i = 0; i < c.messages.size(); ++i) keys += "<Snap:m" + std::to_string(i) + ">x";
    Start(keys);
    // The text cases use this buffer as their variable, and the other cases check that it is
    // untouched, so it is reset for each case.
    std::strcpy(g_form.answer, "OLD");
    int16_t code = 32;
    double real = 7;
    double pair[2] = {3, 4};
    // The first % in the format starts the option word, so the letter after it is the value's
    // type; the printf format comes later.
    char kind = std::strchr(c.format, '%')[1];
    void* other = kind == 'i'   ? static_cast<void*>(&code)
                  : kind == 'd' ? static_cast<void*>(&real)
                  : kind == 'c' ? static_cast<void*>(pair)
                                : static_cast<void*>(g_form.answer);
    OptionChoice choice{0, other};
    OptionRecord records[] = {{0, 43, 6, 8, c.format, &choice, 0, 1, "Value:"}};
    EXPECT_EQ(GO(records, 0, 3, 0), c.result) << c.format << " " << c.typed;
    EXPECT_EQ(choice.index, c.index) << c.format << " " << c.typed;
    EXPECT_EQ(code, c.code) << c.format << " " << c.typed;
    EXPECT_EQ(real, c.real) << c.format << " " << c.typed;
    EXPECT_EQ(pair[0], c.first) << c.format << " " << c.typed;
    EXPECT_EQ(pair[1], c.second) << c.format << " " << c.typed;
    EXPECT_STREQ(g_form.answer, c.text) << c.format << " " << c.typed;
    for (size_t i = 0; i < c.messages.size(); ++i) {
      EXPECT_EQ(SnapRow(Numbered("m", static_cast<int>(i)), 22), MessageRow(c.messages[i]))
          << c.format << " " << c.typed;
    }
  }
}

// Without Esc, ye would have matched Yes. The typing is dropped without a beep, and Esc is not
// left pending, so it does not go on to end the form as well.
TEST_F(FormsTest, EscInAnOptionAnswerChangesNothing) {
  Start("ye<Esc>");
  ExitForm form;
  form.choice.index = 0;
  EXPECT_EQ(GO(form.records, 0, 4, 0), 0);
  EXPECT_EQ(form.choice.index, 0);
  EXPECT_EQ(SpeakerBeeps(), 0);
  EXPECT_EQ(g_keyboard.pending_key, 0);
}

using FormsDeathTest = FormsTest;

// GoogleTest runs suites whose names end in DeathTest before the others. Each case runs in a child
// process, so its fault ends the child and not the tests.
TEST_F(FormsDeathTest, TableFaultsAndAMissingWindowEndTheProgram) {
  struct Case {
    const char* name;
    void (*run)();
    const char* printed;
  };
  const Case cases[] = {
      {"unknown type letter",
       [] {
         int16_t value = 0;
         OptionRecord record{0, 0, 4, 4, "x%d", &value, 0, 0, ""};
         ANSWER(&record, 0, 5, 5, 7);
       },
       "Fatal error - VANO internal error: ANSWER"},
      {"unknown type of a % word",
       [] {
         int16_t value = 0;
         OptionChoice choice{1, &value};
         OptionRecord record{0, 0, 4, 4, "oAll %q%d", &choice, 0, 0, ""};
         ANSWER(&record, 0, 5, 5, 7);
       },
       "Fatal error - VANO internal error: ANSWER"},
      {"text capacity above 125",
       [] {
         char text[200] = "";
         // The capacity is 126, one more than GS takes. The text itself is empty, so it is the
         // record that is refused and not its contents.
         OptionRecord record{0, 0, 4, 126, "s", text, 0, 0, ""};
         GS(&record, 0, 5, 5);
       },
       "Fatal error - VANO internal error: GS"},
      {"eleven option words",
       [] {
         OptionChoice choice{0, nullptr};
         OptionRecord record{0, 0, 4, 4, "oA B C D E F G H I J K", &choice, 0, 0, ""};
         GO(&record, 0, 5, 5);
       },
       "Fatal error - VANO internal error: GO"},
      {"no memory for the window",
       [] {
         // Leaves too little memory for the window. The limit is set in the child only, so later
         // cases keep their heap.
         HeapSetLimit(HeapInUse() + 1);
         ExitForm form;
         FORM(form.records, -1, 1, 4, 0, 6, 22);
       },
       "Fatal error - Insufficient memory for menu system"},
  };
  for (const Case& c : cases) {
    Start("");
    EXPECT_EXIT(
        {
          CaptureStdout();
          c.run();
        },
        ::testing::ExitedWithCode(1), "")
        << c.name;
    EXPECT_EQ(CapturedStdout(), c.printed) << c.name;
  }
}

TEST_F(FormsTest, TenOptionWordsAreAllowed) {
  Start("j<Enter>");
  OptionChoice choice{0, nullptr};
  // The other side of the limit tested above: ten words pass, and j picks the last one, index 9.
  OptionRecord record{0, 0, 4, 4, "oA B C D E F G H I J", &choice, 0, 0, ""};
  EXPECT_EQ(GO(&record, 0, 5, 5), 9);
}

}  // namespace
