// Storing settings: the line of each type as FormatSettingLine writes it,
// the F4 form and the twelve lines it writes, the round trip through the
// reader, Shift-F4 rewriting one line of the default command file, and the
// failures that must leave the old files whole and no temporary file behind.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <filesystem>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "graphics/graphics.h"
#include "names/file_names.h"
#include "pc/dos.h"
#include "screen/keyboard.h"
#include "screen/text_screen.h"
#include "symset/symbol_set.h"
#include "tests/settings/settings_fixture.h"
#include "tests/support/case_names.h"

namespace {

using Texts = std::vector<std::string>;
using Names = std::set<std::string>;

// key=value as a setting line without a comment: padded to 32 columns, or
// one blank after a longer one.
std::string Padded(const std::string& item) {
  // An item of exactly 32 characters takes neither branch and gets no blank. "co1=7" has 5
  // characters and gets 27 blanks, so its line is 33 bytes with the line end. Tests that expect a
  // comment cut the result with substr(0, 32), which drops the line end.
  std::string line = item;
  if (line.size() < 32)
    line.append(32 - line.size(), ' ');
  else if (line.size() > 32)
    line += ' ';
  return line + "\n";
}

// The twelve lines of the default settings, in table order.
std::string DefaultLines() {
  // The whole file is compared with this text, so the order counts as much as the values. The
  // setting action has no line here because it is not stored.
  return Padded("co1=7") + Padded("co2=112") + Padded("co3=15") + Padded("scrtype=a") +
         Padded("scrwid=14") + Padded("scrpos=-1,-0.75") + Padded("snow__=n") + Padded("bios__=n") +
         Padded("egapal=\"\"") + Padded("path=\"\"") + Padded("inname=\"\"") +
         Padded("outname=\"\"");
}

// Gives the permission, set-id and sticky bits without the file type, so that the result compares
// directly with an octal mode. A path that stat cannot read gives 0.
mode_t ModeOf(const std::string& path) {
  struct stat st;
  if (stat(path.c_str(), &st) != 0) return 0;
  return st.st_mode & 07777;
}

// Text too long for the variable is cut and still ends in a null byte. Callers pass sizeof of the
// variable, which holds only while it is an array and not a pointer.
void SetText(char* variable, size_t size, const std::string& text) {
  std::snprintf(variable, size, "%s", text.c_str());
}

// Tests of saving whole files. The default command file is pointed into the test's own folder, so
// that a Shift-F4 save cannot touch one elsewhere.
class StoreTest : public SettingsTest {
 protected:
  void SetUp() override {
    // The base class is set up first and torn down last, so that this class's own changes lie
    // inside its lifetime. dir_, which Path() needs, belongs to it.
    SettingsTest::SetUp();
    ResetStoreAll();
    SetText(g_default_command_file, sizeof g_default_command_file, Path("GLYMORPH.CMD"));
  }
  void TearDown() override {
    ResetKeyboard();
    ResetUi();
    // Without this the next test would inherit a path into this test's folder.
    g_default_command_file[0] = '\0';
    ResetStoreAll();
    SettingsTest::TearDown();
  }

  // The machine, in interactive use, typing `script`. The screen's reset
  // puts back the colours and the text output options, so values of the
  // test are set after this.
  static TestServices& Start(const std::string& script) { return StartTyping(script); }

