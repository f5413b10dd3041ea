#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "database.h"

namespace lithona::test {

using Sample = Database::Sample;

// The sample's text record as operator<< writes it, without a line break.
std::string Record(const Sample& sample);

// The samples by id, for comparing stores whatever their hash order.
std::map<uint64_t, Sample> Sorted(const Database& database);
// `samples` by id; a later sample replaces an earlier one of the same id.
std::map<uint64_t, Sample> Sorted(const std::vector<Sample>& samples);

// Seconds since the Unix epoch by the system clock: what identifiers hold in
// their upper half.
uint64_t NowSeconds();

// A store holding `samples`, added in order; their trace lines are discarded.
Database StoreOf(const std::vector<Sample>& samples);
// A store with one sample of each material, for what depends on the names
// alone: ids 1, 2, ... in order, one rock of 1000 each.
Database StoreOfMaterials(const std::vector<std::string>& materials);

}  // namespace lithona::test
