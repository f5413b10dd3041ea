#include "user_storage.h"

#include <exception>
#include <optional>
#include <string>
#include <string_view>

#include <SDL3/SDL.h>

#include "database.h"
#include "sample_file.h"
#include "storage_location.h"

namespace lithona {

namespace {

constexpr int kMaxBackups = 100;

// Closes the storage on every way out of a function.
class OpenStorage {
 public:
  OpenStorage() : storage_(SDL_OpenUserStorage(kStorageOrganization, kStorageApplication, 0)) {}
  ~OpenStorage() {
    if (storage_) SDL_CloseStorage(storage_);
  }
  OpenStorage(const OpenStorage&) = delete;
  OpenStorage& operator=(const OpenStorage&) = delete;
  SDL_Storage* get() const { return storage_; }

 private:
  SDL_Storage* storage_;
};

// Reads straight into the string: a sample file of 100,000 lines is some
// 5 MB, and a second buffer to copy it from costs start-up time.
std::optional<std::string> ReadWholeFile(SDL_Storage* storage, const char* name, Uint64 size) {
  std::string text;
  try {
    text.resize(static_cast<size_t>(size));
  } catch (const std::exception&) {  // a size no string can hold, or no memory
    SDL_OutOfMemory();
    return std::nullopt;
  }
  if (!SDL_ReadStorageFile(storage, name, text.data(), size)) return std::nullopt;
  return text;
}

std::string BackupName(int number) {
  return number == 1 ? std::string(kBackupFileName)
                     : std::string(kBackupFileName) + "." + std::to_string(number);
}

// Keeps `original`, the whole sample file as loaded, under the first backup
// name that is free, or that already holds exactly these bytes (a start
// after an earlier one that kept the same file). An existing backup of other
// content is never overwritten. Returns the name, or nothing with the SDL
// error set.
std::optional<std::string> KeepBackup(SDL_Storage* storage, std::string_view original) {
  for (int number = 1; number <= kMaxBackups; ++number) {
    const std::string name = BackupName(number);
    SDL_PathInfo info;
    if (!SDL_GetStoragePathInfo(storage, name.c_str(), &info)) {
      if (!SDL_WriteStorageFile(storage, name.c_str(), original.data(), original.size())) return std::nullopt;
      return name;
    }
    if (info.type == SDL_PATHTYPE_FILE && info.size == original.size() &&
        ReadWholeFile(storage, name.c_str(), info.size) == original)
      return name;
  }
  SDL_SetError("%s to %s are all taken", kBackupFileName, BackupName(kMaxBackups).c_str());
  return std::nullopt;
}

// The next save drops the lines that could not be read, so the file as it is
// now is kept beside it first.
void KeepFileWithBadLines(SDL_Storage* storage, std::string_view original, size_t badLines) {
  if (const std::optional<std::string> backup = KeepBackup(storage, original)) {
    SDL_Log("%zu line(s) of %s could not be read; the whole file is kept as %s", badLines, kSampleFileName,
            backup->c_str());
  } else {
    SDL_Log("Unable to back up database file: %s", SDL_GetError());
  }
}

// Writes `text` to the temporary file and renames it over the sample file;
// the rename replaces the old file in one step. On failure the old file is
// untouched, the temporary one is removed and the SDL error describes what
// failed.
bool ReplaceSampleFile(SDL_Storage* storage, const std::string& text) {
  if (SDL_WriteStorageFile(storage, kTemporaryFileName, text.data(), text.size()) &&
      SDL_RenameStoragePath(storage, kTemporaryFileName, kSampleFileName))
    return true;
  const std::string error = SDL_GetError();
  SDL_RemoveStoragePath(storage, kTemporaryFileName);
  SDL_SetError("%s", error.c_str());
  return false;
}

}  // namespace

bool WaitUntilReady(SDL_Storage* storage, Uint64 timeoutMs) {
  const Uint64 start = SDL_GetTicks();
  while (!SDL_StorageReady(storage)) {
    if (SDL_GetTicks() - start >= timeoutMs)
      return SDL_SetError("user storage was not ready within %llu ms",
                          static_cast<unsigned long long>(timeoutMs));
    SDL_Delay(1);
  }
  return true;
}

std::optional<Database> LoadFromUserStorage() {
  const OpenStorage storage;
  if (!storage.get() || !WaitUntilReady(storage.get(), kStorageReadyTimeoutMs)) {
    SDL_Log("Unable to open user storage: %s", SDL_GetError());
    return std::nullopt;
  }
  Uint64 size = 0;
  if (!SDL_GetStorageFileSize(storage.get(), kSampleFileName, &size)) {
    SDL_Log("Unable to get database file: %s", SDL_GetError());
    return std::nullopt;
  }
  if (size == 0) {
    SDL_Log("Database empty.\n");
    return Database{};
  }
  const std::optional<std::string> text = ReadWholeFile(storage.get(), kSampleFileName, size);
  if (!text) {
    SDL_Log("Unable to read database file: %s", SDL_GetError());
    return std::nullopt;
  }

  const SampleFileContents contents = ParseSampleFile(*text);
  for (const size_t line : contents.badLines)
    SDL_Log("Skipping line %zu of %s: it is not a sample record", line, kSampleFileName);
  if (!contents.badLines.empty()) KeepFileWithBadLines(storage.get(), *text, contents.badLines.size());

  return Database::FromRecords(contents.records);
}

bool SaveToUserStorage(const Database& database) {
  const OpenStorage storage;
  const bool written = storage.get() && WaitUntilReady(storage.get(), kStorageReadyTimeoutMs) &&
                       ReplaceSampleFile(storage.get(), FormatSampleFile(database));
  if (!written) SDL_Log("Failed to write to user storage: %s", SDL_GetError());
  return written;
}

}  // namespace lithona
