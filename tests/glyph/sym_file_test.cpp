// The .SYM reader and writer on their own: bytes in memory or a source that
// fails part-way, read as the program's loader reads them, and sets written
// and read back.
#include "glyph/sym_file.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/case_names.h"
#include "tests/support/sym_bytes.h"

namespace {

using Rec = SymRec;

// The code and widths stay plain ints, so values the file has no room for, such as code 128 or
// width -129, reach WriteSym unchanged. Record coordinates are cut to 8 bits here and must already
// lie within -128 to 127.
Glyph MakeGlyph(int code, int left, int right, const std::vector<Rec>& records) {
  Glyph glyph{code, left, right, {}};
  for (const Rec& r : records) {
    glyph.records.push_back(
        {static_cast<int8_t>(r.x), static_cast<int8_t>(r.y), static_cast<uint8_t>(r.op)});
  }
  return glyph;
}

// Compares position by position, so two sets holding the same glyphs in a different order are not
// the same. The record counts are matched before the inner loop, which keeps index r valid in both
// glyphs.
bool Same(const GlyphSet& a, const GlyphSet& b) {
  if (a.size() != b.size()) return false;
  for (size_t k = 0; k < a.size(); ++k) {
    if (a[k].code != b[k].code || a[k].left != b[k].left || a[k].right != b[k].right ||
        a[k].records.size() != b[k].records.size()) {
      return false;
    }
    for (size_t r = 0; r < a[k].records.size(); ++r) {
      const SymbolRecord& p = a[k].records[r];
      const SymbolRecord& q = b[k].records[r];
      if (p.x != q.x || p.y != q.y || p.op != q.op) return false;
    }
  }
  return true;
}

// Whole files: what is read, what is warned of, and the fault that ends it.
struct FileCase {
  const char* name;
  std::string bytes;
  // 1 when the file is read to its end, even with warnings; 0 when a fault stops it.
  int result;
  // Glyphs finished before a fault still count: a_header_cut_short fails, yet 65 is in the set.
  std::vector<int> codes;  // the glyphs read, in order
  std::vector<std::string> warnings;
  std::string error;
};
// GoogleTest prints a parameter through this operator, so a failing case shows its name and not
// its raw bytes.
std::ostream& operator<<(std::ostream& out, const FileCase& c) {
  return out << c.name;
}

const Rec kMove{1, 2, OP_MOVE};
const Rec kDraw{3, 4, OP_DRAW};

// The fifth argument of Entry replaces the stored record count without adding records, so
// records_missing promises 2 and ends right after the header. The count is read as a signed byte:
// 200 becomes 200 - 256 = -56, the number in that case's message. Entries may stand in any order
// in the file; 66 before 65 comes back as 65, 66.
const FileCase kFileCases[] = {
    {"empty_set", "SYM", 1, {}, {}, ""},
    {"no_signature", "SY", 0, {}, {}, "not a valid symbol file"},
    {"wrong_signature", "SIM" + Entry(65, 0, 4, {kMove}), 0, {}, {}, "not a valid symbol file"},
    {"in_ascending_codes",
     "SYM" + Entry(66, 0, 4, {kMove}) + Entry(65, -1, 5, {kMove, kDraw}),
     1,
     {65, 66},
     {},
     ""},
    {"no_records_is_defined", "SYM" + Entry(65, 0, 4, {}), 1, {65}, {}, ""},
    {"a_code_outside_the_set",
     "SYM" + Entry(20, 0, 4, {kMove}) + Entry(65, 0, 4, {kMove}),
     1,
     {65},
     {"Bad symbol:  ASCII=20  Records=1"},
     ""},
    {"a_bad_op_code_is_kept",
     "SYM" + Entry(65, 0, 4, {{1, 1, 7}}),
     1,
     {65},
     {"Bad op-code on reading symbol 65"},
     ""},
    {"the_later_of_two_entries",
     "SYM" + Entry(65, 0, 4, {kMove}) + Entry(65, 0, 9, {kDraw}),
     1,
     {65},
     {"code 65 twice: the later entry is kept"},
     ""},
    {"a_header_cut_short",
     "SYM" + Entry(65, 0, 4, {kMove}) + "A\x01",
     0,
     {65},
     {},
     "Unknown read error #1"},
    {"records_cut_short",
     "SYM" + Entry(65, 0, 4, {kMove, kDraw}).substr(0, 8),
     0,
     {},
     {},
     "Too few records read"},
    {"records_missing", "SYM" + Entry(65, 0, 4, {}, 2), 0, {}, {}, "End of file"},
    {"a_count_beyond_127",
     "SYM" + Entry(65, 0, 4, {}, 200),
     0,
     {},
     {},
     "Bad symbol:  ASCII=65  Records=-56"},
};

class SymFileTest : public ::testing::TestWithParam<FileCase> {};

TEST_P(SymFileTest, ReadsAsTheLoaderDoes) {
  const FileCase& c = GetParam();
  GlyphSet glyphs;
  std::vector<std::string> warnings;
  std::string error;
  EXPECT_EQ(ReadSym(c.bytes, glyphs, warnings, error), c.result);
  std::vector<int> codes;
  for (const Glyph& glyph : glyphs) codes.push_back(glyph.code);
  EXPECT_EQ(codes, c.codes);
  EXPECT_EQ(warnings, c.warnings);
  EXPECT_EQ(error, c.error);
}

INSTANTIATE_TEST_SUITE_P(Files, SymFileTest, ::testing::ValuesIn(kFileCases), PrintedCaseName());

// A source that fails where the DOS read service can: each result of the
// failing read is told as the loader tells it, with the entry it was in.
TEST(SymReaderTest, EachResultOfAFailingReadIsItsFault) {
  struct Case {
    int call;     // 0 signature, 1 header of 65, 2 its records
    long result;  // what the failing read gives
    SymFault fault;
    const char* text;
  };
  // Header results of 5 and -7 share one fault, while -1 is the read error in either place. For
  // the records, 0 and 4 each have their own fault, and 7 and -2 fall under the odd one.
  const Case cases[] = {
      {1, -1, SYM_READ_FAILED, "Error on reading file"},
      {1, 5, SYM_SHORT_HEADER, "Unknown read error #1"},
      {1, -7, SYM_SHORT_HEADER, "Unknown read error #1"},
      {2, -1, SYM_READ_FAILED, "Error on reading file"},
      {2, 0, SYM_NO_RECORDS, "End of file"},
      {2, 4, SYM_FEW_RECORDS, "Too few records read"},
      {2, 7, SYM_ODD_RECORDS, "Unknown read error #2"},
      {2, -2, SYM_ODD_RECORDS, "Unknown read error #2"},
  };
  const std::string bytes = "SYM" + Entry(65, 0, 4, {kMove, kDraw});
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "read " << c.call << " gives " << c.result);
    int calls = 0;
    SymByteSource real = SymBytesSource(bytes);
    // The real source is called on every read, so the buffer gets its true bytes and only the
    // returned length is false. The post-increment numbers the reads from 0, which matches
    // Case::call as long as the reader makes one read each for signature, header and records.
    SymReader reader([&](void* buffer, size_t size) -> long {
      long got = real(buffer, size);
      return calls++ == c.call ? c.result : got;
    });
    ASSERT_EQ(reader.ReadSignature(), 1);
    SymEntry entry;
    int header = reader.ReadHeader(entry);
    if (c.call == 1) {
      ASSERT_EQ(header, -1);
    } else {
      ASSERT_EQ(header, 1);
      // The count comes from the intact header and stays 2, though no record is kept even when the
      // read claims 4 bytes.
      EXPECT_EQ(entry.count, 2);
      ASSERT_EQ(reader.ReadRecords(entry), 0);
      EXPECT_TRUE(entry.records.empty());
    }
    EXPECT_EQ(reader.fault(), c.fault);
    EXPECT_EQ(reader.got(), c.result);
    EXPECT_EQ(SymFaultText(reader.fault(), entry), c.text);
  }
}

