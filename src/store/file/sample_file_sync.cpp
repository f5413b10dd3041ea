#include "sample_file_sync.h"

#include <string_view>
#include <utility>

#include <SDL3/SDL.h>

#include "file_lock.h"
#include "fresh_ids.h"
#include "sample_file.h"
#include "sample_merge.h"
#include "sample_record.h"
#include "storage_location.h"

namespace lithona {

SampleFileSync::SampleFileSync(StorageOpener open, Uint64 readyTimeoutMs)
    : open_(open), readyTimeoutMs_(readyTimeoutMs) {}

std::optional<Database> SampleFileSync::Load() {
  known_ = false;
  problem.clear();
  if (!WaitForUserStorage(open_, readyTimeoutMs_)) {
    SDL_Log("Unable to open user storage: %s", SDL_GetError());
    problem = std::string("The sample storage is not available: ") + SDL_GetError() +
              ". New samples are kept in memory only.";
    return std::nullopt;
  }
  const std::string path = UserStoragePath(kSampleFileName);
  std::string text;
  FileStamp stamp;
  if (path.empty() || !ReadFileWithStamp(path, text, stamp)) {
    SDL_Log("Unable to read database file: %s", SDL_GetError());
    problem = std::string(kSampleFileName) + " could not be read: " + SDL_GetError() +
              ". New samples are kept in memory only.";
    return std::nullopt;
  }
  // From here on the file is known, so saves may replace it.
  known_ = true;
  stamp_ = stamp;
  baseline_.clear();
  if (!stamp.exists) {
    SDL_SetError("%s does not exist", path.c_str());
    SDL_Log("Unable to get database file: %s", SDL_GetError());
    return std::nullopt;
  }
  if (text.empty()) {
    SDL_Log("Database empty.\n");
    return Database{};
  }

  SampleFileContents contents = ParseSampleFile(text);
  for (const size_t line : contents.badLines)
    SDL_Log("Skipping line %zu of %s: it is not a sample record", line, kSampleFileName);
  if (!contents.badLines.empty())
    setAside = {contents.badLines.size(), KeepFileWithBadLines(text, contents.badLines.size())};

  // Lines with id 0 get their fresh ids here rather than in FromRecords: the
  // baseline must name them by those, or they would count as changes of this
  // window.
  const bool unnamed = AssignFreshIds(contents.records, {});
  Database database = Database::FromRecords(contents.records);
  baseline_ = unnamed ? FormatSampleFile(database) : std::move(text);
  return database;
}

bool SampleFileSync::Save(Database& database) {
  const std::string path = UserStoragePath(kSampleFileName);
  FileLock lock;
  const bool saved = StartSave(path, lock) && SaveLocked(path, database);
  if (!saved) SDL_Log("Failed to write to user storage: %s", SDL_GetError());
  return saved;
}

bool SampleFileSync::Append(Database& database, const Database::Sample& added) {
  const std::string path = UserStoragePath(kSampleFileName);
  FileLock lock;
  bool saved = StartSave(path, lock);
  if (saved) {
    AppendOutcome outcome = AppendOutcome::kNotAppended;
    std::string line;
    FileStamp written;
    // Only onto the version this window knows: AppendToFile compares the
    // stamp, and a file that vanished is written anew by the full save.
    if (known_ && stamp_.exists) {
      AppendSampleRecord(line, added);
      line += '\n';
      outcome = AppendToFile(path, stamp_, line, written);
    }
    if (outcome == AppendOutcome::kAppended) {
      // The baseline has room for thousands of lines (FormatSampleFile
      // reserves it), so this seldom copies it.
      baseline_ += line;
      stamp_ = written;
      problem.clear();
    } else {
      saved = outcome == AppendOutcome::kNotAppended && SaveLocked(path, database);
    }
  }
  if (!saved) SDL_Log("Failed to write to user storage: %s", SDL_GetError());
  return saved;
}

bool SampleFileSync::StartSave(const std::string& path, FileLock& lock) {
  return WaitForUserStorage(open_, readyTimeoutMs_) && !path.empty() &&
         lock.Lock(UserStoragePath(kLockFileName), kSaveLockTimeoutMs);
}

bool SampleFileSync::SaveLocked(const std::string& path, Database& database) {
  FileStamp now;
  if (!StampFile(path, now)) return false;
  // Another window saved since (or this one never could read the file): its
  // samples join this window's first. A file that vanished is written anew
  // from this window's store.
  if (now.exists && !(known_ && now == stamp_) && !MergeFile(path, database)) return false;
  // Formatted into the buffer of the save before last, which the swap below
  // keeps: see FormatSampleFile.
  FormatSampleFile(database.samples, pending_);
  FileStamp written;
  if (!ReplaceFile(path, kTemporaryFileName, pending_, written)) return false;
  std::swap(baseline_, pending_);
  stamp_ = written;
  known_ = true;
  problem.clear();
  return true;
}

bool SampleFileSync::Reload(Database& database) {
  if (!known_) return false;
  const std::string path = UserStoragePath(kSampleFileName);
  FileStamp now;
  if (path.empty() || !StampFile(path, now) || !now.exists || now == stamp_) return false;
  return MergeFile(path, database);
}

bool SampleFileSync::CanRead() const {
  const std::string path = UserStoragePath(kSampleFileName);
  std::string bytes;
  FileStamp stamp;
  return WaitForUserStorage(open_, 0) && !path.empty() && ReadFileWithStamp(path, bytes, stamp);
}

bool SampleFileSync::MergeFile(const std::string& path, Database& database) {
  std::string text;
  FileStamp stamp;
  if (!ReadFileWithStamp(path, text, stamp)) return false;
  bool unnamed = false;
  SampleMap file = SamplesOfFile(text, &unnamed);
  std::string fileText = unnamed ? FormatSampleFile(file) : std::move(text);
  // Without a baseline (the file could not be read at start-up) everything
  // in this window counts as its own addition.
  const SampleMap baseline = known_ ? SamplesOfFile(baseline_) : SampleMap{};
  database.samples = MergeSamples(baseline, database.samples, std::move(file));
  database.RecalculateProfiles();
  baseline_ = std::move(fileText);
  stamp_ = stamp;
  known_ = true;
  SDL_Log("%s was changed by another window; merged with it: %zu samples", kSampleFileName,
          database.samples.size());
  return true;
}

}  // namespace lithona
