#pragma once

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include <SDL3/SDL.h>

#include "database.h"

namespace lithona::bench {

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

// A fresh temporary XDG_DATA_HOME while it lives, so SDL's user storage is a
// directory of the benchmark's own; SDL keeps its own copy of the environment,
// hence SDL_setenv_unsafe.
class TempDataHome {
 public:
  TempDataHome() {
    std::string pattern = (std::filesystem::temp_directory_path() / "lithona-bench-XXXXXX").string();
    if (mkdtemp(pattern.data())) root_ = pattern;
    SDL_setenv_unsafe("XDG_DATA_HOME", root_.c_str(), 1);
  }
  ~TempDataHome() {
    SDL_unsetenv_unsafe("XDG_DATA_HOME");
    std::error_code ignored;
    std::filesystem::remove_all(root_, ignored);
  }
  TempDataHome(const TempDataHome&) = delete;
  TempDataHome& operator=(const TempDataHome&) = delete;

  const std::filesystem::path& Root() const { return root_; }

 private:
  std::filesystem::path root_;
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

// The store that `samples` make, added in order, their log lines discarded.
inline Database StoreOf(const std::vector<Database::Sample>& samples) {
  const QuietStderr quiet;
  Database database;
  for (const Database::Sample& sample : samples)
    database.AddSample(sample);
  return database;
}

}  // namespace lithona::bench
