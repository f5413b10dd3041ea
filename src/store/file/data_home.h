#pragma once

#include <string>

namespace lithona {

// Where the system keeps its users' program data when XDG_DATA_HOME does not
// say, which SDL's user storage adds "lithona/database" to: ~/.local/share
// on POSIX (posix/), %APPDATA% on Windows (windows/). Never made; empty,
// with the SDL error set, when the system does not say.
std::string UserDataHome();

}  // namespace lithona
