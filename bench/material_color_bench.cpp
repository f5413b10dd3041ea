// The colour of a material's name, computed for the rock on every frame of
// the result panel: the two fixed colours and hashed names of each length
// class of the hash.
#include <benchmark/benchmark.h>

#include "lithona.h"

namespace lithona::bench {
namespace {

void BM_MaterialColor(benchmark::State& state, std::string name) {
  for (auto _ : state)
    benchmark::DoNotOptimize(Lithona::GetMaterialColor(name));
}
BENCHMARK_CAPTURE(BM_MaterialColor, Unknown, std::string("Unknown"));
BENCHMARK_CAPTURE(BM_MaterialColor, Quantanium, std::string("Quantanium"));
BENCHMARK_CAPTURE(BM_MaterialColor, Gold_4, std::string("Gold"));
BENCHMARK_CAPTURE(BM_MaterialColor, RoughCopper_12, std::string("Rough Copper"));
BENCHMARK_CAPTURE(BM_MaterialColor, Name_24, std::string("Inert Materials Sample 2"));
BENCHMARK_CAPTURE(BM_MaterialColor, Digits_40, std::string("0123456789012345678901234567890123456789"));
BENCHMARK_CAPTURE(BM_MaterialColor, Name_100, std::string(100, 'x'));

}  // namespace
}  // namespace lithona::bench
