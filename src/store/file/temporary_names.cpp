#include "temporary_names.h"

#include <cstdio>
#include <string>

#include "file_replacement.h"

namespace lithona {

namespace {

// What the temporary files of a target were named by earlier versions: the
// target's name with this added (and "-PID-N" after it), which made a name
// the system takes too long once it had them.
constexpr const char* kOldTemporarySuffix = ".tmp";
// How temporary files are named now (TemporaryFileName).
constexpr const char* kTemporaryPrefix = ".lithona-";
constexpr const char* kTemporaryEnd = ".tmp";

// FNV-1a: the same in every process and every version of the program, so a
// temporary file's name tells which target it was for to any later writer.
uint64_t NameHash(std::string_view name) {
  uint64_t hash = 0xcbf29ce484222325;
  for (const char c : name) {
    hash ^= static_cast<unsigned char>(c);
    hash *= 0x100000001b3;
  }
  return hash;
}

// What every temporary file of the target named `name` starts with.
std::string TemporaryPrefix(std::string_view name) {
  char prefix[32];
  std::snprintf(prefix, sizeof prefix, "%s%016llx-", kTemporaryPrefix,
                static_cast<unsigned long long>(NameHash(name)));
  return prefix;
}

}  // namespace

std::string TemporaryFileName(std::string_view targetName, uint32_t process, uint32_t number) {
  char rest[32];
  std::snprintf(rest, sizeof rest, "%08x%08x%s", static_cast<unsigned>(process),
                static_cast<unsigned>(number), kTemporaryEnd);
  return TemporaryPrefix(targetName) + rest;
}

bool IsTemporaryFileOf(std::string_view fileName, std::string_view targetName) {
  const std::string oldStem = std::string(targetName) + kOldTemporarySuffix;
  return fileName == oldStem ||
         (fileName.size() > oldStem.size() + 1 && fileName.starts_with(oldStem) &&
          fileName[oldStem.size()] == '-') ||
         (fileName.starts_with(TemporaryPrefix(targetName)) && fileName.ends_with(kTemporaryEnd));
}

}  // namespace lithona
