#pragma once

#include <string>
#include <string_view>

namespace lithona {

// A save holds the sample file's lock for a few milliseconds; one that waits
// longer than this is stuck, and the waiting window says so instead of
// freezing.
constexpr unsigned kSaveLockTimeoutMs = 2000;

// An exclusive lock on a file (created when missing) and on the folder that
// holds it, held while the object lives or until Unlock. Every window that
// writes the sample file takes it first, so two saves never interleave. The
// system drops the lock when its holder dies, so a killed window never blocks
// the others.
//
// A lock on a file that was removed from its path protects nothing: the next
// window creates a new file there and locks that one. So the lock counts only
// once the locked file is still the one at the path (else it is taken again),
// and the folder is locked first, which no removal of the lock file undoes:
// a holder whose lock file a cleaner removes still keeps every other window
// out. Where the file system cannot lock a folder (some network file
// systems), the lock file alone is the lock.
//
// The lock file also holds a short note that each holder may read and
// replace (the sample file's version, lock_note.h).
class FileLock {
 public:
  // Whether Lock takes the folder's lock as well. Every window does; the
  // lock file alone is what a file system without folder locks leaves, and
  // tests take it so on one that has them.
  enum class Folder { kLocked, kNotLocked };

  explicit FileLock(Folder folder = Folder::kLocked) : folder_(folder) {}
  ~FileLock() { Unlock(); }
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;

  // Waits up to `timeoutMs` for the lock on `path`. False, with the SDL error
  // set, when the file cannot be opened or is no regular file, or another
  // process keeps the lock that long (a stuck window must not freeze this
  // one). A lock file that is ours to read only (another user made it) is
  // locked all the same; its note then cannot be written.
  bool Lock(const std::string& path, unsigned timeoutMs);
  void Unlock();
  bool Locked() const { return fd_ >= 0; }

  // The note as the last holder left it; empty when there is none or it
  // cannot be read. Only while Locked.
  std::string ReadNote() const;
  // Replaces the note; false when the lock file may not be written.
  bool WriteNote(std::string_view note);

 private:
  Folder folder_;
  int fd_ = -1;
  int folderFd_ = -1;
  bool writable_ = false;
};

}  // namespace lithona
