#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "database.h"
#include "store_edits.h"

namespace lithona {

// What a sample file dropped onto the window holds for the store.
struct Import {
  std::vector<SampleChange> additions;  // records whose id the store lacks
  size_t alreadyHere = 0;               // records whose id the store has (kept as stored)
  size_t unreadable = 0;                // lines set aside: no record, or one no window could record
};

// Reads the text of a sample file, line by line as the sample file is read
// (ParseSampleFile), and sorts its records by id: an id the store has, or
// that an earlier line of the same file had, is already here; a record with
// id 0 (no id) gets the id its values give it (AssignFreshIds, fresh_ids.h),
// so a file imported twice adds its hand-written lines once. The store
// itself is not changed: applying `additions` (ApplyChanges) does.
Import ImportOf(const Database& database, std::string_view text);

// Reads the file at `path` (a file dropped onto the window or named on the
// command line) into `text`, as the sample file is read: without blocking,
// and only when it is a regular file, so a named pipe cannot hang the
// window. False, with the SDL error saying why ("friend.txt is not a
// regular file (a named pipe)", "Can't open ...: No such file or
// directory"), when it cannot be read.
bool ReadSampleFileText(const std::string& path, std::string& text);

}  // namespace lithona
