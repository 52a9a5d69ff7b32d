// Closing the window: the program's close handler runs, and without one (or
// when it returns) the process ends as a normal exit does; a reset of the
// machine forgets the handler.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

#include "pc/dos.h"
#include "pc/host.h"

namespace {

class Ended : public Presenter {
 public:
  void KeyWanted() override {}
  void KeyLook(bool) override {}
  void ClockRead() override {}
  void SpeakerChanged(bool, uint16_t) override {}
  // The display is given back before the process ends.
  void Shutdown() override { std::fputs("shutdown\n", stderr); }
};

// The process that ends is a fresh one: threads of other tests (the symbol
// canvas's workers) must not be in it.
class WindowClose : public ::testing::Test {
 protected:
  void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

TEST_F(WindowClose, TheHandlerEndsTheProgramItsOwnWay) {
  EXPECT_EXIT(
      {
        PcReset(Adapter::Vga);
        DosSetCloseHandler([] { std::_Exit(7); });
        DosRequestClose();
      },
      ::testing::ExitedWithCode(7), "");
}

TEST_F(WindowClose, WithoutAHandlerTheProcessEndsWithCodeZero) {
  EXPECT_EXIT(
      {
        PcReset(Adapter::Vga);
        static Ended presenter;
        AttachPresenter(&presenter);
        DosRequestClose();
      },
      ::testing::ExitedWithCode(0), "shutdown");
}

TEST_F(WindowClose, AHandlerThatReturnsStillEnds) {
  EXPECT_EXIT(
      {
        PcReset(Adapter::Vga);
        DosSetCloseHandler([] { std::fputs("handler\n", stderr); });
        DosRequestClose();
      },
      ::testing::ExitedWithCode(0), "handler");
}

TEST_F(WindowClose, AResetForgetsTheHandler) {
  EXPECT_EXIT(
      {
        PcReset(Adapter::Vga);
        DosSetCloseHandler([] { std::_Exit(7); });
        PcReset(Adapter::Vga);
        DosRequestClose();
      },
      ::testing::ExitedWithCode(0), "");
}

}  // namespace
