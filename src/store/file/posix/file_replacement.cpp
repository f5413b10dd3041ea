#include "file_replacement.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>

#include <SDL3/SDL.h>

#include "temporary_names.h"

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

std::string NameOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

FileStamp StampOf(const struct stat& info) {
  return {true,
          static_cast<uint64_t>(info.st_dev),
          static_cast<uint64_t>(info.st_ino),
          static_cast<uint64_t>(info.st_size),
          static_cast<int64_t>(info.st_mtim.tv_sec),
          static_cast<int64_t>(info.st_mtim.tv_nsec)};
}

// What a file that is no regular file is, in the words of the refusal.
const char* KindOf(mode_t mode) {
  if (S_ISFIFO(mode)) return "a named pipe";
  if (S_ISDIR(mode)) return "a directory";
  if (S_ISSOCK(mode)) return "a socket";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
  return "not a file";
}

// Whether the file `target` (described by `info`) may be written; false with
// the SDL error saying so when not. Read-only is what the mode says, also for
// root, whom the system lets write anyway: a user who took the write bits
// away meant it.
bool Writable(const std::string& target, const struct stat& info) {
  if ((info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) != 0 && access(target.c_str(), W_OK) == 0) return true;
  return SDL_SetError("%s is read-only; it was not replaced", target.c_str());
}

