// The record list operations: every refusal with its report (the 127 limit,
// header-only slots, indexes out of range, memory that runs out while an
// array grows) leaving the records as they were; appending and inserting;
// the search from the last record of removing, toggling and moving; the
// nearest drawn segment with its ties, moves and projections; the listing of
// the records on a point; and the drawing of one segment.
#include "editor/record_list.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "tests/editor/editor_fixture.h"

namespace {

using namespace editor_test;

constexpr int kCode = 65;

class RecordListTest : public ::testing::Test {
 protected:
  // Answers up to `messages` messages, each caught in a snapshot.
  void Start(int messages = 2) { StartMachine(Answers(messages)); }
  void TearDown() override { StopMachine(); }
};

// --- refusals ----------------------------------------------------------------------

struct FailureCase {
  const char* name;
  std::function<void()> setup;  // puts symbol kCode in the state to refuse
  std::function<int()> call;
  int result;
  const char* message;  // the report; "" for a beep alone, null for nothing at all
};
void PrintTo(const FailureCase& c, std::ostream* out) {
  *out << c.name;
}
class FailureTest : public RecordListTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(FailureTest, IsReportedAndLeavesTheRecordsAsTheyWere) {
  const FailureCase& c = GetParam();
  Start(1);
  c.setup();
  const SymbolSlot before = g_symbols.slots[kCode];
  Recs records = Records(kCode);
  int beeps = SpeakerBeeps();

  EXPECT_EQ(c.call(), c.result);

