// Loading .SYM files: the signature, entries in any order, duplicates, bad
// codes, counts and op-codes, files cut short, failing reads and memory.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "tests/support/case_names.h"
#include "tests/symset/symset_fixture.h"

namespace {

using OpenSymTest = SymsetTest;
using Texts = std::vector<std::string>;

// A null array fails before the count is looked at, because a header-only slot can hold the right
// count with nothing behind it. A symbol without records must therefore still own an array. The
// ASSERT lines leave only this helper, so the loop never runs past either list, but the calling
// test goes on.
void ExpectRecords(const SymbolSlot& slot, const std::vector<Rec>& records) {
  ASSERT_NE(slot.records, nullptr);
  ASSERT_EQ(slot.count, static_cast<int>(records.size()));
  for (size_t k = 0; k < records.size(); ++k) {
    EXPECT_EQ(slot.records[k].x, records[k].x) << "record " << k;
    EXPECT_EQ(slot.records[k].y, records[k].y) << "record " << k;
    EXPECT_EQ(slot.records[k].op, records[k].op) << "record " << k;
  }
}

// Tells a defined symbol by its array and not by its code, so a slot whose header was read but
// whose records were not is left out of the count.
int DefinedCount() {
  int count = 0;
  for (const SymbolSlot& slot : g_symbols.slots) count += slot.records != nullptr;
  return count;
}

// The end of the file just where the next header would begin is the normal end of a load: the
// result is 1 and no message appears. A header that has begun and breaks off is an error instead.
TEST_F(OpenSymTest, SignatureAloneIsAnEmptySet) {
  Write("EMPTY.SYM", "SYM");
  ExpectMessages(0);
  EXPECT_EQ(OPENSYM("EMPTY.SYM"), 1);
  EXPECT_EQ(DefinedCount(), 0);
}

TEST_F(OpenSymTest, LoadsEntriesInAnyOrderThroughTheDataPath) {
  // The codes 66, 32, 65 are out of order on purpose. Symbol 65 carries both ends of the signed
  // byte range, -128 and 127, and the plain op-code 2, which loads without a message.
  Write("DEMO.SYM", "SYM" + Entry(66, -3, 12, {{0, 0, OP_MOVE}, {10, 21, OP_DRAW}}) +
                        Entry(32, 0, 10, {}) +
                        Entry(65, 1, 2, {{-128, 127, OP_MOVE}, {5, -7, OP_DRAW}, {6, 8, 2}}));
  ExpectMessages(0);
  EXPECT_EQ(OPENSYM("DEMO.SYM"), 1);
  EXPECT_EQ(DefinedCount(), 3);
  EXPECT_EQ(Slot(66).code, 66);
  EXPECT_EQ(Slot(66).left, -3);
  EXPECT_EQ(Slot(66).right, 12);
  ExpectRecords(Slot(66), {{0, 0, OP_MOVE}, {10, 21, OP_DRAW}});
  ExpectRecords(Slot(65), {{-128, 127, OP_MOVE}, {5, -7, OP_DRAW}, {6, 8, 2}});
  // A symbol without records is defined all the same.
  EXPECT_EQ(Slot(32).code, 32);
  EXPECT_EQ(Slot(32).right, 10);
  ExpectRecords(Slot(32), {});
  // The records are sized exactly: 3 x n bytes, 3 for none.
  EXPECT_EQ(HeapInUse(), 3u * 2 + 3 + 3u * 3);
}

// Loading adds to the set in memory and does not clear it first: symbol 70, defined before the
// load, keeps its records beside the new 65.
TEST_F(OpenSymTest, OnlyTheSlotsNamedInTheFileChange) {
  Define(70, 0, 5, {{1, 1, OP_MOVE}});
  Write("ONE.SYM", "SYM" + Entry(65, 0, 4, {{2, 2, OP_DRAW}}));
  ExpectMessages(0);
  EXPECT_EQ(OPENSYM("ONE.SYM"), 1);
  ExpectRecords(Slot(70), {{1, 1, OP_MOVE}});
  ExpectRecords(Slot(65), {{2, 2, OP_DRAW}});
}

// A file that cannot be opened gives -1, as does one with a wrong signature; 0 is kept for a load
// that got past the signature and then broke off.
TEST_F(OpenSymTest, MissingFileIsReportedWithTheFullPath) {
  ExpectMessages(1);
  EXPECT_EQ(OPENSYM("NONE.SYM"), -1);
  EXPECT_EQ(Messages(), Texts({"ERROR - Unable to open " + dir_ + "/NONE.SYM"}));
}

// A directory has a name that can be found, yet it must end in the same result and message as a
// missing file.
TEST_F(OpenSymTest, ADirectoryCannotBeOpened) {
  std::filesystem::create_directory(Path("DIR.SYM"));
  ExpectMessages(1);
  EXPECT_EQ(OPENSYM("DIR.SYM"), -1);
  EXPECT_EQ(Messages(), Texts({"ERROR - Unable to open " + dir_ + "/DIR.SYM"}));
}

// The name on disk is in lower case and the one asked for in capitals, so on a file system that
// tells them apart the load has to search for the match itself.
TEST_F(OpenSymTest, FileIsFoundWhateverTheCaseOfItsName) {
  Write("demo.sym", "SYM" + Entry(65, 0, 4, {}));
  ExpectMessages(0);
  EXPECT_EQ(OPENSYM("DEMO.SYM"), 1);
  EXPECT_NE(Slot(65).records, nullptr);
}

// The parameter is the whole contents of the file, not just its first three bytes.
class SignatureTest : public SymsetTest, public ::testing::WithParamInterface<std::string> {};

// This message carries the name as the caller gave it, where the one for a file that cannot be
// opened carries the full path. No entry may be loaded once the signature is refused.
TEST_P(SignatureTest, WrongSignatureIsRefusedWithTheNameAsGiven) {
  Write("BAD.SYM", GetParam());
  ExpectMessages(1);
  EXPECT_EQ(OPENSYM("BAD.SYM"), -1);
  EXPECT_EQ(Messages(), Texts({"ERROR - BAD.SYM is not a valid symbol file"}));
  EXPECT_EQ(DefinedCount(), 0);
}

// Nothing at all, one byte too few, the wrong case, a wrong last letter, and the right letters one
// place too late. Two of them are followed by a good entry for 65, which would show up in the set
// if the signature were let through.
INSTANTIATE_TEST_SUITE_P(Files, SignatureTest,
                         ::testing::Values(std::string(""), std::string("SY"),
                                           std::string("sym") + Entry(65, 0, 1, {}),
                                           std::string("SYX") + Entry(65, 0, 1, {}),
                                           std::string(" SYM")),
                         PrintedCaseName());

// A second entry for a code releases the first list and says so, but this is no failure: the load
// goes on to 66 and gives 1. At the end the heap holds 3 bytes for the one record of 65 and 3 for
// the empty 66; a first list still held would add 6.
TEST_F(OpenSymTest, LaterEntryForTheSameCodeWins) {
  Write("TWICE.SYM", "SYM" + Entry(65, 0, 4, {{1, 1, OP_MOVE}, {2, 2, OP_DRAW}}) +
                         Entry(65, 2, 9, {{7, 7, OP_MOVE}}) + Entry(66, 0, 1, {}));
  ExpectMessages(1);
  EXPECT_EQ(OPENSYM("TWICE.SYM"), 1);
  EXPECT_EQ(Messages(), Texts({"ERROR - OPENSYM - freeing pointer"}));
  EXPECT_EQ(Slot(65).left, 2);
  EXPECT_EQ(Slot(65).right, 9);
  ExpectRecords(Slot(65), {{7, 7, OP_MOVE}});
  EXPECT_NE(Slot(66).records, nullptr);
  // The first list was released.
  EXPECT_EQ(HeapInUse(), 3u + 3u);
}

// The code is the byte as written to the file, 0 to 255, while the message shows it as a signed
// byte.
struct BadCodeCase {
  int code;
  int count;
  const char* message;
};
// GoogleTest prints a parameter through this operator when it finds one beside the type; without
// it a failure would show the bytes of the struct.
std::ostream& operator<<(std::ostream& out, const BadCodeCase& c) {
  return out << "code " << c.code << " n " << c.count;
}

class BadCodeTest : public SymsetTest, public ::testing::WithParamInterface<BadCodeCase> {};

// The records of a refused entry must still be passed over by exactly their length, or the header
// of 66 would be read from the middle of them. The 3 bytes left on the heap are the one record of
// 66, so nothing is kept for the refused entry.
TEST_P(BadCodeTest, EntryIsSkippedAndLoadingGoesOn) {
  const BadCodeCase& c = GetParam();
  std::vector<Rec> records(c.count, Rec{1, 2, OP_DRAW});
  Write("CODES.SYM", "SYM" + Entry(c.code, 0, 5, records) + Entry(66, 1, 3, {{4, 5, OP_MOVE}}));
  ExpectMessages(1);
  EXPECT_EQ(OPENSYM("CODES.SYM"), 1);
  EXPECT_EQ(Messages(), Texts({c.message}));
  ExpectRecords(Slot(66), {{4, 5, OP_MOVE}});
  EXPECT_EQ(DefinedCount(), 1);
  EXPECT_EQ(HeapInUse(), 3u);
  // Refused codes below 32 do have slots in the table, so these are checked to hold not even a
  // header.
  for (int code = 0; code < 32; ++code) EXPECT_EQ(Slot(code).code, 0) << code;
}

// 31 and 128 lie just outside the accepted codes 32 to 127. As signed bytes 200 reads as 200 - 256
// = -56 and 128 as -128. The entries with no records show that skipping nothing works too.
INSTANTIATE_TEST_SUITE_P(
    Codes, BadCodeTest,
    ::testing::Values(BadCodeCase{20, 4, "ERROR - Bad symbol:  ASCII=20  Records=4"},
                      BadCodeCase{31, 0, "ERROR - Bad symbol:  ASCII=31  Records=0"},
                      BadCodeCase{0, 1, "ERROR - Bad symbol:  ASCII=0  Records=1"},
                      BadCodeCase{200, 2, "ERROR - Bad symbol:  ASCII=-56  Records=2"},
                      BadCodeCase{128, 0, "ERROR - Bad symbol:  ASCII=-128  Records=0"}),
    PrintedCaseName());

// A count byte of 128 or more cannot be sized: the load stops there, and
// the records it claims are never read.
TEST_F(OpenSymTest, CountOf128OrMoreStopsTheLoad) {
  // The 400 filler bytes are more than the 128 x 3 = 384 that an unsigned reading of the count
  // would ask for, so such a load would not stop for want of data and the test would notice.
  Write("COUNT.SYM", "SYM" + Entry(65, 0, 4, {{1, 1, OP_MOVE}}) + Entry(66, 1, 2, {}, 0x80) +
                         std::string(400, '\x02') + Entry(67, 0, 1, {}));
  ExpectMessages(1);
  EXPECT_EQ(OPENSYM("COUNT.SYM"), 0);
  EXPECT_EQ(Messages(), Texts({"ERROR - Bad symbol:  ASCII=66  Records=-128"}));
  // What was loaded before the stop stays in the set. The entry with the bad count leaves no
  // header either, unlike one whose records are cut short.
  ExpectRecords(Slot(65), {{1, 1, OP_MOVE}});
  EXPECT_EQ(Slot(66).code, 0);
  EXPECT_EQ(Slot(66).count, 0);
  EXPECT_EQ(Slot(67).code, 0);
}

// Code 200 by itself would only be skipped, with the result 1. The count byte 0xFF, which is -1
// when signed, makes it a load that stops, with the result 0.
TEST_F(OpenSymTest, CountByte255IsShownSigned) {
  Write("COUNT.SYM", "SYM" + Entry(200, 0, 4, {}, 0xFF));
  ExpectMessages(1);
  EXPECT_EQ(OPENSYM("COUNT.SYM"), 0);
  EXPECT_EQ(Messages(), Texts({"ERROR - Bad symbol:  ASCII=-56  Records=-1"}));
}

// The list holds both 1 and 7, yet one message stands for the whole symbol. The records are kept
// just as read, and the load goes on to 67 and gives 1.
TEST_F(OpenSymTest, BadOpCodeIsReportedOnceAndKept) {
  Write("OPS.SYM", "SYM" + Entry(66, 0, 9, {{0, 0, OP_MOVE}, {3, 3, 1}, {4, 4, 7}}) +
                       Entry(67, 0, 1, {{1, 1, OP_MOVE}}));
  ExpectMessages(1);
  EXPECT_EQ(OPENSYM("OPS.SYM"), 1);
  EXPECT_EQ(Messages(), Texts({"ERROR - Bad op-code on reading symbol 66"}));
  ExpectRecords(Slot(66), {{0, 0, OP_MOVE}, {3, 3, 1}, {4, 4, 7}});
  ExpectRecords(Slot(67), {{1, 1, OP_MOVE}});
}

// The order of the messages is part of the check: the records are read and their op-codes looked
// at before the code itself is refused. Neither message ends the load.
TEST_F(OpenSymTest, BadOpCodeOfABadCodeGivesBothMessages) {
  Write("OPS.SYM", "SYM" + Entry(10, 0, 9, {{0, 0, 0}}) + Entry(67, 0, 1, {}));
  ExpectMessages(2);
  EXPECT_EQ(OPENSYM("OPS.SYM"), 1);
  EXPECT_EQ(Messages(), Texts({"ERROR - Bad op-code on reading symbol 10",
                               "ERROR - Bad symbol:  ASCII=10  Records=1"}));
  EXPECT_NE(Slot(67).records, nullptr);
}

TEST_F(OpenSymTest, HeaderCutShortIsAnUnknownReadError) {
  // The length 2 is given because the second byte is zero; without it the string would end after
  // the first byte, 0x42, which is code 66.
  Write("CUT.SYM", "SYM" + Entry(65, 0, 4, {{1, 1, OP_MOVE}}) + std::string("\x42\x00", 2));
  ExpectMessages(1);
  EXPECT_EQ(OPENSYM("CUT.SYM"), 0);
  EXPECT_EQ(Messages(), Texts({"ERROR - Unknown read error #1"}));
  ExpectRecords(Slot(65), {{1, 1, OP_MOVE}});
  EXPECT_EQ(Slot(66).code, 0);
}

// The header in the file claims 5 records in each case; this is how many of them follow it.
struct CutRecordsCase {
  int records_present;
  const char* message;
};
std::ostream& operator<<(std::ostream& out, const CutRecordsCase& c) {
  return out << c.records_present << " records of 5";
}

class CutRecordsTest : public SymsetTest, public ::testing::WithParamInterface<CutRecordsCase> {};

// The slot keeps its header but no records: counted, never saved.
TEST_P(CutRecordsTest, SymbolStaysHeaderOnly) {
  std::vector<Rec> present(GetParam().records_present, Rec{1, 1, OP_DRAW});
  // The last argument sets the count byte to 5 whatever the length of the list, so the file ends
  // before the records it promises.
  Write("CUT.SYM", "SYM" + Entry(65, 0, 4, {{1, 1, OP_MOVE}}) + Entry(67, -2, 8, present, 5));
  ExpectMessages(1);
  EXPECT_EQ(OPENSYM("CUT.SYM"), 0);
  EXPECT_EQ(Messages(), Texts({GetParam().message}));
  ExpectRecords(Slot(65), {{1, 1, OP_MOVE}});
  EXPECT_EQ(Slot(67).code, 67);
  EXPECT_EQ(Slot(67).left, -2);
  EXPECT_EQ(Slot(67).right, 8);
  EXPECT_EQ(Slot(67).count, 5);
  EXPECT_EQ(Slot(67).records, nullptr);
  // These are the 3 bytes of symbol 65: nothing stays allocated for 67 once its read has failed.
  EXPECT_EQ(HeapInUse(), 3u);
}

// Two of five records are 6 bytes of 15, a short read. With none present the read gives 0 bytes,
// which has a message of its own.
INSTANTIATE_TEST_SUITE_P(Files, CutRecordsTest,
                         ::testing::Values(CutRecordsCase{2, "ERROR - Too few records read"},
                                           CutRecordsCase{0, "ERROR - End of file"}),
                         PrintedCaseName());

// Of the 6 bytes promised 4 are there, one record and a third of the next. A length that is no
// multiple of 3 gets the same message as missing whole records.
TEST_F(OpenSymTest, TooFewRecordsAlsoWhenCutInsideARecord) {
  Write("CUT.SYM", "SYM" + Entry(67, 0, 8, {{1, 1, OP_MOVE}}, 2) + "\x05");
  ExpectMessages(1);
  EXPECT_EQ(OPENSYM("CUT.SYM"), 0);
  EXPECT_EQ(Messages(), Texts({"ERROR - Too few records read"}));
}

// Reads that fail cannot be made with a file on disk; the machine's read
// seam gives the results the DOS read service can give.
struct FailingRead {
  int call;     // the read (0 = signature) that fails
  long result;  // what it reports
  const char* message;
};
std::ostream& operator<<(std::ostream& out, const FailingRead& c) {
  return out << "read " << c.call << " gives " << c.result;
}

class FailingReadTest : public SymsetTest, public ::testing::WithParamInterface<FailingRead> {};

// Whether the header or the records of 66 fail, the load ends with 0, symbol 65 stays, and slot 66
// has no array.
TEST_P(FailingReadTest, LoadEndsWithTheMessageOfTheResult) {
  const FailingRead& failing = GetParam();
  // Reads: 0 signature, 1 header of 65, 2 its records, 3 header of 66,
  // 4 its records.
  Write("READ.SYM",
        "SYM" + Entry(65, 0, 4, {{1, 1, OP_MOVE}}) + Entry(66, 0, 4, {{2, 2, OP_MOVE}}));
  ExpectMessages(1);
  DosReadFailAt(failing.call, failing.result);
  EXPECT_EQ(OPENSYM("READ.SYM"), 0);
  EXPECT_EQ(Messages(), Texts({failing.message}));
  ExpectRecords(Slot(65), {{1, 1, OP_MOVE}});
  EXPECT_EQ(Slot(66).records, nullptr);
}

// The number in the message tells the place: #1 for the header, #2 for the records. A result
// larger than what was asked for is an error too, such as 4 bytes for the single record of 3.
INSTANTIATE_TEST_SUITE_P(Results, FailingReadTest,
                         ::testing::Values(FailingRead{3, -1, "ERROR - Error on reading file"},
                                           FailingRead{3, 5, "ERROR - Unknown read error #1"},
                                           FailingRead{4, -1, "ERROR - Error on reading file"},
                                           FailingRead{4, -2, "ERROR - Unknown read error #2"},
                                           FailingRead{4, 4, "ERROR - Unknown read error #2"}),
                         PrintedCaseName());

// The file itself is good, so only the failed read can cause the refusal. At this point a read
// error is not told apart from a wrong signature, and the result is -1 instead of the 0 of later
// reads.
TEST_F(OpenSymTest, FailedSignatureReadIsNotASymbolFile) {
  Write("READ.SYM", "SYM");
  ExpectMessages(1);
  DosReadFailAt(0, -1);
  EXPECT_EQ(OPENSYM("READ.SYM"), -1);
  EXPECT_EQ(Messages(), Texts({"ERROR - READ.SYM is not a valid symbol file"}));
}

TEST_F(OpenSymTest, NoMemoryForRecordsLeavesTheHeaderAndEndsTheLoad) {
  std::vector<Rec> many(127, Rec{1, 1, OP_DRAW});
  Write("BIG.SYM",
        "SYM" + Entry(65, 0, 4, {{1, 1, OP_MOVE}}) + Entry(66, 0, 9, many) + Entry(67, 0, 1, {}));
  ExpectMessages(1);
  // Symbol 65 takes 3 of the 100 bytes and 66 needs 127 x 3 = 381. Symbol 67 would still fit, but
  // the load ends at the first request that fails.
  HeapSetLimit(100);
  EXPECT_EQ(OPENSYM("BIG.SYM"), 0);
  EXPECT_EQ(Messages(), Texts({"ERROR - Insufficient memory: OPENSYM"}));
  ExpectRecords(Slot(65), {{1, 1, OP_MOVE}});
  EXPECT_EQ(Slot(66).code, 66);
  EXPECT_EQ(Slot(66).count, 127);
  EXPECT_EQ(Slot(66).records, nullptr);
  EXPECT_EQ(Slot(67).code, 0);
}

TEST_F(OpenSymTest, NoMemoryForAnEmptySymbolIsReportedToo) {
  Write("SPACE.SYM", "SYM" + Entry(65, 0, 4, {{1, 1, OP_MOVE}}) + Entry(32, 0, 9, {}));
  ExpectMessages(1);
  // After the 3 bytes of symbol 65 only 2 are left, too few for the 3 that even a symbol without
  // records takes.
  HeapSetLimit(5);
  EXPECT_EQ(OPENSYM("SPACE.SYM"), 0);
  EXPECT_EQ(Messages(), Texts({"ERROR - Insufficient memory: OPENSYM"}));
  EXPECT_EQ(Slot(32).code, 32);
  EXPECT_EQ(Slot(32).records, nullptr);
}

// No key script is started, for nobody is there to answer the message. The macro switches to use
// without a user in the forked child alone, so the exit and the changed state do not reach the
// tests that follow.
TEST_F(OpenSymTest, WithoutAUserAnErrorEndsTheProgram) {
  PcReset(Adapter::Vga);
  ResetTextScreen();
  ResetUi();
  EXPECT_FATAL_EXIT(OPENSYM("NONE.SYM"), "Unable to open " + dir_ + "/NONE.SYM");
}

}  // namespace
