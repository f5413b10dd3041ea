#pragma once

#include <cstddef>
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
// a sample of its own under the identifier AssignFreshIds, fresh_ids.h,
// derives for it, lines set aside are left out), without any trace line.
// `setAside`, when given, is the number of lines set aside.
SampleMap SamplesOfFile(std::string_view text, size_t* setAside = nullptr);

}  // namespace lithona
