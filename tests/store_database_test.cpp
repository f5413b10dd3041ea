#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <random>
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
      {"half rounds up, not down", {{1, 6101, 2, "Gold"}}, 9150, {3, "Gold", 3.0 / 9153}},
      {"the smaller error wins", {gold, {2, 3049, 1, "Pyrite"}}, 9152, {3, "Gold", 2.0 / 9150}},
      {"the smaller error wins, either way", {gold, {2, 3049, 1, "Pyrite"}}, 9148, {3, "Pyrite", 1.0 / 9147}},
  };
  ExpectPredictions(cases);
}

// The nearest multiple, above the reading as well as below it, with Copper
// at 4200 a rock and Gold at 3051.
TEST(Predict, TakesTheNearestMultipleAboveOrBelow) {
  const Sample copper{1, 4200, 1, "Copper"};
  const Sample gold{2, 3051, 1, "Gold"};
  const Sample unit{3, 1, 1, "Grain"};
  const Sample pair{4, 2, 1, "Pair"};
  const std::vector<PredictCase> cases = {
      {"a hair below 2 rocks", {copper}, 8398, {2, "Copper", 2.0 / 8400}},
      {"a little above 2 rocks", {copper}, 8405, {2, "Copper", 5.0 / 8400}},
      {"one below 4 rocks", {copper}, 16799, {4, "Copper", 1.0 / 16800}},
      {"one above 4 rocks", {copper}, 16801, {4, "Copper", 1.0 / 16800}},
      {"one below 2 rocks of 3051", {gold}, 6101, {2, "Gold", 1.0 / 6102}},
      {"exact multiple", {copper, gold}, 12600, {3, "Copper", 0.0}},
      {"exact multiple of the other", {copper, gold}, 12204, {4, "Gold", 0.0}},
      // Below half a rock the nearest multiple has no rock: never named.
      {"nearest multiple is 0 rocks", {copper}, 2099, {0, "Unknown", 0.002}},
      {"negative reading", {copper}, -4200, {-1, "Unknown", 0.002}},
      // The largest readings: the count reaches the int32 range, and rounding
      // up takes the multiple past it.
      {"largest reading, 1 a rock", {unit}, kInt32Max, {kInt32Max, "Grain", 0.0}},
      {"largest reading, multiple above int32", {pair}, kInt32Max, {1073741824, "Pair", 1.0 / 2147483648.0}},
      {"largest reading, 4200 a rock", {copper}, kInt32Max, {511306, "Copper", 1553.0 / 2147485200.0}},
  };
  ExpectPredictions(cases);
}

