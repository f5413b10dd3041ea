// Importing a sample file dropped onto the window: which of its records the
// store gains.
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "capture.h"
#include "database.h"
#include "sample_import.h"
#include "samples.h"
#include "store_edits.h"
#include "store_expectations.h"

namespace lithona::test {
namespace {

const Sample kGold{0x10, 6100, 2, "Gold"};
const Sample kIron{0x40, 4000, 1, "Iron"};

TEST(ImportOf, AddsNewIdsKeepsPresentOnesAndCountsUnreadableLines) {
  const Database database = StoreOf({kGold, kIron});
  const std::string text =
      "10 9999 9 Changed Gold\n"  // id present: the stored sample stays
      "xyz 4 1 Bad\n"             // not a record
      "a1 6200 2 Gold\n"
      "a1 1 1 Twice\n"  // the same id twice in the file: the first counts
      "\n"
      "a2 4010 1 Iron\r\n"
      "0 3000 1 No id\n"
      "ff 12 Gold\n";  // no quantity
  const Import import = ImportOf(database, text, [] { return uint64_t{0x77}; });
  EXPECT_EQ(import.alreadyHere, 2u);
  EXPECT_EQ(import.unreadable, 2u);
  ASSERT_EQ(import.additions.size(), 3u);
  EXPECT_EQ(*import.additions[0].after, (Sample{0xa1, 6200, 2, "Gold"}));
  EXPECT_EQ(*import.additions[1].after, (Sample{0xa2, 4010, 1, "Iron"}));
  EXPECT_EQ(*import.additions[2].after, (Sample{0x77, 3000, 1, "No id"}));
  for (const SampleChange& change : import.additions)
    EXPECT_FALSE(change.before);

  Database imported = database;
  {
    const CaptureStderr quiet;
    ApplyChanges(imported, import.additions);
  }
  EXPECT_EQ(imported.samples.at(kGold.id), kGold);
  EXPECT_EQ(imported.samples.size(), 5u);
  ExpectProfilesMatchSamples(imported);
}

// A record without an id must not push out a later record of the file: its
// fresh id is none that the file names.
TEST(ImportOf, AFreshIdIsNoneTheFileNames) {
  const Import import = ImportOf(Database{}, "0 3000 1 No id\n77 4000 1 Named\n", [] {
    static uint64_t next = 0x76;
    return ++next;
  });
  EXPECT_EQ(import.alreadyHere, 0u);
  ASSERT_EQ(import.additions.size(), 2u);
  EXPECT_EQ(*import.additions[0].after, (Sample{0x78, 3000, 1, "No id"}));
  EXPECT_EQ(*import.additions[1].after, (Sample{0x77, 4000, 1, "Named"}));
}

}  // namespace
}  // namespace lithona::test
