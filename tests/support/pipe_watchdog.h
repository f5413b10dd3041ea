#pragma once

#include <chrono>
#include <filesystem>
#include <functional>

namespace lithona::test {

// Makes a named pipe at `path`. False where a folder cannot hold one
// (Windows keeps its named pipes apart from files).
bool MakeNamedPipe(const std::filesystem::path& path);

// Runs `call`, which may block opening the named pipe `fifo` for reading; a
// watchdog releases such a blocked open after `limit` by opening the pipe for
// writing, so a hang fails the test instead of freezing it. Whether `call`
// returned within `limit` on its own.
bool ReturnsWithin(std::chrono::milliseconds limit, const std::filesystem::path& fifo,
                   const std::function<void()>& call);

}  // namespace lithona::test
