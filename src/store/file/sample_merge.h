#pragma once

#include <cstdint>
#include <string_view>
#include <unordered_map>

#include "database.h"

namespace lithona {

using SampleMap = std::unordered_map<uint64_t, Database::Sample>;

// The samples a window saves when another one changed the file since this
// window last read or wrote it: `file` as it is now, plus what this window
// changed since then, that is the samples of `mine` that are not in
// `baseline` or differ from it there (added or replaced; the later save wins
// an id both changed), minus the ids of `baseline` that `mine` no longer
// holds (removed). Samples are keyed by unique ids, so nothing else of
// either side is lost.
SampleMap MergeSamples(const SampleMap& baseline, const SampleMap& mine, SampleMap file);

// The samples that the text of a sample file stands for, as loading builds
// them (a later line with an id replaces an earlier one, a line with id 0 is
// a sample of its own under a fresh identifier from AssignFreshIds,
// fresh_ids.h), without any trace line. `unnamed`, when given, tells whether
// a line had id 0.
SampleMap SamplesOfFile(std::string_view text, bool* unnamed = nullptr);

}  // namespace lithona
