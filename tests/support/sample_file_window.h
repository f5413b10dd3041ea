#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <utility>

#include <SDL3/SDL.h>

#include "database.h"
#include "sample_file_sync.h"
#include "sample_merge.h"
#include "samples.h"
#include "storage_location.h"
#include "temp_user_storage.h"

namespace lithona::test {

inline std::map<uint64_t, Sample> Ordered(const SampleMap& samples) {
  return {samples.begin(), samples.end()};
}

// The samples the sample file holds now, read as loading reads them.
inline std::map<uint64_t, Sample> InFile(const TempUserStorage& storage) {
  return Ordered(SamplesOfFile(storage.Read(kSampleFileName)));
}

// A window on the user storage, as the program keeps one: what it loaded
// (or an empty store) and its view of the sample file.
struct Window {
  SampleFileSync sync;
  Database store;
  explicit Window(StorageOpener open = OpenUserStorage, Uint64 timeoutMs = kStorageReadyTimeoutMs)
      : sync(open, timeoutMs) {
    if (std::optional<Database> loaded = sync.Load()) store = std::move(*loaded);
  }
  void Record(const Sample& sample) { store.AddSample(sample); }
  // What recording a sample does when nothing else waits to be saved.
  bool RecordAndAppend(const Sample& sample) {
    store.AddSample(sample);
    return sync.Append(store, sample);
  }
};

}  // namespace lithona::test
