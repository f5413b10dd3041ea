// Importing a sample file dropped onto the window: which of its records the
// store gains.
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "capture.h"
#include "database.h"
#include "fresh_ids.h"
#include "sample_import.h"
#include "samples.h"
#include "store_edits.h"
#include "store_expectations.h"

namespace lithona::test {
namespace {

const Sample kGold{0x10, 6100, 2, "Gold"};
const Sample kIron{0x40, 4000, 1, "Iron"};

TEST(ImportOf, AddsNewIdsChangesKnownOnesAndCountsUnreadableLines) {
  const Database database = StoreOf({kGold, kIron});
  const std::string text =
      "10 9999 9 Changed Gold\n"  // id present with other values: the imported line wins
      "xyz 4 1 Bad\n"             // not a record
      "a1 6200 2 Gold\n"
      "a1 1 1 Twice\n"  // the same id twice in the file: the later line is the sample
      "\n"
      "a2 4010 1 Iron\r\n"
      "40 4000 1 Iron\n"  // as the store holds it
      "0 3000 1 No id\n"
      "ff 12 Gold\n";  // no quantity
  const Import import = ImportOf(database, text);
  EXPECT_EQ(import.alreadyHere, 1u);
  EXPECT_EQ(import.unreadable, 2u);
  ASSERT_EQ(import.additions.size(), 3u);
  EXPECT_EQ(*import.additions[0].after, (Sample{0xa1, 1, 1, "Twice"}));
  EXPECT_EQ(*import.additions[1].after, (Sample{0xa2, 4010, 1, "Iron"}));
  EXPECT_EQ(*import.additions[2].after, (Sample{DerivedId({0, 3000, 1, "No id"}, 0, 0), 3000, 1, "No id"}));
  for (const SampleChange& change : import.additions)
    EXPECT_FALSE(change.before);
  ASSERT_EQ(import.replacements.size(), 1u);
  EXPECT_EQ(import.replacements[0].before, kGold);
  EXPECT_EQ(import.replacements[0].after, (Sample{0x10, 9999, 9, "Changed Gold"}));

  Database imported = database;
  {
    const CaptureStderr quiet;
    ApplyChanges(imported, import.Changes());
  }
  EXPECT_EQ(imported.samples.at(kGold.id), (Sample{0x10, 9999, 9, "Changed Gold"}));
  EXPECT_EQ(imported.samples.size(), 5u);
  ExpectProfilesMatchSamples(imported);
  {
    const CaptureStderr quiet;
    ApplyChanges(imported, Inverted(import.Changes()));
  }
  EXPECT_EQ(Sorted(imported), Sorted(database));
}

// A file saved by an editor that starts it with a byte-order mark: its first
// line is a sample like the others.
TEST(ImportOf, AByteOrderMarkBeforeTheFirstLineIsSkipped) {
  const Import import = ImportOf(StoreOf({kIron}),
                                 "\xEF\xBB\xBF"
                                 "10 6100 2 Gold\n40 4000 1 Iron\n");
  EXPECT_EQ(import.unreadable, 0u);
  EXPECT_EQ(import.alreadyHere, 1u);
  ASSERT_EQ(import.additions.size(), 1u);
  EXPECT_EQ(*import.additions[0].after, kGold);
}

// A record without an id must not push out a later record of the file: its
// fresh id is none that the file names.
TEST(ImportOf, AFreshIdIsNoneTheFileNames) {
  const Sample noId{0, 3000, 1, "No id"};
  const uint64_t taken = DerivedId(noId, 0, 0);
  std::ostringstream text;
  text << "0 3000 1 No id\n" << std::hex << taken << " 4000 1 Named\n";
  const Import import = ImportOf(Database{}, text.str());
  EXPECT_EQ(import.alreadyHere, 0u);
  ASSERT_EQ(import.additions.size(), 2u);
  EXPECT_EQ(*import.additions[0].after, (Sample{DerivedId(noId, 0, 1), 3000, 1, "No id"}));
  EXPECT_EQ(*import.additions[1].after, (Sample{taken, 4000, 1, "Named"}));
}

// A hand-written line gets the same id on every import, so a file dropped
// twice adds nothing the second time; lines no window could have recorded
// count as unreadable.
TEST(ImportOf, TheSameFileTwiceAddsNothingAndImpossibleLinesAreUnreadable) {
  const std::string text =
      "0 7777 3 Handwritten\n"
      "3b 12000 0 Copper\n"  // no rock
      "3c -4200 1 Copper\n"
      "3d 4200 1 \t \n"  // no material once trimmed
      "3e 8400 -2 Copper\n";
  const Import first = ImportOf(Database{}, text);
  EXPECT_EQ(first.unreadable, 4u);
  ASSERT_EQ(first.additions.size(), 1u);
  Database store;
  {
    const CaptureStderr quiet;
    ApplyChanges(store, first.additions);
  }
  const Import second = ImportOf(store, text);
  EXPECT_TRUE(second.additions.empty());
  EXPECT_EQ(second.alreadyHere, 1u);
}

}  // namespace
}  // namespace lithona::test
