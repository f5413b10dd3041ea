// Starts a program the way Windows starts a program of the Windows subsystem
// from a console: with no standard handles of its own (Wine hands such a
// program its parent's console handles, Windows does not), so that
// console_test.sh sees whether the program finds the console by itself.
//
//   console_launcher PROGRAM.exe
//
// Exits with the program's exit status, or 100 when it cannot start it.
#include <string>

#include <windows.h>

int wmain(int argc, wchar_t** argv) {
  if (argc != 2) return 100;
  std::wstring command = L"\"" + std::wstring(argv[1]) + L"\"";
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;  // each of them null
  PROCESS_INFORMATION process{};
  if (!CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                      &process))
    return 100;
  WaitForSingleObject(process.hProcess, INFINITE);
  DWORD status = 100;
  GetExitCodeProcess(process.hProcess, &status);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  return static_cast<int>(status);
}
