#pragma once

#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include <SDL3/SDL.h>

namespace lithona::test {

// The lines of captured text, without their line ends (Dear ImGui's log
// ends its lines with "\r\n" on Windows).
inline std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

// Collects what is written to std::cerr while it lives.
class CaptureStderr {
 public:
  CaptureStderr() : previous_(std::cerr.rdbuf(buffer_.rdbuf())) {}
  ~CaptureStderr() { std::cerr.rdbuf(previous_); }
  CaptureStderr(const CaptureStderr&) = delete;
  CaptureStderr& operator=(const CaptureStderr&) = delete;

  std::string Text() const { return buffer_.str(); }
  void Clear() { buffer_.str({}); }

 private:
  std::ostringstream buffer_;
  std::streambuf* previous_;
};

// Collects the messages passed to SDL_Log while it lives.
class CaptureSdlLog {
 public:
  CaptureSdlLog() {
    SDL_GetLogOutputFunction(&previousFunction_, &previousData_);
    SDL_SetLogOutputFunction(&CaptureSdlLog::Collect, this);
  }
  ~CaptureSdlLog() { SDL_SetLogOutputFunction(previousFunction_, previousData_); }
  CaptureSdlLog(const CaptureSdlLog&) = delete;
  CaptureSdlLog& operator=(const CaptureSdlLog&) = delete;

  const std::vector<std::string>& Lines() const { return lines_; }
  bool Contains(const std::string& part) const {
    for (const std::string& line : lines_)
      if (line.find(part) != std::string::npos) return true;
    return false;
  }

 private:
  static void Collect(void* self, int, SDL_LogPriority, const char* message) {
    static_cast<CaptureSdlLog*>(self)->lines_.emplace_back(message);
  }

  std::vector<std::string> lines_;
  SDL_LogOutputFunction previousFunction_ = nullptr;
  void* previousData_ = nullptr;
};

}  // namespace lithona::test
