#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "database.h"

namespace lithona {

// A sample by its id, as the sample file orders them.
using SampleById = std::pair<uint64_t, const Database::Sample*>;

// Sorts `order` by id in linear time: a least-significant-digit radix sort,
// one byte a pass, that skips the bytes every id shares (an id starts with
// its time in seconds, so the high bytes mostly are the same).
// `scratch` is its second array, kept by the caller so that a save after
// every sample touches no fresh memory. Ids are unique in a store, so the
// order is total.
void SortById(std::vector<SampleById>& order, std::vector<SampleById>& scratch);

}  // namespace lithona
