// The Environ menu and its dialogs, run in this process with a key script:
// the data path rule, the screen type with its note and the user-defined
// screen's sub-form, plotting width and origin, the colour roles with the
// screen redrawn in them, and the pen colours on colour and monochrome
// displays.
#include "app/environ.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "app/glymorph.h"
#include "app/main_menu.h"
#include "app/program_state.h"
#include "graphics/graphics.h"
#include "names/file_names.h"
#include "pc/host.h"
#include "screen/keyboard.h"
#include "screen/text_screen.h"
#include "settings/settings.h"
#include "tests/app/program_fixture.h"
#include "tests/support/golden.h"
#include "tests/support/harness.h"
#include "tests/support/test_services.h"
#include "ui/ui.h"

namespace {

// A count of 0 or less gives an empty string.
std::string Repeat(const std::string& text, int count) {
  std::string out;
  for (int i = 0; i < count; ++i) out += text;
  return out;
}

// Empties a text answer: the field editor starts on the old text.
const std::string kClear = Repeat("<Del>", 50);

// A snapshot split into its header, text rows (as code points) and
// attribute rows.
struct Snapshot {
  std::string header;
  // Held as code points so that an index is a screen column; a frame character takes three bytes
  // in UTF-8 and would shift the columns after it.
  std::vector<std::u32string> rows;
  // Two hex digits a column, so 80 columns make 160 characters.
  std::vector<std::string> attrs;

  // Columns col .. col + count - 1 of `row`, in UTF-8.
  std::string Text(int row, int col, int count) const {
    // A row past the end gives an empty text and a short row gives fewer columns, so an incomplete
    // snapshot fails the comparison instead of reading out of range.
    std::string out;
    if (row >= static_cast<int>(rows.size())) return out;
    for (int k = col; k < col + count && k < static_cast<int>(rows[row].size()); ++k) {
      AppendUtf8(out, rows[row][k]);
    }
    return out;
  }
  // Column 20 is read from characters 40 and 41, and "70" there gives 112. A missing or short row
  // gives -1, which two hex digits cannot produce.
  int Attr(int row, int col) const {
    if (row >= static_cast<int>(attrs.size()) || attrs[row].size() < 160) return -1;
    return std::stoi(attrs[row].substr(2 * col, 2), nullptr, 16);
  }
  // Turns a code point back into bytes for comparison with ordinary strings: one byte below 0x80,
  // two below 0x800, otherwise three. U+2551 becomes E2 95 91.
  static void AppendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
      out += static_cast<char>(cp);
    } else if (cp < 0x800) {
      out += static_cast<char>(0xC0 | (cp >> 6));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
      out += static_cast<char>(0xE0 | (cp >> 12));
      out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    }
  }
};

// The inverse of AppendUtf8 for the frame characters: E2 95 91 starts as 2, becomes 0x95 with the
// second byte and 0x2551 with the third.
std::u32string DecodeUtf8(const std::string& text) {
  std::u32string out;
  for (size_t i = 0; i < text.size();) {
    // A plain char may be signed; the byte 0xE2 would then be negative and fail the comparisons
    // below.
    auto byte = static_cast<unsigned char>(text[i]);
    char32_t cp = byte;
    int more = 0;
    // The largest lead byte is tested first, because 0xF0 would also pass the tests for 0xE0 and
    // 0xC0.
    if (byte >= 0xF0) {
      cp = byte & 0x07, more = 3;
    } else if (byte >= 0xE0) {
      cp = byte & 0x0F, more = 2;
    } else if (byte >= 0xC0) {
      cp = byte & 0x1F, more = 1;
    }
    ++i;
    // The second condition ends a sequence that is cut off by the end of the text.
    for (int k = 0; k < more && i < text.size(); ++k, ++i) {
      cp = (cp << 6) | (static_cast<unsigned char>(text[i]) & 0x3F);
    }
    out += cp;
  }
  return out;
}

// Splits the snapshot at the line "attributes". The first loop reads that line and drops it, so
// the second begins on the first attribute row; without the line attrs stays empty.
Snapshot Snap(const std::string& name) {
  Snapshot snap;
  std::istringstream text(ReadSnapshot(name));
  std::string line;
  std::getline(text, snap.header);
  while (std::getline(text, line) && line != "attributes") snap.rows.push_back(DecodeUtf8(line));
  while (std::getline(text, line)) snap.attrs.push_back(line);
  return snap;
}

