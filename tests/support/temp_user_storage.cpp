/*
 * Gives a test its own user storage by creating a random folder and naming it in XDG_DATA_HOME
 * through SDL. The constructor remembers the old value before PointAt replaces it, and the
 * destructor puts it back before deleting the folder. File access goes through Dir(), which
 * depends on root_ alone, so it still refers to the temporary folder after PointAt has named
 * another place.
 */
#include "temp_user_storage.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <random>

#include <SDL3/SDL.h>

#include "storage_location.h"
#include "utf8_path.h"

namespace lithona::test {

namespace fs = std::filesystem;

// SDL keeps its own copy of the environment once it has read it, hence
// SDL_setenv_unsafe (which updates both) rather than setenv.
TempUserStorage::TempUserStorage() {
  // A name no other process has taken: create_directory is false for one
  // that exists, so two processes never share a folder.
  std::random_device seed;
  std::mt19937_64 random(seed());
  std::error_code error;
  const fs::path temporary = fs::temp_directory_path(error);
  // A name that is already a folder leaves error clear and root_ empty, so another is tried, up to
  // 100 times. A real error, such as a missing temporary directory, ends the loop at once.
  for (int tries = 0; !error && tries < 100 && root_.empty(); ++tries) {
    const fs::path candidate = temporary / ("lithona-storage-" + std::to_string(random() % 1000000000));
    if (fs::create_directory(candidate, error)) root_ = candidate;
  }
  if (root_.empty()) {
    std::fprintf(stderr, "lithona: no temporary user storage: %s\n", error.message().c_str());
    std::abort();
  }
  if (const char* previous = SDL_getenv("XDG_DATA_HOME")) previous_ = previous;
  PointAt(root_);
}

TempUserStorage::~TempUserStorage() {
  // An unset variable is kept apart from an empty one: without a previous value it is removed, not
  // set to "".
  if (previous_) {
    SDL_setenv_unsafe("XDG_DATA_HOME", previous_->c_str(), 1);
  } else {
    SDL_unsetenv_unsafe("XDG_DATA_HOME");
  }
  std::error_code ignored;
  fs::remove_all(root_, ignored);
}

void TempUserStorage::PointAt(const fs::path& dataHome) {
  SDL_setenv_unsafe("XDG_DATA_HOME", Utf8(dataHome).c_str(), 1);
}

fs::path TempUserStorage::Dir() const {
  return root_ / kStorageOrganization / kStorageApplication;
}

void TempUserStorage::Write(const std::string& name, const std::string& bytes) const {
  // An ofstream creates the file but not the folders above it.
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
  // With the error argument, a folder that cannot be opened gives an empty list instead of an
  // exception.
  for (const fs::directory_entry& entry : fs::directory_iterator(folder, error)) {
    const std::string name = Utf8(entry.path().filename());
    if (name.starts_with(stem) || (name.starts_with(".lithona-") && name.ends_with(".tmp")))
      names.push_back(name);
  }
  return names;
}

std::vector<std::string> TempUserStorage::TemporaryFiles() const {
  // The member hides the free function of the same name, so the call needs the namespace.
  return test::TemporaryFiles(Dir(), kTemporaryFileName);
}

}  // namespace lithona::test
