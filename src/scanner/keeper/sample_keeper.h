// The keeper of what Lithona learned: samples recorded, removed, renamed and
// imported, saved to the sample file after each change, and undone and
// redone. It has no window and no UI, so it can be tested on its own.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

#include "database.h"
#include "edit_history.h"
#include "sample_file_sync.h"
#include "sample_merge.h"

namespace lithona {

// How a sample file to import came: it is named so in the log and, where the
// user did not just do it, in the report.
enum class ImportSource {
  kDropped,      // dropped onto the window
  kChosen,       // chosen in the Import... dialog
  kCommandLine,  // named on the command line
};

// Keeps a store in step with the sample file that other windows may share,
// and every change made to it in this run undoable. Each operation that
// changes the store saves it. A save that fails keeps why in SaveProblem()
// and drops no sample, so the next successful save carries everything.
class SampleKeeper {
 public:
  // Keeps `database`, which stays its owner's and must outlive the keeper.
  // Nothing is read until Load().
  explicit SampleKeeper(Database& database);
  SampleKeeper(const SampleKeeper&) = delete;
  SampleKeeper& operator=(const SampleKeeper&) = delete;

  // Start-up: the store becomes the samples of the sample file, logged as
  // they are added (none when there is no file yet). When the file exists
  // but cannot be read, or the storage does not become ready, the store is
  // left as it was and SaveProblem() says why; every save then fails,
  // keeping the file, until the file can be read.
  void Load();

  // Records `entry` under a fresh id, its material without the white space
  // around it, keeps it for undo and saves: when nothing else waits to be
  // saved only its line is appended to the file. Returns the sample as
  // stored, or nothing (and nothing changes) when the entry has a
  // SampleProblem.
  std::optional<Database::Sample> Record(Database::Sample entry);

  // Writes the store to the sample file, merged with what other windows
  // saved there meanwhile, so the store then also holds their samples. On
  // failure keeps why in SaveProblem() and returns false.
  bool Save();

  // When the window gains focus: takes in what other windows saved since
  // (keeping this window's unsaved samples). While there is a SaveProblem,
  // saves instead once the file can be read, so the samples kept in memory
  // reach it at once.
  void Reload();

  // Corrections, each one step of History() and saved. Takes the sample
  // `id` out of the store; nothing when there is no such sample.
  void Remove(uint64_t id);
  // Gives every sample of `from` the name `to`; when `to` is a known
  // material, that merges them into it. Nothing when `from` has no samples
  // or `to` is a name recording refuses (MaterialNameProblem).
  void Rename(const std::string& from, const std::string& to);
  // Adds the records of the sample file at `path` (only read, and only
  // when it is a regular file: a named pipe cannot hang the window) whose
  // ids neither the store nor the sample file has, gives a sample whose id
  // is known with other values the imported ones, and says in
  // ImportReport() what the file brought. Sorted and saved under the sample
  // file's lock, on the file as it is now (SampleFileSync::SaveChange): a
  // sample another window saved meanwhile is already here, so the step, and
  // its undo, hold only what this import changed.
  void Import(const std::string& path, ImportSource source = ImportSource::kDropped);

  // Takes back the newest change of this run, or makes the last one undone
  // again, and saves; nothing when there is none. The check and the save
  // happen under the sample file's lock, on the file as it is now: when
  // another window changed or removed a sample of the step since, nothing
  // changes, the step leaves the history and Refusal() says so.
  void Undo();
  void Redo();

  // Why the sample file could not be loaded or the last save failed, ended
  // by what that means for new samples; empty once a save succeeds.
  const std::string& SaveProblem() const { return saveProblem_; }
  // Why the last save failed, the SDL error alone; empty once one succeeds.
  const std::string& SaveError() const { return saveError_; }
  // What this window changed since its last successful save and the sample
  // file lacks: what closing the window would lose. Empty while saves
  // succeed, and for a change taken back since (recorded, then undone).
  struct UnsavedChanges {
    // Recorded, imported or changed (renamed, an undone removal), as the
    // store holds them now: what a sample file can carry.
    SampleMap samples;
    // Removed (a removal, an undone recording or import), as the file
    // holds them: no sample file can carry these.
    SampleMap removals;
    bool empty() const { return samples.empty() && removals.empty(); }
  };
  UnsavedChanges Unsaved() const;
  // Unsaved().samples.
  SampleMap UnsavedSamples() const { return Unsaved().samples; }
  // What the last imported file brought, until the store changes otherwise.
  const std::string& ImportReport() const { return importReport_; }
  // Why the last undo or redo did nothing ("Not undone: another window
  // changed these samples"), until the next change, undo or redo.
  const std::string& Refusal() const { return refusal_; }
  // The user closed the refusal's message.
  void CloseRefusal() { refusal_.clear(); }
  // Lines of the sample file set aside by the last read of it (start-up,
  // a reload, a save that merged another window's version), until the next
  // recorded change: "2 lines of data.txt could not be read; they are kept
  // in data.txt.bak". Empty when there are none.
  const std::string& SetAsideNotice() const { return setAsideNotice_; }
  // Every change of this run, each named for the user.
  const EditHistory& History() const { return history_; }

 private:
  // Applies `step` to the store, keeps it for undo and saves.
  void Do(EditHistory::Step step);
  // Keeps why a save failed in saveProblem_, or clears it, and what the
  // read before it set aside; returns `saved`.
  bool Saved(bool saved);
  // Takes the newest step back (`undo`) or makes the next one again, checked
  // against the file under its lock.
  void Step(bool undo);
  // Keeps what the last read of the file set aside in setAsideNotice_.
  void NoteSetAside();
  // The samples of `changes` wait for the next successful save.
  void MarkUnsaved(const std::vector<SampleChange>& changes);

  Database& database_;
  // What this window last read from or wrote to the sample file; kept for
  // the whole run, like the rest below.
  SampleFileSync sampleFile_;
  EditHistory history_;
  std::string saveProblem_;
  std::string saveError_;
  // Ids of the samples changed since the last successful save; some may
  // have left the store since, some be as the file holds them again.
  std::unordered_set<uint64_t> unsaved_;
  std::string importReport_;
  std::string refusal_;
  std::string setAsideNotice_;
};

}  // namespace lithona
