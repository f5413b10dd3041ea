// One whole frame of the real program without a screen: events, the UI window
// with the input pad and the idle or result panel, rendering and presenting,
// on SDL's offscreen video driver with the software renderer.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

#include "bench_support.h"
#include "engine.h"
#include "lithona.h"

namespace lithona::bench {
namespace {

namespace fs = std::filesystem;

// The engine and scanner as main() builds them, in a temporary working
// directory holding the two data files (Dear ImGui writes its imgui.ini there
// too) and with a temporary user storage.
class HeadlessProgram {
 public:
  HeadlessProgram() : previousCwd_(fs::current_path()) {
    SDL_setenv_unsafe("SDL_VIDEO_DRIVER", "offscreen", 1);
    SDL_setenv_unsafe("SDL_RENDER_DRIVER", "software", 1);
    // Without this SDL would present the software renderer's frame through
    // an OpenGL context (Mesa's llvmpipe threads), which is not the frame's
    // own cost.
    SDL_setenv_unsafe("SDL_FRAMEBUFFER_ACCELERATION", "0", 1);
    work_ = home_.Root() / "work";
    fs::create_directories(work_);
    for (const char* name : {"rocks.png", "Orbitron-Bold.ttf"})
      fs::copy_file(fs::path(LITHONA_BENCH_DATA_DIR) / name, work_ / name);
    fs::current_path(work_);
    const QuietStderr quiet;  // "Unable to get database file" on the empty storage
    engine = std::make_unique<Engine>("Lithona", 480, 700);
    scanner = std::make_unique<Lithona>(engine->renderer);
    // SDL paces presentation at the display's refresh even without a display;
    // the benchmark wants the cost of a frame, not the wait for the next one.
    SDL_SetRenderVSync(engine->renderer, 0);
  }
  ~HeadlessProgram() {
    scanner.reset();
    engine.reset();
    fs::current_path(previousCwd_);
  }
  HeadlessProgram(const HeadlessProgram&) = delete;
  HeadlessProgram& operator=(const HeadlessProgram&) = delete;

  void Frame() {
    engine->HandleEvents(*scanner);
    engine->DrawFrame(*scanner);
  }

  std::unique_ptr<Engine> engine;
  std::unique_ptr<Lithona> scanner;

 private:
  TempDataHome home_;
  fs::path previousCwd_;
  fs::path work_;
};

// The idle panel: the input pad and the two lines of statistics.
void BM_UiFrameIdlePanel(benchmark::State& state) {
  HeadlessProgram program;
  program.Frame();  // the first frame builds the font's glyphs
  for (auto _ : state)
    program.Frame();
}
BENCHMARK(BM_UiFrameIdlePanel)->Unit(benchmark::kMicrosecond);

// The result panel at its most expensive: the tinted rock with the glow.
void BM_UiFrameResultPanelWithGlow(benchmark::State& state) {
  HeadlessProgram program;
  program.scanner->scanValue = 9150;
  program.scanner->quantity = 3;
  program.scanner->material = "Quantanium";
  program.Frame();
  for (auto _ : state)
    program.Frame();
}
BENCHMARK(BM_UiFrameResultPanelWithGlow)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace lithona::bench
