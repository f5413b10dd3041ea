// Looking for a data file in the working directory, beside the executable
// and in the installed data directory.
#include "data_files.h"

#include <SDL3/SDL.h>

namespace lithona {

namespace {

bool IsFile(const std::string& path) {
  SDL_PathInfo info;
  return SDL_GetPathInfo(path.c_str(), &info) && info.type == SDL_PATHTYPE_FILE;
}

}  // namespace

std::string FindDataFile(const std::string& name) {
  if (IsFile(name)) return name;
  std::string looked = "the working directory";
  if (const char* base = SDL_GetBasePath()) {  // ends with a separator; owned by SDL
    for (const std::string& dir : {std::string(base), std::string(base) + "../share/lithona/"}) {
      if (IsFile(dir + name)) return dir + name;
      looked += ", " + dir;
    }
  }
  SDL_Log("Missing data file %s: looked in %s", name.c_str(), looked.c_str());
  return {};
}

}  // namespace lithona
