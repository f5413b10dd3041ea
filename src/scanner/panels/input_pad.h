// The upper block of the scanner: the scan value's number field and the
// keypad below it.
#pragma once

#include <cstdint>

namespace lithona {

// What the user did with the input pad in one frame.
struct PadInput {
  bool changed = false;       // the scan value differs from its value before
  bool digitClicked = false;  // a digit button was clicked
};

// Draws the number field across the whole row and the keypad below it (7 8
// 9, 4 5 6, 1 2 3, then 0 over two columns and Clear), and applies what the
// user typed or clicked to `scanValue`: a digit appends (unless the value
// would leave the 32-bit range), Clear sets 0.
PadInput DrawInputPad(int32_t& scanValue);

}  // namespace lithona
