#include "win32_files.h"

#include <cerrno>
#include <cstring>

#include <SDL3/SDL.h>

namespace lithona::win32 {

namespace {

// The errors a user meets most, as the C library names them, so that a
// message says the same on every system ("No such file or directory",
// "Permission denied", "No space left on device"); 0 for the rest, which
// keep the system's own words.
int ErrnoOf(DWORD error) {
  switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
      return ENOENT;
    case ERROR_ACCESS_DENIED:
      return EACCES;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
      return ENOSPC;
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS:
      return EEXIST;
    default:
      return 0;
  }
}

}  // namespace

std::wstring Wide(const std::string& utf8) {
  if (utf8.empty()) return {};
  const int length = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(),
                                         static_cast<int>(utf8.size()), nullptr, 0);
  if (length <= 0) return {};
  std::wstring wide(static_cast<size_t>(length), L'\0');
  MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), static_cast<int>(utf8.size()), wide.data(),
                      length);
  return wide;
}

std::string Narrow(const std::wstring& utf16) {
  if (utf16.empty()) return {};
  const int length = WideCharToMultiByte(CP_UTF8, 0, utf16.data(), static_cast<int>(utf16.size()), nullptr, 0,
                                         nullptr, nullptr);
  if (length <= 0) return {};
  std::string narrow(static_cast<size_t>(length), '\0');
  WideCharToMultiByte(CP_UTF8, 0, utf16.data(), static_cast<int>(utf16.size()), narrow.data(), length,
                      nullptr, nullptr);
  return narrow;
}

std::string FolderOf(const std::string& path) {
  const size_t separator = path.find_last_of("/\\");
  if (separator == std::string::npos) return ".";
  // "C:\" and "\" keep their separator: without it they name another place.
  if (separator == 0 || (separator == 2 && path[1] == ':')) return path.substr(0, separator + 1);
  return path.substr(0, separator);
}

std::string NameOf(const std::string& path) {
  const size_t separator = path.find_last_of("/\\");
  return separator == std::string::npos ? path : path.substr(separator + 1);
}

HANDLE OpenShared(const std::string& path, DWORD access, DWORD disposition, DWORD flags) {
  const std::wstring wide = Wide(path);
  if (wide.empty()) {
    SetLastError(ERROR_INVALID_NAME);
    return INVALID_HANDLE_VALUE;
  }
  // FILE_FLAG_BACKUP_SEMANTICS lets a folder open, so that it can be told
  // apart from a file that cannot be read.
  return CreateFileW(wide.c_str(), access, kShareAll, nullptr, disposition,
                     FILE_ATTRIBUTE_NORMAL | FILE_FLAG_BACKUP_SEMANTICS | flags, nullptr);
}

bool StampOfHandle(HANDLE file, FileStamp& stamp, DWORD* attributes) {
  BY_HANDLE_FILE_INFORMATION info;
  if (!GetFileInformationByHandle(file, &info)) return false;
  // FILETIME counts 100 ns steps since 1601; only equality matters here.
  const uint64_t ticks =
      (static_cast<uint64_t>(info.ftLastWriteTime.dwHighDateTime) << 32) | info.ftLastWriteTime.dwLowDateTime;
  stamp = {true,
           info.dwVolumeSerialNumber,
           (static_cast<uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow,
           (static_cast<uint64_t>(info.nFileSizeHigh) << 32) | info.nFileSizeLow,
           static_cast<int64_t>(ticks / 10000000),
           static_cast<int64_t>(ticks % 10000000 * 100)};
  if (attributes) *attributes = info.dwFileAttributes;
  return true;
}

const char* KindOfHandle(HANDLE file, DWORD attributes) {
  if (attributes & FILE_ATTRIBUTE_DIRECTORY) return "a directory";
  switch (GetFileType(file)) {
    case FILE_TYPE_DISK:
      return nullptr;
    case FILE_TYPE_PIPE:
      return "a named pipe";
    case FILE_TYPE_CHAR:
      return "a device";
    default:
      return "not a file";
  }
}

bool SystemError(const char* what, const std::string& path, DWORD error) {
  if (const int number = ErrnoOf(error))
    return SDL_SetError("%s %s: %s", what, path.c_str(), std::strerror(number));
  wchar_t* words = nullptr;
  const DWORD length = FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
      error, 0, reinterpret_cast<wchar_t*>(&words), 0, nullptr);
  std::string reason = length > 0 ? Narrow(std::wstring(words, length)) : "error " + std::to_string(error);
  if (words) LocalFree(words);
  // The system's sentences end in ".\r\n"; the SDL error is one clause.
  while (!reason.empty() &&
         (reason.back() == '\n' || reason.back() == '\r' || reason.back() == '.' || reason.back() == ' '))
    reason.pop_back();
  return SDL_SetError("%s %s: %s", what, path.c_str(), reason.c_str());
}

}  // namespace lithona::win32