// "mode 03 cursor R,C shape ..." -> "R,C".
std::string Cursor(const Snapshot& snap) {
  // The 7 added below is the length of "cursor ", blank included. With no blank after the
  // position, substr takes the rest of the header.
  size_t at = snap.header.find("cursor ");
  if (at == std::string::npos) return "";
  size_t end = snap.header.find(' ', at + 7);
  return snap.header.substr(at + 7, end - at - 7);
}

// `text` (ASCII) at (row, col) of the snapshot.
void ExpectShows(const Snapshot& snap, int row, int col, const std::string& text) {
  // The size in bytes serves as the number of columns, which holds for ASCII alone.
  EXPECT_EQ(snap.Text(row, col, static_cast<int>(text.size())), text)
      << "at row " << row << ", column " << col;
}

// A form's prompt, the blank after it and the answer field `width` wide.
std::string PromptAndAnswer(const std::string& prompt, const std::string& answer, int width) {
  // The answer must not be longer than width: the subtraction is unsigned and would wrap to a huge
  // count. "EGA" in a field of 10 gets 7 blanks.
  return prompt + " " + answer + std::string(width - answer.size(), ' ');
}

// Counted by the hook that Start installs, in place of going to the main menu.
int g_main_menu_calls = 0;
// The help context at each press of the help key, in order of pressing.
std::vector<int> g_help_contexts;

// Runs the Environ menu on a key script that is complete before the menu starts. A test calls
// Start, then sets the globals it needs, then calls RunEnviron, which returns once the script has
// left the bar. Settings made before Start would be lost in its reset. What the screen showed on
// the way is read afterwards from the snapshots named in the script.
class Environ : public ::testing::Test {
 protected:
  // The program's state after a start-up on `adapter`, with the hot keys
  // that matter here recorded instead of acted on.
  void Start(const std::string& keys, Adapter adapter = Adapter::Vga) {
    StartHarness(keys, adapter);
    ResetProgramState();
    // Kept as a reference, so that the hooks set below land in the installed services and not in a
    // copy.
    TestServices& services = InstallTestServices();
    DetectDisplay();
    // The context is read when the key is pressed, not when the hook is made, so each dialog
    // records its own number.
    services.help = [] { g_help_contexts.push_back(g_help_context); };
    services.main_menu = [] { ++g_main_menu_calls; };
    // Both records are globals and still hold what the test before left in them.
    g_help_contexts.clear();
    g_main_menu_calls = 0;
  }
  void TearDown() override {
    ResetKeyboard();
    StopHarness();
  }
  // Takes the entries on both sides of pens 1 to 15 as well, so a write outside the pens also
  // fails a comparison.
  static std::vector<uint8_t> Palette() {
    return std::vector<uint8_t>(g_pen_palette, g_pen_palette + 17);
  }
};

// --- the menu bar ------------------------------------------------------------------

TEST_F(Environ, BarShowsTheTitleAndTheFourItemsWithThePointerOnDataPath) {
  // The picture is taken before the Esc, because the bar is gone once RunEnviron returns.
  Start("<Snap:bar><Esc>");
  RunEnviron();
  Snapshot s = Snap("bar");
  ExpectShows(s, 0, 0, "[Environ]  DataPath ScreenType MenuColor ViewColor");
  ExpectShows(s, 1, 0, "Specify path for input & output");
  // The title takes columns 0 to 8, DataPath 11 to 18 and the other items 20 to 49; the item under
  // the pointer stands out in co2.
  for (int col = 0; col < 9; ++col) EXPECT_EQ(s.Attr(0, col), co3) << col;
  for (int col = 11; col < 19; ++col) EXPECT_EQ(s.Attr(0, col), co2) << col;
  for (int col = 20; col < 51; ++col) EXPECT_EQ(s.Attr(0, col), co1) << col;
  EXPECT_EQ(OpenWindowCount(), 0);
}

TEST_F(Environ, EachDialogSetsItsHelpContext) {
  // The F1 after "800z" is pressed in the sub-form, which keeps the context 85 of the form beneath
  // it; hence 85 appears twice.
  Start("<F1>d<F1><Esc>s<F1>800z<Enter><F1><Esc><Esc>m<F1><Esc>v<F1><Esc><Esc>");
  RunEnviron();
  EXPECT_EQ(g_help_contexts, (std::vector<int>{81, 83, 85, 85, 87, 88}));
}

TEST_F(Environ, TheBarComesBackOnTheLastChosenItem) {
  Start("v<Esc><Snap:back><Esc>");
  RunEnviron();
  Snapshot s = Snap("back");
  ExpectShows(s, 1, 0, "Specify colors used while viewing plots");
  // ViewColor lies in columns 41 to 49. The bar starts on DataPath, so co2 here shows that the
  // choice was remembered.
  for (int col = 41; col < 50; ++col) EXPECT_EQ(s.Attr(0, col), co2) << col;
}

