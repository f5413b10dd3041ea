// Which imported lines wait for review, and taking them.
#include "import_review.h"

#include <cstdio>
#include <optional>
#include <unordered_map>
#include <utility>

#include "per_rock.h"
#include "sample_rules.h"

namespace lithona {

namespace {

// Why `sample` would have been held had it been typed into `database`, or
// nothing.
std::optional<HeldSample> HeldOf(const Database& database, const Database::Sample& sample,
                                 const std::string& source) {
  HeldSample held{sample, source};
  // A material without a profile is checked for its spelling only, and one with a profile for its
  // value only, so a line waits for one reason at most. A new name without a twin in other letter
  // case passes.
  if (database.profiles.count(sample.material) == 0) {
    std::optional<std::string> twin = KnownNameIgnoringCase(database, sample.material);
    if (!twin) return std::nullopt;
    held.why = HeldSample::Why::kCaseTwin;
    held.twin = std::move(*twin);
    return held;
  }
  const std::optional<FarOff> far = FarOffLearned(sample, database);
  if (!far) return std::nullopt;
  held.why = HeldSample::Why::kFarOff;
  held.learnedPerRock = far->learnedPerRock;
  held.off = far->off;
  return held;
}

// Takes the changes of `changes` that hold back out into `held`.
void MoveHeld(const Database& database, std::vector<SampleChange>& changes, const std::string& source,
              std::vector<HeldSample>& held) {
  std::vector<SampleChange> kept;
  kept.reserve(changes.size());
  for (SampleChange& change : changes) {
    // `after` is read without a check, so a change that removes a sample must not be passed in.
    // HeldOf copies what it needs, and both lists keep the order of `changes`.
    if (std::optional<HeldSample> waits = HeldOf(database, *change.after, source)) {
      held.push_back(std::move(*waits));
    } else {
      kept.push_back(std::move(change));
    }
  }
  changes = std::move(kept);
}

}  // namespace

// Both passes judge against the same unchanged `database`, so what the first keeps has no bearing
// on the second.
std::vector<HeldSample> HoldForReview(const Database& database, Import& import, const std::string& source) {
  std::vector<HeldSample> held;
  MoveHeld(database, import.additions, source, held);
  MoveHeld(database, import.replacements, source, held);
  return held;
}

std::vector<SampleChange> TakingOf(const Database& database, const std::vector<HeldSample>& held,
                                   bool asTwin) {
  std::vector<SampleChange> changes;
  // Two held samples may share an id (two files' versions of one line): the
  // later replaces the earlier, as in one file.
  std::unordered_map<uint64_t, Database::Sample> taken;
  for (const HeldSample& line : held) {
    Database::Sample sample = line.sample;
    if (asTwin && line.why == HeldSample::Why::kCaseTwin) sample.material = line.twin;
    std::optional<Database::Sample> before;
    // A sample taken earlier in this loop counts before the stored one, so the changes form a
    // chain and must be applied in order. With quantity 3 stored and 4 then 5 held under the same
    // id, they go from 3 to 4 and from 4 to 5.
    if (const auto earlier = taken.find(sample.id); earlier != taken.end()) {
      before = earlier->second;
    } else if (const auto stored = database.samples.find(sample.id); stored != database.samples.end()) {
      before = stored->second;
    }
    // Compared after the twin's name is put in, so a line that differs from the store only by that
    // name changes nothing. An empty `before` never equals a sample, so a new id gets through.
    if (before == sample) continue;
    taken[sample.id] = sample;
    changes.push_back({std::move(before), std::move(sample)});
  }
  return changes;
}

std::string HeldReason(const HeldSample& held) {
  const Database::Sample& sample = held.sample;
  // Returns early because HeldOf fills in the learned value and the distance only for lines that
  // are far off.
  if (held.why == HeldSample::Why::kCaseTwin) return sample.material + ": " + held.twin + " is known";
  char perRock[32];
  std::snprintf(perRock, sizeof perRock, "%.0f", PerRockValue(sample));
  char percent[32];
  // `off` is a fraction: 0.286 is shown as 28.6.
  std::snprintf(percent, sizeof percent, "%.1f", held.off * 100);
  return std::to_string(sample.scan) + " / " + std::to_string(sample.quantity) + " = " + perRock +
         " a rock, " + sample.material + " is " + std::to_string(held.learnedPerRock) + " a rock, " +
         percent + " % off";
}

}  // namespace lithona
