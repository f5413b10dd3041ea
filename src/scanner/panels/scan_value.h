// Appending a digit to a scan value, held to the 32-bit range.
#pragma once

#include <cstdint>
#include <limits>

namespace lithona {

// `value` with the decimal digit `digit` appended (value * 10 + digit), or
// `value` unchanged when the result would leave the signed 32-bit range.
constexpr int32_t AppendDigit(int32_t value, int digit) {
  const int64_t next = int64_t{value} * 10 + digit;
  if (next > std::numeric_limits<int32_t>::max() || next < std::numeric_limits<int32_t>::min()) return value;
  return static_cast<int32_t>(next);
}

}  // namespace lithona