// --- DataPath -------------------------------------------------------------------------

struct PathCase {
  // Becomes part of the test's name, so it holds letters and digits without blanks.
  const char* name;
  // The path in force when the dialog opens, which is also the text the field starts on.
  const char* before;
  const char* keys;  // typed into the field
  const char* after;
};

class DataPath : public Environ, public ::testing::WithParamInterface<PathCase> {};

// An answer ending in a slash, a backslash or a colon stays as typed, one of blanks alone becomes
// empty, and any other gets a slash. Enter closes this form of one field, so the single Esc is for
// the bar.
TEST_P(DataPath, AnswerIsEmptiedOrGivenAFinalSeparator) {
  const PathCase& c = GetParam();
  Start(std::string("d") + c.keys + "<Enter><Esc>");
  // Set after Start, whose reset would overwrite it.
  std::snprintf(g_data_path, sizeof g_data_path, "%s", c.before);
  RunEnviron();
  EXPECT_STREQ(g_data_path, c.after);
}

// In OldPathOverwrittenByBlanks four deletions remove "old/" and the two blanks are then the whole
// answer. LeadingBlanksStay shows that blanks before a name are not trimmed.
INSTANTIATE_TEST_SUITE_P(
    Rule, DataPath,
    ::testing::Values(PathCase{"NameGetsASlash", "", "sets", "sets/"},
                      PathCase{"DriveStaysAsTyped", "", "a:", "a:"},
                      PathCase{"SlashAtTheEndStays", "", "sets/", "sets/"},
                      PathCase{"BackslashAtTheEndStays", "", "C:\\SETS\\", "C:\\SETS\\"},
                      PathCase{"BackslashedNameGetsASlash", "", "C:\\SETS", "C:\\SETS/"},
                      PathCase{"BlanksEmptyIt", "", "   ", ""},
                      PathCase{"OldPathOverwrittenByBlanks", "old/", "<Del><Del><Del><Del>  ", ""},
                      PathCase{"LeadingBlanksStay", "", "  sets", "  sets/"},
                      PathCase{"NothingTypedStaysEmpty", "", "", ""}),
    [](const ::testing::TestParamInfo<PathCase>& info) { return std::string(info.param.name); });

// The longest answer that still has room: 78 characters and the slash make 79. One more is refused
// in the next test.
TEST_F(Environ, DataPathOf78CharactersStillGetsItsSeparator) {
  Start(std::string("d").append(78, 'a') + "<Enter><Esc>");
  RunEnviron();
  EXPECT_EQ(std::string(g_data_path), std::string(78, 'a') + "/");
}

TEST_F(Environ, DataPathThatCannotTakeItsSeparatorIsRefused) {
  // The Space answers the error box, the first Esc leaves the form and the second the bar.
  Start("d" + std::string(79, 'a') + "<Enter><Snap:refused><Space><Esc><Esc>");
  std::snprintf(g_data_path, sizeof g_data_path, "%s", "old/");
  RunEnviron();
  EXPECT_STREQ(g_data_path, "old/");
  ExpectShows(Snap("refused"), 22, 2, "ERROR - Path too long");
}

TEST_F(Environ, EscInTheDataPathFieldStoresTheTextAsItWasByTheRule) {
  Start("dsets<Esc><Esc><Esc>");
  // Stored without its slash, so that a changed path proves the rule ran even though the typing
  // was dropped.
  std::snprintf(g_data_path, sizeof g_data_path, "%s", "old");
  RunEnviron();
  EXPECT_STREQ(g_data_path, "old/") << "typing is undone, the path's rule applies";
}

// --- ScreenType --------------------------------------------------------------------------

struct TypeCase {
  const char* name;
  const char* typed;
  int16_t scrtype;
};

class ScreenTypeChoice : public Environ, public ::testing::WithParamInterface<TypeCase> {};

// One run for each word. Enter leaves the form open on its next answer, so two Escs follow: one
// for the form, one for the bar.
TEST_P(ScreenTypeChoice, TypedWordSelectsTheType) {
  const TypeCase& c = GetParam();
  Start(std::string("s") + c.typed + "<Enter><Esc><Esc>");
  // EGA, which is the result of none of the cases, so a word that had no effect would fail.
  g_scrtype = 2;
  RunEnviron();
  EXPECT_EQ(g_scrtype, c.scrtype);
}

