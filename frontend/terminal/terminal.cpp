// The terminal presenter: the emulated display drawn with ncursesw on the
// terminal of standard output, and the bytes typed on standard input decoded
// into PC keys (KeyDecoder; ncurses' own key decoding is not used).
//
// Graphics screens show their pixels (graphics.h): the picture is written to
// the terminal past ncurses, which holds blanks in its place, after ncurses
// has drawn the text band below it; the cursor is saved and restored around
// it (DECSC, DECRC) so that ncurses' idea of it stays true. Blanks written
// over the picture's box take it off again (clearing does not remove sixel
// pixels on every terminal), and kitty's image is deleted.
//
// The terminal is given back on every way out: Shutdown, exit, the fatal
// signals (SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL, SIGSYS, SIGTRAP, then the
// earlier action) and the ending ones: SIGTERM, SIGHUP, SIGINT, SIGQUIT, and
// SIGXCPU (a CPU-time limit), SIGALRM, SIGUSR1, SIGUSR2 (then the default
// action). SIGXFSZ is ignored by the program, so that a write past a
// file-size limit fails instead. Ctrl-Z
// (SIGTSTP) gives it back, stops, and takes it again on resume. SIGWINCH,
// SIGCONT and the resume wake a waiting presenter through a self-pipe. The
// signal handlers only write prepared bytes and set terminal modes; ncurses
// itself runs with these signals blocked.
#define NCURSES_WIDECHAR 1

#include "frontend/terminal/terminal.h"

#include <fcntl.h>
#include <langinfo.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <clocale>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <cwchar>
#include <deque>

#include "frontend/terminal/graphics.h"
#include "frontend/terminal/key_decoder.h"
#include "pc/dos.h"

#if __has_include(<ncursesw/curses.h>)
#include <ncursesw/curses.h>
#include <ncursesw/term.h>
#else
#include <curses.h>
#include <term.h>
#endif

