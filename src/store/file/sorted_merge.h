#pragma once

#include <string_view>

#include "database.h"

namespace lithona {

// Merges as MergeSamples does (sample_merge.h), but from the two texts of
// the sample file, `baseline` (as this window last read or wrote it; empty
// when it never could) and `file` (as it is now), straight into `database`:
// what changed between the texts is applied where this window left the
// sample unchanged, and nothing else is touched. Saves write the file sorted
// by id, so both texts are walked once side by side, and only lines that
// differ are read as samples. Samples only added to the file add to the
// profiles; a sample replaced or removed has them rebuilt.
//
// Returns false, with `database` untouched, when either text is not as a
// save writes it: ids not strictly increasing (a line appended out of order,
// a repeated id), an id of 0, a blank, unreadable or unrecordable line. The
// caller then merges through SamplesOfFile and MergeSamples, which read any
// text.
bool MergeSortedTexts(std::string_view baseline, std::string_view file, Database& database);

}  // namespace lithona
