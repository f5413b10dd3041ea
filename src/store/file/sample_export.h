// Samples written to a file the user chose, in the sample file's format.
#pragma once

#include <string>

#include "sample_merge.h"

namespace lithona {

// Writes `samples` to `path`, one record a line in the order of their ids
// (oldest first, those with no recorded time first of all), as the sample
// file holds them (FormatSampleFile): dropping the file onto a window imports them. The
// file is replaced in one step (FileReplacement: durable, a link kept a link,
// the permission bits kept, a read-only file refused) through a temporary
// file beside it whose name no other process uses. No lock is taken: the
// file is never the sample file, its lock, a backup or the settings
// (LithonasOwnFile), which are refused ("it is Lithona's own sample file;
// pick another name"). False, with the SDL error saying why and any file at
// `path` untouched, when it cannot be written.
bool ExportSampleFile(const std::string& path, const SampleMap& samples);

}  // namespace lithona
