#include "pipe_watchdog.h"

namespace lithona::test {

bool MakeNamedPipe(const std::filesystem::path&) {
  return false;
}

// No named pipe can be in a folder, so nothing can block: the call is only
// timed.
bool ReturnsWithin(std::chrono::milliseconds limit, const std::filesystem::path&,
                   const std::function<void()>& call) {
  const auto start = std::chrono::steady_clock::now();
  call();
  return std::chrono::steady_clock::now() - start < limit;
}

}  // namespace lithona::test
