// Placeholder until the display view lands.
#include "pc/devices.h"
DisplayView GetDisplayView() { return DisplayView{}; }
uint16_t DisplayCell(int, int) { return 0x0720; }
void DisplayPixels(std::vector<uint8_t>& out) { out.clear(); }
Rgb DisplayColour(uint8_t) { return Rgb{0, 0, 0}; }
CellLook TextCellLook(uint8_t) { return CellLook{}; }
void SetShadowCell(int, int, uint8_t, uint8_t) {}
