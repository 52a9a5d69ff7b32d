// The symbol set held in memory: its slots, the loading and saving of its
// .SYM file (whose bytes glyph/sym_file.h reads and writes), Xtract and
// Copy, the set as glyphs and back, and the box a symbol is drawn in when
// enlarged.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "glyph/glyph.h"

// One character code. Empty: all 0, no records. Defined: code = index and a
// record list (room for one record at least, even with count 0). Header only:
// code, widths and count set, but no record list (it could not be read).
struct SymbolSlot {
  uint8_t code;
  int8_t left;
  int8_t right;
  int8_t count;
  SymbolRecord* records;  // HeapAlloc'd, owned by the slot
};

constexpr size_t kSetNameSize = 80;

struct SymbolSet {
  SymbolSlot slots[128];               // by character code; 0..31 stay empty
  char input_name[kSetNameSize];       // setting "inname"
  char output_name[kSetNameSize];      // setting "outname"
  char extraction_name[kSetNameSize];  // the other set of Xtract
  int16_t current_symbols;             // slots 32..127 in use; the status panel recounts it
};
extern SymbolSet g_symbols;

// The box a symbol is drawn in when enlarged: its cell from left to right,
// the band y = 0 to 22 and every record. Computed by the constructor, so
// SymbolExtent(code) reads as the call it is.
struct SymbolExtent {
  SymbolExtent() = default;
  explicit SymbolExtent(int code);
  double xmin = 0, xmax = 0, ymin = 0, ymax = 0;
  int16_t columns = 0, rows = 0;
};

// Zeroes all 128 slots without releasing anything: once, at start-up.
void ClearSymbolTable();
// Releases the slot's records and empties it. Any code 0..127; returns 1.
int DeleteSymbol(int code);
void DeleteAllSymbols();
// Loads the set file `name` (through the data path) into the slots it names.
// 1: read to the end; -1: not opened or not a symbol file; 0: another
// reported error. Symbols read before an error stay.
int16_t OPENSYM(const char* name);
// Writes every defined symbol to `name` (through the data path), replacing
// the file only once the new one is complete. 1 when written.
int SaveSymbolSet(const char* name);
// The set as its .SYM file holds it: the signature, then each defined
// symbol of 32..127 in ascending codes.
std::string SymbolSetBytes();
// 1 when the set in memory is not what was last loaded or saved (or, before
// either, the empty set): the mark that closing the window asks by.
int SymbolSetModified();

// Copies the first symbol with code `from` in the set file `set_name`
// (through the data path) into slot `to`, as code `to`. 1 when done, -1 when
// the file cannot be opened or is not a symbol file, 0 after another reported
// error.
int16_t EXTRACT(const char* set_name, int from, int to);
// Copies symbol `from` of the set in memory into slot `to`.
void COPYSYM(int from, int to);

// --- one slot kept and put back (the Alter screen's undo) ---------------------

// A slot as it stands, its records copied: what an undo puts back.
struct SlotCopy {
  uint8_t code = 0;
  int8_t left = 0, right = 0, count = 0;
  bool has_records = false;  // a header-only slot has a count and no records
  std::vector<SymbolRecord> records;
  friend bool operator==(const SlotCopy&, const SlotCopy&) = default;
};
SlotCopy CopyOfSlot(int code);
// Puts `copy` into slot `code` as it was, records and all. 0 when memory
// ran out (reported as "Insufficient memory: PutSlot"); the slot is then as
// it was before.
int PutSlot(int code, const SlotCopy& copy);

// --- the set in memory as glyphs ------------------------------------------------

// The defined symbols of the set in memory (codes 32..127; a header-only
// slot has no records to give and is left out).
GlyphSet GlyphsOfSymbolSet();
// Replaces the set in memory by the glyphs of codes 32..127. 0 when memory
// ran out (reported as "Insufficient memory: SymbolSetOfGlyphs"); the set
// is then empty.
int SymbolSetOfGlyphs(const GlyphSet& glyphs);
