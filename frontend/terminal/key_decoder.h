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

class KeyDecoder {
 public:
  explicit KeyDecoder(TermFlavour flavour) : flavour_(flavour) {}
  void Feed(const char* bytes, size_t count);
  // The next whole key, or 0 when none is complete. Bytes that may begin an
  // escape sequence are held until more come or Flush is called.
  uint16_t Next();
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
  size_t DecodeUtf8(size_t pos, bool flushing);
  void Emit(uint16_t bios_key);

  TermFlavour flavour_;
  std::string pending_;
  std::deque<uint16_t> ready_;
};
