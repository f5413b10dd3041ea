/*
 * Declares a hash from a view of bytes to 64 bits.
 */
#pragma once

#include <cstdint>
#include <string_view>

namespace lithona {

uint64_t CityHash64(std::string_view bytes);

}  // namespace lithona