namespace {

// How long a lone ESC waits for the rest of a sequence. Terminals send a
// sequence in one write, so a short wait keeps Esc immediate.
constexpr int kEscWaitMs = 15;
// Keys typed far ahead of the program are dropped beyond this, as a full
// keyboard buffer drops them on a PC.
constexpr size_t kMaxQueuedKeys = 256;
// xterm's mouse reports of presses and releases, in the SGR form (cells
// past 223 and releases told apart), and their end.
constexpr char kMouseOn[] = "\033[?1000h\033[?1006h";
constexpr char kMouseOff[] = "\033[?1006l\033[?1000l";
// How long the start-up queries wait for the terminal's answer.
constexpr int kQueryWaitMs = 100;
// While the program draws and only looks at the keyboard, pictures go out
// at most this often: each may be a large image.
constexpr long kBusyFrameGapMs = 40;

// What the signal handlers need, set up before any handler is installed.
struct TerminalState {
  bool made = false;    // a presenter exists (there is one terminal)
  bool active = false;  // ncurses runs on the terminal
  SCREEN* screen = nullptr;
  termios shell_modes{};  // the modes found at start, given back
  termios prog_modes{};   // the modes the presenter runs in
  char leave[512] = {};   // bytes that give the screen back
  size_t leave_length = 0;
  char enter[128] = {};  // bytes that take it again after a stop
  size_t enter_length = 0;
  int wake[2] = {-1, -1};  // self-pipe: read end polled with standard input
  bool kitty = false;      // pictures go out as kitty images, to delete on leaving
};
TerminalState g_term;
volatile sig_atomic_t g_owned = 0;    // the terminal is in the presenter's modes
volatile sig_atomic_t g_stopped = 0;  // given back for a stop, to be taken again
volatile sig_atomic_t g_resized = 0;
volatile sig_atomic_t g_resumed = 0;

struct SignalAction {
  int signal;
  void (*handler)(int);
  struct sigaction previous;
};

void OnFatal(int sig);
void OnEnd(int sig);
void OnStop(int sig);
void OnWake(int sig);

SignalAction g_actions[] = {
    {SIGSEGV, OnFatal, {}}, {SIGABRT, OnFatal, {}}, {SIGBUS, OnFatal, {}},  {SIGFPE, OnFatal, {}},
    {SIGILL, OnFatal, {}},  {SIGTERM, OnEnd, {}},   {SIGHUP, OnEnd, {}},    {SIGINT, OnEnd, {}},
    {SIGQUIT, OnEnd, {}},   {SIGTSTP, OnStop, {}},  {SIGWINCH, OnWake, {}}, {SIGCONT, OnWake, {}},
    {SIGXCPU, OnEnd, {}},   {SIGALRM, OnEnd, {}},   {SIGUSR1, OnEnd, {}},   {SIGUSR2, OnEnd, {}},
    {SIGSYS, OnFatal, {}},  {SIGTRAP, OnFatal, {}},
};

const SignalAction* FindAction(int sig) {
  for (const SignalAction& action : g_actions) {
    if (action.signal == sig) return &action;
  }
  return nullptr;
}

void WriteAll(int fd, const char* bytes, size_t count) {
  while (count > 0) {
    ssize_t done = write(fd, bytes, count);
    if (done < 0 && errno == EINTR) continue;
    if (done <= 0) return;
    bytes += done;
    count -= static_cast<size_t>(done);
  }
}

// Sets terminal modes even from the background: the shell may have taken
// the terminal already when a stop or an end is still giving it back.
void SetModesRaw(const termios& modes) {
  sigset_t ttou;
  sigset_t saved;
  sigemptyset(&ttou);
  sigaddset(&ttou, SIGTTOU);
  sigprocmask(SIG_BLOCK, &ttou, &saved);
  tcsetattr(0, TCSADRAIN, &modes);
  sigprocmask(SIG_SETMASK, &saved, nullptr);
}

// Safe in a signal handler, as is all below: no ncurses, no allocation.
void GiveBackRaw() {
  if (!g_owned) return;
  g_owned = 0;
  WriteAll(1, g_term.leave, g_term.leave_length);
  SetModesRaw(g_term.shell_modes);
}

// After a stop, once the process is in the foreground again (not after
// bg): the presenter's modes and screen at once, so that keys typed now do
// not echo. The repaint follows at the next draw.
void TakeBackRaw() {
  if (!g_stopped || tcgetpgrp(0) != getpgrp()) return;
  g_stopped = 0;
  SetModesRaw(g_term.prog_modes);
  WriteAll(1, g_term.enter, g_term.enter_length);
  g_owned = 1;
}

void Wake() {
  char byte = 1;
  if (g_term.wake[1] >= 0) {
    ssize_t ignored = write(g_term.wake[1], &byte, 1);
    (void)ignored;
  }
}

void OnFatal(int sig) {
  int saved_errno = errno;
  GiveBackRaw();
  // The action from before (the default, or a sanitizer's report) runs when
  // the fault repeats or the raised signal is delivered.
  const SignalAction* action = FindAction(sig);
  if (action && action->previous.sa_handler != SIG_IGN) {
    sigaction(sig, &action->previous, nullptr);
  } else {
    std::signal(sig, SIG_DFL);
  }
  raise(sig);
  errno = saved_errno;
}

void OnEnd(int sig) {
  GiveBackRaw();
  std::signal(sig, SIG_DFL);
  raise(sig);
}

void OnStop(int) {
  int saved_errno = errno;
  if (g_owned) {
    GiveBackRaw();
    g_stopped = 1;
  }
  std::signal(SIGTSTP, SIG_DFL);
  sigset_t stop;
  sigemptyset(&stop);
  sigaddset(&stop, SIGTSTP);
  sigprocmask(SIG_UNBLOCK, &stop, nullptr);
  raise(SIGTSTP);
  struct sigaction again {};
  again.sa_handler = OnStop;
  sigemptyset(&again.sa_mask);
  sigaction(SIGTSTP, &again, nullptr);
  TakeBackRaw();
  g_resumed = 1;
  Wake();
  errno = saved_errno;
}

void OnWake(int sig) {
  int saved_errno = errno;
  if (sig == SIGWINCH) g_resized = 1;
  if (sig == SIGCONT) {
    TakeBackRaw();
    g_resumed = 1;
  }
  Wake();
  errno = saved_errno;
}

void InstallSignals() {
  for (SignalAction& action : g_actions) {
    sigaction(action.signal, nullptr, &action.previous);
    // Ending signals someone chose to ignore (nohup) stay ignored.
    if (action.handler == OnEnd && action.previous.sa_handler == SIG_IGN) continue;
    struct sigaction ours {};
    ours.sa_handler = action.handler;
    sigemptyset(&ours.sa_mask);
    ours.sa_flags = action.handler == OnWake ? SA_RESTART : 0;
    sigaction(action.signal, &ours, nullptr);
  }
}

void RestoreSignals() {
  for (SignalAction& action : g_actions) sigaction(action.signal, &action.previous, nullptr);
}

// ncurses runs with the terminal signals held, so that a handler never
// writes into the middle of an update.
class HoldSignals {
 public:
  HoldSignals() {
    sigset_t held;
    sigemptyset(&held);
    for (const SignalAction& action : g_actions) {
      if (action.handler != OnFatal) sigaddset(&held, action.signal);
    }
    sigprocmask(SIG_BLOCK, &held, &saved_);
  }
  ~HoldSignals() { sigprocmask(SIG_SETMASK, &saved_, nullptr); }
  HoldSignals(const HoldSignals&) = delete;
  HoldSignals& operator=(const HoldSignals&) = delete;