// 800x600 and 800x560 share "800x", so the next digit is needed to tell them apart: "800x6" gives
// 6 and "800X5" gives 7. 800z600 has its own test because it opens a sub-form that takes further
// keys.
INSTANTIATE_TEST_SUITE_P(Words, ScreenTypeChoice,
                         ::testing::Values(TypeCase{"Automatic", "a", 0}, TypeCase{"Cga", "c", 1},
                                           TypeCase{"Hercules", "h", 3},
                                           TypeCase{"Olivetti", "o", 4}, TypeCase{"Vga", "v", 5},
                                           TypeCase{"Svga800x600", "800x6", 6},
                                           TypeCase{"Svga800x560InCapitals", "800X5", 7}),
                         [](const ::testing::TestParamInfo<TypeCase>& info) {
                           return std::string(info.param.name);
                         });

TEST_F(Environ, QuestionMarkShowsTheNoteAndKeepsTheType) {
  // The snapshot is taken while the note is still up, so it shows that the field has its old
  // answer back by then.
  Start("s?<Enter><Snap:note><Space><Esc><Esc>");
  g_scrtype = 2;
  RunEnviron();
  EXPECT_EQ(g_scrtype, 2);
  Snapshot s = Snap("note");
  ExpectShows(s, 22, 2, "NOTE - Other screen types - 800x600, 800x560, 800z600");
  // The answer field shows the type put back, in co3, after its prompt.
  ExpectShows(s, 5, 2,
              PromptAndAnswer("Graphic card (Auto,CGA,EGA,Hercules,Olivetti,VGA):", "EGA", 10));
  // The prompt's 50 characters fill columns 2 to 51 and the answer's field 53 to 62; the blank
  // between them is not checked.
  for (int col = 53; col < 63; ++col) EXPECT_EQ(s.Attr(5, col), co3) << col;
  for (int col = 2; col < 52; ++col) EXPECT_EQ(s.Attr(5, col), co1) << col;
}

TEST_F(Environ, AmbiguousTypeIsRefused) {
  // "8" begins 800x600, 800x560 and 800z600 alike, so no type can be chosen and the old one stays.
  Start("s8<Enter><Snap:refused><Space><Esc><Esc>");
  g_scrtype = 5;
  RunEnviron();
  EXPECT_EQ(g_scrtype, 5);
  ExpectShows(Snap("refused"), 22, 2, "ERROR - Ambiguous option: 8");
}

TEST_F(Environ, UserScreenOpensItsSubFormOnTheFirstNumber) {
  // Were the key that ended "800z" kept, the pointer would start on the
  // second number and 85 would land there.
  Start("s800z<Enter><Snap:sub>85<Enter>-3<Enter><Snap:back><Esc><Esc>");
  RunEnviron();
  EXPECT_EQ(g_scrtype, 8);
  EXPECT_EQ(g_graphics.user_mode, 85);
  EXPECT_EQ(g_graphics.user_bottom_row, -3) << "the sub-form's numbers are not checked";
  Snapshot sub = Snap("sub");
  // Column 22 is the first answer's: the prompt starts in column 2, has 19 characters and is
  // followed by a blank.
  EXPECT_EQ(Cursor(sub), "15,22");
  // The snapshot comes before 85 is typed, so these are the numbers the form starts with.
  ExpectShows(sub, 15, 2, PromptAndAnswer("Interrupt 10h, AL =", "84", 4));
  ExpectShows(sub, 16, 2, PromptAndAnswer("Screen bottom row =", "24", 4));
  EXPECT_TRUE(
      MatchesGoldenScreen("environ_other_screen_types_form", SnapshotScreen(ReadSnapshot("sub"))));
  Snapshot back = Snap("back");
  EXPECT_EQ(Cursor(back), "5,53") << "the screen-type form again, on its first answer";
  ExpectShows(back, 5, 53, "800z600   ");
  // Columns 0 to 26 reach from the frame to the end of the four-column answer.
  ExpectShows(back, 15, 0, std::string(27, ' '));  // the sub-form is closed
}

TEST_F(Environ, F3InTheSubFormClosesEveryFormAndGoesToTheMainMenu) {
  // The main menu's hook merely counts, so control comes back to the Environ bar, and the last Esc
  // is there to end it.
  Start("s800z<Enter><F3><Esc>");
  RunEnviron();
  EXPECT_EQ(g_main_menu_calls, 1);
  EXPECT_EQ(OpenWindowCount(), 0);
  EXPECT_EQ(g_keyboard.form_open, 0);
}

