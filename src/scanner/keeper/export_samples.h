// Samples handed on as a sample file: from the window's store, or, for
// scripts, from the sample file without a window.
#pragma once

#include <optional>
#include <string>

#include "database.h"

namespace lithona {

// Writes the samples of `database` whose material is `material` (every
// sample when it is empty) to `path` in the sample file's format
// (ExportSampleFile: oldest first, any file there replaced only once the new
// one is complete), so that dropping or importing the file adds them.
// Returns what happened, for the user: "12 samples exported to friend.txt",
// or why the file was not written: "friend.txt: not written (Permission
// denied)".
std::string ExportSamples(const Database& database, const std::string& path,
                          const std::string& material = {});

// `lithona --export FILE`: writes the samples of the sample file in the
// user's storage to `path` without opening a window, and without a trace
// line. Returns nothing when they were written (none when there is no
// sample file yet: an empty file), or the one line that says why not:
// "cannot read .../data.txt: ..." or "cannot write FILE: ...".
std::optional<std::string> ExportStoredSamples(const std::string& path);

}  // namespace lithona
