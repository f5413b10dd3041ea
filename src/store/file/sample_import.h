#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "database.h"
#include "store_edits.h"

namespace lithona {

// What a sample file dropped onto the window holds for the store.
struct Import {
  std::vector<SampleChange> additions;  // records whose id the store lacks
  size_t alreadyHere = 0;               // records whose id the store has (kept as stored)
  size_t unreadable = 0;                // lines that hold no record
};

// Reads the text of a sample file, line by line as the sample file is read
// (ParseSampleFile), and sorts its records by id: an id the store has, or
// that an earlier line of the same file had, is already here; a record with
// id 0 (no id) gets a fresh one (AssignFreshIds, fresh_ids.h) and is added.
// The store itself is not changed: applying `additions` (ApplyChanges) does.
Import ImportOf(const Database& database, std::string_view text, uint64_t (*newId)() = Database::GenerateID);

}  // namespace lithona
