// Placeholder until the video memory lands.
#include "pc/devices.h"
uint8_t PeekB(uint16_t, uint16_t) { return 0; }
void PokeB(uint16_t, uint16_t, uint8_t) {}
uint16_t PeekW(uint16_t, uint16_t) { return 0; }
void PokeW(uint16_t, uint16_t, uint16_t) {}
void MemRead(uint16_t, uint16_t, void*, size_t) {}
void MemWrite(uint16_t, uint16_t, const void*, size_t) {}
uint8_t PlaneByte(int, uint16_t) { return 0; }
void SetPlaneByte(int, uint16_t, uint8_t) {}
