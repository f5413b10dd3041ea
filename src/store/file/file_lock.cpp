#include "file_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include <SDL3/SDL.h>

namespace lithona {

bool FileLock::Lock(const std::string& path, unsigned timeoutMs) {
  Unlock();
  int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
  // A lock file made by another user may be ours to read only; flock works
  // on any descriptor.
  if (fd < 0 && errno == EACCES) fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return SDL_SetError("Can't open %s: %s", path.c_str(), std::strerror(errno));
  const Uint64 start = SDL_GetTicks();
  // flock, not fcntl locks: those belong to the process and vanish when any
  // descriptor of the file is closed; a flock belongs to this descriptor.
  while (flock(fd, LOCK_EX | LOCK_NB) != 0) {
    const int error = errno;
    if ((error != EWOULDBLOCK && error != EINTR) || SDL_GetTicks() - start >= timeoutMs) {
      close(fd);
      if (error == EWOULDBLOCK)
        return SDL_SetError("another window kept %s locked for %u ms", path.c_str(), timeoutMs);
      return SDL_SetError("Can't lock %s: %s", path.c_str(), std::strerror(error));
    }
    SDL_Delay(1);
  }
  fd_ = fd;
  return true;
}

void FileLock::Unlock() {
  if (fd_ < 0) return;
  flock(fd_, LOCK_UN);
  close(fd_);
  fd_ = -1;
}

}  // namespace lithona
