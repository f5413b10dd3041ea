#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "database.h"

namespace lithona {

// What the store has learned about one material.
struct MaterialSummary {
  std::string name;
  double mean = 0.0;               // mean per-rock value
  std::optional<int32_t> perRock;  // the mean rounded as prediction rounds it; none when it has no value
  int32_t samples = 0;
  // The largest relative deviation of one sample's per-rock value from the
  // mean (0.01 is 1 %): how far the samples disagree.
  double spread = 0.0;
  // Its per-rock value lies within kAmbiguousGap of a neighbour's, so a scan
  // value between the two can be taken for either.
  bool ambiguous = false;
};

// Two materials whose per-rock values differ by less than this (relative to
// the smaller) are ambiguous: prediction accepts 0.2 % on either side.
constexpr double kAmbiguousGap = 2 * kAcceptedError;

// Every material of the store, sorted by per-rock value (then by name), so
// that materials that could be confused sit together; materials without a
// finite per-rock value come last.
std::vector<MaterialSummary> SummarizeMaterials(const Database& database);

// One sample of a material, as its view lists it.
struct MaterialSample {
  Database::Sample sample;
  double perRock = 0.0;
  double deviation = 0.0;  // (perRock - mean) / mean, 0.01 is 1 %
};

// The samples of `material`, newest first (by id, whose upper half is the
// time it was recorded), each with its deviation from the material's mean.
std::vector<MaterialSample> SamplesOf(const Database& database, const std::string& material);

}  // namespace lithona
