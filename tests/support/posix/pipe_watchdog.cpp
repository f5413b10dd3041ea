/*
 * Times a call that may block on a named pipe, and frees it once the limit has passed so that the
 * test can go on and report the failure.
 */
#include "pipe_watchdog.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <thread>

namespace lithona::test {

bool MakeNamedPipe(const std::filesystem::path& path) {
  return mkfifo(path.c_str(), 0644) == 0;
}

bool ReturnsWithin(std::chrono::milliseconds limit, const std::filesystem::path& fifo,
                   const std::function<void()>& call) {
  std::atomic<bool> done = false;
  const auto start = std::chrono::steady_clock::now();
  std::thread watchdog([&] {
    while (!done && std::chrono::steady_clock::now() - start < limit)
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    while (!done) {
      // Opening the write end releases a reader blocked in open, and closing it gives that reader
      // end of file. O_NONBLOCK makes the open fail at once when nobody reads. The loop repeats
      // because the call may open the pipe again.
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
