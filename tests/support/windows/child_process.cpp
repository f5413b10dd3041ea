/*
 * Runs a child program for tests on Windows, with its standard output on a pipe. StartChild builds
 * the command line and environment in UTF-16, then keeps the process handle and the pipe's read
 * end as integers in the ChildProcess. ReadSome and ReadOutput take bytes from that pipe, and Kill
 * ends the process. ReadOutput and Kill close the handle they use and set it to -1, so each is
 * called once per child.
 */
#include "child_process.h"

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <cwctype>

namespace lithona::test {

namespace {

std::wstring Wide(const std::string& utf8) {
  // MultiByteToWideChar fails on a length of 0, so empty text returns early.
  if (utf8.empty()) return {};
  const int length = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
  std::wstring wide(static_cast<size_t>(length), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), wide.data(), length);
  return wide;
}

// One argument as the C run-time's parser splits a command line: quoted,
// with the backslashes before a quote doubled.
void AppendQuoted(std::wstring& line, const std::wstring& arg) {
  line += L'"';
  size_t backslashes = 0;
  for (const wchar_t c : arg) {
    if (c == L'\\') {
      ++backslashes;
      continue;
    }
    // Backslashes are special only before a quote: one before a quote becomes 2 * 1 + 1 = 3, while
    // one before a letter stays one.
    line.append(c == L'"' ? backslashes * 2 + 1 : backslashes, L'\\');
    backslashes = 0;
    line += c;
  }
  // The closing quote comes next, so trailing backslashes are doubled or they would escape it.
  line.append(backslashes * 2, L'\\');
  line += L'"';
}

// Names are compared as Windows does, without regard to letter case.
std::wstring NameOf(const std::wstring& variable) {
  // The search starts at 1 because Windows keeps entries such as "=C:=C:\dir", whose name itself
  // begins with an equals sign.
  std::wstring name = variable.substr(0, variable.find(L'=', 1));
  for (wchar_t& c : name)
    c = static_cast<wchar_t>(std::towupper(c));
  return name;
}

}  // namespace

ChildProcess StartChild(std::vector<std::string> args, const std::vector<std::string>& environment) {
  ChildProcess child;
  std::wstring line;
  for (const std::string& arg : args) {
    if (!line.empty()) line += L' ';
    AppendQuoted(line, Wide(arg));
  }
  // The environment block: this process's variables, those of
  // `environment` over them, each ended by a NUL, the block by another.
  std::vector<std::wstring> variables;
  for (const std::string& own : environment)
    variables.push_back(Wide(own));
  if (wchar_t* block = GetEnvironmentStringsW()) {
    for (const wchar_t* entry = block; *entry; entry += wcslen(entry) + 1) {
      bool overridden = false;
      for (const std::string& own : environment)
        overridden = overridden || NameOf(entry) == NameOf(Wide(own));
      if (!overridden) variables.emplace_back(entry);
    }
    FreeEnvironmentStringsW(block);
  }
  std::wstring block;
  for (const std::wstring& variable : variables)
    block += variable + L'\0';
  block += L'\0';

  SECURITY_ATTRIBUTES inherit = {sizeof inherit, nullptr, TRUE};
  HANDLE read = nullptr, write = nullptr;
  if (!CreatePipe(&read, &write, &inherit, 0)) return child;
  // The child inherits only the write end; the read end stays with this process.
  SetHandleInformation(read, HANDLE_FLAG_INHERIT, 0);
  STARTUPINFOW startup = {};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
  startup.hStdOutput = write;
  startup.hStdError = GetStdHandle(STD_ERROR_HANDLE);
  PROCESS_INFORMATION started = {};
  // CreateProcessW may write to the command line, hence the mutable buffer.
  if (CreateProcessW(nullptr, line.data(), nullptr, nullptr, TRUE, CREATE_UNICODE_ENVIRONMENT, block.data(),
                     nullptr, &startup, &started)) {
    CloseHandle(started.hThread);
    child.process = reinterpret_cast<intptr_t>(started.hProcess);
  }
  // While this copy of the write end is open, a reader would never see the pipe end, even after
  // the child exits.
  CloseHandle(write);
  child.output = reinterpret_cast<intptr_t>(read);
  return child;
}

std::string ReadSome(ChildProcess& child) {
  char buffer[4096];
  DWORD got = 0;
  // Blocks until there is output; an empty string also stands for a failed read, as when the write
  // end is closed.
  if (!ReadFile(reinterpret_cast<HANDLE>(child.output), buffer, sizeof buffer, &got, nullptr)) return {};
  return std::string(buffer, got);
}

std::string ReadOutput(ChildProcess& child) {
  std::string text;
  char buffer[4096];
  HANDLE output = reinterpret_cast<HANDLE>(child.output);
  for (DWORD got = 0; ReadFile(output, buffer, sizeof buffer, &got, nullptr) && got > 0;)
    text.append(buffer, got);
  CloseHandle(output);
  child.output = -1;
  return text;
}

bool Kill(ChildProcess& child) {
  HANDLE process = reinterpret_cast<HANDLE>(child.process);
  // A zero timeout only asks, and must come before the termination to tell whether the child was
  // still running.
  const bool running = WaitForSingleObject(process, 0) == WAIT_TIMEOUT;
  TerminateProcess(process, 137);
  // TerminateProcess returns before the process is gone.
  WaitForSingleObject(process, INFINITE);
  CloseHandle(process);
  child.process = -1;
  return running;
}

bool CanRunAsAnotherUser() {
  return false;
}

bool HandStorageToNobody(const TempUserStorage&) {
  return false;
}

bool GiveToNobody(const std::filesystem::path&) {
  return false;
}

std::string RunAsNobody(const std::filesystem::path&, const std::filesystem::path&,
                        const std::filesystem::path&, const std::vector<std::string>&, int& status) {
  status = -1;
  return {};
}

}  // namespace lithona::test
