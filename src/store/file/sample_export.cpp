/*
 * Checks the path against Lithona's own files, then replaces the file there.
 */
#include "sample_export.h"

#include <SDL3/SDL.h>

#include "file_replacement.h"
#include "own_files.h"
#include "sample_file.h"

namespace lithona {

bool ExportSampleFile(const std::string& path, const SampleMap& samples) {
  if (const std::string own = LithonasOwnFile(path); !own.empty())
    return SDL_SetError("it is %s; pick another name", own.c_str());
  // Filled by a successful replacement; an export has no later comparison to make with it.
  FileStamp written;
  return ReplaceFile(path, FormatSampleFile(samples), written);
}

}  // namespace lithona
