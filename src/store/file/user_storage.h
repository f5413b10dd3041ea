#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include <SDL3/SDL_storage.h>

#include "database.h"

namespace lithona {

// How long loading and saving wait for the user storage to become ready.
constexpr Uint64 kStorageReadyTimeoutMs = 5000;

// Asks `storage` whether it is ready every millisecond, for at most
// `timeoutMs`. A storage that never gets ready (a cloud back end that is
// offline, say) must not hang the UI thread: after the timeout this returns
// false with the SDL error set.
bool WaitUntilReady(SDL_Storage* storage, Uint64 timeoutMs);

// Opens a storage for the sample file; tests put a back end of their own in
// its place.
using StorageOpener = SDL_Storage* (*)();

// SDL's user storage of this program (storage_location.h); a file storage on
// $XDG_DATA_HOME/lithona/database when XDG_DATA_HOME is set, on Windows too.
SDL_Storage* OpenUserStorage();

// Opens a storage with `open`, waits up to `timeoutMs` until it is ready and
// closes it. False with the SDL error set when it cannot be opened or does
// not get ready.
bool WaitForUserStorage(StorageOpener open, Uint64 timeoutMs);

// The full path of the file `name` in the user storage's folder, found the
// way OpenUserStorage finds it (SDL_GetPrefPath, or XDG_DATA_HOME; the
// folder is made when missing). The sample file is read and replaced there with system calls,
// since SDL's storage cannot sync a file, follow a link or keep a file's
// permission bits. Empty, with the SDL error set, on failure.
std::string UserStoragePath(const char* name);

// The same path, found as SDL finds it but without making any folder: for
// what must leave no trace when there is no storage yet (an export without a
// window, the check for Lithona's own files). The folder need not exist.
// Empty, with the SDL error set, when neither XDG_DATA_HOME nor HOME (on
// Windows APPDATA) says where it would be.
std::string UserStoragePathWithoutCreating(const char* name);

// Keeps `original`, the whole sample file as read, in which `badLines`
// lines were set aside, under the first free backup name (or the one that
// already holds exactly these bytes), so that the next save, which drops
// those lines, cannot lose them. Logs what it did; returns the backup's
// name, or empty when none could be written.
std::string KeepFileWithBadLines(std::string_view original, size_t badLines);

}  // namespace lithona