TEST(SymWriterTest, WhatIsWrittenReadsBackTheSame) {
  // The codes ascend because ReadSym returns them so and Same compares by position. The values
  // touch both ends of a signed byte, and op 2 must come back without the warning that op 7 gets.
  GlyphSet set = {MakeGlyph(32, 0, 16, {}), MakeGlyph(65, -9, 9, {kMove, kDraw, {-128, 127, 2}}),
                  MakeGlyph(127, -128, 127, {{0, 0, OP_DRAW}})};
  std::string bytes, error;
  ASSERT_EQ(WriteSym(set, bytes, error), 1) << error;
  // Checked against bytes built by Entry, so a mistake shared by writer and reader cannot pass as
  // a good round trip.
  EXPECT_EQ(bytes, "SYM" + Entry(32, 0, 16, {}) + Entry(65, -9, 9, {kMove, kDraw, {-128, 127, 2}}) +
                       Entry(127, -128, 127, {{0, 0, OP_DRAW}}));
  GlyphSet again;
  std::vector<std::string> warnings;
  ASSERT_EQ(ReadSym(bytes, again, warnings, error), 1) << error;
  EXPECT_TRUE(warnings.empty());
  EXPECT_TRUE(Same(again, set));
}

TEST(SymWriterTest, AGlyphTheFileCannotHoldIsNamed) {
  struct Case {
    Glyph glyph;
    const char* error;
  };
  // Each value is one step past its limit: code 128, right 128, left -129, and 128 copies of a
  // record where 127 fit.
  const Case cases[] = {
      {MakeGlyph(128, 0, 4, {}), "glyph 128: codes are 0 to 127"},
      {MakeGlyph(65, 0, 128, {}), "glyph 65: widths are -128 to 127"},
      {MakeGlyph(65, -129, 4, {}), "glyph 65: widths are -128 to 127"},
      {MakeGlyph(66, 0, 4, std::vector<Rec>(128, kDraw)), "glyph 66: more than 127 records"},
  };
  for (const Case& c : cases) {
    std::string bytes, error;
    EXPECT_EQ(WriteSym({c.glyph}, bytes, error), 0);
    EXPECT_EQ(error, c.error);
  }
}

}  // namespace
