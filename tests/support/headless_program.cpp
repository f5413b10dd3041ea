#include "headless_program.h"

#include <SDL3/SDL.h>

namespace lithona::test {

namespace fs = std::filesystem;

HeadlessProgram::HeadlessProgram(Options options) : previousCwd_(fs::current_path()) {
  if (options.videoDriver == "offscreen") {
    SDL_setenv_unsafe("SDL_VIDEO_DRIVER", "offscreen", 1);
    SDL_setenv_unsafe("SDL_RENDER_DRIVER", "software", 1);
    // Without this SDL presents the window's pixels through an OpenGL
    // texture, which loads Mesa's software rasterizer: a slow start, threads
    // of its own that are not the frame's cost, and leaks at exit that
    // LeakSanitizer reports. The offscreen driver's own framebuffer is all
    // the software renderer needs.
    SDL_setenv_unsafe("SDL_FRAMEBUFFER_ACCELERATION", "0", 1);
  } else {
    if (options.videoDriver.empty()) {
      SDL_unsetenv_unsafe("SDL_VIDEO_DRIVER");
    } else {
      SDL_setenv_unsafe("SDL_VIDEO_DRIVER", options.videoDriver.c_str(), 1);
    }
    SDL_unsetenv_unsafe("SDL_RENDER_DRIVER");
    SDL_unsetenv_unsafe("SDL_FRAMEBUFFER_ACCELERATION");
  }
  const fs::path work = storage.Root() / "work";
  fs::create_directories(work);
  if (options.dataFiles) {
    for (const char* name : {"rocks.png", "Orbitron-Bold.ttf", "DejaVuSans-Bold.ttf"})
      fs::copy_file(fs::path(LITHONA_DATA_FILES_DIR) / name, work / name);
  }
  fs::current_path(work);
  engine = std::make_unique<Engine>("Lithona", 480, 700, options.placement);
  if (options.scale != 1.0f) engine->UseScale(options.scale);
  scanner = std::make_unique<Lithona>(engine->renderer);
  // As the loop does after its first frame: tests want the rock frames.
  scanner->FinishStartUp();
}

HeadlessProgram::~HeadlessProgram() {
  scanner.reset();
  engine.reset();
  fs::current_path(previousCwd_);
}

}  // namespace lithona::test
