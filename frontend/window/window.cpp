// The window presenter: the emulated display in an SDL2 window.
//
// The window has a thread of its own that owns everything of SDL's video:
// it reads the window's events, turns keys into PC key words, and draws. The
// program's thread only captures the display (frame.h) when it waits for or
// looks at the keyboard and hands the capture over when it changed, so that
// drawing in the window, however slow the renderer, costs the program no
// time; and it takes the keys typed meanwhile into the BIOS buffer.
//
// The window opens at the largest whole multiple of the program's pictures
// that the desktop has room for (StartWindowSize). The picture keeps a
// monitor's 4:3 shape, at whole multiples where the window allows
// (MonitorRect). A picture whose multiple is not whole on an
// axis (720 x 400 text shown at 720 x 540) is first enlarged by whole numbers
// without smoothing and then brought to its size with linear filtering, so
// that all cells stay alike and sharp.
//
// The cursor blinks on and off every 8 frames of a 70 Hz VGA, blinking
// characters every 16; a typed key shows the cursor at once. A press of the
// left mouse button on the picture reaches the program as the mouse driver's
// press (MousePress) at the display's pixel or cell under it. Alt-Enter
// switches to the full screen and back. Closing the window ends the program
// as its own exit would (DosRequestClose), when the program next looks for a
// key. With --window-dump=FILE, the picture of the display whenever the
// program waits for a key is also written to FILE as PNG (in the visible
// half of the blinking), replaced only when it changed.
#include "frontend/window/window.h"

#include <SDL.h>

#include <algorithm>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "frontend/window/audio.h"
#include "frontend/window/frame.h"
#include "frontend/window/keymap.h"
#include "pc/dos.h"

namespace {

constexpr uint64_t kCursorHalfMs = 114;  // 8 frames of 70 Hz
constexpr uint64_t kBlinkHalfMs = 229;   // 16 frames
// While the program draws and only looks at the keyboard, its display is
// captured at most this often.
constexpr uint64_t kBusyFrameMs = 16;
// Keys typed far ahead of the program are dropped beyond this, as a full
// keyboard buffer drops them on a PC.
constexpr size_t kMaxQueuedKeys = 256;

bool g_made = false;

// A key word, or a press of the left mouse button at a display's pixel or
// cell.
struct Typed {
  uint16_t word = 0;
  bool press = false;
  int x = 0, y = 0;
};

// What the two threads share, under `lock`.
struct Shared {
  std::mutex lock;
  std::condition_variable changed;  // keys, a close, the start's outcome, the end
  // The start of the window's thread: 0 going on, 1 open, -1 failed.
  int started = 0;
  std::string error;
  Uint32 wake_event = 0;  // an SDL event that wakes the window's thread
  DisplayCapture posted;  // the latest capture from the program
  bool fresh = false;     // `posted` is not drawn yet
  std::deque<Typed> keys;
  bool close_asked = false;
  // A question before a close (ConfirmClose), shown by the window's thread:
  // 1 asked, 2 answered (`close_chosen`), 0 none.
  int question_state = 0;
  std::string question;
  bool close_chosen = true;
  bool quit = false;     // the program ends: the window's thread stops
  bool stopped = false;  // the window's thread has ended
};

// The window's thread: the window, its events and its drawing.
class WindowThread {
 public:
  explicit WindowThread(Shared& shared) : shared_(shared) {}

  void Run() {
    if (Open()) {
      Loop();
      Close();
    }
    std::lock_guard<std::mutex> hold(shared_.lock);
    shared_.stopped = true;
    shared_.changed.notify_all();
  }

 private:
  void Report(int started, const std::string& error) {
    std::lock_guard<std::mutex> hold(shared_.lock);
    shared_.started = started;
    shared_.error = error;
    shared_.changed.notify_all();
  }

