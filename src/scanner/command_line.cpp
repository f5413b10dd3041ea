/*
 * Turns the program's arguments into a CommandLine in one pass from left to right, returning at
 * the first problem found. Whether --export and import files were mixed is checked after the pass,
 * since either may come first.
 */
#include "command_line.h"

namespace lithona {

namespace {

constexpr const char* kUsage = " (usage: lithona [FILE...] to import sample files, lithona --export FILE)";

}  // namespace

CommandLine ReadCommandLine(int argc, const char* const* argv) {
  CommandLine command;
  bool options = true;
  for (int i = 1; i < argc; ++i) {
    const std::string argument = argv[i];
    if (options && argument == "--") {
      options = false;
    } else if (options && argument == "--export") {
      // The next argument is taken as it stands, so "--export --" names a file "--".
      if (i + 1 >= argc) {
        command.problem = std::string("--export needs a file name") + kUsage;
      } else if (command.exportTo) {
        command.problem = std::string("--export is given twice") + kUsage;
      } else {
        command.exportTo = argv[++i];
      }
    } else if (options && argument.size() > 1 && argument.front() == '-') {
      command.problem = "unknown option " + argument + kUsage;
    } else {
      // A lone "-" lands here as a file name.
      command.imports.push_back(argument);
    }
    if (!command.problem.empty()) return command;
  }
  if (command.exportTo && !command.imports.empty())
    command.problem = std::string("--export takes no files to import") + kUsage;
  return command;
}

}  // namespace lithona