  std::string Path(const std::string& name) const { return dir_ + "/" + name; }
  std::string Read(const std::string& name) const { return ReadFile(Path(name)); }
  // The names directly inside the folder, directories included. Comparing the whole set shows both
  // that the expected file is there and that no temporary file is left. The key script and the
  // snapshots lie in the harness's own folder and are not counted.
  Names Files() const {
    Names names;
    for (const auto& entry : std::filesystem::directory_iterator(dir_)) {
      names.insert(entry.path().filename().string());
    }
    return names;
  }
  // The store-all form's file, by its full name so that the data path plays
  // no part.
  void StoreAllInto(const std::string& name) {
    SetText(g_store_all.file_name, sizeof g_store_all.file_name, Path(name));
  }
};

// --- FormatSettingLine ----------------------------------------------------------

struct LineCase {
  const char* name;
  // Puts the value into the setting's variable. A plain function pointer, so a case can use only a
  // lambda without captures.
  void (*set)();
  const char* key;
  // What the line buffer holds before the call. Its comment, if it has one, must come back after
  // the new value; its old key and value do not.
  std::string old_line;
  std::string expected;
};
// Used for failure messages and, through PrintedCaseName, for the test names: the first case
// becomes "NegativeInteger_0".
std::ostream& operator<<(std::ostream& out, const LineCase& c) {
  return out << c.name;
}

class FormatLineTest : public SettingsTest, public ::testing::WithParamInterface<LineCase> {};

TEST_P(FormatLineTest, LineOfEachTypeAndComment) {
  const LineCase& c = GetParam();
  // The value is set here, after the fixture's SetUp, and not when the table of cases is built.
  c.set();
  // One buffer serves both ways: the old line goes in and the new line comes out.
  char line[kSettingLineSize];
  SetText(line, sizeof line, c.old_line);
  EXPECT_EQ(FormatSettingLine(line, sizeof line, SettingIndex(c.key)), 1);
  EXPECT_EQ(std::string(line), c.expected);
}

// The longest set name: 79 characters, with its extension.
const std::string kLongName = std::string(75, 'N') + ".SYM";

// Reals are written with seven significant digits, so 0.123456789 becomes 0.1234568. The column
// cases sit on either side of the limit: path= with two quotes and 25 letters is 5 + 2 + 25 = 32
// columns, while outname= with the quoted long name is 8 + 2 + 79 = 89. A comment keeps its own
// line end, "\r\n" included. In the cut case the "!" counts towards the 100 characters, which
// leaves 99 letters.
INSTANTIATE_TEST_SUITE_P(
    Lines, FormatLineTest,
    ::testing::Values(
        LineCase{"NegativeInteger", [] { co2 = -5; }, "co2", "", Padded("co2=-5")},
        LineCase{"RealWithoutFraction", [] { g_scrwid = 14.0; }, "scrwid", "", Padded("scrwid=14")},
        LineCase{"RealOfSevenDigits", [] { g_scrwid = 0.123456789; }, "scrwid", "",
                 Padded("scrwid=0.1234568")},
        LineCase{"RealInExponentForm", [] { g_scrwid = 12345678.0; }, "scrwid", "",
                 Padded("scrwid=1.234568E+07")},
        LineCase{"SmallReal", [] { g_scrwid = 0.00001; }, "scrwid", "", Padded("scrwid=1E-05")},
        LineCase{"PairOfReals",
                 [] {
                   // One line holds both numbers, joined by a comma, so both are set.
                   g_scrpos[0] = -1.5;
                   g_scrpos[1] = 2.0;
                 },
                 "scrpos", "", Padded("scrpos=-1.5,2")},
        LineCase{"ScreenTypeLetter", [] { g_scrtype = 2; }, "scrtype", "", Padded("scrtype=e")},
        LineCase{"LastScreenTypeLetter", [] { g_scrtype = 5; }, "scrtype", "", Padded("scrtype=v")},
        // 800z600 has no letter: an empty value, which the reader skips.
        LineCase{"ScreenTypeWithoutLetter", [] { g_scrtype = 8; }, "scrtype", "",
                 Padded("scrtype=")},
        LineCase{"YesOption", [] { g_screen.bios = 1; }, "bios__", "", Padded("bios__=y")},
        LineCase{"TextInQuotes", [] { SetText(g_egapal, sizeof g_egapal, " 0,57"); }, "egapal", "",
                 Padded("egapal=\" 0,57\"")},
        LineCase{"QuotesDoubled", [] { SetText(g_data_path, sizeof g_data_path, "say \"hi\""); },
                 "path", "", Padded("path=\"say \"\"hi\"\"\"")},
        LineCase{"FileName",
                 [] { SetText(g_symbols.input_name, sizeof g_symbols.input_name, "DEMO.SYM"); },
                 "inname", "", Padded("inname=\"DEMO.SYM\"")},
        // 32 columns exactly: no blank; 33: one.
        LineCase{"ExactlyThirtyTwoColumns",
                 [] { SetText(g_data_path, sizeof g_data_path, std::string(25, 'p')); }, "path", "",
                 "path=\"" + std::string(25, 'p') + "\"\n"},
        LineCase{"LongerThanThirtyTwoColumns",
                 [] { SetText(g_symbols.output_name, sizeof g_symbols.output_name, kLongName); },
                 "outname", "! kept", "outname=\"" + kLongName + "\" ! kept"},
        LineCase{"CommentKeptAfterColumn32",
                 [] { SetText(g_data_path, sizeof g_data_path, "/new/"); }, "path",
                 "  PATH = \"/old/\"   ! where ! the sets are\n",
                 "path=\"/new/\"" + std::string(20, ' ') + "! where ! the sets are\n"},
        LineCase{"ExclamationInsideQuotesIsNoComment",
                 [] { SetText(g_data_path, sizeof g_data_path, "b"); }, "path",
                 "path=\"a!b\" ! real\n", Padded("path=\"b\"").substr(0, 32) + "! real\n"},
        LineCase{"CommentAfterANumber", [] { co1 = 30; }, "co1", "co1=10!green\r\n",
                 Padded("co1=30").substr(0, 32) + "!green\r\n"},
        // Cut after 100 characters, still ending its line.
        LineCase{"LongCommentCut", [] { co1 = 3; }, "co1", "co1=1 !" + std::string(150, 'c') + "\n",
                 Padded("co1=3").substr(0, 32) + "!" + std::string(99, 'c') + "\n"}),
    PrintedCaseName());

using FormatSettingLineTest = SettingsTest;

TEST_F(FormatSettingLineTest, SettingItselfIsNotChanged) {
  // More digits than the line can hold. Were the rounding to seven digits done in the variable
  // itself, the exact comparison below would fail.
  g_scrwid = 0.123456789;
  char line[kSettingLineSize] = "";
  FormatSettingLine(line, sizeof line, SettingIndex("scrwid"));
  EXPECT_EQ(g_scrwid, 0.123456789);
}

TEST_F(FormatSettingLineTest, LineStaysInsideASmallBuffer) {
  SetText(g_symbols.output_name, sizeof g_symbols.output_name, kLongName);
  // The buffer is larger than the size passed on, so that a write past the limit lands in a known
  // 'x' and not in foreign memory.
  char line[40];
  std::memset(line, 'x', sizeof line);
  line[0] = '\0';
  // Of the 20 bytes one is the terminator, which leaves 19 characters: nine for outname=" and ten
  // of the name. The result 0 reports the cut line, and line[20] is the first byte that must stay
  // untouched.
  EXPECT_EQ(FormatSettingLine(line, 20, SettingIndex("outname")), 0);
  EXPECT_EQ(std::string(line), "outname=\"NNNNNNNNNN");
  EXPECT_EQ(line[20], 'x');
}

// --- StoreAll ----------------------------------------------------------------------

TEST_F(StoreTest, FormShowsItsTwoItemsInItsWindow) {
  // Keys are taken in order, so the snapshot is made while the form is open and Esc closes it
  // afterwards.
  Start("<Snap:form><Esc>");
  StoreAllSettings();
  std::string snapshot = ReadSnapshot("form");
  ASSERT_FALSE(snapshot.empty());
  Texts rows = Lines(snapshot);
  ASSERT_GE(rows.size(), 18u);
  // Row r of the screen is line r + 1 of the snapshot.
  EXPECT_EQ(rows[15].substr(0, 3), "╔");
  // A frame character takes three bytes in UTF-8 and the text between the frames one byte a
  // column, so the slice is 3 + 55 + 3 bytes. Here 33 columns of text and 22 blanks make up the
  // 55.
  EXPECT_EQ(rows[16].substr(0, 3 + 55 + 3),
            "║ Command file [.CMD]: GLYMOUT.CMD" + std::string(22, ' ') + "║");
  EXPECT_EQ(rows[17].substr(0, 3 + 55 + 3),
            "║       Save settings: No" + std::string(31, ' ') + "║");
  EXPECT_EQ(rows[18].substr(0, 3), "╚");
  // Nothing stays on the screen, and nothing is written.
  EXPECT_EQ(OpenWindowCount(), 0);
  // Screen row 15 held the file name item while the form was open.
  EXPECT_EQ(ScreenText(15, 0, 60), std::string(60, ' '));
  EXPECT_TRUE(Files().empty());
}

TEST_F(StoreTest, EscOrNoWritesNothing) {
  // Esc at once; No kept; Yes chosen but the form left with Esc.
  for (const char* script : {"<Esc>", "<Enter><Enter>", "<Enter>y<Up><Esc>"}) {
    // SetUp resets the form only once, so each further round needs its own reset. It comes before
    // StoreAllInto, whose name it would otherwise replace.
    ResetStoreAll();
    StoreAllInto("ALL.CMD");
    Start(script);
    StoreAllSettings();
    EXPECT_TRUE(Files().empty()) << script;
  }
}

TEST_F(StoreTest, YesWritesTheTwelveDefaultLines) {
  StoreAllInto("ALL.CMD");
  Start("<Enter>y<Enter>");
  g_action = 0;  // never written
  // Set to a known value so that the check at the end shows the form switching the hot keys back
  // on.
  g_keyboard.hot_keys = 1;
  StoreAllSettings();
  EXPECT_EQ(Read("ALL.CMD"), DefaultLines());
  EXPECT_EQ(Files(), Names({"ALL.CMD"}));
  // The answer is back at No after a save, so the next use of the form has to choose Yes again.
  EXPECT_EQ(g_store_all.save.index, 0);
  EXPECT_EQ(g_keyboard.hot_keys, 1);
}

TEST_F(StoreTest, ChangedValuesOfEveryTypeAreWrittenByteForByte) {
  StoreAllInto("ALL.CMD");
  // Down goes straight to the second item, and the whole word is typed where the other tests type
  // only its first letter.
  Start("<Down>yes<Enter>");
  co1 = 30;
  co2 = -7;
  co3 = 14;
  g_scrtype = 3;
  g_scrwid = 7.25;
  g_scrpos[0] = 0.5;
  // Tests a negative number and the exponent form at once: it is written as -1E-07, with two
  // digits in the exponent.
  g_scrpos[1] = -1e-7;
  g_screen.snow = 1;
  g_screen.bios = 1;
  SetText(g_egapal, sizeof g_egapal, " 1, 2,63");
  // The text has quotes of its own. Each is doubled inside the enclosing pair, which gives three
  // in a row at both ends.
  SetText(g_data_path, sizeof g_data_path, "\"q\"");
  SetText(g_symbols.input_name, sizeof g_symbols.input_name, "IN.SYM");
  SetText(g_symbols.output_name, sizeof g_symbols.output_name, kLongName);
  StoreAllSettings();
  EXPECT_EQ(Read("ALL.CMD"),
            Padded("co1=30") + Padded("co2=-7") + Padded("co3=14") + Padded("scrtype=h") +
                Padded("scrwid=7.25") + Padded("scrpos=0.5,-1E-07") + Padded("snow__=y") +
                Padded("bios__=y") + Padded("egapal=\" 1, 2,63\"") + Padded("path=\"\"\"q\"\"\"") +
                Padded("inname=\"IN.SYM\"") + Padded("outname=\"" + kLongName + "\""));
}

// Every setting but action survives the trip through a file.
TEST_F(StoreTest, FileReadBackGivesTheSameSettings) {
  StoreAllInto("ALL.CMD");
  Start("<Enter>y<Enter>");
  co1 = 30;
  co2 = -7;
  co3 = 14;
  g_scrtype = 4;
  // Seven significant digits, as many as a line holds. A longer fraction would come back rounded
  // and fail the comparison.
  g_scrwid = 0.1234567;
  g_scrpos[0] = -2.5;
  g_scrpos[1] = 1e20;
  g_screen.snow = 1;
  g_screen.bios = 0;
  // Quotes, a comma and an exclamation mark inside the text: the reader must take none of them for
  // the end of the value or the start of a comment.
  SetText(g_egapal, sizeof g_egapal, "say \"a\", \"\"!");
  SetText(g_data_path, sizeof g_data_path, "/data/sets!/");
  SetText(g_symbols.input_name, sizeof g_symbols.input_name, "IN.SYM");
  SetText(g_symbols.output_name, sizeof g_symbols.output_name, kLongName);
  g_action = 0;
  StoreAllSettings();
  // The values are noted as text after the save, so a save that changed a setting in memory is not
  // what this test would notice.
  std::vector<std::string> before;
  for (int k = 0; k < kSettingCount; ++k) before.push_back(SettingValue(Settings[k].key));

  // Without the reset the old values would still be in place, and a reader that did nothing would
  // pass.
  ResetSettings();
  ASSERT_EQ(ReadCommandFile(Path("ALL.CMD").c_str()), 1);
  for (int k = 0; k < kSettingCount; ++k) {
    if (std::string(Settings[k].key) == "action") {
      // action was set to 0 but has no line in the file, so it keeps the -1 that the reset gave
      // it.
      EXPECT_EQ(SettingValue("action"), "-1");
    } else {
      EXPECT_EQ(SettingValue(Settings[k].key), before[k]) << Settings[k].key;
    }
  }
}

// Typed over the proposed name; the name gets ".CMD", is looked up under
// the data path and is proposed the next time.
TEST_F(StoreTest, TypedNameGetsTheExtensionAndTheDataPath) {
  // The typed letters replace the first four of the eleven characters in GLYMOUT.CMD, and seven
  // Del keys remove the rest. One script serves both calls below: the second finds the keys from
  // the snapshot on.
  Start(
      "mine<Del><Del><Del><Del><Del><Del><Del><Enter>y<Enter>"
      "<Snap:again><Esc>");
  SetText(g_data_path, sizeof g_data_path, dir_ + "/");
  StoreAllSettings();
  EXPECT_STREQ(g_store_all.file_name, "MINE.CMD");
  EXPECT_EQ(Files(), Names({"MINE.CMD"}));
  // The data path is itself a setting, so the file also contains the folder it was written to.
  EXPECT_NE(Read("MINE.CMD").find(Padded("path=\"" + dir_ + "/\"")), std::string::npos);

  StoreAllSettings();
  Texts rows = Lines(ReadSnapshot("again"));
  ASSERT_GE(rows.size(), 18u);
  // The blank after the name shows that nothing of the longer first proposal is left behind it.
  EXPECT_NE(rows[16].find("MINE.CMD "), std::string::npos);
  EXPECT_NE(rows[17].find("Save settings: No "), std::string::npos);
}

TEST_F(StoreTest, EmptyNameWritesNothing) {
  // Eleven Del keys, one for each character of GLYMOUT.CMD.
  Start("<Del><Del><Del><Del><Del><Del><Del><Del><Del><Del><Del><Enter>y<Enter>");
  // With the data path in the test's folder, a file written in spite of the empty name would show
  // up in Files().
  SetText(g_data_path, sizeof g_data_path, dir_ + "/");
  StoreAllSettings();
  EXPECT_STREQ(g_store_all.file_name, "");
  EXPECT_TRUE(Files().empty());
  EXPECT_EQ(g_store_all.save.index, 0);
}

// From a form through the hot key: F4 inside the store-all form is a
// refused key, not a second form.
TEST_F(StoreTest, HotKeyRunsTheFormWithHotKeysOff) {
  // The function has to be installed after Start, which sets up the services anew. GetKey runs it
  // on the first F4, and the caller sees only the x.
  Start("<F4><F4><Esc><Esc>x").store_all = StoreAllSettings;
  // The count is compared as a difference, so beeps from before the key was pressed do not matter.
  int beeps = SpeakerBeeps();
  EXPECT_EQ(GetKey(), 'x');
  EXPECT_EQ(SpeakerBeeps() - beeps, 1);
  EXPECT_EQ(g_keyboard.hot_keys, 1);
  EXPECT_EQ(OpenWindowCount(), 0);
}

TEST_F(StoreTest, CursorIsPutBackAfterTheForm) {
  StoreAllInto("ALL.CMD");
  Start("<Enter>y<Enter>");
  SetCursor(7, 33);
  InsertCursor();
  // Stores the cursor's position and shape in g_screen, from where the test reads them. The second
  // call after the form is needed to fetch the state at that time.
  SaveCursor();
  uint16_t shape = g_screen.saved_cursor_shape;
  StoreAllSettings();
  SaveCursor();
  // The row is in the high byte and the column in the low one: 7 * 256 + 33 = 1825.
  EXPECT_EQ(g_screen.saved_cursor_pos, (7 << 8) | 33);
  EXPECT_EQ(g_screen.saved_cursor_shape, shape);
}

TEST_F(StoreTest, ReplacedFileKeepsItsModeAndNoTemporaryFileStays) {
  WriteFile(Path("ALL.CMD"), "old\n");
  // A mode that differs from the 0644 of a new file under a umask of 022 and from the 0600 of a
  // typical temporary file, so that a mode not copied from the old file shows.
  ASSERT_EQ(chmod(Path("ALL.CMD").c_str(), 0640), 0);
  StoreAllInto("ALL.CMD");
  Start("<Enter>y<Enter>");
  StoreAllSettings();
  EXPECT_EQ(Read("ALL.CMD"), DefaultLines());
  EXPECT_EQ(ModeOf(Path("ALL.CMD")), 0640u);
  EXPECT_EQ(Files(), Names({"ALL.CMD"}));
}

TEST_F(StoreTest, NewFileFollowsTheUmask) {
  StoreAllInto("NEW.CMD");
  Start("<Enter>y<Enter>");
  // The umask belongs to the whole process, so it is changed only around the save and put back
  // before the check. A new file gets 0666 without the bits of 027, which is 0640.
  mode_t old_mask = umask(027);
  StoreAllSettings();
  umask(old_mask);
  EXPECT_EQ(ModeOf(Path("NEW.CMD")), 0640u);
}

TEST_F(StoreTest, FileThatCannotBeCreatedIsReported) {
  // Two ways to fail: a folder that does not exist, and a name already taken by a directory. The
  // directory must still be there afterwards, with nothing beside it.
  std::filesystem::create_directory(Path("DIR.CMD"));
  for (const char* name : {"NODIR/ALL.CMD", "DIR.CMD"}) {
    StoreAllInto(name);
    Start("<Enter>y<Enter><Snap:m0><Enter>");
    StoreAllSettings();
    EXPECT_EQ(AnsweredMessages(1), Texts({"ERROR - Unable to open " + Path(name)})) << name;
    EXPECT_EQ(Files(), Names({"DIR.CMD"})) << name;
  }
}

// Writes fail past `bytes` as on a full disk. For a child only.
void LimitFileSize(rlim_t bytes) {
  // By default the signal ends the process at the limit. Ignored, it lets the write fail with an
  // error that the program can report.
  signal(SIGXFSZ, SIG_IGN);
  // The hard limit is lowered too, so an ordinary process cannot raise it again.
  struct rlimit limit = {bytes, bytes};
  setrlimit(RLIMIT_FSIZE, &limit);
}

TEST_F(StoreTest, FullDiskLeavesTheOldFileWhole) {
  WriteFile(Path("ALL.CMD"), "co1=9\n");
  StoreAllInto("ALL.CMD");
  Start("<Enter>y<Enter>");
  // Twelve lines of 33 bytes make 396, so the limit of 200 is reached part of the way through the
  // new file. The limit applies in the child only, and the parent then looks at what the child
  // left on disk.
  EXPECT_FATAL_EXIT(
      {
        LimitFileSize(200);
        StoreAllSettings();
      },
      "Write error or disk full");
  EXPECT_EQ(Read("ALL.CMD"), "co1=9\n");
  EXPECT_EQ(Files(), Names({"ALL.CMD"}));
}

// --- Shift-F4 -----------------------------------------------------------------------

// The forms of the program whose items Shift-F4 is tried on.
OptionRecord g_path_form[] = {
    {1, 1, 64, 80, "s", g_data_path, 0, 1,
     "Path for input & output files (blank for current directory):"},
};
// The item works on the setting's own variable, which makes it one that Shift-F4 can save.
OptionRecord g_input_form[] = {
    {0, 26, 34, 80, "s", g_symbols.input_name, 0, 1, "Input symbol set [.SYM]:"},
};
// Stands behind no setting, so Shift-F4 has nothing to save for its item.
int16_t g_alter_code = 65;
OptionRecord g_alter_form[] = {
    {0, 28, 4, 4, "i%d", &g_alter_code, 0, 1, "Number of symbol to alter:"},
};

// Shift-F4 pressed in a one-item form, then Esc.
void ShiftF4In(OptionRecord* form) {
  // Call this after Start, which installs the services anew. The form's result -1 means it was
  // left with Esc, so the script ran through to its last key.
  TheTestServices().store_setting = SaveSettingOfItem;
  EXPECT_EQ(FORM(form, -1, 1, 10, 7, 13, 74), -1);
}

TEST_F(StoreTest, ShiftF4ReplacesTheFirstLineOfTheKeyAndKeepsItsComment) {
  // The key must match as a whole and outside a comment, which rules out the third and fourth
  // lines. Case and blanks around it do not count, so "  PATH = " is the line to replace. The
  // later path line stays as it is.
  const std::string before =
      "! my settings\n"
      "co1=10            ! green\n"
      "!path=\"commented out\"\n"
      "pathx=\"not this\"\n"
      "  PATH = \"old\"    ! where the sets are\n"
      "co2=112\n"
      "path=\"second\"\n";
  WriteFile(Path("GLYMORPH.CMD"), before);
  ASSERT_EQ(chmod(Path("GLYMORPH.CMD").c_str(), 0604), 0);
  Start("<Shift-F4><Esc>");
  SetText(g_data_path, sizeof g_data_path, "/data/");
  ShiftF4In(g_path_form);
  // The new line is written in the standard form, with the key in small letters and the old
  // comment moved to follow column 32.
  EXPECT_EQ(Read("GLYMORPH.CMD"),
            "! my settings\n"
            "co1=10            ! green\n"
            "!path=\"commented out\"\n"
            "pathx=\"not this\"\n" +
                Padded("path=\"/data/\"").substr(0, 32) + "! where the sets are\n" +
                "co2=112\n"
                "path=\"second\"\n");
  EXPECT_EQ(ModeOf(Path("GLYMORPH.CMD")), 0604u);
  EXPECT_EQ(Files(), Names({"GLYMORPH.CMD"}));
}

TEST_F(StoreTest, ShiftF4AppendsTheLineWhenTheKeyIsMissing) {
  struct Case {
    std::string before;
    std::string after;
  };
  const std::string line = Padded("inname=\"DEMO.SYM\"");
  // The last case is a file that exists but is empty, which gets the line and no blank line before
  // it.
  for (const Case& c : {Case{"co1=10 ! green\n", "co1=10 ! green\n" + line},
                        // A last line without its line end gets one first.
                        Case{"co1=10", "co1=10\n" + line}, Case{"", line}}) {
    WriteFile(Path("GLYMORPH.CMD"), c.before);
    Start("<Shift-F4><Esc>");
    SetText(g_symbols.input_name, sizeof g_symbols.input_name, "DEMO.SYM");
    ShiftF4In(g_input_form);
    EXPECT_EQ(Read("GLYMORPH.CMD"), c.after) << c.before;
  }
}

// A line longer than 254 characters is copied in pieces, unchanged.
TEST_F(StoreTest, ShiftF4CopiesLongLinesUnchanged) {
  // Lines of 601, 254 and 255 characters: one that needs several pieces and one on each side of
  // the limit. The last has no line end and must not gain one, since nothing is appended when the
  // key is found.
  const std::string before = "!" + std::string(600, 'x') + "\nco1=1\n" + std::string(254, 'y') +
                             "\n" + std::string(255, 'z');
  WriteFile(Path("GLYMORPH.CMD"), before);
  // SAVEINFILE is called directly, without a form, so no key is needed. Reading one would end the
  // process, because the script is empty.
  Start("");
  co1 = 2;
  EXPECT_EQ(SAVEINFILE(SettingIndex("co1")), 1);
  EXPECT_EQ(Read("GLYMORPH.CMD"), "!" + std::string(600, 'x') + "\n" + Padded("co1=2") +
                                      std::string(254, 'y') + "\n" + std::string(255, 'z'));
}

TEST_F(StoreTest, ShiftF4FindsTheCommandFileWhateverTheCaseOfItsName) {
  // SetUp names the file in capitals. On a file system that tells case apart, the save must find
  // this one and replace it under its own spelling, without adding a second file.
  WriteFile(Path("glymorph.cmd"), "co3=1\n");
  Start("");
  co3 = 12;
  EXPECT_EQ(SAVEINFILE(SettingIndex("co3")), 1);
  EXPECT_EQ(Files(), Names({"glymorph.cmd"}));
  EXPECT_EQ(Read("glymorph.cmd"), Padded("co3=12"));
}

TEST_F(StoreTest, ShiftF4OnAnItemWithoutASettingIsRefused) {
  WriteFile(Path("GLYMORPH.CMD"), "co1=10\n");
  // The message is caught in snapshot m0 and answered with Enter. The form is still open after it
  // and needs the Esc.
  Start("<Shift-F4><Snap:m0><Enter><Esc>");
  ShiftF4In(g_alter_form);
  EXPECT_EQ(AnsweredMessages(1), Texts({"ERROR - Unable to save parameter"}));
  EXPECT_EQ(Read("GLYMORPH.CMD"), "co1=10\n");
  EXPECT_EQ(Files(), Names({"GLYMORPH.CMD"}));
}

TEST_F(StoreTest, ShiftF4WithoutACommandFileIsReported) {
  // No command file is written first. Unlike the store-all form, Shift-F4 reports the missing file
  // and does not create it.
  Start("<Shift-F4><Snap:m0><Enter><Esc>");
  ShiftF4In(g_path_form);
  EXPECT_EQ(AnsweredMessages(1), Texts({"ERROR - Unable to open " + Path("GLYMORPH.CMD")}));
  EXPECT_TRUE(Files().empty());
}

// The status window cannot open: the save is given up before anything is
// written, and its empty temporary file goes with it.
TEST_F(StoreTest, NoMemoryForTheStatusWindowLeavesNoTemporaryFile) {
  WriteFile(Path("GLYMORPH.CMD"), "co1=10\n");
  Start("<Snap:m0><Enter>");
  co1 = 3;
  // Room for nothing (a limit of 0 would be none).
  HeapSetLimit(HeapInUse() + 1);
  EXPECT_EQ(SAVEINFILE(SettingIndex("co1")), 0);
  // Lifted before the checks, so that they and the tests that follow can use memory again.
  HeapSetLimit(0);
  EXPECT_EQ(AnsweredMessages(1), Texts({"ERROR - Insufficient memory: OPENSTAT"}));
  EXPECT_EQ(Read("GLYMORPH.CMD"), "co1=10\n");
  EXPECT_EQ(Files(), Names({"GLYMORPH.CMD"}));
}

// The disk fills up half-way through the copy of a long command file.
TEST_F(StoreTest, ShiftF4OnAFullDiskLeavesTheCommandFileWhole) {
  std::string before;
  // The comment lines come to 10 * 17 + 90 * 18 + 300 * 19 = 7490 bytes. The limit of 3000 is
  // therefore reached while they are being copied, before the co1 line.
  for (int k = 0; k < 400; ++k) before += "! comment line " + std::to_string(k) + "\n";
  before += "co1=10\n";
  WriteFile(Path("GLYMORPH.CMD"), before);
  PrepareFatal();
  co1 = 3;
  EXPECT_FATAL_EXIT(
      {
        LimitFileSize(3000);
        SAVEINFILE(SettingIndex("co1"));
      },
      "Write error or disk full");
  EXPECT_EQ(Read("GLYMORPH.CMD"), before);
  EXPECT_EQ(Files(), Names({"GLYMORPH.CMD"}));
}

}  // namespace
