#include "database.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <optional>
#include <random>
#include <utility>

#include "ascii_case.h"
#include "fresh_ids.h"
#include "per_rock.h"
#include "trace.h"

namespace lithona {

namespace {

constexpr double kEmptyStoreMean = 4000.0;

// Like RoundToInt32, but pins values beyond the int32 range to its ends; only
// NaN, which has no nearest integer, becomes 0.
int32_t RoundSaturated(double value) {
  if (std::isnan(value)) return 0;
  if (const std::optional<int32_t> rounded = RoundToInt32(value)) return *rounded;
  return value < 0 ? std::numeric_limits<int32_t>::min() : std::numeric_limits<int32_t>::max();
}

// One material's answer to a scan value: how many rocks, and how far off.
struct Fit {
  int32_t rocks = 0;
  double error = 0.0;
};

// `profile`'s nearest whole multiple to `scan`, above it as well as below
// (a reading a hair below 2 x 4200 is 2 rocks, not 1 rock 99.95 % off),
// and its relative error. Nothing when the profile has no per-rock value of
// 1 or more (r = 0 would divide by zero and a negative r names nonsense) or
// the nearest multiple has no rock (its error is infinite; a negative count,
// from a negative scan value, would give a negative error that always
// "wins").
std::optional<Fit> NearestMultiple(int32_t scan, const Database::Profile& profile) {
  const std::optional<int32_t> perRock = RoundedPerRock(profile);
  if (!perRock || *perRock < 1) return std::nullopt;
  const std::optional<int32_t> rocks = RoundToInt32(static_cast<double>(scan) / *perRock);
  if (!rocks || *rocks < 1) return std::nullopt;
  // In 64 bits: rounding up can take the multiple past the int32 range.
  const int64_t multiple = int64_t{*perRock} * *rocks;
  const int64_t off = multiple > scan ? multiple - scan : scan - multiple;
  return Fit{*rocks, static_cast<double>(off) / static_cast<double>(multiple)};
}

// The seed comes from the system's entropy device; if that cannot be opened
// (std::random_device throws then), the clock seeds it so that no caller ever
// sees an exception.
uint32_t DeviceSeed() {
  try {
    std::random_device device("/dev/urandom");
    return device();
  } catch (...) {
    return static_cast<uint32_t>(std::chrono::high_resolution_clock::now().time_since_epoch().count());
  }
}

}  // namespace

uint64_t Database::GenerateID() {
  static std::mt19937 rng(DeviceSeed());
  static std::uniform_int_distribution<uint32_t> dist(0, std::numeric_limits<uint32_t>::max());
  const auto seconds =
      std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch());
  return (static_cast<uint64_t>(seconds.count()) << 32) | dist(rng);
}

void Database::Accumulate(const Sample& sample) {
  const double value = PerRockValue(sample);
  Profile& profile = profiles[sample.material];
  profile.total += value;
  profile.count += 1;
  perRockSum += value;
}

uint64_t Database::NextRevision() {
  static uint64_t last = 0;
  return ++last;
}

bool Database::StoreSample(const Sample& sample, std::string& lines) {
  revision = NextRevision();
  const auto [stored, inserted] = samples.try_emplace(sample.id, sample);
  if (inserted) {
    trace::AppendAdded(lines, sample);
  } else {
    trace::AppendUpdated(lines, sample);
  }
  if (inserted) {
    Accumulate(sample);
    return true;
  }
  stored->second.scan = sample.scan;
  stored->second.quantity = sample.quantity;
  stored->second.material = sample.material;
  return false;
}

Database Database::FromRecords(const std::vector<Sample>& records) {
  // Records without an id take fresh ones on a copy, which leaves the
  // caller's records alone and costs nothing for a file without such lines.
  if (std::any_of(records.begin(), records.end(), [](const Sample& record) { return record.id == 0; })) {
    std::vector<Sample> named = records;
    AssignFreshIds(named);
    return FromRecords(named);
  }

  // The trace lines go to standard error in large pieces (see trace.h).
  std::string lines = trace::PieceBuffer();

  // Repeated ids leave stale profiles behind; rebuilding them once at the end
  // rather than after every such record keeps loading linear.
  Database database;
  database.samples.reserve(records.size());  // no rehashing as it fills
  bool needsRebuild = false;
  for (const Sample& sample : records) {
    if (!database.StoreSample(sample, lines)) needsRebuild = true;
    trace::WriteWhenFull(lines);
  }
  trace::Write(lines);
  if (needsRebuild) database.RecalculateProfiles();
  return database;
}

