/*
 * Builds lists of sample changes and applies them to the store. RemovalOf and RenamingOf only read
 * the database and return before/after pairs. ApplyChanges carries such a list out, HoldsAfters
 * tells whether its result still stands, and Inverted turns it round so that ApplyChanges can also
 * undo it.
 */
#include "store_edits.h"

#include <utility>

#include "trace.h"

namespace lithona {

void ApplyChanges(Database& database, const std::vector<SampleChange>& changes) {
  // An empty list skips the rebuild of the profiles below as well.
  if (changes.empty()) return;
  std::string lines;
  for (const SampleChange& change : changes) {
    if (change.after) {
      const auto [stored, inserted] = database.samples.insert_or_assign(change.after->id, *change.after);
      if (inserted) {
        trace::AppendAdded(lines, stored->second);
      } else {
        trace::AppendUpdated(lines, stored->second);
      }
    } else if (change.before) {
      const auto found = database.samples.find(change.before->id);
      if (found == database.samples.end()) continue;  // gone already (another window removed it)
      // Traced before the erase, which invalidates `found`, and from the stored sample, whose
      // values may differ from `before`.
      trace::AppendRemoved(lines, found->second);
      database.samples.erase(found);
    }
  }
  trace::Write(lines);
  // Rebuilt rather than adjusted: subtracting a removed value from a sum of
  // doubles leaves rounding behind, and the profiles must stay exactly what
  // a fresh load of the same samples makes.
  database.RecalculateProfiles();
}

bool HoldsAfters(const Database& database, const std::vector<SampleChange>& changes) {
  for (const SampleChange& change : changes) {
    // Each change must have at least one side set, as `before` is dereferenced unchecked.
    const Database::Sample& either = change.after ? *change.after : *change.before;
    const auto found = database.samples.find(either.id);
    const bool held = change.after ? found != database.samples.end() && found->second == *change.after
                                   : found == database.samples.end();
    if (!held) return false;
  }
  return true;
}

std::vector<SampleChange> Inverted(const std::vector<SampleChange>& changes) {
  std::vector<SampleChange> inverted;
  inverted.reserve(changes.size());
  // Walked backwards so that repeated changes to one id unwind: A to B, B to C becomes C to B, B
  // to A, which ends at A.
  for (auto change = changes.rbegin(); change != changes.rend(); ++change)
    inverted.push_back({change->after, change->before});
  return inverted;
}

std::vector<SampleChange> RemovalOf(const Database& database, uint64_t id) {
  const auto found = database.samples.find(id);
  if (found == database.samples.end()) return {};
  return {{found->second, std::nullopt}};
}

std::vector<SampleChange> RenamingOf(const Database& database, const std::string& from,
                                     const std::string& to) {
  std::vector<SampleChange> changes;
  if (from == to) return changes;
  for (const auto& [id, sample] : database.samples) {
    if (sample.material != from) continue;
    // The copy keeps its id, so ApplyChanges replaces the sample instead of adding a second one.
    Database::Sample renamed = sample;
    renamed.material = to;
    changes.push_back({sample, std::move(renamed)});
  }
  return changes;
}

}  // namespace lithona
