#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>

#include <SDL3/SDL_storage.h>

#include "database.h"
#include "file_lock.h"
#include "file_replacement.h"
#include "lock_note.h"
#include "sample_merge.h"
#include "user_storage.h"

namespace lithona {

// How long a reload on focus waits for another window's save to finish
// before it leaves the merge to the next save: a focus must not freeze.
constexpr unsigned kReloadLockTimeoutMs = 200;

// One window's view of the sample file that several windows (processes) may
// share: the file's text as this window last read or wrote it (its
// baseline), the stamp of that version and the version number the lock file
// gave it (lock_note.h). The window's own changes since then are the
// difference between its store and the baseline, so every operation that
// changes the store (record, replace, remove) is carried by the next save
// without being told about it.
//
// Every read and write of the file happens under the lock beside the file a
// link at "data.txt" leads to (FileLock), so two links to one file are one
// file to every window. When the file is still the version this window
// knows (same stamp and same version number), a save writes the store as it
// is and reads nothing back; otherwise the file is read and this window's
// changes are folded into it (MergeSamples), and the store becomes what was
// written. A file that exists but cannot be read (anything but a regular
// file included) is never replaced. Recording one sample onto the version
// this window knows only appends its line (Append): a full save of 100,000
// samples would flush megabytes to the disk for it.
//
// Lines of the file that hold no record, or a record no window could have
// recorded (CouldBeRecorded), are set aside wherever they are read, at
// start-up or in a merge: the whole file as read is kept under a backup name
// (KeepFileWithBadLines) before any save drops them.
class SampleFileSync {
 public:
  explicit SampleFileSync(StorageOpener open = OpenUserStorage,
                          Uint64 readyTimeoutMs = kStorageReadyTimeoutMs);

  // Start-up's load: the store that the file's records make
  // (Database::FromRecords, which traces every record), an empty store for an
  // empty file, or nothing. Each outcome is logged with SDL_Log: "Database
  // empty.", or "Unable to open user storage: ", "Unable to read database
  // file: " or "Unable to get database file: " (there is no file yet) and
  // the SDL error. When the storage did not become ready or the file exists
  // but could not be read, `problem` says what failed, and every save reads
  // the file first and fails, keeping the file, until the file can be read.
  // A line set aside is logged ("Skipping line N of data.txt") and counted in
  // `setAside.lines`.
  std::optional<Database> Load();

  // Saves `database`, merging as above; `database` then holds exactly what
  // the file holds. False, with the SDL error saying why, when the file was
  // not replaced: `database` keeps every sample (and the other windows'
  // samples merged so far).
  bool Save(Database& database);

  // A change that must be checked against the file as it is now: takes the
  // lock, folds another window's changes into `database` when the file
  // changed (as Save does), then calls `change` on `database` and, when it
  // returns true, writes `database` before the lock is let go. So what
  // `change` checks (undo's "each sample is still what this window's step
  // left", EditHistory::UndoIfUnchanged) no other window can change before
  // the write. When the lock cannot be had or the file cannot be read,
  // `change` runs on `database` as it is and false is returned with the SDL
  // error set, as when the write fails. True when `change` returned false
  // (nothing to write) or the write succeeded.
  bool SaveChange(Database& database, const std::function<bool(Database&)>& change);

  // Records `added` in the file: `database` must be the file as this window
  // last read or wrote it plus `added` alone (already in it), as after
  // recording a sample with no unsaved change. When the file is still that
  // version and ends with a line break, the sample's line is appended to it
  // (the file stays the same file, and only the line is flushed); otherwise,
  // or when the append fails, this does what Save does, so nothing is lost.
  // A read-only file is refused as Save refuses it. True and false as Save.
  bool Append(Database& database, const Database::Sample& added);

  // When the file changed since this window last read or wrote it, folds the
  // file into `database` as a save would (keeping this window's unsaved
  // changes) without writing. True when `database` changed. Errors, and a
  // lock another window holds longer than kReloadLockTimeoutMs, are left to
  // the next save.
  bool Reload(Database& database);

