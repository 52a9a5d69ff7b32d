// Reading key scripts.
#include "frontend/none/key_script.h"

#include <gtest/gtest.h>

#include "pc/host.h"

namespace {

// Flattens the parsed items to plain numbers so a whole script can be compared with one vector. A
// key gives its KeyCode, which is negative for keys without a character (-72 for up), the marks
// give 1000, 2000 and 3000, and a click packs both numbers: <Click:3,4> gives 100000 + 30000 + 4 =
// 130004. With y below 10000, two different clicks cannot give the same number.
std::vector<int> Codes(const std::vector<ScriptItem>& items) {
  std::vector<int> codes;
  for (const ScriptItem& item : items) {
    switch (item.kind) {
      case ScriptItem::kKey:
        codes.push_back(KeyCode(item.bios_key));
        break;
      case ScriptItem::kSnap:
        codes.push_back(1000);
        break;
      case ScriptItem::kAhead:
        codes.push_back(2000);
        break;
      case ScriptItem::kPaced:
        codes.push_back(3000);
        break;
      case ScriptItem::kClick:
        codes.push_back(100000 + item.x * 10000 + item.y);
        break;
    }
  }
  return codes;
}

TEST(KeyScript, ClicksAndCtrlArrows) {
  std::vector<ScriptItem> items;
  std::string error;
  ASSERT_EQ(ParseKeyScript("<Click:3,4><click:0,9999><Ctrl-Up><ctrl-left><Ctrl-Down><Ctrl-Right>",
                           "t.keys", items, error),
            1)
      << error;
  EXPECT_EQ(Codes(items),
            (std::vector<int>{100000 + 30000 + 4, 100000 + 9999, -141, -115, -145, -116}));
  // A click needs exactly two numbers from 0 to 9999 with no sign or space; otherwise the whole
  // name counts as unknown.
  for (const char* bad : {"<Click:1>", "<Click:1,>", "<Click:-1,2>", "<Click:10000,1>",
                          "<Click:1,2,3>", "<Click: 1,2>"}) {
    EXPECT_EQ(ParseKeyScript(bad, "t.keys", items, error), 0) << bad;
    EXPECT_NE(error.find("unknown key name"), std::string::npos) << bad;
  }
}

TEST(KeyScript, TypesCharactersAndNamedKeys) {
  std::vector<ScriptItem> items;
  std::string error;
  ASSERT_EQ(ParseKeyScript("# a comment line <Nonsense>\nab <Enter><lt>\n<up><Key:-133><Key:65>\n",
                           "t.keys", items, error),
            1)
      << error;
  // The comment line leaves no item, not even an error for the name in it, and the line ends leave
  // none either, but the space before <Enter> is typed.
  EXPECT_EQ(Codes(items), (std::vector<int>{'a', 'b', ' ', 13, '<', -72, -133, 65}));
}

TEST(KeyScript, SnapAheadAndPacedAreNoKeys) {
  std::vector<ScriptItem> items;
  std::string error;
  ASSERT_EQ(ParseKeyScript("<Ahead>x<Snap:after_x><PACED>", "t.keys", items, error), 1) << error;
  EXPECT_EQ(Codes(items), (std::vector<int>{2000, 'x', 1000, 3000}));
  EXPECT_EQ(items[2].name, "after_x");
}

TEST(KeyScript, LineEndsAreIgnoredAndCp437CharactersTyped) {
  std::vector<ScriptItem> items;
  std::string error;
  ASSERT_EQ(ParseKeyScript("a\r\nb\n\u00e9\u2591", "t.keys", items, error), 1) << error;
  // In code page 437 the two characters are 130 and 176.
  EXPECT_EQ(Codes(items), (std::vector<int>{'a', 'b', 130, 176}));
}

TEST(KeyScript, ErrorsNameTheLine) {
  struct Case {
    const char* text;
    const char* message;
  };
  const Case cases[] = {
      {"ok\n<Bogus>", "t.keys:2: unknown key name <Bogus>"},
      {"<Enter", "t.keys:1: '<' without '>'"},
      {"\n\n<Snap:../x>", "t.keys:3: unknown key name <Snap:../x>"},
      {"<Snap:>", "t.keys:1: unknown key name <Snap:>"},
      {"<Key:0>", "t.keys:1: unknown key name <Key:0>"},
      {"<Key:12x>", "t.keys:1: unknown key name <Key:12x>"},
      {"\u4e00", "t.keys:1: a character the PC cannot type"},
  };
  for (const Case& c : cases) {
    std::vector<ScriptItem> items;
    std::string error;
    EXPECT_EQ(ParseKeyScript(c.text, "t.keys", items, error), 0) << c.text;
    EXPECT_EQ(error, c.message);
  }
}

}  // namespace
