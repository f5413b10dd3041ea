/*
 * Turns the store into one summary per material, or into the list of one material's samples. Means
 * come from the profiles, while spread and deviation take a pass over the stored samples.
 * SummarizeMaterials has to sort before it looks for ambiguity, because it compares only
 * neighbours.
 */
#include "material_summary.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "per_rock.h"

namespace lithona {

namespace {

double Deviation(double value, double mean) {
  // Dividing by the magnitude keeps the sign meaningful for a negative mean: -90 against -100
  // gives +0.1, above the mean.
  return (value - mean) / std::fabs(mean);
}

bool Ambiguous(const MaterialSummary& lower, const MaterialSummary& upper) {
  if (!lower.perRock || !upper.perRock || *lower.perRock < 1) return false;
  // The sort makes `upper` the larger, and a lower value of at least 1 keeps the subtraction
  // within int32. 1000 and 1003 are ambiguous (3 < 4), 1000 and 1005 are not.
  return static_cast<double>(*upper.perRock - *lower.perRock) < kAmbiguousGap * *lower.perRock;
}

}  // namespace

std::vector<MaterialSummary> SummarizeMaterials(const Database& database) {
  std::vector<MaterialSummary> summaries;
  summaries.reserve(database.profiles.size());
  // Positions in `summaries` by name, valid only until the sort below; the views point at the keys
  // of `profiles`.
  std::unordered_map<std::string_view, size_t> index;
  index.reserve(database.profiles.size());
  for (const auto& [name, profile] : database.profiles) {
    index.emplace(name, summaries.size());
    summaries.push_back({name, profile.Mean(), RoundedPerRock(profile), profile.count, 0.0, false});
  }
  for (const auto& [id, sample] : database.samples) {
    const auto found = index.find(sample.material);
    if (found == index.end()) continue;
    MaterialSummary& summary = summaries[found->second];
    const double deviation = std::fabs(Deviation(PerRockValue(sample), summary.mean));
    // NaN (a sample without rocks) is kept: such a material has no spread.
    if (!(deviation <= summary.spread)) summary.spread = deviation;
  }

  std::sort(summaries.begin(), summaries.end(), [](const MaterialSummary& a, const MaterialSummary& b) {
    // Non-finite means are split off first, since comparing NaN with < would break the strict
    // ordering std::sort requires.
    const bool aFinite = std::isfinite(a.mean);
    const bool bFinite = std::isfinite(b.mean);
    if (aFinite != bFinite) return aFinite;
    if (aFinite && a.mean != b.mean) return a.mean < b.mean;
    return a.name < b.name;
  });
  for (size_t i = 1; i < summaries.size(); ++i) {
    if (Ambiguous(summaries[i - 1], summaries[i])) summaries[i - 1].ambiguous = summaries[i].ambiguous = true;
  }
  return summaries;
}

std::vector<MaterialSample> SamplesOf(const Database& database, const std::string& material) {
  std::vector<MaterialSample> rows;
  const auto profile = database.profiles.find(material);
  if (profile == database.profiles.end()) return rows;
  const double mean = profile->second.Mean();
  rows.reserve(static_cast<size_t>(profile->second.count));
  for (const auto& [id, sample] : database.samples) {
    if (sample.material != material) continue;
    const double value = PerRockValue(sample);
    rows.push_back({sample, value, Deviation(value, mean)});
  }
  std::sort(rows.begin(), rows.end(),
            [](const MaterialSample& a, const MaterialSample& b) { return a.sample.id > b.sample.id; });
  return rows;
}

}  // namespace lithona
