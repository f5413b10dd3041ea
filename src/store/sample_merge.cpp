/*
 * Merges two sets of sample edits by id against their common baseline, and turns file text into
 * the map form that the merge takes.
 */
#include "sample_merge.h"

#include <unordered_set>
#include <utility>

#include "sample_file.h"

namespace lithona {

SampleMap MergeSamples(const SampleMap& baseline, const SampleMap& mine, SampleMap file) {
  for (const auto& [id, sample] : mine) {
    const auto before = baseline.find(id);
    // A sample unchanged since the baseline is not copied, so the file's newer version, or its
    // removal there, stands.
    if (before == baseline.end() || !(before->second == sample)) file.insert_or_assign(id, sample);
  }
  // Removed in `mine`: this wins even over a change in the file, while ids only the file has stay.
  for (const auto& [id, sample] : baseline)
    if (!mine.contains(id)) file.erase(id);
  return file;
}

SampleMap SamplesOfFile(std::string_view text, bool* unnamed) {
  SampleFileContents contents = ParseSampleFile(text);
  // A fresh id must not be one that a later line names.
  std::unordered_set<uint64_t> named;
  if (unnamed) *unnamed = false;
  for (const Database::Sample& record : contents.records)
    if (record.id == 0) {
      for (const Database::Sample& other : contents.records)
        named.insert(other.id);
      if (unnamed) *unnamed = true;
      break;
    }
  SampleMap samples;
  samples.reserve(contents.records.size());
  for (Database::Sample& record : contents.records) {
    if (record.id == 0) {
      do {
        record.id = Database::GenerateID();
      } while (record.id == 0 || named.contains(record.id) || samples.contains(record.id));
      named.insert(record.id);
    }
    const uint64_t id = record.id;
    // When two lines name the same id, the later one wins.
    samples.insert_or_assign(id, std::move(record));
  }
  return samples;
}

}  // namespace lithona
