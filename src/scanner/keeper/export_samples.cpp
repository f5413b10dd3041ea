// Exports from the window and from the command line.
#include "export_samples.h"

#include <filesystem>
#include <optional>
#include <system_error>

#include <SDL3/SDL.h>

#include "plural.h"
#include "sample_export.h"
#include "sample_import.h"
#include "sample_merge.h"
#include "storage_location.h"
#include "user_storage.h"

namespace lithona {

std::string ExportSamples(const Database& database, const std::string& path, const std::string& material) {
  const std::string name = std::filesystem::path(path).filename().string();
  SampleMap chosen;
  for (const auto& [id, sample] : database.samples)
    if (material.empty() || sample.material == material) chosen.emplace(id, sample);
  if (!ExportSampleFile(path, chosen)) return name + ": not written (" + SDL_GetError() + ")";
  return Plural(chosen.size(), "sample", "samples") + " exported to " + name;
}

std::optional<std::string> ExportStoredSamples(const std::string& path) {
  const std::string stored = UserStoragePath(kSampleFileName);
  if (stored.empty()) return std::string("cannot find the sample file: ") + SDL_GetError();
  SampleMap samples;
  // No sample file yet is no sample; one that is there must be read, as a
  // window reads it (a named pipe is refused, not waited on).
  std::error_code missing;
  if (std::filesystem::exists(stored, missing)) {
    std::string text;
    if (!ReadSampleFileText(stored, text)) return "cannot read " + stored + ": " + SDL_GetError();
    samples = SamplesOfFile(text);
  }
  if (!ExportSampleFile(path, samples)) return "cannot write " + path + ": " + SDL_GetError();
  return std::nullopt;
}

}  // namespace lithona
