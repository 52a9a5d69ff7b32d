// Placeholder until the CGA and Hercules ports land.
#include "pc/devices.h"
int VideoPortIn(uint16_t, uint8_t&) { return 0; }
int VideoPortOut(uint16_t, uint8_t) { return 0; }
