// One whole frame of the real program without a screen: events, the UI window
// with the input pad and the idle or result panel, rendering and presenting,
// on SDL's offscreen video driver with the software renderer.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "bench_support.h"
#include "headless_program.h"

namespace lithona::bench {
namespace {

using test::HeadlessProgram;

constexpr int kManySamples = 100000;
constexpr int kManyMaterials = 1000;
constexpr int kViewSamples = 5000;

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

// Times frames of `program` as it is set up, after one untimed frame (the
// first builds the font's glyphs and summarises the store).
void TimeFrames(benchmark::State& state, HeadlessProgram& program) {
  Frame(program);
  for (auto _ : state)
    Frame(program);
}

// The idle panel: the input pad and the two lines of statistics.
void BM_UiFrameIdlePanel(benchmark::State& state) {
  TimeFrames(state, *StartProgram());
}
BENCHMARK(BM_UiFrameIdlePanel)->Unit(benchmark::kMicrosecond);

// The result panel at its most expensive: the tinted rock with the glow.
void BM_UiFrameResultPanelWithGlow(benchmark::State& state) {
  const std::unique_ptr<HeadlessProgram> program = StartProgram();
  program->scanner->scanValue = 9150;
  program->scanner->quantity = 3;
  program->scanner->material = "Quantanium";
  TimeFrames(state, *program);
}
BENCHMARK(BM_UiFrameResultPanelWithGlow)->Unit(benchmark::kMicrosecond);

// The idle panel listing 1,000 learned materials from 100,000 samples: the
// list is summarised once per change of the store, and only the rows that
// fit are drawn.
void BM_UiFrameIdlePanel1000Materials(benchmark::State& state) {
  const std::unique_ptr<HeadlessProgram> program = StartProgram();
  program->scanner->database = StoreOf(MakeSamples(kManySamples, kManyMaterials, kManySamples));
  TimeFrames(state, *program);
}
BENCHMARK(BM_UiFrameIdlePanel1000Materials)->Unit(benchmark::kMicrosecond);

// The first frame after the store changed: the 100,000 samples summarised
// again into the 1,000 rows, then drawn.
void BM_UiFrameIdlePanelAfterAChange(benchmark::State& state) {
  const std::unique_ptr<HeadlessProgram> program = StartProgram();
  program->scanner->database = StoreOf(MakeSamples(kManySamples, kManyMaterials, kManySamples));
  Frame(*program);
  for (auto _ : state) {
    state.PauseTiming();
    program->scanner->database.RecalculateProfiles();  // a new revision, nothing else
    state.ResumeTiming();
    Frame(*program);
  }
}
BENCHMARK(BM_UiFrameIdlePanelAfterAChange)->Unit(benchmark::kMicrosecond);

// One material's view with 5,000 samples (of 100,000 over 1,000 materials):
// a dot for each on the plot, the visible rows of the list.
void BM_UiFrameMaterialView5000Samples(benchmark::State& state) {
  const std::unique_ptr<HeadlessProgram> program = StartProgram();
  std::vector<Database::Sample> samples =
      MakeSamples(kManySamples - kViewSamples, kManyMaterials, kManySamples);
  for (int i = 0; i < kViewSamples; ++i)
    samples.push_back({0x77000000'00000000u + static_cast<uint64_t>(i), 9150 + i % 5, 3, "Viewed"});
  program->scanner->database = StoreOf(samples);
  program->scanner->materialView.Open("Viewed");
  Frame(*program);
  if (program->scanner->materialView.Rows(program->scanner->database).size() != kViewSamples)
    state.SkipWithError("the view does not hold 5,000 samples");
  TimeFrames(state, *program);
}
BENCHMARK(BM_UiFrameMaterialView5000Samples)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace lithona::bench
