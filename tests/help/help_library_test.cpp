// The help library the build makes: a screen for every help context the
// program sets, each fitting the viewer's rows and its 1759 bytes, and the
// viewer paging through all of them as they are stored.
#include <algorithm>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "tests/help/help_test_support.h"

namespace {

// Every context the menus, forms and the viewer's topics set.
const int kProgramContexts[] = {1,  2,  3,  14, 15, 16, 17, 19, 81, 83,
                                85, 87, 88, 74, 75, 77, 73, 79, 70};

uint32_t TableEntry(const std::string& library, int context) {
  uint32_t value = 0;
  for (int i = 3; i >= 0; --i) {
    value = value << 8 | static_cast<uint8_t>(library[static_cast<size_t>(context) * 4 + i]);
  }
  return value;
}

// The screen of `context` up to its form feed; empty when there is none
// within the bytes the viewer reads.
std::string ScreenText(const std::string& library, int context) {
  uint32_t offset = TableEntry(library, context);
  if (offset < 1024 || offset >= library.size()) return "";
  size_t end = library.find('\f', offset);
  if (end == std::string::npos || end - offset > 1759) return "";
  return library.substr(offset, end - offset);
}

// What the viewer must show of a screen: the characters and attributes of
// rows 3 to 24, computed from the text's own bytes.
struct ExpectedScreen {
  std::vector<std::string> rows;
  std::vector<std::string> attrs;
};

ExpectedScreen Render(const std::string& text) {
  ExpectedScreen out;
  out.rows.assign(22, std::string(80, ' '));
  std::vector<std::vector<int>> attrs(22, std::vector<int>(80, kCo1));
  int row = 0, col = 0, attr = kCo1;
  for (char byte : text) {
    if (byte == 1 || byte == 2 || byte == 3) {
      attr = byte == 1 ? kCo1 : byte == 2 ? kCo2 : kCo3;
    } else if (byte == '\n') {
      ++row;
      col = 0;
    } else if (row < 22 && col < 80) {
      out.rows[row][col] = byte;
      attrs[row][col] = attr;
      ++col;
    }
  }
  for (const auto& line : attrs) {
    std::string hex;
    for (int value : line) hex += Hex(value);
    out.attrs.push_back(hex);
  }
  return out;
}

class HelpLibraryTest : public HelpTest {
 protected:
  std::string library_ = ReadFile(GLY_HELP_LIBRARY);
};

TEST_F(HelpLibraryTest, EveryContextOfTheProgramHasAScreenThatFits) {
  ASSERT_GT(library_.size(), 1024u) << GLY_HELP_LIBRARY;
  EXPECT_EQ(TableEntry(library_, 0), 0u) << "entry 0 is never used";
  for (int context : kProgramContexts) {
    std::string text = ScreenText(library_, context);
    ASSERT_FALSE(text.empty()) << "context " << context;
    std::vector<std::string> lines = {""};
    for (char byte : text) {
      if (byte == '\n') {
        lines.emplace_back();
      } else if (byte >= 1 && byte <= 3) {
        continue;
      } else {
        EXPECT_TRUE(byte >= 32 && byte <= 126) << "context " << context << ": byte " << +byte;
        lines.back() += byte;
      }
    }
    EXPECT_LE(lines.size(), 22u) << "context " << context << " runs past row 24";
    for (const std::string& line : lines) {
      EXPECT_LE(line.size(), 79u) << "context " << context << ": " << line;
    }
    EXPECT_NE(lines[0].find_first_not_of(' '), std::string::npos)
        << "context " << context << " starts with an empty line";
  }
}

TEST_F(HelpLibraryTest, NextPagesThroughEveryScreenInContextOrder) {
  std::vector<int> contexts;
  for (int context = 1; context < 256; ++context) {
    if (TableEntry(library_, context) != 0) contexts.push_back(context);
  }
  ASSERT_GE(contexts.size(), std::size(kProgramContexts));
  std::string script = "<Snap:s0>";
  for (size_t i = 1; i <= contexts.size(); ++i) script += "n<Snap:s" + std::to_string(i) + ">";
  Start(script + "<Esc>");
  ASSERT_EQ(HELPINI(GLY_HELP_LIBRARY), 1);
  DrawSomeScreen(4, 4);
  ScreenPicture before = TakePicture();

  VIEWHELP();

  // From context 1 all the way round to it again.
  for (size_t i = 0; i <= contexts.size(); ++i) {
    int context = contexts[i % contexts.size()];
    ExpectedScreen expected = Render(ScreenText(library_, context));
    std::string snap = Numbered("s", static_cast<int>(i));
    for (int row = 0; row < 22; ++row) {
      ASSERT_EQ(SnapRow(snap, row + 3), expected.rows[row]) << "context " << context;
      ASSERT_EQ(SnapAttrs(snap, row + 3), expected.attrs[row]) << "context " << context;
    }
  }
  EXPECT_EQ(TakePicture(), before);
}

TEST_F(HelpLibraryTest, EveryTopicHasItsOwnScreen) {
  Start("k<Snap:75>m<Snap:77>s<Snap:73>c<Snap:79>v<Snap:70>h<Snap:74><Esc>");
  ASSERT_EQ(HELPINI(GLY_HELP_LIBRARY), 1);
  g_help_context = 85;

  VIEWHELP();

  std::set<std::string> first_rows;
  for (int context : {75, 77, 73, 79, 70, 74}) {
    std::string snap = std::to_string(context);
    EXPECT_EQ(SnapRow(snap, 3), Render(ScreenText(library_, context)).rows[0]) << context;
    first_rows.insert(SnapRow(snap, 3));
  }
  EXPECT_EQ(first_rows.size(), 6u);
}

}  // namespace