TEST_F(Environ, PlottingWidthMustBePositive) {
  // After the refusal the same field takes a new answer: Space closes the message and 2.5 is then
  // accepted.
  Start("s<Down>0<Enter><Snap:zero><Space>2.5<Enter><Esc><Esc>");
  RunEnviron();
  ExpectShows(Snap("zero"), 22, 2, "ERROR - Value must be > 0");
  EXPECT_EQ(g_scrwid, 2.5);
}

TEST_F(Environ, ZeroWidthKeepsTheOldWidth) {
  Start("s<Down>0<Enter><Space><Esc><Esc>");
  RunEnviron();
  // 14 inches is the width that Start leaves in force; the refused 0 must not replace it.
  EXPECT_EQ(g_scrwid, 14.0);
}

TEST_F(Environ, OriginTakesTwoNumbersWithACommaOrBlanks) {
  // Two Downs pass the type and the width and reach the origin, the third answer.
  Start("s<Down><Down>1.5,-2<Enter><Esc><Esc>");
  RunEnviron();
  EXPECT_EQ(g_scrpos[0], 1.5);
  EXPECT_EQ(g_scrpos[1], -2.0);
}

TEST_F(Environ, SnowAndBiosAreNoOrYes) {
  // Up from the first answer wraps round to the last, so two of them reach the snow answer, fourth
  // of five. Enter then moves on to the BIOS answer, and Enter on that last one closes the form,
  // which leaves one Esc for the bar.
  Start("s<Up><Up>y<Enter>y<Enter><Esc>");
  RunEnviron();
  EXPECT_EQ(g_screen.snow, 1);
  EXPECT_EQ(g_screen.bios, 1);
}

TEST_F(Environ, ScreenTypeFormShowsTheSettingsInForce) {
  Start("s<Snap:form><Esc><Esc>");
  g_scrtype = 3;
  // This and the two origin values are exact in binary, so the form's text has no rounding in it.
  g_scrwid = 7.25;
  g_scrpos[0] = 0.5;
  g_scrpos[1] = -0.75;
  g_screen.snow = 1;
  RunEnviron();
  Snapshot s = Snap("form");
  ExpectShows(s, 5, 53, "Hercules  ");
  // The prompts end in the same column: 32 characters from column 20 put the answer in column 53,
  // and the others start further left or right by their length.
  ExpectShows(s, 6, 20, PromptAndAnswer("Screen plotting width in inches:", "7.25", 15));
  ExpectShows(s, 7, 19, PromptAndAnswer("Screen plotting origin in inches:", "0.5,-0.75", 15));
  ExpectShows(s, 8, 18, PromptAndAnswer("Eliminate snow (will slow output):", "Yes", 10));
  ExpectShows(s, 9, 25, PromptAndAnswer("Use BIOS for screen output:", "No", 10));
  EXPECT_TRUE(
      MatchesGoldenScreen("environ_screen_type_form", SnapshotScreen(ReadSnapshot("form"))));
}

// Each address comes back as it was given, for a variable the menu does not know and for the
// plotting width.
TEST_F(Environ, OptionChoicesStandForTheirSettings) {
  Start("");
  int16_t other = 0;
  EXPECT_EQ(EnvironSettingVariable(&other), &other);
  EXPECT_EQ(EnvironSettingVariable(&g_scrwid), &g_scrwid);
}

// --- MenuColor ------------------------------------------------------------------------------

TEST_F(Environ, MenuColorShowsEveryAttributeInItsOwnLook) {
  Start("m<Snap:open><Esc><Esc>");
  RunEnviron();
  Snapshot s = Snap("open");
  // The table has 8 rows of 16 values, four columns each. Value 127 lands in row 5 + 7 = 12 and
  // starts in column 2 + 60 = 62.
  for (int v = 0; v < 128; ++v) {
    int row = 5 + v / 16, col = 2 + 4 * (v % 16);
    char text[8];
    std::snprintf(text, sizeof text, "%4d", v);
    EXPECT_EQ(s.Text(row, col, 4), text) << v;
    for (int k = 0; k < 4; ++k) EXPECT_EQ(s.Attr(row, col + k), v) << v;
  }
  // 10, 112 and 15 are the values of co1, co2 and co3 after Start; the colour cases below change
  // one of them at a time.
  ExpectShows(s, 14, 3, PromptAndAnswer("Color of topic menus, popup options, help:", "10", 10));
  ExpectShows(s, 15, 3, PromptAndAnswer("Color of menu pointer, bottom row, errors:", "112", 10));
  ExpectShows(s, 16, 2, PromptAndAnswer("Color of popup background, option settings:", "15", 10));
  EXPECT_EQ(Cursor(s), "14,46");
  for (int col = 46; col < 56; ++col) {
    EXPECT_EQ(s.Attr(14, col), co2) << "the pointer";
    EXPECT_EQ(s.Attr(15, col), co3);
    EXPECT_EQ(s.Attr(16, col), co3);
  }
  EXPECT_TRUE(MatchesGoldenScreen("environ_menu_color_form", SnapshotScreen(ReadSnapshot("open"))));
}

