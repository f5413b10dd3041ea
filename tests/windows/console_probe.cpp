// A program of the Windows subsystem, as lithona.exe is, that writes its
// lines the ways Lithona does (printf for its output, std::cerr for trace
// lines and messages, SDL_Log for failures and notes) after joining the
// console it was started from; console_test.sh looks for each line.
#include <cstdio>
#include <iostream>

#include <SDL3/SDL_log.h>

#include "console_output.h"

int main() {
  lithona::ReachStartingConsole();
  std::printf("probe: standard output\n");
  std::fflush(stdout);
  std::cerr << "probe: standard error\n";
  SDL_Log("probe: %s", "SDL log");
  return 0;
}
