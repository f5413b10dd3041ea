/*
 * Mounts a size-limited tmpfs for the lifetime of an object and keeps the reason when the mount
 * fails.
 */
#include "small_file_system.h"

#include <sys/mount.h>

#include <cerrno>
#include <cstring>

namespace lithona::test {

SmallFileSystem::SmallFileSystem(const std::filesystem::path& at) : at_(at) {
  std::filesystem::create_directories(at);
  mounted_ = mount("tmpfs", at.c_str(), "tmpfs", 0, "size=64k") == 0;
  if (!mounted_)
    why_ = std::string("cannot mount a tmpfs here (") + std::strerror(errno) + "); this test needs root";
}

SmallFileSystem::~SmallFileSystem() {
  // MNT_DETACH unmounts even while files there are still open.
  if (mounted_) umount2(at_.c_str(), MNT_DETACH);
}

}  // namespace lithona::test
