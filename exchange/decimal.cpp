/*
 * Turns numbers into text for drawings and messages. The fixed and the short form share one
 * routine that rounds to whole thousandths and writes the digits backwards into a local buffer,
 * then appends the finished piece to the caller's string. Values too large for that, infinities
 * and NaN go through printf instead.
 */
#include "exchange/decimal.h"

#include <cmath>
#include <cstdio>

namespace {

// Beyond this the thousandths no longer fit an integer exactly; printf
// then, as every such number is far outside a drawing.
constexpr double kLargest = 9e15;

void Append(std::string& out, double v, bool short_form) {
  double scaled = v * 1000;
  // Negated so that NaN, for which `<` is false, takes this branch too.
  if (!(std::fabs(scaled) < kLargest)) {
    char text[400];
    double rounded = std::round(v * 1000) / 1000;
    if (rounded == 0) rounded = 0;
    std::snprintf(text, sizeof text, "%.3f", rounded);
    std::string printed = text;
    if (short_form && printed.find('.') != std::string::npos) {
      size_t last = printed.find_last_not_of('0');
      printed.resize(printed[last] == '.' ? last : last + 1);
    }
    out += printed;
    return;
  }
  long long n = std::llround(scaled);
  // Digits from the last: the thousandths, the point, the whole part.
  char text[32];
  char* end = text + sizeof text;
  char* at = end;
  bool negative = n < 0;
  unsigned long long u =
      negative ? 0ull - static_cast<unsigned long long>(n) : static_cast<unsigned long long>(n);
  unsigned fraction = static_cast<unsigned>(u % 1000);
  u /= 1000;
  if (!short_form || fraction != 0) {
    int digits = 3;
    if (short_form) {
      // Ends because the fraction is not 0 here. 250 becomes 25 with 2 digits; 50 becomes 5, also
      // with 2 digits, so the loop below still writes "05".
      while (fraction % 10 == 0) {
        fraction /= 10;
        --digits;
      }
    }
    for (int k = 0; k < digits; ++k) {
      *--at = static_cast<char>('0' + fraction % 10);
      fraction /= 10;
    }
    *--at = '.';
  }
  do {
    *--at = static_cast<char>('0' + u % 10);
    u /= 10;
  } while (u != 0);
  if (negative) *--at = '-';
  out.append(at, static_cast<size_t>(end - at));
}

}  // namespace

void AppendFixed(std::string& out, double v) {
  Append(out, v, false);
}

void AppendShort(std::string& out, double v) {
  Append(out, v, true);
}

std::string ShownNumber(double v) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", v);
  return text;
}