 private:
  sigset_t saved_;
};

void AppendCap(std::string& out, const char* cap) {
  if (cap && cap != reinterpret_cast<const char*>(-1)) out += cap;
}

// What endwin would send: normal attributes, a visible cursor, the cursor to
// the bottom line, the normal screen, and the mouse reports off; and what
// takes the screen and the mouse again. Called with the signals held.
void PrepareLeave() {
  std::string leave = kMouseOff;
  if (g_term.kitty) leave += KittyDelete(true);
  AppendCap(leave, tigetstr(const_cast<char*>("sgr0")));
  AppendCap(leave, tigetstr(const_cast<char*>("cnorm")));
  const char* cup = tigetstr(const_cast<char*>("cup"));
  if (cup && cup != reinterpret_cast<const char*>(-1)) AppendCap(leave, tiparm(cup, LINES - 1, 0));
  AppendCap(leave, tigetstr(const_cast<char*>("rmcup")));
  if (leave.size() > sizeof g_term.leave) leave.clear();
  std::memcpy(g_term.leave, leave.data(), leave.size());
  g_term.leave_length = leave.size();
  std::string enter;
  AppendCap(enter, tigetstr(const_cast<char*>("smcup")));
  enter += kMouseOn;
  if (enter.size() > sizeof g_term.enter) enter.clear();
  std::memcpy(g_term.enter, enter.data(), enter.size());
  g_term.enter_length = enter.size();
}

// Gives the terminal back in the ordinary way. Idempotent.
void GiveBack() {
  if (!g_term.active) return;
  {
    HoldSignals hold;
    if (g_owned) {
      std::fflush(stdout);
      WriteAll(1, kMouseOff, sizeof kMouseOff - 1);
    }
    endwin();
    g_owned = 0;
    g_term.active = false;
  }
  RestoreSignals();
  if (g_term.screen) {
    delscreen(g_term.screen);
    g_term.screen = nullptr;
  }
}

void GiveBackAtExit() {
  GiveBack();
}

enum class Colours { None, Eight, Sixteen };

// CGA colour numbers to ANSI: blue and red, cyan and brown swap places.
constexpr short kAnsi[8] = {COLOR_BLACK, COLOR_BLUE,    COLOR_GREEN,  COLOR_CYAN,
                            COLOR_RED,   COLOR_MAGENTA, COLOR_YELLOW, COLOR_WHITE};
short Ansi(int cga) {
  return static_cast<short>(kAnsi[cga & 7] + (cga & 8));
}

// Pair 0 is the terminal's fixed white on black: numbering the foreground
// from 7 down makes the PC's grey on black land there.
short PairOf(int fg, int bg, int fg_bits) {
  return static_cast<short>((bg << fg_bits) | (fg ^ 7));
}

int Brightness(const Rgb& c) {
  return 3 * c.r + 6 * c.g + c.b;
}

long MsSince(const timespec& then) {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return (now.tv_sec - then.tv_sec) * 1000 + (now.tv_nsec - then.tv_nsec) / 1000000;
}

// How graphics screens are shown, found when the presenter starts.
struct GraphicsSetup {
  GraphicsForm form = GraphicsForm::Text;
  int colours = 16;    // of the symbol form
  int cell_width = 0;  // pixels of a cell; 0 when the terminal does not tell
  int cell_height = 0;
  int sixel_max_width = 0;  // the largest sixel image shown; 0 when not told
  int sixel_max_height = 0;
  std::string typed;  // bytes that came with the answers to the queries
};

// A text cell of a graphics screen looks as its colour does on the
// adapter, on the colour of the background.
CellLook GraphicsTextLook(uint8_t attribute) {
  CellLook look{};
  look.fg_rgb = DisplayColour(attribute & 15);
  look.bg_rgb = DisplayColour(0);
  look.fg = NearestCgaColour(look.fg_rgb);
  look.bg = NearestCgaColour(look.bg_rgb);
  return look;
}

// A character the BIOS drew that shows on the graphics screen.
bool VisibleText(uint16_t cell) {
  uint8_t ch = static_cast<uint8_t>(cell & 0xFF);
  return ch != 0 && ch != ' ' && ch != 0xFF && ((cell >> 8) & 15) != 0;
}

class TerminalPresenter : public Presenter {
 public:
  TerminalPresenter(TermFlavour flavour, const GraphicsSetup& graphics)
      : decoder_(flavour),
        form_(graphics.form),
        symbol_colours_(graphics.colours),
        cell_width_(graphics.cell_width),
        cell_height_(graphics.cell_height),
        sixel_max_width_(graphics.sixel_max_width),
        sixel_max_height_(graphics.sixel_max_height) {
    decoder_.Feed(graphics.typed.data(), graphics.typed.size());
    for (int ch = 0; ch < 256; ++ch) {
      wchar_t u = static_cast<wchar_t>(Cp437ToUnicode(static_cast<uint8_t>(ch)));
      // A glyph the locale cannot show in one column would shift the row.
      glyphs_[ch] = wcwidth(u) == 1 ? u : L'?';
    }
    if (has_colors()) {
      start_color();
      if (COLORS >= 16 && COLOR_PAIRS >= 256) {
        colours_ = Colours::Sixteen;
      } else if (COLORS >= 8 && COLOR_PAIRS >= 64) {
        colours_ = Colours::Eight;
      }
    }
    int fg_count = colours_ == Colours::Sixteen ? 16 : 8;
    if (colours_ != Colours::None) {
      for (int bg = 0; bg < fg_count; ++bg) {
        for (int fg = 0; fg < fg_count; ++fg) {
          short pair = PairOf(fg, bg, fg_count == 16 ? 4 : 3);
          if (pair != 0) init_pair(pair, Ansi(fg), Ansi(bg));
        }
      }
      // An empty cell is the display's black, as ncurses paints pair 0,
      // never the terminal's own background.
      AppendCap(blank_look_, tigetstr(const_cast<char*>("sgr0")));
      const char* setaf = tigetstr(const_cast<char*>("setaf"));
      const char* setab = tigetstr(const_cast<char*>("setab"));
      if (setaf && setaf != reinterpret_cast<const char*>(-1) && setab &&
          setab != reinterpret_cast<const char*>(-1)) {
        AppendCap(blank_look_, tiparm(setaf, COLOR_WHITE));
        AppendCap(blank_look_, tiparm(setab, COLOR_BLACK));
      }
    }
    if (blank_look_.empty()) blank_look_ = "\033[0m";
  }
  ~TerminalPresenter() override { GiveBack(); }

