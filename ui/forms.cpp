// Option forms: the form loop in its pop-up window (FORM), the display of an
// answer by its type letter (ANSWER, LABELANSWER), and the typing of a text
// answer (GS) and of an option answer among the option words (GO), where one
// "%" word may stand for a typed number or text.
#include <cmath>
#include <cstdio>
#include <cstring>

#include "screen/keyboard.h"
#include "screen/text_screen.h"
#include "services/services.h"
#include "ui/ui.h"

// Reads up to `count` reals from `text` as scanf's "%lf" does on DOS
// (decimal only); returns how many it read. Lives with the prompts.
int ScanReals(const char* text, double* values, int count);

FormState g_form;

namespace {

constexpr int kMaxWords = 10;
constexpr int kTextSize = 240;

// Forms nest (a form's dialog may open another, F4 opens one over any), and
// each puts back the form-open flag it found. Deeper than this, the flag an
// inner form found is always 1: an enclosing form set it.
constexpr int kMaxNesting = 16;
int16_t g_saved_form_open[kMaxNesting];
int g_nesting = 0;

int WordLength(const char* word) {
  int length = 0;
  while (word[length] && word[length] != ' ') ++length;
  return length;
}

// The option words of an "o" format, split at each blank. Returns how many
// there are; only the first `max` starts are kept.
int SplitWords(const char* format, const char* starts[], int max) {
  const char* word = format + 1;
  int count = 0;
  for (;;) {
    if (count < max) starts[count] = word;
    ++count;
    const char* blank = std::strchr(word, ' ');
    if (!blank) return count;
    word = blank + 1;
  }
}

// Word number `index` of an "o" format, or null when there is none.
const char* NthWord(const char* format, int index) {
  if (index < 0) return nullptr;
  const char* word = format + 1;
  for (int i = 0; i < index; ++i) {
    const char* blank = std::strchr(word, ' ');
    if (!blank) return nullptr;
    word = blank + 1;
  }
  return word;
}

// Formats `variable` by type letter `type` with the display format `display`
// (`length` characters of it). 0 for an unknown type letter.
int FormatValue(char type, const char* display, int length, const void* variable, char* out,
                size_t size) {
  char format[kTextSize];
  if (length >= static_cast<int>(sizeof format)) length = sizeof format - 1;
  std::memcpy(format, display, static_cast<size_t>(length));
  format[length] = '\0';
  out[0] = '\0';
  switch (type) {
    case 's':
      if (variable) std::snprintf(out, size, "%.80s", static_cast<const char*>(variable));
      return 1;
    case 'i':
      if (variable) std::snprintf(out, size, format, *static_cast<const int16_t*>(variable));
      return 1;
    case 'd':
      if (variable) std::snprintf(out, size, format, *static_cast<const double*>(variable));
      return 1;
    case 'c':
      if (variable) {
        const double* pair = static_cast<const double*>(variable);
        std::snprintf(out, size, format, pair[0], pair[1]);
      }
      return 1;
    default:
      return 0;
  }
}

void AnswerText(const OptionRecord& record, char* out, size_t size) {
  const char* format = record.format;
  out[0] = '\0';
  if (format[0] == 'o') {
    const OptionChoice* choice = static_cast<const OptionChoice*>(record.variable);
    const char* word = choice ? NthWord(format, choice->index) : nullptr;
    if (!word) return;
    int length = WordLength(word);
    if (word[0] == '%') {
      if (length < 2 || !FormatValue(word[1], word + 2, length - 2, choice->other, out, size)) {
        FATAL("VANO internal error: ANSWER");
      }
      return;
    }
    std::snprintf(out, size, "%.*s", length, word);
    return;
  }
  const char* display = format[0] ? format + 1 : format;
  if (!FormatValue(format[0], display, static_cast<int>(std::strlen(display)), record.variable, out,
                   size)) {
    FATAL("VANO internal error: ANSWER");
  }
}

int FieldRow(const OptionRecord& record, int top) {
  return top + record.answer_row + 1;
}
int FieldCol(const OptionRecord& record, int left) {
  return left + record.answer_col + 1;
}

int EditCapacity(int capacity) {
  return capacity < kEditCapacity ? capacity : kEditCapacity;
}

char Upper(char ch) {
  return ch >= 'a' && ch <= 'z' ? static_cast<char>(ch - 'a' + 'A') : ch;
}

// Whether the first characters of `word` are `typed`, letters in either case.
bool WordMatches(const char* word, const char* typed, int typed_length) {
  if (WordLength(word) < typed_length) return false;
  for (int i = 0; i < typed_length; ++i) {
    if (Upper(word[i]) != Upper(typed[i])) return false;
  }
  return true;
}

// Reads the typed text as the value of a "%" word of type `type` and stores it
// into `other`. 0 when it is not such a value (CHKLIM has then said why).
int ReadPercentValue(char type, char* typed, void* other) {
  if (!other) return 0;
  double first = 0;
  switch (type) {
    case 'i':
      if (ScanReals(typed, &first, 1) != 1) return 0;
      if (!CHKLIM("d>-32768<32768", first)) return 0;
      *static_cast<int16_t*>(other) = static_cast<int16_t>(std::trunc(first));
      return 1;
    case 'd':
      if (ScanReals(typed, &first, 1) != 1) return 0;
      if (!CHKLIM("d>-9e36<9e36", first)) return 0;
      *static_cast<double*>(other) = first;
      return 1;
    case 'c': {
      NOCOMMAS(typed);
      double pair[2];
      if (ScanReals(typed, pair, 2) != 2) return 0;
      if (!CHKLIM("d>-9e36<9e36", pair[0]) || !CHKLIM("d>-9e36<9e36", pair[1])) return 0;
      std::memcpy(other, pair, sizeof pair);
      return 1;
    }
    case 's':
      std::snprintf(g_form.answer, sizeof g_form.answer, "%s", typed);
      return 1;
    default:
      return 0;
  }
}

// The record whose answer field holds the cell (row, col); -1 for none.
int AnswerAt(const OptionRecord* records, int count, int top, int left, int row, int col) {
  for (int i = 0; i < count; ++i) {
    int field_col = FieldCol(records[i], left);
    if (row == FieldRow(records[i], top) && col >= field_col &&
        col < field_col + records[i].width) {
      return i;
    }
  }
  return -1;
}

void EndNesting() {
  if (g_nesting > 0) --g_nesting;
  g_keyboard.form_open = g_nesting < kMaxNesting ? g_saved_form_open[g_nesting] : 1;
}

}  // namespace