  // Replaces the file with `database` under the lock, merging nothing of
  // what other windows saved (SaveToUserStorage).
  bool Overwrite(const Database& database);

  // Whether the storage is ready now and the file, if there is one, can be
  // read: whether a save could go ahead. Asks without waiting.
  bool CanRead() const;

  // The samples of the file as this window last read or wrote it (as
  // loading reads them); none when it never could. What this window's store
  // holds beyond them, or lacks of them, the file lacks too, as far as this
  // window knows.
  SampleMap KnownSamples() const;

  // Why loading failed, ended by what that means for new samples; empty when
  // the file was loaded or did not exist.
  std::string problem;

  // Lines of the sample file this window could not take in: how many the
  // last operation (Load, Save, SaveChange, Append, Reload) set aside when it
  // read the file (at start-up, or merging another window's version), and
  // the name of the backup file beside "data.txt" that keeps them
  // ("data.txt.bak", "data.txt.bak.2", ...; empty when none could be
  // written, which the log says): for the window's line "2 lines of
  // data.txt could not be read; they are kept in data.txt.bak". 0 and empty
  // when it read nothing or set nothing aside.
  struct SetAside {
    size_t lines = 0;
    std::string backup;
  };
  SetAside setAside;

 private:
  // Where the sample file is: the path in the storage, and the file a link
  // there leads to, beside which the lock and the temporary files live.
  struct Place {
    std::string path;
    std::string target;
  };

  // Finds the file and takes its lock, waiting up to `timeoutMs`; then cuts
  // back an append a killed window left unfinished and reads the lock's note
  // into `note`. False with the SDL error set.
  bool TakeLock(Place& place, FileLock& lock, unsigned timeoutMs, LockNote& note);
  // Waits for the storage, then TakeLock with the save's timeout.
  bool StartSave(Place& place, FileLock& lock, LockNote& note);
  // Whether the file with stamp `now` is the version this window knows.
  bool Known(const FileStamp& now, const LockNote& note) const;
  // Merges the file into `database` unless it is the version this window
  // knows. False when it cannot be looked at or read.
  bool CatchUp(const Place& place, const LockNote& note, Database& database);
  // Writes `database` as the whole file and gives it a new version.
  bool WriteLocked(const Place& place, FileLock& lock, const Database& database);
  // Reads the file as it is now and merges it into `database`; the file's
  // version becomes the baseline. False when it cannot be read.
  bool MergeFile(const std::string& path, uint64_t version, Database& database);
  // Keeps the bad lines of `text` (a load's or merge's) in a backup.
  void KeepSetAside(std::string_view text, size_t lines);
  // Each operation says only what its own read set aside.
  void ForgetSetAside();
  // Gives the version just written a new number in the lock's note.
  void NoteWritten(FileLock& lock, uint64_t version);

  StorageOpener open_;
  Uint64 readyTimeoutMs_;
  // The file's text, stamp and version as this window last read or wrote
  // it; valid when known_.
  std::string baseline_;
  // The text a save writes or a merge reads, kept between them for its
  // memory; what it holds between operations is of no use.
  std::string pending_;
  FileStamp stamp_;
  uint64_t version_ = 0;
  bool known_ = false;
  // The file as this window knows it still holds lines set aside: the next
  // write is a whole one, which drops them (they are in the backup), rather
  // than an append that would keep them for every other window to set aside
  // again.
  bool holdsSetAside_ = false;
};

// Replaces the sample file in the user's storage with every sample of
// `database`, one record a line, under the save lock, as FileReplacement
// does it (durable, a link and the permission bits kept, a read-only file
// left alone); false (logged, the SDL error saying why, the old file
// untouched) when it could not be replaced. It merges nothing of what other
// windows saved meanwhile, but gives the file a new version, so their next
// saves merge.
bool SaveToUserStorage(const Database& database);

}  // namespace lithona
