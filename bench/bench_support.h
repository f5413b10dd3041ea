#pragma once

#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <string>
#include <vector>

#include "database.h"
#include "samples.h"
#include "temp_user_storage.h"

namespace lithona::bench {

// Shared with the tests: the temporary user storage and the store of samples.
using test::StoreOf;
using test::TempUserStorage;

// Sends the standard error stream to /dev/null while it lives. The store logs
// one line per sample it adds; at 100,000 samples a terminal would decide the
// result, while /dev/null still costs the writes the program itself makes.
class QuietStderr {
 public:
  QuietStderr() : saved_(dup(STDERR_FILENO)) {
    const int null = open("/dev/null", O_WRONLY);
    if (null >= 0) {
      dup2(null, STDERR_FILENO);
      close(null);
    }
  }
  ~QuietStderr() {
    if (saved_ >= 0) {
      dup2(saved_, STDERR_FILENO);
      close(saved_);
    }
  }
  QuietStderr(const QuietStderr&) = delete;
  QuietStderr& operator=(const QuietStderr&) = delete;

 private:
  int saved_;
};

// A material name of realistic length for index `i`.
inline std::string MaterialName(int i) {
  static const char* const kBases[] = {"Gold",     "Iron",     "Quantanium", "Rough Copper", "Laranite",
                                       "Agricium", "Bexalite", "Taranite",   "Hadanite",     "Aphorite"};
  return std::string(kBases[i % 10]) + " " + std::to_string(i / 10);
}

// `count` samples over `materials` materials, each a whole number of rocks of
// its material's per-rock value, with `distinctIds` different ids (ids repeat
// in turn when fewer than `count`): what a sample file of that many lines
// holds.
inline std::vector<Database::Sample> MakeSamples(int count, int materials, int distinctIds) {
  std::vector<Database::Sample> samples;
  samples.reserve(static_cast<size_t>(count));
  const uint64_t firstSecond = 0x66a1b2c3;
  for (int i = 0; i < count; ++i) {
    const int material = i % materials;
    const int32_t perRock = 3000 + 37 * material;
    const int32_t rocks = 1 + i % 7;
    const uint32_t key = static_cast<uint32_t>(i % distinctIds);
    const uint64_t id = ((firstSecond + key) << 32) | (0x9e3779b9u * key);
    samples.push_back({id, perRock * rocks + i % 3, rocks, MaterialName(material)});
  }
  return samples;
}

}  // namespace lithona::bench
