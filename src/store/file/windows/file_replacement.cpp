#include "file_replacement.h"

#include <algorithm>
#include <cstdio>
#include <exception>

#include <SDL3/SDL.h>

#include "temporary_names.h"
#include "win32_files.h"

namespace lithona {

namespace {

using win32::IntToHandle;
using win32::OpenShared;
using win32::SystemError;

// How long a replacement waits for a program that has the target open
// without FILE_SHARE_DELETE (a virus scanner, an indexer) to let it go.
constexpr Uint64 kBusyTargetWaitMs = 500;

// Closes a handle on every way out of a function.
class Handle {
 public:
  explicit Handle(HANDLE handle) : handle_(handle) {}
  ~Handle() {
    if (valid()) CloseHandle(handle_);
  }
  Handle(const Handle&) = delete;
  Handle& operator=(const Handle&) = delete;
  HANDLE get() const { return handle_; }
  bool valid() const { return handle_ != INVALID_HANDLE_VALUE; }

 private:
  HANDLE handle_;
};

// Whether the file `target` may be written; false with the SDL error saying
// so when not. Read-only is the attribute, or a file this user may not
// write: Windows has no mode bits, and a user who made the file read-only
// meant it.
bool Writable(const std::string& target, DWORD attributes) {
  if (!(attributes & FILE_ATTRIBUTE_READONLY)) {
    const Handle probe(OpenShared(target, FILE_WRITE_DATA, OPEN_EXISTING));
    if (probe.valid() || GetLastError() != ERROR_ACCESS_DENIED) return true;
  }
  return SDL_SetError("%s is read-only; it was not replaced", target.c_str());
}

bool WriteAll(HANDLE file, std::string_view bytes) {
  while (!bytes.empty()) {
    const DWORD chunk = static_cast<DWORD>(std::min<size_t>(bytes.size(), 1u << 30));
    DWORD written = 0;
    if (!WriteFile(file, bytes.data(), chunk, &written, nullptr)) return false;
    bytes.remove_prefix(written);
  }
  return true;
}

// `name` in `folder`, which may end in its separator ("C:\\") or not.
std::string InFolder(const std::string& folder, const std::string& name) {
  return folder.ends_with('\\') || folder.ends_with('/') ? folder + name : folder + "\\" + name;
}

// A path for a temporary file of `target` that no other process uses now.
std::string TemporaryPath(const std::string& target) {
  static uint32_t counter = 0;
  return InFolder(
      win32::FolderOf(target),
      TemporaryFileName(win32::NameOf(target), static_cast<uint32_t>(GetCurrentProcessId()), ++counter));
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

// Looks at the file at `path` (links followed): false with the SDL error set
// when it cannot; `exists` false when nothing is there.
bool LookAt(const std::string& path, bool& exists, FileStamp& stamp, DWORD& attributes, const char*& kind) {
  const Handle file(OpenShared(path, FILE_READ_ATTRIBUTES, OPEN_EXISTING));
  exists = file.valid();
  if (!exists) {
    const DWORD error = GetLastError();
    return win32::IsMissing(error) || SystemError("Can't look at", path, error);
  }
  if (!win32::StampOfHandle(file.get(), stamp, &attributes)) return SystemError("Can't look at", path);
  kind = win32::KindOfHandle(file.get(), attributes);
  return true;
}

bool SetSize(HANDLE file, uint64_t size) {
  LARGE_INTEGER end;
  end.QuadPart = static_cast<LONGLONG>(size);
  return SetFilePointerEx(file, end, nullptr, FILE_BEGIN) && SetEndOfFile(file);
}

}  // namespace

std::string FolderOfPath(const std::string& path) {
  return win32::FolderOf(path);
}

std::string NameOfPath(const std::string& path) {
  return win32::NameOf(path);
}

bool StampFile(const std::string& path, FileStamp& stamp) {
  bool exists = false;
  DWORD attributes = 0;
  const char* kind = nullptr;
  if (!LookAt(path, exists, stamp, attributes, kind)) return false;
  if (!exists) stamp = FileStamp{};
  return true;
}

bool ReadFileWithStamp(const std::string& path, std::string& bytes, FileStamp& stamp) {
  bytes.clear();
  // Opening never blocks on Windows: named pipes live in their own
  // namespace, never in a folder.
  const Handle file(OpenShared(path, GENERIC_READ, OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN));
  if (!file.valid()) {
    const DWORD error = GetLastError();
    if (!win32::IsMissing(error)) return SystemError("Can't open", path, error);
    stamp = FileStamp{};
    return true;
  }
  FileStamp read;
  DWORD attributes = 0;
  if (!win32::StampOfHandle(file.get(), read, &attributes)) return SystemError("Can't look at", path);
  if (const char* kind = win32::KindOfHandle(file.get(), attributes))
    return SDL_SetError("%s is not a regular file (%s)", win32::NameOf(path).c_str(), kind);
  const auto tooLarge = [&](uint64_t size) {
    bytes.clear();
    return SDL_SetError("%s is too large for a sample file: %llu MiB, at most %llu MiB",
                        win32::NameOf(path).c_str(),
                        static_cast<unsigned long long>((size + (1 << 20) - 1) >> 20),
                        static_cast<unsigned long long>(kMaxReadBytes >> 20));
  };
  if (read.size > kMaxReadBytes) return tooLarge(read.size);
  // Read to the end, whatever the size said (up to the limit), a byte past
  // it to find the end without growing the string (as the POSIX reader
  // does).
  if (!Resize(bytes, static_cast<size_t>(read.size) + 1)) return false;
  size_t filled = 0;
  for (;;) {
    if (filled > kMaxReadBytes) return tooLarge(filled);
    if (filled == bytes.size() && !Resize(bytes, bytes.size() + 4096)) return false;
    const DWORD want = static_cast<DWORD>(std::min<size_t>(bytes.size() - filled, 1u << 30));
    DWORD got = 0;
    if (!ReadFile(file.get(), bytes.data() + filled, want, &got, nullptr)) {
      SystemError("Can't read", path);
      bytes.clear();
      return false;
    }
    if (got == 0) break;
    filled += got;
  }
  bytes.resize(filled);
  stamp = read;
  return true;
}

bool ResolveLinks(const std::string& path, std::string& target) {
  target = path;
  const std::wstring wide = win32::Wide(path);
  const DWORD attributes = GetFileAttributesW(wide.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) {
    const DWORD error = GetLastError();
    return win32::IsMissing(error) || SystemError("Can't look at", path, error);
  }
  if (!(attributes & FILE_ATTRIBUTE_REPARSE_POINT)) return true;
  // A link: the system follows it on opening and names where it ended. A
  // link to nothing yet is replaced as a file (links are rare on Windows).
  const Handle file(OpenShared(path, FILE_READ_ATTRIBUTES, OPEN_EXISTING));
  if (!file.valid()) {
    const DWORD error = GetLastError();
    return win32::IsMissing(error) || SystemError("Can't follow", path, error);
  }
  std::wstring final(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length = GetFinalPathNameByHandleW(file.get(), final.data(), static_cast<DWORD>(final.size()),
                                                   FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
    if (length == 0) return SystemError("Can't follow", path);
    if (length < final.size()) {
      final.resize(length);
      break;
    }
    final.resize(length);
  }
  // "\\?\C:\..." and "\\?\UNC\server\...": the plain forms are what users
  // and messages know.
  if (final.starts_with(L"\\\\?\\UNC\\"))
    final = L"\\\\" + final.substr(8);
  else if (final.starts_with(L"\\\\?\\"))
    final = final.substr(4);
  target = win32::Narrow(final);
  return true;
}

FileReplacement::~FileReplacement() {
  Discard();
}

void FileReplacement::Discard() {
  if (fd_ >= 0) CloseHandle(IntToHandle(fd_));
  fd_ = -1;
  if (!temporary_.empty()) DeleteFileW(win32::Wide(temporary_).c_str());
  temporary_.clear();
}

bool FileReplacement::Write(const std::string& path, std::string_view bytes) {
  Discard();
  if (!ResolveLinks(path, target_)) return false;
  FileStamp stamp;
  DWORD attributes = 0;
  const char* kind = nullptr;
  if (!LookAt(target_, targetExisted_, stamp, attributes, kind)) return false;
  if (targetExisted_ && kind)
    return SDL_SetError("%s is not a regular file (%s)", win32::NameOf(target_).c_str(), kind);
  if (targetExisted_ && !Writable(target_, attributes)) return false;

  // Errors name the target: the temporary file is no name the user knows.
  for (int tries = 0; fd_ < 0; ++tries) {
    temporary_ = TemporaryPath(target_);
    const std::wstring wide = win32::Wide(temporary_);
    HANDLE file = CreateFileW(wide.c_str(), GENERIC_WRITE, win32::kShareAll, nullptr, CREATE_NEW,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file != INVALID_HANDLE_VALUE) {
      fd_ = win32::HandleToInt(file);
      break;
    }
    const DWORD error = GetLastError();
    if (error != ERROR_FILE_EXISTS || tries == 100) {
      SystemError("Can't write", target_, error);
      temporary_.clear();
      return false;
    }
  }
  // FlushFileBuffers: the bytes are on the disk before the file takes the
  // target's place.
  if (!WriteAll(IntToHandle(fd_), bytes) || !FlushFileBuffers(IntToHandle(fd_))) {
    SystemError("Can't write", target_);
    Discard();
    return false;
  }
  return true;
}

bool FileReplacement::Commit(FileStamp& written) {
  if (fd_ < 0) return SDL_SetError("nothing was written to replace %s", target_.c_str());
  // The target as it is now: a file made read-only meanwhile is left.
  bool exists = false;
  FileStamp stamp;
  DWORD attributes = 0;
  const char* kind = nullptr;
  if (!LookAt(target_, exists, stamp, attributes, kind) || (exists && !Writable(target_, attributes))) {
    Discard();
    return false;
  }
  FileStamp temporary;
  const bool stamped = win32::StampOfHandle(IntToHandle(fd_), temporary);
  const bool closed = CloseHandle(IntToHandle(fd_));
  fd_ = -1;
  if (!stamped || !closed) {
    SystemError("Can't write", target_);
    Discard();
    return false;
  }
  // MOVEFILE_WRITE_THROUGH: returns once the rename is on the disk, as the
  // folder's fsync makes sure on POSIX. Another program may hold the target
  // open without letting it be replaced for a moment.
  const std::wstring from = win32::Wide(temporary_), to = win32::Wide(target_);
  const Uint64 start = SDL_GetTicks();
  while (!MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    const DWORD error = GetLastError();
    if ((error != ERROR_ACCESS_DENIED && error != ERROR_SHARING_VIOLATION) ||
        SDL_GetTicks() - start >= kBusyTargetWaitMs) {
      SystemError("Can't replace", target_, error);
      Discard();
      return false;
    }
    SDL_Delay(5);
  }
  temporary_.clear();
  // The file keeps its index when renamed; its time is asked again since a
  // file system may set it only when the last handle closes.
  if (!StampFile(target_, written) || written.inode != temporary.inode) written = temporary;
  return true;
}

bool ReplaceFile(const std::string& path, std::string_view bytes, FileStamp& written) {
  FileReplacement replacement;
  return replacement.Write(path, bytes) && replacement.Commit(written);
}

void RemoveStaleTemporaries(const std::string& target) {
  const std::string folder = win32::FolderOf(target);
  const std::string targetName = win32::NameOf(target);
  WIN32_FIND_DATAW found;
  HANDLE search = FindFirstFileW(win32::Wide(InFolder(folder, "*")).c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return;
  do {
    const std::string name = win32::Narrow(found.cFileName);
    if (IsTemporaryFileOf(name, targetName)) DeleteFileW(win32::Wide(InFolder(folder, name)).c_str());
  } while (FindNextFileW(search, &found));
  FindClose(search);
}

AppendOutcome AppendToFile(const std::string& path, const FileStamp& expected, std::string_view line,
                           FileStamp& written) {
  std::string target;
  // Whatever keeps the file from being looked at is left to the full save,
  // which says why.
  if (!ResolveLinks(path, target)) return AppendOutcome::kNotAppended;
  const Handle file(OpenShared(target, GENERIC_READ | GENERIC_WRITE, OPEN_EXISTING));
  if (!file.valid()) {
    if (GetLastError() != ERROR_ACCESS_DENIED) return AppendOutcome::kNotAppended;
    // A folder, or a file that may not be written: the attributes say which.
    const DWORD attributes = GetFileAttributesW(win32::Wide(target).c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY))
      return AppendOutcome::kNotAppended;
    SDL_SetError("%s is read-only; it was not replaced", target.c_str());
    return AppendOutcome::kFailed;
  }
  FileStamp before;
  DWORD attributes = 0;
  if (!win32::StampOfHandle(file.get(), before, &attributes) || win32::KindOfHandle(file.get(), attributes))
    return AppendOutcome::kNotAppended;
  if (!Writable(target, attributes)) return AppendOutcome::kFailed;
  // Not the version the caller knows.
  if (before != expected) return AppendOutcome::kNotAppended;
  // The last byte tells whether the file ends with a line break, read from
  // the very file the line goes to; a last line without one would become
  // another record once appended to.
  char last = '\n';
  OVERLAPPED at = {};
  DWORD got = 0;
  if (before.size > 0) {
    at.Offset = static_cast<DWORD>((before.size - 1) & 0xffffffff);
    at.OffsetHigh = static_cast<DWORD>((before.size - 1) >> 32);
    if (!ReadFile(file.get(), &last, 1, &got, &at) || got != 1) return AppendOutcome::kNotAppended;
  }
  if (last != '\n') return AppendOutcome::kNotAppended;

  at = {};
  at.Offset = static_cast<DWORD>(before.size & 0xffffffff);
  at.OffsetHigh = static_cast<DWORD>(before.size >> 32);
  DWORD put = 0;
  if (WriteFile(file.get(), line.data(), static_cast<DWORD>(line.size()), &put, &at) && put == line.size() &&
      FlushFileBuffers(file.get()) && win32::StampOfHandle(file.get(), written)) {
    return AppendOutcome::kAppended;
  }
  // A cut line would read as another record or a bad line, and the full
  // save must not go ahead over a file in an unknown state.
  if (!SetSize(file.get(), before.size)) {
    SystemError("Can't take back a partly written line in", target);
    return AppendOutcome::kFailed;
  }
  return AppendOutcome::kNotAppended;
}

bool CutBackInterruptedAppend(const std::string& path, const FileStamp& stamp, uint64_t size,
                              uint64_t length) {
  const Handle file(OpenShared(path, GENERIC_READ | GENERIC_WRITE, OPEN_EXISTING));
  FileStamp now;
  DWORD attributes = 0;
  if (!file.valid() || !win32::StampOfHandle(file.get(), now, &attributes) ||
      win32::KindOfHandle(file.get(), attributes))
    return false;
  if (now.device != stamp.device || now.inode != stamp.inode || now.size <= size || now.size >= size + length)
    return false;
  if (!SetSize(file.get(), size)) return false;
  SDL_Log("%s held part of a line that a killed window was appending; cut back", win32::NameOf(path).c_str());
  return true;
}

}  // namespace lithona
