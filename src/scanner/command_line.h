// What Lithona is asked to do when it starts.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace lithona {

// `lithona [FILE...]` imports each sample file into the store once the
// window is open; `lithona --export FILE` writes the stored samples to FILE
// and ends without a window. "--" ends the options, so a file whose name
// begins with "-" can follow.
struct CommandLine {
  std::vector<std::string> imports;
  std::optional<std::string> exportTo;
  // Why the arguments make no sense ("unknown option -x"), with how to call
  // the program; empty when they do.
  std::string problem;
};

CommandLine ReadCommandLine(int argc, const char* const* argv);

}  // namespace lithona
