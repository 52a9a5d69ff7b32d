// The optimizer: a table of small symbols with the records that must come
// out, the single steps where the table cannot reach them, and every way of
// running out of memory, with the messages the user sees.
#include "editor/optimizer.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "pc/dos.h"
#include "pc/host.h"
#include "screen/text_screen.h"
#include "symset/symbol_set.h"
#include "tests/support/symbols.h"
#include "tests/symset/message_capture.h"
#include "ui/ui.h"

namespace {

using Texts = std::vector<std::string>;

struct Rec {
  int x, y, op;
  bool operator==(const Rec&) const = default;
};

struct Pt {
  int x, y;
};

// The points of the cases; negative values catch sign slips in the bytes.
constexpr Pt P{1, 2};
constexpr Pt Q{5, -3};
constexpr Pt R{-7, 9};
constexpr Pt S{12, 0};
constexpr Pt T{-128, 127};
constexpr Pt U{0, 0};

Rec M(Pt p) {
  return {p.x, p.y, OP_MOVE};
}
Rec D(Pt p) {
  return {p.x, p.y, OP_DRAW};
}
Rec Op(Pt p, int op) {
  return {p.x, p.y, op};
}

constexpr int kCode = 65;

std::vector<Rec> RecordsOf(int code) {
  return RecordsOfSymbol<Rec>(code);
}

std::string Show(const std::vector<Rec>& records) {
  std::string text;
  for (const Rec& r : records) {
    char item[32];
    std::snprintf(item, sizeof item, "(%d,%d)%d ", r.x, r.y, r.op);
    text += item;
  }
  return text;
}

// The table holds nothing between calls.
void ExpectChainTableEmpty() {
  for (int k = 0; k < kChainTableSize; ++k) {
    EXPECT_EQ(ChainTable[k].points, nullptr) << "entry " << k;
  }
}

class OptimizerTest : public ::testing::Test {
 protected:
  void TearDown() override {
    HeapSetLimit(0);
    DeleteAllSymbols();
    StopHarness();
    g_messages.non_interactive = 0;
  }

  // Starts the machine answering exactly `count` messages; a message more
  // ends the run with "keys exhausted".
  void ExpectMessages(int count) {
    expected_ = count;
    StartAnsweringMessages(count);
  }
  Texts Messages() const { return AnsweredMessages(expected_); }

  // Makes `code` a defined symbol with these records and widths 3 and 17.
  static void Define(int code, const std::vector<Rec>& records) {
    DefineSymbol(code, 3, 17, SymbolRecords(records));
  }

  int expected_ = 0;
};

// ---------------------------------------------------------------------------

struct Case {
  const char* name;
  std::vector<Rec> in;
  std::vector<Rec> out;
};

const Case kCases[] = {
    {"one stroke comes back as it was", {M(P), D(Q), D(R), D(S)}, {M(P), D(Q), D(R), D(S)}},
    {"end(p) = start(q): both reversed", {M(P), D(Q), M(Q), D(R)}, {M(R), D(Q), D(P)}},
    {"start(p) = end(q): none reversed", {M(P), D(Q), M(R), D(P)}, {M(R), D(P), D(Q)}},
    {"start(p) = start(q): q reversed", {M(P), D(Q), M(P), D(R)}, {M(R), D(P), D(Q)}},
    {"end(p) = end(q): p reversed", {M(P), D(Q), M(R), D(Q)}, {M(R), D(Q), D(P)}},
    {"the first test wins over the second", {M(P), D(Q), M(Q), D(P)}, {M(P), D(Q), D(P)}},
    {"the second test wins over the third",
     {M(P), D(Q), M(P), D(R), D(S), D(P)},
     {M(P), D(R), D(S), D(P), D(Q)}},
    {"the third test wins over the fourth", {M(P), D(Q), M(P), D(Q)}, {M(Q), D(P), D(Q)}},
    {"an even stroke reversed point by point",
     {M(P), D(Q), D(R), D(S), M(T), D(S)},
     {M(T), D(S), D(R), D(Q), D(P)}},
    {"a closed loop is not joined with itself",
     {M(P), D(Q), D(R), M(R), D(S), D(P)},
     {M(P), D(S), D(R), D(Q), D(P)}},
    {"a lone move vanishes into the stroke at its point", {M(P), M(P), D(Q)}, {M(Q), D(P)}},
    {"a lone move elsewhere stays", {M(U), M(P), D(Q)}, {M(U), M(P), D(Q)}},
    {"the joined stroke is written at the higher entry",
     {M(P), D(Q), M(R), D(S), M(Q), D(T)},
     {M(R), D(S), M(T), D(Q), D(P)}},
    {"the lowest partner wins",
     {M(P), D(Q), M(Q), D(R), M(Q), D(S)},
     {M(R), D(Q), D(P), M(Q), D(S)}},
    {"the joined stroke absorbs further strokes",
     {M(P), D(Q), M(Q), D(R), M(R), D(S)},
     {M(S), D(R), D(Q), D(P)}},
    {"a first record that draws still begins a stroke",
     {D(P), D(Q), M(Q), D(R)},
     {M(R), D(Q), D(P)}},
    {"only a move ends a stroke; other op-codes come back as draws",
     {M(P), Op(Q, 9), Op(R, 0), M(S), Op(T, 1)},
     {M(P), D(Q), D(R), M(S), D(T)}},
    {"an already optimized symbol is unchanged",
     {M(P), D(S), D(R), D(Q), D(P), M(T), D(U)},
     {M(P), D(S), D(R), D(Q), D(P), M(T), D(U)}},
    {"no records", {}, {}},
};

TEST_F(OptimizerTest, EachSymbolComesOutAsTheTableSays) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    ExpectMessages(0);
    Define(kCode, c.in);
    EXPECT_EQ(OptimizeSymbol(kCode), 1);
    const SymbolSlot& slot = g_symbols.slots[kCode];
    ASSERT_NE(slot.records, nullptr) << "a defined symbol keeps an array";
    EXPECT_EQ(RecordsOf(kCode), c.out) << Show(RecordsOf(kCode));
    EXPECT_EQ(slot.code, kCode);
    EXPECT_EQ(slot.left, 3);
    EXPECT_EQ(slot.right, 17);
    ExpectChainTableEmpty();
    // Only the new array is left: no point buffer leaked.
    size_t array = (c.out.empty() ? 1 : c.out.size()) * sizeof(SymbolRecord);
    EXPECT_EQ(HeapInUse(), array);
    StopHarness();
  }
}

