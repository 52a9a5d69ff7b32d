// The slots themselves: clearing, deleting one or all symbols, and the box
// of the enlarged view.
#include <gtest/gtest.h>

#include <vector>

#include "tests/support/case_names.h"
#include "tests/symset/symset_fixture.h"

namespace {

using SymbolTableTest = SymsetTest;

TEST_F(SymbolTableTest, ClearZeroesEveryFieldWithoutReleasing) {
  // This array lies on the stack and is shared by all the slots, so any attempt to release it
  // would be an error. Clearing only forgets the pointers; arrays from the heap have to go through
  // DeleteSymbol or DeleteAllSymbols instead.
  SymbolRecord not_from_the_heap[1] = {{1, 2, OP_MOVE}};
  for (int code = 0; code < 128; ++code) {
    g_symbols.slots[code] = SymbolSlot{static_cast<uint8_t>(code), -1, 1, 1, not_from_the_heap};
  }
  ClearSymbolTable();
  for (const SymbolSlot& slot : g_symbols.slots) {
    EXPECT_EQ(slot.code, 0);
    EXPECT_EQ(slot.left, 0);
    EXPECT_EQ(slot.right, 0);
    EXPECT_EQ(slot.count, 0);
    EXPECT_EQ(slot.records, nullptr);
  }
}

TEST_F(SymbolTableTest, DeleteReleasesTheRecordsAndEmptiesTheSlot) {
  size_t before = HeapInUse();
  Define(65, -2, 9, {{1, 1, OP_MOVE}, {2, 2, OP_DRAW}});
  Define(66, 0, 3, {});
  // Two records of 3 bytes for 65, and 3 bytes for 66, since a symbol without records still gets
  // room for one.
  EXPECT_EQ(HeapInUse() - before, 9u);
  EXPECT_EQ(DeleteSymbol(65), 1);
  EXPECT_EQ(HeapInUse() - before, 3u);
  const SymbolSlot& slot = g_symbols.slots[65];
  EXPECT_EQ(slot.code, 0);
  EXPECT_EQ(slot.left, 0);
  EXPECT_EQ(slot.right, 0);
  EXPECT_EQ(slot.count, 0);
  EXPECT_EQ(slot.records, nullptr);
  // Empty and header-only slots, and codes below 32, are emptied as well.
  EXPECT_EQ(DeleteSymbol(65), 1);
  EXPECT_EQ(DeleteSymbol(0), 1);
  // A header-only slot has nothing to release, but its count must still go back to 0.
  DefineHeaderOnly(70, 1, 2, 5);
  EXPECT_EQ(DeleteSymbol(70), 1);
  EXPECT_EQ(g_symbols.slots[70].count, 0);
  // The neighbour is untouched by all these deletions.
  EXPECT_EQ(g_symbols.slots[66].code, 66);
}

// Fills all 128 slots, also those below 32 that OPENSYM refuses, so that a deletion limited to the
// loadable codes would leave memory in use.
TEST_F(SymbolTableTest, DeleteAllReleasesEverySlot) {
  size_t before = HeapInUse();
  for (int code = 0; code < 128; ++code) Define(code, 0, 1, {{0, 0, OP_MOVE}});
  DeleteAllSymbols();
  EXPECT_EQ(HeapInUse(), before);
  for (const SymbolSlot& slot : g_symbols.slots) EXPECT_EQ(slot.code, 0);
}

// Describes one slot and the box expected for it. The limits are inclusive, so columns is xmax -
// xmin + 1, and rows likewise.
struct ExtentCase {
  const char* what;
  int left, right;
  std::vector<Rec> records;
  int header_only_count;  // > 0: a header-only slot with this count
  double xmin, xmax, ymin, ymax;
  int columns, rows;
};
// Names the case in GoogleTest's output by its description instead of by the bytes of the struct.
std::ostream& operator<<(std::ostream& out, const ExtentCase& c) {
  return out << c.what;
}

class ExtentTest : public SymsetTest, public ::testing::WithParamInterface<ExtentCase> {};

TEST_P(ExtentTest, BoxCoversTheCellTheBandAndEveryRecord) {
  const ExtentCase& c = GetParam();
  // A case with no widths, records or header-only count defines nothing, so that slot 70 is
  // measured while empty.
  if (c.header_only_count > 0) {
    DefineHeaderOnly(70, c.left, c.right, c.header_only_count);
  } else if (c.left != 0 || c.right != 0 || !c.records.empty()) {
    Define(70, c.left, c.right, c.records);
  }
  SymbolExtent box = SymbolExtent(70);
  EXPECT_EQ(box.xmin, c.xmin) << c.what;
  EXPECT_EQ(box.xmax, c.xmax) << c.what;
  EXPECT_EQ(box.ymin, c.ymin) << c.what;
  EXPECT_EQ(box.ymax, c.ymax) << c.what;
  EXPECT_EQ(box.columns, c.columns) << c.what;
  EXPECT_EQ(box.rows, c.rows) << c.what;
}

// Rows cover at least 0 to 22, which is 23. A symbol whose edges are equal is widened by one on
// each side: 4 and 4 give 3 to 5, or 3 columns. Records only push the box outward: x from -5 to 30
// gives 36 columns and y from -7 to 25 gives 33 rows. The extremes give 127 + 128 + 1 = 256, more
// than a byte can hold.
INSTANTIATE_TEST_SUITE_P(
    Symbols, ExtentTest,
    ::testing::Values(
        ExtentCase{"empty slot", 0, 0, {}, 0, -1, 1, 0, 22, 3, 23},
        ExtentCase{"capital",
                   0,
                   21,
                   {{0, 0, OP_MOVE}, {16, 21, OP_DRAW}, {8, 10, OP_DRAW}},
                   0,
                   0,
                   21,
                   0,
                   22,
                   22,
                   23},
        ExtentCase{"records beyond the cell and the band",
                   -2,
                   10,
                   {{-5, 3, OP_MOVE}, {30, -7, OP_DRAW}, {4, 25, OP_DRAW}},
                   0,
                   -5,
                   30,
                   -7,
                   25,
                   36,
                   33},
        ExtentCase{"zero width with records on it",
                   4,
                   4,
                   {{4, 1, OP_MOVE}, {4, 9, OP_DRAW}},
                   0,
                   3,
                   5,
                   0,
                   22,
                   3,
                   23},
        ExtentCase{"header only: the records are not looked at", 4, 4, {}, 3, 3, 5, 0, 22, 3, 23},
        ExtentCase{"extremes",
                   -128,
                   127,
                   {{-128, -128, OP_MOVE}, {127, 127, OP_DRAW}},
                   0,
                   -128,
                   127,
                   -128,
                   127,
                   256,
                   256}),
    [](const ::testing::TestParamInfo<ExtentCase>& info) {
      // The descriptions contain blanks and a colon, which GoogleTest does not accept in a test
      // name, so they are not handed over as they are.
      return CaseName(info.param.what, info.index);
    });

}  // namespace
