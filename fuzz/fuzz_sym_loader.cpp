// Fuzzing the .SYM loader (OPENSYM): any bytes load or are refused with a
// message; a set that loaded whole, saved and loaded again, is the same
// set; and the glyph layer's reader of the same bytes reads to the end
// exactly when the loader does, to the same glyphs.
#include <cstring>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "glyph/sym_file.h"
#include "symset/symbol_set.h"

namespace {

struct Loaded {
  SymbolSlot slot;
  std::vector<SymbolRecord> records;
};

std::vector<Loaded> Snapshot() {
  std::vector<Loaded> set;
  for (const SymbolSlot& slot : g_symbols.slots) {
    Loaded one{slot, {}};
    if (slot.records && slot.count > 0) one.records.assign(slot.records, slot.records + slot.count);
    one.slot.records = nullptr;
    set.push_back(one);
  }
  return set;
}

bool Same(const std::vector<Loaded>& a, const std::vector<Loaded>& b) {
  for (size_t k = 0; k < a.size(); ++k) {
    const SymbolSlot& x = a[k].slot;
    const SymbolSlot& y = b[k].slot;
    if (x.code != y.code || x.left != y.left || x.right != y.right || x.count != y.count)
      return false;
    if (a[k].records.size() != b[k].records.size()) return false;
    for (size_t r = 0; r < a[k].records.size(); ++r) {
      const SymbolRecord& p = a[k].records[r];
      const SymbolRecord& q = b[k].records[r];
      if (p.x != q.x || p.y != q.y || p.op != q.op) return false;
    }
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::StartMachine();
  ClearSymbolTable();
  std::string path = fuzz::ScratchFile("IN.SYM", data, size);
  int16_t loaded = OPENSYM(path.c_str());
  // Header-only slots (a record list that could not be read) are no whole
  // set; only a set read to its end must come back the same.
  bool whole = loaded == 1;
  for (const SymbolSlot& slot : g_symbols.slots) {
    if (slot.code && !slot.records) whole = false;
  }
  GlyphSet read;
  std::vector<std::string> warnings;
  std::string error;
  std::string bytes(reinterpret_cast<const char*>(data), size);
  FUZZ_CHECK((ReadSym(bytes, read, warnings, error) == 1) == (loaded == 1),
             "the reader reads to the end exactly when the loader does");
  if (loaded == 1) {
    GlyphSet loaded_glyphs = GlyphsOfSymbolSet();
    FUZZ_CHECK(loaded_glyphs.size() == read.size(), "the reader reads the loader's symbols");
    for (size_t k = 0; k < read.size(); ++k) {
      const Glyph& a = read[k];
      const Glyph& b = loaded_glyphs[k];
      bool same = a.code == b.code && a.left == b.left && a.right == b.right &&
                  a.records.size() == b.records.size();
      for (size_t r = 0; same && r < a.records.size(); ++r) {
        same = a.records[r].x == b.records[r].x && a.records[r].y == b.records[r].y &&
               a.records[r].op == b.records[r].op;
      }
      FUZZ_CHECK(same, "the reader reads the loader's symbols");
    }
  }
  if (whole) {
    std::vector<Loaded> first = Snapshot();
    std::string again = fuzz::ScratchDir() + "/AGAIN.SYM";
    FUZZ_CHECK(SaveSymbolSet(again.c_str()) == 1, "a loaded set can be saved");
    DeleteAllSymbols();
    FUZZ_CHECK(OPENSYM(again.c_str()) == 1, "a saved set loads");
    FUZZ_CHECK(Same(first, Snapshot()), "a set saved and loaded again is the same set");
  }
  DeleteAllSymbols();
  return 0;
}