  if (c.message == nullptr) {
    EXPECT_EQ(ReadSnapshot("m0"), "");
    EXPECT_EQ(SpeakerBeeps(), beeps);
  } else if (*c.message == '\0') {
    EXPECT_EQ(ReadSnapshot("m0"), "") << "a beep, and no message";
    EXPECT_EQ(SpeakerBeeps(), beeps + 1);
  } else {
    EXPECT_EQ(TextMessage(0), c.message);
    EXPECT_EQ(SpeakerBeeps(), beeps + 1);
  }
  const SymbolSlot& after = g_symbols.slots[kCode];
  EXPECT_EQ(after.count, before.count);
  EXPECT_EQ(after.code, before.code);
  EXPECT_EQ(after.records != nullptr, before.records != nullptr);
  EXPECT_EQ(Records(kCode), records);
}

void Full() {
  Define(kCode, 0, 20, Many(127));
}
void Stroke() {
  Define(kCode, 0, 20, {{0, 0, M}, {10, 0, D}, {10, 10, D}});
}
void Empty() {
  Define(kCode, 0, 20, {});
}
// Less than one record more (a limit of 0 would be none at all).
void NoRoomLeft() {
  HeapSetLimit(HeapInUse() + 2);
}

INSTANTIATE_TEST_SUITE_P(
    Table, FailureTest,
    ::testing::Values(
        FailureCase{"FullIsReported", Full, [] { return IsSymbolFull(kCode); }, 1,
                    "ERROR - Maximum of 127 records"},
        FailureCase{"NotFullIsSilent", [] { Define(kCode, 0, 20, Many(126)); },
                    [] { return IsSymbolFull(kCode); }, 0, nullptr},
        FailureCase{"AddToListAt127", Full, [] { return AddToList(kCode, 50, 50, D); }, 0,
                    "ERROR - Maximum of 127 records"},
        FailureCase{"InsertListAt127", Full, [] { return InsertList(kCode, 50, 50, 5); }, 0,
                    "ERROR - Maximum of 127 records"},
        FailureCase{"AddToListHeaderOnly", [] { DefineHeaderOnly(kCode, 0, 10, 3); },
                    [] { return AddToList(kCode, 1, 1, D); }, 0, "ERROR - AddToList"},
        FailureCase{"InsertListAfterTheLastSegment", Stroke,
                    [] { return InsertList(kCode, 1, 1, 2); }, 0, "ERROR - InsertList"},
        FailureCase{"InsertListBeforeTheFirstRecord", Stroke,
                    [] { return InsertList(kCode, 1, 1, -1); }, 0, "ERROR - InsertList"},
        FailureCase{"InsertListIntoOneRecord",
                    [] {
                      Define(kCode, 0, 20, {{3, 3, M}});
                    },
                    [] { return InsertList(kCode, 1, 1, 0); }, 0, "ERROR - InsertList"},
        FailureCase{"InsertListHeaderOnly", [] { DefineHeaderOnly(kCode, 0, 10, 3); },
                    [] { return InsertList(kCode, 1, 1, 0); }, 0, "ERROR - InsertList"},
        FailureCase{"PlotNLineAfterTheLastSegment", Stroke, [] { return PlotNLine(kCode, 2, 0); },
                    0, "ERROR - PlotNLine"},
        FailureCase{"PlotNLineHeaderOnly", [] { DefineHeaderOnly(kCode, 0, 10, 3); },
                    [] { return PlotNLine(kCode, 0, 1); }, 0, "ERROR - PlotNLine"},
        FailureCase{"NearestLineHeaderOnly", [] { DefineHeaderOnly(kCode, 0, 10, 2); },
                    [] {
                      int k = 7;
                      return NearestLine(kCode, 0, 0, k);
                    },
                    0, "ERROR - NearestLine"},
        FailureCase{"NearestLineHeaderOnlyOfOneRecord", [] { DefineHeaderOnly(kCode, 0, 10, 1); },
                    [] {
                      int k = 7;
                      return NearestLine(kCode, 0, 0, k);
                    },
                    0, nullptr},
        FailureCase{"PrintRecsHeaderOnly", [] { DefineHeaderOnly(kCode, 0, 10, 1); },
                    [] {
                      int n = 0;
                      return PrintRecs(kCode, 0, 0, n);
                    },
                    0, "ERROR - PrintRecs"},
        FailureCase{"RemFromListHeaderOnly", [] { DefineHeaderOnly(kCode, 0, 10, 1); },
                    [] { return RemFromList(kCode, 0, 0); }, 0, "ERROR - RemFromList"},
        FailureCase{"ToggleListHeaderOnly", [] { DefineHeaderOnly(kCode, 0, 10, 1); },
                    [] { return ToggleList(kCode, 0, 0); }, 0, "ERROR - ToggleList"},
        FailureCase{"MoveListHeaderOnly", [] { DefineHeaderOnly(kCode, 0, 10, 1); },
                    [] { return MoveList(kCode, 1, 1, 0, 0); }, 0, "ERROR - MoveList"},
        FailureCase{"RemFromListNothingOnThePoint", Stroke, [] { return RemFromList(kCode, 5, 5); },
                    1, ""},
        FailureCase{"ToggleListNothingOnThePoint", Stroke, [] { return ToggleList(kCode, 0, 10); },
                    1, ""},
        FailureCase{"MoveListSearchesTheOldPoint", Stroke,
                    [] { return MoveList(kCode, 10, 10, 5, 0); }, 1, ""},
        FailureCase{"RemFromListNoRecords", Empty, [] { return RemFromList(kCode, 0, 0); }, 1, ""},
        FailureCase{"ToggleListNoRecords", Empty, [] { return ToggleList(kCode, 0, 0); }, 1, ""},
        FailureCase{"MoveListNoRecords", Empty, [] { return MoveList(kCode, 1, 1, 0, 0); }, 1, ""},
        FailureCase{"MoveListEmptySlot", [] {}, [] { return MoveList(kCode, 1, 1, 0, 0); }, 1, ""},
        FailureCase{"AddToListNoMemoryForTheFirstRecord", NoRoomLeft,
                    [] { return AddToList(kCode, 1, 1, M); }, 0,
                    "ERROR - Insufficient memory: AddToList"},
        FailureCase{"AddToListNoMemoryToGrow",
                    [] {
                      Stroke();
                      NoRoomLeft();
                    },
                    [] { return AddToList(kCode, 1, 1, D); }, 0,
                    "ERROR - Insufficient memory: AddToList - reallocation"},
        FailureCase{"AddToListGrowsBeforeItLooksForARepeat",
                    [] {
                      Stroke();
                      NoRoomLeft();
                    },
                    [] { return AddToList(kCode, 10, 10, D); }, 0,
                    "ERROR - Insufficient memory: AddToList - reallocation"},
        FailureCase{"InsertListNoMemoryToGrow",
                    [] {
                      Stroke();
                      NoRoomLeft();
                    },
                    [] { return InsertList(kCode, 1, 1, 0); }, 0,
                    "ERROR - Insufficient memory: InsertList - reallocation"}),
    [](const ::testing::TestParamInfo<FailureCase>& info) { return std::string(info.param.name); });

TEST_F(RecordListTest, AFailedGrowthKeepsTheOldArray) {
  Start(2);
  Stroke();
  SymbolRecord* array = g_symbols.slots[kCode].records;
  size_t heap = HeapInUse();
  HeapSetLimit(heap + 2);
  EXPECT_EQ(AddToList(kCode, 1, 1, D), 0);
  EXPECT_EQ(InsertList(kCode, 1, 1, 0), 0);
  EXPECT_EQ(g_symbols.slots[kCode].records, array);
  EXPECT_EQ(HeapInUse(), heap);
  // With room for one record more, both work again.
  HeapSetLimit(heap + 3);
  EXPECT_EQ(AddToList(kCode, 1, 1, D), 1);
  EXPECT_EQ(Records(kCode), (Recs{{0, 0, M}, {10, 0, D}, {10, 10, D}, {1, 1, D}}));
}

TEST_F(RecordListTest, NoMemoryForTheFirstRecordLeavesTheSlotWithoutAnArray) {
  Start(1);
  // A defined symbol without records gives up its array before asking for
  // the new one.
  Define(kCode, 0, 20, {});
  HeapSetLimit(HeapInUse() - 1);
  EXPECT_EQ(AddToList(kCode, 4, 4, D), 0);
  EXPECT_EQ(TextMessage(0), "ERROR - Insufficient memory: AddToList");
  EXPECT_EQ(g_symbols.slots[kCode].records, nullptr);
  EXPECT_EQ(g_symbols.slots[kCode].count, 0);
}

// --- appending and inserting ----------------------------------------------------------

TEST_F(RecordListTest, TheFirstRecordIsAMoveAndDefinesTheSlot) {
  Start(0);
  ASSERT_EQ(g_symbols.slots[kCode].code, 0);
  EXPECT_EQ(AddToList(kCode, 4, -3, D), 1);
  EXPECT_EQ(g_symbols.slots[kCode].code, kCode);
  EXPECT_EQ(Records(kCode), (Recs{{4, -3, M}}));
  // A symbol with no records but an array (the space) starts the same way.
  Define(32, 0, 20, {});
  EXPECT_EQ(AddToList(32, -127, 127, D), 1);
  EXPECT_EQ(Records(32), (Recs{{-127, 127, M}}));
}

TEST_F(RecordListTest, OnlyARepeatOfTheLastPointIsLeftOut) {
  Start(0);
  EXPECT_EQ(AddToList(kCode, 0, 0, M), 1);
  EXPECT_EQ(AddToList(kCode, 5, 0, D), 1);
  EXPECT_EQ(AddToList(kCode, 5, 0, D), 1);  // the last point again
  EXPECT_EQ(AddToList(kCode, 5, 0, M), 1);  // whatever the op-code
  EXPECT_EQ(AddToList(kCode, 0, 0, D), 1);  // an earlier point is added
  EXPECT_EQ(AddToList(kCode, 7, 7, M), 1);
  EXPECT_EQ(Records(kCode), (Recs{{0, 0, M}, {5, 0, D}, {0, 0, D}, {7, 7, M}}));
}

TEST_F(RecordListTest, UpTo127RecordsAndNoMore) {
  Start(2);
  for (int k = 0; k < 127; ++k) ASSERT_EQ(AddToList(kCode, k % 50, k / 50, D), 1) << k;
  EXPECT_EQ(g_symbols.slots[kCode].count, 127);
  EXPECT_EQ(AddToList(kCode, 100, 100, D), 0);
  EXPECT_EQ(InsertList(kCode, 100, 100, 3), 0);
  EXPECT_EQ(TextMessage(0), "ERROR - Maximum of 127 records");
  EXPECT_EQ(TextMessage(1), "ERROR - Maximum of 127 records");
  EXPECT_EQ(g_symbols.slots[kCode].count, 127);
}

TEST_F(RecordListTest, InsertingPutsADrawBetweenRecordsKAndKPlusOne) {
  Start(0);
  Define(kCode, 0, 20, {{0, 0, M}, {10, 0, D}, {10, 10, M}, {0, 10, D}});
  // Before the last record.
  EXPECT_EQ(InsertList(kCode, 5, 10, 2), 1);
  EXPECT_EQ(Records(kCode), (Recs{{0, 0, M}, {10, 0, D}, {10, 10, M}, {5, 10, D}, {0, 10, D}}));
  // After the first, whatever the op-codes around it.
  EXPECT_EQ(InsertList(kCode, 5, -5, 0), 1);
  EXPECT_EQ(Records(kCode),
            (Recs{{0, 0, M}, {5, -5, D}, {10, 0, D}, {10, 10, M}, {5, 10, D}, {0, 10, D}}));
  // A point already in the symbol is inserted all the same.
  EXPECT_EQ(InsertList(kCode, 0, 0, 4), 1);
  EXPECT_EQ(
      Records(kCode),
      (Recs{{0, 0, M}, {5, -5, D}, {10, 0, D}, {10, 10, M}, {5, 10, D}, {0, 0, D}, {0, 10, D}}));
}

TEST_F(RecordListTest, LastRecordPointGivesTheDefaultWithoutRecords) {
  Start(0);
  int x = 1, y = 1;
  EXPECT_EQ(LastRecordPoint(kCode, x, y, -8, 9), 0);
  EXPECT_EQ(x, -8);
  EXPECT_EQ(y, 9);
  Define(kCode, 0, 20, {{0, 0, M}, {-4, 6, D}});
  EXPECT_EQ(LastRecordPoint(kCode, x, y, 0, 0), 1);
  EXPECT_EQ(x, -4);
  EXPECT_EQ(y, 6);
}

// --- the search from the last record ----------------------------------------------------

TEST_F(RecordListTest, RemovingTakesTheLastRecordOnThePointFirst) {
  Start(0);
  Define(kCode, 0, 20, {{3, 3, M}, {8, 0, D}, {3, 3, D}, {0, 8, D}});
  SymbolRecord* array = g_symbols.slots[kCode].records;
  EXPECT_EQ(RemFromList(kCode, 3, 3), 1);
  EXPECT_EQ(Records(kCode), (Recs{{3, 3, M}, {8, 0, D}, {0, 8, D}}));
  EXPECT_EQ(RemFromList(kCode, 3, 3), 1);
  EXPECT_EQ(Records(kCode), (Recs{{8, 0, D}, {0, 8, D}}));
  EXPECT_EQ(RemFromList(kCode, 0, 8), 1);
  EXPECT_EQ(RemFromList(kCode, 8, 0), 1);
  // The last record gone, the symbol keeps its array.
  EXPECT_EQ(g_symbols.slots[kCode].count, 0);
  EXPECT_EQ(g_symbols.slots[kCode].records, array);
  EXPECT_EQ(g_symbols.slots[kCode].code, kCode);
}

TEST_F(RecordListTest, TogglingChangesOnlyTheLastRecordOnThePoint) {
  Start(0);
  Define(kCode, 0, 20, {{3, 3, M}, {8, 0, D}, {3, 3, D}});
  EXPECT_EQ(ToggleList(kCode, 3, 3), 1);
  EXPECT_EQ(Records(kCode), (Recs{{3, 3, M}, {8, 0, D}, {3, 3, M}}));
  EXPECT_EQ(ToggleList(kCode, 3, 3), 1);
  EXPECT_EQ(Records(kCode), (Recs{{3, 3, M}, {8, 0, D}, {3, 3, D}}));
  // A bad op-code is left as it is, and that still counts as done.
  Define(kCode, 0, 20, {{1, 1, M}, {2, 2, 1}});
  EXPECT_EQ(ToggleList(kCode, 2, 2), 1);
  EXPECT_EQ(Records(kCode), (Recs{{1, 1, M}, {2, 2, 1}}));
}

TEST_F(RecordListTest, MovingReachesTheEarlierRecordOnTheSecondCall) {
  Start(0);
  Define(kCode, 0, 20, {{3, 3, M}, {8, 0, D}, {3, 3, D}});
  EXPECT_EQ(MoveList(kCode, -2, 5, 3, 3), 1);
  EXPECT_EQ(Records(kCode), (Recs{{3, 3, M}, {8, 0, D}, {-2, 5, D}}));
  EXPECT_EQ(MoveList(kCode, 127, -127, 3, 3), 1);
  EXPECT_EQ(Records(kCode), (Recs{{127, -127, M}, {8, 0, D}, {-2, 5, D}}));
}

// --- the nearest segment -----------------------------------------------------------------

struct NearestCase {
  const char* name;
  Recs records;
  int x, y;
  int result, k;  // k = 99: left as it was
};
void PrintTo(const NearestCase& c, std::ostream* out) {
  *out << c.name;
}
class NearestTest : public RecordListTest, public ::testing::WithParamInterface<NearestCase> {};

TEST_P(NearestTest, FindsTheFirstRecordOfTheNearestDrawnSegment) {
  const NearestCase& c = GetParam();
  Start(0);
  Define(kCode, 0, 20, c.records);
  int k = 99;
  EXPECT_EQ(NearestLine(kCode, c.x, c.y, k), c.result);
  EXPECT_EQ(k, c.k);
}

const Recs kCorner = {{0, 0, M}, {10, 0, D}, {10, 10, D}};

INSTANTIATE_TEST_SUITE_P(
    Table, NearestTest,
    ::testing::Values(
        NearestCase{"NearTheFirstSegment", kCorner, 5, 2, 1, 0},
        NearestCase{"NearTheSecondSegment", kCorner, 8, 5, 1, 1},
        // Past R along Q->R the distance is to R itself, so the small stroke
        // at squared distance 9 is nearer than the line's extension (0).
        NearestCase{"PastTheEndMeasuresToTheEnd",
                    {{0, 0, M}, {10, 0, D}, {10, 10, D}, {13, 13, M}, {13, 20, D}},
                    10,
                    15,
                    1,
                    3},
        // Below the start of x = 0 the distance is to (0, 0): 25, not the
        // line's 0, so the short stroke at 5 is nearer.
        NearestCase{"BeforeTheStartMeasuresToTheStart",
                    {{0, 0, M}, {0, 10, D}, {2, -6, M}, {8, -6, D}},
                    0,
                    -5,
                    1,
                    2},
        NearestCase{
            "ASegmentEndingInAMoveIsNoSegment", {{0, 0, M}, {10, 0, M}, {10, 10, D}}, 5, 0, 1, 1},
        NearestCase{"OnEqualDistancesTheLowerIndexWins",
                    {{0, 0, M}, {10, 0, D}, {0, 10, M}, {10, 10, D}},
                    5,
                    5,
                    1,
                    0},
        NearestCase{"AtASharedPointTheLowerIndexWins", kCorner, 10, 0, 1, 0},
        NearestCase{
            "ANearerLaterSegmentWins", {{0, 0, M}, {10, 0, D}, {0, 10, M}, {10, 9, D}}, 5, 5, 1, 2},
        NearestCase{"AZeroLengthSegmentMeasuresToItsPoint",
                    {{0, 0, M}, {20, 0, D}, {4, 4, M}, {4, 4, D}},
                    4,
                    6,
                    1,
                    2},
        // The squared distance to the line is real: 2.5 against 2.88; whole
        // numbers would make both 3 and keep the first.
        NearestCase{
            "TheProjectionIsReal", {{-4, 1, M}, {3, 0, D}, {0, 0, M}, {3, 1, D}}, 1, 2, 1, 2},
        // The square of the dot product here is beyond 32 bits.
        NearestCase{"FarPointsDoNotOverflow",
                    {{-128, -128, M}, {127, 127, D}, {127, -128, M}, {-128, 127, D}},
                    126,
                    127,
                    1,
                    0},
        NearestCase{"MovesOnlyGiveNoneAndKZero", {{0, 0, M}, {5, 5, M}, {9, 9, M}}, 5, 5, 0, 0},
        NearestCase{"OneRecordLeavesK", {{5, 5, M}}, 5, 5, 0, 99},
        NearestCase{"NoRecordsLeaveK", {}, 5, 5, 0, 99}),
    [](const ::testing::TestParamInfo<NearestCase>& info) { return std::string(info.param.name); });

// --- the listing ------------------------------------------------------------------------

// Columns 70 to 79 of text rows 4 to 20, blanks cut at the ends.
std::vector<std::string> Listing() {
  std::vector<std::string> rows;
  for (int row = 4; row <= 20; ++row) {
    std::string text = TrimRight(ScreenText(row, 70, 10));
    rows.push_back(text);
  }
  return rows;
}

TEST_F(RecordListTest, AtMostSixteenIndexesAreListedUnderTheHeading) {
  Start(0);
  Recs records;
  for (int k = 0; k < 24; ++k) records.push_back(k % 6 == 1 ? Rec{1, 2, D} : Rec{3, 3, D});
  Define(kCode, 0, 20, records);
  int n = -1;
  EXPECT_EQ(PrintRecs(kCode, 3, 3, n), 1);
  EXPECT_EQ(n, 16);
  std::vector<std::string> expected = {"Records"};
  for (int m : {0, 2, 3, 4, 5, 6, 8, 9, 10, 11, 12, 14, 15, 16, 17, 18}) {
    char text[8];
    std::snprintf(text, sizeof text, "%4d", m);
    expected.push_back(text);
  }
  EXPECT_EQ(Listing(), expected);
  for (int row = 4; row <= 20; ++row) {
    for (int col = 70; col < 80; ++col) EXPECT_EQ(CellAttr(row, col), 7) << row << "," << col;
  }

  // Another point: the old listing goes, the new one is shorter.
  EXPECT_EQ(PrintRecs(kCode, 1, 2, n), 1);
  EXPECT_EQ(n, 4);
  expected = {"Records", "   1", "   7", "  13", "  19"};
  expected.resize(17);
  EXPECT_EQ(Listing(), expected);

  // Nothing on the point: the area is blank, without the heading.
  EXPECT_EQ(PrintRecs(kCode, 9, 9, n), 1);
  EXPECT_EQ(n, 0);
  EXPECT_EQ(Listing(), std::vector<std::string>(17));
}

TEST_F(RecordListTest, TheListingLeavesTheColumnsAroundIt) {
  Start(0);
  Define(kCode, 0, 20, {{3, 3, M}});
  for (int row = 3; row <= 21; ++row) PutCells(row, 60, 20, 0x1E, '#');
  int n = 0;
  EXPECT_EQ(PrintRecs(kCode, 3, 3, n), 1);
  for (int row = 4; row <= 20; ++row) EXPECT_EQ(ScreenText(row, 60, 10), "##########") << row;
  EXPECT_EQ(ScreenText(3, 60, 20), std::string(20, '#'));
  EXPECT_EQ(ScreenText(21, 60, 20), std::string(20, '#'));
  EXPECT_EQ(ScreenText(4, 70, 10), "Records   ");
  EXPECT_EQ(ScreenText(5, 70, 10), "   0      ");
  EXPECT_EQ(ScreenText(6, 70, 10), "          ");
}

TEST_F(RecordListTest, WithoutRecordsTheListingIsBlankedAndNothingCounted) {
  Start(0);
  Define(kCode, 0, 20, {{3, 3, M}});
  int n = 0;
  ASSERT_EQ(PrintRecs(kCode, 3, 3, n), 1);
  Define(kCode, 0, 20, {});
  EXPECT_EQ(PrintRecs(kCode, 3, 3, n), 0);
  EXPECT_EQ(Listing(), std::vector<std::string>(17));
  DeleteSymbol(kCode);
  EXPECT_EQ(PrintRecs(kCode, 3, 3, n), 0);
}

// --- drawing one segment ------------------------------------------------------------------

class PlotNLineTest : public RecordListTest {
 protected:
  void SetUp() override {
    StartMachine("");
    ASSERT_EQ(EnterGraphicsScreen(), 1);
    // A frame of one page inch per data unit from (-10, 0).
    g_frame.xmin = -10;
    g_frame.xmax = 10;
    g_frame.ymin = 0;
    g_frame.ymax = 22;
    g_frame.columns = 21;
    g_frame.rows = 23;
    g_frame.unit_x = g_frame.unit_y = 0.25;
    SetFrameScale();
    g_frame.dash_length = 0.125;
    StartRecording();
  }
};

TEST_F(PlotNLineTest, DrawsFromRecordKToKPlusOneWhateverTheirOpCodes) {
  Define(kCode, 0, 20, {{0, 0, M}, {4, 0, M}, {4, 8, D}, {-6, 8, 1}});
  SetPen(6);
  g_graphics.XorMode = 1;
  for (int k = 0; k < 3; ++k) {
    const SymbolRecord& a = g_symbols.slots[kCode].records[k];
    const SymbolRecord& b = g_symbols.slots[kCode].records[k + 1];
    g_lines.clear();
    EXPECT_EQ(PlotNLine(kCode, k, kPlotSolid), 1);
    EXPECT_EQ(g_lines, LinesOf([&] { DrawFrameLine(a.x, a.y, b.x, b.y); })) << k;
    for (const Line& line : g_lines) EXPECT_EQ(line.pen, 6);
    for (const Line& line : g_lines) EXPECT_TRUE(line.xor_mode);
    g_lines.clear();
    EXPECT_EQ(PlotNLine(kCode, k, kPlotDashed), 1);
    Segments dashed = LinesOf([&] { DrawFrameDashedLine(a.x, a.y, b.x, b.y); });
    EXPECT_EQ(g_lines, dashed) << k;
  }
  // The dashed form is dashes of the frame's length: a segment of 8 units
  // (2 inches) in 0.125-inch dashes and gaps is 8 dashes.
  g_lines.clear();
  PlotNLine(kCode, 1, kPlotDashed);
  EXPECT_EQ(g_lines.size(), 8u);
}

}  // namespace