  bool Open() {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
      Report(-1, std::string("cannot open a window: ") + SDL_GetError());
      return false;
    }
    WindowSize size = StartSize(nullptr);
    window_ = SDL_CreateWindow("GLYMORPH", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.w,
                               size.h, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (window_) {
      // Decorations that SDL tells only now and that leave no room for that
      // size: the size they leave.
      WindowSize fits = StartSize(window_);
      if (fits.w < size.w) {
        SDL_SetWindowSize(window_, fits.w, fits.h);
        SDL_SetWindowPosition(window_, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
      }
      renderer_ = SDL_CreateRenderer(window_, -1, 0);
    }
    Uint32 wake = SDL_RegisterEvents(1);
    if (!window_ || !renderer_ || wake == static_cast<Uint32>(-1)) {
      Report(-1, std::string("cannot open a window: ") + SDL_GetError());
      Close();
      return false;
    }
    SDL_SetWindowMinimumSize(window_, 320, 240);
    SDL_StartTextInput();
    epoch_ = SDL_GetTicks64();
    {
      std::lock_guard<std::mutex> hold(shared_.lock);
      shared_.wake_event = wake;
    }
    Report(1, "");
    return true;
  }

  void Close() {
    DropTextures();
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    renderer_ = nullptr;
    window_ = nullptr;
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }

  // The start size for the usable area of the desktop, less the window
  // manager's decorations around `window` when SDL knows them (none at all
  // is taken as not known: most window managers tell them only once a
  // window shows).
  static WindowSize StartSize(SDL_Window* window) {
    int display = window ? std::max(SDL_GetWindowDisplayIndex(window), 0) : 0;
    SDL_Rect desk{};
    if (SDL_GetDisplayUsableBounds(display, &desk) != 0) return StartWindowSize(0, 0, 0, 0);
    int top = 0, left = 0, bottom = 0, right = 0;
    int decor_w = -1;
    int decor_h = -1;
    if (window && SDL_GetWindowBordersSize(window, &top, &left, &bottom, &right) == 0 &&
        top + left + bottom + right > 0) {
      decor_w = left + right;
      decor_h = top + bottom;
    }
    return StartWindowSize(desk.w, desk.h, decor_w, decor_h);
  }

  void Loop() {
    for (;;) {
      SDL_Event event;
      if (SDL_WaitEventTimeout(&event, WaitMs())) Handle(event);
      while (SDL_PollEvent(&event)) Handle(event);
      if (QuestionAsked()) Answer();
      {
        std::lock_guard<std::mutex> hold(shared_.lock);
        if (shared_.quit) return;
        if (shared_.fresh) {
          std::swap(shared_.posted, shown_);
          shared_.fresh = false;
          stale_ = true;
        }
      }
      FramePhase phase = PhaseNow();
      if (CursorBlinks(shown_) && phase.cursor_on != drawn_.cursor_on) stale_ = true;
      if (CharactersBlink(shown_) && phase.blink_on != drawn_.blink_on) stale_ = true;
      if (stale_ && shown_.width > 0) Draw(phase);
    }
  }

  bool QuestionAsked() {
    std::lock_guard<std::mutex> hold(shared_.lock);
    return shared_.question_state == 1;
  }

  // The question as a desktop dialog over the window; Esc and Enter keep
  // working.
  void Answer() {
    std::string question;
    {
      std::lock_guard<std::mutex> hold(shared_.lock);
      question = shared_.question;
    }
    const SDL_MessageBoxButtonData buttons[] = {
        {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT | SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, 0,
         "Keep working"},
        {0, 1, "Close and lose the changes"},
    };
    SDL_MessageBoxData box{};
    box.flags = SDL_MESSAGEBOX_WARNING;
    box.window = window_;
    box.title = "GLYMORPH: close?";
    box.message = question.c_str();
    box.numbuttons = 2;
    box.buttons = buttons;
    int chosen = 1;
    if (SDL_ShowMessageBox(&box, &chosen) != 0) {
      // Without a dialog nothing is lost: the program goes on, and Esc and
      // Yes still end it.
      std::fprintf(stderr, "glymorph: cannot ask before closing (%s): not closed\n",
                   SDL_GetError());
      chosen = 0;
    }
    std::lock_guard<std::mutex> hold(shared_.lock);
    shared_.close_chosen = chosen == 1;
    shared_.question_state = 2;
    shared_.changed.notify_all();
    stale_ = true;
  }

  FramePhase PhaseNow() const {
    uint64_t now = SDL_GetTicks64();
    FramePhase phase;
    phase.cursor_on = ((now - epoch_) / kCursorHalfMs) % 2 == 0;
    phase.blink_on = (now / kBlinkHalfMs) % 2 == 0;
    return phase;
  }

  // Up to the next change of the blinking that shows; the program's
  // captures and the window's events wake the thread sooner.
  int WaitMs() const {
    uint64_t now = SDL_GetTicks64();
    uint64_t wait = 500;
    if (CursorBlinks(shown_)) wait = std::min(wait, kCursorHalfMs - (now - epoch_) % kCursorHalfMs);
    if (CharactersBlink(shown_)) wait = std::min(wait, kBlinkHalfMs - now % kBlinkHalfMs);
    return static_cast<int>(wait) + 1;
  }

  void Handle(const SDL_Event& event) {
    switch (event.type) {
      case SDL_QUIT:
        AskClose();
        break;
      case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_CLOSE) AskClose();
        stale_ = true;
        scaled_valid_ = false;
        break;
      case SDL_RENDER_TARGETS_RESET:
        scaled_valid_ = false;
        stale_ = true;
        break;
      case SDL_RENDER_DEVICE_RESET:
        DropTextures();
        break;
      case SDL_KEYDOWN:
        KeyDown(event.key.keysym);
        break;
      case SDL_MOUSEBUTTONDOWN:
        if (event.button.button == SDL_BUTTON_LEFT) Press(event.button.x, event.button.y);
        break;
      case SDL_TEXTINPUT:
        if (skip_text_) {
          skip_text_ = false;
          break;
        }
        words_.clear();
        WindowTextWords(event.text.text, words_);
        Queue(words_);
        break;
      default:
        break;
    }
  }