TEST_F(Environ, ColourOutsideTheAttributesIsRefused) {
  // One more than the last value in the table.
  Start("m128<Enter><Snap:refused><Space><Esc><Esc>");
  RunEnviron();
  EXPECT_EQ(co1, 10);
  ExpectShows(Snap("refused"), 22, 2, "ERROR - Value must be <= 127");
}

struct ColourCase {
  const char* name;  // the role and the value, also the golden screen's name
  const char* keys;  // from the first answer to the value typed
  // What the three colours must be afterwards; the two that were not typed keep their starting
  // values.
  int co1, co2, co3;
  int item;  // the answer changed
};

class ColourChange : public Environ, public ::testing::WithParamInterface<ColourCase> {};

// Checks the redraw twice: the final display, once the menu has ended, against a stored screen
// named after the case, and the snapshot taken after Enter with the form still open.
TEST_P(ColourChange, RedrawsTheWholeScreenInTheNewColours) {
  const ColourCase& c = GetParam();
  Start(std::string("m") + c.keys + "<Enter><Snap:after><Esc><Esc>");
  // Something to be covered: the banner of the main screen.
  ScreenSetUp();
  ShowBanner();
  RunEnviron();
  EXPECT_EQ(co1, c.co1);
  EXPECT_EQ(co2, c.co2);
  EXPECT_EQ(co3, c.co3);
  // The screen after the change: the main screen's frame and hot-key line
  // and the Environ bar with the pointer on MenuColor, in the new colours.
  EXPECT_TRUE(
      MatchesGoldenScreen(std::string("environ_recoloured_").append(c.name), DisplayScreen()));

  // While the form was open again, over the new screen: the pointer on the
  // answer just changed, the other answers and the frame in co3.
  Snapshot s = Snap("after");
  // The three answers stand in rows 14 to 16, so item 2 puts the cursor in row 16.
  EXPECT_EQ(Cursor(s), std::to_string(14 + c.item) + ",46");
  for (int item = 0; item < 3; ++item) {
    EXPECT_EQ(s.Attr(14 + item, 46), item == c.item ? c.co2 : c.co3) << item;
  }
  EXPECT_EQ(s.Attr(4, 0), c.co3) << "the frame";
  EXPECT_EQ(s.Attr(14, 3), c.co1) << "a prompt";
  EXPECT_EQ(s.Attr(3, 0), c.co1) << "the work area above the window";
  EXPECT_EQ(s.Attr(20, 70), c.co1) << "the work area beside and under it";
  ExpectShows(s, 13, 21, std::string(40, ' '));  // the banner's second line is gone
  // The last cell of the table, value 127, in its own attribute: the table keeps its looks
  // whatever the three colours are.
  EXPECT_EQ(s.Attr(12, 62), 127) << "the attribute table again";
}

// In the third case a single Up wraps from the first answer to the last, which is item 2.
INSTANTIATE_TEST_SUITE_P(Roles, ColourChange,
                         ::testing::Values(ColourCase{"co1_30", "30", 30, 112, 15, 0},
                                           ColourCase{"co2_113", "<Down>113", 10, 113, 15, 1},
                                           ColourCase{"co3_31", "<Up>31", 10, 112, 31, 2}),
                         [](const ::testing::TestParamInfo<ColourCase>& info) {
                           return std::string(info.param.name);
                         });

TEST_F(Environ, F3InMenuColorLeavesNoWindowOpen) {
  Start("m<F3><Esc>");
  RunEnviron();
  EXPECT_EQ(g_main_menu_calls, 1);
  EXPECT_EQ(OpenWindowCount(), 0);
}

// --- ViewColor ----------------------------------------------------------------------------------

