#include "file_replacement.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include <SDL3/SDL.h>

namespace lithona {

namespace {

// As many links as the system itself follows before it gives up (ELOOP).
constexpr int kMaxLinks = 40;

// Sets the SDL error to "`what` `path`: <reason of errno>" and returns false.
bool SystemError(const char* what, const std::string& path) {
  const int error = errno;
  return SDL_SetError("%s %s: %s", what, path.c_str(), std::strerror(error));
}

std::string FolderOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

FileStamp StampOf(const struct stat& info) {
  return {true,
          static_cast<uint64_t>(info.st_dev),
          static_cast<uint64_t>(info.st_ino),
          static_cast<uint64_t>(info.st_size),
          static_cast<int64_t>(info.st_mtim.tv_sec),
          static_cast<int64_t>(info.st_mtim.tv_nsec)};
}

// Where `path` leads: the path itself, or the file its chain of symbolic
// links ends at, which need not exist yet (a link into a synced folder whose
// file was not made yet is kept a link too).
bool FollowLinks(const std::string& path, std::string& target) {
  target = path;
  for (int links = 0; links <= kMaxLinks; ++links) {
    struct stat info;
    if (lstat(target.c_str(), &info) != 0) {
      if (errno == ENOENT) return true;
      return SystemError("Can't look at", target);
    }
    if (!S_ISLNK(info.st_mode)) return true;
    std::string next(static_cast<size_t>(info.st_size > 0 ? info.st_size : 256) + 1, '\0');
    const ssize_t length = readlink(target.c_str(), next.data(), next.size());
    if (length < 0) return SystemError("Can't read the link", target);
    next.resize(static_cast<size_t>(length));
    target = next.front() == '/' ? next : FolderOf(target) + "/" + next;
  }
  errno = ELOOP;
  return SystemError("Can't follow", path);
}

// Whether the file `target` (described by `info`) may be written; false with
// the SDL error saying so when not. Read-only is what the mode says, also for
// root, whom the system lets write anyway: a user who took the write bits
// away meant it.
bool Writable(const std::string& target, const struct stat& info) {
  if ((info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) != 0 && access(target.c_str(), W_OK) == 0) return true;
  return SDL_SetError("%s is read-only; it was not replaced", target.c_str());
}

bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = write(fd, bytes.data(), bytes.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    bytes.remove_prefix(static_cast<size_t>(written));
  }
  return true;
}

// Makes a rename in `folder` survive a power cut. Some file systems cannot
// sync a folder (EINVAL); the rename has happened either way, so this only
// does its best.
void SyncFolder(const std::string& folder) {
  const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  fsync(fd);
  close(fd);
}

// Writes `bytes` to a new file at `temporary` with the permission bits
// `mode` (or, when `mode` is negative, those a new file gets under the
// umask), and makes them durable. On success `written` is its stamp.
bool WriteTemporary(const std::string& temporary, int mode, std::string_view bytes, FileStamp& written) {
  // A file left by a process that was killed while saving is stale: the
  // lock is ours now, so nobody else writes it.
  unlink(temporary.c_str());
  const int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode < 0 ? 0666 : 0600);
  if (fd < 0) return SystemError("Can't create", temporary);
  struct stat info;
  // fchmod is not bound by the umask, so a file of mode 640 stays 640.
  const bool done = (mode < 0 || fchmod(fd, static_cast<mode_t>(mode)) == 0) && WriteAll(fd, bytes) &&
                    fdatasync(fd) == 0 && fstat(fd, &info) == 0;
  if (!done) {
    SystemError("Can't write", temporary);
    close(fd);
    unlink(temporary.c_str());
    return false;
  }
  if (close(fd) != 0) {
    SystemError("Can't write", temporary);
    unlink(temporary.c_str());
    return false;
  }
  written = StampOf(info);
  return true;
}

}  // namespace

bool StampFile(const std::string& path, FileStamp& stamp) {
  struct stat info;
  if (stat(path.c_str(), &info) != 0) {
    if (errno != ENOENT) return SystemError("Can't look at", path);
    stamp = FileStamp{};
    return true;
  }
  stamp = StampOf(info);
  return true;
}

