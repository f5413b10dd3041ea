// One whole frame of the real program without a screen: events, the UI window
// with the input pad and the idle or result panel, rendering and presenting,
// on SDL's offscreen video driver with the software renderer.
#include <benchmark/benchmark.h>

#include <memory>

#include "bench_support.h"
#include "headless_program.h"

namespace lithona::bench {
namespace {

using test::HeadlessProgram;

// The program as main() builds it, headless (HeadlessProgram), without the
// pacing at the display's refresh: SDL paces presentation even without a
// display, and the benchmark wants the cost of a frame, not the wait for the
// next one.
std::unique_ptr<HeadlessProgram> StartProgram() {
  const QuietStderr quiet;  // "Unable to get database file" on the empty storage
  auto program = std::make_unique<HeadlessProgram>();
  SDL_SetRenderVSync(program->engine->renderer, 0);
  return program;
}

// One pass of the loop: every pending event, then one whole frame.
void Frame(HeadlessProgram& program) {
  program.engine->HandleEvents(*program.scanner);
  program.engine->DrawFrame(*program.scanner);
}

// The idle panel: the input pad and the two lines of statistics.
void BM_UiFrameIdlePanel(benchmark::State& state) {
  const std::unique_ptr<HeadlessProgram> program = StartProgram();
  Frame(*program);  // the first frame builds the font's glyphs
  for (auto _ : state)
    Frame(*program);
}
BENCHMARK(BM_UiFrameIdlePanel)->Unit(benchmark::kMicrosecond);

// The result panel at its most expensive: the tinted rock with the glow.
void BM_UiFrameResultPanelWithGlow(benchmark::State& state) {
  const std::unique_ptr<HeadlessProgram> program = StartProgram();
  program->scanner->scanValue = 9150;
  program->scanner->quantity = 3;
  program->scanner->material = "Quantanium";
  Frame(*program);
  for (auto _ : state)
    Frame(*program);
}
BENCHMARK(BM_UiFrameResultPanelWithGlow)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace lithona::bench
