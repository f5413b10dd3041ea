#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "database.h"

namespace lithona {

// Records read from a file's text may have no identifier (id 0: a line
// written by hand). Loading, merging another window's file and importing a
// dropped file all give them one here, by this one rule.
//
// Gives every record of `records` whose id is 0 a fresh identifier from
// `newId`: one that is not 0, that no sample of `stored` has, that no other
// record of `records` has (before or after it) and that no earlier record got
// here. So a record given an id replaces no stored sample and no other
// record, however often `newId` repeats itself. Records with an id are left
// as they are. Returns whether any record had id 0.
bool AssignFreshIds(std::vector<Database::Sample>& records,
                    const std::unordered_map<uint64_t, Database::Sample>& stored,
                    uint64_t (*newId)() = Database::GenerateID);

}  // namespace lithona
