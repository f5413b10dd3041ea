#pragma once

#include <filesystem>
#include <string>

namespace lithona::test {

// Paths as the program takes them, UTF-8 on every system. A std::string
// turned into a path directly, or a path into one with string(), goes
// through the ANSI code page on Windows: these go through UTF-8 and
// UTF-16.
inline std::string Utf8(const std::filesystem::path& path) {
  const std::u8string text = path.u8string();
  return std::string(text.begin(), text.end());
}

inline std::filesystem::path PathOf(const std::string& utf8) {
  return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

}  // namespace lithona::test
