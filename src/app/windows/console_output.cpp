#include "console_output.h"

#include <fcntl.h>
#include <io.h>

#include <cstdint>
#include <cstdio>

#include <SDL3/SDL_log.h>
#include <windows.h>

namespace lithona {

namespace {

// Whether the standard stream `which` goes somewhere: a file or a pipe the
// starting process redirected it to, or a console.
bool Connected(DWORD which) {
  const HANDLE stream = GetStdHandle(which);
  return stream != nullptr && stream != INVALID_HANDLE_VALUE && GetFileType(stream) != FILE_TYPE_UNKNOWN;
}

// Opens the console's output as the C run-time's descriptor `fd` and
// `stream`. The run-time marks a stream that had no handle at start as
// closed for good (its descriptor -2), and freopen refuses such a stream,
// so it is given its descriptor back here.
void JoinConsole(DWORD which, int fd, std::FILE* stream) {
  const HANDLE console = CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE,
                                     FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
  if (console == INVALID_HANDLE_VALUE) return;
  const int opened = _open_osfhandle(reinterpret_cast<intptr_t>(console), _O_TEXT);
  if (opened < 0) {
    CloseHandle(console);
    return;
  }
  if (_dup2(opened, fd) == 0) {
    SetStdHandle(which, reinterpret_cast<HANDLE>(_get_osfhandle(fd)));
    if (stream->_file < 0) stream->_file = fd;
    std::setvbuf(stream, nullptr, _IONBF, 0);
  }
  _close(opened);
}

// The prefixes SDL's own output gives a line of each priority: none below
// a warning.
const char* PriorityPrefix(SDL_LogPriority priority) {
  switch (priority) {
    case SDL_LOG_PRIORITY_WARN:
      return "WARNING: ";
    case SDL_LOG_PRIORITY_ERROR:
    case SDL_LOG_PRIORITY_CRITICAL:
      return "ERROR: ";
    default:
      return "";
  }
}

// SDL's own output on Windows writes a line to standard error only when it
// can attach to the parent's console: a program started by one with no
// console (a script's runner, a service, mintty) loses every line, even with
// its standard error redirected to a file, which the trace lines reach. Its
// lines go through the C run-time's stderr instead, as the trace lines do
// (std::cerr shares it), in their order; a debugger still sees them.
void SDLCALL WriteLogLine(void*, int, SDL_LogPriority priority, const char* message) {
  std::fprintf(stderr, "%s%s\n", PriorityPrefix(priority), message);
  if (IsDebuggerPresent()) {
    OutputDebugStringA(PriorityPrefix(priority));
    OutputDebugStringA(message);
    OutputDebugStringA("\n");
  }
}

}  // namespace

// A program of the Windows subsystem gets no console: started from one, its
// unredirected streams lead nowhere and what it writes is lost. Attaching
// to the parent's console (there is none when Explorer started it: then
// nothing changes) and opening the console's output for those streams
// brings them back; a stream already redirected keeps its file or pipe.
void ReachStartingConsole() {
  SDL_SetLogOutputFunction(WriteLogLine, nullptr);
  const bool outConnected = Connected(STD_OUTPUT_HANDLE);
  const bool errConnected = Connected(STD_ERROR_HANDLE);
  if (outConnected && errConnected) return;
  // Denied: the process has a console already (Wine gives a program its
  // parent's), only no streams on it.
  if (!AttachConsole(ATTACH_PARENT_PROCESS) && GetLastError() != ERROR_ACCESS_DENIED) return;
  if (!outConnected) JoinConsole(STD_OUTPUT_HANDLE, 1, stdout);
  if (!errConnected) JoinConsole(STD_ERROR_HANDLE, 2, stderr);
}

}  // namespace lithona
