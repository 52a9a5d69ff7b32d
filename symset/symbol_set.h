// The symbol set held in memory, its slots and stroke records, the .SYM file
// reader and writer, and the box a symbol is drawn in when enlarged.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

// Pen op-codes of a record; no other value is valid in a file.
constexpr uint8_t OP_DRAW = 2;  // a line from the previous point to (x, y)
constexpr uint8_t OP_MOVE = 3;  // pen up, to (x, y): a new stroke

// Three bytes, as in the file.
struct SymbolRecord {
  int8_t x;
  int8_t y;  // upwards; the baseline is 0
  uint8_t op;
};
static_assert(sizeof(SymbolRecord) == 3, "records are stored and read as three bytes");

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

constexpr int kFirstSymbol = 32;
constexpr int kLastSymbol = 127;
constexpr int kMaxRecords = 127;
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

// How OPENSYM reads: the bytes transferred, or -1 when the read failed, as
// the DOS read service tells it. A test may put a failing reader here; null
// or the default reads with fread.
using SymbolFileReader = long (*)(FILE* file, void* buffer, size_t size);
extern SymbolFileReader g_symbol_file_read;
long ReadSymbolFile(FILE* file, void* buffer, size_t size);

// --- glyphs: symbols apart from the set in memory ---------------------------------

// A symbol as the readers and writers of other forms pass it.
struct Glyph {
  int code = 0;                       // 0..127
  int left = 0, right = 0;            // -128..127
  std::vector<SymbolRecord> records;  // at most kMaxRecords
};
// In ascending codes, each at most once.
using GlyphSet = std::vector<Glyph>;

// The defined symbols of the set in memory (codes 32..127; a header-only
// slot has no records to give and is left out).
GlyphSet GlyphsOfSymbolSet();
// Replaces the set in memory by the glyphs of codes 32..127. 0 when memory
// ran out (reported as "Insufficient memory: SymbolSetOfGlyphs"); the set
// is then empty.
int SymbolSetOfGlyphs(const GlyphSet& glyphs);

// The text form of a set, to keep it readable and diffable: '#' begins a
// comment; a symbol is
//   CODE LEFT RIGHT : OP X Y OP X Y ...
// with OP M (pen up, move) or D (draw), on one line or continued on lines
// that begin with white space. CODE is a number 0..127 or a character in
// single quotes ('A'). Reads `text` (`name` for messages, "NAME:LINE:
// reason"); the glyphs come in ascending codes, whatever the order of the
// text. 0 with `error` set on the first fault, with `glyphs` then incomplete.
int ReadSymbolText(const std::string& text, const char* name, GlyphSet& glyphs, std::string& error);
// The text form of `glyphs`, in the order given; every stroke begins a new
// line when the records would not fit in 80 columns.
std::string WriteSymbolText(const GlyphSet& glyphs);
