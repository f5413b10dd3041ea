#pragma once

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

#include <SDL3/SDL.h>

namespace lithona::test {

// Points SDL's user storage at a fresh temporary XDG_DATA_HOME while it lives,
// so no test reads or writes a real user's samples. SDL keeps its own copy of
// the environment once it has read it, hence SDL_setenv_unsafe (which updates
// both) rather than setenv.
class TempUserStorage {
 public:
  TempUserStorage() {
    std::string pattern = (std::filesystem::temp_directory_path() / "lithona-store-XXXXXX").string();
    if (mkdtemp(pattern.data())) root_ = pattern;
    if (const char* previous = SDL_getenv("XDG_DATA_HOME")) previous_ = previous;
    PointAt(root_);
  }
  ~TempUserStorage() {
    if (previous_) {
      SDL_setenv_unsafe("XDG_DATA_HOME", previous_->c_str(), 1);
    } else {
      SDL_unsetenv_unsafe("XDG_DATA_HOME");
    }
    std::error_code ignored;
    std::filesystem::remove_all(root_, ignored);
  }
  TempUserStorage(const TempUserStorage&) = delete;
  TempUserStorage& operator=(const TempUserStorage&) = delete;

  // Lets XDG_DATA_HOME name another place (one that cannot hold a storage).
  void PointAt(const std::filesystem::path& dataHome) {
    SDL_setenv_unsafe("XDG_DATA_HOME", dataHome.c_str(), 1);
  }

  const std::filesystem::path& Root() const { return root_; }

  // Where SDL keeps the storage of organization "lithona", app "database".
  std::filesystem::path Dir() const { return root_ / "lithona" / "database"; }
  std::filesystem::path File(const std::string& name) const { return Dir() / name; }

  void Write(const std::string& name, const std::string& bytes) const {
    std::filesystem::create_directories(Dir());
    std::ofstream(File(name), std::ios::binary) << bytes;
  }
  std::string Read(const std::string& name) const {
    std::ifstream in(File(name), std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
  }
  bool Exists(const std::string& name) const { return std::filesystem::exists(File(name)); }

 private:
  std::filesystem::path root_;
  std::optional<std::string> previous_;
};

}  // namespace lithona::test