  void AskClose() {
    std::lock_guard<std::mutex> hold(shared_.lock);
    shared_.close_asked = true;
    shared_.changed.notify_all();
  }

  void KeyDown(const SDL_Keysym& key) {
    uint16_t mod = key.mod;
    if (IsFullScreenKey(key.sym, mod)) {
      bool full = SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP;
      SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
      skip_text_ = true;
      return;
    }
    uint16_t word = 0;
    int handled = WindowKeyWord(key.sym, key.scancode, mod, word);
    if (handled) {
      words_.assign(1, word);
      Queue(words_);
    }
    // Text that comes with a key read here, or with Ctrl or left Alt held
    // (which a PC types nothing for), is not typed again.
    skip_text_ = handled || (mod & (KMOD_CTRL | KMOD_LALT)) != 0;
  }

  // A press at the window's point (x, y) on the picture shown: the mouse
  // event counts in the window's points, the picture in the renderer's
  // pixels, which differ on a high-density screen.
  void Press(int x, int y) {
    int win_w = 0, win_h = 0, out_w = 0, out_h = 0;
    SDL_GetWindowSize(window_, &win_w, &win_h);
    if (SDL_GetRendererOutputSize(renderer_, &out_w, &out_h) != 0 || win_w <= 0 || win_h <= 0) {
      return;
    }
    int px = static_cast<int>(static_cast<int64_t>(x) * out_w / win_w);
    int py = static_cast<int>(static_cast<int64_t>(y) * out_h / win_h);
    Typed press;
    press.press = true;
    press.word = kMouseKey;
    if (!PictureSpot(shown_, out_w, out_h, px, py, press.x, press.y)) return;
    std::lock_guard<std::mutex> hold(shared_.lock);
    if (shared_.keys.size() < kMaxQueuedKeys) shared_.keys.push_back(press);
    shared_.changed.notify_all();
  }

