#pragma once

#include <cstddef>
#include <functional>
#include <string_view>
#include <vector>

#include "database.h"

namespace lithona {

// Start-up's reading of the sample file's text into a store: what
// ParseSampleFile, AssignFreshIds and Database::FromRecords make of it, with
// the same trace lines in the same order. `noteBadLines` gets the numbers of
// the lines set aside (ParseSampleFile's `badLines`, maybe none) before the
// first trace line is written, so what is said about them comes first.
//
// A file as windows write it, every id given and none repeated, goes
// straight into the store's map with no array of all its records beside it:
// on a machine where a page fault is dear, the 5 MB such an array fills for
// 100,000 records cost more than reading them. Any other file is read the
// long way, which gives its id-0 lines their ids from the whole file and
// traces repeated ids as "Updated sample: ".
Database LoadSampleText(std::string_view text,
                        const std::function<void(const std::vector<size_t>&)>& noteBadLines);

}  // namespace lithona
