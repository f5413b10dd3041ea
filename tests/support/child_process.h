#pragma once

#include <cstdint>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "temp_user_storage.h"

namespace lithona::test {

// A program started with its standard output on a pipe, for tests that run
// second processes on the sample file (tests/sample_file_child.cpp). The
// process and the pipe are the system's own: a pid and a descriptor on
// POSIX, two handles on Windows (posix/ and windows/child_process.cpp).
struct ChildProcess {
  intptr_t process = -1;
  intptr_t output = -1;  // read end of its standard output
  bool Started() const { return process != -1; }
};

// Starts `args` (the program first) with this process's environment and
// `environment` ("NAME=value" entries, UTF-8) over it. Not Started() when it
// cannot start.
ChildProcess StartChild(std::vector<std::string> args, const std::vector<std::string>& environment = {});

// Waits for the child's first output and returns what came; empty when it
// ended without any.
std::string ReadSome(ChildProcess& child);

// Reads the child's standard output to its end (the child has ended, or
// ends meanwhile) and closes it.
std::string ReadOutput(ChildProcess& child);

// Kills the child and waits for it. True when it was still running, false
// when it had ended on its own already.
bool Kill(ChildProcess& child);

// The ids (hexadecimal, one a line) that a "save-loop" child printed once
// each save had returned; a line cut by the kill was not acknowledged.
inline std::set<uint64_t> AcknowledgedIds(const std::string& output) {
  std::set<uint64_t> ids;
  for (size_t start = 0, end; (end = output.find('\n', start)) != std::string::npos; start = end + 1)
    ids.insert(std::stoull(output.substr(start, end - start), nullptr, 16));
  return ids;
}

// Whether a child can run as another user (RunAsNobody): root on POSIX,
// never on Windows.
bool CanRunAsAnotherUser();

// Makes the storage's folder user 65534's and the folders above it
// reachable, for a child run as that user (RunAsNobody). False when the
// folder cannot be given away.
bool HandStorageToNobody(const TempUserStorage& storage);
// Gives the file at `path` to user and group 65534.
bool GiveToNobody(const std::filesystem::path& path);

// Runs `program` with `args` as user and group 65534 from copies of it and
// of the SDL library `sdl` in `folder`, which that user can reach (the build
// tree may not be); returns its standard output and sets `status` to its
// exit status (-1 when it did not exit).
std::string RunAsNobody(const std::filesystem::path& folder, const std::filesystem::path& program,
                        const std::filesystem::path& sdl, const std::vector<std::string>& args, int& status);

}  // namespace lithona::test
