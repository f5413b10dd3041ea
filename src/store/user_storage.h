#pragma once

#include <SDL3/SDL_storage.h>

namespace lithona {

// How long loading and saving wait for the user storage to become ready.
constexpr Uint64 kStorageReadyTimeoutMs = 5000;

// Asks `storage` whether it is ready every millisecond, for at most
// `timeoutMs`. A storage that never gets ready (a cloud back end that is
// offline, say) must not hang the UI thread: after the timeout this returns
// false with the SDL error set.
bool WaitUntilReady(SDL_Storage* storage, Uint64 timeoutMs);

}  // namespace lithona