TEST_F(OptimizerTest, AFigureOfManyJoinsComesOutOnceAndStays) {
  // A square with both diagonals as six separate lines in scattered order:
  // the joined stroke moves up the table and takes in four of the others.
  const Pt a{0, 0}, b{10, 0}, c{10, 10}, d{0, 10};
  ExpectMessages(0);
  Define(kCode, {M(a), D(b), M(c), D(d), M(a), D(c), M(b), D(c), M(d), D(a), M(b), D(d)});
  ASSERT_EQ(OptimizeSymbol(kCode), 1);
  const std::vector<Rec> once = {M(a), D(d), D(c), D(a), D(b), D(c), M(b), D(d)};
  EXPECT_EQ(RecordsOf(kCode), once) << Show(RecordsOf(kCode));
  ASSERT_EQ(OptimizeSymbol(kCode), 1);
  EXPECT_EQ(RecordsOf(kCode), once) << "no two strokes share an end point any more";
  ExpectChainTableEmpty();
}

TEST_F(OptimizerTest, ASymbolWithoutARecordArrayIsLeftAlone) {
  ExpectMessages(0);
  DefineHeaderOnly(kCode, 1, 9, 3);
  const SymbolSlot& slot = g_symbols.slots[kCode];
  EXPECT_EQ(OptimizeSymbol(kCode), 0);
  EXPECT_EQ(slot.records, nullptr);
  EXPECT_EQ(slot.count, 3);
  EXPECT_EQ(slot.left, 1);
  EXPECT_EQ(slot.right, 9);
  ExpectChainTableEmpty();
  int n = -1;
  EXPECT_EQ(SplitChains(kCode, &n), 0);
  EXPECT_EQ(n, 0);
}

TEST_F(OptimizerTest, OnlyTheEntriesOfTheCallAreTouched) {
  // An entry past the two strokes, as a stale or foreign one would be: left
  // alone on success and on both failures that release buffers.
  struct Run {
    size_t room;  // heap bytes beyond the symbol's own, 0: no limit
    int result;
    int messages;
  };
  const Run runs[] = {{0, 1, 0}, {4 + 3, 0, 1}, {8 + 11, 0, 1}};
  for (const Run& run : runs) {
    SCOPED_TRACE(run.room);
    ExpectMessages(run.messages);
    auto* planted = static_cast<StrokePoint*>(HeapAlloc(2 * sizeof(StrokePoint)));
    ASSERT_NE(planted, nullptr);
    planted[0] = {7, 7};
    planted[1] = {8, 8};
    ChainTable[2] = {7, 7, 8, 8, 2, planted};
    Define(kCode, {M(P), D(Q), M(R), D(S)});
    if (run.room) HeapSetLimit(HeapInUse() + run.room);
    EXPECT_EQ(OptimizeSymbol(kCode), run.result);
    HeapSetLimit(0);
    EXPECT_EQ(RecordsOf(kCode), std::vector<Rec>({M(P), D(Q), M(R), D(S)}));
    EXPECT_EQ(ChainTable[2].points, planted);
    EXPECT_EQ(ChainTable[2].count, 2);
    EXPECT_EQ(planted[1].x, 8);
    HeapFree(planted);
    ChainTable[2] = {};
    StopHarness();
  }
}