void Database::AddSample(const Sample& sample) {
  std::string lines;
  const bool added = StoreSample(sample, lines);
  trace::Write(lines);
  if (!added) RecalculateProfiles();
}

const Database::Sample* Database::TakeNewSample(Sample&& sample) {
  const auto [stored, inserted] = samples.try_emplace(sample.id, std::move(sample));
  if (!inserted) return nullptr;
  revision = NextRevision();
  Accumulate(stored->second);
  return &stored->second;
}

void Database::RecalculateProfiles() {
  revision = NextRevision();
  profiles.clear();
  perRockSum = 0.0;
  for (const auto& [id, sample] : samples)
    Accumulate(sample);
}

Prediction Database::Predict(int32_t scan) const {
  // The count estimate for "Unknown" divides by the store-wide mean; a sample
  // with no rocks can make that mean infinite or NaN, and a mean of 0 would
  // make the quotient so. The empty store's mean stands in for both.
  double estimate = scan / MeanScanValue();
  if (!std::isfinite(MeanScanValue()) || !std::isfinite(estimate)) estimate = scan / kEmptyStoreMean;
  Prediction result{RoundSaturated(estimate), "Unknown", kAcceptedError};

  for (const auto& [material, profile] : profiles) {
    // Strictly smaller: among equal errors the profile met first stays.
    const std::optional<Fit> fit = NearestMultiple(scan, profile);
    if (fit && fit->error < result.error) result = {fit->rocks, material, fit->error};
  }
  return result;
}

std::vector<Prediction> Database::Candidates(int32_t scan) const {
  std::vector<Prediction> fits;
  for (const auto& [material, profile] : profiles) {
    const std::optional<Fit> fit = NearestMultiple(scan, profile);
    if (fit && fit->error < kAcceptedError) fits.push_back({fit->rocks, material, fit->error});
  }
  // Stable, so that equal errors keep the profiles' order, as Predict does.
  std::stable_sort(fits.begin(), fits.end(),
                   [](const Prediction& a, const Prediction& b) { return a.error < b.error; });
  return fits;
}

std::optional<Prediction> Database::Closest(int32_t scan) const {
  std::optional<Prediction> closest;
  for (const auto& [material, profile] : profiles) {
    const std::optional<Fit> fit = NearestMultiple(scan, profile);
    if (fit && (!closest || fit->error < closest->error))
      closest = Prediction{fit->rocks, material, fit->error};
  }
  return closest;
}

float Database::GetError(int32_t scan, int32_t quantity, const std::string& material) const {
  const auto found = profiles.find(material);
  if (found == profiles.end()) return 0.0f;
  const double mean = found->second.Mean();

  float expected;
  if (const std::optional<int32_t> perRock = RoundToInt32(mean)) {
    // In 64 bits: the product of two int32 values can leave the int32 range.
    expected = static_cast<float>(static_cast<int64_t>(*perRock) * quantity);
  } else {
    // A mean that is not finite (a sample with no rocks) has no integer
    // value; floating point carries it through to an infinite or NaN error.
    expected = static_cast<float>(std::round(mean) * quantity);
  }
  return std::fabs(expected - static_cast<float>(scan)) / expected;
}

std::string Database::MatchMaterialPrefix(std::string_view prefix) const {
  for (const auto& [material, profile] : profiles) {
    if (StartsWithIgnoringCase(material, prefix)) return material;
  }
  return {};
}

double Database::MeanScanValue() const {
  return samples.empty() ? kEmptyStoreMean : perRockSum / samples.size();
}

}  // namespace lithona