  void Queue(const std::vector<uint16_t>& words) {
    if (words.empty()) return;
    epoch_ = SDL_GetTicks64();
    stale_ = true;
    std::lock_guard<std::mutex> hold(shared_.lock);
    for (uint16_t word : words) {
      if (shared_.keys.size() < kMaxQueuedKeys) shared_.keys.push_back(Typed{word, false, 0, 0});
    }
    shared_.changed.notify_all();
  }

  void DropTextures() {
    if (frame_texture_) SDL_DestroyTexture(frame_texture_);
    if (scaled_texture_) SDL_DestroyTexture(scaled_texture_);
    frame_texture_ = nullptr;
    scaled_texture_ = nullptr;
    texture_w_ = texture_h_ = scaled_w_ = scaled_h_ = 0;
    scaled_valid_ = false;
    stale_ = true;
  }

  void Draw(const FramePhase& phase) {
    BuildFrame(shown_, phase, frame_);
    drawn_ = phase;
    stale_ = false;
    if (!frame_texture_ || texture_w_ != frame_.width || texture_h_ != frame_.height) {
      if (frame_texture_) SDL_DestroyTexture(frame_texture_);
      frame_texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888,
                                         SDL_TEXTUREACCESS_STREAMING, frame_.width, frame_.height);
      if (!frame_texture_) return;
      texture_w_ = frame_.width;
      texture_h_ = frame_.height;
    }
    SDL_UpdateTexture(frame_texture_, nullptr, frame_.pixels.data(),
                      frame_.width * static_cast<int>(sizeof(uint32_t)));
    scaled_valid_ = false;
    int out_w = 0;
    int out_h = 0;
    SDL_GetRendererOutputSize(renderer_, &out_w, &out_h);
    ScreenRect rect = MonitorRect(texture_w_, texture_h_, out_w, out_h);
    SDL_SetRenderTarget(renderer_, nullptr);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    if (rect.w > 0 && rect.h > 0) {
      SDL_Rect to{rect.x, rect.y, rect.w, rect.h};
      SDL_RenderCopy(renderer_, ScaledSource(rect), nullptr, &to);
    }
    SDL_RenderPresent(renderer_);
  }

  // The texture to stretch into `rect`: the frame itself when the scale is
  // whole on both axes (sharp as it is) or at most 1 on both (smoothed),
  // else the frame enlarged by whole numbers to just above the rectangle.
  SDL_Texture* ScaledSource(const ScreenRect& rect) {
    int times_x = (rect.w + texture_w_ - 1) / texture_w_;
    int times_y = (rect.h + texture_h_ - 1) / texture_h_;
    bool whole = rect.w % texture_w_ == 0 && rect.h % texture_h_ == 0;
    if (whole || (times_x <= 1 && times_y <= 1) || !SDL_RenderTargetSupported(renderer_)) {
      SDL_SetTextureScaleMode(frame_texture_, whole ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
      return frame_texture_;
    }
    int w = texture_w_ * times_x;
    int h = texture_h_ * times_y;
    if (!scaled_texture_ || scaled_w_ != w || scaled_h_ != h) {
      if (scaled_texture_) SDL_DestroyTexture(scaled_texture_);
      scaled_texture_ =
          SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_TARGET, w, h);
      scaled_w_ = w;
      scaled_h_ = h;
      scaled_valid_ = false;
      if (!scaled_texture_) {
        SDL_SetTextureScaleMode(frame_texture_, SDL_ScaleModeLinear);
        return frame_texture_;
      }
      SDL_SetTextureScaleMode(scaled_texture_, SDL_ScaleModeLinear);
    }
    if (!scaled_valid_) {
      SDL_SetTextureScaleMode(frame_texture_, SDL_ScaleModeNearest);
      SDL_SetRenderTarget(renderer_, scaled_texture_);
      SDL_RenderCopy(renderer_, frame_texture_, nullptr, nullptr);
      SDL_SetRenderTarget(renderer_, nullptr);
      scaled_valid_ = true;
    }
    return scaled_texture_;
  }

