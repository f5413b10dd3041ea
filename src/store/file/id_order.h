#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "database.h"

namespace lithona {

// A sample by its id, as the sample file orders them.
using SampleById = std::pair<uint64_t, const Database::Sample*>;

// Sorts `order` by id, in linear time for ids that GenerateID made: a radix
// sort of the ids' upper half (their time in seconds, which orders all but
// the samples of one second), then each run of ids that share it sorted by
// the whole id. `scratch` is the radix sort's second array, kept by the
// caller so that a save after every sample touches no fresh memory. Ids are
// unique in a store, so the order is total.
void SortById(std::vector<SampleById>& order, std::vector<SampleById>& scratch);

}  // namespace lithona
