// The Alter item through the whole program: its form, a session that edits
// a symbol of JOIN.SYM with every kind of command and is then saved, the
// screen while editing (its text row and the pixels of the new stroke and
// of the insertion's highlight), the number of the last symbol shown kept
// for the next use of the form, and a session on a Hercules card, whose
// text comes from the program's own character emulation.
#include <png.h>

#include <string>
#include <vector>

#include "tests/app/program_fixture.h"

namespace {

std::string Repeat(const std::string& keys, int times) {
  std::string text;
  for (int k = 0; k < times; ++k) text += keys;
  return text;
}

std::string TrimRight(const std::string& text) {
  size_t end = text.find_last_not_of(' ');
  return end == std::string::npos ? "" : text.substr(0, end + 1);
}

// Columns from .. from + count - 1 of a snapshot row, one UTF-8 character
// each.
std::string Columns(const std::string& line, int from, int count) {
  std::string text;
  int column = 0;
  for (size_t at = 0; at < line.size(); ++column) {
    size_t length = 1;
    while (at + length < line.size() && (line[at + length] & 0xC0) == 0x80) ++length;
    if (column >= from && column < from + count) text += line.substr(at, length);
    at += length;
  }
  return text;
}

struct Picture {
  int width = 0, height = 0;
  std::vector<uint8_t> rgb;
  uint32_t At(int x, int y) const {
    size_t at = 3 * (static_cast<size_t>(y) * width + x);
    return rgb[at] << 16 | rgb[at + 1] << 8 | rgb[at + 2];
  }
};

Picture Decode(const std::string& png) {
  Picture picture;
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, png.data(), png.size())) return picture;
  image.format = PNG_FORMAT_RGB;
  picture.rgb.resize(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, picture.rgb.data(), 0, nullptr)) return {};
  picture.width = static_cast<int>(image.width);
  picture.height = static_cast<int>(image.height);
  return picture;
}

// Where a data point of symbol 'L' (window 0..20 by 0..22, so 7/22 inch a
// unit) lands on the VGA screen with the default scrwid and scrpos.
constexpr double kPixelsPerInch = 639 / 14.0;
constexpr double kUnit = 7 / 22.0;
int Column(double x) {
  return static_cast<int>(x * kUnit * kPixelsPerInch + 1.0 * kPixelsPerInch);
}
int Row(double y) {
  return static_cast<int>(479 - 0.75 * kPixelsPerInch - y * kUnit * kPixelsPerInch);
}

class Alter : public Program {
 protected:
  void SetUp() override {
    Program::SetUp();
    fs::copy_file(std::string(GLY_SOURCE_DIR) + "/samples/JOIN.SYM", dir_ / "JOIN.SYM");
  }
  std::string SnapRow(const std::string& name, int row) {
    std::vector<std::string> lines = Lines(Snap(name));
    if (static_cast<int>(lines.size()) <= row + 1) return "";
    return TrimRight(lines[row + 1]);
  }
  // The bytes symtext makes of a set's text.
  std::string Built(const std::string& text) {
    WriteFile(dir_ / "expected.txt", text);
    std::string command = std::string(GLY_SYMTEXT) + " build " + (dir_ / "expected.txt").string() +
                          " " + (dir_ / "expected.sym").string();
    EXPECT_EQ(std::system(command.c_str()), 0);
    return ReadFile(dir_ / "expected.sym");
  }
};

// JOIN.SYM as its text, with 'L' given by the test.
std::string JoinWith(const std::string& l) {
  return "'1' 0 20 : M 0 0 D 10 0 M 10 0 D 10 10\n"
         "'2' 0 20 : M 0 0 D 10 0 M 10 10 D 0 0\n"
         "'3' 0 20 : M 0 0 D 10 0 M 0 0 D 0 10\n"
         "'4' 0 20 : M 0 0 D 10 0 M 10 10 D 10 0\n"
         "'C' 0 20 : M 0 0 D 5 5 M 5 5 D 10 0 M 10 0 D 15 5 M 15 5 D 20 0\n"
         "'D' 0 20 : D 0 0 D 10 0 D 10 10\n" +
         l +
         "\n'M' 0 20 : M 5 5 M 5 5 D 15 5\n"
         "'N' 0 20 : M 0 0 D 10 10 M 20 0 D 10 -10\n"
         "'S' 0 20 : M 0 0 D 5 0 M 20 20 D 20 15 M 5 0 D 5 5\n";
}

