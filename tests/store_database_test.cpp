#include <cmath>
#include <cstdint>
#include <limits>
#include <span>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "capture.h"
#include "database.h"
#include "samples.h"
#include "store_expectations.h"

namespace lithona::test {
namespace {

constexpr int32_t kInt32Max = std::numeric_limits<int32_t>::max();
constexpr int32_t kInt32Min = std::numeric_limits<int32_t>::min();

struct PredictCase {
  const char* what;
  std::vector<Sample> samples;
  int32_t scan;
  Prediction expected;
};

// Predicts each case's scan value from a store of its samples.
void ExpectPredictions(std::span<const PredictCase> cases) {
  for (const PredictCase& c : cases) {
    SCOPED_TRACE(c.what);
    const Prediction prediction = StoreOf(c.samples).Predict(c.scan);
    EXPECT_EQ(prediction.count, c.expected.count);
    EXPECT_EQ(prediction.material, c.expected.material);
    EXPECT_DOUBLE_EQ(prediction.error, c.expected.error);
  }
}

TEST(Predict, NamesTheClosestWholeMultipleWithinTwoPerMille) {
  const Sample gold{1, 6100, 2, "Gold"};  // 3050 a rock
  const std::vector<PredictCase> cases = {
      {"empty store divides by 4000", {}, 12000, {3, "Unknown", 0.002}},
      {"exact multiple", {gold}, 9150, {3, "Gold", 0.0}},
      {"just above a multiple", {gold}, 9160, {3, "Gold", 10.0 / 9150}},
      {"too far above", {gold}, 9200, {3, "Unknown", 0.002}},
      {"below one rock", {gold}, 3000, {1, "Unknown", 0.002}},
      // Mean 3050.5 rounds up to 3051: 9153 is 3 rocks, 9150 is not a multiple.
      {"half rounds up", {{1, 6101, 2, "Gold"}}, 9153, {3, "Gold", 0.0}},
      {"half rounds up, not down", {{1, 6101, 2, "Gold"}}, 9150, {3, "Unknown", 0.002}},
      {"the smaller error wins", {gold, {2, 3049, 1, "Pyrite"}}, 9152, {3, "Gold", 2.0 / 9150}},
      {"the smaller error wins, either way", {gold, {2, 3049, 1, "Pyrite"}}, 9148, {3, "Pyrite", 1.0 / 9147}},
  };
  ExpectPredictions(cases);
}

TEST(Predict, EqualErrorsGoToTheFirstProfileInMapOrder) {
  const Database store = StoreOf({{1, 3050, 1, "Gold"}, {2, 6100, 2, "Fool's Gold"}});
  ASSERT_EQ(store.profiles.size(), 2u);
  EXPECT_EQ(store.Predict(9150).material, store.profiles.begin()->first);
}

// Stores whose averages the plain arithmetic cannot take: a per-rock value
// that rounds to 0 (integer division by zero), a negative one (a "multiple"
// with a negative count), and samples without rocks (infinite or NaN means,
// whose conversion to an integer is undefined).
TEST(Predict, SkipsProfilesWithoutAUsablePerRockValue) {
  const Sample gold{1, 6100, 2, "Gold"};
  const std::vector<PredictCase> cases = {
      {"per-rock value rounds to 0", {gold, {2, 1, 3, "Dust"}}, 9150, {3, "Gold", 0.0}},
      {"negative per-rock value", {{1, -3050, 1, "Antimatter"}}, 9150, {-3, "Unknown", 0.002}},
      // Store-wide means infinite or NaN: the count estimate uses 4000.
      {"no rocks: infinite mean", {gold, {2, 9150, 0, "Void"}}, 12000, {3, "Unknown", 0.002}},
      {"no rocks: NaN mean", {gold, {2, 0, 0, "Void"}}, 9150, {3, "Gold", 0.0}},
      {"no rocks: NaN mean, nothing matches", {{2, 0, 0, "Void"}}, 12000, {3, "Unknown", 0.002}},
      // A negative scan value gives a negative count and a negative error,
      // which would beat every real match.
      {"negative scan value", {{1, 2, 1, "Tin"}}, -5, {-3, "Unknown", 0.002}},
      // A store-wide mean of 0 would make the estimate infinite.
      {"zero mean", {{1, 0, 1, "Air"}}, 12000, {3, "Unknown", 0.002}},
  };
  ExpectPredictions(cases);
}

TEST(Predict, CountEstimateBeyondInt32IsPinnedToItsEnds) {
  // One rock in 2147483647 gives a mean near 5e-10: the estimate is ~4e18.
  const Database store = StoreOf({{1, 1, kInt32Max, "Sand"}});
  EXPECT_EQ(store.Predict(kInt32Max).count, kInt32Max);
  EXPECT_EQ(store.Predict(kInt32Min).count, kInt32Min);
  EXPECT_EQ(store.Predict(kInt32Max).material, "Unknown");
}

TEST(GetError, ComparesTheExpectedMultipleWithTheScan) {
  struct Case {
    const char* what;
    std::vector<Sample> samples;
    int32_t scan, quantity;
    std::string material;
    float expected;
  };
  const Sample gold{1, 6100, 2, "Gold"};
  const float infinity = std::numeric_limits<float>::infinity();
  const std::vector<Case> cases = {
      {"off by 50", {gold}, 9200, 3, "Gold", 50.0f / 9150.0f},
      {"exact", {gold}, 9150, 3, "Gold", 0.0f},
      {"no rocks", {gold}, 9150, 0, "Gold", infinity},
      {"unknown material", {gold}, 9150, 3, "Silver", 0.0f},
      {"names are case-sensitive", {gold}, 9150, 3, "gold", 0.0f},
      {"mean 2.5 rounds to 3", {{1, 5, 2, "Tin"}}, 6, 2, "Tin", 0.0f},
      {"mean -2.5 rounds to -3", {{1, -5, 2, "Tin"}}, -6, 2, "Tin", 0.0f},
      {"mean 3050.5 rounds to 3051", {{1, 6101, 2, "Gold"}}, 9153, 3, "Gold", 0.0f},
      // 3050 * 1000000 leaves the int32 range; wrapped it would be negative.
      {"expected value beyond int32", {gold}, 9150, 1000000, "Gold", (3.05e9f - 9150.0f) / 3.05e9f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_FLOAT_EQ(StoreOf(c.samples).GetError(c.scan, c.quantity, c.material), c.expected);
  }
}

TEST(GetError, AMaterialWithoutAFiniteMeanHasNoFiniteError) {
  for (const Sample& rockless : {Sample{1, 9150, 0, "Void"}, Sample{1, 0, 0, "Void"}}) {
    SCOPED_TRACE(rockless.scan);
    EXPECT_FALSE(std::isfinite(StoreOf({rockless}).GetError(9150, 3, "Void")));
  }
}

TEST(MatchMaterialPrefix, CompletesIgnoringAsciiCase) {
  const Database store = StoreOfMaterials({"Gold", "Rough Silver", "\xc3\x89tain", "Azurite", "zYmite"});
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"gO", "Gold"},
      // Both ends of the alphabet, folded either way.
      {"aZ", "Azurite"},
      {"AZURITE", "Azurite"},
      {"ZyM", "zYmite"},
      {"zymite", "zYmite"},
      {"GOLD", "Gold"},
      {"Gold", "Gold"},
      {"rough s", "Rough Silver"},
      {"\xc3\x89t", "\xc3\x89tain"},
      {"\xc3\xa9t", ""},  // é is not É: only A to Z change case
      {"Golden", ""},
      {"Rough Silver and more", ""},
      {"x", ""},
  };
  for (const auto& [prefix, expected] : cases) {
    SCOPED_TRACE(prefix);
    EXPECT_EQ(store.MatchMaterialPrefix(prefix), expected);
  }
}

TEST(MatchMaterialPrefix, EmptyPrefixGivesTheFirstProfileOrNothing) {
  EXPECT_EQ(Database().MatchMaterialPrefix(""), "");
  const Database store = StoreOfMaterials({"Gold", "Silver"});
  EXPECT_EQ(store.MatchMaterialPrefix(""), store.profiles.begin()->first);
}

TEST(AddSample, AddsAndTracesANewSample) {
  CaptureStderr traces;
  Database store;
  store.AddSample({0x66a1b2c30d4e5f60, 9150, 3, "Rough Gold"});
  store.AddSample({0x1a, 100, 1, "Silver"});
  EXPECT_EQ(traces.Text(),
            "Added new sample: 66a1b2c30d4e5f60 9150 3 Rough Gold\n"
            "Added new sample: 1a 100 1 Silver\n");
  EXPECT_EQ(store.samples.size(), 2u);
  EXPECT_DOUBLE_EQ(store.profiles.at("Rough Gold").total, 3050.0);
  EXPECT_EQ(store.profiles.at("Rough Gold").count, 1);
  ExpectProfilesMatchSamples(store);
}

TEST(AddSample, SameIdReplacesTheSampleAndRebuildsProfiles) {
  Database store = StoreOf({{1, 6100, 2, "Gold"}, {2, 9150, 3, "Gold"}, {3, 100, 1, "Silver"}});
  CaptureStderr traces;
  store.AddSample({3, 3200, 1, "Gold"});
  EXPECT_EQ(traces.Text(), "Updated sample: 3 3200 1 Gold\n");
  EXPECT_EQ(store.samples.size(), 3u);
  EXPECT_EQ(store.samples.at(3), (Sample{3, 3200, 1, "Gold"}));
  EXPECT_EQ(store.profiles.count("Silver"), 0u) << "a material without samples keeps no profile";
  ExpectProfilesMatchSamples(store);
  EXPECT_DOUBLE_EQ(store.profiles.at("Gold").total, 3050.0 + 3050.0 + 3200.0);
}

TEST(RecalculateProfiles, RebuildsFromTheSamplesAlone) {
  Database store = StoreOf({{1, 6100, 2, "Gold"}, {2, 100, 1, "Silver"}});
  store.profiles["Stale"] = {5.0, 7};
  store.profiles["Gold"] = {1.0, 1};
  store.perRockSum = -1.0;
  store.RecalculateProfiles();
  ExpectProfilesMatchSamples(store);
}

TEST(GenerateID, UpperHalfIsTheTimeInSeconds) {
  // Retried until both identifiers fall within one second of the clock.
  for (int attempt = 0; attempt < 100; ++attempt) {
    const uint64_t before = NowSeconds();
    const uint64_t first = Database::GenerateID();
    const uint64_t second = Database::GenerateID();
    const uint64_t after = NowSeconds();
    if (before != after) continue;
    EXPECT_EQ(first >> 32, before);
    EXPECT_EQ(second >> 32, before);
    EXPECT_NE(first, second) << "the lower halves are random";
    return;
  }
  FAIL() << "the clock never stayed within one second";
}

}  // namespace
}  // namespace lithona::test
