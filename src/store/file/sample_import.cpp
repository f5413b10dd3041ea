/*
 * Turns the text of a sample file into changes against a store it only reads. The text is parsed,
 * then reduced to one sample an id, and only then compared with the store, so repeated lines never
 * yield two changes for one id.
 */
#include "sample_import.h"

#include <unordered_map>
#include <utility>

#include <SDL3/SDL.h>

#include "file_replacement.h"
#include "fresh_ids.h"
#include "sample_file.h"

namespace lithona {

std::vector<SampleChange> Import::Changes() const {
  std::vector<SampleChange> changes;
  changes.reserve(additions.size() + replacements.size());
  changes.insert(changes.end(), additions.begin(), additions.end());
  changes.insert(changes.end(), replacements.begin(), replacements.end());
  return changes;
}

Import ImportOf(const Database& database, std::string_view text) {
  SampleFileContents contents = ParseSampleFile(text);
  // Must come before the grouping below: records still at id 0 would share one key there and
  // shrink to the last of them.
  AssignFreshIds(contents.records);
  Import result;
  result.unreadable = contents.badLines.size();

  // One sample an id, at the place of its first line, with its last line's
  // values.
  std::vector<Database::Sample> samples;
  std::unordered_map<uint64_t, size_t> place;
  for (Database::Sample& record : contents.records) {
    // For ids 7, 9, 7 the third record finds index 0 and overwrites it, leaving 7 (third line's
    // values), then 9.
    const auto [at, first] = place.try_emplace(record.id, samples.size());
    if (first) {
      samples.push_back(std::move(record));
    } else {
      samples[at->second] = std::move(record);
    }
  }

  for (Database::Sample& sample : samples) {
    const auto stored = database.samples.find(sample.id);
    if (stored == database.samples.end()) {
      result.additions.push_back({std::nullopt, std::move(sample)});
    } else if (stored->second == sample) {
      ++result.alreadyHere;
    } else {
      result.replacements.push_back({stored->second, std::move(sample)});
    }
  }
  return result;
}

bool ReadSampleFileText(const std::string& path, std::string& text) {
  FileStamp stamp;
  if (!ReadFileWithStamp(path, text, stamp)) return false;
  // A missing file counts as a successful read, so it is refused here; SDL_SetError returns false.
  if (!stamp.exists) return SDL_SetError("Can't open %s: No such file or directory", path.c_str());
  return true;
}

}  // namespace lithona
