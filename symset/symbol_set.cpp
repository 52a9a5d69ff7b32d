// The symbol set in memory and its .SYM file: clearing and deleting slots,
// OPENSYM (signature "SYM", then entries of code, left, right, n and n
// three-byte records, to the end of the file), SaveSymbolSet and
// SymbolExtent.
//
// A set is saved through the machine's safe replacement of a file, so that a
// failed save never costs the old file.
#include "symset/symbol_set.h"

#include <cstring>

#include "app/file_names.h"
#include "pc/dos.h"
#include "ui/ui.h"

SymbolSet g_symbols;

long ReadSymbolFile(FILE* file, void* buffer, size_t size) {
  size_t got = std::fread(buffer, 1, size, file);
  if (got < size && std::ferror(file)) return -1;
  return static_cast<long>(got);
}

SymbolFileReader g_symbol_file_read = ReadSymbolFile;

namespace {

long ReadBytes(FILE* file, void* buffer, size_t size) {
  SymbolFileReader read = g_symbol_file_read ? g_symbol_file_read : ReadSymbolFile;
  return read(file, buffer, size);
}

bool IsSymbolCode(int code) {
  return code >= kFirstSymbol && code <= kLastSymbol;
}

// Ends a load: the file is closed before the message shows.
int16_t EndLoad(FILE* file, const char* text, int16_t result) {
  std::fclose(file);
  ERRMSG("%s", text);
  return result;
}

// What the set was when it was last loaded or saved, as its file holds it.
std::string g_saved_bytes = "SYM";

void MarkSaved() {
  g_saved_bytes = SymbolSetBytes();
}

}  // namespace

std::string SymbolSetBytes() {
  std::string bytes = "SYM";
  for (int code = kFirstSymbol; code <= kLastSymbol; ++code) {
    const SymbolSlot& slot = g_symbols.slots[code];
    if (!slot.records) continue;
    // The count field is 0..127 in every defined slot; a negative one would
    // make an entry no reader can take, so it is written as none.
    int count = slot.count > 0 ? slot.count : 0;
    const char header[4] = {static_cast<char>(slot.code), static_cast<char>(slot.left),
                            static_cast<char>(slot.right), static_cast<char>(count)};
    bytes.append(header, sizeof header);
    bytes.append(reinterpret_cast<const char*>(slot.records), sizeof(SymbolRecord) * count);
  }
  return bytes;
}

int SymbolSetModified() {
  return SymbolSetBytes() != g_saved_bytes;
}

void ClearSymbolTable() {
  std::memset(g_symbols.slots, 0, sizeof g_symbols.slots);
  MarkSaved();
}

int DeleteSymbol(int code) {
  if (code < 0 || code > 127) return 1;
  SymbolSlot& slot = g_symbols.slots[code];
  HeapFree(slot.records);
  slot = SymbolSlot{};
  return 1;
}

void DeleteAllSymbols() {
  for (int code = 0; code <= 127; ++code) DeleteSymbol(code);
}

