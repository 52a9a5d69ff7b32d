// The three saves that replace a file (a symbol set, StoreAll's command file
// and Shift-F4's rewrite of the default one) with each operation of the
// file replacement failing in turn: the old file stays byte for byte, no
// temporary file is left, and the message is the one the save always gave.
// The two steps that are only best done (the mode, the directory's sync)
// may fail without failing the save.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "pc/dos.h"
#include "screen/keyboard.h"
#include "settings/settings.h"
#include "symset/symbol_set.h"
#include "tests/settings/settings_fixture.h"
#include "tests/settings/the_three_saves.h"
#include "tests/support/symbols.h"

namespace {

using Names = std::set<std::string>;

struct SaveCase {
  const char* name;
  const char* file;  // the file it replaces
  const char* keys;  // what the save's form is typed before any message
  int (*save)(const std::string& dir);
  std::string old_text;
  // The messages of a failed create and a failed rename; every other
  // failure is "Write error or disk full".
  std::string (*create_message)(const std::string& dir);
  const char* rename_message;
};

const SaveCase kSaves[] = {
    {"SaveSymbolSet", "SET.SYM", "", SaveSet, std::string("SYM\x41\x00\x04\x01\x01\x01\x03", 10),
     [](const std::string& dir) { return "ERROR - Unable to open " + dir + "/SET.SYM"; },
     "ERROR - Write error or disk full"},
    {"StoreAll", "ALL.CMD", "<Enter>y<Enter>", StoreAll, "co1=10\n",
     [](const std::string& dir) { return "ERROR - Unable to open " + dir + "/ALL.CMD"; },
     "ERROR - Write error or disk full"},
    {"SAVEINFILE", "GLYMORPH.CMD", "", SaveOneSetting, "! mine\nco1=10 ! green\nco2=112\n",
     [](const std::string& dir) { return "ERROR - Unable to open temp file " + dir + "/GLXXXXXX"; },
     "ERROR - Unable to rename temp file"},
};

void PrintTo(const SaveCase& c, std::ostream* out) {
  *out << c.name;
}

class ReplaceFaults : public SettingsTest, public ::testing::WithParamInterface<SaveCase> {
 protected:
  void TearDown() override {
    DeleteAllSymbols();
    ResetStoreAll();
    g_default_command_file[0] = '\0';
    ResetKeyboard();
    ResetUi();
    SettingsTest::TearDown();
  }
  // The old file, the set the save writes, and the machine typing `keys`
  // and then answering `messages` message boxes.
  void Prepare(const std::string& keys, int messages) {
    const SaveCase& c = GetParam();
    WriteFile(Path(c.file), c.old_text);
    StartAnsweringMessages(messages, keys);
    DeleteAllSymbols();
    DefineSymbol(65, 0, 4, {{1, 1, OP_MOVE}, {2, 3, OP_DRAW}});
  }
  std::string Path(const std::string& name) const { return dir_ + "/" + name; }
  Names Files() const {
    Names names;
    for (const auto& entry : std::filesystem::directory_iterator(dir_)) {
      names.insert(entry.path().filename().string());
    }
    return names;
  }
};

TEST_P(ReplaceFaults, EachFailingOperationLeavesTheOldFile) {
  const SaveCase& c = GetParam();
  // Once without a fault: the operations in their order, and the new file.
  Prepare(c.keys, 0);
  ASSERT_EQ(c.save(dir_), 1);
  std::vector<std::string> trace = DosReplaceTrace();
  ASSERT_GE(trace.size(), 8u);
  EXPECT_EQ(trace[0], "create");
  EXPECT_EQ(trace[1], "mode");
  for (size_t k = 2; k < trace.size() - 5; ++k) EXPECT_EQ(trace[k], "write") << k;
  EXPECT_EQ(std::vector<std::string>(trace.end() - 5, trace.end()),
            (std::vector<std::string>{"flush", "sync", "close", "rename", "sync directory"}));
  const std::string new_text = ReadFile(Path(c.file));
  ASSERT_NE(new_text, c.old_text);
  EXPECT_EQ(Files(), Names{c.file});

  for (size_t n = 1; n <= trace.size(); ++n) {
    const std::string& operation = trace[n - 1];
    SCOPED_TRACE(operation + " (operation " + std::to_string(n) + ")");
    bool best_done = operation == "mode" || operation == "sync directory";
    Prepare(c.keys, best_done ? 0 : 1);
    DosReplaceFailAt(static_cast<int>(n));
    int result = c.save(dir_);
    DosReplaceFailAt(0);
    EXPECT_EQ(Files(), Names{c.file}) << "no temporary file is left";
    if (best_done) {
      EXPECT_EQ(result, 1);
      EXPECT_EQ(ReadFile(Path(c.file)), new_text);
      continue;
    }
    // StoreAll reports through its message only.
    if (c.save != StoreAll) {
      EXPECT_EQ(result, 0);
    }
    EXPECT_EQ(ReadFile(Path(c.file)), c.old_text) << "the old file, byte for byte";
    std::string message = operation == "create"   ? c.create_message(dir_)
                          : operation == "rename" ? c.rename_message
                                                  : "ERROR - Write error or disk full";
    EXPECT_EQ(AnsweredMessages(1), std::vector<std::string>{message});
  }
}

INSTANTIATE_TEST_SUITE_P(Saves, ReplaceFaults, ::testing::ValuesIn(kSaves),
                         [](const ::testing::TestParamInfo<SaveCase>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