bool ReadFileWithStamp(const std::string& path, std::string& bytes, FileStamp& stamp) {
  bytes.clear();
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    if (errno != ENOENT) return SystemError("Can't open", path);
    stamp = FileStamp{};
    return true;
  }
  struct stat info;
  if (fstat(fd, &info) != 0) {
    SystemError("Can't look at", path);
    close(fd);
    return false;
  }
  if (!S_ISREG(info.st_mode)) {
    close(fd);
    return SDL_SetError("%s is not a regular file", path.c_str());
  }
  // Read to the end, whatever the size said: a file that grows meanwhile is
  // read whole all the same. The byte past the size takes the read that finds
  // the end, which would otherwise grow the string: with a large file that
  // copied the whole text into fresh memory, a page fault every 4 KiB.
  bytes.resize(static_cast<size_t>(info.st_size) + 1);
  size_t filled = 0;
  for (;;) {
    if (filled == bytes.size()) bytes.resize(bytes.size() + 4096);
    const ssize_t got = read(fd, bytes.data() + filled, bytes.size() - filled);
    if (got < 0) {
      if (errno == EINTR) continue;
      SystemError("Can't read", path);
      close(fd);
      bytes.clear();
      return false;
    }
    if (got == 0) break;
    filled += static_cast<size_t>(got);
  }
  bytes.resize(filled);
  close(fd);
  stamp = StampOf(info);
  return true;
}

bool ReplaceFile(const std::string& path, const char* temporaryName, std::string_view bytes,
                 FileStamp& written) {
  std::string target;
  if (!FollowLinks(path, target)) return false;

  int mode = -1;
  struct stat info;
  if (stat(target.c_str(), &info) == 0) {
    if (!Writable(target, info)) return false;
    mode = static_cast<int>(info.st_mode & 07777);
  } else if (errno != ENOENT) {
    return SystemError("Can't look at", target);
  }

  const std::string folder = FolderOf(target);
  const std::string temporary = folder + "/" + temporaryName;
  if (!WriteTemporary(temporary, mode, bytes, written)) return false;
  if (rename(temporary.c_str(), target.c_str()) != 0) {
    SystemError("Can't replace", target);
    unlink(temporary.c_str());
    return false;
  }
  SyncFolder(folder);
  return true;
}

AppendOutcome AppendToFile(const std::string& path, const FileStamp& expected, std::string_view line,
                           FileStamp& written) {
  std::string target;
  struct stat info;
  // Whatever keeps the file from being looked at is left to the full save,
  // which says why.
  if (!FollowLinks(path, target) || stat(target.c_str(), &info) != 0) return AppendOutcome::kNotAppended;
  if (!Writable(target, info)) return AppendOutcome::kFailed;
  // Read and write: the last byte tells whether the file ends with a line
  // break, and it is read from the very file the line goes to.
  const int fd = open(target.c_str(), O_RDWR | O_APPEND | O_CLOEXEC);
  if (fd < 0) return AppendOutcome::kNotAppended;
  AppendOutcome outcome = AppendOutcome::kNotAppended;
  char last = '\n';
  if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || StampOf(info) != expected) {
    // Not the version the caller knows (or not a file at all).
  } else if (info.st_size > 0 && pread(fd, &last, 1, info.st_size - 1) != 1) {
    // An end that cannot be read is no known end.
  } else if (last != '\n') {
    // The last line has no line break: appended to, it would become another
    // record. A full save puts every record on a line of its own.
  } else {
    const ssize_t put = write(fd, line.data(), line.size());
    struct stat after;
    if (put == static_cast<ssize_t>(line.size()) && fdatasync(fd) == 0 && fstat(fd, &after) == 0) {
      written = StampOf(after);
      outcome = AppendOutcome::kAppended;
    } else if (ftruncate(fd, info.st_size) != 0) {
      // A cut line would read as another record or a bad line, and the full
      // save must not go ahead over a file in an unknown state.
      SystemError("Can't take back a partly written line in", target);
      outcome = AppendOutcome::kFailed;
    }
  }
  // Once fdatasync returned, the line is on the disk; an error of close
  // cannot take that back.
  close(fd);
  return outcome;
}

}  // namespace lithona
