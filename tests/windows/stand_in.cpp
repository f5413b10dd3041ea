// A stand-in for lithona.exe, only for trying the Windows packaging while the
// program itself cannot be built for Windows (cmake/WindowsPackaging.cmake
// takes it only when asked to, and never once the program builds). It loads
// what the program loads, SDL3.dll and SDL3_image.dll, reaches the console as
// the program does, and answers `--export FILE` by writing an empty sample
// file, so package_test.sh can run it from the unpacked zip. The code page
// it prints shows whether the manifest's UTF-8 code page took hold (65001).
#include <cstdio>
#include <cstring>

#include <SDL3/SDL.h>
#include <SDL3_image/SDL_image.h>
#include <windows.h>

#include "console_output.h"

int main(int argc, char** argv) {
  lithona::ReachStartingConsole();
  std::fprintf(stderr, "lithona stand-in: SDL %d, SDL_image %d, code page %u\n", SDL_GetVersion(),
               IMG_Version(), GetACP());
  if (argc == 3 && std::strcmp(argv[1], "--export") == 0) {
    std::FILE* file = std::fopen(argv[2], "wb");
    return file && std::fclose(file) == 0 ? 0 : 1;
  }
  return 0;
}
