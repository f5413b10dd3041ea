#pragma once

#include <optional>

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

// Reads the store from the sample file (kSampleFileName, storage_location.h)
// in the user's storage; nothing when the file cannot be opened or read.
// Failures are logged. A line that holds no record is logged and skipped, and
// the file as it was is then kept as kBackupFileName (or the next free
// kBackupFileName ".N") so that the next save cannot lose it.
std::optional<Database> LoadFromUserStorage();

// Replaces the sample file in the user's storage with every sample of
// `database`, one record a line, through a temporary file (kTemporaryFileName)
// renamed over it; false (logged, the SDL error saying why, the old file
// untouched) when it could not be replaced.
bool SaveToUserStorage(const Database& database);

}  // namespace lithona
