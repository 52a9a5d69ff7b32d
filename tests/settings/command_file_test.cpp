// The settings reader: items of every type from command files and the
// command line, comments and empty values, quoted texts, line pieces of 254
// characters, the key search, and the errors with the place they name.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "tests/settings/settings_fixture.h"
#include "tests/support/case_names.h"

namespace {

using CommandFileTest = SettingsTest;
using Texts = std::vector<std::string>;

// One line as written in a command file, the setting it should reach, and the text that
// SettingValue then gives for it.
struct GoodItem {
  const char* line;
  const char* key;
  const char* value;
};
// GoogleTest prints a parameter through this operator, so a failing case shows its line and not
// the bytes of the structure.
std::ostream& operator<<(std::ostream& out, const GoodItem& c) {
  return out << c.line;
}

// SettingsTest is already a fixture, so the parameter is added with WithParamInterface;
// TestWithParam would bring in a second Test base.
class GoodItemTest : public SettingsTest, public ::testing::WithParamInterface<GoodItem> {};

TEST_P(GoodItemTest, CommandFileLineSetsTheValue) {
  const GoodItem& c = GetParam();
  ExpectMessages(0);
  ASSERT_EQ(ReadCommandFile(CommandFile(std::string(c.line) + "\n").c_str()), 1);
  EXPECT_EQ(SettingValue(c.key), c.value) << c.line;
}

// Keys ignore case and end at a blank, so "co1 9=5" sets co1. A number stops where it no longer
// parses: "-3x" is -3 and "2e" is 2. Integers wrap at 16 bits: 70000 - 65536 = 4464. Choices go by
// their first letter. In a quoted text a doubled quote stands for one. File names lose leading
// blanks and become capitals, and inname gets .SYM if its last part has no dot: the dot in "v1.0"
// belongs to a directory and does not count.
INSTANTIATE_TEST_SUITE_P(
    Items, GoodItemTest,
    ::testing::Values(
        GoodItem{"CO1=9", "co1", "9"}, GoodItem{"co1 9=5", "co1", "5"},
        GoodItem{"  co2 =  -3x ! trailing", "co2", "-3"}, GoodItem{"co3=+12", "co3", "12"},
        // 16 bits, as the integer is kept.
        GoodItem{"co3=70000", "co3", "4464"}, GoodItem{"co3=-32768", "co3", "-32768"},
        GoodItem{"scrtype=Hercules", "scrtype", "3"}, GoodItem{"SCRTYPE=e", "scrtype", "2"},
        GoodItem{"scrtype=a", "scrtype", "0"}, GoodItem{"scrtype=VGA", "scrtype", "5"},
        GoodItem{"scrtype=o", "scrtype", "4"}, GoodItem{"scrwid=7.5", "scrwid", "7.5"},
        GoodItem{"scrwid=1e1", "scrwid", "10"}, GoodItem{"scrwid=.5in", "scrwid", "0.5"},
        GoodItem{"scrwid=2e", "scrwid", "2"}, GoodItem{"scrwid=1.25e+1", "scrwid", "12.5"},
        GoodItem{"scrwid=0.001", "scrwid", "0.001"}, GoodItem{"scrpos=-1.5,2", "scrpos", "-1.5,2"},
        GoodItem{"scrpos=-1.5 2", "scrpos", "-1.5,2"},
        GoodItem{"scrpos = 3 , 4 ! comment", "scrpos", "3,4"},
        GoodItem{"snow__=Yes", "snow__", "1"}, GoodItem{"snow__=no", "snow__", "0"},
        GoodItem{"bios__=y", "bios__", "1"}, GoodItem{"action=o", "action", "0"},
        GoodItem{"action=Optimize", "action", "0"}, GoodItem{"action=p", "action", "1"},
        GoodItem{"action=Plan", "action", "1"},
        GoodItem{"egapal=\" 0,57, 2\"", "egapal", " 0,57, 2"},
        GoodItem{"path=\"C:\\SETS\\\"", "path", "C:\\SETS\\"},
        GoodItem{"path=\"/data/sets/\"  ! where the sets are", "path", "/data/sets/"},
        GoodItem{"path = \"say \"\"hi\"\"\"", "path", "say \"hi\""},
        GoodItem{"path=\"\"", "path", ""}, GoodItem{"inname=\"demo\"", "inname", "DEMO.SYM"},
        GoodItem{"outname=\"  out.x\"", "outname", "OUT.X"},
        GoodItem{"inname=\"sets/v1.0/a\"", "inname", "SETS/V1.0/A.SYM"}),
    PrintedCaseName());

// Nothing after the "=", or a comment there: the setting keeps its value.
TEST_F(CommandFileTest, EmptyValuesAndCommentsSetNothing) {
  ExpectMessages(0);
  // The last line has its "!" before the quote, so the text is part of the comment. The "=" inside
  // the indented comment does not make that line an item either.
  std::string path = CommandFile(
      "\n"
      "   \t  \n"
      "! a comment\n"
      "   ! an indented comment = with an equals sign\n"
      "co1 =\n"
      "co2=    \n"
      "co3= ! nothing yet\n"
      "inname=!\"x\"\n");
  ASSERT_EQ(ReadCommandFile(path.c_str()), 1);
  // These are the values the settings had before reading. An empty value is neither an error nor a
  // zero.
  EXPECT_EQ(SettingValue("co1"), "7");
  EXPECT_EQ(SettingValue("co2"), "112");
  EXPECT_EQ(SettingValue("co3"), "15");
  EXPECT_EQ(SettingValue("inname"), "");
}

TEST_F(CommandFileTest, LinesWrittenOnDosReadTheSame) {
  ExpectMessages(0);
  // The carriage return must not get into a value: it follows a number on the first line and a
  // closing quote on the second.
  ASSERT_EQ(ReadCommandFile(CommandFile("co1=9\r\npath=\"/sets/\"\r\nco2=1\r\n").c_str()), 1);
  EXPECT_EQ(SettingValue("co1"), "9");
  EXPECT_EQ(SettingValue("path"), "/sets/");
  EXPECT_EQ(SettingValue("co2"), "1");
}

TEST_F(CommandFileTest, MissingFileIsNotReported) {
  ExpectMessages(0);
  EXPECT_EQ(ReadCommandFile((dir_ + "/NONE.CMD").c_str()), 0);
  // A file that could not be opened must not leave the reader in file mode, or later errors would
  // name a line of it.
  EXPECT_EQ(g_reader.mode, READ_NONE);
}

TEST_F(CommandFileTest, FileIsFoundWhateverTheCaseOfItsName) {
  ExpectMessages(0);
  // The file is created in small letters and asked for in capitals, so on a file system that minds
  // case the reader has to search for it.
  CommandFile("co1=3\n", "glymorph.cmd");
  EXPECT_EQ(ReadCommandFile((dir_ + "/GLYMORPH.CMD").c_str()), 1);
  EXPECT_EQ(SettingValue("co1"), "3");
}

// A line longer than 254 characters is read as several lines, each counted.
TEST_F(CommandFileTest, LongLinesAreReadInPiecesOf254) {
  // "co1=5" is 5 characters and 249 blanks fill the piece to 254, so "co2=6" starts the next piece
  // and is read as an item.
  std::string first = "co1=5" + std::string(249, ' ');  // exactly 254
  // The comment ends with its piece. "co3=4" behind it is therefore set, although it stands on the
  // same line of the file.
  std::string comment = "!" + std::string(253, 'x');    // exactly 254
  ExpectMessages(1);
  std::string path = CommandFile(first + "co2=6\n" +    // lines 1 and 2
                                 comment + "co3=4\n" +  // lines 3 and 4
                                 first + "\n" +         // line 5: 254, not split
                                 "bad\n");              // line 6
  ASSERT_EQ(ReadCommandFile(path.c_str()), 1);
  EXPECT_EQ(SettingValue("co1"), "5");
  EXPECT_EQ(SettingValue("co2"), "6");
  EXPECT_EQ(SettingValue("co3"), "4");
  EXPECT_EQ(Messages(), Texts({"ERROR - Missing '=' in " + path + ": line 6"}));
}

// The rest of the line is a line of its own, here one without an "=".
TEST_F(CommandFileTest, QuotedTextCutByTheLineLimitMissesItsQuote) {
  ExpectMessages(2);
  std::string path = CommandFile("path=\"" + std::string(260, 'p') + "\"\n");
  ASSERT_EQ(ReadCommandFile(path.c_str()), 1);
  EXPECT_EQ(Messages(), Texts({"ERROR - Missing \" in command file: line 1",
                               "ERROR - Missing '=' in " + path + ": line 2"}));
  EXPECT_EQ(SettingValue("path"), "");
}

// In interactive use each error is shown and reading goes on.
TEST_F(CommandFileTest, EachErrorNamesItsLineAndReadingGoesOn) {
  ExpectMessages(4);
  std::string path = CommandFile(
      "! settings\n"
      "\n"
      "co1=9\n"
      "bogus=1\n"
      "co2\n"
      "scrwid=0\n"
      "abcdefghijklmnopqrstuvwxy=1\n"
      "co3=5\n");
  ASSERT_EQ(ReadCommandFile(path.c_str()), 1);
  EXPECT_EQ(Messages(), Texts({"ERROR - Unknown parameter in " + path + ": line 4",
                               "ERROR - Missing '=' in " + path + ": line 5",
                               "ERROR - Value must be > 0 in command file: line 6",
                               "ERROR - Unknown parameter in " + path + ": line 7"}));
  // Good items before and after the errors take effect, and the refused scrwid keeps its earlier
  // 14.
  EXPECT_EQ(SettingValue("co1"), "9");
  EXPECT_EQ(SettingValue("scrwid"), "14");
  EXPECT_EQ(SettingValue("co3"), "5");
}

// A line that must be refused and the start of the message it causes; the test adds the place to
// the reason.
struct BadItem {
  const char* line;
  const char* reason;  // inside "%s in command file: line %d"
};
std::ostream& operator<<(std::ostream& out, const BadItem& c) {
  return out << c.line;
}

class BadItemTest : public SettingsTest, public ::testing::WithParamInterface<BadItem> {};

// At start-up every error ends the program; the setting keeps its value.
TEST_P(BadItemTest, EndsTheProgramNamingTheLine) {
  const BadItem& c = GetParam();
  // A good item and a comment come first, so the line under test is the third and the reported
  // number can be checked.
  std::string path = CommandFile(std::string("co1=1\n! two\n") + c.line + "\n");
  PrepareFatal();
  EXPECT_FATAL_EXIT(ReadCommandFile(path.c_str()),
                    std::string(c.reason) + " in command file: line 3");
}

// Yes/no settings take letters, so "snow__=1" is refused even though SettingValue shows 1 for yes.
// A lone "-" has no digits, "1e999" is beyond the range of a double, and a position needs two
// numbers. A text without an opening quote gives the same message as one without a closing quote.
// In "a"" the doubled quote is read as a quote character, so the end of the text is still missing.
INSTANTIATE_TEST_SUITE_P(
    Items, BadItemTest,
    ::testing::Values(
        BadItem{"scrtype=800x600", "Invalid value"}, BadItem{"snow__=1", "Invalid value"},
        BadItem{"action=x", "Invalid value"}, BadItem{"co1=abc", "Invalid value"},
        BadItem{"co1=-", "Invalid value"}, BadItem{"scrwid=0", "Value must be > 0"},
        BadItem{"scrwid=-2.5", "Value must be > 0"}, BadItem{"scrwid=inf", "Invalid value"},
        BadItem{"scrwid=1e999", "Invalid value"}, BadItem{"scrpos=1", "Invalid value"},
        BadItem{"scrpos=1,x", "Invalid value"}, BadItem{"path=C:\\SETS", "Missing \""},
        BadItem{"inname=\"demo", "Missing \""}, BadItem{"egapal=\"a\"\"", "Missing \""}),
    PrintedCaseName());

TEST_F(CommandFileTest, FileLevelErrorsEndTheProgramToo) {
  // These faults concern the line and not a value, so the messages carry the path. Separate file
  // names let both files exist side by side and show that the right one is named.
  std::string missing = CommandFile("co1=1\nco2\n", "A.CMD");
  std::string unknown = CommandFile("colour=3\n", "B.CMD");
  PrepareFatal();
  EXPECT_FATAL_EXIT(ReadCommandFile(missing.c_str()), "Missing '=' in " + missing + ": line 2");
  EXPECT_FATAL_EXIT(ReadCommandFile(unknown.c_str()),
                    "Unknown parameter in " + unknown + ": line 1");
}

struct LongText {
  const char* key;
  int length;  // of the text as written in the file
  bool fits;
};
// Key and length together tell the cases apart, since the same key appears with several lengths.
std::ostream& operator<<(std::ostream& out, const LongText& c) {
  return out << c.key << " of " << c.length;
}

class LongTextTest : public SettingsTest, public ::testing::WithParamInterface<LongText> {};

// A text that does not fit its setting is refused whole, never cut.
TEST_P(LongTextTest, TextBeyondItsCapacityIsReported) {
  // The expected number of messages follows from the case: none for a text that fits, one for a
  // text that does not.
  const LongText& c = GetParam();
  std::string text(c.length, 'a');
  ExpectMessages(c.fits ? 0 : 1);
  ASSERT_EQ(ReadCommandFile(CommandFile(std::string(c.key) + "=\"" + text + "\"\n").c_str()), 1);
  // A setting whose type starts with 'f' is a file name. Its value comes back in capitals and with
  // the added extension, while other texts come back as written.
  bool is_name = Settings[SettingIndex(c.key)].type[0] == 'f';
  if (c.fits) {
    EXPECT_EQ(SettingValue(c.key), is_name ? std::string(c.length, 'A') + ".SYM" : text);
  } else {
    EXPECT_EQ(Messages(), Texts({"ERROR - Value too long in command file: line 1"}));
    // The setting is still empty, so no part of the refused text was stored.
    EXPECT_EQ(SettingValue(c.key), "");
  }
}

// egapal holds 49 characters and path 79. For inname the 4 characters of ".SYM" count too: 75 + 4
// = 79 fits, 76 + 4 = 80 does not. The path of 240 makes a line of 247 characters, below the limit
// of 254, so it is refused for its length and not for a missing quote.
INSTANTIATE_TEST_SUITE_P(Capacities, LongTextTest,
                         ::testing::Values(LongText{"egapal", 49, true},
                                           LongText{"egapal", 50, false},
                                           LongText{"path", 79, true}, LongText{"path", 80, false},
                                           LongText{"path", 240, false},
                                           // With the extension the name must still fit.
                                           LongText{"inname", 75, true},
                                           LongText{"inname", 76, false},
                                           LongText{"outname", 80, false}),
                         PrintedCaseName());

TEST_F(CommandFileTest, KeySearchStartsAfterTheLastMatchAndWraps) {
  ExpectMessages(0);
  // The second argument is the index of the last match and the result is the index of the setting
  // found. Starting at -1 begins the search at index 0.
  EXPECT_EQ(ParseSettingItem("co1=1", -1), 0);
  EXPECT_EQ(ParseSettingItem("co2=2", 0), 1);
  EXPECT_EQ(ParseSettingItem("co1=3", 1), 0);  // found after wrapping round
  // The search starts one past the given index, so 11 finds action at 12 at once. From 7 below,
  // scrtype at 3 is reached by wrapping round.
  EXPECT_EQ(ParseSettingItem("action=o", 11), 12);
  EXPECT_EQ(ParseSettingItem("co3=4", 12), 2);
  EXPECT_EQ(ParseSettingItem("scrtype=v", 7), 3);
  EXPECT_EQ(SettingValue("co1"), "3");
  EXPECT_EQ(SettingValue("co3"), "4");
  EXPECT_EQ(SettingValue("scrtype"), "5");
  // The two failures differ: -1 means there is no "=" in the item, -2 that the key is unknown. An
  // empty key, as in "=3", counts as unknown.
  EXPECT_EQ(ParseSettingItem("co1", 4), -1);
  EXPECT_EQ(ParseSettingItem("co1 9", -1), -1);
  EXPECT_EQ(ParseSettingItem("colour=3", 4), -2);
  EXPECT_EQ(ParseSettingItem("=3", -1), -2);
  // Cut after 20 characters: still unknown, even with a known beginning.
  EXPECT_EQ(ParseSettingItem("co1xxxxxxxxxxxxxxxxxxxxxxx=3", -1), -2);
  // An empty value is still a match and gives the index, but co1 keeps the 3 it was given above.
  EXPECT_EQ(ParseSettingItem("co1=", -1), 0);
  EXPECT_EQ(SettingValue("co1"), "3");
}

TEST_F(CommandFileTest, CommandLineTextsAreTakenWithoutQuotes) {
  ExpectMessages(0);
  // The mode keeps the whole argument with its leading sign for error messages, while
  // ParseSettingItem gets the text behind that sign.
  SetReadingMode(READ_COMMAND_LINE, "/inname=demo");
  EXPECT_EQ(ParseSettingItem("inname=demo", -1), 10);
  EXPECT_EQ(SettingValue("inname"), "DEMO.SYM");
  SetReadingMode(READ_COMMAND_LINE, "-path=/data/my sets/");
  EXPECT_EQ(ParseSettingItem("path=/data/my sets/", -1), 9);
  EXPECT_EQ(SettingValue("path"), "/data/my sets/");
  // Quotes are ordinary characters here and become part of the value, unlike in a command file,
  // where they mark its ends.
  SetReadingMode(READ_COMMAND_LINE, "/egapal=\"1,2\"");
  EXPECT_EQ(ParseSettingItem("egapal=\"1,2\"", -1), 8);
  EXPECT_EQ(SettingValue("egapal"), "\"1,2\"");
  SetReadingMode(READ_COMMAND_LINE, "-SCRTYPE=e");
  EXPECT_EQ(ParseSettingItem("SCRTYPE=e", -1), 3);
  EXPECT_EQ(SettingValue("scrtype"), "2");
  SetReadingMode(READ_COMMAND_LINE, "/scrpos=1,2.5");
  EXPECT_EQ(ParseSettingItem("scrpos=1,2.5", -1), 5);
  EXPECT_EQ(SettingValue("scrpos"), "1,2.5");
}

// The argument is given with its leading "/" or "-", because the message must repeat it in that
// form.
struct BadArgument {
  const char* argument;
  const char* reason;
};
std::ostream& operator<<(std::ostream& out, const BadArgument& c) {
  return out << c.argument;
}

class BadArgumentTest : public SettingsTest, public ::testing::WithParamInterface<BadArgument> {};

// The parser gets c.argument + 1, which skips the leading sign. The message still shows the sign,
// as it is built from the argument stored by SetReadingMode.
TEST_P(BadArgumentTest, EndsTheProgramNamingTheWholeArgument) {
  const BadArgument& c = GetParam();
  PrepareFatal();
  EXPECT_FATAL_EXIT(
      {
        SetReadingMode(READ_COMMAND_LINE, c.argument);
        ParseSettingItem(c.argument + 1, -1);
      },
      std::string("Invalid argument: ") + c.argument + ". " + c.reason);
}

// The egapal text has 50 characters, one more than the setting holds, so the limit is the same as
// for quoted texts in a file.
INSTANTIATE_TEST_SUITE_P(
    Arguments, BadArgumentTest,
    ::testing::Values(BadArgument{"/scrtype=x", "Invalid value"},
                      BadArgument{"-snow__=1", "Invalid value"},
                      BadArgument{"/scrwid=0", "Value must be > 0"},
                      BadArgument{"/scrpos=5", "Invalid value"},
                      BadArgument{"/egapal=12345678901234567890123456789012345678901234567890",
                                  "Value too long"}),
    PrintedCaseName());

// A command file read while the command line is being read (cmd=) names
// its own lines; afterwards errors name the argument again.
TEST_F(CommandFileTest, ReadingAFileKeepsTheModeAroundIt) {
  ExpectMessages(2);
  SetReadingMode(READ_COMMAND_LINE, "/cmd=x");
  std::string path = CommandFile("co1=2\nscrwid=0\n");
  ASSERT_EQ(ReadCommandFile(path.c_str()), 1);
  // ReadCommandFile has to put back both the mode and the argument it found. Otherwise a later
  // error on the command line would name a line of the file.
  EXPECT_EQ(g_reader.mode, READ_COMMAND_LINE);
  EXPECT_STREQ(g_reader.argument, "/cmd=x");
  SetReadingMode(READ_COMMAND_LINE, "/co2=x");
  ParseSettingItem("co2=x", -1);
  EXPECT_EQ(Messages(), Texts({"ERROR - Value must be > 0 in command file: line 2",
                               "ERROR - Invalid argument: /co2=x. Invalid value"}));
  // g_reader is global, so the command line mode is ended here and does not outlast the test.
  SetReadingMode(READ_NONE, "");
}

TEST_F(CommandFileTest, ValueCheckOutsideReadingIsAPlainError) {
  ExpectMessages(2);
  // Index 4 is scrwid. With no reading in progress there is no line or argument to name, so the
  // message is the bare reason.
  EXPECT_EQ(READVAR(4, "0"), 0);
  // kSettingCount is one past the last valid index. It is reported as an internal error and gives
  // 0 like a refused value.
  EXPECT_EQ(READVAR(kSettingCount, "1"), 0);
  EXPECT_EQ(Messages(),
            Texts({"ERROR - Value must be > 0", "ERROR - GLY internal error: READVAR"}));
  EXPECT_EQ(READVAR(4, "2.5"), 1);
  EXPECT_EQ(SettingValue("scrwid"), "2.5");
}

}  // namespace