// Whatever the store, the material named is the one whose nearest multiple
// comes closest, and every reading within 0.2 % of a material's multiple is
// named: by that material, or by one that comes closer still.
TEST(Predict, EveryReadingWithinTheBandOfAMultipleIsNamed) {
  std::mt19937 random(20);
  std::uniform_int_distribution<int32_t> perRock(1000, 20000);
  std::uniform_int_distribution<int32_t> rocks(1, 60);
  std::uniform_real_distribution<double> off(-0.00199, 0.00199);
  for (int store = 0; store < 50; ++store) {
    std::vector<Sample> samples;
    std::vector<int32_t> values;
    for (uint64_t id = 1; id <= 6; ++id) {
      values.push_back(perRock(random));
      samples.push_back({id, values.back(), 1, "M" + std::to_string(id)});
    }
    const Database database = StoreOf(samples);
    for (int reading = 0; reading < 200; ++reading) {
      const int32_t value = values[static_cast<size_t>(reading) % values.size()];
      const int32_t scan = static_cast<int32_t>(std::lround(value * rocks(random) * (1 + off(random))));
      // The smallest error of any material's nearest multiple, by brute force.
      double best = std::numeric_limits<double>::infinity();
      for (int32_t v : values) {
        const int64_t k = std::llround(static_cast<double>(scan) / v);
        if (k >= 1) best = std::min(best, std::fabs(static_cast<double>(v * k - scan)) / (v * k));
      }
      SCOPED_TRACE(testing::Message() << "store " << store << ", scan " << scan);
      const Prediction prediction = database.Predict(scan);
      if (best < 0.002) {
        EXPECT_NE(prediction.material, "Unknown");
        EXPECT_DOUBLE_EQ(prediction.error, best);
        const int32_t named = static_cast<int32_t>(database.profiles.at(prediction.material).total);
        EXPECT_EQ(int64_t{named} * prediction.count, std::llround(static_cast<double>(scan) / named) * named);
      } else {
        EXPECT_EQ(prediction.material, "Unknown");
      }
    }
  }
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

// Copper at 4200 a rock and Silver at 5600: 16800 is 4 of one and 3 of the
// other, exactly.
TEST(Candidates, EveryMaterialWithinTheBandBestFirst) {
  const Sample copper{1, 4200, 1, "Copper"};
  const Sample silver{2, 5600, 1, "Silver"};
  const Sample gold{3, 3051, 1, "Gold"};
  const Sample tin{4, 16805, 1, "Tin"};
  struct Case {
    const char* what;
    std::vector<Sample> samples;
    int32_t scan;
    std::vector<std::pair<int32_t, std::string>> expected;  // count and material, best first
  };
  const std::vector<Case> cases = {
      {"empty store", {}, 16800, {}},
      {"nothing within the band", {copper, silver}, 16900, {}},
      {"one", {copper, gold}, 8398, {{2, "Copper"}}},
      {"the better first", {copper, gold, tin}, 16801, {{4, "Copper"}, {1, "Tin"}}},
      {"the better first, whatever the order", {tin, gold, copper}, 16804, {{1, "Tin"}, {4, "Copper"}}},
      {"both near the edge of the band", {copper, gold, tin}, 16830, {{1, "Tin"}, {4, "Copper"}}},
      {"one just inside, one just outside", {copper, gold, tin}, 16770, {{4, "Copper"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Database database = StoreOf(c.samples);
    const std::vector<Prediction> candidates = database.Candidates(c.scan);
    std::vector<std::pair<int32_t, std::string>> named;
    for (const Prediction& candidate : candidates) {
      named.emplace_back(candidate.count, candidate.material);
      EXPECT_FLOAT_EQ(static_cast<float>(candidate.error),
                      database.GetError(c.scan, candidate.count, candidate.material));
    }
    EXPECT_EQ(named, c.expected);
    const Prediction prediction = database.Predict(c.scan);
    if (!candidates.empty()) {
      EXPECT_EQ(prediction.material, candidates.front().material);
      EXPECT_EQ(prediction.count, candidates.front().count);
      EXPECT_DOUBLE_EQ(prediction.error, candidates.front().error);
    } else {
      EXPECT_EQ(prediction.material, "Unknown");
    }
  }
}

TEST(Candidates, EqualErrorsKeepTheProfilesOrderAndTheFirstIsPredicted) {
  const Database store = StoreOf({{1, 4200, 1, "Copper"}, {2, 5600, 1, "Silver"}, {3, 8400, 1, "Iron"}});
  std::vector<std::string> inMapOrder;
  for (const auto& [name, profile] : store.profiles)
    inMapOrder.push_back(name);
  const std::vector<Prediction> candidates = store.Candidates(16800);  // 4, 3 and 2 rocks, exactly
  ASSERT_EQ(candidates.size(), 3u);
  for (size_t i = 0; i < candidates.size(); ++i) {
    EXPECT_EQ(candidates[i].material, inMapOrder[i]);
    EXPECT_EQ(candidates[i].error, 0.0);
  }
  EXPECT_EQ(store.Predict(16800).material, inMapOrder.front());
}

// The closest material however far off: what "Unknown" says came nearest.
TEST(Closest, TheNearestMultipleOfAnyMaterialHoweverFar) {
  const Sample gold{1, 6110, 2, "Gold"};  // 3055 a rock
  const Sample copper{2, 4200, 1, "Copper"};
  struct Case {
    const char* what;
    std::vector<Sample> samples;
    int32_t scan;
    std::optional<Prediction> expected;
  };
  const std::vector<Case> cases = {
      {"empty store", {}, 6124, std::nullopt},
      {"0.23 % above 2 rocks", {gold, copper}, 6124, Prediction{2, "Gold", 14.0 / 6110}},
      {"the nearer of two, below", {gold, copper}, 8390, Prediction{2, "Copper", 10.0 / 8400}},
      {"far off still names one", {gold, copper}, 5000, Prediction{2, "Gold", 1110.0 / 6110}},
      {"below half a rock of each", {gold, copper}, 1000, std::nullopt},
      {"within the band too", {gold}, 6110, Prediction{2, "Gold", 0.0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::optional<Prediction> closest = StoreOf(c.samples).Closest(c.scan);
    ASSERT_EQ(closest.has_value(), c.expected.has_value());
    if (!closest) continue;
    EXPECT_EQ(closest->count, c.expected->count);
    EXPECT_EQ(closest->material, c.expected->material);
    EXPECT_DOUBLE_EQ(closest->error, c.expected->error);
  }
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
