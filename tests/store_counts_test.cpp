// Rock counts beyond what the samples have seen: more than twice the largest
// count recorded for the material (for a new one, for any material), or so
// many that the multiples lie closer than the accepted error.
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "count_experience.h"
#include "samples.h"

namespace lithona::test {
namespace {

using Why = CountBeyondExperience::Why;

TEST(CountsBeyondExperience, MeasuredAgainstTheMaterialOrElseTheWholeStore) {
  const Database store = StoreOf({{1, 6100, 2, "Gold"},
                                  {2, 3050, 1, "Gold"},
                                  {3, 33600, 6, "Silver"},
                                  {4, 840000, 200, "Iron"},
                                  {5, 4200, 0, "Slag"}});  // no rocks: counts as none
  const LargestCounts largest = FindLargestCounts(store);
  EXPECT_EQ(largest.anyMaterial, 200);
  struct Case {
    const char* material;
    int32_t count;
    std::optional<Why> why;
    int32_t mostSeen;
  };
  const Case cases[] = {
      {"Gold", 4, std::nullopt, 0},  // twice the most is still seen
      {"Gold", 5, Why::kMoreThanSeen, 2},
      {"Silver", 12, std::nullopt, 0},
      {"Silver", 15, Why::kMoreThanSeen, 6},
      {"Gold", std::numeric_limits<int32_t>::max(), Why::kMoreThanSeen, 2},
      {"Iron", 249, std::nullopt, 0},
      {"Iron", 250, Why::kMultiplesTooDense, 200},  // within twice 200, but dense
      {"Iron", 401, Why::kMoreThanSeen, 200},
      {"Tin", 400, Why::kMultiplesTooDense, 200},  // a new material: the store's most
      {"Tin", 401, Why::kMoreThanSeen, 200},
      {"Slag", 1, std::nullopt, 0},  // a most of 0 rocks sets no limit
      {"Slag", 300, Why::kMultiplesTooDense, 0},
      {"Gold", 0, std::nullopt, 0},
      {"Gold", -3, std::nullopt, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.count << " " << c.material);
    const std::optional<CountBeyondExperience> beyond = BeyondExperience(largest, c.material, c.count);
    ASSERT_EQ(beyond.has_value(), c.why.has_value());
    if (!beyond) continue;
    EXPECT_EQ(beyond->why, *c.why);
    EXPECT_EQ(beyond->mostSeen, c.mostSeen);
  }
}

TEST(CountsBeyondExperience, AStoreWithoutSamplesHoldsNothing) {
  for (const Database& store : {StoreOf({}), StoreOf({{1, 4200, 0, "Slag"}})}) {
    const LargestCounts largest = FindLargestCounts(store);
    for (const int32_t count : {1, 15, 250, 18517, std::numeric_limits<int32_t>::max()})
      EXPECT_FALSE(BeyondExperience(largest, "Silver", count)) << count;
  }
}

TEST(CountsBeyondExperience, TheLineSaysWhy) {
  EXPECT_EQ(BeyondExperienceLine(15, {Why::kMoreThanSeen, 6}),
            "15 rocks: more than any sample so far, at most 6");
  EXPECT_EQ(BeyondExperienceLine(300, {Why::kMultiplesTooDense, 200}),
            "300 rocks: so many that any scan value fits some count");
}

}  // namespace
}  // namespace lithona::test
