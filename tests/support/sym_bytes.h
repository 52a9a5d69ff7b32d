// The bytes of .SYM file entries, for the tests that read crafted files.
#pragma once

#include <string>
#include <vector>

// A record as a test writes it: int fields, so that any byte (a bad op-code
// too) can be written in a table.
struct SymRec {
  int x, y, op;
};

// The bytes of one file entry; `count` is the number of records unless given.
inline std::string Entry(int code, int left, int right, const std::vector<SymRec>& records,
                         int count = -1) {
  std::string bytes;
  bytes += static_cast<char>(code);
  bytes += static_cast<char>(left);
  bytes += static_cast<char>(right);
  bytes += static_cast<char>(count < 0 ? static_cast<int>(records.size()) : count);
  for (const SymRec& r : records) {
    bytes += static_cast<char>(r.x);
    bytes += static_cast<char>(r.y);
    bytes += static_cast<char>(r.op);
  }
  return bytes;
}
