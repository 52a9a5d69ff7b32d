// Inside the emulated PC: how its devices reach one another. Nothing outside
// pc/ includes this; the program uses machine.h and dos.h, hosts use host.h.
#pragma once

#include <sys/stat.h>

#include <cstdint>
#include <string>

#include "pc/host.h"
#include "pc/machine.h"

// BIOS data area, segment 0040h.
constexpr uint16_t kBdaSeg = 0x0040;
constexpr uint16_t kBdaKbdHead = 0x1A;  // word: offset of the next key to take
constexpr uint16_t kBdaKbdTail = 0x1C;  // word: offset where the next key goes
constexpr uint16_t kBdaKbdBuffer = 0x1E;
constexpr uint16_t kBdaKbdBufferEnd = 0x3E;  // 16 words, one always free
constexpr uint16_t kBdaVideoMode = 0x49;
constexpr uint16_t kBdaColumns = 0x4A;      // word
constexpr uint16_t kBdaCursorPos = 0x50;    // word per page: column low, row high
constexpr uint16_t kBdaCursorShape = 0x60;  // word: end line low, start line high
constexpr uint16_t kBdaCrtcPort = 0x63;     // word: 3B4h or 3D4h
constexpr uint16_t kBdaModeControl = 0x65;  // last value of the CGA/MDA mode port
constexpr uint16_t kBdaTicks = 0x6C;        // dword
constexpr uint16_t kBdaMidnight = 0x70;
constexpr uint16_t kBdaRows = 0x84;        // rows on screen minus one
constexpr uint16_t kBdaCharHeight = 0x85;  // word
constexpr uint16_t kBdaEgaInfo = 0x87;
constexpr uint16_t kBdaEgaSwitches = 0x88;

// Video (video_memory.cpp, vga_regs.cpp, cga_herc_regs.cpp, bios_video.cpp).
// Clears all of memory and sets the adapter's registers and BIOS mode as at
// power-on, then the start-up text mode.
void VideoReset(Adapter adapter);
// The default entry of interrupt 10h.
void BiosVideoService(REGS& regs, void* far_buffer);
// The adapter's ports: 1 when `port` belongs to the video hardware.
int VideoPortIn(uint16_t port, uint8_t& value);
int VideoPortOut(uint16_t port, uint8_t value);

// Keyboard (bios_keyboard.cpp).
void KeyboardReset();
void BiosKeyboardService(REGS& regs, void* far_buffer);

// Mouse (mouse.cpp).
void MouseReset();
void MouseService(REGS& regs, void* far_buffer);

// Clock (bios_clock.cpp).
void ClockReset();
void BiosClockService(REGS& regs, void* far_buffer);

// Timer channel 2 and the speaker gate (speaker.cpp).
void SpeakerReset();
int SpeakerPortIn(uint16_t port, uint8_t& value);
int SpeakerPortOut(uint16_t port, uint8_t value);

// DOS (dos_files.cpp, dos_replace.cpp, heap.cpp).
// DosHostPath, and in `found` what lstat says of the file it names (its
// st_mode 0 when there is none), so that callers need not look again.
std::string DosHostPathStat(const char* name, struct stat* found);
void HeapReset();
// Clears the fault seam of the file replacement.
void DosReplaceReset();
// Clears the seam that forgets the program's path.
void DosProgramPathReset();
