#include "sample_file_sync.h"

#include <string_view>
#include <utility>
#include <vector>

#include <SDL3/SDL.h>

#include "file_lock.h"
#include "lock_note.h"
#include "sample_file.h"
#include "sample_load.h"
#include "sample_merge.h"
#include "sample_record.h"
#include "sorted_merge.h"
#include "storage_location.h"

namespace lithona {

namespace {

std::string LockPathOf(const std::string& target) {
  return target + kLockSuffix;
}

}  // namespace

SampleFileSync::SampleFileSync(StorageOpener open, Uint64 readyTimeoutMs)
    : open_(open), readyTimeoutMs_(readyTimeoutMs) {}

std::optional<Database> SampleFileSync::Load() {
  known_ = false;
  holdsSetAside_ = false;
  problem.clear();
  setAside = {};
  if (!WaitForUserStorage(open_, readyTimeoutMs_)) {
    SDL_Log("Unable to open user storage: %s", SDL_GetError());
    problem = std::string("The sample storage is not available: ") + SDL_GetError() +
              ". New samples are kept in memory only.";
    return std::nullopt;
  }
  Place place;
  FileLock lock;
  LockNote note;
  // Read under the lock, so no save or append of another window is read
  // half-done. A lock that cannot be had (a folder that may not be written,
  // a stuck window) does not keep the samples from loading: the version is
  // then unknown, and the first save merges.
  if (!TakeLock(place, lock, kSaveLockTimeoutMs, note) && !place.path.empty())
    SDL_Log("Reading %s without its lock: %s", kSampleFileName, SDL_GetError());
  std::string text;
  FileStamp stamp;
  if (place.path.empty() || !ReadFileWithStamp(place.path, text, stamp)) {
    SDL_Log("Unable to read database file: %s", SDL_GetError());
    problem = std::string(kSampleFileName) + " could not be read: " + SDL_GetError() +
              ". New samples are kept in memory only.";
    return std::nullopt;
  }
  // From here on the file is known, so saves may replace it.
  known_ = true;
  stamp_ = stamp;
  version_ = note.version;
  baseline_.clear();
  if (!stamp.exists) {
    SDL_SetError("%s does not exist", place.path.c_str());
    SDL_Log("Unable to get database file: %s", SDL_GetError());
    return std::nullopt;
  }
  if (text.empty()) {
    SDL_Log("Database empty.\n");
    return Database{};
  }

  // Every reading of this text gives its id-0 lines the same ids, so the
  // text itself is the baseline.
  Database database = LoadSampleText(text, [&](const std::vector<size_t>& badLines) {
    // Every line of a damaged file logged would be millions of lines.
    constexpr size_t kLinesLogged = 100;
    for (size_t i = 0; i < badLines.size() && i < kLinesLogged; ++i)
      SDL_Log("Skipping line %zu of %s: it is not a sample record", badLines[i], kSampleFileName);
    if (badLines.size() > kLinesLogged)
      SDL_Log("Skipping %zu more lines of %s", badLines.size() - kLinesLogged, kSampleFileName);
    if (!badLines.empty()) KeepSetAside(text, badLines.size());
  });
  baseline_ = std::move(text);
  return database;
}

bool SampleFileSync::Save(Database& database) {
  return SaveChange(database, [](Database&) { return true; });
}

bool SampleFileSync::SaveChange(Database& database, const std::function<bool(Database&)>& change) {
  ForgetSetAside();
  Place place;
  FileLock lock;
  LockNote note;
  if (!StartSave(place, lock, note) || !CatchUp(place, note, database)) {
    // Kept in memory, as every change while the file cannot be reached.
    const std::string error = SDL_GetError();
    change(database);
    SDL_SetError("%s", error.c_str());
    SDL_Log("Failed to write to user storage: %s", SDL_GetError());
    return false;
  }
  if (!change(database)) return true;
  if (!WriteLocked(place, lock, database)) {
    SDL_Log("Failed to write to user storage: %s", SDL_GetError());
    return false;
  }
  return true;
}

bool SampleFileSync::Append(Database& database, const Database::Sample& added) {
  ForgetSetAside();
  Place place;
  FileLock lock;
  LockNote note;
  bool saved = StartSave(place, lock, note);
  if (saved) {
    AppendOutcome outcome = AppendOutcome::kNotAppended;
    std::string line;
    FileStamp written;
    AppendSampleRecord(line, added);
    line += '\n';
    const uint64_t version = NewFileVersion();
    // Only onto the version this window knows: AppendToFile compares the
    // stamp, the version is compared here, and a file that vanished is
    // written anew by the full save. The note names the append first, so
    // that a kill in the middle of the write leaves nothing the next holder
    // of the lock cannot cut back; without a note (a lock file that is ours
    // to read only) there is no append.
    const LockNote appending{version, true, stamp_.device, stamp_.inode, stamp_.size, line.size()};
    if (known_ && stamp_.exists && note.version == version_ && !holdsSetAside_ &&
        lock.WriteNote(FormatLockNote(appending)))
      outcome = AppendToFile(place.path, stamp_, line, written);
    if (outcome == AppendOutcome::kAppended) {
      // The baseline has room for thousands of lines (FormatSampleFile
      // reserves it), so this seldom copies it.
      baseline_ += line;
      stamp_ = written;
      problem.clear();
      // The append is whole: a line added by hand later must not look like
      // the rest of it.
      NoteWritten(lock, version);
    } else {
      // Nothing was appended: the note must not name an append that never
      // happened. (One that failed and could not be cut back keeps it, so
      // the next holder of the lock cuts it back.)
      if (outcome == AppendOutcome::kNotAppended) lock.WriteNote(FormatLockNote(note));
      saved = outcome == AppendOutcome::kNotAppended && CatchUp(place, note, database) &&
              WriteLocked(place, lock, database);
    }
  }
  if (!saved) SDL_Log("Failed to write to user storage: %s", SDL_GetError());
  return saved;
}

bool SampleFileSync::TakeLock(Place& place, FileLock& lock, unsigned timeoutMs, LockNote& note) {
  place.path = UserStoragePath(kSampleFileName);
  if (place.path.empty() || !ResolveLinks(place.path, place.target) ||
      !lock.Lock(LockPathOf(place.target), timeoutMs))
    return false;
  note = ParseLockNote(lock.ReadNote());
  if (note.appending) {
    FileStamp appendedTo;
    appendedTo.device = note.device;
    appendedTo.inode = note.inode;
    CutBackInterruptedAppend(place.target, appendedTo, note.size, note.length);
    // Whole or cut back, the append is over.
    note.appending = false;
    lock.WriteNote(FormatLockNote(note));
  }
  return true;
}

bool SampleFileSync::StartSave(Place& place, FileLock& lock, LockNote& note) {
  return WaitForUserStorage(open_, readyTimeoutMs_) && TakeLock(place, lock, kSaveLockTimeoutMs, note);
}

bool SampleFileSync::Known(const FileStamp& now, const LockNote& note) const {
  return known_ && now == stamp_ && note.version == version_;
}

bool SampleFileSync::CatchUp(const Place& place, const LockNote& note, Database& database) {
  FileStamp now;
  if (!StampFile(place.path, now)) return false;
  // Another window saved since (or this one never could read the file): its
  // samples join this window's first. A file that vanished is written anew
  // from this window's store.
  return !now.exists || Known(now, note) || MergeFile(place.path, note.version, database);
}

bool SampleFileSync::WriteLocked(const Place& place, FileLock& lock, const Database& database) {
  // Only this process writes now: what killed writers left can go.
  RemoveStaleTemporaries(place.target);
  // Formatted into the buffer of the save before last, which the swap below
  // keeps: see FormatSampleFile.
  FormatSampleFile(database.samples, pending_);
  FileStamp written;
  if (!ReplaceFile(place.path, pending_, written)) return false;
  std::swap(baseline_, pending_);
  stamp_ = written;
  known_ = true;
  holdsSetAside_ = false;
  problem.clear();
  NoteWritten(lock, NewFileVersion());
  return true;
}

void SampleFileSync::NoteWritten(FileLock& lock, uint64_t version) {
  LockNote note;
  note.version = version;
  // A lock file that is ours to read only keeps its old version: the stamp
  // alone then tells this window's version from the next.
  if (lock.WriteNote(FormatLockNote(note))) version_ = version;
}

bool SampleFileSync::Reload(Database& database) {
  ForgetSetAside();
  if (!known_) return false;
  Place place;
  FileLock lock;
  LockNote note;
  FileStamp now;
  if (!TakeLock(place, lock, kReloadLockTimeoutMs, note) || !StampFile(place.path, now) || !now.exists ||
      Known(now, note))
    return false;
  return MergeFile(place.path, note.version, database);
}

bool SampleFileSync::CanRead() const {
  const std::string path = UserStoragePath(kSampleFileName);
  std::string bytes;
  FileStamp stamp;
  return WaitForUserStorage(open_, 0) && !path.empty() && ReadFileWithStamp(path, bytes, stamp);
}

SampleMap SampleFileSync::KnownSamples() const {
  return known_ ? SamplesOfFile(baseline_) : SampleMap{};
}

bool SampleFileSync::MergeFile(const std::string& path, uint64_t version, Database& database) {
  // Read into the buffer of the save before last, as a save formats into it
  // (WriteLocked): a fresh string for a large file would touch a page of new
  // memory every 4 KiB on every merge.
  std::string& text = pending_;
  FileStamp stamp;
  if (!ReadFileWithStamp(path, text, stamp)) return false;
  // Without a baseline (the file could not be read at start-up) everything
  // in this window counts as its own addition. Two texts as saves write them
  // merge line by line; any other text through maps of its samples.
  const std::string_view baseline = known_ ? std::string_view(baseline_) : std::string_view();
  if (!MergeSortedTexts(baseline, text, database)) {
    size_t badLines = 0;
    SampleMap file = SamplesOfFile(text, &badLines);
    if (badLines > 0) KeepSetAside(text, badLines);
    database.samples = MergeSamples(SamplesOfFile(baseline), database.samples, std::move(file));
    database.RecalculateProfiles();
  }
  std::swap(baseline_, text);
  stamp_ = stamp;
  version_ = version;
  known_ = true;
  SDL_Log("%s was changed by another window; merged with it: %zu samples", kSampleFileName,
          database.samples.size());
  return true;
}

void SampleFileSync::KeepSetAside(std::string_view text, size_t lines) {
  setAside.lines = lines;
  setAside.backup = KeepFileWithBadLines(text, lines);
  holdsSetAside_ = true;
}

void SampleFileSync::ForgetSetAside() {
  setAside = {};
}

bool SampleFileSync::Overwrite(const Database& database) {
  Place place;
  FileLock lock;
  LockNote note;
  const bool saved = StartSave(place, lock, note) && WriteLocked(place, lock, database);
  if (!saved) SDL_Log("Failed to write to user storage: %s", SDL_GetError());
  return saved;
}

bool SaveToUserStorage(const Database& database) {
  return SampleFileSync().Overwrite(database);
}

}  // namespace lithona
