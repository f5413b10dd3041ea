#include "file_lock.h"

#include <SDL3/SDL.h>

#include "win32_files.h"

namespace lithona {

namespace {

using win32::IntToHandle;

// The longest note read back; notes are one short line.
constexpr DWORD kMaxNote = 256;

// The lock is one byte far past the note: a byte-range lock on Windows
// blocks reads and writes of its range by every other handle, and the note
// must stay readable through any handle.
constexpr DWORD kLockOffsetHigh = 0x7fffffff;

OVERLAPPED At(DWORD offsetLow, DWORD offsetHigh = 0) {
  OVERLAPPED at = {};
  at.Offset = offsetLow;
  at.OffsetHigh = offsetHigh;
  return at;
}

// Takes the lock on `file`, trying every millisecond until `deadline` (SDL
// ticks). Windows drops it when the handle is closed, also by the death of
// its process. Returns 0, or the error that stopped it (ERROR_LOCK_VIOLATION
// for the deadline).
DWORD WaitForLock(HANDLE file, Uint64 deadline) {
  for (;;) {
    OVERLAPPED at = At(0, kLockOffsetHigh);
    if (LockFileEx(file, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &at)) return 0;
    const DWORD error = GetLastError();
    if (error != ERROR_LOCK_VIOLATION && error != ERROR_IO_PENDING) return error;
    if (SDL_GetTicks() >= deadline) return ERROR_LOCK_VIOLATION;
    SDL_Delay(1);
  }
}

// Opens the lock file, made when missing. No FILE_SHARE_DELETE, unlike every
// other file of the layer: while any window has it open, no one can remove
// or replace it, which a folder lock ensures on POSIX (Windows cannot lock a
// folder).
HANDLE OpenLockFile(const std::wstring& path, DWORD access) {
  return CreateFileW(path.c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_ALWAYS,
                     FILE_ATTRIBUTE_NORMAL, nullptr);
}

}  // namespace

bool FileLock::Lock(const std::string& path, unsigned timeoutMs) {
  Unlock();
  const Uint64 deadline = SDL_GetTicks() + timeoutMs;
  const std::wstring wide = win32::Wide(path);
  HANDLE file = INVALID_HANDLE_VALUE;
  for (;;) {
    file = OpenLockFile(wide, GENERIC_READ | GENERIC_WRITE);
    writable_ = file != INVALID_HANDLE_VALUE;
    // A lock file that is ours to read only (read-only, or another user's)
    // is locked all the same; LockFileEx takes a handle opened for reading.
    if (file == INVALID_HANDLE_VALUE && GetLastError() == ERROR_ACCESS_DENIED)
      file = OpenLockFile(wide, GENERIC_READ);
    // Someone who opened it to remove it has it for a moment.
    if (file != INVALID_HANDLE_VALUE || GetLastError() != ERROR_SHARING_VIOLATION ||
        SDL_GetTicks() >= deadline)
      break;
    SDL_Delay(1);
  }
  if (file == INVALID_HANDLE_VALUE) return win32::SystemError("Can't open", path);
  FileStamp stamp;
  DWORD attributes = 0;
  if (!win32::StampOfHandle(file, stamp, &attributes) || win32::KindOfHandle(file, attributes)) {
    CloseHandle(file);
    return SDL_SetError("Can't lock %s: it is not a regular file", path.c_str());
  }
  const DWORD error = WaitForLock(file, deadline);
  if (error != 0) {
    CloseHandle(file);
    if (error == ERROR_LOCK_VIOLATION)
      return SDL_SetError("another window kept %s locked for %u ms", path.c_str(), timeoutMs);
    return win32::SystemError("Can't lock", path, error);
  }
  fd_ = win32::HandleToInt(file);
  return true;
}

void FileLock::Unlock() {
  if (fd_ < 0) return;
  HANDLE file = IntToHandle(fd_);
  OVERLAPPED at = At(0, kLockOffsetHigh);
  UnlockFileEx(file, 0, 1, 0, &at);
  CloseHandle(file);
  fd_ = -1;
}

std::string FileLock::ReadNote() const {
  if (fd_ < 0) return {};
  char buffer[kMaxNote];
  OVERLAPPED at = At(0);
  DWORD got = 0;
  if (!ReadFile(IntToHandle(fd_), buffer, sizeof buffer, &got, &at)) return {};
  return std::string(buffer, got);
}

bool FileLock::WriteNote(std::string_view note) {
  if (fd_ < 0 || !writable_) return false;
  HANDLE file = IntToHandle(fd_);
  OVERLAPPED at = At(0);
  DWORD put = 0;
  LARGE_INTEGER end;
  end.QuadPart = static_cast<LONGLONG>(note.size());
  return WriteFile(file, note.data(), static_cast<DWORD>(note.size()), &put, &at) && put == note.size() &&
         SetFilePointerEx(file, end, nullptr, FILE_BEGIN) && SetEndOfFile(file);
}

}  // namespace lithona
