// The pen planner on the set in memory: in place, memory, the symbols it
// must leave, and the batch run's display.
#include "editor/planner.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "editor/optimize_all.h"
#include "pc/dos.h"
#include "screen/text_screen.h"
#include "symset/symbol_set.h"
#include "tests/glyph/record_text.h"
#include "tests/support/harness.h"
#include "tests/support/symbols.h"
#include "tests/symset/message_capture.h"
#include "ui/ui.h"

namespace {

using namespace record_text;

// --- the set in memory ------------------------------------------------------------------

class PlanSymbolTest : public ::testing::Test {
 protected:
  void TearDown() override {
    HeapSetLimit(0);
    DeleteAllSymbols();
    StopHarness();
    g_messages.non_interactive = 0;
  }
  // With the widths -3 and 17, which the planner must keep.
  static void Define(int code, const Records& records) { DefineSymbol(code, -3, 17, records); }
  static Records Of(int code) { return RecordsOfSymbol<SymbolRecord>(code); }
};

TEST_F(PlanSymbolTest, EverySymbolIsPlannedInPlaceAndTheWidthsKept) {
  StartAnsweringMessages(0);
  Define(65, Parse("M 9 4 D 3 4 M 9 12 D 9 8"));
  Define(66, Parse("M 3 4 D 9 4"));
  Define(67, FullWithFirstDraw());
  Define(127, Parse("D 3 4 M 20 0 D 3 4"));
  // A slot whose records could not be read is left alone.
  DefineHeaderOnly(70, 0, 0, 5);
  const SymbolRecord* kept = g_symbols.slots[66].records;
  std::vector<int> failed;
  EXPECT_EQ(PlanAllSymbols(failed), 1);
  EXPECT_TRUE(failed.empty());
  EXPECT_EQ(Text(Of(65)), "M 3 4 D 9 4 M 9 8 D 9 12");
  EXPECT_EQ(g_symbols.slots[66].records, kept) << "a symbol best already is not rewritten";
  EXPECT_EQ(Of(67).size(), 127u) << "planned beginning with its first draw";
  EXPECT_EQ(Text({Of(67)[0]}), "D 1 0");
  EXPECT_EQ(Text(Of(127)), "D 3 4 D 20 0");
  EXPECT_EQ(g_symbols.slots[65].left, -3);
  EXPECT_EQ(g_symbols.slots[65].right, 17);
  EXPECT_EQ(g_symbols.slots[70].records, nullptr);
  EXPECT_EQ(g_symbols.slots[70].count, 5);
}

TEST_F(PlanSymbolTest, NoMemoryForTheNewRecordsLeavesTheSymbolAsItWas) {
  StartAnsweringMessages(1);
  Records in = Parse("M 9 4 D 3 4 M 9 12 D 9 8");
  Define(65, in);
  const SymbolRecord* records = g_symbols.slots[65].records;
  HeapSetLimit(HeapInUse());
  EXPECT_EQ(PlanSymbol(65), 0);
  HeapSetLimit(0);
  EXPECT_EQ(AnsweredMessages(1),
            std::vector<std::string>{"ERROR - Insufficient memory: PlanSymbol"});
  EXPECT_EQ(g_symbols.slots[65].records, records);
  EXPECT_EQ(Text(Of(65)), Text(in));
}

// The batch run's display: the grid of codes with the lifts each symbol
// saved, or "None" (a full symbol that began with a draw is planned too).
TEST_F(PlanSymbolTest, TheDisplayShowsTheLiftsEachSymbolSaved) {
  StartAnsweringMessages(0);
  Define(49, Parse("M 0 0 D 10 0 M 10 0 D 10 10"));
  Define(65, Parse("M 9 4 D 3 4 M 9 12 D 9 8"));
  Define(67, FullWithFirstDraw());
  PlanAllWithDisplay();
  EXPECT_EQ(ScreenText(6, 7, 26), "Number of Pen Lifts Saved:");
  EXPECT_EQ(ScreenText(6, 40, 20), "1  (out of 68 lifts)");
  auto shown = [](int code) { return ScreenText(CodeGridRow(code), CodeGridCol(code), 10); };
  EXPECT_EQ(shown(49), " 49 1   1 ");
  EXPECT_EQ(shown(65), " 65 A None") << "fewer lifts are not to be had, only less travel";
  EXPECT_EQ(shown(67), " 67 C None") << "the least lifts already, now with less travel";
  EXPECT_EQ(shown(32), " 32   None");
  EXPECT_EQ(CellAttr(CodeGridRow(49), CodeGridCol(49) + 8), co3);
  EXPECT_EQ(CellAttr(CodeGridRow(67), CodeGridCol(67) + 6), co1);
  EXPECT_EQ(CellAttr(CodeGridRow(65), CodeGridCol(65) + 6), co1);
  EXPECT_EQ(Text(Of(65)), "M 3 4 D 9 4 M 9 8 D 9 12");
}

}  // namespace
