#pragma once

#include <filesystem>
#include <string>

namespace lithona::test {

// A 64 KiB file system mounted at `at` while it lives, for saves that run
// out of room: a tmpfs, which needs root. When none can be mounted,
// Mounted() is false and Why() says why.
class SmallFileSystem {
 public:
  explicit SmallFileSystem(const std::filesystem::path& at);
  ~SmallFileSystem();
  SmallFileSystem(const SmallFileSystem&) = delete;
  SmallFileSystem& operator=(const SmallFileSystem&) = delete;

  bool Mounted() const { return mounted_; }
  const std::string& Why() const { return why_; }

 private:
  std::filesystem::path at_;
  bool mounted_ = false;
  std::string why_;
};

}  // namespace lithona::test
