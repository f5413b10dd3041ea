// A number field that never wraps a value past the 32-bit range.
#pragma once

#include <cstdint>

namespace lithona {

// A number field bound to a signed 32-bit value, drawn and edited like
// ImGui::InputInt (same look, same +/- buttons when `step` > 0), but a number
// outside the 32-bit range, typed or stepped to, leaves the value as it was,
// as a digit key or keypad button past the range does. ImGui::InputInt reads
// its text with sscanf("%d"), which on glibc wraps: 2147483648 becomes
// -2147483648 and 4294967297 becomes 1, silently. Returns whether the value
// changed.
bool InputInt32(const char* label, int32_t* value, int step, int fastStep);

}  // namespace lithona
