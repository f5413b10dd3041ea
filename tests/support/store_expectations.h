#pragma once

#include <map>
#include <string>

#include <gtest/gtest.h>

#include "database.h"

namespace lithona::test {

// The store's invariant: every profile is the sum and count of the per-rock
// values of the samples of its material, no material without samples has a
// profile, and perRockSum is the sum over all samples.
inline void ExpectProfilesMatchSamples(const Database& database) {
  std::map<std::string, Database::Profile> expected;
  double expectedSum = 0.0;
  for (const auto& [id, sample] : database.samples) {
    const double value = static_cast<double>(sample.scan) / sample.quantity;
    expected[sample.material].total += value;
    expected[sample.material].count += 1;
    expectedSum += value;
  }
  ASSERT_EQ(database.profiles.size(), expected.size());
  for (const auto& [material, profile] : expected) {
    SCOPED_TRACE(material);
    const auto found = database.profiles.find(material);
    ASSERT_NE(found, database.profiles.end());
    EXPECT_DOUBLE_EQ(found->second.total, profile.total);
    EXPECT_EQ(found->second.count, profile.count);
  }
  EXPECT_DOUBLE_EQ(database.perRockSum, expectedSum);
}

}  // namespace lithona::test
