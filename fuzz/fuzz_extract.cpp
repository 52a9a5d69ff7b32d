// Fuzzing Xtract's reader (EXTRACT): the first two bytes pick the code
// looked for and the slot it goes to, the rest is the set file. Any bytes
// copy one symbol or are refused with a message, and what was copied is a
// symbol with its record list in the slot asked for. (Op-codes are copied
// as the file has them, as the loader keeps them after its message.)
#include "fuzz/fuzz_support.h"
#include "symset/symbol_set.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  fuzz::StartMachine();
  ClearSymbolTable();
  int from = data[0] & 127;
  int to = 32 + data[1] % 96;
  std::string path = fuzz::ScratchFile("OTHER.SYM", data + 2, size - 2);
  int16_t got = EXTRACT(path.c_str(), from, to);
  if (got == 1) {
    const SymbolSlot& slot = g_symbols.slots[to];
    FUZZ_CHECK(slot.code == to, "the symbol takes the code of its slot");
    FUZZ_CHECK(slot.count >= 0 && slot.count <= kMaxRecords, "a copied symbol has a count");
    FUZZ_CHECK(slot.records != nullptr, "a copied symbol has its records");
  }
  DeleteAllSymbols();
  return 0;
}
