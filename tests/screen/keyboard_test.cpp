// Key codes, the pending key, the hot keys, the poll, the beep and the clock
// wait.
#include "screen/keyboard.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pc/host.h"
#include "pc/machine.h"
#include "screen/text_screen.h"
#include "services/services.h"
#include "tests/support/harness.h"

namespace {

// What the hot-key actions saw.
struct ActionLog {
  // Entries keep the order in which the actions ran, so a test can check both which action ran and
  // that it ran once.
  std::vector<std::string> calls;
  // Stays at -1 until Help runs. The start-up help context is 0, so a 0 here could not tell the
  // two cases apart.
  int help_context_seen = -1;
};
// The service methods write here, so it is shared state. SetUp and the key script test replace it
// with a fresh log before they use it.
ActionLog g_log;

// Services that log the hot keys they are asked to run.
class LoggingServices : public ProgramServices {
 public:
  // Copies g_help_context at the moment of the call, which shows what a help screen would see
  // while GetKey is still running.
  void Help() override {
    g_log.calls.push_back("help");
    g_log.help_context_seen = g_help_context;
  }
  void View() override { g_log.calls.push_back("view"); }
  void StoreAll() override { g_log.calls.push_back("store_all"); }
  // The mask goes into the entry, so comparing with "directory *.SYM" checks the call and its
  // argument together.
  void Directory(const char* mask) override {
    g_log.calls.push_back(std::string("directory ") + mask);
  }
  void MainMenu() override { g_log.calls.push_back("main_menu"); }
};
LoggingServices g_logging;

// Queues the codes in order as BIOS key words. The ASSERT needs a void function, and on failure it
// leaves this helper but not the calling test.
void Type(std::initializer_list<int> codes) {
  for (int code : codes) ASSERT_EQ(KeyboardPush(KeyFromCode(code)), 1) << code;
}

// Keys go straight into the BIOS buffer; nobody is attached to type more.
class Keys : public ::testing::Test {
 protected:
  // The machine is reset before the screen and keyboard state that sit on top of it. The logging
  // services go in last, so hot keys run by GetKey end up in g_log.
  void SetUp() override {
    PcReset(Adapter::Vga);
    ResetTextScreen();
    ResetKeyboard();
    g_log = ActionLog{};
    InstallServices(&g_logging);
  }
  void TearDown() override {
    ResetKeyboard();
    InstallServices(nullptr);
  }
};

TEST_F(Keys, ReadKeyGivesTheCharacterOrMinusTheScanCode) {
  struct Case {
    uint16_t bios_key;
    int code;
  };
  // The low byte of a BIOS word is the character and the high byte the scan code. 0x1C0D gives its
  // low byte, 13. 0x3B00 has a zero low byte, so it gives minus 0x3B, which is -59. 0x00E9 has no
  // scan code but still counts as a character, and stays positive at 233.
  const Case cases[] = {{0x1C0D, 13},  {0x011B, 27},   {0x1E61, 'a'},  {0x3B00, -59},
                        {0x5100, -81}, {0x8500, -133}, {0x00E9, 0xE9}, {0x2E03, 3}};
  for (const Case& c : cases) {
    ASSERT_EQ(KeyboardPush(c.bios_key), 1);
    EXPECT_EQ(PeekKey(), c.code) << std::hex << c.bios_key;
    EXPECT_EQ(KeyboardCount(), 1) << "peeking leaves the key";
    EXPECT_EQ(ReadKey(), c.code) << std::hex << c.bios_key;
    EXPECT_EQ(KeyboardCount(), 0);
  }
  // An empty buffer peeks as 0, without waiting.
  EXPECT_EQ(PeekKey(), 0);
}

// ReadKey is the layer below GetKey: it takes from the BIOS buffer alone, so F1 comes back as a
// plain code and the pending 13 is still there afterwards.
TEST_F(Keys, ReadKeyIgnoresThePendingKeyAndTheHotKeys) {
  PushBackKey(13);
  Type({KEY_F1});
  EXPECT_EQ(ReadKey(), KEY_F1);
  EXPECT_TRUE(g_log.calls.empty());
  EXPECT_EQ(g_keyboard.pending_key, 13);
}

TEST_F(Keys, PendingKeyComesFirstAndOnlyOnce) {
  Type({'a'});
  PushBackKey(13);
  EXPECT_EQ(GetKey(), 13);
  EXPECT_EQ(KeyboardCount(), 1) << "the keyboard was not read";
  EXPECT_EQ(g_keyboard.pending_key, 0);
  EXPECT_EQ(GetKey(), 'a');
}

// There is one pending slot, not a queue: 27 overwrites 13, which is lost. Since 0 means an empty
// slot, pushing 0 cancels KEY_DOWN and the next key comes from the keyboard.
TEST_F(Keys, PushingAKeyReplacesThePendingOneAndZeroEmptiesIt) {
  Type({'b'});
  PushBackKey(13);
  PushBackKey(27);
  EXPECT_EQ(GetKey(), 27);
  PushBackKey(KEY_DOWN);
  PushBackKey(0);
  EXPECT_EQ(GetKey(), 'b');
}

// The 'z' behind each hot key gives GetKey something to return, because a hot key is used up by
// its action and reading continues. The log is renewed for each case, so the count of 1 belongs to
// that key.
TEST_F(Keys, HotKeysRunTheirActionsAndReadOn) {
  struct Case {
    int key;
    const char* call;
  };
  const Case cases[] = {{KEY_F1, "help"},
                        {KEY_F2, "view"},
                        {KEY_F3, "main_menu"},
                        {KEY_F4, "store_all"},
                        {KEY_F5, "directory *.SYM"}};
  for (const Case& c : cases) {
    g_log = ActionLog{};
    Type({c.key, 'z'});
    EXPECT_EQ(GetKey(), 'z') << c.call;
    ASSERT_EQ(g_log.calls.size(), 1u) << c.call;
    EXPECT_EQ(g_log.calls[0], c.call);
  }
}

TEST_F(Keys, HelpSeesTheCurrentHelpContext) {
  g_help_context = 42;
  Type({KEY_F1, KEY_ENTER});
  EXPECT_EQ(GetKey(), KEY_ENTER);
  EXPECT_EQ(g_log.help_context_seen, 42);
}

// A pushed-back key passes through the same dispatch as a typed one, so F2 runs its action and the
// result is the following 'q'.
TEST_F(Keys, PendingHotKeyIsDispatchedToo) {
  PushBackKey(KEY_F2);
  Type({'q'});
  EXPECT_EQ(GetKey(), 'q');
  ASSERT_EQ(g_log.calls.size(), 1u);
  EXPECT_EQ(g_log.calls[0], "view");
}

TEST_F(Keys, HotKeysDisabledAreReturnedLikeOtherKeys) {
  g_keyboard.hot_keys = 0;
  Type({KEY_F1, KEY_F2, KEY_F3, KEY_F4, KEY_F5});
  for (int key : {KEY_F1, KEY_F2, KEY_F3, KEY_F4, KEY_F5}) EXPECT_EQ(GetKey(), key);
  EXPECT_TRUE(g_log.calls.empty());
}

// While form_open is set, F3 belongs to the form and GetKey hands it back without running the
// menu.
TEST_F(Keys, F3InsideAFormIsReturned) {
  g_keyboard.form_open = 1;
  Type({KEY_F3});
  EXPECT_EQ(GetKey(), KEY_F3);
  EXPECT_TRUE(g_log.calls.empty());
  // The form closes and passes F3 on; with no form left it goes to the menu.
  g_keyboard.form_open = 0;
  PushBackKey(KEY_F3);
  Type({'m'});
  EXPECT_EQ(GetKey(), 'm');
  ASSERT_EQ(g_log.calls.size(), 1u);
  EXPECT_EQ(g_log.calls[0], "main_menu");
}

// The five hot keys are swallowed even with nobody to run them. Shift-F4 is not a hot key and ends
// the read; without it GetKey would find the buffer empty.
TEST_F(Keys, WithoutServicesHotKeysAreTakenAndDoNothing) {
  InstallServices(nullptr);
  Type({KEY_F1, KEY_F2, KEY_F3, KEY_F4, KEY_F5, KEY_SHIFT_F4});
  EXPECT_EQ(GetKey(), KEY_SHIFT_F4);
  EXPECT_EQ(KeyboardCount(), 0);
}

TEST_F(Keys, OtherFunctionKeysAreReturned) {
  Type({KEY_SHIFT_F4, -64, KEY_ESC});
  EXPECT_EQ(GetKey(), KEY_SHIFT_F4);
  EXPECT_EQ(GetKey(), -64);
  EXPECT_EQ(GetKey(), KEY_ESC);
  EXPECT_TRUE(g_log.calls.empty());
}

// The start-up state is not all zeros: hot_keys must come back as 1, so clearing the structure
// would not be enough.
TEST_F(Keys, ResetGivesTheStartUpState) {
  g_keyboard = KeyboardState{5, 0, 1, 0};
  g_help_context = 9;
  ResetKeyboard();
  EXPECT_EQ(g_keyboard.pending_key, 0);
  EXPECT_EQ(g_keyboard.hot_keys, 1);
  EXPECT_EQ(g_keyboard.form_open, 0);
  EXPECT_EQ(g_help_context, 0);
}

// --- the poll ----------------------------------------------------------------

TEST_F(Keys, PollTakesKeysUpToOneThatStopsTheDrawing) {
  // The poll throws away x and y on its way to PgDn, so keys that do not stop the drawing are lost
  // to later reads.
  Type({'x', 'y', KEY_PGDN});
  EXPECT_EQ(PollKey(), KEY_PGDN);
  EXPECT_EQ(KeyboardCount(), 0);
  EXPECT_EQ(g_keyboard.hot_keys, 1);

  Type({'x'});
  EXPECT_EQ(PollKey(), 0);
  EXPECT_EQ(KeyboardCount(), 0) << "x is gone";

  EXPECT_EQ(PollKey(), 0) << "nothing waits";
}

TEST_F(Keys, PollStopsAtEachOfItsKeysAndLeavesTheRest) {
  // A braced list in a range-for needs one element type, and '-' is a char, hence the int
  // conversions. In each round 'a' is dropped, the key is returned and 'b' stays until ReadKey
  // clears it for the next round.
  for (int key : {int{KEY_ESC}, int{KEY_CTRL_C}, int{KEY_PGUP}, int{KEY_PGDN}, int{'-'}, int{'+'},
                  int{'='}}) {
    Type({'a', key, 'b'});
    EXPECT_EQ(PollKey(), key);
    EXPECT_EQ(KeyboardCount(), 1) << key;
    EXPECT_EQ(ReadKey(), 'b');
  }
}

TEST_F(Keys, PollSeesThePendingKeyAndRunsNoHotKeys) {
  PushBackKey(KEY_ESC);
  EXPECT_EQ(PollKey(), KEY_ESC);
  EXPECT_EQ(g_keyboard.pending_key, 0);

  Type({KEY_F1, KEY_F5, KEY_ENTER});
  EXPECT_EQ(PollKey(), 0);
  EXPECT_TRUE(g_log.calls.empty()) << "keys taken by the poll run nothing";
  EXPECT_EQ(g_keyboard.hot_keys, 1);
}

// --- beep and clock ------------------------------------------------------------

// The clock moves only when someone reads it: the headless presenter makes
// every reading one tick later.
class Clock : public ::testing::Test {
 protected:
  void SetUp() override {
    StartHarness("");
    ResetTextScreen();
    ResetKeyboard();
  }
  void TearDown() override { StopHarness(); }
};

TEST_F(Clock, WaitTicksWaitsAtLeastTheTicks) {
  ClockSetTicks(1000);
  WaitTicks(5);
  // The start is read at 1001; the wait ends on the reading five ticks on.
  EXPECT_EQ(ClockTicks(), 1006u);
  // Even a wait of 0 takes a second reading: the start is 1007 and the comparison is made at 1008.
  WaitTicks(0);
  EXPECT_EQ(ClockTicks(), 1008u) << "a start and one more reading";
}

TEST_F(Clock, WaitTicksBegunBeforeMidnightStillEndsAfterTheTicks) {
  // The start reading is the last tick of the day; the next one wraps.
  ClockSetTicks(kTicksPerDay - 2);
  // The start is kTicksPerDay - 1 and the next readings are 0, 1, 2, 3 and 4. The step over
  // midnight counts as one tick, so the fifth tick is reading 4.
  WaitTicks(5);
  EXPECT_EQ(ClockTicks(), 4u);
}

TEST_F(Clock, WaitTicksWhoseStartSeesMidnightCountsFromThere) {
  // The start reading is the first of the new day and carries the flag.
  ClockSetTicks(kTicksPerDay - 1);
  // The start reading is 0, so five ticks later the clock stands at 5.
  WaitTicks(5);
  EXPECT_EQ(ClockTicks(), 5u);
}

TEST_F(Clock, BeepSoundsTheSpeakerForTwoTicks) {
  ClockSetTicks(100);
  const int beeps = SpeakerBeeps();
  PortTraceStart();
  Beep();
  std::vector<PortEvent> events = PortTraceStop();
  EXPECT_EQ(SpeakerBeeps(), beeps + 1);
  ASSERT_EQ(events.size(), 6u);
  // The timer divisor goes to port 0x42 low byte first: 0x70 then 0x17 make 0x1770, or 6000. Port
  // 0x61 is read as 0x30, written with its two low bits set as 0x33, and then written back as
  // 0x30. The fourth member is not compared below.
  const PortEvent expected[] = {{true, 0x43, 0xB6, true}, {true, 0x42, 0x70, true},
                                {true, 0x42, 0x17, true}, {false, 0x61, 0x30, true},
                                {true, 0x61, 0x33, true}, {true, 0x61, 0x30, true}};
  for (size_t i = 0; i < 6; ++i) {
    EXPECT_EQ(events[i].out, expected[i].out) << i;
    EXPECT_EQ(events[i].port, expected[i].port) << i;
    EXPECT_EQ(events[i].value, expected[i].value) << i;
  }
  EXPECT_EQ(ClockTicks(), 103u) << "a start reading and two ticks";
}

TEST_F(Clock, BeepPutsBackThePortAsItWas) {
  // 0x4C differs from the 0x30 of the traced beep, so a Beep that wrote back a fixed value would
  // fail here.
  Out(0x61, 0x4C);
  Beep();
  EXPECT_EQ(In(0x61), 0x4C);
}

// A key script drives GetKey the way a user would.
TEST(KeyScript, GetKeyWaitsForTheNextTypedKey) {
  StartHarness("a<F5>b");
  ResetTextScreen();
  ResetKeyboard();
  g_log = ActionLog{};
  InstallServices(&g_logging);
  // The pending 13 is returned before the script's 'a'. The F5 between 'a' and 'b' runs its action
  // inside the third GetKey, which then reads on to 'b'.
  PushBackKey(13);
  EXPECT_EQ(GetKey(), 13);
  EXPECT_EQ(GetKey(), 'a');
  EXPECT_EQ(GetKey(), 'b');
  ASSERT_EQ(g_log.calls.size(), 1u);
  EXPECT_EQ(g_log.calls[0], "directory *.SYM");
  ResetKeyboard();
  InstallServices(nullptr);
  StopHarness();
}

TEST(KeyScript, PollSeesKeysTypedAhead) {
  StartHarness("<Ahead>xy<PgDn>z");
  ResetKeyboard();
  // The first poll drops x and y and stops at PgDn. The second meets z, which stops nothing, and
  // so gives 0.
  EXPECT_EQ(PollKey(), KEY_PGDN);
  EXPECT_EQ(PollKey(), 0);
  StopHarness();
}

}  // namespace
