// The command line read in this process: set names, settings and their
// order.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/glymorph.h"
#include "app/program_state.h"
#include "graphics/graphics.h"
#include "pc/host.h"
#include "screen/text_screen.h"
#include "settings/settings.h"
#include "symset/symbol_set.h"

namespace {

struct Args {
  explicit Args(std::vector<std::string> list) : strings(std::move(list)) {
    strings.insert(strings.begin(), "glymorph");
    for (std::string& s : strings) pointers.push_back(s.data());
    pointers.push_back(nullptr);
  }
  int argc() const { return static_cast<int>(strings.size()); }
  std::vector<std::string> strings;
  std::vector<char*> pointers;
};

class CommandLine : public ::testing::Test {
 protected:
  void SetUp() override {
    PcReset(Adapter::Vga);
    ResetProgramState();
  }
  void Read(std::vector<std::string> list) {
    Args args(std::move(list));
    ReadCommandLine(args.argc(), args.pointers.data());
  }
};

TEST_F(CommandLine, FirstSetIsTheInputAndTheLastOneTheOutput) {
  Read({"one", "two", "three"});
  EXPECT_STREQ(g_symbols.input_name, "ONE.SYM");
  EXPECT_STREQ(g_symbols.output_name, "THREE.SYM");
}

TEST_F(CommandLine, SettingsTakeSlashOrDashAndKeysInAnyCase) {
  Read({"-SCRTYPE=e", "/co2=7", "/inname=demo", "out.x"});
  EXPECT_EQ(g_scrtype, 2);
  EXPECT_EQ(co2, 7);
  EXPECT_STREQ(g_symbols.input_name, "DEMO.SYM");
  EXPECT_STREQ(g_symbols.output_name, "OUT.X") << "an inname makes the first set the output";
}

TEST_F(CommandLine, AnAbsolutePathIsASetNameAndASlashWordAnOption) {
  Read({"/home/user/sets/demo", "/tmp/out.sym"});
  EXPECT_STREQ(g_symbols.input_name, "/HOME/USER/SETS/DEMO.SYM");
  EXPECT_STREQ(g_symbols.output_name, "/TMP/OUT.SYM");
  EXPECT_EXIT(Read({"/co1"}), ::testing::ExitedWithCode(1), "");
}

TEST_F(CommandLine, LaterSettingsWin) {
  Read({"/co1=3", "-co1=4"});
  EXPECT_EQ(co1, 4);
}

TEST_F(CommandLine, ErrorsEndTheProgram) {
  EXPECT_EXIT(Read({"/co1"}), ::testing::ExitedWithCode(1), "");
  EXPECT_EXIT(Read({"/colour=3"}), ::testing::ExitedWithCode(1), "");
}

}  // namespace
