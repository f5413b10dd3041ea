// The engine and the scanner as main() builds them, without a screen.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "engine.h"
#include "lithona.h"
#include "temp_user_storage.h"

namespace lithona::test {

// The engine and scanner as main() builds them, without a screen: SDL's
// offscreen video driver with the software renderer (or another driver, see
// Options), a temporary user storage (so nothing touches a user's samples)
// and a temporary working directory holding the data files (Dear ImGui writes
// its imgui.ini there too). The working directory is the process's while this
// lives.
class HeadlessProgram {
 public:
  struct Options {
    bool dataFiles = true;  // copy rocks.png and the fonts into the working directory
    // The video driver; any but "offscreen" draws with SDL's own choice of
    // renderer, as the program does, and an empty one leaves the driver to
    // SDL too.
    std::string videoDriver = "offscreen";
    // The scale the UI is drawn at, as a display of that scale would make
    // it; SDL's offscreen display has a scale of 1 and no way to set one.
    float scale = 1.0f;
    // Where the window opens, as main() has it from the settings file.
    WindowPlacement placement = {};
  };
  HeadlessProgram() : HeadlessProgram(Options{}) {}
  explicit HeadlessProgram(Options options);
  ~HeadlessProgram();
  HeadlessProgram(const HeadlessProgram&) = delete;
  HeadlessProgram& operator=(const HeadlessProgram&) = delete;

  // Made first and removed last: the scanner loads from it on construction.
  TempUserStorage storage;
  std::unique_ptr<Engine> engine;
  std::unique_ptr<Lithona> scanner;

 private:
  std::filesystem::path previousCwd_;
};

}  // namespace lithona::test
