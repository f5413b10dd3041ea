#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "database.h"

namespace lithona {

// One sample's change: nothing -> a sample is an addition, a sample ->
// nothing a removal, a sample -> the same id with other values a
// replacement. Undo applies the befores, redo the afters.
struct SampleChange {
  std::optional<Database::Sample> before;
  std::optional<Database::Sample> after;
};

// Brings every changed sample to its `after` state, in order: an addition or
// replacement stores it ("Added new sample: " or "Updated sample: " and the
// record), a removal takes the sample with that id out of the store
// ("Removed sample: " and the record of the sample removed, when it was
// there). The profiles are rebuilt once, after all of them, and the trace
// lines are written in one piece.
void ApplyChanges(Database& database, const std::vector<SampleChange>& changes);

// Whether `database` holds every changed sample in its `after` state (a
// removal's sample absent): whether the store is still what applying
// `changes` left. Undo asks it of a step before taking it back, redo of the
// inverted step, so that neither overwrites what another window changed or
// brings back what it removed since.
bool HoldsAfters(const Database& database, const std::vector<SampleChange>& changes);

// The same changes the other way round: applying them undoes `changes`.
std::vector<SampleChange> Inverted(const std::vector<SampleChange>& changes);

// The removal of the sample `id`; nothing when the store has no such sample.
std::vector<SampleChange> RemovalOf(const Database& database, uint64_t id);

// Every sample of material `from` renamed to `to`, in the samples map's
// order; none when `from` has no samples or the names are the same.
std::vector<SampleChange> RenamingOf(const Database& database, const std::string& from,
                                     const std::string& to);

}  // namespace lithona
