// Where the program's data files (the rock strip, the fonts) are found.
#pragma once

#include <string>

namespace lithona {

// Where the data file `name` is: the working directory first, then beside the
// executable, then the installed data directory next to the executable's
// (../share/lithona). Logs every place looked at and returns an empty string
// when the file is in none of them.
std::string FindDataFile(const std::string& name);

}  // namespace lithona
