#include "data_home.h"

#include <SDL3/SDL.h>

namespace lithona {

// SDL_GetPrefPath's folder on Windows (the roaming application data, which
// APPDATA names), as UTF-8.
std::string UserDataHome() {
  const char* appData = SDL_getenv("APPDATA");
  if (!appData || !*appData) {
    SDL_SetError("neither XDG_DATA_HOME nor APPDATA environment is set");
    return {};
  }
  return appData;
}

}  // namespace lithona
