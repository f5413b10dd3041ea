// The one rule that gives records without an identifier (id 0) a fresh one.
#include <algorithm>
#include <cstdint>
#include <string>
#include <unordered_map>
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

uint64_t ScriptedId() {
  if (asked < script.size()) return script[asked++];
  ADD_FAILURE() << "asked for more ids than the case offers";
  return (uint64_t{0xffff} << 48) + asked++;  // one that ends the asking
}

TEST(AssignFreshIds, TakesNoIdThatIsZeroStoredNamedOrGivenBefore) {
  struct Case {
    const char* what;
    std::vector<uint64_t> ids;  // of the records, in order
    std::vector<uint64_t> stored;
    std::vector<uint64_t> offered;
    std::vector<uint64_t> expected;
  };
  const std::vector<Case> cases = {
      {"no record without an id: nothing is asked", {5, 6}, {}, {}, {5, 6}},
      {"0 is no identifier", {0}, {}, {0, 9}, {9}},
      {"the id of a stored sample", {0}, {9}, {9, 10}, {10}},
      {"the id of an earlier record", {9, 0}, {}, {9, 10}, {9, 10}},
      {"the id of a later record", {0, 9}, {}, {9, 10}, {10, 9}},
      {"an id given to an earlier record", {0, 0}, {}, {9, 9, 10}, {9, 10}},
      {"a source that repeats itself", {0, 7, 0, 0}, {8}, {7, 8, 7, 11, 8, 11, 12, 0, 13}, {11, 7, 12, 13}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<Sample> records;
    for (const uint64_t id : c.ids)
      records.push_back(
          {id, static_cast<int32_t>(100 + records.size()), 1, "R" + std::to_string(records.size())});
    std::unordered_map<uint64_t, Sample> stored;
    for (const uint64_t id : c.stored)
      stored[id] = {id, 1, 1, "Stored"};
    script = c.offered;
    asked = 0;

    const bool hadUnnamed = AssignFreshIds(records, stored, ScriptedId);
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

}  // namespace
}  // namespace lithona::test
