#pragma once

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include "database.h"
#include "samples.h"

// Stops the run with the property that failed; libFuzzer then saves the input
// that broke it as a crash artifact.
#define FUZZ_REQUIRE(condition, property)                                                        \
  do {                                                                                           \
    if (!(condition)) {                                                                          \
      std::fprintf(stderr, "property violated: %s\n  at %s:%d\n", property, __FILE__, __LINE__); \
      std::abort();                                                                              \
    }                                                                                            \
  } while (false)

namespace lithona::fuzz {

// Shared with the tests and benchmarks.
using test::Record;
using test::Sample;
using test::Sorted;

inline std::string_view AsText(const uint8_t* data, size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

// The lines of `text` without their "\n"; a last line without one counts.
inline std::vector<std::string_view> Lines(std::string_view text) {
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    const size_t end = text.find('\n');
    lines.push_back(text.substr(0, end));
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
  }
  return lines;
}

// The trace lines of every added sample would cost more than the parsing
// under test; a stream in a failed state drops them without formatting.
inline void SilenceTraces() {
  std::cerr.setstate(std::ios::badbit);
}

}  // namespace lithona::fuzz
