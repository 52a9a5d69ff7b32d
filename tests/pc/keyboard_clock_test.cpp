// Keyboard and clock BIOS, the timer and speaker ports, and the interrupt
// vector table.
#include <gtest/gtest.h>

#include <vector>

#include "pc/host.h"
#include "pc/machine.h"

namespace {

// Drives the machine as a DOS program does, with register calls through Int86 and port writes,
// while host functions such as KeyboardPush and ClockSetTicks supply the input. Machine state is
// global, so the fixture or the test itself calls PcReset first; the key name tests only convert
// values and need no reset. A test that installs an interrupt handler or a presenter takes it out
// again before it ends.
class KeyboardTest : public ::testing::Test {
 protected:
  void SetUp() override { PcReset(Adapter::Vga); }
};

// Removes the oldest key and returns its scan code in the high byte and its character in the low
// one: 0x1E61 is scan code 1Eh with 'a'. The tests queue a key before calling it.
uint16_t ReadKey() {
  REGS r{};
  r.h.ah = 0x00;
  Int86(0x16, &r, &r);
  return r.x.ax;
}

// Returns the waiting key, or 0 with the zero flag set.
uint16_t PeekKey(bool& zero) {
  REGS r{};
  r.h.ah = 0x01;
  Int86(0x16, &r, &r);
  zero = (r.x.flags & 0x40) != 0;
  return r.x.ax;
}

TEST_F(KeyboardTest, ReadTakesKeysInOrderAndPeekLeavesThem) {
  ASSERT_EQ(KeyboardPush(0x1E61), 1);
  ASSERT_EQ(KeyboardPush(0x4800), 1);
  // Starts as true so that the false below must come from PeekKey.
  bool zero = true;
  EXPECT_EQ(PeekKey(zero), 0x1E61);
  EXPECT_FALSE(zero);
  EXPECT_EQ(KeyboardCount(), 2);
  EXPECT_EQ(ReadKey(), 0x1E61);
  EXPECT_EQ(ReadKey(), 0x4800);
  EXPECT_EQ(PeekKey(zero), 0);
  EXPECT_TRUE(zero);
}

TEST_F(KeyboardTest, BufferHoldsFifteenKeysAndWrapsAround) {
  for (int round = 0; round < 3; ++round) {
    for (int i = 0; i < 15; ++i) ASSERT_EQ(KeyboardPush(static_cast<uint16_t>(0x100 + i)), 1);
    // The refused key must change neither the count nor the order, so the reads below still give
    // 0x100 to 0x10E.
    EXPECT_EQ(KeyboardPush(0x0200), 0) << "the sixteenth key has no room";
    EXPECT_EQ(KeyboardCount(), 15);
    for (int i = 0; i < 15; ++i) EXPECT_EQ(ReadKey(), 0x100 + i);
    EXPECT_EQ(KeyboardCount(), 0);
    KeyboardPush(0x0300);  // moves the head so the next round starts elsewhere
    ReadKey();
  }
}

TEST(KeyNames, ScriptNamesGiveTheKeyCodesOfThePrograms) {
  struct Case {
    const char* name;
    int code;
  };
  // Keys with a character give its code, the others the negated scan code: Up has scan code 48h =
  // 72 and so gives -72. The mixed spellings show that case does not matter.
  const Case cases[] = {
      {"Enter", 13},      {"esc", 27},   {"Tab", 9},    {"Backspace", 8},  {"Space", 32},
      {"Up", -72},        {"Down", -80}, {"Left", -75}, {"Right", -77},    {"Home", -71},
      {"End", -79},       {"PgUp", -73}, {"PgDn", -81}, {"Ins", -82},      {"Del", -83},
      {"F1", -59},        {"F5", -63},   {"f10", -68},  {"Shift-F1", -84}, {"Shift-F4", -87},
      {"SHIFT-F10", -93}, {"Ctrl-A", 1}, {"Ctrl-C", 3}, {"ctrl-z", 26},
  };
  for (const Case& c : cases) {
    uint16_t key = 0;
    ASSERT_EQ(KeyFromName(c.name, key), 1) << c.name;
    EXPECT_EQ(KeyCode(key), c.code) << c.name;
  }
  uint16_t key = 0;
  EXPECT_EQ(KeyFromName("F13", key), 0);
  ASSERT_EQ(KeyFromName("F11", key), 1);
  EXPECT_EQ(KeyCode(key), -133);
  // Ctrl needs a letter after it; nothing or a digit is refused.
  EXPECT_EQ(KeyFromName("Ctrl-", key), 0);
  EXPECT_EQ(KeyFromName("Ctrl-1", key), 0);
  EXPECT_EQ(KeyFromName("Ctrl-C", key), 1);
  EXPECT_EQ(key, 0x2E03) << "Ctrl-C comes with the C key's scan code";
}

TEST(KeyNames, CodesAndCharactersRoundTrip) {
  // The low byte is 0, so the code is the negated high byte: 85h = 133 gives -133.
  EXPECT_EQ(KeyCode(0x8500), -133);
  EXPECT_EQ(KeyCode(KeyFromCode(-133)), -133);
  EXPECT_EQ(KeyCode(KeyFromCode(43)), 43);
  EXPECT_EQ(KeyFromChar('a'), 0x1E61);
  EXPECT_EQ(KeyFromChar('+'), 0x0D2B);
  EXPECT_EQ(KeyFromChar(13), 0x1C0D);
  EXPECT_EQ(KeyCode(KeyFromChar(130)), 130);
}

// Reads the tick count as the clock BIOS gives it.
uint32_t ReadTicks(bool& midnight) {
  REGS r{};
  r.h.ah = 0x00;
  Int86(0x1A, &r, &r);
  midnight = r.h.al != 0;
  // The count is split over CX (high) and DX (low). The cast keeps the shift unsigned.
  return static_cast<uint32_t>(r.x.cx) << 16 | r.x.dx;
}

TEST(Clock, MidnightFlagIsRaisedOnceWhenTheDayTurns) {
  PcReset(Adapter::Vga);
  ClockSetTicks(kTicksPerDay - 1);
  bool midnight = false;
  EXPECT_EQ(ReadTicks(midnight), kTicksPerDay - 1);
  EXPECT_FALSE(midnight);
  // Three ticks from the last one of the day pass through 0 and 1 to 2.
  ClockAdvance(3);
  EXPECT_EQ(ReadTicks(midnight), 2u);
  EXPECT_TRUE(midnight);
  EXPECT_EQ(ReadTicks(midnight), 2u);
  EXPECT_FALSE(midnight) << "the read clears the flag";
  ClockSetTicks(1);  // backwards: the day turned over
  ReadTicks(midnight);
  EXPECT_TRUE(midnight);
}

TEST(Speaker, GateOnCountsABeepAtTheProgrammedDivisor) {
  PcReset(Adapter::Vga);
  // Stores only the speaker changes, in order; the other callbacks are empty because the interface
  // requires them.
  struct Recorder : Presenter {
    std::vector<std::pair<bool, uint16_t>> changes;
    void KeyWanted() override {}
    void KeyLook(bool) override {}
    void ClockRead() override {}
    void SpeakerChanged(bool on, uint16_t divisor) override { changes.push_back({on, divisor}); }
    void Shutdown() override {}
  } recorder;
  AttachPresenter(&recorder);
  // Selects timer channel 2 with the low byte sent first, so 6000 = 1770h goes out as 70h, then
  // 17h.
  Out(0x43, 0xB6);
  Out(0x42, 6000 & 0xFF);
  Out(0x42, 6000 >> 8);
  // Port 61h has other bits besides the gate (bit 0) and the speaker data (bit 1), so its value is
  // read and written back around the change.
  uint8_t kept = In(0x61);
  Out(0x61, kept | 3);
  Out(0x61, kept | 3);  // no change, no second beep
  Out(0x61, kept);
  // The recorder is a local object, so it must be detached before it goes out of scope.
  AttachPresenter(nullptr);
  EXPECT_EQ(SpeakerBeeps(), 1);
  ASSERT_EQ(recorder.changes.size(), 2u);
  EXPECT_EQ(recorder.changes[0], std::make_pair(true, uint16_t{6000}));
  EXPECT_FALSE(recorder.changes[1].first);
  Out(0x61, kept | 1);  // gate without speaker data: silent
  EXPECT_EQ(SpeakerBeeps(), 1);
}

int g_calls = 0;
// Answers with a value the BIOS would not give for the queued key and does not pass the call on.
void CountingHandler(REGS& r, void*) {
  ++g_calls;
  r.x.ax = 0x1234;
}

TEST(Vectors, ReplacedEntryReceivesCallsUntilPutBack) {
  PcReset(Adapter::Vga);
  InterruptVector bios = DosGetVect(0x16);
  DosSetVect(0x16, CountingHandler);
  KeyboardPush(0x1E61);
  REGS r{};
  r.h.ah = 0x01;
  EXPECT_EQ(Int86(0x16, &r, &r), 0x1234);
  EXPECT_EQ(g_calls, 1);
  DosSetVect(0x16, bios);
  // The key is still there, since the replaced entry kept the peek from the BIOS.
  EXPECT_EQ(ReadKey(), 0x1E61);
  EXPECT_EQ(g_calls, 1);
}

TEST(Vectors, UnusedInterruptsReturnTheirRegistersUnchanged) {
  PcReset(Adapter::Vga);
  REGS r{};
  r.x.ax = 0xABCD;
  r.x.bx = 0x1111;
  // A separate output block starts at zero, so the values must have been carried over from the
  // input.
  REGS out{};
  Int86(0x60, &r, &out);
  EXPECT_EQ(out.x.ax, 0xABCD);
  EXPECT_EQ(out.x.bx, 0x1111);
}

}  // namespace
