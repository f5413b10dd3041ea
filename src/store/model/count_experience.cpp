/*
 * Gathers the largest rock count per material and over the whole store, then measures a proposed
 * count against them and words the objection.
 */
#include "count_experience.h"

#include <algorithm>

namespace lithona {

LargestCounts FindLargestCounts(const Database& database) {
  LargestCounts largest;
  for (const auto& [id, sample] : database.samples)
    CountSample(largest, sample);
  return largest;
}

// Maxima only rise here, so after a sample is lowered or removed only a fresh FindLargestCounts
// gives the right figures.
void CountSample(LargestCounts& largest, const Database::Sample& sample) {
  // A material met for the first time starts at 0.
  int32_t& most = largest.byMaterial[sample.material];
  most = std::max(most, sample.quantity);
  largest.anyMaterial = std::max(largest.anyMaterial, sample.quantity);
}

std::optional<CountBeyondExperience> BeyondExperience(const LargestCounts& largest,
                                                      const std::string& material, int32_t count) {
  // No sample yet, or only samples without rocks: nothing to go by.
  if (largest.anyMaterial < 1) return std::nullopt;
  const auto known = largest.byMaterial.find(material);
  // A known material with only rockless samples gives 0, which skips the ratio test. With 6 seen,
  // 12 passes and 13 does not.
  const int32_t mostSeen = known != largest.byMaterial.end() ? known->second : largest.anyMaterial;
  // In 64 bits: twice a count near the int32 limit does not fit.
  if (mostSeen >= 1 && int64_t{count} > int64_t{kMostTimesSeen} * mostSeen)
    return CountBeyondExperience{CountBeyondExperience::Why::kMoreThanSeen, mostSeen};
  // Catches what the ratio test lets through: with 200 seen, 300 is under 400 but still too dense.
  if (count >= kDenseCount)
    return CountBeyondExperience{CountBeyondExperience::Why::kMultiplesTooDense, mostSeen};
  return std::nullopt;
}

std::string BeyondExperienceLine(int32_t count, const CountBeyondExperience& beyond) {
  const std::string rocks = std::to_string(count) + (count == 1 ? " rock: " : " rocks: ");
  if (beyond.why == CountBeyondExperience::Why::kMoreThanSeen)
    return rocks + "more than any sample so far, at most " + std::to_string(beyond.mostSeen);
  // The largest count seen plays no part in this reason, so the line leaves it out.
  return rocks + "so many that any scan value fits some count";
}

}  // namespace lithona