  void KeyWanted() override {
    if (!g_term.active) {
      // Nobody can type any more; waiting would never end.
      std::fputs("glymorph: a key was wanted after the terminal was given back\n", stderr);
      std::_Exit(1);
    }
    TakeDecoded();
    Draw(false);
    for (;;) {
      PushQueued();
      if (KeyboardCount() > 0) return;
      Wait(decoder_.Holding() ? kEscWaitMs : -1);
      if (g_resized || g_resumed) Draw(false);
    }
  }

  void KeyLook(bool) override {
    if (!g_term.active) return;
    Draw(true);
    ReadAvailable();
    // A lone ESC gets a moment for the rest of its sequence, then is Esc.
    for (int tries = 0; decoder_.Holding() && tries < 4; ++tries) {
      if (!WaitForInput(kEscWaitMs)) decoder_.Flush();
      ReadAvailable();
    }
    if (decoder_.Holding()) decoder_.Flush();
    TakeDecoded();
    PushQueued();
  }

  void ClockRead() override { ClockFollowWallClock(); }

  void SpeakerChanged(bool on, uint16_t) override {
    if (!on || !g_term.active) return;
    HoldSignals hold;
    beep();
  }

  void Shutdown() override {
    if (!g_term.active) return;
    Draw(false);
    {
      HoldSignals hold;
      if (g_owned) SendBytes(ClearPicture(shown_, COLS, LINES, true, blank_look_));
    }
    GiveBack();
  }

