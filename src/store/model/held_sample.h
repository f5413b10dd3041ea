// An imported sample that waits for the user before it is learned.
#pragma once

#include <cstdint>
#include <string>

#include "database.h"

namespace lithona {

// A line of an imported file that was not learned with the others, because
// it would have been held had it been typed: it lies far off its material's
// value per rock, or its name differs from a known one only in letter case.
// Which lines wait is the keeper's rule; the store only keeps them.
struct HeldSample {
  enum class Why {
    kFarOff,    // further off its material's value per rock than typing allows
    kCaseTwin,  // its material is a known one in other letter case
  };

  Database::Sample sample;  // as the file had it
  std::string source;       // the file's name: "friend.txt"
  Why why = Why::kFarOff;
  // kFarOff: the material's value per rock (rounded) when the file came,
  // and how far the sample lay from it (Database::GetError).
  int32_t learnedPerRock = 0;
  float off = 0.0f;
  // kCaseTwin: the known material, as it is written ("Gold" for "gold").
  std::string twin{};
  // Where it came in the order of held samples: what is put back (undone)
  // goes back to its place.
  uint64_t place = 0;

  bool operator==(const HeldSample&) const = default;
};

}  // namespace lithona
