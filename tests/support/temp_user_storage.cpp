#include "temp_user_storage.h"

#include <stdlib.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>

#include <SDL3/SDL.h>

#include "storage_location.h"

namespace lithona::test {

namespace fs = std::filesystem;

// SDL keeps its own copy of the environment once it has read it, hence
// SDL_setenv_unsafe (which updates both) rather than setenv.
TempUserStorage::TempUserStorage() {
  std::string pattern = (fs::temp_directory_path() / "lithona-storage-XXXXXX").string();
  if (!mkdtemp(pattern.data())) {
    std::perror("lithona: no temporary user storage");
    std::abort();
  }
  root_ = pattern;
  if (const char* previous = SDL_getenv("XDG_DATA_HOME")) previous_ = previous;
  PointAt(root_);
}

TempUserStorage::~TempUserStorage() {
  if (previous_) {
    SDL_setenv_unsafe("XDG_DATA_HOME", previous_->c_str(), 1);
  } else {
    SDL_unsetenv_unsafe("XDG_DATA_HOME");
  }
  std::error_code ignored;
  fs::remove_all(root_, ignored);
}

void TempUserStorage::PointAt(const fs::path& dataHome) {
  SDL_setenv_unsafe("XDG_DATA_HOME", dataHome.c_str(), 1);
}

fs::path TempUserStorage::Dir() const {
  return root_ / kStorageOrganization / kStorageApplication;
}

void TempUserStorage::Write(const std::string& name, const std::string& bytes) const {
  fs::create_directories(Dir());
  std::ofstream(File(name), std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string TempUserStorage::Read(const std::string& name) const {
  std::ifstream in(File(name), std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<std::string> TemporaryFiles(const fs::path& folder, const std::string& stem) {
  std::vector<std::string> names;
  std::error_code error;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder, error)) {
    const std::string name = entry.path().filename().string();
    if (name.starts_with(stem) || (name.starts_with(".lithona-") && name.ends_with(".tmp")))
      names.push_back(name);
  }
  return names;
}

std::vector<std::string> TempUserStorage::TemporaryFiles() const {
  return test::TemporaryFiles(Dir(), kTemporaryFileName);
}

}  // namespace lithona::test