 private:
  // Brings ncurses up to date with a resize or a resume, then draws. `busy`:
  // the program only looks at the keyboard between steps of a drawing.
  void Draw(bool busy) {
    HoldSignals hold;
    // Continued in the background: the screen is the shell's.
    if (!g_owned) return;
    if (g_resumed) {
      g_resumed = 0;
      // Back from a stop: the screen is blank or the shell's and the cursor
      // was made visible behind ncurses' back. Repaint all, and let the
      // cursor pass through a known state.
      clearok(curscr, TRUE);
      curs_set(1);
      ForgetPicture(shown_);
    }
    if (g_resized) {
      g_resized = 0;
      winsize size{};
      if (ioctl(1, TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0) {
        // The terminal's word, taken at most at what a real one has.
        int rows = std::min<int>(size.ws_row, kMaxTerminalCells);
        int cols = std::min<int>(size.ws_col, kMaxTerminalCells);
        // What is left of the picture goes before the screen is redrawn.
        SendBytes(ClearPicture(shown_, cols, rows, false, blank_look_));
        resizeterm(rows, cols);
        ReadCellSize(size);
      }
      clearok(curscr, TRUE);
      PrepareLeave();
    }
    want_picture_ = false;
    DrawScreen();
    if (!want_picture_ && (shown_.valid || shown_.kitty_data)) {
      // Leaving graphics: the picture goes, and every cell is written again.
      SendBytes(ClearPicture(shown_, COLS, LINES, true, blank_look_));
      clearok(curscr, TRUE);
    } else if (want_picture_ && shown_.valid && !SameBox(shown_.box, layout_.picture)) {
      // The blanks went past ncurses: it writes the rows they took again.
      int top = std::max(shown_.box.top, 0);
      int bottom = std::min(shown_.box.top + shown_.box.rows, LINES);
      SendBytes(ClearPicture(shown_, COLS, LINES, false, blank_look_));
      if (bottom > top) wredrawln(stdscr, top, bottom - top);
    }
    refresh();
    if (want_picture_) SendPicture(busy);
  }

  // Writes past ncurses, which has sent all it had.
  void SendBytes(const std::string& bytes) {
    if (bytes.empty()) return;
    std::fflush(stdout);
    std::string all = "\0337" + bytes + "\0338";
    WriteAll(1, all.data(), all.size());
  }

  // The pixels after the text: only when they or their place changed.
  void SendPicture(bool busy) {
    if (busy && MsSince(last_frame_) < kBusyFrameGapMs) return;
    if (!CapturePicture(picture_)) return;
    std::string bytes;
    std::string error;
    if (!BuildFrame(form_, picture_, layout_.picture, symbol_colours_, shown_, bytes, error)) {
      // The encoder cannot: the text of the graphics screen from now on.
      form_ = GraphicsForm::Text;
      clearok(curscr, TRUE);
      return;
    }
    if (bytes.empty()) return;
    SendBytes(bytes);
    clock_gettime(CLOCK_MONOTONIC, &last_frame_);
  }

  void ReadCellSize(const winsize& size) {
    if (size.ws_xpixel > 0 && size.ws_ypixel > 0 && size.ws_col > 0 && size.ws_row > 0) {
      cell_width_ = size.ws_xpixel / size.ws_col;
      cell_height_ = size.ws_ypixel / size.ws_row;
      ClampCellSize(cell_width_, cell_height_);
    }
  }

  // A graphics screen: the rows of its text grid that hold text go in the
  // band below the picture, the last ones when there are more than fit.
  void DrawGraphicsText(const DisplayView& view, int rows, int cols) {
    int text_rows[kShadowRowsMax];
    int count = 0;
    for (int r = 0; r < view.rows && count < kShadowRowsMax; ++r) {
      for (int c = 0; c < view.cols; ++c) {
        if (VisibleText(DisplayCell(r, c))) {
          text_rows[count++] = r;
          break;
        }
      }
    }
    // The band only grows while the mode and the terminal stay, so that
    // the picture does not jump each time a line of text comes or goes.
    if (view.mode != band_mode_ || rows != band_term_rows_ || cols != band_term_cols_) {
      band_mode_ = view.mode;
      band_term_rows_ = rows;
      band_term_cols_ = cols;
      band_rows_ = 0;
    }
    // Pictures of symbols on a small terminal: once, the first graphics
    // screen says how to get better ones, in the band's first row.
    const char* note = SmallTerminalNote(form_, cols, rows);
    if (note_ == Note::NotYet && note) note_ = Note::Showing;
    if (note_ != Note::Showing) note = nullptr;
    int note_rows = note ? 1 : 0;
    band_rows_ = std::max(band_rows_, std::min(count + note_rows, MaxBandRows(rows)));
    int max_width = form_ == GraphicsForm::Sixel ? sixel_max_width_ : 0;
    int max_height = form_ == GraphicsForm::Sixel ? sixel_max_height_ : 0;
    layout_ =
        LayOutGraphics(cols, rows, band_rows_, cell_width_, cell_height_, max_width, max_height);
    note_rows = std::min(note_rows, layout_.band_rows);
    int shown = std::min(count, layout_.band_rows - note_rows);
    int first = count - shown;
    int shown_cols = view.cols < cols ? view.cols : cols;
    int left = (cols - shown_cols) / 2;
    shown_screen_.shown = true;
    shown_screen_.graphics = true;
    shown_screen_.grid_cols = view.cols;
    shown_screen_.grid_rows = view.rows;
    shown_screen_.width = view.width;
    shown_screen_.height = view.height;
    shown_screen_.form = form_;
    shown_screen_.picture = layout_.picture;
    shown_screen_.text.top = layout_.band_top + note_rows;
    shown_screen_.text.left = left;
    shown_screen_.text.cols = shown_cols;
    shown_screen_.text.rows.assign(text_rows + first, text_rows + first + shown);
    bool have_look[256] = {};
    attr_t attrs[256];
    short pairs[256];
    if (note_rows) {
      attr_t note_attrs;
      short note_pair;
      LookOf(GraphicsTextLook(kNoteAttribute), note_attrs, note_pair);
      attr_set(note_attrs, note_pair, nullptr);
      mvaddnstr(layout_.band_top, left, note, shown_cols);
      attr_set(A_NORMAL, 0, nullptr);
    }
    for (int i = 0; i < shown; ++i) {
      int r = text_rows[first + i];
      for (int c = 0; c < shown_cols; ++c) {
        uint16_t cell = DisplayCell(r, c);
        uint8_t ch = static_cast<uint8_t>(cell & 0xFF);
        uint8_t attribute = static_cast<uint8_t>(cell >> 8);
        if (!have_look[attribute]) {
          LookOf(GraphicsTextLook(attribute), attrs[attribute], pairs[attribute]);
          have_look[attribute] = true;
        }
        wchar_t text[2] = {VisibleText(cell) ? glyphs_[ch] : L' ', 0};
        cchar_t out;
        setcchar(&out, text, attrs[attribute] & ~A_INVIS, pairs[attribute], nullptr);
        mvadd_wch(layout_.band_top + note_rows + i, left + c, &out);
      }
    }
    want_picture_ = true;
    SetCursor(0);
  }

  void DrawScreen() {
    erase();
    shown_screen_ = ShownScreen{};
    int rows = 0;
    int cols = 0;
    getmaxyx(stdscr, rows, cols);
    if (rows < kLeastRows || cols < kLeastCols) {
      char notice[96];
      std::snprintf(notice, sizeof notice,
                    "GLYMORPH needs a terminal of %d x %d (this one is %d x %d).", kLeastCols,
                    kLeastRows, cols, rows);
      int length = static_cast<int>(std::strlen(notice));
      int row = length <= cols ? rows / 2 : 0;
      int col = length <= cols ? (cols - length) / 2 : 0;
      mvaddstr(row, col, notice);
      SetCursor(0);
      return;
    }
    DisplayView view = GetDisplayView();
    // The note goes with the first graphics screen, for good.
    if (view.kind == DisplayKind::Text && note_ == Note::Showing) note_ = Note::Shown;
    if (view.kind == DisplayKind::Blank || view.rows <= 0 || view.cols <= 0) {
      SetCursor(0);
      return;
    }
    if (view.kind == DisplayKind::Graphics && form_ != GraphicsForm::Text) {
      DrawGraphicsText(view, rows, cols);
      return;
    }
    bool cursor_on = view.kind == DisplayKind::Text && !view.cursor_hidden &&
                     !(view.cursor_shape & 0x2000) && view.cursor_row >= 0 &&
                     view.cursor_row < view.rows && view.cursor_col >= 0 &&
                     view.cursor_col < view.cols;
    // On a terminal one row short a row is left out: a blank one, never
    // the cursor's.
    std::vector<bool> blank;
    if (view.rows == rows + 1) {
      blank.resize(static_cast<size_t>(view.rows));
      for (int r = 0; r < view.rows; ++r) blank[static_cast<size_t>(r)] = BlankRow(view, r);
    }
    TextPlacement place =
        PlaceText(view.cols, view.rows, cols, rows, cursor_on ? view.cursor_row : -1, blank);
    shown_screen_.shown = true;
    shown_screen_.graphics = view.kind == DisplayKind::Graphics;
    shown_screen_.grid_cols = view.cols;
    shown_screen_.grid_rows = view.rows;
    shown_screen_.width = view.width;
    shown_screen_.height = view.height;
    shown_screen_.text = place;
    int shown_rows = static_cast<int>(place.rows.size());
    int shown_cols = place.cols;
    int top = place.top;
    int left = place.left;
    int cursor_row = -1;
    bool have_look[256] = {};
    attr_t attrs[256];
    short pairs[256];
    for (int r = 0; r < shown_rows; ++r) {
      int row = place.rows[static_cast<size_t>(r)];
      if (row == view.cursor_row) cursor_row = r;
      for (int c = 0; c < shown_cols; ++c) {
        uint16_t cell = DisplayCell(row, c);
        uint8_t ch = static_cast<uint8_t>(cell & 0xFF);
        uint8_t attribute = static_cast<uint8_t>(cell >> 8);
        if (!have_look[attribute]) {
          Look(attribute, attrs[attribute], pairs[attribute]);
          have_look[attribute] = true;
        }
        wchar_t text[2] = {glyphs_[ch], 0};
        if (attrs[attribute] & A_INVIS) text[0] = L' ';
        cchar_t out;
        setcchar(&out, text, attrs[attribute] & ~A_INVIS, pairs[attribute], nullptr);
        mvadd_wch(top + r, left + c, &out);
      }
    }
    bool visible = cursor_on && cursor_row >= 0 && view.cursor_col < shown_cols;
    if (!visible) {
      SetCursor(0);
      return;
    }
    int start = (view.cursor_shape >> 8) & 0x1F;
    int end = view.cursor_shape & 0x1F;
    // The insert cursor (a half block or more) against the normal two lines.
    bool tall = end >= start && end - start + 1 >= 4;
    move(top + cursor_row, left + view.cursor_col);
    SetCursor(tall ? 2 : 1);
  }

  // A row of the display that shows nothing: no glyph, one background.
  bool BlankRow(const DisplayView& view, int row) {
    uint8_t background = 0;
    for (int c = 0; c < view.cols; ++c) {
      uint16_t cell = DisplayCell(row, c);
      if (view.kind == DisplayKind::Graphics) {
        if (VisibleText(cell)) return false;
        continue;
      }
      uint8_t ch = static_cast<uint8_t>(cell & 0xFF);
      CellLook look = TextCellLook(static_cast<uint8_t>(cell >> 8));
      bool no_glyph = ch == 0 || ch == ' ' || ch == 0xFF || look.fg == look.bg;
      if (!no_glyph || look.underline) return false;
      if (c == 0) background = look.bg;
      if (look.bg != background) return false;
    }
    return true;
  }

  // The terminal attributes and colour pair of a PC attribute; A_INVIS
  // marks a monochrome terminal's cell whose glyph cannot be seen.
  void Look(uint8_t attribute, attr_t& attrs, short& pair) {
    LookOf(TextCellLook(attribute), attrs, pair);
  }

  void LookOf(const CellLook& look, attr_t& attrs, short& pair) {
    attrs = A_NORMAL;
    pair = 0;
    switch (colours_) {
      case Colours::Sixteen:
        pair = PairOf(look.fg & 15, look.bg & 15, 4);
        break;
      case Colours::Eight:
        pair = PairOf(look.fg & 7, look.bg & 7, 3);
        if (look.fg & 8) attrs |= A_BOLD;
        break;
      case Colours::None:
        if (look.fg == look.bg) attrs |= A_INVIS;
        if (Brightness(look.bg_rgb) > Brightness(look.fg_rgb)) attrs |= A_REVERSE;
        if (look.fg & 8) attrs |= A_BOLD;
        break;
    }
    if (look.blink) attrs |= A_BLINK;
    if (look.underline) attrs |= A_UNDERLINE;
  }

  void SetCursor(int visibility) {
    if (curs_set(visibility) == ERR && visibility == 2) curs_set(1);
  }

  // Waits for typed bytes or a wake-up; `timeout_ms` -1 waits for ever. A
  // timeout means a held ESC is complete.
  void Wait(int timeout_ms) {
    pollfd fds[2] = {{0, POLLIN, 0}, {g_term.wake[0], POLLIN, 0}};
    int ready = poll(fds, 2, timeout_ms);
    if (ready < 0) return;  // a signal: the caller looks at the flags
    if (ready == 0) {
      decoder_.Flush();
      TakeDecoded();
      return;
    }
    if (fds[1].revents & POLLIN) DrainWake();
    if (fds[0].revents & (POLLIN | POLLHUP | POLLERR | POLLNVAL)) ReadOnce();
    TakeDecoded();
  }

  bool WaitForInput(int timeout_ms) {
    pollfd fd = {0, POLLIN, 0};
    return poll(&fd, 1, timeout_ms) > 0;
  }

  // Reads what has been typed, without waiting.
  void ReadAvailable() {
    for (int reads = 0; reads < 16 && WaitForInput(0); ++reads) ReadOnce();
    TakeDecoded();
  }

  void ReadOnce() {
    char bytes[256];
    ssize_t count = read(0, bytes, sizeof bytes);
    if (count > 0) {
      decoder_.Feed(bytes, static_cast<size_t>(count));
    } else if (count == 0 || (errno != EINTR && errno != EAGAIN)) {
      // The terminal is gone: nothing more can be typed.
      DosExit(1);
    }
  }

  void DrainWake() {
    char bytes[64];
    while (read(g_term.wake[0], bytes, sizeof bytes) > 0) {
    }
  }

  // A mouse press is taken at once to the point of the display under it,
  // as the terminal shows it now; one outside the display is dropped.
  void TakeDecoded() {
    for (TermInput input = decoder_.NextInput(); input.key != 0; input = decoder_.NextInput()) {
      if (input.key == kMouseKey) {
        int x = 0;
        int y = 0;
        if (!DisplayPointAt(shown_screen_, input.col, input.row, x, y)) continue;
        input.col = x;
        input.row = y;
      }
      if (queued_.size() < kMaxQueuedKeys) queued_.push_back(input);
    }
  }

  // The BIOS buffer holds 15 keys; the rest wait here.
  void PushQueued() {
    while (!queued_.empty()) {
      const TermInput& input = queued_.front();
      bool taken = input.key == kMouseKey ? MousePress(input.col, input.row) != 0
                                          : KeyboardPush(input.key) != 0;
      if (!taken) break;
      queued_.pop_front();
    }
  }

  static constexpr int kShadowRowsMax = 64;
  static constexpr uint8_t kNoteAttribute = 0x0E;  // yellow, apart from the screen's own text
  // The small-terminal note: not shown yet, on the first graphics screen,
  // or shown and gone with it.
  enum class Note { NotYet, Showing, Shown };

  KeyDecoder decoder_;
  std::deque<TermInput> queued_;  // mouse presses at the display's point
  Colours colours_ = Colours::None;
  wchar_t glyphs_[256];
  GraphicsForm form_;
  int symbol_colours_;
  int cell_width_;
  int cell_height_;
  int sixel_max_width_;
  int sixel_max_height_;
  std::string blank_look_;
  Note note_ = Note::NotYet;
  bool want_picture_ = false;  // the screen drawn last is a graphics one
  GraphicsLayout layout_;
  ShownScreen shown_screen_;  // where the display was drawn last
  ShownPicture shown_;
  Picture picture_;
  timespec last_frame_{};
  int band_rows_ = 0;
  int band_mode_ = -1;
  int band_term_rows_ = 0;
  int band_term_cols_ = 0;
};

int IsUtf8Locale() {
  const char* codeset = nl_langinfo(CODESET);
  return codeset && std::strcmp(codeset, "UTF-8") == 0;
}

// The presenter's modes: keys as they are typed, no echo, Ctrl-C and Ctrl-backslash
// as keys; Ctrl-Z still suspends.
void SetProgModes() {
  termios modes{};
  if (tcgetattr(0, &modes) != 0) return;
  modes.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | IEXTEN);
  modes.c_lflag |= ISIG;
  modes.c_iflag &= ~static_cast<tcflag_t>(IXON | ICRNL | INLCR | IGNCR | ISTRIP);
  modes.c_cc[VINTR] = _POSIX_VDISABLE;
  modes.c_cc[VQUIT] = _POSIX_VDISABLE;
  modes.c_cc[VMIN] = 1;
  modes.c_cc[VTIME] = 0;
  tcsetattr(0, TCSADRAIN, &modes);
  g_term.prog_modes = modes;
  def_prog_mode();
}

// Asks the terminal what it can show, waiting at most kQueryWaitMs for the
// answer: a terminal that does not answer costs that once.
TerminalReplies QueryTerminal(const std::string& query, std::string& typed) {
  WriteAll(1, query.data(), query.size());
  std::string got;
  timespec start{};
  clock_gettime(CLOCK_MONOTONIC, &start);
  for (;;) {
    long left = kQueryWaitMs - MsSince(start);
    if (left <= 0) break;
    pollfd fd = {0, POLLIN, 0};
    int ready = poll(&fd, 1, static_cast<int>(left));
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0 || !(fd.revents & POLLIN)) break;
    char bytes[256];
    ssize_t count = read(0, bytes, sizeof bytes);
    if (count <= 0) break;
    got.append(bytes, static_cast<size_t>(count));
    TerminalReplies so_far;
    std::string rest;
    TakeReplies(got, so_far, rest);
    if (so_far.attributes) break;
  }
  TerminalReplies replies;
  TakeReplies(got, replies, typed);
  return replies;
}

