// The store's hot paths: a prediction, which runs on every key press from a
// scan value of 3000 up, and recording one sample into a large store, which
// runs on the click of Add and must not hold up the next frame.
#include <benchmark/benchmark.h>

#include "bench_support.h"
#include "database.h"
#include "headless_program.h"
#include "lithona.h"
#include "material_summary.h"
#include "sample_file_sync.h"
#include "store_edits.h"

namespace lithona::bench {
namespace {

constexpr int kManyMaterials = 1000;
constexpr int kManySamples = 100000;

// Predict walks every profile: 1,000 materials, three samples each.
void BM_Predict1000Materials(benchmark::State& state) {
  const Database database = StoreOf(MakeSamples(3 * kManyMaterials, kManyMaterials, 3 * kManyMaterials));
  int32_t scan = 9150;
  for (auto _ : state) {
    benchmark::DoNotOptimize(database.Predict(scan));
    scan = scan < 90000 ? scan + 7 : 9150;
  }
}
BENCHMARK(BM_Predict1000Materials);

// Recording one sample with 100,000 stored and no other window, as the Add
// button does it: Lithona::AddSample on the headless program (a fresh
// identifier, the store update with its log line, and the sample's line
// appended to the file and flushed).
void BM_RecordOneSampleWith100kStored(benchmark::State& state) {
  const QuietStderr quiet;
  test::HeadlessProgram program;
  Lithona& scanner = *program.scanner;
  scanner.database = StoreOf(MakeSamples(kManySamples, 50, kManySamples));
  if (!scanner.keeper.Save()) state.SkipWithError("cannot write the sample file");
  for (auto _ : state) {
    scanner.scanValue = 9150;
    scanner.quantity = 3;
    scanner.material = "Gold 0";
    if (!scanner.AddSample().empty() || !scanner.keeper.SaveProblem().empty())
      state.SkipWithError("the sample was not recorded");
  }
  state.counters["samples"] = static_cast<double>(scanner.database.samples.size());
}
BENCHMARK(BM_RecordOneSampleWith100kStored)->Unit(benchmark::kMillisecond);

// The whole-file save that recording makes when it cannot append (after a
// failed save, say), and that every other change of the store makes: the
// store update and the save of all 100,000 samples, with no other window, so
// nothing is read back.
void BM_RecordAndSaveWholeFileWith100kStored(benchmark::State& state) {
  const TempUserStorage storage;
  const QuietStderr quiet;
  SampleFileSync sync;
  Database database = StoreOf(MakeSamples(kManySamples, 50, kManySamples));
  if (!sync.Save(database)) state.SkipWithError("cannot write the sample file");
  for (auto _ : state) {
    database.AddSample({Database::GenerateID(), 9150, 3, "Gold 0"});
    if (!sync.Save(database)) state.SkipWithError("cannot write the sample file");
  }
  state.counters["samples"] = static_cast<double>(database.samples.size());
}
BENCHMARK(BM_RecordAndSaveWholeFileWith100kStored)->Unit(benchmark::kMillisecond);

// The same with another window that saved a sample of its own since this
// window's last save (not timed): this save reads the file, folds its own
// change into it and writes the result.
void BM_MergingSaveWith100kStored(benchmark::State& state) {
  const TempUserStorage storage;
  const QuietStderr quiet;
  SampleFileSync mine, other;
  Database database = StoreOf(MakeSamples(kManySamples, 50, kManySamples));
  if (!mine.Save(database)) state.SkipWithError("cannot write the sample file");
  Database otherDatabase = *other.Load();
  for (auto _ : state) {
    state.PauseTiming();
    otherDatabase.AddSample({Database::GenerateID(), 6100, 2, "Gold 1"});
    if (!other.Save(otherDatabase)) state.SkipWithError("the other window cannot write");
    state.ResumeTiming();
    database.AddSample({Database::GenerateID(), 9150, 3, "Gold 0"});
    if (!mine.Save(database)) state.SkipWithError("cannot write the sample file");
  }
  if (database.samples.size() != static_cast<size_t>(kManySamples + 2 * state.iterations()))
    state.SkipWithError("a save lost samples");
  state.counters["samples"] = static_cast<double>(database.samples.size());
}
BENCHMARK(BM_MergingSaveWith100kStored)->Unit(benchmark::kMillisecond);

// The store update alone, for comparison with the whole record above.
void BM_AddSampleWith100kStored(benchmark::State& state) {
  Database database = StoreOf(MakeSamples(kManySamples, 50, kManySamples));
  const QuietStderr quiet;
  for (auto _ : state)
    database.AddSample({Database::GenerateID(), 9150, 3, "Gold 0"});
}
BENCHMARK(BM_AddSampleWith100kStored)->Unit(benchmark::kMicrosecond);

// Removing one sample from a store of 100,000 as its delete button does: the
// removal with its trace line, the profiles rebuilt, the save (no other
// window). The sample is put back between iterations, untimed.
void BM_RemoveOneSampleWith100kStored(benchmark::State& state) {
  const TempUserStorage storage;
  const std::vector<Database::Sample> samples = MakeSamples(kManySamples, kManyMaterials, kManySamples);
  Database database = StoreOf(samples);
  const QuietStderr quiet;
  SampleFileSync sync;
  if (!sync.Save(database)) state.SkipWithError("cannot write the sample file");
  size_t next = 0;
  for (auto _ : state) {
    const std::vector<SampleChange> removal = RemovalOf(database, samples[next].id);
    ApplyChanges(database, removal);
    if (!sync.Save(database)) state.SkipWithError("cannot write the sample file");
    state.PauseTiming();
    ApplyChanges(database, Inverted(removal));
    next = (next + 7919) % samples.size();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_RemoveOneSampleWith100kStored)->Unit(benchmark::kMillisecond);

// The rows of the materials list from 100,000 samples over 1,000 materials,
// made again after every change of the store.
void BM_SummarizeMaterials100k(benchmark::State& state) {
  const Database database = StoreOf(MakeSamples(kManySamples, kManyMaterials, kManySamples));
  for (auto _ : state)
    benchmark::DoNotOptimize(SummarizeMaterials(database));
}
BENCHMARK(BM_SummarizeMaterials100k)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace lithona::bench
