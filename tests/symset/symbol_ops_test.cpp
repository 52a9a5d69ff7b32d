// EXTRACT and COPYSYM against crafted files and slots.
#include "tests/symset/symset_fixture.h"

namespace {

using Texts = std::vector<std::string>;

// The count and the array are asserted before the loop, so a slot with a shorter list or none ends
// the check here instead of being read past its end. An empty list still asks for an array, which
// is what makes the symbol defined.
void ExpectSlot(const SymbolSlot& slot, int code, int left, int right,
                const std::vector<Rec>& records) {
  EXPECT_EQ(slot.code, code);
  EXPECT_EQ(slot.left, left);
  EXPECT_EQ(slot.right, right);
  ASSERT_EQ(slot.count, static_cast<int>(records.size()));
  ASSERT_NE(slot.records, nullptr);
  for (size_t k = 0; k < records.size(); ++k) {
    EXPECT_EQ(slot.records[k].x, records[k].x) << k;
    EXPECT_EQ(slot.records[k].y, records[k].y) << k;
    EXPECT_EQ(slot.records[k].op, records[k].op) << k;
  }
}

class ExtractTest : public SymsetTest {};

TEST_F(ExtractTest, TakesTheFirstEntryOfTheCodeIntoAnySlot) {
  // Symbol 65 stands twice in the file and the first entry is taken, where OPENSYM lets the later
  // one win. The 66 in front has records, so the search must step over them to reach the next
  // header.
  Write("OTHER.SYM", "SYM" + Entry(66, 1, 2, {{9, 9, OP_MOVE}}) +
                         Entry(65, -2, 19, {{0, 0, OP_MOVE}, {10, 21, OP_DRAW}}) +
                         Entry(65, 0, 5, {{1, 1, OP_MOVE}}));
  Define(65, 0, 4, {{4, 4, OP_MOVE}});
  // The destination already holds two records, which are replaced without the message OPENSYM
  // gives for a code it meets twice.
  Define(97, 0, 3, {{3, 3, OP_MOVE}, {2, 2, OP_DRAW}});
  ExpectMessages(0);
  EXPECT_EQ(EXTRACT("other.sym", 65, 97), 1) << "found whatever the case of its name";
  // The slot carries its own code 97, not the 65 the entry had in the file.
  ExpectSlot(Slot(97), 97, -2, 19, {{0, 0, OP_MOVE}, {10, 21, OP_DRAW}});
  ExpectSlot(Slot(65), 65, 0, 4, {{4, 4, OP_MOVE}});
  EXPECT_EQ(Slot(66).code, 0) << "entries before the match are only skipped";
}

TEST_F(ExtractTest, SymbolWithNoRecordsBecomesDefined) {
  Write("S.SYM", "SYM" + Entry(32, 0, 8, {}));
  ExpectMessages(0);
  EXPECT_EQ(EXTRACT("S.SYM", 32, 40), 1);
  ExpectSlot(Slot(40), 40, 0, 8, {});
}

// The op-code 9 is stored as it stands, without the message OPENSYM has for a bad one.
TEST_F(ExtractTest, OpCodesAreNotChecked) {
  Write("S.SYM", "SYM" + Entry(70, 0, 8, {{1, 2, 9}}));
  ExpectMessages(0);
  EXPECT_EQ(EXTRACT("S.SYM", 70, 70), 1);
  ExpectSlot(Slot(70), 70, 0, 8, {{1, 2, 9}});
}

// Empty bytes mean that no file is written. A null message stands for the failure to open, whose
// text holds the test's directory and so is put together in the loop.
struct FailureCase {
  const char* name;
  std::string bytes;
  int16_t result;
  const char* message;
  bool header_only;  // the destination holds the header without records
};

TEST_F(ExtractTest, EveryFailureIsReportedAndLeavesTheDestinationAsTheTableSays) {
  const std::string good = Entry(66, 0, 9, {{1, 1, OP_MOVE}, {2, 2, OP_DRAW}});
  // The destination is touched only once a header with the wanted code has been read. Failures
  // before that, even in the records of another symbol as in SKIP.SYM, leave it whole; failures in
  // its own records leave it header-only. The count byte 200 shows as 200 - 256 = -56 and stops
  // the search although a good entry follows.
  const FailureCase cases[] = {
      {"MISSING.SYM", "", -1, nullptr, false},
      {"BAD.SYM", "SYN" + good, -1, "ERROR - BAD.SYM is not a valid symbol file", false},
      {"NONE.SYM", "SYM" + good, 0, "ERROR - Symbol not found", false},
      {"CUT.SYM", "SYM" + good + std::string("\x41\x00", 2), 0, "ERROR - Unknown read error #3",
       false},
      {"FEW.SYM", "SYM" + good + Entry(65, 1, 2, {{1, 1, 3}}, 3), 0, "ERROR - Too few records read",
       true},
      {"EOF.SYM", "SYM" + good + Entry(65, 1, 2, {}, 3), 0, "ERROR - End of file", true},
      {"COUNT.SYM", "SYM" + Entry(66, 0, 9, {}, 200) + good, 0,
       "ERROR - Bad symbol:  ASCII=66  Records=-56", false},
      {"SKIP.SYM", "SYM" + Entry(67, 1, 2, {{1, 1, 3}}, 2), 0, "ERROR - Too few records read",
       false},
  };
  for (const FailureCase& c : cases) {
    SCOPED_TRACE(c.name);
    if (!c.bytes.empty()) Write(c.name, c.bytes);
    // Defined afresh on each pass, because a case that ends header-only would otherwise leave its
    // slot to the next one.
    Define(65, 3, 4, {{7, 7, OP_MOVE}});
    ExpectMessages(1);
    EXPECT_EQ(EXTRACT(c.name, 65, 65), c.result);
    std::string expected = c.message ? c.message : "ERROR - Unable to open " + Path(c.name);
    EXPECT_EQ(Messages(), Texts({expected}));
    if (c.header_only) {
      EXPECT_EQ(Slot(65).records, nullptr);
      // The left edge 1 and the count 3 come from the file; the slot held 3 and 1 before, so this
      // shows that the new header replaced the old one.
      EXPECT_EQ(Slot(65).left, 1);
      EXPECT_EQ(Slot(65).count, 3);
    } else {
      ExpectSlot(Slot(65), 65, 3, 4, {{7, 7, OP_MOVE}});
    }
    StopHarness();
  }
}

TEST_F(ExtractTest, ReadFailuresOfTheDosServiceAreTold) {
  Write("S.SYM", "SYM" + Entry(65, 1, 2, {{1, 1, OP_MOVE}}));
  ExpectMessages(1);
  // The signature and the header are read, then the records read fails.
  DosReadFailAt(2, -1);
  EXPECT_EQ(EXTRACT("S.SYM", 65, 65), 0);
  EXPECT_EQ(Messages(), Texts({"ERROR - Error on reading file"}));
}

TEST_F(ExtractTest, NoMemoryForTheRecordsIsReported) {
  Write("S.SYM", "SYM" + Entry(65, 1, 2, {{1, 1, OP_MOVE}}));
  ExpectMessages(1);
  // One byte more than is in use now, while the single record needs 3.
  HeapSetLimit(HeapInUse() + 1);
  EXPECT_EQ(EXTRACT("S.SYM", 65, 65), 0);
  HeapSetLimit(0);
  EXPECT_EQ(Messages(), Texts({"ERROR - Insufficient memory: EXTRACT"}));
  EXPECT_EQ(Slot(65).records, nullptr);
}

class CopyTest : public SymsetTest {};

TEST_F(CopyTest, CopiesHeaderAndRecordsWithoutSharingThem) {
  Define(65, -1, 20, {{0, 0, OP_MOVE}, {10, 21, OP_DRAW}});
  // The destination has one record and is to receive two, so its old array cannot simply be filled
  // again.
  Define(66, 0, 1, {{5, 5, OP_MOVE}});
  COPYSYM(65, 66);
  ExpectSlot(Slot(66), 66, -1, 20, {{0, 0, OP_MOVE}, {10, 21, OP_DRAW}});
  EXPECT_NE(Slot(66).records, Slot(65).records);
  Slot(66).records[0].x = 9;
  EXPECT_EQ(Slot(65).records[0].x, 0) << "altering the copy leaves the original";
}

// Copying a symbol to itself must return before the destination is released, for that would take
// away the source as well; the unchanged pointer shows it. An empty source does not empty the
// destination: 66 gets its own code, zero widths and an array for no records.
TEST_F(CopyTest, ToItselfDoesNothingAndAnEmptySlotGivesADefinedEmptySymbol) {
  Define(65, -1, 20, {{0, 0, OP_MOVE}});
  SymbolRecord* before = Slot(65).records;
  COPYSYM(65, 65);
  EXPECT_EQ(Slot(65).records, before);
  COPYSYM(40, 66);
  ExpectSlot(Slot(66), 66, 0, 0, {});
}

// The source has a count of 4 and a null array, so a copy that went by the count alone would read
// through null.
TEST_F(CopyTest, HeaderOnlySourceIsNotReadAndLeavesTheDestinationHeaderOnly) {
  DefineHeaderOnly(70, 1, 9, 4);
  Define(71, 0, 1, {{5, 5, OP_MOVE}});
  COPYSYM(70, 71);
  EXPECT_EQ(Slot(71).code, 71);
  EXPECT_EQ(Slot(71).count, 4);
  EXPECT_EQ(Slot(71).records, nullptr);
}

TEST_F(CopyTest, NoMemoryLeavesTheDestinationHeaderOnly) {
  Define(65, 0, 9, {{0, 0, OP_MOVE}, {1, 1, OP_DRAW}});
  ExpectMessages(1);
  // Two records need 6 bytes and 1 is free. The header is in place before the memory is asked for,
  // so slot 66 ends with a count of 2 and no array.
  HeapSetLimit(HeapInUse() + 1);
  COPYSYM(65, 66);
  HeapSetLimit(0);
  EXPECT_EQ(Messages(), Texts({"ERROR - Insufficient memory: COPYSYM"}));
  EXPECT_EQ(Slot(66).code, 66);
  EXPECT_EQ(Slot(66).count, 2);
  EXPECT_EQ(Slot(66).records, nullptr);
}

}  // namespace