// Gives `bytes` the size `size`; false with the SDL error set, `bytes`
// emptied, when the memory cannot hold it.
bool Resize(std::string& bytes, size_t size) {
  try {
    bytes.resize(size);
    return true;
  } catch (const std::exception&) {  // std::bad_alloc, std::length_error
    bytes.clear();
    bytes.shrink_to_fit();
    return SDL_OutOfMemory();
  }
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

// Bytes written between two starts of the device's write-back.
constexpr size_t kWriteBackPiece = 256 * 1024;

// Writes `bytes` at the start of the new file `fd` in pieces, and on Linux
// starts the device's write-back of each piece as soon as it is in the page
// cache: the disk then writes while the rest is still being copied, and the
// fdatasync after waits for the last pieces rather than for the whole 4 MB
// of a large store. Starting write-back is only a hint; the fdatasync is
// what makes the bytes durable.
bool WriteStartingWriteBack(int fd, std::string_view bytes) {
  off_t offset = 0;
  while (!bytes.empty()) {
    const std::string_view piece = bytes.substr(0, kWriteBackPiece);
    if (!WriteAll(fd, piece)) return false;
#if defined(__linux__)
    sync_file_range(fd, offset, static_cast<off_t>(piece.size()), SYNC_FILE_RANGE_WRITE);
#endif
    offset += static_cast<off_t>(piece.size());
    bytes.remove_prefix(piece.size());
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

// A path for a temporary file of `target` that no other process uses now.
std::string TemporaryPath(const std::string& target) {
  static uint32_t counter = 0;
  return FolderOf(target) + "/" +
         TemporaryFileName(NameOf(target), static_cast<uint32_t>(getpid()), ++counter);
}

}  // namespace

std::string FolderOfPath(const std::string& path) {
  return FolderOf(path);
}

std::string NameOfPath(const std::string& path) {
  return NameOf(path);
}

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
  // O_NONBLOCK: opening a named pipe for reading would wait for a writer, and
  // reading one for data; on a regular file it changes nothing.
  const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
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
    return SDL_SetError("%s is not a regular file (%s)", NameOf(path).c_str(), KindOf(info.st_mode));
  }
  const auto tooLarge = [&](uint64_t size) {
    close(fd);
    bytes.clear();
    return SDL_SetError("%s is too large for a sample file: %llu MiB, at most %llu MiB", NameOf(path).c_str(),
                        static_cast<unsigned long long>((size + (1 << 20) - 1) >> 20),
                        static_cast<unsigned long long>(kMaxReadBytes >> 20));
  };
  if (static_cast<uint64_t>(info.st_size) > kMaxReadBytes)
    return tooLarge(static_cast<uint64_t>(info.st_size));
  // Read to the end, whatever the size said: a file that grows meanwhile is
  // read whole all the same (up to the limit). The byte past the size takes
  // the read that finds the end, which would otherwise grow the string: with
  // a large file that copied the whole text into fresh memory, a page fault
  // every 4 KiB.
  if (!Resize(bytes, static_cast<size_t>(info.st_size) + 1)) {
    close(fd);
    return false;
  }
  size_t filled = 0;
  for (;;) {
    if (filled > kMaxReadBytes) return tooLarge(filled);
    if (filled == bytes.size() && !Resize(bytes, bytes.size() + 4096)) {
      close(fd);
      return false;
    }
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

bool ResolveLinks(const std::string& path, std::string& target) {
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

FileReplacement::~FileReplacement() {
  Discard();
}

void FileReplacement::Discard() {
  if (fd_ >= 0) close(fd_);
  fd_ = -1;
  if (!temporary_.empty()) unlink(temporary_.c_str());
  temporary_.clear();
}

bool FileReplacement::Write(const std::string& path, std::string_view bytes) {
  Discard();
  if (!ResolveLinks(path, target_)) return false;
  struct stat info;
  targetExisted_ = stat(target_.c_str(), &info) == 0;
  if (targetExisted_ && !S_ISREG(info.st_mode))
    return SDL_SetError("%s is not a regular file (%s)", NameOf(target_).c_str(), KindOf(info.st_mode));
  if (targetExisted_ && !Writable(target_, info)) return false;
  if (!targetExisted_ && errno != ENOENT) return SystemError("Can't look at", target_);

  // A file of mode 600 must not show its samples through a temporary file
  // that others may read, so the bits of an existing file are given at
  // Commit; a new file gets what the umask leaves of 666.
  // Errors name the target: the temporary file is no name the user knows.
  for (int tries = 0; fd_ < 0; ++tries) {
    temporary_ = TemporaryPath(target_);
    fd_ = open(temporary_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, targetExisted_ ? 0600 : 0666);
    if (fd_ < 0 && (errno != EEXIST || tries == 100)) {
      SystemError("Can't write", target_);
      temporary_.clear();
      return false;
    }
  }
  if (!WriteStartingWriteBack(fd_, bytes) || fdatasync(fd_) != 0) {
    SystemError("Can't write", target_);
    Discard();
    return false;
  }
  return true;
}

bool FileReplacement::Commit(FileStamp& written) {
  if (fd_ < 0) return SDL_SetError("nothing was written to replace %s", target_.c_str());
  // The target as it is now: a chmod made while the bytes were written is
  // what the user wants kept, and a file made read-only meanwhile is left.
  struct stat info;
  if (stat(target_.c_str(), &info) == 0) {
    // fchmod is not bound by the umask, so a file of mode 640 stays 640.
    if (!Writable(target_, info)) {
      Discard();
      return false;
    }
    if (fchmod(fd_, info.st_mode & 07777) != 0) {
      SystemError("Can't write", target_);
      Discard();
      return false;
    }
  } else if (errno != ENOENT) {
    SystemError("Can't look at", target_);
    Discard();
    return false;
  }
  struct stat after;
  if (fstat(fd_, &after) != 0 || close(fd_) != 0) {
    fd_ = -1;
    SystemError("Can't write", target_);
    Discard();
    return false;
  }
  fd_ = -1;
  if (rename(temporary_.c_str(), target_.c_str()) != 0) {
    SystemError("Can't replace", target_);
    Discard();
    return false;
  }
  temporary_.clear();
  SyncFolder(FolderOf(target_));
  written = StampOf(after);
  return true;
}

bool ReplaceFile(const std::string& path, std::string_view bytes, FileStamp& written) {
  FileReplacement replacement;
  return replacement.Write(path, bytes) && replacement.Commit(written);
}

void RemoveStaleTemporaries(const std::string& target) {
  const std::string folder = FolderOf(target);
  const std::string targetName = NameOf(target);
  DIR* dir = opendir(folder.c_str());
  if (!dir) return;
  while (const dirent* entry = readdir(dir)) {
    if (IsTemporaryFileOf(entry->d_name, targetName)) unlinkat(dirfd(dir), entry->d_name, 0);
  }
  closedir(dir);
}

AppendOutcome AppendToFile(const std::string& path, const FileStamp& expected, std::string_view line,
                           FileStamp& written) {
  std::string target;
  struct stat info;
  // Whatever keeps the file from being looked at is left to the full save,
  // which says why.
  if (!ResolveLinks(path, target) || stat(target.c_str(), &info) != 0) return AppendOutcome::kNotAppended;
  if (!S_ISREG(info.st_mode)) return AppendOutcome::kNotAppended;
  if (!Writable(target, info)) return AppendOutcome::kFailed;
  // Read and write: the last byte tells whether the file ends with a line
  // break, and it is read from the very file the line goes to.
  const int fd = open(target.c_str(), O_RDWR | O_APPEND | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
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

bool CutBackInterruptedAppend(const std::string& path, const FileStamp& stamp, uint64_t size,
                              uint64_t length) {
  struct stat info;
  if (stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return false;
  const uint64_t now = static_cast<uint64_t>(info.st_size);
  if (static_cast<uint64_t>(info.st_dev) != stamp.device ||
      static_cast<uint64_t>(info.st_ino) != stamp.inode || now <= size || now >= size + length)
    return false;
  if (truncate(path.c_str(), static_cast<off_t>(size)) != 0) return false;
  SDL_Log("%s held part of a line that a killed window was appending; cut back", NameOf(path).c_str());
  return true;
}

}  // namespace lithona
