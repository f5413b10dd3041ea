#pragma once

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "storage_location.h"
#include "temp_user_storage.h"

extern char** environ;

namespace lithona::test {

// A program started with its standard output on a pipe, for tests that run
// second processes on the sample file (tests/sample_file_child.cpp).
struct ChildProcess {
  pid_t pid = -1;
  int output = -1;  // read end of its standard output
};

// Starts `args` (the program first) with this process's environment and
// `environment` ("NAME=value" entries) over it. pid -1 when it cannot start.
inline ChildProcess StartChild(std::vector<std::string> args,
                               const std::vector<std::string>& environment = {}) {
  std::vector<std::string> variables = environment;
  for (char** entry = environ; *entry; ++entry) {
    const std::string variable = *entry;
    bool overridden = false;
    for (const std::string& own : environment)
      overridden = overridden || variable.compare(0, own.find('=') + 1, own, 0, own.find('=') + 1) == 0;
    if (!overridden) variables.push_back(variable);
  }
  std::vector<char*> argv, envp;
  for (std::string& arg : args)
    argv.push_back(arg.data());
  argv.push_back(nullptr);
  for (std::string& variable : variables)
    envp.push_back(variable.data());
  envp.push_back(nullptr);

  ChildProcess child;
  int out[2];
  if (pipe(out) != 0) return child;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, out[0]);
  if (posix_spawn(&child.pid, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0) child.pid = -1;
  posix_spawn_file_actions_destroy(&actions);
  close(out[1]);
  child.output = out[0];
  return child;
}

// Reads the child's standard output to its end (the child has ended, or
// ends meanwhile) and closes it.
inline std::string ReadOutput(ChildProcess& child) {
  std::string text;
  char buffer[4096];
  for (ssize_t got; (got = read(child.output, buffer, sizeof buffer)) > 0;)
    text.append(buffer, static_cast<size_t>(got));
  close(child.output);
  child.output = -1;
  return text;
}

// Kills the child with SIGKILL and waits for it; returns its wait status.
inline int Kill(const ChildProcess& child) {
  kill(child.pid, SIGKILL);
  int status = 0;
  waitpid(child.pid, &status, 0);
  return status;
}

// The ids (hexadecimal, one a line) that a "save-loop" child printed once
// each save had returned; a line cut by the kill was not acknowledged.
inline std::set<uint64_t> AcknowledgedIds(const std::string& output) {
  std::set<uint64_t> ids;
  for (size_t start = 0, end; (end = output.find('\n', start)) != std::string::npos; start = end + 1)
    ids.insert(std::stoull(output.substr(start, end - start), nullptr, 16));
  return ids;
}

// Makes the storage's folder user 65534's and the folders above it
// reachable, for a child run as that user (RunAsNobody). False when the
// folder cannot be given away.
inline bool HandStorageToNobody(const TempUserStorage& storage) {
  namespace fs = std::filesystem;
  fs::create_directories(storage.Dir());
  fs::permissions(storage.Root(), fs::perms(0755));
  fs::permissions(storage.Root() / kStorageOrganization, fs::perms(0755));
  return chown(storage.Dir().c_str(), 65534, 65534) == 0;
}

// Runs `program` with `args` as user and group 65534 from copies of it and
// of the SDL library `sdl` in `folder`, which that user can reach (the build
// tree may not be); returns its standard output and sets `status` to its
// exit status (-1 when it did not exit).
inline std::string RunAsNobody(const std::filesystem::path& folder, const std::filesystem::path& program,
                               const std::filesystem::path& sdl, const std::vector<std::string>& args,
                               int& status) {
  namespace fs = std::filesystem;
  fs::create_directories(folder);
  fs::copy_file(program, folder / "child", fs::copy_options::overwrite_existing);
  fs::copy_file(sdl, folder / sdl.filename(), fs::copy_options::overwrite_existing);
  fs::permissions(folder, fs::perms(0755));
  std::vector<std::string> command = {
      "/usr/bin/setpriv",         "--reuid=65534", "--regid=65534",
      "--clear-groups",           "/usr/bin/env",  "LD_LIBRARY_PATH=" + folder.string(),
      (folder / "child").string()};
  command.insert(command.end(), args.begin(), args.end());
  ChildProcess child = StartChild(command);
  std::string text = child.pid > 0 ? ReadOutput(child) : std::string();
  status = -1;
  if (child.pid > 0 && waitpid(child.pid, &status, 0) == child.pid && WIFEXITED(status))
    status = WEXITSTATUS(status);
  return text;
}

}  // namespace lithona::test