TEST_F(Environ, ViewColorShowsThePaletteWhateverTheStoredText) {
  Start("v<Snap:open><Esc><Esc>");
  // A text that does not match the pens in force. Opening the dialog must write it anew from the
  // palette.
  std::snprintf(g_egapal, sizeof g_egapal, "%s", "1,2");
  RunEnviron();
  // Each number takes two places, so fifteen of them and fourteen commas make 44 characters; the
  // field is 50 wide, hence the blanks added below.
  const char* vga = "57, 2, 3, 4, 5, 6, 7,56, 1,58,59,60,61,62,63";
  EXPECT_STREQ(g_egapal, vga);
  Snapshot s = Snap("open");
  ExpectShows(s, 5, 2, "Color value for pens 1 through 15:");
  ExpectShows(s, 6, 2, std::string(vga) + std::string(50 - std::strlen(vga), ' '));
  EXPECT_TRUE(MatchesGoldenScreen("environ_view_color_form", SnapshotScreen(ReadSnapshot("open"))));
}

TEST_F(Environ, ViewColorShowsThePaletteAsNowSet) {
  // Down accepts the answer as Enter does. Three numbers set pens 1 to 3 and the other twelve keep
  // their colours, so the field shows fifteen again.
  Start("v" + kClear + "1,2,3<Down><Snap:set><Esc><Esc>");
  RunEnviron();
  const char* text = " 1, 2, 3, 4, 5, 6, 7,56, 1,58,59,60,61,62,63";
  EXPECT_STREQ(g_egapal, text);
  ExpectShows(Snap("set"), 6, 2, text);
}

// One typed answer on one display, with the whole palette that must result.
struct PenCase {
  const char* name;
  Adapter adapter;
  const char* typed;
  const char* message;  // row 22 of the error box, "" when none
  std::vector<uint8_t> palette;
};

class PenColours : public Environ, public ::testing::WithParamInterface<PenCase> {};

TEST_P(PenColours, TypedNumbersBecomeThePensOrNothingChanges) {
  const PenCase& c = GetParam();
  // The field starts on the old text of 44 characters; unless that is deleted first, the rest of
  // it would follow the typed numbers and be read with them.
  std::string keys = "v" + kClear + c.typed + "<Enter>";
  // A refusal needs two keys more: Space for the message and an Esc.
  if (*c.message) keys += "<Snap:message><Space><Esc>";
  // After an edit the dialog stays open: Esc ends it, another the Environ bar.
  Start(keys + "<Esc><Esc>", c.adapter);
  RunEnviron();
  // The whole palette is compared, so a refused answer must leave no part behind: "1,64" has a
  // good first number, yet pen 1 stays 57.
  EXPECT_EQ(Palette(), c.palette);
  if (*c.message) ExpectShows(Snap("message"), 22, 2, c.message);
}

