#include "file_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include <SDL3/SDL.h>

namespace lithona {

namespace {

// The longest note read back; notes are one short line.
constexpr size_t kMaxNote = 256;

std::string FolderOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

// Takes the flock on `fd`, trying every millisecond until `deadline` (SDL
// ticks). flock, not fcntl locks: those belong to the process and vanish
// when any descriptor of the file is closed; a flock belongs to this
// descriptor. Returns 0, or the errno that stopped it (EWOULDBLOCK for the
// deadline).
int WaitForFlock(int fd, Uint64 deadline) {
  while (flock(fd, LOCK_EX | LOCK_NB) != 0) {
    const int error = errno;
    if (error != EWOULDBLOCK && error != EINTR) return error;
    if (SDL_GetTicks() >= deadline) return EWOULDBLOCK;
    SDL_Delay(1);
  }
  return 0;
}

// Whether `fd` is still the file at `path`: a lock file removed (or replaced)
// after it was opened is not.
bool StillAtPath(int fd, const std::string& path) {
  struct stat held, there;
  return fstat(fd, &held) == 0 && stat(path.c_str(), &there) == 0 && held.st_dev == there.st_dev &&
         held.st_ino == there.st_ino;
}

}  // namespace

bool FileLock::Lock(const std::string& path, unsigned timeoutMs) {
  Unlock();
  const Uint64 deadline = SDL_GetTicks() + timeoutMs;
  const auto timedOut = [&] {
    Unlock();
    return SDL_SetError("another window kept %s locked for %u ms", path.c_str(), timeoutMs);
  };

  if (folder_ == Folder::kLocked)
    folderFd_ = open(FolderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folderFd_ >= 0) {
    const int error = WaitForFlock(folderFd_, deadline);
    if (error == EWOULDBLOCK) return timedOut();
    if (error != 0) {  // no folder locks on this file system: the file alone
      close(folderFd_);
      folderFd_ = -1;
    }
  }

  for (;;) {
    // O_NONBLOCK: a named pipe in the lock file's place must not hang the
    // window when it is opened for reading.
    constexpr int kFlags = O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
    int fd = open(path.c_str(), O_RDWR | O_CREAT | kFlags, 0666);
    writable_ = fd >= 0;
    // A lock file made by another user may be ours to read only; flock
    // works on any descriptor.
    if (fd < 0 && errno == EACCES) fd = open(path.c_str(), O_RDONLY | kFlags);
    if (fd < 0) {
      const int error = errno;
      Unlock();
      return SDL_SetError("Can't open %s: %s", path.c_str(), std::strerror(error));
    }
    struct stat info;
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
      close(fd);
      Unlock();
      return SDL_SetError("Can't lock %s: it is not a regular file", path.c_str());
    }
    const int error = WaitForFlock(fd, deadline);
    if (error == 0 && StillAtPath(fd, path)) {
      fd_ = fd;
      return true;
    }
    close(fd);
    if (error == EWOULDBLOCK) return timedOut();
    if (error != 0) {
      Unlock();
      return SDL_SetError("Can't lock %s: %s", path.c_str(), std::strerror(error));
    }
    // Removed or replaced between the open and the lock: the file now at the
    // path is the one the other windows lock.
    if (SDL_GetTicks() >= deadline) return timedOut();
  }
}

void FileLock::Unlock() {
  if (fd_ >= 0) {
    flock(fd_, LOCK_UN);
    close(fd_);
    fd_ = -1;
  }
  if (folderFd_ >= 0) {
    flock(folderFd_, LOCK_UN);
    close(folderFd_);
    folderFd_ = -1;
  }
}

std::string FileLock::ReadNote() const {
  if (fd_ < 0) return {};
  char buffer[kMaxNote];
  const ssize_t got = pread(fd_, buffer, sizeof buffer, 0);
  return got > 0 ? std::string(buffer, static_cast<size_t>(got)) : std::string();
}

bool FileLock::WriteNote(std::string_view note) {
  if (fd_ < 0 || !writable_) return false;
  return pwrite(fd_, note.data(), note.size(), 0) == static_cast<ssize_t>(note.size()) &&
         ftruncate(fd_, static_cast<off_t>(note.size())) == 0;
}

}  // namespace lithona
