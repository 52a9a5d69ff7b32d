// Symbol-level operations behind the Xtract and Copy items: EXTRACT takes the
// first symbol of a code from another set file into any slot, COPYSYM
// duplicates a symbol of the set in memory. Only the destination slot
// changes, and only once the matching entry has been found (EXTRACT) or at
// once (COPYSYM).
#include <cstring>

#include "glyph/sym_file.h"
#include "names/file_names.h"
#include "pc/dos.h"
#include "symset/symbol_set.h"
#include "ui/ui.h"

namespace {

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

// Xtract tells the faults of a read in numbers of its own.
const char* ExtractFaultText(const SymReader& reader, bool in_header) {
  if (reader.got() == -1) return "Error on reading file";
  if (in_header) return "Unknown read error #3";
  if (reader.got() > 0) return "Too few records read";
  if (reader.got() == 0) return "End of file";
  return "Unknown read error #4";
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
  SymReader reader([file](void* buffer, size_t size) { return DosRead(file, buffer, size); });
  if (!reader.ReadSignature()) {
    std::fclose(file);
    ERRMSG("%s is not a valid symbol file", set_name);
    return -1;
  }
  for (;;) {
    SymEntry entry;
    int header = reader.ReadHeader(entry);
    if (header == 0) return CloseAndReport(file, "Symbol not found");
    if (header < 0 && reader.fault() == SYM_BAD_COUNT) {
      // A count that cannot be sized: nothing after it can be trusted.
      return CloseAndReport(file, SymBadSymbolText(entry).c_str());
    }
    if (header < 0) return CloseAndReport(file, ExtractFaultText(reader, true));

    bool match = (entry.code & 0xFF) == from;
    if (match) {
      TakeHeader(to, static_cast<int8_t>(entry.left), static_cast<int8_t>(entry.right),
                 static_cast<int8_t>(entry.count));
    }
    SymbolRecord* records = nullptr;
    if (entry.count > 0) {
      size_t size = sizeof(SymbolRecord) * static_cast<size_t>(entry.count);
      records = static_cast<SymbolRecord*>(HeapAlloc(size));
      if (!records) {
        std::fclose(file);
        NOMEM("EXTRACT");
        return 0;
      }
      if (!reader.ReadRecords(entry)) {
        HeapFree(records);
        return CloseAndReport(file, ExtractFaultText(reader, false));
      }
      std::memcpy(records, entry.records.data(), size);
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
