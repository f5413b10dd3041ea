#pragma once

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <thread>

namespace lithona::test {

// Runs `call`, which may block opening the named pipe `fifo` for reading; a
// watchdog releases such a blocked open after `limit` by opening the pipe for
// writing, so a hang fails the test instead of freezing it. Whether `call`
// returned within `limit` on its own.
inline bool ReturnsWithin(std::chrono::milliseconds limit, const std::filesystem::path& fifo,
                          const std::function<void()>& call) {
  std::atomic<bool> done = false;
  const auto start = std::chrono::steady_clock::now();
  std::thread watchdog([&] {
    while (!done && std::chrono::steady_clock::now() - start < limit)
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    while (!done) {
      const int fd = open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
      if (fd >= 0) close(fd);
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
  });
  call();
  const bool inTime = std::chrono::steady_clock::now() - start < limit;
  done = true;
  watchdog.join();
  return inTime;
}

}  // namespace lithona::test