  Shared& shared_;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* frame_texture_ = nullptr;
  SDL_Texture* scaled_texture_ = nullptr;
  int texture_w_ = 0, texture_h_ = 0;
  int scaled_w_ = 0, scaled_h_ = 0;
  bool scaled_valid_ = false;
  bool stale_ = true;  // the window must be drawn again
  DisplayCapture shown_;
  FramePhase drawn_;
  WindowFrame frame_;
  std::vector<uint16_t> words_;
  bool skip_text_ = false;
  uint64_t epoch_ = 0;  // the cursor's blinking starts here, visible
};

class WindowPresenter : public Presenter {
 public:
  WindowPresenter(std::unique_ptr<Shared> shared, std::unique_ptr<WindowThread> window,
                  std::thread thread, std::string dump_file)
      : shared_(std::move(shared)),
        window_(std::move(window)),
        thread_(std::move(thread)),
        dump_file_(std::move(dump_file)) {}
  ~WindowPresenter() override { Stop(); }

  void KeyWanted() override {
    if (!thread_.joinable()) {
      std::fputs("glymorph: a key was wanted after the window was closed\n", stderr);
      std::_Exit(1);
    }
    Post();
    Dump();
    for (;;) {
      std::unique_lock<std::mutex> hold(shared_->lock);
      shared_->changed.wait(hold, [this] {
        return !shared_->keys.empty() || shared_->close_asked || shared_->stopped;
      });
      hold.unlock();
      TakeKeys();
      if (KeyboardCount() > 0) return;
    }
  }

  void KeyLook(bool) override {
    if (!thread_.joinable()) return;
    if (SDL_GetTicks64() - last_post_ >= kBusyFrameMs) Post();
    TakeKeys();
  }

  void ClockRead() override { ClockFollowWallClock(); }

  void SpeakerChanged(bool on, uint16_t divisor) override { AudioSpeaker(on, divisor); }

  void Shutdown() override { Stop(); }

 private:
  // The display to the window's thread, when it changed.
  void Post() {
    last_post_ = SDL_GetTicks64();
    CaptureDisplay(capture_);
    if (posted_once_ && SameCapture(capture_, last_)) return;
    last_ = capture_;
    posted_once_ = true;
    Uint32 wake = 0;
    {
      std::lock_guard<std::mutex> hold(shared_->lock);
      std::swap(shared_->posted, capture_);
      shared_->fresh = true;
      wake = shared_->wake_event;
    }
    SDL_Event event{};
    event.type = wake;
    SDL_PushEvent(&event);
  }

  // Keys typed meanwhile into the BIOS buffer, which holds 15; the rest wait.
  // The mouse driver keeps one press: a press waits for the keys before it
  // to be taken, so that the program reads it where it was made. A close
  // asked for ends the program here.
  void TakeKeys() {
    bool close = false;
    bool stopped = false;
    {
      std::lock_guard<std::mutex> hold(shared_->lock);
      while (!shared_->keys.empty()) {
        const Typed& next = shared_->keys.front();
        if (next.press ? KeyboardCount() > 0 || !MousePress(next.x, next.y)
                       : !KeyboardPush(next.word)) {
          break;
        }
        shared_->keys.pop_front();
      }
      close = shared_->close_asked;
      shared_->close_asked = false;
      stopped = shared_->stopped;
    }
    // Nobody can type any more if the window's thread has ended: then the
    // program cannot be kept going.
    if (stopped) DosRequestClose(0);
    if (close) DosRequestClose(1);
  }

