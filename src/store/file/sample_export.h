#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>

#include "database.h"

namespace lithona {

// Writes `samples` to the file at `path`, a place the user chose ("Export...",
// `lithona --export FILE`), in the sample file's format (FormatSampleFile:
// one record a line, sorted by id), so that dropping the file onto a window
// imports them. The file is replaced in one step and made durable as the
// sample file is (FileReplacement: a link stays a link, the permission bits
// are kept, a read-only file is refused), without the sample file's lock:
// the file is no window's. False, with the SDL error saying why, when it
// could not be written; the old file, if any, is then untouched.
bool ExportSampleFile(const std::string& path, const std::unordered_map<uint64_t, Database::Sample>& samples);

}  // namespace lithona
