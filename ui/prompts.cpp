// Validation limits ("i>31<128", "d>0": a type letter and clauses of a
// relation and a bound) checked by CHKLIM, the comma rule for pairs of numbers
// (NOCOMMAS), the one-line field editor (GETLINE) and the prompts built on
// it that read a real, a pair of reals or an integer into a form's field.
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "screen/keyboard.h"
#include "screen/text_screen.h"
#include "ui/ui.h"

// Also used by GO for the value of a "%" option word.
int ScanReals(const char* text, double* values, int count);

namespace {

bool IsDigit(char ch) {
  return ch >= '0' && ch <= '9';
}

// One decimal real at `text` after blanks, as the DOS scanf reads it: sign,
// digits with an optional point, an exponent only when digits follow it.
// Hexadecimal, "inf" and "nan" are not numbers there. Returns the character
// after it, or null when there is no number.
const char* ScanReal(const char* text, double* value) {
  while (std::isspace(static_cast<unsigned char>(*text))) ++text;
  const char* start = text;
  const char* p = text;
  if (*p == '+' || *p == '-') ++p;
  int digits = 0;
  while (IsDigit(*p)) ++p, ++digits;
  if (*p == '.') {
    ++p;
    while (IsDigit(*p)) ++p, ++digits;
  }
  if (digits == 0) return nullptr;
  if (*p == 'e' || *p == 'E') {
    const char* q = p + 1;
    if (*q == '+' || *q == '-') ++q;
    if (IsDigit(*q)) {
      while (IsDigit(*q)) ++q;
      p = q;
    }
  }
  std::string number(start, static_cast<size_t>(p - start));
  *value = std::strtod(number.c_str(), nullptr);
  return p;
}

// An "i" check tests a 16-bit integer: the value as such a number would
// hold it (wrapped), and 0 for what no integer can be.
int16_t ToInt16(double value) {
  if (!(value > -1e18 && value < 1e18)) return 0;
  return static_cast<int16_t>(static_cast<long long>(value));
}

const char* const kRelationTexts[] = {"<", "<=", ">", ">="};

// The prompts' field: the record's answer field, empty at the start, as
// long as the field is wide.
int EditField(const OptionRecord& record, int top, int left) {
  int capacity = record.width < kEditCapacity ? record.width : kEditCapacity;
  return GETLINE(top + record.answer_row + 1, left + record.answer_col + 1, record.width, "",
                 g_form.edit, capacity);
}

}  // namespace

void CopyBounded(char* out, const char* text, size_t capacity) {
  if (out == text || capacity == 0) return;
  size_t length = std::strlen(text);
  if (length >= capacity) length = capacity - 1;
  std::memmove(out, text, length);
  out[length] = '\0';
}

int ScanReals(const char* text, double* values, int count) {
  int read = 0;
  while (read < count) {
    const char* rest = ScanReal(text, &values[read]);
    if (!rest) break;
    text = rest;
    ++read;
  }
  return read;
}

int CheckLimits(const char* limits, double value, char* text, size_t capacity) {
  char type = limits[0];
  const char* p = type ? limits + 1 : limits;
  int16_t int_value = ToInt16(value);
  for (;;) {
    if (*p == '\0') return 1;
    bool less = *p == '<';
    ++p;
    bool or_equal = *p == '=';
    if (or_equal) ++p;
    const char* relation = kRelationTexts[(less ? 0 : 2) + (or_equal ? 1 : 0)];
    if (type == 'i') {
      int read_bound = 0;
      std::sscanf(p, "%d", &read_bound);
      int16_t bound = static_cast<int16_t>(read_bound);
      bool fails = less ? (or_equal ? int_value > bound : int_value >= bound)
                        : (or_equal ? int_value < bound : int_value <= bound);
      if (fails) {
        std::snprintf(text, capacity, "Value must be %s %d", relation, bound);
        return 0;
      }
    } else if (type == 'd') {
      double bound = 0;
      std::sscanf(p, "%lf", &bound);
      bool fails = less ? (or_equal ? value > bound : value >= bound)
                        : (or_equal ? value < bound : value <= bound);
      if (fails) {
        std::snprintf(text, capacity, "Value must be %s %lG", relation, bound);
        return 0;
      }
    } else {
      FATAL("VANO internal error: CHKLIM");
    }
    while (*p && *p != '<' && *p != '>') ++p;
  }
}

int CHKLIM(const char* limits, double value) {
  char text[80];
  if (CheckLimits(limits, value, text, sizeof text)) return 1;
  return ERRMSG("%s", text);
}

