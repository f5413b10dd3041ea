// The hash that gives every material name its colour.
#pragma once

#include <cstdint>
#include <string_view>

namespace lithona {

// The 64-bit hash that gives every material name its fixed colour: Google's
// CityHash64 as published in the CityHash 1.0 releases, with two small
// differences described in city_hash.cpp. Stored colours depend on its exact
// results, so it must never change.
uint64_t CityHash64(std::string_view bytes);

}  // namespace lithona