TEST_F(Alter, ASessionEditsTheSymbolAndSaveWritesIt) {
  // 'L' is M 0 0 D 10 0 D 10 10 M 10 10 D 0 10 D 0 0; the cursor starts at
  // (0, 0).
  std::string keys = "a<Snap:form>76<Enter>";
  keys += Repeat("<Right>", 3) + Repeat("<Up>", 3) + "s" + Repeat("<Up>", 3) + "d<Snap:drawn>";
  // Near the bottom stroke, then two below it: a point inserted after 0.
  keys += Repeat("<Right>", 2) + Repeat("<Down>", 5) + "i<Down><Down><Snap:inserting>i";
  // The later of the two records on (10, 10) moves to (11, 11) and draws.
  keys += Repeat("<Right>", 5) + Repeat("<Up>", 11) + "m<Right><Up>mt";
  keys += Repeat("<Left>", 8) + Repeat("<Down>", 5) + "r";
  keys += "w-2<Enter>22<Enter>+-<Snap:back><Esc>";
  keys += "a<Snap:again><Esc>sout<Enter><Esc><Enter>";
  Result r = Run(keys, "JOIN");
  ASSERT_EQ(r.code, 0) << r.out << r.err;
  EXPECT_EQ(r.out, "Normal Termination");

  std::vector<std::string> form = Lines(Snap("form"));
  ASSERT_GT(form.size(), 6u);
  EXPECT_EQ(form[1 + 3], "\u2554" + Repeat("\u2550", 33) + "\u2557" + std::string(45, ' '));
  EXPECT_EQ(Columns(form[1 + 4], 0, 35), "\u2551 Number of symbol to alter: 65   \u2551");
  EXPECT_TRUE(MatchesGoldenScreen("alter_form_join", SnapshotScreen(Snap("form"))));

  EXPECT_EQ(SnapRow("drawn", 29),
            " 76 X= 3 Y= 6    Start Draw Remove Toggle Move Width Insert + - Esc=Exit");
  EXPECT_EQ(SnapRow("inserting", 29),
            "    X= 5 Y=-1  Inserting new point #1 - hit Enter to cancel, I to Insert");
  // The text rows of the graphics screen: only the bottom one holds text.
  EXPECT_TRUE(MatchesGoldenScreen("alter_vga_76_drawn", SnapshotScreen(Snap("drawn"))));
  EXPECT_TRUE(MatchesGoldenScreen("alter_vga_76_inserting", SnapshotScreen(Snap("inserting"))));
  // Drawn again after the widths and the steps: the window now reaches down
  // to the inserted point, and the cursor starts at its corner.
  EXPECT_EQ(SnapRow("back", 29),
            " 76 X=-2 Y=-1    Start Draw Remove Toggle Move Width Insert + - Esc=Exit");
  // The form keeps the last symbol shown.
  std::vector<std::string> again = Lines(Snap("again"));
  ASSERT_GT(again.size(), 6u);
  EXPECT_EQ(Columns(again[1 + 4], 0, 35), "\u2551 Number of symbol to alter: 76   \u2551");

  EXPECT_EQ(ReadFile(dir_ / "OUT.SYM"),
            Built(JoinWith("'L' -2 22 : M 0 0 D 5 -1 D 10 0 D 10 10 D 11 11 D 0 10 D 0 0 M 3 3")));
}

TEST_F(Alter, TheNewStrokeAndTheHighlightOnTheScreen) {
  std::string keys = "a76<Enter>";
  keys += Repeat("<Right>", 3) + Repeat("<Up>", 3) + "s" + Repeat("<Up>", 3) + "d<Snap:drawn>";
  keys += Repeat("<Right>", 2) + Repeat("<Down>", 5) + "i<Down><Down><Snap:inserting>";
  keys += "<Esc><Esc><Esc><Enter>";
  Result r = Run(keys, "JOIN");
  ASSERT_EQ(r.code, 0) << r.out << r.err;

  Picture drawn = Decode(ReadFile(dir_ / "drawn.png"));
  ASSERT_EQ(drawn.width, 640);
  ASSERT_EQ(drawn.height, 480);
  uint32_t background = drawn.At(639, 0);
  // An old stroke, drawn before the editor started.
  uint32_t stroke = drawn.At(Column(10), Row(5));
  ASSERT_NE(stroke, background);
  // The new stroke from (3, 3) up to (3, 6), in the symbol's colour on the
  // blank page, clear of the grid line at y = 4 and of the cross at (3, 6).
  int x = Column(3);
  for (int y = Row(5.3); y <= Row(3.3); ++y) {
    if (y >= Row(4) - 1 && y <= Row(4) + 1) continue;
    EXPECT_EQ(drawn.At(x, y), stroke) << "row " << y;
    EXPECT_EQ(drawn.At(x - 3, y), background) << "row " << y;
    EXPECT_EQ(drawn.At(x + 3, y), background) << "row " << y;
  }

  // The bottom stroke from (0, 0) to (10, 0), highlighted: dashes of one
  // colour that is neither the stroke's nor the page's, gaps of the page.
  Picture inserting = Decode(ReadFile(dir_ / "inserting.png"));
  ASSERT_EQ(inserting.width, 640);
  int row = Row(0);
  uint32_t dash = 0;
  int dashes = 0;
  bool in_dash = false;
  for (int column = Column(0) + 4; column <= Column(10) - 4; ++column) {
    uint32_t colour = inserting.At(column, row);
    if (colour != background) {
      if (dash == 0) dash = colour;
      EXPECT_EQ(colour, dash) << "column " << column;
      if (!in_dash) ++dashes;
    }
    in_dash = colour != background;
  }
  EXPECT_NE(dash, 0u);
  EXPECT_NE(dash, stroke);
  EXPECT_GE(dashes, 10);
}

