// Warnings, errors and notes in the message window at the bottom of the text
// screen or on the bottom text row of a graphics screen, and FATAL, the one
// way the program ends: start-up video mode back, screen cleared, one line
// on standard output, exit code 0 or 1.
#include <cstdarg>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <string>

#include "pc/dos.h"
#include "screen/keyboard.h"
#include "screen/text_screen.h"
#include "services/services.h"
#include "ui/ui.h"

MessageState g_messages;

namespace {

// The message held back while holding (HoldMessages).
std::string g_held;

constexpr int kMessageBufferSize = 240;
constexpr int kWindowTop = 21;
constexpr int kWindowBottom = 24;
constexpr int kWindowCells = (kWindowBottom - kWindowTop + 1) * 80;

// The message window keeps its record here, so that "Insufficient memory"
// can still be shown when the heap is exhausted. Static storage cannot fail.
alignas(std::max_align_t) uint8_t g_window_buffer[16 + kWindowCells * 2];

// The whole text of a message; `args` is left for another use.
std::string Formatted(const char* format, va_list args) {
  va_list copy;
  va_copy(copy, args);
  int length = std::vsnprintf(nullptr, 0, format, copy);
  va_end(copy);
  std::string text;
  if (length > 0) {
    text.resize(static_cast<size_t>(length) + 1);
    va_copy(copy, args);
    std::vsnprintf(text.data(), text.size(), format, copy);
    va_end(copy);
    text.resize(static_cast<size_t>(length));
  }
  return text;
}

// Cuts `text` to `limit` characters (nothing when the limit is below 0).
void CutTo(char* text, int limit) {
  if (limit < 0) limit = 0;
  if (static_cast<int>(std::strlen(text)) > limit) text[limit] = '\0';
}

int ShowOnGraphics(const char* prefix, const char* format, va_list args) {
  int row = Services().GraphicsMessageRow();
  PutText(row, 0, 7, prefix);
  char text[kMessageBufferSize];
  std::vsnprintf(text, sizeof text, format, args);
  static const char kEnding[] = ". Press any key to continue...";
  size_t used = std::strlen(text);
  std::snprintf(text + used, sizeof text - used, "%s", kEnding);
  int prefix_length = static_cast<int>(std::strlen(prefix));
  CutTo(text, 79 - prefix_length);
  PutText(row, prefix_length, 7, text);
  ReadKey();
  PutCells(row, 0, 79, 7, ' ');
  return 0;
}

int ShowOnText(const char* prefix, const char* format, va_list args) {
  char text[kMessageBufferSize];
  std::vsnprintf(text, sizeof text, format, args);
  int prefix_length = static_cast<int>(std::strlen(prefix));
  CutTo(text, 77 - prefix_length);
  SetAttr(co1);
  SetWindowPresetBuffer(g_window_buffer);
  int opened = OpenWindow(kWindowTop, 0, kWindowBottom, 79);
  SetWindowPresetBuffer(nullptr);
  PutCells(22, 1, 78, co2, ' ');
  PutCells(23, 1, 78, co2, ' ');
  PutText(22, 2, co2, prefix);
  PutText(22, 2 + prefix_length, co2, text);
  PutText(23, 2, co2, "Press any key to continue...");
  ReadKey();
  // Without the window there is nothing to close; closing anyway would take
  // down the form underneath.
  if (opened) CloseWindow();
  return 0;
}

int ShowMessage(const char* prefix, const char* format, va_list args) {
  if (!DosHasUser()) {
    // Nobody to read the box or press its key: its text goes to standard
    // error and it is answered at once, so the run goes on.
    std::fprintf(stderr, "glymorph: %s", prefix);
    std::vfprintf(stderr, format, args);
    std::fputc('\n', stderr);
    return 0;
  }
  if (g_messages.graphics_screen) return ShowOnGraphics(prefix, format, args);
  return ShowOnText(prefix, format, args);
}

}  // namespace

void HoldMessages(int on) {
  g_messages.holding = static_cast<int16_t>(on != 0);
  if (on) g_held.clear();
}

std::string TakeHeldMessage() {
  std::string text;
  text.swap(g_held);
  return text;
}

int SHOWMSG(const char* prefix, const char* format, ...) {
  va_list args;
  va_start(args, format);
  ShowMessage(prefix, format, args);
  va_end(args);
  return 0;
}

int WARNMSG(const char* format, ...) {
  if (g_messages.non_interactive) return 1;
  Beep();
  va_list args;
  va_start(args, format);
  ShowMessage("WARNING - ", format, args);
  va_end(args);
  return 0;
}

int ERRMSG(const char* format, ...) {
  va_list args;
  va_start(args, format);
  if (g_messages.holding) {
    std::string text = Formatted(format, args);
    va_end(args);
    // The one before was only a warning: it is shown as it always was.
    if (!g_held.empty()) {
      std::string shown = g_held;
      g_messages.holding = 0;
      ERRMSG("%s", shown.c_str());
      g_messages.holding = 1;
    }
    g_held = text;
    return 0;
  }
  if (g_messages.non_interactive) {
    // The answer buffer holds what fits; the last line gets the whole text.
    va_list copy;
    va_copy(copy, args);
    std::vsnprintf(g_form.answer, sizeof g_form.answer, format, copy);
    va_end(copy);
    std::string text = Formatted(format, args);
    va_end(args);
    FATAL("%s", text.c_str());
  }
  // A key typed ahead must not answer a message the user has not seen.
  PushBackKey(0);
  Beep();
  ShowMessage("ERROR - ", format, args);
  va_end(args);
  return 0;
}

int NOTEMSG(const char* format, ...) {
  va_list args;
  va_start(args, format);
  ShowMessage("NOTE - ", format, args);
  va_end(args);
  return 0;
}

int NOMEM(const char* routine) {
  return ERRMSG("Insufficient memory: %s", routine);
}

int WRITEERR() {
  return ERRMSG("Write error or disk full");
}

void FATAL(const char* format, ...) {
  // The text is formatted first: the help library's closing and the screen
  // calls below must not disturb the arguments' sources.
  std::string text;
  if (format) {
    va_list args;
    va_start(args, format);
    text = Formatted(format, args);
    va_end(args);
  }
  Services().Ending(text.c_str());
  if (g_messages.command_line) {
    if (!text.empty()) std::fprintf(stderr, "glymorph: %s\n", text.c_str());
    DosExit(text.empty() ? 0 : 1);
  }
  Services().CloseHelpLibrary();
  SetVideoMode(g_screen.startup_mode);
  SetAttr(7);
  ClearScreen();
  NormalCursor();
  SetCursor(0, 0);
  // The terminal must be itself again before the last line appears on it.
  DosShutdownDisplay();
  // On a terminal the line is ended, so that the shell's prompt does not
  // run into it; to a file or a pipe it goes as it always has, without.
  const char* end = DosStdoutIsTerminal() ? "\n" : "";
  if (text.empty()) {
    std::fprintf(stdout, "Normal Termination%s", end);
    DosExit(0);
  }
  std::fprintf(stdout, "Fatal error - %s%s", text.c_str(), end);
  DosExit(1);
}
