// A figure as the window prints it, never "inf" or "nan".
#pragma once

#include <cmath>
#include <cstdio>
#include <string>

namespace lithona {

// `value` printed with `format`, a printf format with one floating-point
// conversion ("%.1f"), or "-" when `value` is not finite: a sample recorded
// without rocks makes its material's mean and the store's infinite or NaN,
// and the window shows no such figure.
inline std::string Figure(const char* format, double value) {
  if (!std::isfinite(value)) return "-";
  char text[64];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

}  // namespace lithona