GraphicsSetup SetUpGraphics(const PlatformOptions& options) {
  GraphicsSetup setup;
  TerminalTraits traits = TraitsFromEnvironment(environ);
  setup.colours = traits.colours;
  winsize size{};
  if (ioctl(1, TIOCGWINSZ, &size) == 0 && size.ws_xpixel > 0 && size.ws_ypixel > 0 &&
      size.ws_col > 0 && size.ws_row > 0) {
    setup.cell_width = size.ws_xpixel / size.ws_col;
    setup.cell_height = size.ws_ypixel / size.ws_row;
    ClampCellSize(setup.cell_width, setup.cell_height);
  }
  GraphicsForm asked = GraphicsForm::Text;
  bool chosen = !options.graphics.empty() && GraphicsFormFromName(options.graphics, asked);
  // Sixel sizes its pixels by the cell; the device attributes tell sixel.
  bool need_cell = setup.cell_width == 0 && (!chosen || asked == GraphicsForm::Sixel);
  bool need_attributes = !chosen && !traits.kitty;
  TerminalReplies replies;
  if (need_cell || need_attributes) replies = QueryTerminal(QueryBytes(need_cell), setup.typed);
  if (setup.cell_width == 0 && replies.cell_width > 0) {
    setup.cell_width = replies.cell_width;
    setup.cell_height = replies.cell_height;
  }
  setup.form = ChooseGraphicsForm(options.graphics, traits, replies);
  if (setup.form == GraphicsForm::Sixel) {
    TerminalReplies limit = QueryTerminal(SixelLimitQuery(), setup.typed);
    setup.sixel_max_width = limit.sixel_max_width;
    setup.sixel_max_height = limit.sixel_max_height;
  }
  return setup;
}

}  // namespace