void ANSWER(const OptionRecord* records, int index, int row, int col, int attr) {
  char text[kTextSize];
  AnswerText(records[index], text, sizeof text);
  PrintAt(row, col, attr, "%-*.*s", records[index].width, records[index].width, text);
}

void LABELANSWER(int row, int col, const char* label, const OptionRecord* records, int index) {
  PrintAt(row, col, co1, "%s", label);
  int answer_col = col + static_cast<int>(std::strlen(label)) + 1;
  PutCells(row, answer_col, records[index].width, co1, ' ');
  ANSWER(records, index, row, answer_col, co3);
}

int FORM(OptionRecord* records, int current, int count, int top, int left, int bottom, int right) {
  if (current < 0) {
    SetAttr(co3);
    if (!OpenWindow(top, left, bottom, right)) FATAL("Insufficient memory for menu system");
    if (g_nesting < kMaxNesting) g_saved_form_open[g_nesting] = g_keyboard.form_open;
    ++g_nesting;
    g_keyboard.form_open = 1;
    for (int i = 0; i < count; ++i) {
      const OptionRecord& record = records[i];
      PrintAt(top + record.prompt_row + 1, left + record.prompt_col + 1, co1, "%s", record.prompt);
      ANSWER(records, i, FieldRow(record, top), FieldCol(record, left), co3);
    }
    if (g_form.note) {
      // Under the first prompt, where a reader's eye starts.
      PrintAt(bottom - 1, left + records[0].prompt_col + 1, co2, "%s", g_form.note);
      g_form.note = nullptr;
    }
    current = -current - 1;
  } else {
    ANSWER(records, current, FieldRow(records[current], top), FieldCol(records[current], left),
           co2);
  }
  NormalCursor();
  for (;;) {
    const OptionRecord& record = records[current];
    int row = FieldRow(record, top);
    int col = FieldCol(record, left);
    SetCursor(row, col);
    SetCellAttrs(row, col, co2, record.width);
    int next = current;
    int key = 0;
    bool end = false;
    for (;;) {
      key = GetKeyOrClick();
      if (key == KEY_MOUSE) {
        // A click on an answer moves the pointer there; elsewhere nothing.
        int click_row, click_col;
        if (!MousePressAt(click_col, click_row, true)) continue;
        int hit = AnswerAt(records, count, top, left, click_row, click_col);
        if (hit < 0) continue;
        next = hit;
        break;
      }
      if (key == KEY_SHIFT_F4) {
        Services().StoreSettingOfItem(records, current, 1);
        continue;
      }
      if (key == KEY_DOWN) {
        next = current + 1 < count ? current + 1 : 0;
      } else if (key == KEY_UP) {
        next = current > 0 ? current - 1 : count - 1;
      } else if (key == KEY_ENTER) {
        next = current + 1;
        end = next >= count;
      } else if (key == KEY_ESC || key == KEY_F3) {
        end = true;
      } else {
        PushBackKey(key);
        return current;
      }
      break;
    }
    if (end) {
      HideCursor();
      CloseWindow();
      EndNesting();
      g_form.accepted = key == KEY_ENTER ? 1 : 0;
      // The enclosing form, or the main menu, ends the same way.
      if (key == KEY_F3) PushBackKey(KEY_F3);
      return -1;
    }
    SetCellAttrs(row, col, co3, record.width);
    current = next;
  }
}

