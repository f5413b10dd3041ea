/*
 * Builds the data path from HOME alone, without creating it; an unset HOME gives an empty string.
 */
#include "data_home.h"

#include <SDL3/SDL.h>

namespace lithona {

// SDL_GetPrefPath's rule on Linux.
std::string UserDataHome() {
  const char* home = SDL_getenv("HOME");
  if (!home) {
    SDL_SetError("neither XDG_DATA_HOME nor HOME environment is set");
    return {};
  }
  return std::string(home) + "/.local/share";
}

}  // namespace lithona
