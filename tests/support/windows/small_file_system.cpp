/*
 * Mounts nothing on Windows: the constructor only keeps the path and a reason.
 */
#include "small_file_system.h"

namespace lithona::test {

SmallFileSystem::SmallFileSystem(const std::filesystem::path& at)
    : at_(at), why_("Windows mounts no small file system for a test") {}

SmallFileSystem::~SmallFileSystem() = default;

}  // namespace lithona::test
