// The store's hot paths: a prediction, which runs on every key press from a
// scan value of 3000 up, and recording one sample into a large store, which
// runs on the click of Add and must not hold up the next frame.
#include <benchmark/benchmark.h>

#include "bench_support.h"
#include "database.h"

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

// What Lithona::AddSample does with the store: a fresh identifier, the store
// update (with its log line) and the rewrite of the whole sample file through
// SDL's user storage, here with 100,000 samples stored.
void BM_RecordOneSampleWith100kStored(benchmark::State& state) {
  const TempUserStorage storage;
  Database database = StoreOf(MakeSamples(kManySamples, 50, kManySamples));
  const QuietStderr quiet;
  if (!database.WriteToUserStorage()) state.SkipWithError("cannot write the sample file");
  for (auto _ : state) {
    database.AddSample({Database::GenerateID(), 9150, 3, "Gold 0"});
    benchmark::DoNotOptimize(database.WriteToUserStorage());
  }
  state.counters["samples"] = static_cast<double>(database.samples.size());
}
BENCHMARK(BM_RecordOneSampleWith100kStored)->Unit(benchmark::kMillisecond);

// The store update alone, for comparison with the whole record above.
void BM_AddSampleWith100kStored(benchmark::State& state) {
  Database database = StoreOf(MakeSamples(kManySamples, 50, kManySamples));
  const QuietStderr quiet;
  for (auto _ : state)
    database.AddSample({Database::GenerateID(), 9150, 3, "Gold 0"});
}
BENCHMARK(BM_AddSampleWith100kStored)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace lithona::bench
