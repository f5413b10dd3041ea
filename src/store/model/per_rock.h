#pragma once

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>

#include "database.h"

namespace lithona {

// A sample's per-rock value, scan / quantity in double precision; a sample
// with no rocks gives an infinite or NaN value.
inline double PerRockValue(const Database::Sample& sample) {
  return static_cast<double>(sample.scan) / static_cast<double>(sample.quantity);
}

// Rounds half away from zero (2.5 -> 3, -2.5 -> -3). Converting a double that
// is not finite or lies outside the int32 range is undefined behaviour, so
// such values give nothing instead.
inline std::optional<int32_t> RoundToInt32(double value) {
  const double rounded = std::round(value);
  if (!(rounded >= std::numeric_limits<int32_t>::min() && rounded <= std::numeric_limits<int32_t>::max()))
    return std::nullopt;
  return static_cast<int32_t>(rounded);
}

// The per-rock value prediction divides by: the profile's mean, rounded.
inline std::optional<int32_t> RoundedPerRock(const Database::Profile& profile) {
  return RoundToInt32(profile.Mean());
}

}  // namespace lithona
