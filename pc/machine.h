// The emulated PC as the program sees it: registers and software interrupts,
// I/O ports, real-mode memory and the interrupt vector table.
//
// The program talks to this exactly as it would to the hardware: video BIOS
// (10h), keyboard BIOS (16h), clock BIOS (1Ah) through Int86, the adapter and
// timer ports through In/Out, and video memory through the Peek/Poke family.
#pragma once

#include <cstddef>
#include <cstdint>

// Registers of an interrupt call, in the classic DOS compiler layout: x for
// the 16-bit registers, h for their 8-bit halves (al is the low byte of ax).
struct WORDREGS {
  uint16_t ax, bx, cx, dx, si, di, cflag, flags;
};
struct BYTEREGS {
  uint8_t al, ah, bl, bh, cl, ch, dl, dh;
};
union REGS {
  WORDREGS x;
  BYTEREGS h;
};

// A software interrupt's entry. `far_buffer` stands for the far pointer that a
// few services take in ES:DX or ES:BX (the 17 palette bytes of 10h/1002h);
// it is null for all others.
using InterruptVector = void (*)(REGS& regs, void* far_buffer);

// Issues software interrupt `number` through the vector table: `in` is copied,
// the handler runs on the copy, and the result lands in `out` (which may be
// `in`). Returns out->x.ax as the DOS compilers did.
int Int86(int number, const REGS* in, REGS* out);
int Int86x(int number, const REGS* in, REGS* out, void* far_buffer);

// I/O ports. OutW writes the low byte to `port` and the high byte to port+1,
// as `out dx, ax` does for an index/data register pair.
uint8_t In(uint16_t port);
void Out(uint16_t port, uint8_t value);
void OutW(uint16_t port, uint16_t value);

// Real-mode memory, addressed by segment and offset (linear = seg * 16 + off,
// within the first megabyte). Reads and writes in A000h go through the
// EGA/VGA graphics controller while a planar mode is set.
uint8_t PeekB(uint16_t seg, uint16_t off);
void PokeB(uint16_t seg, uint16_t off, uint8_t value);
uint16_t PeekW(uint16_t seg, uint16_t off);
void PokeW(uint16_t seg, uint16_t off, uint16_t value);
// Block copies between memory and a buffer of the program (movedata).
void MemRead(uint16_t seg, uint16_t off, void* dst, size_t count);
void MemWrite(uint16_t seg, uint16_t off, const void* src, size_t count);

// The interrupt flag (cli / sti).
void DisableInterrupts();
void EnableInterrupts();

// Interrupt vector table, as the DOS get-vector (21h/35h) and set-vector
// (21h/25h) services see it.
InterruptVector DosGetVect(int number);
void DosSetVect(int number, InterruptVector vector);
