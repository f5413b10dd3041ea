// What the user corrects in what Lithona learned: samples removed, materials
// renamed or merged, a friend's file imported, and undo and redo of them all.
#include <filesystem>
#include <string>

#include "lithona.h"
#include "store_edits.h"

namespace lithona {

namespace {

std::string Plural(size_t count, const char* one, const char* many) {
  return std::to_string(count) + " " + (count == 1 ? one : many);
}

// "3x Gold (9150)": how a sample is named on the undo line.
std::string Describe(const Database::Sample& sample) {
  return std::to_string(sample.quantity) + "x " + sample.material + " (" + std::to_string(sample.scan) + ")";
}

}  // namespace

// Carries out a step, records it for undo and saves. The changes are applied before the step is
// moved into the history, because `step` can't be used after that.
void Lithona::Do(EditHistory::Step step) {
  ApplyChanges(database, step.changes);
  history.Done(std::move(step));
  importReport.clear();
  Save();
}

// Only notes the sample in the history: unlike Do, it neither changes the database nor saves. The
// empty first half of the change marks the sample as new.
void Lithona::KeepRecorded(const Database::Sample& sample) {
  history.Done({"Recorded " + Describe(sample), {{std::nullopt, sample}}});
  importReport.clear();
}

void Lithona::RemoveSample(uint64_t id) {
  std::vector<SampleChange> changes = RemovalOf(database, id);
  // Nothing to remove leaves no undo step, and the front() below needs at least one change.
  if (changes.empty()) return;
  std::string label = "Removed " + Describe(*changes.front().before);
  Do({std::move(label), std::move(changes)});
}

void Lithona::RenameMaterial(const std::string& from, const std::string& to) {
  std::vector<SampleChange> changes = RenamingOf(database, from, to);
  if (changes.empty()) return;
  // Asked before Do changes the database, so that it tells whether `to` was known beforehand.
  const bool merging = database.profiles.count(to) != 0;
  std::string label = (merging ? "Merged " + from + " into " : "Renamed " + from + " to ") + to + " (" +
                      Plural(changes.size(), "sample", "samples") + ")";
  Do({std::move(label), std::move(changes)});
}

void Lithona::ImportFile(const std::string& path) {
  const std::string name = std::filesystem::path(path).filename().string();
  size_t size = 0;
  void* data = SDL_LoadFile(path.c_str(), &size);
  if (!data) {
    SDL_Log("Unable to read dropped file %s: %s", path.c_str(), SDL_GetError());
    importReport = name + ": could not be read (" + SDL_GetError() + ")";
    return;
  }
  // The view borrows SDL's buffer, so it is read before SDL_free releases it.
  Import import = ImportOf(database, std::string_view(static_cast<const char*>(data), size));
  SDL_free(data);

  // Counted now because the additions are moved into the step below.
  const size_t added = import.additions.size();
  std::string report = name + ": " + Plural(added, "sample", "samples") + " added, " +
                       std::to_string(import.alreadyHere) + " already here, " +
                       Plural(import.unreadable, "line", "lines") + " unreadable";
  // A file that adds nothing makes no undo step and causes no save.
  if (added > 0)
    Do({"Imported " + Plural(added, "sample", "samples") + " from " + name, std::move(import.additions)});
  // Set last, since Do clears importReport.
  importReport = std::move(report);
}

void Lithona::Undo() {
  // With no step undone, the import report stays and nothing is saved.
  if (!history.Undo(database)) return;
  importReport.clear();
  Save();
}

void Lithona::Redo() {
  if (!history.Redo(database)) return;
  importReport.clear();
  Save();
}

}  // namespace lithona