// ---------------------------------------------------------------------------
// The single steps.

TEST_F(OptimizerTest, SplitChainsFillsOneEntryAStroke) {
  ExpectMessages(0);
  Define(kCode, {D(P), D(Q), M(R), M(S), D(T), Op(U, 7)});
  int n = 0;
  ASSERT_EQ(SplitChains(kCode, &n), 1);
  ASSERT_EQ(n, 3);
  struct Want {
    Pt start, end;
    int count;
  };
  const Want want[] = {{P, Q, 2}, {R, R, 1}, {S, U, 3}};
  for (int k = 0; k < n; ++k) {
    SCOPED_TRACE(k);
    const StrokeChain& chain = ChainTable[k];
    ASSERT_NE(chain.points, nullptr);
    EXPECT_EQ(chain.start_x, want[k].start.x);
    EXPECT_EQ(chain.start_y, want[k].start.y);
    EXPECT_EQ(chain.end_x, want[k].end.x);
    EXPECT_EQ(chain.end_y, want[k].end.y);
    EXPECT_EQ(chain.count, want[k].count);
  }
  EXPECT_EQ(ChainTable[2].points[1].x, T.x);
  EXPECT_EQ(ChainTable[2].points[1].y, T.y);
  EXPECT_EQ(HeapInUse(), 6 * sizeof(SymbolRecord) + 6 * sizeof(StrokePoint));
  ASSERT_EQ(RebuildSymbol(kCode, n), 1);
  EXPECT_EQ(RecordsOf(kCode), std::vector<Rec>({M(P), D(Q), M(R), M(S), D(T), D(U)}));
  ExpectChainTableEmpty();
}

TEST_F(OptimizerTest, MergeAppendsWithoutTheSharedPointAndEmptiesTheOther) {
  ExpectMessages(0);
  Define(kCode, {M(P), D(Q), M(Q), D(R), D(S)});
  int n = 0;
  ASSERT_EQ(SplitChains(kCode, &n), 1);
  ASSERT_EQ(Merge(0, 1), 1);
  EXPECT_EQ(ChainTable[0].count, 4);
  EXPECT_EQ(ChainTable[0].end_x, S.x);
  EXPECT_EQ(ChainTable[0].end_y, S.y);
  EXPECT_EQ(ChainTable[1].points, nullptr);
  ASSERT_EQ(RebuildSymbol(kCode, n), 1);
  EXPECT_EQ(RecordsOf(kCode), std::vector<Rec>({M(P), D(Q), D(R), D(S)}));
  ExpectChainTableEmpty();
}

TEST_F(OptimizerTest, MergeOfEndsThatDoNotMeetIsAMismatch) {
  ExpectMessages(1);
  Define(kCode, {M(P), D(Q), M(R), D(S)});
  int n = 0;
  ASSERT_EQ(SplitChains(kCode, &n), 1);
  const StrokeChain before[2] = {ChainTable[0], ChainTable[1]};
  EXPECT_EQ(Merge(0, 1), 0);
  EXPECT_EQ(Messages(), Texts({"ERROR - Merge - mismatch"}));
  for (int k = 0; k < 2; ++k) {
    EXPECT_EQ(std::memcmp(&ChainTable[k], &before[k], sizeof(StrokeChain)), 0) << k;
  }
  ASSERT_EQ(RebuildSymbol(kCode, n), 1);
  EXPECT_EQ(RecordsOf(kCode), std::vector<Rec>({M(P), D(Q), M(R), D(S)}));
}

TEST_F(OptimizerTest, MergeWithoutMemoryLeavesBothEntries) {
  ExpectMessages(1);
  Define(kCode, {M(P), D(Q), M(Q), D(R)});
  int n = 0;
  ASSERT_EQ(SplitChains(kCode, &n), 1);
  const StrokeChain before[2] = {ChainTable[0], ChainTable[1]};
  HeapSetLimit(HeapInUse() + 1);
  EXPECT_EQ(Merge(0, 1), 0);
  HeapSetLimit(0);
  EXPECT_EQ(Messages(), Texts({"ERROR - Insufficient memory: Merge"}));
  for (int k = 0; k < 2; ++k) {
    EXPECT_EQ(std::memcmp(&ChainTable[k], &before[k], sizeof(StrokeChain)), 0) << k;
  }
  ASSERT_EQ(RebuildSymbol(kCode, n), 1);
  EXPECT_EQ(RecordsOf(kCode), std::vector<Rec>({M(P), D(Q), M(Q), D(R)}));
}

// ---------------------------------------------------------------------------
// Running out of memory in a whole call.

