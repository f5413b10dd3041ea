#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace lithona::test {

// Points SDL's user storage at a fresh temporary XDG_DATA_HOME while it lives
// and removes it with everything in it afterwards, so no test, benchmark or
// fuzzer reads or writes a real user's samples. The previous XDG_DATA_HOME
// comes back on destruction. When no temporary directory can be made the
// process stops: going on would put the user's own storage under test.
class TempUserStorage {
 public:
  TempUserStorage();
  ~TempUserStorage();
  TempUserStorage(const TempUserStorage&) = delete;
  TempUserStorage& operator=(const TempUserStorage&) = delete;

  // Lets XDG_DATA_HOME name another place (one that cannot hold a storage).
  void PointAt(const std::filesystem::path& dataHome);

  // The temporary XDG_DATA_HOME; free for other scratch files too.
  const std::filesystem::path& Root() const { return root_; }

  // Where SDL keeps the program's storage (storage_location.h) under Root().
  std::filesystem::path Dir() const;
  std::filesystem::path File(const std::string& name) const { return Dir() / name; }

  // Writes `bytes` as the file `name` of the storage, making Dir() if needed.
  void Write(const std::string& name, const std::string& bytes) const;
  // The bytes of the storage's file `name`; empty when it cannot be read.
  std::string Read(const std::string& name) const;
  bool Exists(const std::string& name) const { return std::filesystem::exists(File(name)); }
  // The names of the temporary files of saves in the storage
  // (TemporaryFiles).
  std::vector<std::string> TemporaryFiles() const;

 private:
  std::filesystem::path root_;
  std::optional<std::string> previous_;
};

// The names of the temporary files of saves in `folder`: those of today
// (TemporaryFileName, ".lithona-....tmp") and those that earlier versions
// named after the target, which start with `stem` (the target's name with
// ".tmp").
std::vector<std::string> TemporaryFiles(const std::filesystem::path& folder, const std::string& stem);

}  // namespace lithona::test
