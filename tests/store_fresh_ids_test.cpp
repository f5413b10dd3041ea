// The one rule that gives records without an identifier (id 0) a fresh one.
#include <algorithm>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "fresh_ids.h"
#include "samples.h"

namespace lithona::test {
namespace {

// An identifier source that hands out the ids of `script` in turn, so a case
// can offer the ids a fresh one must not take.
std::vector<uint64_t> script;
size_t asked = 0;

uint64_t ScriptedId(const Sample&, uint32_t, uint32_t) {
  if (asked < script.size()) return script[asked++];
  ADD_FAILURE() << "asked for more ids than the case offers";
  return (uint64_t{0xffff} << 48) + asked++;  // one that ends the asking
}

TEST(AssignFreshIds, TakesNoIdThatIsZeroNamedOrGivenBefore) {
  struct Case {
    const char* what;
    std::vector<uint64_t> ids;  // of the records, in order
    std::vector<uint64_t> offered;
    std::vector<uint64_t> expected;
  };
  const std::vector<Case> cases = {
      {"no record without an id: nothing is asked", {5, 6}, {}, {5, 6}},
      {"0 is no identifier", {0}, {0, 9}, {9}},
      {"the id of an earlier record", {9, 0}, {9, 10}, {9, 10}},
      {"the id of a later record", {0, 9}, {9, 10}, {10, 9}},
      {"an id given to an earlier record", {0, 0}, {9, 9, 10}, {9, 10}},
      {"a source that repeats itself", {0, 7, 0, 0}, {7, 11, 7, 11, 12, 0, 13}, {11, 7, 12, 13}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<Sample> records;
    for (const uint64_t id : c.ids)
      records.push_back(
          {id, static_cast<int32_t>(100 + records.size()), 1, "R" + std::to_string(records.size())});
    script = c.offered;
    asked = 0;

    const bool hadUnnamed = AssignFreshIds(records, ScriptedId);
    EXPECT_EQ(hadUnnamed, std::find(c.ids.begin(), c.ids.end(), 0) != c.ids.end());
    EXPECT_EQ(asked, c.offered.size()) << "every offered id, and no more, was asked for";
    ASSERT_EQ(records.size(), c.expected.size());
    for (size_t i = 0; i < records.size(); ++i) {
      EXPECT_EQ(records[i].id, c.expected[i]) << "record " << i;
      EXPECT_EQ(records[i].scan, static_cast<int32_t>(100 + i)) << "the rest of a record stays";
      EXPECT_EQ(records[i].material, "R" + std::to_string(i));
    }
  }
}

// What makes a hand-written line's sample the same in every window: its id
// comes from the line alone.
TEST(AssignFreshIds, EveryReadingOfTheSameLinesGivesTheSameIds) {
  const std::vector<Sample> lines = {{0, 7777, 3, "Handwritten"},  {0x66a1b2c30d4e5f60, 9150, 3, "Gold"},
                                     {0, 7777, 3, "Handwritten"},  {0, 7778, 3, "Handwritten"},
                                     {0, 7777, 3, "Handwritten "}, {0, 7777, 2, "Handwritten"}};
  std::vector<Sample> first = lines, second = lines;
  AssignFreshIds(first);
  AssignFreshIds(second);
  std::set<uint64_t> ids;
  for (size_t i = 0; i < lines.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(first[i].id, second[i].id);
    EXPECT_NE(first[i].id, 0u);
    if (lines[i].id == 0) {
      EXPECT_LT(first[i].id, uint64_t{1} << 32) << "sorts before every recorded sample";
    }
    ids.insert(first[i].id);
  }
  EXPECT_EQ(ids.size(), lines.size()) << "two equal lines are two samples; any other field tells them apart";

  // Another window's lines around them change nothing.
  std::vector<Sample> withMore = {{0x66a1b2c30d4e0001, 100, 1, "Tin"}};
  withMore.insert(withMore.end(), lines.begin(), lines.end());
  AssignFreshIds(withMore);
  for (size_t i = 0; i < lines.size(); ++i)
    EXPECT_EQ(withMore[i + 1].id, first[i].id) << i;

  // The same in every build: a changed hash would rename every hand-written
  // sample of the files users already have.
  EXPECT_EQ(DerivedId({0, 7777, 3, "Handwritten"}, 0, 0), DerivedId({5, 7777, 3, "Handwritten"}, 0, 0));
  EXPECT_NE(DerivedId({0, 7777, 3, "Handwritten"}, 0, 0), DerivedId({0, 7777, 3, "Handwritten"}, 1, 0));
  EXPECT_NE(DerivedId({0, 7777, 3, "Handwritten"}, 0, 0), DerivedId({0, 7777, 3, "Handwritten"}, 0, 1));
}

}  // namespace
}  // namespace lithona::test
