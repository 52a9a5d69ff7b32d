// Turns the bytes a terminal sends into PC keys: the BIOS key words (scan
// code high, character low) whose key codes the program knows.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>

// Terminals differ in a few function-key sequences (ESC [ 23 ~ is F11 on an
// xterm but Shift-F1 on the Linux console).
enum class TermFlavour { Xterm, Linux };
// From the value of TERM ("linux..." is the console, all else xterm-like).
TermFlavour TermFlavourFromName(const char* term);

// What the terminal sent: a key, or a press of the left mouse button.
struct TermInput {
  uint16_t key = 0;  // the BIOS word; kMouseKey for a press
  int col = 0;       // the pressed cell of the terminal, from 0
  int row = 0;
};

class KeyDecoder {
 public:
  explicit KeyDecoder(TermFlavour flavour) : flavour_(flavour) {}
  void Feed(const char* bytes, size_t count);
  // The next whole key, or 0 when none is complete; mouse presses are passed
  // over. Bytes that may begin an escape sequence are held until more come
  // or Flush is called.
  uint16_t Next();
  // The next key or mouse press, in the order they came; key 0 when none.
  TermInput NextInput();
  // True while bytes are held that may still grow into a sequence.
  bool Holding() const { return !pending_.empty(); }
  // No more bytes come soon: a lone ESC is the Esc key, and the bytes of an
  // unfinished sequence are taken as keys of their own.
  void Flush();

 private:
  // Decodes what is held; with `flushing`, nothing is left held.
  void Decode(bool flushing);
  // One key or sequence at `pos`: the bytes it takes, 0 when it needs more.
  size_t DecodeOne(size_t pos, bool flushing);
  size_t DecodeEscape(size_t pos);
  // The mouse reports: SGR (CSI < b ; x ; y M, m for a release) and the
  // older X10 form (CSI M and three bytes).
  void DecodeSgrMouse(const std::string& params, char final);
  size_t DecodeX10Mouse(size_t pos);
  size_t DecodeUtf8(size_t pos, bool flushing);
  void Emit(uint16_t bios_key);
  // A report of mouse button `button` (xterm's code: the low two bits the
  // button, 32 motion, 64 and up the wheel and extra buttons) at a cell
  // counted from 1: only a left press is kept.
  void EmitMouse(int button, int col, int row);

  TermFlavour flavour_;
  std::string pending_;
  std::deque<TermInput> ready_;
};
