#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace lithona {

// A prediction names a material only when the relative error of its whole
// multiple stays below this, 0.2 %; the material view shades the same band.
inline constexpr double kAcceptedError = 0.002;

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

    // The mean per-rock value, total / count: infinite or NaN when a sample
    // without rocks went into `total`.
    double Mean() const { return total / count; }
  };

  // A new identifier: seconds since the Unix epoch in the upper 32 bits, a
  // random number in the lower 32, so later identifiers compare greater.
  static uint64_t GenerateID();

  // Inserts `sample`, or replaces the stored sample with the same id; logs
  // "Added new sample: " or "Updated sample: " with its record.
  void AddSample(const Sample& sample);

  // Rebuilds `profiles` and `perRockSum` from `samples`.
  void RecalculateProfiles();

  // Stores `sample` when its id is not stored yet and accumulates its
  // per-rock value as AddSample does, but writes no trace line: for a sample
  // another window recorded (and traced), so that taking it in does not
  // rebuild every profile. Returns the sample as stored; nothing, with
  // nothing changed, when the id is stored already.
  const Sample* TakeNewSample(Sample&& sample);

  // The material and count whose whole multiple of the material's rounded
  // per-rock value comes closest to `scan`, within 0.2 %; else "Unknown",
  // with a count estimated from the store's mean scan value. Each material's
  // multiple is the nearest one, above `scan` or below it (rounded half away
  // from zero), of at least one rock. Among equal errors the profile met
  // first in the profiles' order wins.
  Prediction Predict(int32_t scan) const;

  // Every material whose nearest multiple lies within 0.2 % of `scan`, with
  // its count and error, best first; equal errors keep the profiles' order,
  // so the first is the one Predict names. Empty when Predict says
  // "Unknown".
  std::vector<Prediction> Candidates(int32_t scan) const;

  // The material whose nearest multiple comes closest to `scan`, however far
  // off, with its count and error; equal errors keep the profiles' order.
  // Nothing when no material has a multiple of a rock or more there.
  std::optional<Prediction> Closest(int32_t scan) const;

  // Relative error of `quantity` rocks of `material` against `scan`; 0 when
  // the material is not known.
  float GetError(int32_t scan, int32_t quantity, const std::string& material) const;

  // The first known material that starts with `prefix`, ignoring ASCII case;
  // empty when none does.
  std::string MatchMaterialPrefix(std::string_view prefix) const;

  // perRockSum / number of samples, or 4000 for an empty store.
  double MeanScanValue() const;

  // The store that a sample file's records make, taken in file order: a
  // later record with the id of an earlier one replaces it, and a record with
  // id 0 gets the identifier its values give it (AssignFreshIds,
  // fresh_ids.h), so it can replace nothing. Logs every record as AddSample
  // does; the profiles are built once, whatever the repeats.
  static Database FromRecords(const std::vector<Sample>& records);

  // These two keep the store between runs, in the sample file beneath this
  // class, which defines them (src/store/file/database_storage.cpp) so that
  // the store itself needs nothing of the file.

  // The store in the sample file of the user's storage, or nothing (logged)
  // when there is no such file or it cannot be read.
  static std::optional<Database> FromUserStorage();

  // Replaces the sample file in the user's storage with every sample; false
  // (logged, the SDL error saying why) when it could not.
  bool WriteToUserStorage() const;

  std::unordered_map<uint64_t, Sample> samples;
  std::unordered_map<std::string, Profile> profiles;
  double perRockSum = 0.0;
  // Changes whenever a sample is stored or the profiles are rebuilt, to a
  // number no other store in the process has had: views that summarise the
  // store redo their work only when it differs from what they last saw, even
  // when the whole store was replaced by another.
  uint64_t revision = 0;

 private:
  static uint64_t NextRevision();

  // Stores `sample` under its id and appends its trace line ("Added new
  // sample: " or "Updated sample: " and the record) to `lines`. Returns true
  // when the id was new, its per-rock value then accumulated; false when it
  // replaced a stored sample, after which the profiles still describe the old
  // one and need a rebuild. Loading uses it to rebuild once instead of once
  // per repeated id.
  bool StoreSample(const Sample& sample, std::string& lines);

  // Adds the per-rock value of `sample` to its material's profile and to
  // `perRockSum`.
  void Accumulate(const Sample& sample);
};

}  // namespace lithona
