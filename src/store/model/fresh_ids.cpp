#include "fresh_ids.h"

#include <algorithm>
#include <unordered_set>

namespace lithona {

bool AssignFreshIds(std::vector<Database::Sample>& records,
                    const std::unordered_map<uint64_t, Database::Sample>& stored, uint64_t (*newId)()) {
  const auto unnamed = [](const Database::Sample& record) { return record.id == 0; };
  if (std::none_of(records.begin(), records.end(), unnamed)) return false;

  // GenerateID's random half repeats within one second with a chance that
  // grows with the square of the count: a file of tens of thousands of id-0
  // lines would otherwise lose some of them to repeats. Only text with such
  // lines pays for the set of every id it names.
  std::unordered_set<uint64_t> taken;
  taken.reserve(records.size());
  for (const Database::Sample& record : records)
    if (record.id != 0) taken.insert(record.id);
  for (Database::Sample& record : records) {
    if (record.id != 0) continue;
    do {
      record.id = newId();
    } while (record.id == 0 || stored.contains(record.id) || !taken.insert(record.id).second);
  }
  return true;
}

}  // namespace lithona