int16_t OPENSYM(const char* name) {
  char full[kFullPathSize];
  ResolveDataPath(full, name);
  FILE* file = DosOpen(full, "rb");
  if (!file) {
    ERRMSG("Unable to open %s", full);
    return -1;
  }
  char signature[3];
  if (ReadBytes(file, signature, sizeof signature) != 3 || std::memcmp(signature, "SYM", 3) != 0) {
    std::fclose(file);
    ERRMSG("%s is not a valid symbol file", name);
    return -1;
  }
  for (;;) {
    uint8_t header[4];
    long got = ReadBytes(file, header, sizeof header);
    if (got == 0) {
      std::fclose(file);
      MarkSaved();
      return 1;
    }
    if (got == -1) return EndLoad(file, "Error on reading file", 0);
    if (got != 4) return EndLoad(file, "Unknown read error #1", 0);

    int code = static_cast<int8_t>(header[0]);
    int count = static_cast<int8_t>(header[3]);
    // A count byte of 128 or more lies outside the format: its records
    // cannot be sized, so nothing after it can be trusted either.
    if (count < 0) {
      std::fclose(file);
      ERRMSG("Bad symbol:  ASCII=%d  Records=%d", code, count);
      return 0;
    }
    bool valid = IsSymbolCode(code);
    if (valid) {
      SymbolSlot& slot = g_symbols.slots[code];
      slot.code = static_cast<uint8_t>(code);
      slot.left = static_cast<int8_t>(header[1]);
      slot.right = static_cast<int8_t>(header[2]);
      slot.count = static_cast<int8_t>(count);
      if (slot.records) {
        HeapFree(slot.records);
        slot.records = nullptr;
        ERRMSG("OPENSYM - freeing pointer");
      }
    }

    if (count == 0) {
      if (!valid) {
        ERRMSG("Bad symbol:  ASCII=%d  Records=%d", code, count);
        continue;
      }
      // Room for one record, so that having records means being defined.
      auto* one = static_cast<SymbolRecord*>(HeapAlloc(sizeof(SymbolRecord)));
      if (!one) {
        std::fclose(file);
        NOMEM("OPENSYM");
        return 0;
      }
      g_symbols.slots[code].records = one;
      continue;
    }

    size_t size = sizeof(SymbolRecord) * count;
    auto* records = static_cast<SymbolRecord*>(HeapAlloc(size));
    if (!records) {
      std::fclose(file);
      NOMEM("OPENSYM");
      return 0;
    }
    got = ReadBytes(file, records, size);
    if (got != static_cast<long>(size)) {
      HeapFree(records);
      const char* text = "Unknown read error #2";
      if (got > 0 && got < static_cast<long>(size)) {
        text = "Too few records read";
      } else if (got == 0) {
        text = "End of file";
      } else if (got == -1) {
        text = "Error on reading file";
      }
      return EndLoad(file, text, 0);
    }
    for (int k = 0; k < count; ++k) {
      if (records[k].op != OP_DRAW && records[k].op != OP_MOVE) {
        ERRMSG("Bad op-code on reading symbol %d", code);
        break;
      }
    }
    if (!valid) {
      HeapFree(records);
      ERRMSG("Bad symbol:  ASCII=%d  Records=%d", code, count);
      continue;
    }
    g_symbols.slots[code].records = records;
  }
}

int SaveSymbolSet(const char* name) {
  char full[kFullPathSize];
  ResolveDataPath(full, name);
  if (!DosCanCreate(full)) {
    ERRMSG("Unable to open %s", full);
    return 0;
  }
  DosReplacement file;
  if (!DosReplaceBegin(&file, full)) {
    ERRMSG("Unable to open %s", full);
    return 0;
  }
  std::string bytes = SymbolSetBytes();
  DosReplaceWrite(&file, bytes.data(), bytes.size());
  if (!DosReplaceCommit(&file)) {
    WRITEERR();
    return 0;
  }
  MarkSaved();
  return 1;
}

SymbolExtent::SymbolExtent(int code) {
  const SymbolSlot& slot = g_symbols.slots[code & 127];
  xmin = slot.left;
  xmax = slot.right;
  ymin = 0.0;
  ymax = 22.0;
  if (slot.count > 0 && slot.records) {
    for (int k = 0; k < slot.count; ++k) {
      const SymbolRecord& record = slot.records[k];
      if (record.x < xmin) xmin = record.x;
      if (record.x > xmax) xmax = record.x;
      if (record.y < ymin) ymin = record.y;
      if (record.y > ymax) ymax = record.y;
    }
  }
  if (xmax == xmin) {
    xmin -= 1;
    xmax += 1;
  }
  columns = static_cast<int16_t>(xmax - xmin + 1);
  rows = static_cast<int16_t>(ymax - ymin + 1);
}
