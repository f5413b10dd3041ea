#pragma once

#include <cstdint>
#include <vector>

#include "database.h"

namespace lithona {

// Records read from a file's text may have no identifier (id 0: a line
// written by hand). Loading, merging another window's file and importing a
// dropped file all give them one here, by this one rule.
//
// The identifier comes from the record itself: its scan value, rock count
// and material, and how many records with the same values and id 0 came
// before it in `records`. So every window that reads the same file gives
// such a line the same identifier without asking any other, and a removal
// or rename of the sample made in one window finds the same sample in the
// file another window wrote meanwhile. The identifiers lie below 2^32: an
// identifier from GenerateID holds the time in its upper half, so a
// hand-written line sorts before every recorded one and never takes the
// identifier of one.

// Whether `id` holds the time its sample was recorded in its upper half:
// every identifier from GenerateID does, none given here does.
inline bool HoldsRecordedTime(uint64_t id) {
  return (id >> 32) != 0;
}

// The identifier candidate number `attempt` for a record with id 0 that is
// the `occurrence`-th (from 0) of its values in its file: a hash below 2^32,
// the same on every machine and in every build.
uint64_t DerivedId(const Database::Sample& record, uint32_t occurrence, uint32_t attempt);

// Gives every record of `records` whose id is 0 an identifier from `derive`
// (DerivedId), taking the next attempt while a candidate is 0, is the id of
// another record of `records` (before or after it) or was given to an
// earlier record here. So a record given an id replaces no other record,
// and the same records in the same order always get the same ids. Records
// with an id are left as they are. Returns whether any record had id 0.
bool AssignFreshIds(std::vector<Database::Sample>& records,
                    uint64_t (*derive)(const Database::Sample&, uint32_t, uint32_t) = DerivedId);

}  // namespace lithona
