#include "fresh_ids.h"

#include <algorithm>
#include <map>
#include <string>
#include <tuple>
#include <unordered_set>

namespace lithona {

namespace {

// FNV-1a over the bytes, then a finalising mix, so that records that differ
// in one digit get unrelated identifiers. Written out here rather than taken
// from std::hash, whose values differ between libraries and builds: every
// window must derive the same identifier.
constexpr uint64_t kFnvOffset = 0xcbf29ce484222325ull;
constexpr uint64_t kFnvPrime = 0x100000001b3ull;

void Mix(uint64_t& hash, uint64_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) {
    hash ^= (value >> (8 * i)) & 0xff;
    hash *= kFnvPrime;
  }
}

uint64_t Finish(uint64_t hash) {
  hash ^= hash >> 30;
  hash *= 0xbf58476d1ce4e5b9ull;
  hash ^= hash >> 27;
  hash *= 0x94d049bb133111ebull;
  hash ^= hash >> 31;
  return hash;
}

}  // namespace

uint64_t DerivedId(const Database::Sample& record, uint32_t occurrence, uint32_t attempt) {
  uint64_t hash = kFnvOffset;
  Mix(hash, static_cast<uint32_t>(record.scan), 4);
  Mix(hash, static_cast<uint32_t>(record.quantity), 4);
  for (const char c : record.material)
    Mix(hash, static_cast<unsigned char>(c), 1);
  Mix(hash, record.material.size(), 8);
  Mix(hash, occurrence, 4);
  Mix(hash, attempt, 4);
  return Finish(hash) & 0xffffffffull;
}

bool AssignFreshIds(std::vector<Database::Sample>& records,
                    uint64_t (*derive)(const Database::Sample&, uint32_t, uint32_t)) {
  const auto unnamed = [](const Database::Sample& record) { return record.id == 0; };
  if (std::none_of(records.begin(), records.end(), unnamed)) return false;

  // Only text with such lines pays for the set of every id it names.
  std::unordered_set<uint64_t> taken;
  taken.reserve(records.size());
  for (const Database::Sample& record : records)
    if (record.id != 0) taken.insert(record.id);
  std::map<std::tuple<int32_t, int32_t, std::string>, uint32_t> seen;
  for (Database::Sample& record : records) {
    if (record.id != 0) continue;
    const uint32_t occurrence = seen[{record.scan, record.quantity, record.material}]++;
    uint64_t id = 0;
    for (uint32_t attempt = 0; id == 0 || !taken.insert(id).second; ++attempt)
      id = derive(record, occurrence, attempt);
    record.id = id;
  }
  return true;
}

}  // namespace lithona
