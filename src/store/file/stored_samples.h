// The sample file read by what does not keep it: `lithona --export`.
#pragma once

#include <cstddef>

#include "sample_merge.h"

namespace lithona {

// What the sample file in the user's storage holds now.
struct StoredSamples {
  SampleMap samples;
  // Lines left out: no record, or one no window could have recorded
  // (ParseSampleFile). They stay in the sample file.
  size_t setAside = 0;
};

// Reads the sample file as a window's start-up reads it, and leaves no trace
// of it: under the lock every save takes (waiting as long as a save may take,
// and read without it, logged, when it cannot be had, as loading does), so no
// save or append is read half-done; without the part of a line that a
// window killed while appending left, which the lock's note names (the
// window that takes the lock next cuts it off the file; this only leaves it
// out); with id-0 lines under the ids a window gives them. Nothing is
// written, cut or backed up, and no folder is made: without a storage folder
// or a sample file there is no sample. False, with the SDL error saying why,
// when the file exists but cannot be read (a named pipe, say).
bool ReadStoredSamples(StoredSamples& stored);

}  // namespace lithona
