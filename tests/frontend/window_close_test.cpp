// Closing the window: the program's close handler runs, and without one (or
// when it returns 1) the process ends as a normal exit does; a handler that
// returns 0 keeps the program going and is asked again at the next close,
// unless the window is gone; a reset of the machine forgets the handler.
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
        DosSetCloseHandler([](int) -> int { std::_Exit(7); });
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
        DosSetCloseHandler([](int) {
          std::fputs("handler\n", stderr);
          return 1;
        });
        DosRequestClose();
      },
      ::testing::ExitedWithCode(0), "handler");
}

TEST_F(WindowClose, AHandlerThatRefusesKeepsTheProgramAndIsAskedAgain) {
  EXPECT_EXIT(
      {
        PcReset(Adapter::Vga);
        static int asked = 0;
        DosSetCloseHandler([](int may_refuse) {
          std::fprintf(stderr, "asked %d may_refuse %d\n", ++asked, may_refuse);
          return 0;
        });
        DosRequestClose();
        std::fputs("still here\n", stderr);
        DosRequestClose();
        std::fputs("still here\n", stderr);
        // The window is gone: nothing can keep the program.
        DosRequestClose(0);
        std::_Exit(9);
      },
      ::testing::ExitedWithCode(0),
      "asked 1 may_refuse 1\nstill here\nasked 2 may_refuse 1\nstill here\nasked 3 "
      "may_refuse 0\n");
}

TEST_F(WindowClose, AResetForgetsTheHandler) {
  EXPECT_EXIT(
      {
        PcReset(Adapter::Vga);
        DosSetCloseHandler([](int) -> int { std::_Exit(7); });
        PcReset(Adapter::Vga);
        DosRequestClose();
      },
      ::testing::ExitedWithCode(0), "");
}

}  // namespace