TEST_F(OptimizerTest, NoMemoryWhileSplittingLeavesTheSymbolAsItWas) {
  // Three strokes of 2, 3 and 1 points: each limit lets the buffers before
  // one stroke be made, and that one fails.
  const std::vector<Rec> in = {M(P), D(Q), M(Q), D(R), D(S), M(T)};
  for (size_t room : {size_t{0}, size_t{4 + 5}, size_t{4 + 6 + 1}}) {
    SCOPED_TRACE(room);
    ExpectMessages(1);
    Define(kCode, in);
    const SymbolRecord* records = g_symbols.slots[kCode].records;
    size_t base = HeapInUse();
    HeapSetLimit(base + room);
    EXPECT_EQ(OptimizeSymbol(kCode), 0);
    HeapSetLimit(0);
    EXPECT_EQ(Messages(), Texts({"ERROR - Insufficient memory: Put character routine"}));
    EXPECT_EQ(g_symbols.slots[kCode].records, records);
    EXPECT_EQ(RecordsOf(kCode), in);
    EXPECT_EQ(HeapInUse(), base) << "the buffers made so far are released";
    ExpectChainTableEmpty();
    StopHarness();
  }
}

TEST_F(OptimizerTest, NoMemoryForTheNewRecordsLeavesTheSymbolAsItWas) {
  // 8 bytes of point buffers, 4 more for a moment while they are joined,
  // then 9 for the three records: the last is refused.
  const std::vector<Rec> in = {M(P), D(Q), M(Q), D(R)};
  ExpectMessages(1);
  Define(kCode, in);
  const SymbolRecord* records = g_symbols.slots[kCode].records;
  size_t base = HeapInUse();
  HeapSetLimit(base + 16);
  EXPECT_EQ(OptimizeSymbol(kCode), 0);
  HeapSetLimit(0);
  EXPECT_EQ(Messages(), Texts({"ERROR - Insufficient memory: Put character routine"}));
  EXPECT_EQ(g_symbols.slots[kCode].records, records);
  EXPECT_EQ(RecordsOf(kCode), in);
  EXPECT_EQ(HeapInUse(), base);
  ExpectChainTableEmpty();
}

TEST_F(OptimizerTest, NoMemoryWhileJoiningSkipsThatJoinAndGoesOn) {
  // A 4-point stroke meets a 2-point one: growing the latter by 4 points is
  // refused. Later a lone move joins the last stroke, which needs 1 point.
  ExpectMessages(1);
  const Pt a{1, 1}, b{2, 2}, c{3, 3}, d{4, 4}, e{5, 5}, f{6, 6}, g{7, 7};
  Define(kCode, {M(a), D(b), D(c), D(d), M(d), D(e), M(f), M(f), D(g)});
  int n = 0;
  ASSERT_EQ(SplitChains(kCode, &n), 1);
  ASSERT_EQ(n, 4);
  HeapSetLimit(HeapInUse() + 4 * sizeof(StrokePoint) - 1);
  JoinChains(n);
  HeapSetLimit(0);
  EXPECT_EQ(Messages(), Texts({"ERROR - Insufficient memory: Merge"}));
  ASSERT_EQ(RebuildSymbol(kCode, n), 1);
  // The refused pair keeps the reversals made before the join.
  EXPECT_EQ(RecordsOf(kCode), std::vector<Rec>({M(d), D(c), D(b), D(a), M(e), D(d), M(g), D(f)}));
  ExpectChainTableEmpty();
}

TEST_F(OptimizerTest, NoMemoryWhileJoiningInAWholeCallIsToldAndTheCallGoesOn) {
  // With the same limit for the whole call the join is refused and then the
  // new array too: the symbol stays, and both reports are seen.
  const std::vector<Rec> in = {M(P), D(Q), M(Q), D(R)};
  ExpectMessages(2);
  Define(kCode, in);
  size_t base = HeapInUse();
  HeapSetLimit(base + 8 + 3);
  EXPECT_EQ(OptimizeSymbol(kCode), 0);
  HeapSetLimit(0);
  EXPECT_EQ(Messages(), Texts({"ERROR - Insufficient memory: Merge",
                               "ERROR - Insufficient memory: Put character routine"}));
  EXPECT_EQ(RecordsOf(kCode), in);
  EXPECT_EQ(HeapInUse(), base);
  ExpectChainTableEmpty();
}

TEST_F(OptimizerTest, WithoutAUserNoMemoryEndsTheProgram) {
  PcReset(Adapter::Vga);
  ResetTextScreen();
  ResetUi();
  Define(kCode, {M(P), D(Q)});
  EXPECT_FATAL_EXIT(
      {
        HeapSetLimit(HeapInUse());
        OptimizeSymbol(kCode);
      },
      "Insufficient memory: Put character routine");
}

}  // namespace
