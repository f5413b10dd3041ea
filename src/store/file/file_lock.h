#pragma once

#include <string>

namespace lithona {

// A save holds the sample file's lock for a few milliseconds; one that waits
// longer than this is stuck, and the waiting window says so instead of
// freezing.
constexpr unsigned kSaveLockTimeoutMs = 2000;

// An exclusive lock on a file (created when missing), held while the object
// lives or until Unlock. Every window that saves the sample file takes it
// first, so two saves never interleave. The system drops the lock when its
// holder dies, so a killed window never blocks the others.
class FileLock {
 public:
  FileLock() = default;
  ~FileLock() { Unlock(); }
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;

  // Waits up to `timeoutMs` for the lock on `path`. False, with the SDL error
  // set, when the file cannot be opened or another process keeps the lock
  // that long (a stuck window must not freeze this one).
  bool Lock(const std::string& path, unsigned timeoutMs);
  void Unlock();
  bool Locked() const { return fd_ >= 0; }

 private:
  int fd_ = -1;
};

}  // namespace lithona
