#include "sample_import.h"

#include <unordered_set>
#include <utility>

#include <SDL3/SDL.h>

#include "file_replacement.h"
#include "fresh_ids.h"
#include "sample_file.h"

namespace lithona {

Import ImportOf(const Database& database, std::string_view text) {
  SampleFileContents contents = ParseSampleFile(text);
  AssignFreshIds(contents.records);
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

bool ReadSampleFileText(const std::string& path, std::string& text) {
  FileStamp stamp;
  if (!ReadFileWithStamp(path, text, stamp)) return false;
  if (!stamp.exists) return SDL_SetError("Can't open %s: No such file or directory", path.c_str());
  return true;
}

}  // namespace lithona
