/*
 * Holds a rendering method that draws nothing and returns false.
 */
#include "lithona.h"

namespace lithona {

bool Lithona::RenderInputPad() {
  return false;
}

}  // namespace lithona