  // The question before a close: the window's thread shows it (a dialog
  // belongs to the thread of its window) while this one waits.
  bool ConfirmClose(const char* question) override {
    Uint32 wake = 0;
    {
      std::lock_guard<std::mutex> hold(shared_->lock);
      if (shared_->stopped) return true;
      shared_->question = question;
      shared_->question_state = 1;
      wake = shared_->wake_event;
    }
    SDL_Event event{};
    event.type = wake;
    SDL_PushEvent(&event);
    std::unique_lock<std::mutex> hold(shared_->lock);
    shared_->changed.wait(hold,
                          [this] { return shared_->question_state == 2 || shared_->stopped; });
    bool close = shared_->question_state != 2 || shared_->close_chosen;
    shared_->question_state = 0;
    return close;
  }

  // The latest capture's picture, to the dump file when it changed.
  void Dump() {
    if (dump_file_.empty()) return;
    BuildFrame(last_, FramePhase{}, dump_frame_);
    if (dump_frame_.width == dumped_.width && dump_frame_.height == dumped_.height &&
        dump_frame_.pixels == dumped_.pixels) {
      return;
    }
    std::string error;
    std::string part = dump_file_ + ".part";
    if (!WriteFramePng(dump_frame_, part, error) ||
        std::rename(part.c_str(), dump_file_.c_str()) != 0) {
      std::fprintf(stderr, "glymorph: cannot write %s\n", dump_file_.c_str());
      dump_file_.clear();
      return;
    }
    std::swap(dump_frame_, dumped_);
  }

  void Stop() {
    if (!thread_.joinable()) return;
    {
      std::lock_guard<std::mutex> hold(shared_->lock);
      shared_->quit = true;
    }
    SDL_Event event{};
    event.type = shared_->wake_event;
    SDL_PushEvent(&event);
    thread_.join();
    AudioStop();
    SDL_Quit();
  }

  std::unique_ptr<Shared> shared_;
  std::unique_ptr<WindowThread> window_;
  std::thread thread_;
  std::string dump_file_;
  DisplayCapture capture_;
  DisplayCapture last_;  // the capture posted last
  bool posted_once_ = false;
  uint64_t last_post_ = 0;
  WindowFrame dump_frame_;
  WindowFrame dumped_;
};

}  // namespace

Presenter* MakeWindowPresenter(const PlatformOptions& options, std::string& error) {
  if (g_made) {
    error = "the window is already open";
    return nullptr;
  }
  // Without a display SDL falls back on an offscreen window nobody sees, and
  // the program would wait for keys for ever.
  if (!WindowDisplayPresent()) {
    error = "cannot open a window: no graphical display (DISPLAY and WAYLAND_DISPLAY are not set)";
    return nullptr;
  }
  // Only the drivers of a desktop's display, for the same reason, unless the
  // user chose one (SDL_VIDEODRIVER in the environment wins over this).
  SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11,wayland");
  // The program's signals keep their usual meaning: SDL would turn SIGINT
  // and SIGTERM into a close that a busy program never reads.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  // The timer, for SDL_GetTicks64 and the audio clock, on this thread; the
  // window's thread starts the video.
  if (SDL_Init(SDL_INIT_TIMER) != 0) {
    error = std::string("cannot start SDL: ") + SDL_GetError();
    return nullptr;
  }
  auto shared = std::make_unique<Shared>();
  auto window = std::make_unique<WindowThread>(*shared);
  std::thread thread(&WindowThread::Run, window.get());
  {
    std::unique_lock<std::mutex> hold(shared->lock);
    shared->changed.wait(hold, [&] { return shared->started != 0; });
    if (shared->started < 0) {
      error = shared->error;
      hold.unlock();
      thread.join();
      SDL_Quit();
      return nullptr;
    }
  }
  g_made = true;
  return new WindowPresenter(std::move(shared), std::move(window), std::move(thread),
                             options.window_dump);
}

Presenter* GlyMakeWindowPresenter(const PlatformOptions& options, std::string& error) {
  return MakeWindowPresenter(options, error);
}
