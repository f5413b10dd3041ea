#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "database.h"

namespace lithona {

// A sample by its id, as the sample file orders them.
using SampleById = std::pair<uint64_t, const Database::Sample*>;

// Where a sample's line goes in the sample file, as one number: recorded
// samples by id (so by time), then those without a recorded time (lines
// written by hand, HoldsRecordedTime), by id. Taking 2^32 from the id,
// wrapping, moves the ids without a time (those below 2^32) past every other
// and keeps each group's order.
inline uint64_t FileOrderKey(uint64_t id) {
  return id - (uint64_t{1} << 32);
}

// Sorts `order` by FileOrderKey in linear time: a least-significant-digit
// radix sort, one byte a pass, that skips the bytes every key shares (an id
// starts with its time in seconds, so the high bytes mostly are the same).
// `scratch` is its second array, kept by the caller so that a save after
// every sample touches no fresh memory. Ids are unique in a store, so the
// order is total.
void SortById(std::vector<SampleById>& order, std::vector<SampleById>& scratch);

}  // namespace lithona
