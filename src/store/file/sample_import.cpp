#include "sample_import.h"

#include <unordered_set>
#include <utility>

#include "fresh_ids.h"
#include "sample_file.h"

namespace lithona {

Import ImportOf(const Database& database, std::string_view text, uint64_t (*newId)()) {
  SampleFileContents contents = ParseSampleFile(text);
  AssignFreshIds(contents.records, database.samples, newId);
  Import result;
  result.unreadable = contents.badLines.size();
  std::unordered_set<uint64_t> seen;
  for (Database::Sample& record : contents.records) {
    if (database.samples.contains(record.id) || !seen.insert(record.id).second) {
      ++result.alreadyHere;
      continue;
    }
    result.additions.push_back({std::nullopt, std::move(record)});
  }
  return result;
}

}  // namespace lithona
