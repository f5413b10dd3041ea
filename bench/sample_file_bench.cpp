// Loading and saving a sample file of 100,000 lines: the pure text work
// (parse, format) and the whole way through SDL's user storage, as at start-up
// and after every recorded sample.
#include <benchmark/benchmark.h>

#include <sstream>

#include "bench_support.h"
#include "database.h"
#include "sample_file.h"
#include "sample_record.h"
#include "storage_location.h"

namespace lithona::bench {
namespace {

constexpr int kLines = 100000;
// A file whose lines name only this many ids: most lines replace an earlier
// sample, as in a file that was appended to by hand or merged from copies.
constexpr int kRepeatedIds = 1000;

// The sample file holding one line per sample, in order.
std::string FileOf(const std::vector<Database::Sample>& samples) {
  std::ostringstream text;
  for (const Database::Sample& sample : samples)
    text << sample << '\n';
  return std::move(text).str();
}

void BM_ParseSampleFile100k(benchmark::State& state) {
  const std::string text = FileOf(MakeSamples(kLines, 50, kLines));
  for (auto _ : state)
    benchmark::DoNotOptimize(ParseSampleFile(text));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_ParseSampleFile100k)->Unit(benchmark::kMillisecond);

void BM_FormatSampleFile100k(benchmark::State& state) {
  const Database database = StoreOf(MakeSamples(kLines, 50, kLines));
  for (auto _ : state)
    benchmark::DoNotOptimize(FormatSampleFile(database));
}
BENCHMARK(BM_FormatSampleFile100k)->Unit(benchmark::kMillisecond);

// Start-up's loading: open the storage, read the file, parse it, build the
// store and log every sample (to /dev/null here). The argument is the number
// of distinct ids among the 100,000 lines.
void BM_LoadFromUserStorage100k(benchmark::State& state) {
  const TempUserStorage storage;
  storage.Write(kSampleFileName, FileOf(MakeSamples(kLines, 50, static_cast<int>(state.range(0)))));
  const QuietStderr quiet;
  size_t loaded = 0;
  for (auto _ : state) {
    const std::optional<Database> database = Database::FromUserStorage();
    loaded = database ? database->samples.size() : 0;
  }
  if (loaded != static_cast<size_t>(state.range(0))) state.SkipWithError("the file did not load whole");
}
BENCHMARK(BM_LoadFromUserStorage100k)->Arg(kLines)->Arg(kRepeatedIds)->Unit(benchmark::kMillisecond);

// Saving the whole store through SDL's user storage, as after every sample.
void BM_SaveToUserStorage100k(benchmark::State& state) {
  const TempUserStorage storage;
  const Database database = StoreOf(MakeSamples(kLines, 50, kLines));
  for (auto _ : state)
    if (!database.WriteToUserStorage()) state.SkipWithError("cannot write the sample file");
}
BENCHMARK(BM_SaveToUserStorage100k)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace lithona::bench
