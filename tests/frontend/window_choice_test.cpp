// Which presenter runs without --screen: the terminal when standard input
// and output are terminals, the window when neither is and a graphical
// display is there (a start from a desktop's launcher), else none; and the
// option that names the window's picture file.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <sys/wait.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "frontend/frontend.h"
#include "pc/dos.h"

namespace {

// Each case runs in a process of its own, with the standard streams and the
// environment it needs; it prints what StartPlatform said and ends with 0
// when a presenter started.
class PresenterChoice : public ::testing::Test {
 protected:
  void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

int Redirect(int fd, int to) {
  if (to < 0 || dup2(to, fd) < 0) return 0;
  return 1;
}

// A terminal for standard input: the far side of a new pseudo-terminal.
int Terminal() {
  int master = posix_openpt(O_RDWR | O_NOCTTY);
  if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0) return -1;
  const char* name = ptsname(master);
  return name ? open(name, O_RDWR | O_NOCTTY) : -1;
}

[[noreturn]] void Start(bool terminal_in, const char* display) {
  int null = open("/dev/null", O_RDWR);
  if (!Redirect(0, terminal_in ? Terminal() : null) || !Redirect(1, null)) std::_Exit(9);
  unsetenv("WAYLAND_DISPLAY");
  if (display) {
    setenv("DISPLAY", display, 1);
  } else {
    unsetenv("DISPLAY");
  }
  // Only X11 is tried, so that no other video device of this machine opens.
  setenv("SDL_VIDEODRIVER", "x11", 1);
  PlatformOptions options;
  std::string error;
  int started = StartPlatform(options, error);
  std::fprintf(stderr, "[%s]\n", error.c_str());
  std::_Exit(started ? 0 : 5);
}

TEST_F(PresenterChoice, NoTerminalNoDisplayRunsHeadless) {
  EXPECT_EXIT(Start(false, nullptr), ::testing::ExitedWithCode(0), "\\[\\]");
}

#if GLY_HAVE_WINDOW
TEST_F(PresenterChoice, NoTerminalButADisplayOpensTheWindow) {
  // The display does not exist: the window presenter was chosen and says so.
  EXPECT_EXIT(Start(false, ":9999"), ::testing::ExitedWithCode(5), "cannot open a window");
}
#endif

#if GLY_HAVE_WINDOW
// Asked for the window where there is none, the program says so and ends at
// once (SDL alone would open a window nobody sees, and wait for ever).
TEST(WindowWithoutDisplay, EndsAtOnceWithExitCode2) {
  for (const char* display : {"", "DISPLAY=:9999"}) {
    // The libraries under SDL keep memory to the end; a sanitizer build
    // would count it against the exit code.
    std::string command = std::string("env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER ") +
                          "ASAN_OPTIONS=detect_leaks=0 " + display + " timeout 10 " + GLY_PROGRAM +
                          " --screen=window </dev/null >/dev/null 2>" + ::testing::TempDir() +
                          "window_err.txt";
    auto start = std::chrono::steady_clock::now();
    int status = std::system(command.c_str());
    double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    ASSERT_TRUE(WIFEXITED(status)) << display;
    EXPECT_EQ(WEXITSTATUS(status), 2) << display;
    EXPECT_LT(seconds, 1.0) << display;
    std::ifstream err(::testing::TempDir() + "window_err.txt");
    std::string text((std::istreambuf_iterator<char>(err)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("glymorph: cannot open a window"), std::string::npos)
        << display << ": " << text;
  }
}
#endif

TEST_F(PresenterChoice, InputFromATerminalWithOutputElsewhereRunsHeadless) {
  EXPECT_EXIT(Start(true, ":9999"), ::testing::ExitedWithCode(0), "\\[\\]");
}

// Without the program's own folder no module is loaded: one of the same
// name in the current folder is somebody else's code.
TEST(PresenterModules, AreLoadedFromNowhereWhenTheProgramsFolderIsNotKnown) {
  PcReset(Adapter::Vga);
  DosForgetProgramPath();
  for (const char* name : {"terminal", "window"}) {
    std::string error;
    EXPECT_EQ(FindPresenter(name, error), nullptr) << name;
    EXPECT_EQ(error, std::string("the ") + name +
                         " presenter cannot be loaded: the program's own folder is not known, "
                         "and its module is loaded from nowhere else");
  }
  PcReset(Adapter::Vga);
}

}  // namespace
