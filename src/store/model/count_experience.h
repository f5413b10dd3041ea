// Rock counts measured against what the store has seen: a proposal of more
// rocks than any sample ever had, or of so many that every scan value lies
// near some multiple, carries no information and is marked as such.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>

#include "database.h"

namespace lithona {

// The largest rock count of any sample, per material and over the store.
struct LargestCounts {
  std::unordered_map<std::string, int32_t> byMaterial;
  int32_t anyMaterial = 0;  // 0 for a store without samples
};
LargestCounts FindLargestCounts(const Database& database);
// Takes one more sample into `largest`, as FindLargestCounts takes each.
void CountSample(LargestCounts& largest, const Database::Sample& sample);

// Why a count lies beyond what the samples have seen, and what they have.
struct CountBeyondExperience {
  enum class Why {
    // More than kMostTimesSeen times the largest count recorded for the
    // material (for a material not yet known, for any material).
    kMoreThanSeen,
    // kDenseCount rocks or more: neighbouring multiples lie less than twice
    // the accepted error apart, so every scan value fits within 0.2 % of
    // one of them.
    kMultiplesTooDense,
  };
  Why why = Why::kMoreThanSeen;
  int32_t mostSeen = 0;  // the largest count recorded, that the line names
};

inline constexpr int32_t kMostTimesSeen = 2;
// 1 / (2 * kAcceptedError): the multiples k and k + 1 of any per-rock value
// lie 1 / k apart, relatively; from here on that gap is within the band of
// 0.2 % on either side.
inline constexpr int32_t kDenseCount = 250;

// Whether `count` rocks of `material` lies beyond what `largest` (the
// store's counts) has seen. Nothing for a store without samples, which has
// seen nothing to measure against.
std::optional<CountBeyondExperience> BeyondExperience(const LargestCounts& largest,
                                                      const std::string& material, int32_t count);

// The line that says so, beside the count and on the hold: "15 rocks: more
// than any sample so far, at most 6".
std::string BeyondExperienceLine(int32_t count, const CountBeyondExperience& beyond);

}  // namespace lithona
