// Fuzzing the terminal's input decoder (KeyDecoder): the first byte picks
// the terminal flavour and how the rest is cut into reads; the keys must be
// the same whatever the cuts, as long as no read ends the held bytes (the
// presenter flushes only when no more bytes come).
#include <string>
#include <vector>

#include "frontend/terminal/key_decoder.h"
#include "fuzz/fuzz_support.h"

namespace {

std::vector<uint16_t> Decode(TermFlavour flavour, const uint8_t* data, size_t size,
                             const std::vector<size_t>& cuts) {
  KeyDecoder decoder(flavour);
  std::vector<uint16_t> keys;
  size_t from = 0;
  for (size_t cut : cuts) {
    decoder.Feed(reinterpret_cast<const char*>(data + from), cut - from);
    while (uint16_t key = decoder.Next()) keys.push_back(key);
    from = cut;
  }
  decoder.Feed(reinterpret_cast<const char*>(data + from), size - from);
  while (uint16_t key = decoder.Next()) keys.push_back(key);
  decoder.Flush();
  while (uint16_t key = decoder.Next()) keys.push_back(key);
  FUZZ_CHECK(!decoder.Holding(), "a flush leaves nothing held");
  return keys;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  TermFlavour flavour = data[0] & 1 ? TermFlavour::Linux : TermFlavour::Xterm;
  unsigned step = 1 + (data[0] >> 1);
  ++data;
  --size;
  std::vector<uint16_t> whole = Decode(flavour, data, size, {});
  std::vector<size_t> cuts;
  for (size_t at = step; at < size; at += step) cuts.push_back(at);
  FUZZ_CHECK(Decode(flavour, data, size, cuts) == whole,
             "the same keys however the bytes are split");
  std::vector<size_t> bytewise;
  for (size_t at = 1; at < size; ++at) bytewise.push_back(at);
  FUZZ_CHECK(Decode(flavour, data, size, bytewise) == whole, "the same keys byte by byte");
  return 0;
}
