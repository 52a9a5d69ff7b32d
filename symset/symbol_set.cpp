// The symbol set in memory and its .SYM file: clearing and deleting slots,
// OPENSYM and SaveSymbolSet (the bytes read and written by glyph/sym_file.h,
// the slots, the heap and the messages here), the set as glyphs and back,
// and SymbolExtent.
//
// A set is saved through the machine's safe replacement of a file, so that a
// failed save never costs the old file.
#include "symset/symbol_set.h"

#include <cstring>

#include "glyph/sym_file.h"
#include "names/file_names.h"
#include "pc/dos.h"
#include "ui/ui.h"

SymbolSet g_symbols;

namespace {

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
  // Every slot's fields are bytes already: nothing can be refused.
  std::string bytes, error;
  WriteSym(GlyphsOfSymbolSet(), bytes, error);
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
  SymReader reader([file](void* buffer, size_t size) { return DosRead(file, buffer, size); });
  if (!reader.ReadSignature()) {
    std::fclose(file);
    ERRMSG("%s is not a valid symbol file", name);
    return -1;
  }
  for (;;) {
    SymEntry entry;
    int header = reader.ReadHeader(entry);
    if (header == 0) {
      std::fclose(file);
      MarkSaved();
      return 1;
    }
    if (header < 0) return EndLoad(file, SymFaultText(reader.fault(), entry).c_str(), 0);

    int code = entry.code;
    bool valid = IsSymbolCode(code);
    if (valid) {
      SymbolSlot& slot = g_symbols.slots[code];
      slot.code = static_cast<uint8_t>(code);
      slot.left = static_cast<int8_t>(entry.left);
      slot.right = static_cast<int8_t>(entry.right);
      slot.count = static_cast<int8_t>(entry.count);
      if (slot.records) {
        HeapFree(slot.records);
        slot.records = nullptr;
        ERRMSG("OPENSYM - freeing pointer");
      }
    }
    if (entry.count == 0 && !valid) {
      ERRMSG("%s", SymBadSymbolText(entry).c_str());
      continue;
    }
    // Room for one record at least, so that having records means being
    // defined; taken before the records are read, as the load always did.
    size_t size = sizeof(SymbolRecord) * (entry.count > 0 ? entry.count : 1);
    auto* records = static_cast<SymbolRecord*>(HeapAlloc(size));
    if (!records) {
      std::fclose(file);
      NOMEM("OPENSYM");
      return 0;
    }
    if (!reader.ReadRecords(entry)) {
      HeapFree(records);
      return EndLoad(file, SymFaultText(reader.fault(), entry).c_str(), 0);
    }
    if (SymFirstBadOp(entry) >= 0) ERRMSG("%s", SymBadOpText(entry).c_str());
    if (!valid) {
      HeapFree(records);
      ERRMSG("%s", SymBadSymbolText(entry).c_str());
      continue;
    }
    if (entry.count > 0) std::memcpy(records, entry.records.data(), size);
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

SlotCopy CopyOfSlot(int code) {
  const SymbolSlot& slot = g_symbols.slots[code & 127];
  SlotCopy copy;
  copy.code = slot.code;
  copy.left = slot.left;
  copy.right = slot.right;
  copy.count = slot.count;
  copy.has_records = slot.records != nullptr;
  if (slot.records && slot.count > 0) copy.records.assign(slot.records, slot.records + slot.count);
  return copy;
}

int PutSlot(int code, const SlotCopy& copy) {
  SymbolSlot& slot = g_symbols.slots[code & 127];
  SymbolRecord* records = nullptr;
  if (copy.has_records) {
    // Room for one record at least: having records means being defined.
    size_t room = copy.records.empty() ? 1 : copy.records.size();
    records = static_cast<SymbolRecord*>(HeapAlloc(room * sizeof(SymbolRecord)));
    if (!records) return NOMEM("PutSlot");
    if (!copy.records.empty()) {
      std::memcpy(records, copy.records.data(), copy.records.size() * sizeof(SymbolRecord));
    }
  }
  HeapFree(slot.records);
  slot.code = copy.code;
  slot.left = copy.left;
  slot.right = copy.right;
  slot.count = copy.count;
  slot.records = records;
  return 1;
}

GlyphSet GlyphsOfSymbolSet() {
  GlyphSet glyphs;
  for (int code = kFirstSymbol; code <= kLastSymbol; ++code) {
    const SymbolSlot& slot = g_symbols.slots[code];
    if (!slot.records) continue;
    Glyph glyph;
    glyph.code = code;
    glyph.left = slot.left;
    glyph.right = slot.right;
    if (slot.count > 0) glyph.records.assign(slot.records, slot.records + slot.count);
    glyphs.push_back(glyph);
  }
  return glyphs;
}

int SymbolSetOfGlyphs(const GlyphSet& glyphs) {
  DeleteAllSymbols();
  for (const Glyph& glyph : glyphs) {
    if (glyph.code < kFirstSymbol || glyph.code > kLastSymbol) continue;
    size_t count = glyph.records.size() < kMaxRecords ? glyph.records.size() : kMaxRecords;
    // Room for one record at least: having records means being defined.
    size_t room = count > 0 ? count : 1;
    auto* records = static_cast<SymbolRecord*>(HeapAlloc(room * sizeof(SymbolRecord)));
    if (!records) {
      DeleteAllSymbols();
      return NOMEM("SymbolSetOfGlyphs");
    }
    if (count > 0) std::memcpy(records, glyph.records.data(), count * sizeof(SymbolRecord));
    SymbolSlot& slot = g_symbols.slots[glyph.code];
    slot.code = static_cast<uint8_t>(glyph.code);
    slot.left = static_cast<int8_t>(glyph.left);
    slot.right = static_cast<int8_t>(glyph.right);
    slot.count = static_cast<int8_t>(count);
    slot.records = records;
  }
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
