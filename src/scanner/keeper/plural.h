// How a count reads in the messages the user sees.
#pragma once

#include <cstddef>
#include <string>

namespace lithona {

// `count` and the word that goes with it: "1 sample", "3 samples".
inline std::string Plural(size_t count, const char* one, const char* many) {
  return std::to_string(count) + " " + (count == 1 ? one : many);
}

}  // namespace lithona