int GS(OptionRecord* records, int index, int top, int left) {
  const OptionRecord& record = records[index];
  if (record.capacity > 125) FATAL("VANO internal error: GS");
  const char* initial = record.variable ? static_cast<const char*>(record.variable) : "";
  int result = GETLINE(FieldRow(record, top), FieldCol(record, left), record.width, initial,
                       g_form.edit, record.capacity);
  std::snprintf(g_form.answer, sizeof g_form.answer, "%s", g_form.edit);
  return result;
}

int GO(OptionRecord* records, int index, int top, int left) {
  const OptionRecord& record = records[index];
  const char* words[kMaxWords];
  int count = SplitWords(record.format, words, kMaxWords);
  if (count > kMaxWords) FATAL("VANO internal error: GO");
  if (GETLINE(FieldRow(record, top), FieldCol(record, left), record.width, "", g_form.edit,
              EditCapacity(record.capacity)) < 0) {
    return 0;
  }
  char* typed = g_form.edit;
  int typed_length = static_cast<int>(std::strlen(typed));
  int matches = 0;
  int last = 0;
  int percent = -1;
  for (int i = 0; i < count; ++i) {
    if (WordMatches(words[i], typed, typed_length)) {
      ++matches;
      last = i;
    }
    if (words[i][0] == '%') percent = i;
  }
  OptionChoice* choice = static_cast<OptionChoice*>(record.variable);
  if (matches == 0 && percent >= 0 && WordLength(words[percent]) >= 2 && choice &&
      ReadPercentValue(words[percent][1], typed, choice->other)) {
    matches = 1;
    last = percent;
  }
  if (matches == 1) {
    if (choice) choice->index = static_cast<int16_t>(last);
    return last;
  }
  if (matches == 0) {
    ERRMSG("Invalid option: %s", typed);
  } else {
    ERRMSG("Ambiguous option: %s", typed);
  }
  return 0;
}

void ResetUi() {
  g_messages = MessageState{};
  g_form = FormState{};
  g_nesting = 0;
}
