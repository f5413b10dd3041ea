/*
 * Gives every material the same opaque mid grey, whatever its name.
 */
#include "lithona.h"

namespace lithona {

ImVec4 Lithona::GetMaterialColor(const std::string&) {
  return ImVec4(0.5f, 0.5f, 0.5f, 1.0f);
}

}  // namespace lithona
