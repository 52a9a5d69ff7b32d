// Clock BIOS, interrupt 1Ah.
//
//   AH = 00h  read the tick count: CX:DX = ticks since midnight (about 18.2 a
//             second), AL = 1 when midnight has passed since the last read
//             (the flag is cleared by the read)
//   AH = 01h  set the tick count from CX:DX
//
// The count lives where the BIOS keeps it, 0040:006C, with the midnight flag
// at 0040:0070. The presenter decides how fast time passes: headless runs
// advance it on every read, the terminal follows the wall clock.
#include <ctime>

#include "pc/devices.h"

namespace {

void StoreTicks(uint32_t ticks) {
  PokeW(kBdaSeg, kBdaTicks, static_cast<uint16_t>(ticks & 0xFFFF));
  PokeW(kBdaSeg, kBdaTicks + 2, static_cast<uint16_t>(ticks >> 16));
}

}  // namespace

uint32_t ClockTicks() {
  return PeekW(kBdaSeg, kBdaTicks) | (static_cast<uint32_t>(PeekW(kBdaSeg, kBdaTicks + 2)) << 16);
}

void ClockReset() {
  StoreTicks(0);
  PokeB(kBdaSeg, kBdaMidnight, 0);
}

void ClockSetTicks(uint32_t ticks) {
  // Going backwards means the day turned over, as the timer interrupt would
  // have seen it.
  if (ticks >= kTicksPerDay) {
    ticks %= kTicksPerDay;
    PokeB(kBdaSeg, kBdaMidnight, 1);
  } else if (ticks < ClockTicks()) {
    PokeB(kBdaSeg, kBdaMidnight, 1);
  }
  StoreTicks(ticks);
}

void ClockFollowWallClock() {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  tm local{};
  localtime_r(&now.tv_sec, &local);
  uint64_t us =
      (static_cast<uint64_t>(local.tm_hour) * 3600 + local.tm_min * 60 + local.tm_sec) * 1000000 +
      static_cast<uint64_t>(now.tv_nsec / 1000);
  uint64_t ticks = us * 1193182 / (65536ull * 1000000);
  if (ticks >= kTicksPerDay) ticks = kTicksPerDay - 1;  // a leap second
  ClockSetTicks(static_cast<uint32_t>(ticks));
}

void ClockAdvance(uint32_t ticks) {
  uint64_t next = static_cast<uint64_t>(ClockTicks()) + ticks;
  if (next >= kTicksPerDay) {
    PokeB(kBdaSeg, kBdaMidnight, 1);
    next %= kTicksPerDay;
  }
  StoreTicks(static_cast<uint32_t>(next));
}

void BiosClockService(REGS& regs, void*) {
  switch (regs.h.ah) {
    case 0x00: {
      if (Presenter* presenter = AttachedPresenter()) presenter->ClockRead();
      uint32_t ticks = ClockTicks();
      regs.x.cx = static_cast<uint16_t>(ticks >> 16);
      regs.x.dx = static_cast<uint16_t>(ticks & 0xFFFF);
      regs.h.al = PeekB(kBdaSeg, kBdaMidnight);
      PokeB(kBdaSeg, kBdaMidnight, 0);
      break;
    }
    case 0x01:
      StoreTicks((static_cast<uint32_t>(regs.x.cx) << 16 | regs.x.dx) % kTicksPerDay);
      break;
    default:
      break;
  }
}
