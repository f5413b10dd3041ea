/*
 * Starts child programs with posix_spawn and brings their standard output back through a pipe.
 * StartChild fills a ChildProcess with the pid and the pipe's read end, which the reading
 * functions then drain; Kill ends and reaps the process. RunAsNobody combines starting, reading
 * and waiting for a program copied into a folder that user 65534 can enter. Changing user or owner
 * this way needs root, hence CanRunAsAnotherUser.
 */
#include "child_process.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

#include "storage_location.h"

extern char** environ;

namespace lithona::test {

namespace fs = std::filesystem;

ChildProcess StartChild(std::vector<std::string> args, const std::vector<std::string>& environment) {
  std::vector<std::string> variables = environment;
  for (char** entry = environ; *entry; ++entry) {
    const std::string variable = *entry;
    bool overridden = false;
    // Names are compared up to and including the '=', so entries must read NAME=value. With own
    // "HOME=/tmp" the 5 characters "HOME=" decide: an inherited "HOME=/root" is dropped,
    // "HOMEDIR=/x" stays.
    for (const std::string& own : environment)
      overridden = overridden || variable.compare(0, own.find('=') + 1, own, 0, own.find('=') + 1) == 0;
    if (!overridden) variables.push_back(variable);
  }
  // Both lists point into the strings of args and variables, which must not change until the spawn
  // is done.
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
  pid_t pid = -1;
  if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data()) == 0) child.process = pid;
  posix_spawn_file_actions_destroy(&actions);
  // While the parent held this write end open, ReadOutput would never see the end of the file.
  close(out[1]);
  child.output = out[0];
  return child;
}

std::string ReadSome(ChildProcess& child) {
  char buffer[4096];
  ssize_t got;
  while ((got = read(static_cast<int>(child.output), buffer, sizeof buffer)) < 0 && errno == EINTR) {
  }
  return got > 0 ? std::string(buffer, static_cast<size_t>(got)) : std::string();
}

std::string ReadOutput(ChildProcess& child) {
  std::string text;
  char buffer[4096];
  const int fd = static_cast<int>(child.output);
  for (ssize_t got; (got = read(fd, buffer, sizeof buffer)) > 0;)
    text.append(buffer, static_cast<size_t>(got));
  close(fd);
  child.output = -1;
  return text;
}

bool Kill(ChildProcess& child) {
  const pid_t pid = static_cast<pid_t>(child.process);
  kill(pid, SIGKILL);
  int status = 0;
  // Reaps the process, so no zombie stays. A child that exited by itself before the signal makes
  // the result false.
  waitpid(pid, &status, 0);
  child.process = -1;
  return WIFSIGNALED(status);
}

bool CanRunAsAnotherUser() {
  return geteuid() == 0;
}

bool HandStorageToNobody(const TempUserStorage& storage) {
  fs::create_directories(storage.Dir());
  // The folders above the storage keep their owner; mode 0755 lets the other user pass through
  // them.
  fs::permissions(storage.Root(), fs::perms(0755));
  fs::permissions(storage.Root() / kStorageOrganization, fs::perms(0755));
  return GiveToNobody(storage.Dir());
}

bool GiveToNobody(const fs::path& path) {
  return chown(path.c_str(), 65534, 65534) == 0;
}

std::string RunAsNobody(const fs::path& folder, const fs::path& program, const fs::path& sdl,
                        const std::vector<std::string>& args, int& status) {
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
  const pid_t pid = static_cast<pid_t>(child.process);
  // Reading to the end comes before waiting: a child blocked on a full pipe would never exit.
  std::string text = child.Started() ? ReadOutput(child) : std::string();
  // Stays -1 when the start failed or a signal ended the child.
  status = -1;
  int waited = 0;
  if (child.Started() && waitpid(pid, &waited, 0) == pid && WIFEXITED(waited)) status = WEXITSTATUS(waited);
  return text;
}

}  // namespace lithona::test
