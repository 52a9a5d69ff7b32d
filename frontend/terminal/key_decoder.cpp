// Placeholder until the key decoder lands.
#include "frontend/terminal/key_decoder.h"
TermFlavour TermFlavourFromName(const char*) { return TermFlavour::Xterm; }
void KeyDecoder::Feed(const char*, size_t) {}
uint16_t KeyDecoder::Next() { return 0; }
void KeyDecoder::Flush() {}
