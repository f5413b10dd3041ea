#pragma once

#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace lithona {

// The answer of Database::Predict: the most likely material and rock count,
// and the relative error of that guess (0.002 means 0.2 %).
struct Prediction {
  int32_t count = 0;
  std::string material;
  double error = 0.0;
};

// The sample store: every recorded scan, keyed by its identifier, and per
// material the running sum and count of per-rock values (scan / quantity).
// A plain value object used from the UI thread only; no operation throws.
class Database {
 public:
  // One recorded scan: `quantity` rocks of `material` gave the value `scan`.
  struct Sample {
    uint64_t id = 0;
    int32_t scan = 0;
    int32_t quantity = 0;
    std::string material;

    bool operator==(const Sample&) const = default;
  };

  // Accumulated per-rock values of one material.
  struct Profile {
    double total = 0.0;
    int32_t count = 0;
  };

  // A new identifier: seconds since the Unix epoch in the upper 32 bits, a
  // random number in the lower 32, so later identifiers compare greater.
  static uint64_t GenerateID();

  // Inserts `sample`, or replaces the stored sample with the same id; logs
  // "Added new sample: " or "Updated sample: " with its record.
  void AddSample(const Sample& sample);

  // Rebuilds `profiles` and `perRockSum` from `samples`.
  void RecalculateProfiles();

  // The material and count whose whole multiple of the material's rounded
  // per-rock value comes closest to `scan`, within 0.2 %; else "Unknown".
  Prediction Predict(int32_t scan) const;

  // Relative error of `quantity` rocks of `material` against `scan`; 0 when
  // the material is not known.
  float GetError(int32_t scan, int32_t quantity, const std::string& material) const;

  // The first known material that starts with `prefix`, ignoring ASCII case;
  // empty when none does.
  std::string MatchMaterialPrefix(std::string_view prefix) const;

  // perRockSum / number of samples, or 4000 for an empty store.
  double MeanScanValue() const;

  // Reads the store from "data.txt" in the user's storage; nothing when the
  // file cannot be opened or read. Failures are logged.
  static std::optional<Database> FromUserStorage();

  // Replaces "data.txt" in the user's storage with every sample, one record a
  // line; false (and logged) when the file could not be replaced.
  bool WriteToUserStorage() const;

  std::unordered_map<uint64_t, Sample> samples;
  std::unordered_map<std::string, Profile> profiles;
  double perRockSum = 0.0;
};

// The sample's text record: hex id, scan, quantity and material separated by
// single spaces, without a line break.
std::ostream& operator<<(std::ostream& out, const Database::Sample& sample);

// Reads one text record; sets the stream's fail bit when none could be read.
std::istream& operator>>(std::istream& in, Database::Sample& sample);

}  // namespace lithona