Presenter* MakeTerminalPresenter(const PlatformOptions& options, std::string& error) {
  if (g_term.made) {
    error = "the terminal is already in use";
    return nullptr;
  }
  if (!isatty(0) || !isatty(1)) {
    error = "the terminal presenter needs standard input and output to be a terminal";
    return nullptr;
  }
  std::setlocale(LC_ALL, "");
  if (!IsUtf8Locale() && (!std::setlocale(LC_ALL, "C.UTF-8") || !IsUtf8Locale())) {
    error = "the terminal presenter needs a UTF-8 locale (C.UTF-8 is missing)";
    return nullptr;
  }
  if (tcgetattr(0, &g_term.shell_modes) != 0) {
    error = std::string("cannot read the terminal modes: ") + std::strerror(errno);
    return nullptr;
  }
  if (g_term.wake[0] < 0 && pipe2(g_term.wake, O_NONBLOCK | O_CLOEXEC) != 0) {
    error = std::string("cannot make a pipe: ") + std::strerror(errno);
    return nullptr;
  }
  // The program's last line on standard output must come after the screen
  // is given back, not into the full-screen display.
  static char out_buffer[1 << 16];
  std::setvbuf(stdout, out_buffer, _IOFBF, sizeof out_buffer);
  // A window larger than any real terminal would have ncurses ask for its
  // cells at start: it takes LINES and COLUMNS over the window's size.
  winsize window{};
  if (ioctl(1, TIOCGWINSZ, &window) == 0 &&
      (window.ws_row > kMaxTerminalCells || window.ws_col > kMaxTerminalCells)) {
    setenv("LINES", std::to_string(std::min<int>(window.ws_row, kMaxTerminalCells)).c_str(), 1);
    setenv("COLUMNS", std::to_string(std::min<int>(window.ws_col, kMaxTerminalCells)).c_str(), 1);
  }
  // Ours before newterm, so that ncurses installs none of its own.
  InstallSignals();
  HoldSignals hold;
  SCREEN* screen = newterm(nullptr, stdout, stdin);
  if (!screen) {
    RestoreSignals();
    const char* term = std::getenv("TERM");
    error = std::string("cannot use the terminal type '") + (term ? term : "") + "'";
    return nullptr;
  }
  set_term(screen);
  const char* cup = tigetstr(const_cast<char*>("cup"));
  if (!cup || cup == reinterpret_cast<const char*>(-1)) {
    endwin();
    delscreen(screen);
    RestoreSignals();
    const char* term = std::getenv("TERM");
    error = std::string("the terminal type '") + (term ? term : "") + "' cannot move the cursor";
    return nullptr;
  }
  g_term.screen = screen;
  cbreak();
  noecho();
  nonl();
  intrflush(stdscr, FALSE);
  SetProgModes();
  std::fflush(stdout);
  GraphicsSetup graphics = SetUpGraphics(options);
  g_term.kitty = graphics.form == GraphicsForm::Kitty;
  PrepareLeave();
  g_term.made = true;
  g_term.active = true;
  g_owned = 1;
  WriteAll(1, kMouseOn, sizeof kMouseOn - 1);
  static bool exit_hook = false;
  if (!exit_hook) {
    std::atexit(GiveBackAtExit);
    exit_hook = true;
  }
  return new TerminalPresenter(TermFlavourFromName(std::getenv("TERM")), graphics);
}

Presenter* GlyMakeTerminalPresenter(const PlatformOptions& options, std::string& error) {
  return MakeTerminalPresenter(options, error);
}
