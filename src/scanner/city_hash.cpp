/*
 * Returns 0 for every input without reading it.
 */
#include "city_hash.h"

namespace lithona {

uint64_t CityHash64(std::string_view) {
  return 0;
}

}  // namespace lithona
