// Numbers as the drawings write them, in thousandths, by integer
// arithmetic: what "%.3f" prints of the value rounded to thousandths (half
// away from zero, never "-0"), many times faster than printf.
#pragma once

#include <string>

// "12.500", "-0.250", "0.000".
void AppendFixed(std::string& out, double v);
// The same without trailing zeros or a bare point: "12.5", "-0.25", "0".
void AppendShort(std::string& out, double v);
// A number as messages show it, whatever it is ("0", "1e+300", "nan").
std::string ShownNumber(double v);
