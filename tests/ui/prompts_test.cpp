// Validation specs, the comma rule, the field editor and the number prompts.
#include <string>
#include <vector>

#include "tests/ui/ui_test_support.h"

namespace {

// Tests number entry from the bottom up: the limits in a spec, the comma rule, the field editor
// GETLINE, then the prompts that return numbers. A spec is a type letter followed by clauses such
// as ">31"; CheckLimits writes the broken clause as text, and CHKLIM shows it as an error message.
// Key scripts supply the typing and, after it, the keys that dismiss messages. A prompt that is
// refused or left with Esc hands back the old value, or for a pair leaves the outputs alone.
class PromptsTest : public UiTest {};

// Clauses are tested from left to right and the first failure is reported. No value satisfies
// "i<10>20": 30 already fails at "< 10", while 5 passes that and fails at "> 20".
TEST_F(PromptsTest, TheFirstFailingClauseIsTold) {
  struct Case {
    const char* spec;
    double value;
    int result;
    const char* report;
  };
  // The letter i compares the truncated value and d the value as it is: 31.9 becomes 31 and fails
  // "> 31", but 32767.5 passes "< 32768" under d. Limits may be written with an exponent, and the
  // report prints them in the form 9E+36.
  const Case cases[] = {
      {"i>31<128", 20, 0, "Value must be > 31"},
      {"i>31<128", 200, 0, "Value must be < 128"},
      {"i>31<128", 32, 1, nullptr},
      {"i>31<128", 127, 1, nullptr},
      {"i>31<128", 31.9, 0, "Value must be > 31"},  // tested as the integer 31
      {"i>=0<=127", 128, 0, "Value must be <= 127"},
      {"i>=0<=127", -1, 0, "Value must be >= 0"},
      {"i>=0<=127", 0, 1, nullptr},
      {"i>=0<=127", 127, 1, nullptr},
      {"i>-5", -5, 0, "Value must be > -5"},
      {"i<10>20", 30, 0, "Value must be < 10"},
      {"i<10>20", 5, 0, "Value must be > 20"},
      {"i", 12345, 1, nullptr},
      {"d>0", 0.0, 0, "Value must be > 0"},
      {"d>0", 0.001, 1, nullptr},
      {"d>0.5", 0.1, 0, "Value must be > 0.5"},
      {"d>=0.5", 0.5, 1, nullptr},
      {"d>=0.5", 0.25, 0, "Value must be >= 0.5"},
      {"d<=2.5", 2.5, 1, nullptr},
      {"d<=2.5", 2.6, 0, "Value must be <= 2.5"},
      {"d>-9e36<9e36", 1e37, 0, "Value must be < 9E+36"},
      {"d>-9e36<9e36", -9e36, 0, "Value must be > -9E+36"},
      {"d>-32768<32768", 32767.5, 1, nullptr},
      {"d>-32768<32768", 32768, 0, "Value must be < 32768"},
      {"d", -1e300, 1, nullptr},
  };
  Start("");
  for (const Case& c : cases) {
    // The filler shows that a passing value leaves the caller's text alone.
    char text[80] = "untouched";
    EXPECT_EQ(CheckLimits(c.spec, c.value, text, sizeof text), c.result)
        << c.spec << " " << c.value;
    EXPECT_STREQ(text, c.report ? c.report : "untouched") << c.spec << " " << c.value;
  }
}

TEST_F(PromptsTest, ChklimShowsTheBrokenLimitAsAnError) {
  // The script answers one message, which belongs to the second call; the first passes and reads
  // no key.
  Start("<Snap:m>x");
  EXPECT_EQ(CHKLIM("i>31<128", 32), 1);
  EXPECT_EQ(SpeakerBeeps(), 0) << "a value within its limits is not told";
  EXPECT_EQ(CHKLIM("i>31<128", 20), 0);
  EXPECT_EQ(SnapRow("m", 22), MessageRow("ERROR - Value must be > 31"));
  EXPECT_EQ(SpeakerBeeps(), 1);
}

using PromptsDeathTest = PromptsTest;

// The type letter is looked at when a clause is evaluated, so "x" alone passes and "x>1" ends the
// program.
TEST_F(PromptsDeathTest, ChklimWithAnUnknownTypeEndsTheProgramAtItsFirstClause) {
  Start("");
  EXPECT_EQ(CHKLIM("x", 3), 1) << "no clause is examined";
  EXPECT_EXIT(
      {
        CaptureStdout();
        CHKLIM("x>1", 3);
      },
      ::testing::ExitedWithCode(1), "");
  EXPECT_EQ(CapturedStdout(), "Fatal error - VANO internal error: CHKLIM");
}

TEST_F(PromptsTest, NocommasTurnsCommasOutsideQuotesIntoBlanks) {
  struct Case {
    const char* text;
    const char* result;
  };
  // A quote switches the state wherever it stands. In the fourth case the first quote protects the
  // comma after b, the second ends that so the comma after c becomes a blank, and the third is
  // never closed, so the comma after e stays.
  const Case cases[] = {
      {"1,2", "1 2"},
      {"1.5,,2,", "1.5  2 "},
      {"\"a,b\",c", "\"a,b\" c"},
      {"a\"b,\"c,d\"e,f", "a\"b,\"c d\"e,f"},
      {"", ""},
  };
  for (const Case& c : cases) {
    std::string text = c.text;
    // Works in place. A comma becomes exactly one blank, so the length does not change and two
    // commas in a row give two blanks.
    NOCOMMAS(text.data());
    EXPECT_EQ(text, c.result) << c.text;
  }
}

constexpr int kRow = 10;
constexpr int kCol = 20;

TEST_F(PromptsTest, FieldEditorKeys) {
  struct Case {
    const char* name;
    const char* initial;
    int width;
    // Counts the terminating zero: a capacity of 4 takes three characters, so typing 12345 keeps
    // 123 and beeps twice.
    int capacity;
    const char* keys;
    const char* buffer;
    // 0 when the edit was accepted, -1 after Esc.
    int result;
    int beeps;
    const char* shown;  // the field when the edit ended; null: not checked
    int cursor;         // its cursor, from the field's first column
    // The key that ended the edit, left pending so that the caller can tell Enter from Up, Down or
    // Shift-F4; 0 after Esc.
    int pending;
  };
  // Scrolling keeps the cursor inside the field. With ABCDEF in 3 cells, End puts the cursor
  // behind F with "EF " showing; two Lefts reach the first cell and two more scroll to "CDE". A
  // full text refuses an insert but still takes an overwrite, because that does not make it
  // longer. Backspace on the first character deletes that character and beeps if the field is
  // empty.
  const Case cases[] = {
      {"five digits, room for three", "", 10, 4, "12345<Enter>", "123", 0, 2, "123       ", 3,
       KEY_ENTER},
      {"first key into an empty field", "", 10, 10, "7<Enter>", "7", 0, 0, "7         ", 1,
       KEY_ENTER},
      {"backspace on the first character", "ABC", 10, 10, "<Backspace><Enter>", "BC", 0, 0,
       "BC        ", 0, KEY_ENTER},
      {"backspace in an empty field", "", 10, 10, "<Backspace><Enter>", "", 0, 1, nullptr, 0,
       KEY_ENTER},
      {"backspace at the end", "ABC", 10, 10, "<End><Backspace><Enter>", "AB", 0, 0, "AB        ",
       2, KEY_ENTER},
      {"end scrolls the text", "ABCDEFGH", 5, 20, "<End><Enter>", "ABCDEFGH", 0, 0, "EFGH ", 4,
       KEY_ENTER},
      {"home after end", "ABCDEFGH", 5, 20, "<End><Home><Enter>", "ABCDEFGH", 0, 0, "ABCDE", 0,
       KEY_ENTER},
      {"left scrolls back", "ABCDEF", 3, 10, "<End><Left><Left><Left><Left><Enter>", "ABCDEF", 0, 0,
       "CDE", 0, KEY_ENTER},
      {"right scrolls at the last column", "ABCDEF", 3, 10, "<Right><Right><Right><Enter>",
       "ABCDEF", 0, 0, "BCD", 2, KEY_ENTER},
      {"left at the start", "AB", 10, 10, "<Left><Enter>", "AB", 0, 1, nullptr, 0, KEY_ENTER},
      {"right at the end", "A", 10, 10, "<Right><Right><Enter>", "A", 0, 1, "A         ", 1,
       KEY_ENTER},
      {"typing overwrites", "AC", 10, 10, "<Right>B<Enter>", "AB", 0, 0, "AB        ", 2,
       KEY_ENTER},
      {"Ins inserts", "AC", 10, 10, "<Right><Ins>B<Enter>", "ABC", 0, 0, "ABC       ", 2,
       KEY_ENTER},
      {"Ins twice overwrites", "AC", 10, 10, "<Ins><Ins>B<Enter>", "BC", 0, 0, "BC        ", 1,
       KEY_ENTER},
      {"insert into a full text", "ABC", 10, 4, "<Ins>X<Enter>", "ABC", 0, 1, nullptr, 0,
       KEY_ENTER},
      {"overwrite in a full text", "ABC", 10, 4, "X<Enter>", "XBC", 0, 0, "XBC       ", 1,
       KEY_ENTER},
      {"Del under the cursor", "ABC", 10, 10, "<Right><Del><Enter>", "AC", 0, 0, "AC        ", 1,
       KEY_ENTER},
      {"Del at the end", "AB", 10, 10, "<End><Del><Enter>", "AB", 0, 1, nullptr, 0, KEY_ENTER},
      {"keys that are refused", "", 10, 10, "<F9><Ctrl-A><Tab>A<Enter>", "A", 0, 3, "A         ", 1,
       KEY_ENTER},
      {"initial text longer than the capacity", "ABCDEFG", 10, 4, "<Enter>", "ABC", 0, 0,
       "ABC       ", 0, KEY_ENTER},
      {"Esc puts the initial text back", "ABC", 10, 10, "XY<Esc>", "ABC", -1, 0, nullptr, 0, 0},
      {"Up ends", "AB", 10, 10, "Z<Up>", "ZB", 0, 0, "ZB        ", 1, KEY_UP},
      {"Down ends", "AB", 10, 10, "<Down>", "AB", 0, 0, "AB        ", 0, KEY_DOWN},
      {"Shift-F4 ends", "AB", 10, 10, "<Shift-F4>", "AB", 0, 0, "AB        ", 0, KEY_SHIFT_F4},
  };
  for (const Case& c : cases) {
    Start(c.keys);
    // The filler makes sure that GETLINE itself sets the buffer, even for an empty answer.
    char buffer[kEditCapacity] = "junk";
    EXPECT_EQ(GETLINE(kRow, kCol, c.width, c.initial, buffer, c.capacity), c.result) << c.name;
    EXPECT_STREQ(buffer, c.buffer) << c.name;
    EXPECT_EQ(SpeakerBeeps(), c.beeps) << c.name;
    EXPECT_EQ(g_keyboard.pending_key, c.pending) << c.name;
    if (!c.shown) continue;
    EXPECT_EQ(ScreenText(kRow, kCol, c.width), c.shown) << c.name;
    DisplayView view = GetDisplayView();
    EXPECT_EQ(view.cursor_row, kRow) << c.name;
    EXPECT_EQ(view.cursor_col, kCol + c.cursor) << c.name;
    // The colour covers the full width, including the blanks behind the text.
    for (int k = 0; k < c.width; ++k) EXPECT_EQ(CellAttr(kRow, kCol + k), kCo2) << c.name;
  }
}

TEST_F(PromptsTest, FieldEditorShowsTheInsertModeInTheCursorShape) {
  Start("<Snap:normal><Ins><Snap:insert><Enter>");
  char buffer[8];
  EXPECT_EQ(GETLINE(kRow, kCol, 5, "", buffer, 8), 0);
  EXPECT_NE(SnapHeader("normal").find("shape 0607"), std::string::npos);
  EXPECT_NE(SnapHeader("insert").find("shape 0307"), std::string::npos);
}

// F3 beeps and is dropped, and the edit goes on: the A typed after it is still accepted.
TEST_F(PromptsTest, FieldEditorOfAnOpenFormRefusesF3) {
  Start("<F3>A<Enter>");
  g_keyboard.form_open = 1;
  char buffer[8];
  EXPECT_EQ(GETLINE(kRow, kCol, 5, "", buffer, 8), 0);
  EXPECT_STREQ(buffer, "A");
  EXPECT_EQ(SpeakerBeeps(), 1);
}

// A prompt's record: answer field at (6, 11), 10 cells, in a window at (5, 0).
constexpr int kTop = 5;
constexpr int kLeft = 0;

// Keys after the typing answer at most two messages, each in its snapshot.
const char kMessageKeys[] = "<Snap:m0>x<Snap:m1>y";

void ExpectMessages(const std::vector<std::string>& messages, const std::string& name) {
  // Both snapshots are checked in all cases. A snapshot is taken when the script is read that far,
  // so an empty one proves that no further message waited for a key.
  for (size_t i = 0; i < 2; ++i) {
    std::string snap = Numbered("m", static_cast<int>(i));
    if (i < messages.size()) {
      EXPECT_EQ(SnapRow(snap, 22), MessageRow(messages[i])) << name;
    } else {
      EXPECT_EQ(ReadSnapshot(snap), "") << name << ": no message " << i + 1;
    }
  }
}

TEST_F(PromptsTest, GetintReadsARealAndTruncatesIt) {
  struct Case {
    const char* keys;
    int result;
    std::vector<std::string> messages;
  };
  // Truncation goes towards zero: 12.9 gives 12 and -3.5 gives -3. Both limits are exclusive, so
  // -32768 is refused although an int16_t could hold it. Esc drops the typed 12 without a message,
  // and 65 is the old value coming back.
  const Case cases[] = {
      {"12.9<Enter>", 12, {}},
      {"-3.5<Enter>", -3, {}},
      {" 42<Enter>", 42, {}},
      {"32767<Enter>", 32767, {}},
      {"7e2<Enter>", 700, {}},
      {"0x10<Enter>", 0, {}},  // decimal only, as on DOS: 0, then "x10" is left over
      {"32768<Enter>", 65, {"ERROR - Value must be < 32768"}},
      {"-32768<Enter>", 65, {"ERROR - Value must be > -32768"}},
      {"abc<Enter>", 65, {"ERROR - Enter an integer number"}},
      {"nan<Enter>", 65, {"ERROR - Enter an integer number"}},
      {"<Enter>", 65, {"ERROR - Enter an integer number"}},
      {"12<Esc>", 65, {}},
  };
  for (const Case& c : cases) {
    Start(std::string(c.keys) + kMessageKeys);
    int16_t value = 65;
    OptionRecord records[] = {{0, 10, 10, 10, "i%d", &value, 0, 1, "Value:"}};
    EXPECT_EQ(GETINT(records, 0, kTop, kLeft), c.result) << c.keys;
    // The prompt just returns the number; the record's variable is left for the caller to set.
    EXPECT_EQ(value, 65) << "stored by the caller";
    ExpectMessages(c.messages, c.keys);
  }
}

TEST_F(PromptsTest, PromptsStartFromAnEmptyFieldAsWideAsTheAnswer) {
  // Twelve digits are typed, five fit beside the terminating zero and the other seven beep. 12345
  // is within the limits, so no message follows.
  Start("<Snap:s>123456789012<Enter>");
  int16_t value = 65;
  OptionRecord records[] = {{0, 10, 6, 10, "i%d", &value, 0, 1, "Value:"}};
  EXPECT_EQ(GETINT(records, 0, kTop, kLeft), 12345);
  EXPECT_EQ(SnapRow("s", 6).substr(11, 6), "      ");
  // Column 11 starts at digit 22, and six cells take 12 digits.
  EXPECT_EQ(SnapAttrs("s", 6).substr(22, 12), Repeat(Hex(kCo2), 6));
  EXPECT_EQ(SpeakerBeeps(), 7) << "capacity 6: five characters";
}

TEST_F(PromptsTest, GetrealReadsOneReal) {
  struct Case {
    const char* keys;
    double result;
    std::vector<std::string> messages;
  };
  // The limits exclude their own values, so -9e36 is refused. Infinity is turned down as not being
  // a number, before the limits are tested. The 7 is the old value, returned after a refusal or
  // Esc.
  const Case cases[] = {
      {"1.5<Enter>", 1.5, {}},
      {"-2e3<Enter>", -2000, {}},
      {".25<Enter>", 0.25, {}},
      {"8.5e36<Enter>", 8.5e36, {}},
      {"abc<Enter>", 7, {"ERROR - Enter a real number"}},
      {"inf<Enter>", 7, {"ERROR - Enter a real number"}},
      {"1e37<Enter>", 7, {"ERROR - Value must be < 9E+36"}},
      {"-9e36<Enter>", 7, {"ERROR - Value must be > -9E+36"}},
      {"3<Esc>", 7, {}},
  };
  for (const Case& c : cases) {
    Start(std::string(c.keys) + kMessageKeys);
    double value = 7;
    OptionRecord records[] = {{0, 10, 10, 10, "d%.7lG", &value, 0, 1, "Width:"}};
    EXPECT_EQ(GETREAL(records, 0, kTop, kLeft), c.result) << c.keys;
    EXPECT_EQ(value, 7);
    ExpectMessages(c.messages, c.keys);
  }
}

TEST_F(PromptsTest, Get2realReadsAPairWithACommaOrBlankBetween) {
  struct Case {
    const char* keys;
    int result;
    double first, second;
    std::vector<std::string> messages;
  };
  // Numbers after the second are ignored, and a semicolon does not separate. The values are
  // checked in order and the first failure ends the check, so "1e37,1e38" gives one message. In
  // "1,-1e37" the first number is good, yet both outputs keep their 9: they are set together or
  // not at all.
  const Case cases[] = {
      {"0.5,0.25<Enter>", 1, 0.5, 0.25, {}},
      {"-1 2<Enter>", 1, -1, 2, {}},
      {"3,4,5<Enter>", 1, 3, 4, {}},
      {"0.5<Enter>", 0, 9, 9, {"ERROR - Enter 2 real numbers"}},
      {"1;2<Enter>", 0, 9, 9, {"ERROR - Enter 2 real numbers"}},
      {"1e37,1<Enter>", 0, 9, 9, {"ERROR - Value must be < 9E+36"}},
      {"1,-1e37<Enter>", 0, 9, 9, {"ERROR - Value must be > -9E+36"}},
      {"1e37,1e38<Enter>", 0, 9, 9, {"ERROR - Value must be < 9E+36"}},
      {"1,2<Esc>", 0, 9, 9, {}},
  };
  for (const Case& c : cases) {
    Start(std::string(c.keys) + kMessageKeys);
    double pair[2] = {9, 9};
    OptionRecord records[] = {{0, 10, 15, 15, "c%.7lG,%.7lG", pair, 0, 1, "Origin:"}};
    // Start at 9, a value that none of the accepted answers contains, so an output that was not
    // written is easy to see.
    double first = 9, second = 9;
    EXPECT_EQ(GET2REAL(records, 0, kTop, kLeft, &first, &second), c.result) << c.keys;
    EXPECT_EQ(first, c.first) << c.keys;
    EXPECT_EQ(second, c.second) << c.keys;
    ExpectMessages(c.messages, c.keys);
  }
}

}  // namespace