void NOCOMMAS(char* text) {
  bool quoted = false;
  for (; *text; ++text) {
    if (*text == '"') {
      quoted = !quoted;
    } else if (*text == ',' && !quoted) {
      *text = ' ';
    }
  }
}

int GETLINE(int row, int col, int width, const char* initial, char* buffer, int capacity) {
  CopyBounded(buffer, initial, capacity > 0 ? static_cast<size_t>(capacity) : 0);
  int length = static_cast<int>(std::strlen(buffer));
  int index = 0;
  int cursor_col = col;
  bool insert = false;
  const int last_col = col + width - 1;

  auto move_right = [&] {
    ++index;
    if (cursor_col < last_col) ++cursor_col;
  };
  auto remove_at_cursor = [&] {
    std::memmove(buffer + index, buffer + index + 1, static_cast<size_t>(length - index));
    --length;
  };

  bool show = true;
  for (;;) {
    if (show) {
      HideCursor();
      PrintAt(row, col, co2, "%-*.*s", width, width, buffer + index - (cursor_col - col));
      SetCursor(row, cursor_col);
      if (insert) {
        InsertCursor();
      } else {
        NormalCursor();
      }
    }
    show = true;
    int key = GetKey();
    switch (key) {
      case KEY_RIGHT:
        if (index == length) {
          Beep();
        } else {
          move_right();
        }
        break;
      case KEY_LEFT:
        if (cursor_col == col) {
          if (index == 0) {
            Beep();
          } else {
            --index;
          }
        } else {
          --cursor_col;
          --index;
        }
        break;
      case KEY_HOME:
        index = 0;
        cursor_col = col;
        break;
      case KEY_END:
        while (index < length) move_right();
        break;
      case KEY_INS:
        insert = !insert;
        break;
      case KEY_BACKSPACE:
        if (index > 0) {
          if (cursor_col > col) --cursor_col;
          --index;
        }
        [[fallthrough]];
      case KEY_DEL:
        if (index == length) {
          Beep();
        } else {
          remove_at_cursor();
        }
        break;
      case KEY_ENTER:
      case KEY_UP:
      case KEY_DOWN:
      case KEY_SHIFT_F4:
        PushBackKey(key);
        return 0;
      case KEY_ESC:
        CopyBounded(buffer, initial, capacity > 0 ? static_cast<size_t>(capacity) : 0);
        return -1;
      default:
        if (key >= 32 && key <= 126) {
          if (!insert && index < length) {
            buffer[index] = static_cast<char>(key);
            move_right();
          } else if (length < capacity - 1) {
            std::memmove(buffer + index + 1, buffer + index,
                         static_cast<size_t>(length - index + 1));
            buffer[index] = static_cast<char>(key);
            ++length;
            move_right();
          } else {
            Beep();
          }
        } else {
          Beep();
          show = false;
        }
        break;
    }
  }
}

double GETREAL(const OptionRecord* records, int index, int top, int left) {
  const OptionRecord& record = records[index];
  double current = *static_cast<const double*>(record.variable);
  if (EditField(record, top, left) < 0) return current;
  double number = 0;
  if (ScanReals(g_form.edit, &number, 1) != 1) {
    ERRMSG("Enter a real number");
    return current;
  }
  if (!CHKLIM("d>-9e36<9e36", number)) return current;
  return number;
}

int GET2REAL(const OptionRecord* records, int index, int top, int left, double* first,
             double* second) {
  int result = EditField(records[index], top, left);
  NOCOMMAS(g_form.edit);
  if (result < 0) return 0;
  double numbers[2];
  if (ScanReals(g_form.edit, numbers, 2) < 2) {
    ERRMSG("Enter 2 real numbers");
    return 0;
  }
  if (!CHKLIM("d>-9e36<9e36", numbers[0])) return 0;
  if (!CHKLIM("d>-9e36<9e36", numbers[1])) return 0;
  *first = numbers[0];
  *second = numbers[1];
  return 1;
}

int GETINT(const OptionRecord* records, int index, int top, int left) {
  const OptionRecord& record = records[index];
  int current = *static_cast<const int16_t*>(record.variable);
  if (EditField(record, top, left) < 0) return current;
  double number = 0;
  if (ScanReals(g_form.edit, &number, 1) != 1) {
    ERRMSG("Enter an integer number");
    return current;
  }
  if (!CHKLIM("d>-32768<32768", number)) return current;
  return static_cast<int>(std::trunc(number));
}
