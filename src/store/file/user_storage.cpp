#include "user_storage.h"

#include <exception>
#include <optional>
#include <string>
#include <string_view>

#include <SDL3/SDL.h>

#include "data_home.h"
#include "database.h"
#include "sample_file.h"
#include "storage_location.h"

namespace lithona {

namespace {

// Closes the storage on every way out of a function.
class OpenStorage {
 public:
  explicit OpenStorage(StorageOpener open = OpenUserStorage) : storage_(open()) {}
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
  for (int number = 1; number <= kMaxBackupFiles; ++number) {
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
  SDL_SetError("%s to %s are all taken", kBackupFileName, BackupName(kMaxBackupFiles).c_str());
  return std::nullopt;
}

// The user storage's folder, ending in a separator, as StorageFolder names
// it but never made; empty with the SDL error set when the system does not
// say where it is.
std::string StorageFolderWithoutCreating() {
  const char* dataHome = SDL_getenv("XDG_DATA_HOME");
  std::string folder = dataHome && *dataHome ? std::string(dataHome) : UserDataHome();
  if (folder.empty()) return {};
  // A Windows path keeps its own separator, in what the messages show too.
  const char separator = folder.find('\\') == std::string::npos ? '/' : '\\';
  if (folder.back() != '/' && folder.back() != '\\') folder += separator;
  return folder + kStorageOrganization + separator + kStorageApplication + separator;
}

// The user storage's folder, ending in a separator and made when missing, or
// empty with the SDL error set. XDG_DATA_HOME, when set, names where it is on
// every system, as SDL's user storage does on Linux; SDL ignores it
// elsewhere, so without this a test on Windows would reach the user's own
// %APPDATA%. Otherwise SDL finds the folder (SDL_GetPrefPath).
std::string StorageFolder() {
  const char* dataHome = SDL_getenv("XDG_DATA_HOME");
  if (!dataHome || !*dataHome) {
    char* folder = SDL_GetPrefPath(kStorageOrganization, kStorageApplication);
    if (!folder) return {};
    std::string path = folder;
    SDL_free(folder);
    return path;
  }
  const std::string folder = StorageFolderWithoutCreating();
  if (folder.empty() || !SDL_CreateDirectory(folder.c_str())) return {};
  return folder;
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

SDL_Storage* OpenUserStorage() {
  if (const char* dataHome = SDL_getenv("XDG_DATA_HOME"); !dataHome || !*dataHome)
    return SDL_OpenUserStorage(kStorageOrganization, kStorageApplication, 0);
  const std::string folder = StorageFolder();
  return folder.empty() ? nullptr : SDL_OpenFileStorage(folder.c_str());
}

bool WaitForUserStorage(StorageOpener open, Uint64 timeoutMs) {
  const OpenStorage storage(open);
  return storage.get() && WaitUntilReady(storage.get(), timeoutMs);
}

std::string UserStoragePath(const char* name) {
  const std::string folder = StorageFolder();
  return folder.empty() ? folder : folder + name;
}

std::string UserStoragePathWithoutCreating(const char* name) {
  const std::string folder = StorageFolderWithoutCreating();
  return folder.empty() ? folder : folder + name;
}

std::string KeepFileWithBadLines(std::string_view original, size_t badLines) {
  const OpenStorage storage;
  std::optional<std::string> backup;
  if (storage.get() && WaitUntilReady(storage.get(), kStorageReadyTimeoutMs))
    backup = KeepBackup(storage.get(), original);
  if (backup) {
    SDL_Log("%zu line(s) of %s could not be read; the whole file is kept as %s", badLines, kSampleFileName,
            backup->c_str());
    return *backup;
  }
  SDL_Log("Unable to back up database file: %s", SDL_GetError());
  return {};
}

}  // namespace lithona
