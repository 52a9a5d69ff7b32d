// Symbol-level operations behind the Xtract and Copy items: EXTRACT takes the
// first symbol of a code from another set file into any slot, COPYSYM
// duplicates a symbol of the set in memory. Only the destination slot
// changes, and only once the matching entry has been found (EXTRACT) or at
// once (COPYSYM).
#include <cstring>

#include "app/file_names.h"
#include "pc/dos.h"
#include "symset/symbol_set.h"
#include "ui/ui.h"

namespace {

long ReadSetBytes(FILE* file, void* buffer, size_t size) {
  SymbolFileReader read = g_symbol_file_read ? g_symbol_file_read : ReadSymbolFile;
  return read(file, buffer, size);
}

int16_t CloseAndReport(FILE* file, const char* text) {
  std::fclose(file);
  ERRMSG("%s", text);
  return 0;
}

// Slot `to` takes the header of the symbol it receives and loses its old
// records: it is header-only until a record list is attached.
void TakeHeader(int to, int8_t left, int8_t right, int8_t count) {
  SymbolSlot& slot = g_symbols.slots[to];
  slot.code = static_cast<uint8_t>(to);
  slot.left = left;
  slot.right = right;
  slot.count = count;
  HeapFree(slot.records);
  slot.records = nullptr;
}

}  // namespace

int16_t EXTRACT(const char* set_name, int from, int to) {
  char full[kFullPathSize];
  ResolveDataPath(full, set_name);
  FILE* file = DosOpen(full, "rb");
  if (!file) {
    ERRMSG("Unable to open %s", full);
    return -1;
  }
  char signature[3];
  long got = ReadSetBytes(file, signature, sizeof signature);
  if (got != 3 || std::memcmp(signature, "SYM", 3) != 0) {
    std::fclose(file);
    ERRMSG("%s is not a valid symbol file", set_name);
    return -1;
  }
  for (;;) {
    uint8_t header[4];
    got = ReadSetBytes(file, header, sizeof header);
    if (got == 0) return CloseAndReport(file, "Symbol not found");
    if (got == -1) return CloseAndReport(file, "Error on reading file");
    if (got != 4) return CloseAndReport(file, "Unknown read error #3");

    int count = static_cast<int8_t>(header[3]);
    // A count byte of 128 or more cannot be sized, so nothing after it can
    // be trusted: reported as the loader reports it.
    if (count < 0) {
      std::fclose(file);
      ERRMSG("Bad symbol:  ASCII=%d  Records=%d", static_cast<int8_t>(header[0]), count);
      return 0;
    }
    bool match = header[0] == from;
    if (match) {
      TakeHeader(to, static_cast<int8_t>(header[1]), static_cast<int8_t>(header[2]),
                 static_cast<int8_t>(count));
    }
    SymbolRecord* records = nullptr;
    if (count > 0) {
      size_t size = sizeof(SymbolRecord) * static_cast<size_t>(count);
      records = static_cast<SymbolRecord*>(HeapAlloc(size));
      if (!records) {
        std::fclose(file);
        NOMEM("EXTRACT");
        return 0;
      }
      got = ReadSetBytes(file, records, size);
      if (got != static_cast<long>(size)) {
        HeapFree(records);
        if (got > 0) return CloseAndReport(file, "Too few records read");
        if (got == 0) return CloseAndReport(file, "End of file");
        if (got == -1) return CloseAndReport(file, "Error on reading file");
        return CloseAndReport(file, "Unknown read error #4");
      }
    }
    if (match) {
      std::fclose(file);
      if (!records) {
        records = static_cast<SymbolRecord*>(HeapAlloc(sizeof(SymbolRecord)));
        if (!records) {
          // The symbol was found: it stays header-only, and that is done.
          NOMEM("EXTRACT");
          return 1;
        }
      }
      g_symbols.slots[to].records = records;
      return 1;
    }
    HeapFree(records);
  }
}

void COPYSYM(int from, int to) {
  if (from == to) return;
  const SymbolSlot source = g_symbols.slots[from];
  TakeHeader(to, source.left, source.right, source.count);
  // A header-only source has records but no list to copy them from: the
  // destination is left header-only with its count, as after a failed copy.
  // An empty source becomes a defined symbol with no records.
  if (!source.records && source.count > 0) return;
  int count = source.count > 0 ? source.count : 0;
  size_t size = sizeof(SymbolRecord) * static_cast<size_t>(count > 0 ? count : 1);
  auto* records = static_cast<SymbolRecord*>(HeapAlloc(size));
  if (!records) {
    NOMEM("COPYSYM");
    return;
  }
  for (int i = 0; i < count; ++i) records[i] = source.records[i];
  g_symbols.slots[to].records = records;
}
