// A program of the Windows subsystem, as lithona.exe is, that writes one
// line to each standard stream the way Lithona does (printf for its output,
// std::cerr for trace lines and messages) after joining the console it was
// started from; console_test.sh looks for both lines.
#include <cstdio>
#include <iostream>

#include "console_output.h"

int main() {
  lithona::ReachStartingConsole();
  std::printf("probe: standard output\n");
  std::fflush(stdout);
  std::cerr << "probe: standard error\n";
  return 0;
}