// guides=y draws the cap line (y 21) across the frame in a colour of its
// own (the baseline and the widths of 'L' lie on the frame's border);
// without it the picture has none of that colour.
TEST_F(Alter, GuidesDrawTheCapLineOnlyWhenTheSettingIsOn) {
  uint32_t guide = 0;
  for (const char* args : {"JOIN /guides=y", "JOIN"}) {
    SCOPED_TRACE(args);
    Result r = Run("a76<Enter><Snap:shown><Esc><Esc><Enter>", args);
    ASSERT_EQ(r.code, 0) << r.out << r.err;
    Picture shown = Decode(ReadFile(dir_ / "shown.png"));
    ASSERT_EQ(shown.width, 640);
    uint32_t background = shown.At(639, 0);
    uint32_t stroke = shown.At(Column(10), Row(5));
    int row = Row(21), coloured = 0, span = 0;
    for (int column = Column(1); column <= Column(19); ++column, ++span) {
      uint32_t colour = shown.At(column, row);
      if (guide == 0 && colour != background && colour != stroke) guide = colour;
      coloured += guide != 0 && colour == guide;
    }
    if (std::string(args).find("guides") != std::string::npos) {
      ASSERT_NE(guide, 0u);
      EXPECT_GE(coloured, span * 8 / 10) << "the cap line, crossed by the grid's dashes";
    } else {
      EXPECT_EQ(coloured, 0);
    }
  }
}

TEST_F(Alter, StepsPastTheEndsCloseTheScreenAndTheLastSymbolStays) {
  Result r = Run("a126<Enter>++<Snap:text>a<Snap:form><Esc><Esc><Enter>", "JOIN");
  ASSERT_EQ(r.code, 0) << r.out << r.err;
  std::vector<std::string> text = Lines(Snap("text"));
  ASSERT_GT(text.size(), 4u);
  EXPECT_EQ(text[0].substr(0, 7), "mode 03");
  EXPECT_EQ(TrimRight(text[1 + 3]), "         Input symbol set: JOIN.SYM");
  std::vector<std::string> form = Lines(Snap("form"));
  ASSERT_GT(form.size(), 6u);
  EXPECT_EQ(Columns(form[1 + 4], 0, 35), "\u2551 Number of symbol to alter: 127  \u2551");
}

TEST_F(Alter, AValueOutsideTheSetIsRefusedByTheForm) {
  Result r = Run("a20<Enter><Snap:refused><Enter><Esc><Esc><Enter>", "JOIN");
  ASSERT_EQ(r.code, 0) << r.out << r.err;
  std::vector<std::string> refused = Lines(Snap("refused"));
  ASSERT_GE(refused.size(), 25u);
  EXPECT_EQ(refused[0].substr(0, 7), "mode 03") << "no Alter screen";
  EXPECT_EQ(refused[1 + 22].rfind("\u2551 ERROR - Value must be > 31", 0), 0u) << refused[1 + 22];
}

TEST_F(Alter, OnHerculesTheTextComesFromTheEmulation) {
  Result r = Run("a76<Enter>q<Snap:herc><Esc><Snap:text><Esc><Enter>", "JOIN", "hercules");
  ASSERT_EQ(r.code, 0) << r.out << r.err;
  std::vector<std::string> herc = Lines(Snap("herc"));
  ASSERT_GT(herc.size(), 25u);
  EXPECT_EQ(TrimRight(herc[1 + 24]),
            " 76 X= 0 Y= 0    Start Draw Remove Toggle Move Width Insert + - Esc=Exit");
  // 'L' starts and ends on (0, 0): records 0 and 5.
  EXPECT_EQ(TrimRight(Columns(herc[1 + 4], 70, 10)), "Records");
  EXPECT_EQ(TrimRight(Columns(herc[1 + 5], 70, 10)), "   0");
  EXPECT_EQ(TrimRight(Columns(herc[1 + 6], 70, 10)), "   5");
  EXPECT_EQ(TrimRight(Columns(herc[1 + 7], 70, 10)), "");
  for (int row = 0; row < 24; ++row) {
    if (row >= 4 && row <= 6) continue;
    EXPECT_EQ(TrimRight(herc[1 + row]), "") << "row " << row;
  }
  EXPECT_TRUE(MatchesGoldenScreen("alter_hercules_76_records", SnapshotScreen(Snap("herc"))));
  EXPECT_FALSE(ReadFile(dir_ / "herc.png").empty());
  // Back on the monochrome text screen with the status panel.
  std::vector<std::string> text = Lines(Snap("text"));
  ASSERT_GT(text.size(), 4u);
  EXPECT_EQ(text[0].substr(0, 7), "mode 07");
  EXPECT_EQ(TrimRight(text[1 + 3]), "         Input symbol set: JOIN.SYM");
}

}  // namespace
