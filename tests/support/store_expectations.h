#pragma once

#include <cmath>
#include <map>
#include <string>

#include <gtest/gtest.h>

#include "database.h"

namespace lithona::test {

// `actual` is `expected` as EXPECT_DOUBLE_EQ compares them or, with `relative`
// above 0 and a finite `expected`, to within that fraction of it.
inline void ExpectSumsAgree(double actual, double expected, double relative) {
  if (relative > 0 && std::isfinite(expected)) {
    EXPECT_NEAR(actual, expected, relative * std::fabs(expected));
  } else {
    EXPECT_DOUBLE_EQ(actual, expected);
  }
}

// The store's invariant: every profile is the sum and count of the per-rock
// values of the samples of its material, no material without samples has a
// profile, and perRockSum is the sum over all samples. A store of thousands
// of samples summed them in file order and this check sums in the map's, so
// the sums agree only up to rounding: `relative` says how closely (see
// ExpectSumsAgree).
inline void ExpectProfilesMatchSamples(const Database& database, double relative = 0) {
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
    ExpectSumsAgree(found->second.total, profile.total, relative);
    EXPECT_EQ(found->second.count, profile.count);
  }
  ExpectSumsAgree(database.perRockSum, expectedSum, relative);
}

}  // namespace lithona::test