// The index is the palette register. On this display pens 1 to 15 are registers 1 to 15, so the
// values follow the order of the dialog's text.
const std::vector<uint8_t> kVga = {0, 57, 2, 3, 4, 5, 6, 7, 56, 1, 58, 59, 60, 61, 62, 63, 0};
// Registers 1, 4 and 5 hold the three pens' colours; the rest stay 0.
const std::vector<uint8_t> kEga64 = {0, 57, 0, 0, 2, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
// The same three registers as on the four-colour display, with monochrome values.
const std::vector<uint8_t> kMono = {0, 8, 0, 0, 24, 8, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};

// The pairs are register and value, not pen and value. The palette is passed by value, so the
// shared starting palettes stay unchanged.
std::vector<uint8_t> With(std::vector<uint8_t> palette,
                          std::initializer_list<std::pair<int, int>> changes) {
  for (auto [index, value] : changes) palette[index] = static_cast<uint8_t>(value);
  return palette;
}

// "63 0,,9" sets three pens, as a run of separators counts as one. "5,x,7" sets pen 1 and stops at
// the x, so the 7 is not read. On Ega64 "1,2,3,4" writes register 1 twice, first 1 and then 4, and
// the later number stays. The monochrome display takes 0, 8 and 24 and refuses 7, which a VGA
// would accept.
INSTANTIATE_TEST_SUITE_P(
    Parse, PenColours,
    ::testing::Values(
        PenCase{"VgaThreePens", Adapter::Vga, "1,2,3", "", With(kVga, {{1, 1}, {2, 2}, {3, 3}})},
        PenCase{"VgaSixtyFourRefused", Adapter::Vga, "1,64", "ERROR - Bad value in EGA palette: 64",
                kVga},
        PenCase{"VgaMinusOneRefused", Adapter::Vga, "-1", "ERROR - Bad value in EGA palette: -1",
                kVga},
        PenCase{"VgaBlanksAndEmptyFieldsSeparate", Adapter::Vga, "63 0,,9", "",
                With(kVga, {{1, 63}, {2, 0}, {3, 9}})},
        PenCase{"VgaReadingStopsAtAWord", Adapter::Vga, "5,x,7", "", With(kVga, {{1, 5}})},
        PenCase{"VgaNothingTypedKeepsThePens", Adapter::Vga, "", "", kVga},
        // Sixteen numbers: the last one is not read, so 64 is no fault.
        PenCase{"VgaSixteenthNumberNotRead",
                Adapter::Vga,
                "1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,64",
                "",
                {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 0}},
        // Four colours: pens 1, 2, 3 are registers 1, 4, 5, and pen 4 is 1
        // again.
        PenCase{"Ega64ThreePens", Adapter::Ega64, "1,2,3", "",
                With(kEga64, {{1, 1}, {4, 2}, {5, 3}})},
        PenCase{"Ega64FourthPenIsTheFirstAgain", Adapter::Ega64, "1,2,3,4", "",
                With(kEga64, {{1, 4}, {4, 2}, {5, 3}})},
        PenCase{"EgaMonoTwoPens", Adapter::EgaMono, "24,8", "", With(kMono, {{1, 24}, {4, 8}})},
        PenCase{"EgaMonoBlackAndBrightPens", Adapter::EgaMono, "0,0,24", "",
                With(kMono, {{1, 0}, {4, 0}, {5, 24}})},
        PenCase{"EgaMonoSevenRefused", Adapter::EgaMono, "8,7",
                "ERROR - Bad value in EGA palette: 7 Must be 0,8 or 24", kMono},
        PenCase{"EgaMonoSixtyThreeRefused", Adapter::EgaMono, "63",
                "ERROR - Bad value in EGA palette: 63 Must be 0,8 or 24", kMono}),
    [](const ::testing::TestParamInfo<PenCase>& info) { return std::string(info.param.name); });

TEST_F(Environ, MonochromePaletteTextGoesThroughThePenMap) {
  Start("v<Esc><Esc>", Adapter::EgaMono);
  RunEnviron();
  // Registers 1, 4 and 5 hold 8, 24 and 8, and the fifteen pens go through them five times. Read
  // straight from registers 1 to 15, the text would show zeros.
  EXPECT_STREQ(g_egapal, " 8,24, 8, 8,24, 8, 8,24, 8, 8,24, 8, 8,24, 8");
}

// --- the whole program ---------------------------------------------------------------------------

TEST_F(Program, EnvironDataPathIsUsedForTheNextInput) {
  fs::create_directory(dir_ / "sets");
  // The set lies in the subfolder alone, so "join" can be found only by way of the new data path.
  fs::copy_file(std::string(GLY_SOURCE_DIR) + "/samples/JOIN.SYM", dir_ / "sets" / "JOIN.SYM");
  // The keys go from the main menu into Environ and DataPath, back out, and then to the input
  // item. "sets" is stored as "sets/" and "join" becomes JOIN.SYM.
  Result r = Run("edsets<Enter><Esc>ijoin<Enter><Snap:panel><Esc><Enter>", "");
  ASSERT_EQ(r.code, 0) << r.out << r.err;
  // Snap is the fixture's own here, giving the snapshot as text; as a member it hides the function
  // above.
  std::vector<std::string> rows = Lines(Snap("panel"));
  ASSERT_GE(rows.size(), 26u);
  EXPECT_EQ(rows[1 + 3].substr(0, 35), "         Input symbol set: JOIN.SYM");
  // JOIN.SYM defines ten symbols, so the count shows that the set was really loaded and not just
  // named.
  EXPECT_EQ(rows[1 + 4].substr(0, 29), "Number of Current Symbols: 10");
}

}  // namespace

namespace {

TEST_F(Environ, ViewColorStaysOpenAfterAnEditUntilEsc) {
  // The two snapshots stand on either side of the Esc: the dialog must be in the first and gone
  // from the second.
  Start("v" + kClear + "1,2,3<Enter><Snap:still><Esc><Snap:bar><Esc>");
  DetectDisplay();
  RunEnviron();
  std::string still = ReadSnapshot("still");
  std::string bar = ReadSnapshot("bar");
  EXPECT_NE(still.find("Color value for pens 1 through 15:"), std::string::npos);
  EXPECT_EQ(bar.find("Color value for pens 1 through 15:"), std::string::npos);
  EXPECT_EQ(g_pen_palette[1], 1);
  EXPECT_EQ(g_pen_palette[3], 3);
}

}  // namespace
