#pragma once

// What the Windows implementations of the file layer share: paths in UTF-8
// turned into the UTF-16 the W functions take, handles kept in the int the
// contract's classes hold, stamps from a handle, and errors in words.

#include <cstdint>
#include <string>

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
// windows.h names ReplaceFileA or ReplaceFileW so; the file layer's own
// ReplaceFile (file_replacement.h) keeps its name.
#undef ReplaceFile

#include "file_replacement.h"

namespace lithona::win32 {

// Every file of the layer is opened so that other windows may read, write,
// rename and replace it while it is open, as on POSIX: without
// FILE_SHARE_DELETE another window's MoveFileExW over the sample file fails
// while this one reads it.
constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

// The UTF-16 form of a UTF-8 path; the narrow functions would read it in the
// ANSI code page. Empty for bytes that are no UTF-8 (no file has that name).
std::wstring Wide(const std::string& utf8);
// The UTF-8 form of a UTF-16 path.
std::string Narrow(const std::wstring& utf16);

// The folder part of `path` ("." without one); both separators count.
std::string FolderOf(const std::string& path);
// The name after the last separator.
std::string NameOf(const std::string& path);

// The contract's classes keep a descriptor in an int. A kernel handle has
// only 32 significant bits (Windows keeps them so for 32-bit processes), so
// it fits: HandleToLong and LongToHandle, and INVALID_HANDLE_VALUE is -1.
inline int HandleToInt(HANDLE handle) {
  return static_cast<int>(HandleToLong(handle));
}
inline HANDLE IntToHandle(int value) {
  return LongToHandle(static_cast<long>(value));
}

// Opens `path` with `access`, shared with every other opener, following
// links; folders open too (for a look at what they are).
HANDLE OpenShared(const std::string& path, DWORD access, DWORD disposition, DWORD flags = 0);

// Whether `error` means there is nothing at the path.
inline bool IsMissing(DWORD error) {
  return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
}

// The stamp of the open file: volume serial number and file index for
// device and inode, size, last write time. False when it cannot be asked.
bool StampOfHandle(HANDLE file, FileStamp& stamp, DWORD* attributes = nullptr);

// What a handle that is no regular file is, in the words of the refusal, or
// null when it is one.
const char* KindOfHandle(HANDLE file, DWORD attributes);

// Sets the SDL error to "`what` `path`: <the system's words for `error`>"
// and returns false.
bool SystemError(const char* what, const std::string& path, DWORD error = GetLastError());

}  // namespace lithona::win32
