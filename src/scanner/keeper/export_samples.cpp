// Exports from the window and from the command line.
#include "export_samples.h"

#include <filesystem>

#include <SDL3/SDL.h>

#include "plural.h"
#include "sample_export.h"
#include "sample_merge.h"
#include "storage_location.h"
#include "stored_samples.h"

namespace lithona {

// Copies the matching samples into a map of their own for ExportSampleFile. When none match, the
// empty map is still passed on. The messages name the file without its folder.
std::string ExportSamples(const Database& database, const std::string& path, const std::string& material) {
  const std::string name = std::filesystem::path(path).filename().string();
  SampleMap chosen;
  for (const auto& [id, sample] : database.samples)
    if (material.empty() || sample.material == material) chosen.emplace(id, sample);
  if (!ExportSampleFile(path, chosen)) return name + ": not written (" + SDL_GetError() + ")";
  return Plural(chosen.size(), "sample", "samples") + " exported to " + name;
}

StoredExport ExportStoredSamples(const std::string& path) {
  StoredExport result;
  StoredSamples stored;
  // A failed read returns before ExportSampleFile is called, with `written` still false.
  if (!ReadStoredSamples(stored)) {
    result.message = "cannot write " + path + ": the sample file could not be read (" + SDL_GetError() + ")";
    return result;
  }
  if (!ExportSampleFile(path, stored.samples)) {
    result.message = "cannot write " + path + ": " + SDL_GetError();
    return result;
  }
  result.written = true;
  // Lines set aside don't make the export a failure: `written` is already true and the message
  // only tells what is missing. One such line reads "1 line of ... was left out (the sample file
  // keeps it)", two read "were" and "them".
  if (stored.setAside > 0)
    result.message = Plural(stored.samples.size(), "sample", "samples") + " exported to " + path + "; " +
                     Plural(stored.setAside, "line", "lines") + " of " + kSampleFileName +
                     " could not be read and " + (stored.setAside == 1 ? "was" : "were") +
                     " left out (the sample file keeps " + (stored.setAside == 1 ? "it" : "them") + ")";
  return result;
}

}  // namespace lithona
