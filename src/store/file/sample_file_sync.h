#pragma once

#include <optional>
#include <string>

#include <SDL3/SDL_storage.h>

#include "database.h"
#include "file_lock.h"
#include "file_replacement.h"
#include "user_storage.h"

namespace lithona {

// One window's view of the sample file that several windows (processes) may
// share: the file's text as this window last read or wrote it (its
// baseline) and the stamp of that version. The window's own changes since
// then are the difference between its store and the baseline, so every
// operation that changes the store (record, replace, remove) is carried by
// the next save without being told about it.
//
// Saving takes the lock beside the file. When the file is still the version
// this window knows, the store is written as it is and nothing is read back;
// otherwise the file is read and this window's changes are folded into it
// (MergeSamples), and the store becomes what was written. A file that exists
// but cannot be read is never replaced. Recording one sample onto the
// version this window knows only appends its line (Append): a full save of
// 100,000 samples would flush megabytes to the disk for it.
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
  // A line that holds no record is logged ("Skipping line N of data.txt")
  // and skipped, and the whole file is then kept under a backup name
  // (KeepFileWithBadLines) so that the next save, which drops the line,
  // cannot lose it.
  std::optional<Database> Load();

  // Saves `database`, merging as above; `database` then holds exactly what
  // the file holds. False, with the SDL error saying why, when the file was
  // not replaced: `database` keeps every sample (and the other windows'
  // samples merged so far).
  bool Save(Database& database);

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
  // changes) without writing. True when `database` changed. Errors are left
  // to the next save.
  bool Reload(Database& database);

  // Whether the storage is ready now and the file, if there is one, can be
  // read: whether a save could go ahead. Asks without waiting.
  bool CanRead() const;

  // Why loading failed, ended by what that means for new samples; empty when
  // the file was loaded or did not exist.
  std::string problem;

  // Lines of the sample file this window could not take in: how many the
  // last load that met any left out, and the backup file that keeps them
  // (empty when none could be made). Kept until the next such load.
  struct SetAside {
    size_t lines = 0;
    std::string backup;
  };
  SetAside setAside;

 private:
  // Waits for the storage and takes the lock beside the file.
  bool StartSave(const std::string& path, FileLock& lock);
  // Save's work once the lock is held.
  bool SaveLocked(const std::string& path, Database& database);
  // Reads the file as it is now and merges it into `database`; the file's
  // version becomes the baseline. False when it cannot be read.
  bool MergeFile(const std::string& path, Database& database);

  StorageOpener open_;
  Uint64 readyTimeoutMs_;
  // The file's text and stamp as this window last read or wrote it, holding
  // no line with id 0 (its samples are this window's ids); valid when known_.
  std::string baseline_;
  // The text a save writes, kept between saves for its memory.
  std::string pending_;
  FileStamp stamp_;
  bool known_ = false;
};

}  // namespace lithona
