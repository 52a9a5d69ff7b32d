// The .SYM reader and writer. The reader asks its source for 3 bytes of
// signature, then 4 of each header and 3 x count of each entry's records,
// exactly as the program's loader always read the file, so that a source
// that fails part-way is told the same way whoever reads.
#include "glyph/sym_file.h"

#include <algorithm>
#include <cstring>
#include <utility>

// Turns the bytes of a symbol file into glyphs and glyphs back into bytes. ReadSym drives a
// SymReader: the signature once, then a header and its records by turns until a header read gives
// 0 bytes. Each read leaves its byte count in got_, and a failed header or records read also sets
// fault_, which SymFaultText words for the user. The reader judges structure alone; op-codes and
// code ranges are checked by ReadSym, which warns and reads on.
SymByteSource SymBytesSource(const std::string& bytes) {
  size_t at = 0;
  // The position lives inside the closure, hence mutable; a copy of the source would read on from
  // a place of its own.
  return [&bytes, at](void* buffer, size_t size) mutable -> long {
    size_t take = std::min(size, bytes.size() - at);
    if (take > 0) std::memcpy(buffer, bytes.data() + at, take);
    at += take;
    return static_cast<long>(take);
  };
}

SymReader::SymReader(SymByteSource source) : source_(std::move(source)) {}

// A failure here leaves fault_ alone, so the caller words it. The length is tested first, so that
// bytes never filled in are not compared.
int SymReader::ReadSignature() {
  char signature[3];
  got_ = source_(signature, sizeof signature);
  return got_ == 3 && std::memcmp(signature, "SYM", 3) == 0;
}

int SymReader::ReadHeader(SymEntry& entry) {
  uint8_t header[4];
  got_ = source_(header, sizeof header);
  // Only an end exactly between two entries is a clean one; 2 bytes, say, give SYM_SHORT_HEADER.
  if (got_ == 0) return 0;
  if (got_ != 4) {
    fault_ = got_ == -1 ? SYM_READ_FAILED : SYM_SHORT_HEADER;
    return -1;
  }
  entry.code = static_cast<int8_t>(header[0]);
  entry.left = static_cast<int8_t>(header[1]);
  entry.right = static_cast<int8_t>(header[2]);
  // The byte is signed, so FDh becomes -3 and is refused below.
  entry.count = static_cast<int8_t>(header[3]);
  entry.records.clear();
  if (entry.count < 0) {
    fault_ = SYM_BAD_COUNT;
    return -1;
  }
  return 1;
}

// Needs the count of a successful ReadHeader: a negative one would turn into a huge size in the
// resize.
int SymReader::ReadRecords(SymEntry& entry) {
  entry.records.resize(static_cast<size_t>(entry.count));
  if (entry.count == 0) return 1;
  long size = static_cast<long>(sizeof(SymbolRecord)) * entry.count;
  got_ = source_(entry.records.data(), static_cast<size_t>(size));
  if (got_ == size) return 1;
  entry.records.clear();
  // With a count of 5, 15 bytes are asked for: 7 are too few, 0 is the end of the file, and 16 or
  // -2 is odd.
  if (got_ > 0 && got_ < size) {
    fault_ = SYM_FEW_RECORDS;
  } else if (got_ == 0) {
    fault_ = SYM_NO_RECORDS;
  } else if (got_ == -1) {
    fault_ = SYM_READ_FAILED;
  } else {
    fault_ = SYM_ODD_RECORDS;
  }
  return 0;
}

std::string SymFaultText(SymFault fault, const SymEntry& entry) {
  switch (fault) {
    case SYM_READ_FAILED:
      return "Error on reading file";
    case SYM_SHORT_HEADER:
      return "Unknown read error #1";
    case SYM_BAD_COUNT:
      return SymBadSymbolText(entry);
    case SYM_FEW_RECORDS:
      return "Too few records read";
    case SYM_NO_RECORDS:
      return "End of file";
    case SYM_ODD_RECORDS:
      break;
  }
  return "Unknown read error #2";
}

std::string SymBadSymbolText(const SymEntry& entry) {
  return "Bad symbol:  ASCII=" + std::to_string(entry.code) +
         "  Records=" + std::to_string(entry.count);
}

std::string SymBadOpText(const SymEntry& entry) {
  return "Bad op-code on reading symbol " + std::to_string(entry.code);
}

int SymFirstBadOp(const SymEntry& entry) {
  for (size_t k = 0; k < entry.records.size(); ++k) {
    uint8_t op = entry.records[k].op;
    if (op != OP_DRAW && op != OP_MOVE) return static_cast<int>(k);
  }
  return -1;
}

int ReadSym(const std::string& bytes, GlyphSet& glyphs, std::vector<std::string>& warnings,
            std::string& error) {
  glyphs.clear();
  warnings.clear();
  std::vector<Glyph> by_code(kLastSymbol + 1);
  std::vector<bool> defined(kLastSymbol + 1, false);
  // Moves the glyphs out, so it may run only once; walking the codes upwards gives the ascending
  // order.
  auto collect = [&]() {
    for (int code = kFirstSymbol; code <= kLastSymbol; ++code) {
      if (defined[code]) glyphs.push_back(std::move(by_code[code]));
    }
  };
  SymReader reader(SymBytesSource(bytes));
  if (!reader.ReadSignature()) {
    error = "not a valid symbol file";
    return 0;
  }
  for (;;) {
    SymEntry entry;
    int header = reader.ReadHeader(entry);
    if (header == 0) break;
    if (header < 0 || !reader.ReadRecords(entry)) {
      error = SymFaultText(reader.fault(), entry);
      collect();
      return 0;
    }
    // The records are already consumed here, so skipping an entry below leaves the source at the
    // next header. An entry can earn both warnings.
    if (SymFirstBadOp(entry) >= 0) warnings.push_back(SymBadOpText(entry));
    if (entry.code < kFirstSymbol || entry.code > kLastSymbol) {
      warnings.push_back(SymBadSymbolText(entry));
      continue;
    }
    if (defined[entry.code]) {
      warnings.push_back("code " + std::to_string(entry.code) + " twice: the later entry is kept");
    }
    defined[entry.code] = true;
    by_code[entry.code] = Glyph{entry.code, entry.left, entry.right, std::move(entry.records)};
  }
  collect();
  return 1;
}

int WriteSym(const GlyphSet& glyphs, std::string& bytes, std::string& error) {
  bytes = "SYM";
  for (const Glyph& glyph : glyphs) {
    std::string where = "glyph " + std::to_string(glyph.code) + ": ";
    if (glyph.code < 0 || glyph.code > 127) {
      error = where + "codes are 0 to 127";
      return 0;
    }
    // Must precede the casts below, which would cut values to a byte: 128 records would read back
    // as -128.
    if (const char* fault = GlyphBoundsFault(glyph)) {
      error = where + fault;
      return 0;
    }
    const char header[4] = {static_cast<char>(glyph.code), static_cast<char>(glyph.left),
                            static_cast<char>(glyph.right),
                            static_cast<char>(glyph.records.size())};
    bytes.append(header, sizeof header);
    bytes.append(reinterpret_cast<const char*>(glyph.records.data()),
                 sizeof(SymbolRecord) * glyph.records.size());
  }
  return 1;
}
