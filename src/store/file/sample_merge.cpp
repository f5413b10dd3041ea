/*
 * Does a three-way merge of sample maps by id, and builds such a map from a sample file's text.
 */
#include "sample_merge.h"

#include <utility>

#include "fresh_ids.h"
#include "sample_file.h"

namespace lithona {

SampleMap MergeSamples(const SampleMap& baseline, const SampleMap& mine, SampleMap file) {
  for (const auto& [id, sample] : mine) {
    const auto before = baseline.find(id);
    // A sample unchanged here is skipped, so the file's newer version of it, or its removal there,
    // stands.
    if (before == baseline.end() || !(before->second == sample)) file.insert_or_assign(id, sample);
  }
  for (const auto& [id, sample] : baseline)
    if (!mine.contains(id)) file.erase(id);
  return file;
}

SampleMap SamplesOfFile(std::string_view text, size_t* setAside) {
  SampleFileContents contents = ParseSampleFile(text);
  // Must come before the map is filled, where records still sharing id 0 would replace one
  // another.
  AssignFreshIds(contents.records);
  if (setAside) *setAside = contents.badLines.size();
  SampleMap samples;
  samples.reserve(contents.records.size());
  for (Database::Sample& record : contents.records) {
    const uint64_t id = record.id;
    samples.insert_or_assign(id, std::move(record));
  }
  return samples;
}

}  // namespace lithona
