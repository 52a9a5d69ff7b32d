// The .SYM file: the signature "SYM", then entries of code, left, right,
// count (one byte each, signed) and `count` three-byte records, to the end
// of the file. A reader that takes its bytes from a stream passed in and
// says what went wrong as text, and the writer of a set's bytes.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "glyph/glyph.h"

// Where a reader takes its bytes: the count copied into `buffer` (at most
// `size`; fewer at the end, 0 there), or -1 when the read failed, as the
// DOS read service reports it. Any other value is a fault of the source,
// which the reader reports too.
using SymByteSource = std::function<long(void* buffer, size_t size)>;
// A source over bytes in memory, which must outlive it.
SymByteSource SymBytesSource(const std::string& bytes);

// One entry as the file holds it.
struct SymEntry {
  int code = 0;  // the code byte, signed: -128..127
  int left = 0, right = 0;
  int count = 0;                      // 0..127
  std::vector<SymbolRecord> records;  // `count` of them once read
};

// Why a read ended before the end of the file.
enum SymFault {
  SYM_READ_FAILED,   // the source failed (-1)
  SYM_SHORT_HEADER,  // the file ends inside a header, or the source gave another count
  SYM_BAD_COUNT,     // a count byte of 128 or more: nothing after it can be sized
  SYM_FEW_RECORDS,   // the file ends inside an entry's records
  SYM_NO_RECORDS,    // the file ends where an entry's records were due
  SYM_ODD_RECORDS,   // the source gave a count it cannot give (more than asked, or below -1)
};

class SymReader {
 public:
  explicit SymReader(SymByteSource source);
  // 1 when the bytes begin with the signature.
  int ReadSignature();
  // The next entry's code, widths and count (its records cleared): 1; 0 at
  // the end of the file; -1 on a fault. With SYM_BAD_COUNT the entry holds
  // the code and the (negative) count that make it.
  int ReadHeader(SymEntry& entry);
  // The entry's `count` records: 1 when read whole, else 0 on a fault.
  int ReadRecords(SymEntry& entry);
  SymFault fault() const { return fault_; }
  // What the source gave on the read that failed.
  long got() const { return got_; }

 private:
  SymByteSource source_;
  SymFault fault_ = SYM_READ_FAILED;
  long got_ = 0;
};

// The loader's texts: of a fault ("Error on reading file", "Unknown read
// error #1", "Bad symbol:  ASCII=65  Records=-3", "Too few records read",
// "End of file", "Unknown read error #2"), of an entry whose code lies
// outside 32..127, and of a record whose op-code is neither a move nor a
// draw.
std::string SymFaultText(SymFault fault, const SymEntry& entry);
std::string SymBadSymbolText(const SymEntry& entry);
std::string SymBadOpText(const SymEntry& entry);
// The index of the first record that is neither a move nor a draw; -1 when
// there is none.
int SymFirstBadOp(const SymEntry& entry);

// A whole file read as the program's loader reads it: entries of codes
// outside 32..127 are left out and a record with a bad op-code is kept, each
// with a warning; a later entry of the same code replaces the earlier one.
// The glyphs come in ascending codes. 1 when read to the end; 0 with `error`
// set ("not a valid symbol file", or the fault's text) and `glyphs` holding
// what was read before it.
int ReadSym(const std::string& bytes, GlyphSet& glyphs, std::vector<std::string>& warnings,
            std::string& error);

// The file's bytes: the signature, then each glyph in the order given. 0 with
// `error` naming the glyph when one cannot be written (a code outside
// 0..127, a width outside -128..127, more than 127 records).
int WriteSym(const GlyphSet& glyphs, std::string& bytes, std::string& error);
