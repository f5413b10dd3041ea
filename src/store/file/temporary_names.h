#pragma once

#include <string_view>

namespace lithona {

// How the temporary files of a replacement are named, the same on every
// system (TemporaryFileName in file_replacement.h): whether `fileName`, a
// name in the folder of the target named `targetName`, is one of them, or
// one that an earlier version of the program named ("data.txt.tmp",
// "data.txt.tmp-..."). RemoveStaleTemporaries removes what this names.
bool IsTemporaryFileOf(std::string_view fileName, std::string_view targetName);

}  // namespace lithona
