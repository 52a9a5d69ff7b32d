// Messages and the end of the program, the menu bar, option forms, and the
// value prompts with their validation limits.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// --- messages and the orderly exit ------------------------------------------

struct MessageState {
  int16_t non_interactive;  // 1 while nobody can answer: start-up settings, batch runs
  int16_t graphics_screen;  // 1 while a graphics screen is shown
  // 1 while ERRMSG holds each message back until the next one comes
  // (HoldMessages): a batch run's load shows its warnings and ends on the
  // message of a failure.
  int16_t holding;
  // 1 in the runs without a screen (--import, --export, --stats): FATAL's
  // text goes to standard error as "glymorph: TEXT" and a line end, and no
  // screen is put back, for there was none.
  int16_t command_line;
};
extern MessageState g_messages;

// Starts (1) or ends (0) holding ERRMSG's messages back. While holding,
// each message is shown as its box only when the next one comes, and
// TakeHeldMessage gives the last one: shown or not, as the caller decides.
void HoldMessages(int on);
std::string TakeHeldMessage();

int WARNMSG(const char* format, ...) __attribute__((format(printf, 1, 2)));
int ERRMSG(const char* format, ...) __attribute__((format(printf, 1, 2)));
int NOTEMSG(const char* format, ...) __attribute__((format(printf, 1, 2)));
int NOMEM(const char* routine);
int WRITEERR();
int SHOWMSG(const char* prefix, const char* format, ...) __attribute__((format(printf, 2, 3)));
[[noreturn]] void FATAL(const char* format, ...) __attribute__((format(printf, 1, 2)));

// --- menu bar -----------------------------------------------------------------

struct MenuItem {
  int16_t column;    // from the first column after the title
  const char* name;  // its first character selects it
  const char* help;
};

int MENUBAR(const MenuItem* items, int current, int count, const char* title);

// --- option forms ---------------------------------------------------------------

struct OptionRecord {
  int8_t answer_row, answer_col;  // inside the window frame
  int8_t width;
  uint8_t capacity;  // text that may be typed, terminator included; at most 125
  const char* format;
  void* variable;
  int8_t prompt_row, prompt_col;
  const char* prompt;
};

// The variable of an "o" record.
struct OptionChoice {
  int16_t index;
  void* other;  // the variable of the "%" word, when there is one
};

constexpr int kEditCapacity = 126;
struct FormState {
  int16_t accepted;            // 1 when the last form ended with Enter on its last answer
  char answer[kEditCapacity];  // what GS leaves, and GO for a typed "%s"
  char edit[kEditCapacity];    // the text being typed
  // A line the next form opened shows on its last row inside the window,
  // under its first prompt, in the messages' colour (co2); taken by that
  // form.
  const char* note;
};
extern FormState g_form;

int FORM(OptionRecord* records, int current, int count, int top, int left, int bottom, int right);
void ANSWER(const OptionRecord* records, int index, int row, int col, int attr);
int GS(OptionRecord* records, int index, int top, int left);
int GO(OptionRecord* records, int index, int top, int left);
void LABELANSWER(int row, int col, const char* label, const OptionRecord* records, int index);

// --- prompts and validation limits --------------------------------------------

// 1 when `value` keeps the validation limits ("i>31<128"); else the first
// limit it breaks is reported and 0 returned. The value is a 16-bit integer
// for an "i" check (compared as such) and a double for a "d" check.
int CHKLIM(const char* limits, double value);
// The check alone: 1 when kept; else 0 with the report's text ("Value must
// be > 31") in `text` (`capacity` bytes), for a caller that says where the
// value stood.
int CheckLimits(const char* limits, double value, char* text, size_t capacity);
void NOCOMMAS(char* text);
int GETLINE(int row, int col, int width, const char* initial, char* buffer, int capacity);
double GETREAL(const OptionRecord* records, int index, int top, int left);
int GET2REAL(const OptionRecord* records, int index, int top, int left, double* first,
             double* second);
int GETINT(const OptionRecord* records, int index, int top, int left);

// Copies at most `capacity` - 1 characters of `text` into `out` and
// terminates it; a text copied onto itself stays as it is.
void CopyBounded(char* out, const char* text, size_t capacity);

// Puts the message, form and prompt state back as at start-up.
void ResetUi();
