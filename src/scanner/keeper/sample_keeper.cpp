// Recording, saving and reloading, the corrections with their undo labels,
// and imports with their report.
#include "sample_keeper.h"

#include <algorithm>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include <SDL3/SDL.h>

#include "import_review.h"
#include "plural.h"
#include "sample_import.h"
#include "sample_rules.h"
#include "storage_location.h"
#include "store_edits.h"

namespace lithona {

namespace {

// "3x Gold (9150)": how a sample is named on the undo line.
std::string Describe(const Database::Sample& sample) {
  return std::to_string(sample.quantity) + "x " + sample.material + " (" + std::to_string(sample.scan) + ")";
}

}  // namespace

SampleKeeper::SampleKeeper(Database& database) : database_(database) {}

void SampleKeeper::Load() {
  if (std::optional<Database> stored = sampleFile_.Load()) database_ = std::move(*stored);
  saveProblem_ = sampleFile_.problem;
  NoteSetAside();
}

void SampleKeeper::NoteSetAside() {
  const size_t lines = sampleFile_.setAside.lines;
  if (lines == 0) return;
  const std::string& backup = sampleFile_.setAside.backup;
  setAsideNotice_ = Plural(lines, "line", "lines") + " of " + kSampleFileName + " could not be read; " +
                    (backup.empty() ? std::string(lines == 1 ? "it" : "they") + " could not be kept"
                                    : (lines == 1 ? "it is kept in " : "they are kept in ") + backup);
}

std::optional<Database::Sample> SampleKeeper::Record(Database::Sample entry) {
  entry.material = TrimmedName(entry.material);
  if (!SampleProblem(entry).empty()) return std::nullopt;
  entry.id = Database::GenerateID();
  database_.AddSample(entry);
  history_.Done({"Recorded " + Describe(entry), {{std::nullopt, entry}}});
  unsaved_.insert(entry.id);
  importReport_.clear();
  refusal_.clear();
  setAsideNotice_.clear();
  // With nothing unsaved, the store is the file plus this sample, which is
  // what appending the one line needs; else the whole store goes out.
  if (saveProblem_.empty() && sampleFile_.problem.empty()) {
    Saved(sampleFile_.Append(database_, entry));
  } else {
    Save();
  }
  return entry;
}

bool SampleKeeper::Save() {
  return Saved(sampleFile_.Save(database_));
}

bool SampleKeeper::Saved(bool saved) {
  NoteSetAside();
  if (!saved) {
    saveError_ = SDL_GetError();
    saveProblem_ = "Last sample not saved: " + saveError_ + ". It is kept in memory only.";
    return false;
  }
  saveProblem_.clear();
  saveError_.clear();
  unsaved_.clear();
  return true;
}

void SampleKeeper::Reload() {
  if (saveProblem_.empty()) {
    sampleFile_.Reload(database_);
    NoteSetAside();
  } else if (sampleFile_.CanRead()) {
    Save();  // what waited in memory, merged with the file
  }
}

void SampleKeeper::MarkUnsaved(const std::vector<SampleChange>& changes) {
  for (const SampleChange& change : changes) {
    if (change.before) unsaved_.insert(change.before->id);
    if (change.after) unsaved_.insert(change.after->id);
  }
}

SampleKeeper::UnsavedChanges SampleKeeper::Unsaved() const {
  UnsavedChanges unsaved;
  if (unsaved_.empty()) return unsaved;
  // Compared with the file as this window knows it, so that a change taken
  // back since (a rename undone) is nothing to lose.
  const SampleMap file = sampleFile_.KnownSamples();
  for (const uint64_t id : unsaved_) {
    const auto stored = database_.samples.find(id);
    const auto filed = file.find(id);
    if (stored != database_.samples.end()) {
      if (filed == file.end() || !(filed->second == stored->second))
        unsaved.samples.emplace(id, stored->second);
    } else if (filed != file.end()) {
      unsaved.removals.emplace(id, filed->second);
    }
  }
  return unsaved;
}

void SampleKeeper::Do(EditHistory::Step step) {
  ApplyChanges(database_, step.changes);
  MarkUnsaved(step.changes);
  history_.Done(std::move(step));
  importReport_.clear();
  refusal_.clear();
  setAsideNotice_.clear();
  Save();
}

void SampleKeeper::Remove(uint64_t id) {
  std::vector<SampleChange> changes = RemovalOf(database_, id);
  if (changes.empty()) return;
  std::string label = "Removed " + Describe(*changes.front().before);
  Do({std::move(label), std::move(changes)});
}

void SampleKeeper::Rename(const std::string& from, const std::string& to) {
  // The names recording refuses, so that no sample gets one by a rename.
  if (!MaterialNameProblem(to).empty()) return;
  std::vector<SampleChange> changes = RenamingOf(database_, from, to);
  if (changes.empty()) return;
  const bool merging = database_.profiles.count(to) != 0;
  std::string label = (merging ? "Merged " + from + " into " : "Renamed " + from + " to ") + to + " (" +
                      Plural(changes.size(), "sample", "samples") + ")";
  Do({std::move(label), std::move(changes)});
}

void SampleKeeper::Import(const std::string& path, ImportSource source) {
  const std::string name = std::filesystem::path(path).filename().string();
  std::string text;
  if (!ReadSampleFileText(path, text)) {
    switch (source) {
      case ImportSource::kDropped:
        SDL_Log("Unable to read dropped file %s: %s", path.c_str(), SDL_GetError());
        break;
      case ImportSource::kChosen:
        SDL_Log("Unable to read chosen file %s: %s", path.c_str(), SDL_GetError());
        break;
      case ImportSource::kCommandLine:
        SDL_Log("Unable to read file %s named on the command line: %s", path.c_str(), SDL_GetError());
        break;
    }
    // A drop or a choice the user just made needs no reminder; a name given
    // at start does.
    importReport_ = name + (source == ImportSource::kCommandLine ? ", named on the command line," : ":") +
                    " could not be read (" + SDL_GetError() + ")";
    return;
  }

  // The type, not this member.
  lithona::Import import;
  std::vector<SampleChange> changes;
  std::vector<HeldSample> held;
  // Sorted against the file as it is now, under its lock, so that what
  // another window saved meanwhile is already here and the step holds only
  // what this import changed: undoing it takes nothing of theirs. The lines
  // held are judged by the store as it was before any of the file went in.
  const bool saved = sampleFile_.SaveChange(database_, [&](Database& store) {
    import = ImportOf(store, text);
    held = HoldForReview(store, import, name);
    changes = import.Changes();
    ApplyChanges(store, changes);
    // What waited in memory goes out with it, or on its own.
    return !changes.empty() || !saveProblem_.empty();
  });
  const size_t added = import.additions.size();
  const size_t changed = import.replacements.size();
  // A line that already waits (the same file imported again) waits once.
  std::vector<HeldSample> newlyHeld;
  for (HeldSample& line : held) {
    const bool waits = std::any_of(held_.begin(), held_.end(),
                                   [&](const HeldSample& other) { return other.sample == line.sample; });
    if (waits) continue;
    line.place = nextHeldPlace_++;
    newlyHeld.push_back(line);
  }
  if (changes.empty() && newlyHeld.empty() && saveProblem_.empty()) {
    // Nothing changed and nothing waited: at most the file was read.
    NoteSetAside();
  } else {
    if (!changes.empty() || !newlyHeld.empty()) {
      MarkUnsaved(changes);
      // Every sample the step takes back; the report tells added from changed.
      std::string label = "Imported " + Plural(changes.size(), "sample", "samples") + " from " + name;
      if (!newlyHeld.empty()) label += " (" + std::to_string(newlyHeld.size()) + " held for review)";
      held_.insert(held_.end(), newlyHeld.begin(), newlyHeld.end());
      history_.Done({std::move(label), std::move(changes), std::move(newlyHeld)});
      refusal_.clear();
      setAsideNotice_.clear();
    }
    Saved(saved);
  }
  importReport_ = name + ": " + Plural(added, "sample", "samples") + " added, " +
                  (changed > 0 ? std::to_string(changed) + " changed, " : "") +
                  (held.empty() ? "" : std::to_string(held.size()) + " held for review, ") +
                  std::to_string(import.alreadyHere) + " already here, " +
                  Plural(import.unreadable, "line", "lines") + " unreadable";
}

void SampleKeeper::SettleHeld(const std::vector<HeldSample>& which, Settle how) {
  std::vector<HeldSample> settled;
  for (const HeldSample& line : which) {
    if (std::find(held_.begin(), held_.end(), line) != held_.end() &&
        std::find(settled.begin(), settled.end(), line) == settled.end())
      settled.push_back(line);
  }
  if (settled.empty()) return;
  std::vector<SampleChange> changes;
  bool saved = true;
  if (how != Settle::kLeave) {
    // Under the lock, on the file as it is now, as an import is.
    saved = sampleFile_.SaveChange(database_, [&](Database& store) {
      changes = TakingOf(store, settled, how == Settle::kTakeAsTwin);
      ApplyChanges(store, changes);
      return !changes.empty() || !saveProblem_.empty();
    });
  }
  std::string label;
  if (settled.size() == 1) {
    Database::Sample sample = settled.front().sample;
    if (how == Settle::kTakeAsTwin && settled.front().why == HeldSample::Why::kCaseTwin)
      sample.material = settled.front().twin;
    label =
        (how == Settle::kLeave ? "Left " : "Took ") + Describe(sample) + " from " + settled.front().source;
  } else {
    const bool oneFile = std::all_of(settled.begin(), settled.end(), [&](const HeldSample& line) {
      return line.source == settled.front().source;
    });
    label = (how == Settle::kLeave ? "Left " : "Took ") +
            Plural(settled.size(), "held sample", "held samples") +
            (oneFile ? " from " + settled.front().source : std::string());
  }
  for (const HeldSample& line : settled)
    held_.erase(std::find(held_.begin(), held_.end(), line));
  MarkUnsaved(changes);
  // Leaving writes nothing; taking what is already here neither, unless
  // samples waited in memory.
  const bool wrote = how != Settle::kLeave && (!changes.empty() || !saveProblem_.empty());
  history_.Done({std::move(label), std::move(changes), {}, std::move(settled)});
  importReport_.clear();
  refusal_.clear();
  setAsideNotice_.clear();
  if (wrote) {
    Saved(saved);
  } else if (how != Settle::kLeave) {
    NoteSetAside();
  }
}

void SampleKeeper::FollowHeld(const EditHistory::Step& step, bool undo) {
  const std::vector<HeldSample>& gone = undo ? step.heldAdded : step.heldSettled;
  const std::vector<HeldSample>& back = undo ? step.heldSettled : step.heldAdded;
  for (const HeldSample& line : gone) {
    const auto at = std::find(held_.begin(), held_.end(), line);
    if (at != held_.end()) held_.erase(at);
  }
  for (const HeldSample& line : back) {
    if (std::find(held_.begin(), held_.end(), line) == held_.end()) held_.push_back(line);
  }
  std::sort(held_.begin(), held_.end(),
            [](const HeldSample& a, const HeldSample& b) { return a.place < b.place; });
}

void SampleKeeper::Undo() {
  Step(true);
}

void SampleKeeper::Redo() {
  Step(false);
}

void SampleKeeper::Step(bool undo) {
  if (!(undo ? history_.CanUndo() : history_.CanRedo())) return;
  // The step, should it be applied: its samples wait for a save, its held
  // samples wait again or settle.
  const EditHistory::Step step = *(undo ? history_.Latest() : history_.NextRedo());
  const std::vector<SampleChange>& changes = step.changes;
  EditHistory::Outcome outcome = EditHistory::Outcome::kNothing;
  // Checked and written under the lock, on the file as it is now, so no
  // other window's change slips in between. A step of held samples left
  // changes no sample: nothing to write, unless samples wait in memory.
  const bool saved = sampleFile_.SaveChange(database_, [&](Database& store) {
    outcome = undo ? history_.UndoIfUnchanged(store) : history_.RedoIfUnchanged(store);
    return outcome == EditHistory::Outcome::kApplied && (!changes.empty() || !saveProblem_.empty());
  });
  if (outcome == EditHistory::Outcome::kApplied) FollowHeld(step, undo);
  if (saved && outcome == EditHistory::Outcome::kRefused) {
    // Nothing was written: samples that waited in memory still must be.
    if (saveProblem_.empty()) {
      NoteSetAside();
    } else {
      Save();
    }
  } else {
    if (outcome == EditHistory::Outcome::kApplied) MarkUnsaved(changes);
    Saved(saved);
  }
  importReport_.clear();
  refusal_.clear();
  if (outcome == EditHistory::Outcome::kRefused)
    refusal_ = std::string(undo ? "Not undone" : "Not redone") + ": another window changed these samples";
}

}  // namespace lithona
