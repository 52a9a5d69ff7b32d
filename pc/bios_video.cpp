// Placeholder until the video BIOS lands.
#include "pc/devices.h"
void VideoReset(Adapter) {}
void BiosVideoService(REGS&, void*) {}
