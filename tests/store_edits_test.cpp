/*
 * Checks edits to a sample store, their undo and redo, and the lists read from the store. An edit
 * is a list of changes, each pairing a sample before with the same sample after; a missing side
 * means the sample is added or removed. RemovalOf and RenamingOf work that list out from the store
 * as it stands, ApplyChanges carries it out, and EditHistory is told of it afterwards. Expected
 * trace lines print ids in hexadecimal, and after edits the profiles are compared with the samples
 * they come from.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "capture.h"
#include "edit_history.h"
#include "material_summary.h"
#include "samples.h"
#include "store_edits.h"
#include "store_expectations.h"

namespace lithona::test {
namespace {

const Sample kGold1{0x10, 6100, 2, "Gold"};  // 3050 a rock
const Sample kGold2{0x20, 9180, 3, "Gold"};  // 3060
const Sample kGld{0x30, 3050, 1, "Gld"};     // the typo
const Sample kIron{0x40, 4000, 1, "Iron"};

// Applies `changes`, returning what they wrote to standard error.
std::string Apply(Database& database, const std::vector<SampleChange>& changes) {
  // The capture has to exist before ApplyChanges runs, and its text is read before it goes out of
  // scope.
  CaptureStderr trace;
  ApplyChanges(database, changes);
  return trace.Text();
}

TEST(ApplyChanges, RemovalTakesTheSampleOutRebuildsProfilesAndTracesIt) {
  Database database = StoreOf({kGold1, kGold2, kGld, kIron});
  // 3052 is 2 away from Gld's 3050 but 3 away from 3055, the mean of Gold's 3050 and 3060, so the
  // typo wins as long as its profile exists.
  ASSERT_EQ(database.Predict(3052).material, "Gld");
  EXPECT_EQ(Apply(database, RemovalOf(database, kGld.id)), "Removed sample: 30 3050 1 Gld\n");
  EXPECT_EQ(database.samples.count(kGld.id), 0u);
  EXPECT_EQ(database.profiles.count("Gld"), 0u) << "a material without samples keeps no profile";
  ExpectProfilesMatchSamples(database);
  // With Gld gone the answer is not Gold, although 3052 lies between Gold's own two values.
  EXPECT_EQ(database.Predict(3052).material, "Unknown");

  EXPECT_TRUE(RemovalOf(database, kGld.id).empty()) << "no such sample any more";
  // A removal whose sample went meanwhile (another window) is skipped quietly.
  EXPECT_EQ(Apply(database, {{kGld, std::nullopt}}), "");
  // Four samples less the one removed: the skipped change neither took out another sample nor put
  // kGld back.
  EXPECT_EQ(database.samples.size(), 3u);
}

TEST(ApplyChanges, EveryEditUndoneLeavesTheStoreAsItWas) {
  // Stays constant so that each case edits its own copy. The change lists built from it below fit
  // those copies because they hold the same samples.
  const Database original = StoreOf({kGold1, kGold2, kGld, kIron});
  const Sample fresh{0x50, 12200, 4, "Gold"};
  struct Case {
    const char* what;
    std::vector<SampleChange> changes;
    const char* trace;      // of applying
    const char* undoTrace;  // of applying the inverse
  };
  // The three shapes of a change: no sample before (record), none after (delete), both present
  // (rename). Inverting swaps the sides, so an addition is traced as a removal and the reverse,
  // while a rename stays an update that shows the old name again.
  const Case cases[] = {
      {"record",
       {{std::nullopt, fresh}},
       "Added new sample: 50 12200 4 Gold\n",
       "Removed sample: 50 12200 4 Gold\n"},
      {"delete", RemovalOf(original, kIron.id), "Removed sample: 40 4000 1 Iron\n",
       "Added new sample: 40 4000 1 Iron\n"},
      {"rename", RenamingOf(original, "Iron", "Iron Ore"), "Updated sample: 40 4000 1 Iron Ore\n",
       "Updated sample: 40 4000 1 Iron\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Database database = original;
    EXPECT_EQ(Apply(database, c.changes), c.trace);
    ExpectProfilesMatchSamples(database);
    EXPECT_EQ(Apply(database, Inverted(c.changes)), c.undoTrace);
    // Compares samples alone; the next check covers the profiles by holding them against those
    // samples.
    EXPECT_EQ(database.samples, original.samples);
    ExpectProfilesMatchSamples(database);
  }
}

TEST(RenamingOf, RenamesEverySampleOrMergesIntoTheOtherMaterial) {
  Database database = StoreOf({kGold1, kGold2, kGld, kIron});
  // Renaming a material to itself, or one that has no samples, gives an empty list rather than
  // changes without effect.
  EXPECT_TRUE(RenamingOf(database, "Gold", "Gold").empty());
  EXPECT_TRUE(RenamingOf(database, "Silver", "Gold").empty());

  // The typo merged into Gold: one more Gold sample, no Gld profile.
  const std::vector<SampleChange> merge = RenamingOf(database, "Gld", "Gold");
  ASSERT_EQ(merge.size(), 1u);
  EXPECT_EQ(Apply(database, merge), "Updated sample: 30 3050 1 Gold\n");
  EXPECT_EQ(database.profiles.count("Gld"), 0u);
  // kGold1, kGold2 and the former kGld, which kept its id, scan and quantity and changed only its
  // material.
  EXPECT_EQ(database.profiles.at("Gold").count, 3);
  ExpectProfilesMatchSamples(database);

  // Two samples renamed: one trace line each.
  const std::vector<SampleChange> rename = RenamingOf(database, "Gold", "Aurum");
  // Three, since the merge above made kGld a Gold sample as well.
  EXPECT_EQ(rename.size(), 3u);
  EXPECT_EQ(Lines(Apply(database, rename)).size(), 3u);
  EXPECT_EQ(database.profiles.count("Gold"), 0u);
  EXPECT_EQ(database.profiles.at("Aurum").count, 3);
}

TEST(KnownMaterialIgnoringCase, FindsTheStoredSpellingExactFirst) {
  // Iron and IRON differ only in case, which makes the choice between spellings testable; "iron
  // ore" shows that a longer name is not taken for "iron".
  const Database database = StoreOf({kGold1, kIron, {0x60, 4000, 1, "IRON"}, {0x70, 10, 1, "iron ore"}});
  struct Case {
    const char* name;
    // A stored name left out of the search. Looking for IRON while leaving out IRON finds the
    // other spelling, Iron.
    const char* except;
    const char* expected;  // nullptr: none
  };
  // An exact spelling wins: Iron finds Iron although IRON sorts before it, R being a smaller byte
  // than r. The typed "iron" matches neither exactly, so it gets IRON. Iro finds nothing, because
  // whole names are compared, not beginnings.
  const Case cases[] = {
      {"gold", "", "Gold"},      {"GOLD", "", "Gold"},         {"Gold", "", "Gold"},
      {"Gold", "Gold", nullptr},  // the material itself does not count
      {"iron", "", "IRON"},       // of two spellings, the same one each time (bytewise first)
      {"IRON", "", "IRON"},      {"Iron", "", "Iron"},         {"IRON", "IRON", "Iron"},
      {"Iro", "", nullptr},      {"iron ore", "", "iron ore"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " except " + c.except);
    const std::optional<std::string> known = KnownMaterialIgnoringCase(database, c.name, c.except);
    if (c.expected) {
      ASSERT_TRUE(known);
      EXPECT_EQ(*known, c.expected);
    } else {
      // The message is evaluated only when the check fails, that is when a name was found, so the
      // dereference is valid there.
      EXPECT_FALSE(known) << *known;
    }
  }
}

TEST(SummarizeMaterials, SortsByPerRockValueWithCountSpreadAndAmbiguity) {
  const Database database = StoreOf({
      {1, 6100, 2, "Gold"},  // 3050
      {2, 9183, 3, "Gold"},  // 3061: Gold's mean is 3055.5, rounded 3056
      {3, 3067, 1, "Gld"},   // 3067: 0.36 % above Gold, ambiguous
      {4, 4000, 1, "Iron"},  // alone, far from every other
      {5, 5000, 1, "Tin"},   // 5000 and Zinc's 5020 are 0.4 % apart: not ambiguous
      {6, 5020, 1, "Zinc"},
      {7, 3000, 0, "Broken"},  // no rocks: no per-rock value
  });
  const std::vector<MaterialSummary> rows = SummarizeMaterials(database);
  struct Row {
    const char* name;
    // Empty for a material without a per-rock value, such as 3000 over no rocks.
    std::optional<int32_t> perRock;
    int32_t samples;
    // A fraction of the mean, not a percentage. Gold's 3050 and 3061 both lie 5.5 from 3055.5,
    // giving about 0.0018; a single sample gives 0.
    double spread;
    bool ambiguous;
  };
  // Rows rise by per-rock value, and the one without a value comes last. Ambiguity marks both
  // materials of a close pair: Gold and Gld are flagged, Tin and Zinc are not, so the limit lies
  // between those two distances.
  const Row expected[] = {
      {"Gold", 3056, 2, 5.5 / 3055.5, true}, {"Gld", 3067, 1, 0.0, true},
      {"Iron", 4000, 1, 0.0, false},         {"Tin", 5000, 1, 0.0, false},
      {"Zinc", 5020, 1, 0.0, false},         {"Broken", std::nullopt, 1, NAN, false},
  };
  // Stops the test on a mismatch, since the loop indexes both lists by the same i.
  ASSERT_EQ(rows.size(), std::size(expected));
  for (size_t i = 0; i < rows.size(); ++i) {
    SCOPED_TRACE(expected[i].name);
    EXPECT_EQ(rows[i].name, expected[i].name);
    EXPECT_EQ(rows[i].perRock, expected[i].perRock);
    EXPECT_EQ(rows[i].samples, expected[i].samples);
    // NaN compares unequal even to itself, so an equality check would fail on the very value
    // expected here.
    if (std::isnan(expected[i].spread)) {
      EXPECT_TRUE(std::isnan(rows[i].spread));
    } else {
      EXPECT_DOUBLE_EQ(rows[i].spread, expected[i].spread);
    }
    EXPECT_EQ(rows[i].ambiguous, expected[i].ambiguous);
  }
  EXPECT_TRUE(SummarizeMaterials(Database{}).empty());
}

TEST(SamplesOf, ListsOneMaterialNewestFirstWithDeviations) {
  // The samples are worth 3000, 3300 and 3000 a rock, hence the mean of 3100. They are given out
  // of order, and their low id digits (1, 0, 9) disagree with the high ones, so the expected order
  // 3, 2, 1 follows the whole id.
  const Database database = StoreOf({{0x200000001, 6000, 2, "Gold"},
                                     {0x300000000, 3300, 1, "Gold"},
                                     {0x100000009, 9000, 3, "Gold"},
                                     {0x400000000, 4000, 1, "Iron"}});
  const std::vector<MaterialSample> rows = SamplesOf(database, "Gold");  // mean 3100
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0].sample.id, 0x300000000u);
  EXPECT_EQ(rows[1].sample.id, 0x200000001u);
  EXPECT_EQ(rows[2].sample.id, 0x100000009u);
  EXPECT_DOUBLE_EQ(rows[0].perRock, 3300.0);
  // Deviations are signed fractions of the mean: 200 above 3100 is about +0.065, and 100 below it
  // about -0.032.
  EXPECT_DOUBLE_EQ(rows[0].deviation, 200.0 / 3100);
  EXPECT_DOUBLE_EQ(rows[2].deviation, -100.0 / 3100);
  EXPECT_TRUE(SamplesOf(database, "Silver").empty());
}

TEST(MaterialsStartingWith, EveryMatchInNameOrder) {
  const Database database = StoreOfMaterials({"Iron Ore", "iron", "Gold", "Iron", "Ironwood"});
  // Case is ignored both in matching and in ordering, which keeps iron next to Iron instead of
  // after Ironwood. Between those two the capital comes first, and the space in Iron Ore sorts
  // before the w of Ironwood.
  EXPECT_EQ(MaterialsStartingWith(database, "IRON"),
            (std::vector<std::string>{"Iron", "iron", "Iron Ore", "Ironwood"}));
  EXPECT_EQ(MaterialsStartingWith(database, ""),
            (std::vector<std::string>{"Gold", "Iron", "iron", "Iron Ore", "Ironwood"}));
  // Iron is a beginning of Irons, not the other way round, so it does not match.
  EXPECT_TRUE(MaterialsStartingWith(database, "Irons").empty());
}

TEST(EditHistory, UndoesAndRedoesMostRecentFirst) {
  Database database = StoreOf({kGold1, kIron});
  const Database start = database;
  CaptureStderr quiet;
  EditHistory history;
  // With no step recorded, both directions return an empty result.
  EXPECT_FALSE(history.Undo(database));
  EXPECT_FALSE(history.Redo(database));

  // Done records a step that has already been carried out, so the changes are applied first and
  // moved into the history last.
  const auto doStep = [&](const char* label, std::vector<SampleChange> changes) {
    ApplyChanges(database, changes);
    history.Done({label, std::move(changes)});
  };
  doStep("record", {{std::nullopt, kGld}});
  // Copies of the store after a step serve as the states that later undos and redos must reach.
  const Database recorded = database;
  doStep("delete", RemovalOf(database, kIron.id));
  const Database deleted = database;
  doStep("merge", RenamingOf(database, "Gld", "Gold"));
  EXPECT_EQ(history.Latest()->label, "merge");

  EXPECT_EQ(history.Undo(database)->label, "merge");
  EXPECT_EQ(database.samples, deleted.samples);
  EXPECT_EQ(history.Undo(database)->label, "delete");
  EXPECT_EQ(database.samples, recorded.samples);
  ExpectProfilesMatchSamples(database);
  // Two steps now wait to be redone, delete and merge. The one undone last is offered first,
  // because merge was built on the store that delete left.
  EXPECT_EQ(history.NextRedo()->label, "delete");
  EXPECT_EQ(history.Redo(database)->label, "delete");
  EXPECT_EQ(database.samples, deleted.samples);

  // A new step after an undo drops what was undone.
  history.Undo(database);
  // Iron is there to rename because the delete has just been undone again.
  doStep("rename", RenamingOf(database, "Iron", "Iron Ore"));
  EXPECT_FALSE(history.CanRedo());
  EXPECT_EQ(history.Undo(database)->label, "rename");
  // Record comes straight after rename: delete and merge were dropped and do not reappear between
  // them.
  EXPECT_EQ(history.Undo(database)->label, "record");
  EXPECT_FALSE(history.CanUndo());
  EXPECT_EQ(database.samples, start.samples);
  ExpectProfilesMatchSamples(database);
}

// A checked undo takes a step back only while the store holds every sample of
// it as the step left it; a checked redo only while it holds them as they
// were before. A step that fails leaves the history; the store is untouched.
TEST(EditHistory, CheckedUndoAndRedoRefuseWhatAnotherWindowChanged) {
  // Same id, scan and quantity as kGold1; only the material differs.
  const Sample gold1Renamed{kGold1.id, kGold1.scan, kGold1.quantity, "Au"};
  // Shares kGold1's id but not its scan, so a check that looked at ids alone would take it for the
  // same sample.
  const Sample gold1Other{kGold1.id, 6200, 2, "Gold"};
  struct Case {
    const char* what;
    std::vector<SampleChange> step;
    // Given directly instead of being reached by applying the step. For an untouched case it
    // equals what the step would have left.
    std::vector<Sample> meanwhile;  // the store when the undo comes
    bool undone;
  };
  // In the last case kGold2 is still as recorded and only kGold1 is missing, yet the whole step is
  // refused and kGold2 stays: a step is never undone in part.
  const std::vector<Case> cases = {
      {"a recording, untouched", {{std::nullopt, kGold1}}, {kGold1, kIron}, true},
      {"a recording another window removed", {{std::nullopt, kGold1}}, {kIron}, false},
      {"a recording another window replaced", {{std::nullopt, kGold1}}, {gold1Other, kIron}, false},
      {"a removal, untouched", {{kGold1, std::nullopt}}, {kIron}, true},
      {"a removal whose sample came back", {{kGold1, std::nullopt}}, {gold1Other, kIron}, false},
      {"a rename, untouched", {{kGold1, gold1Renamed}}, {gold1Renamed, kIron}, true},
      {"a rename another window renamed on", {{kGold1, gold1Renamed}}, {gold1Other}, false},
      {"a two-sample step with one sample removed elsewhere",
       {{std::nullopt, kGold1}, {std::nullopt, kGold2}},
       {kGold2},
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const CaptureStderr quiet;
    EditHistory history;
    history.Done({"step", c.step});
    Database store = StoreOf(c.meanwhile);
    const EditHistory::Outcome undo = history.UndoIfUnchanged(store);
    EXPECT_EQ(undo, c.undone ? EditHistory::Outcome::kApplied : EditHistory::Outcome::kRefused);
    if (!c.undone) {
      EXPECT_EQ(Sorted(store), Sorted(c.meanwhile)) << "a refused undo changes nothing";
      EXPECT_FALSE(history.CanUndo());
      EXPECT_FALSE(history.CanRedo()) << "the step left the history";
      // The refused step is gone from both directions, so there is nothing left to redo.
      continue;
    }
    // Redone as it was undone; and refused once another window changed what
    // the undo left.
    EXPECT_EQ(history.RedoIfUnchanged(store), EditHistory::Outcome::kApplied);
    EXPECT_EQ(Sorted(store), Sorted(c.meanwhile));
    // Undone once more so that the step waits for a redo when the store changes under it.
    ASSERT_EQ(history.UndoIfUnchanged(store), EditHistory::Outcome::kApplied);
    // Every case that gets here concerns kGold1's id. After a recording is undone that id should
    // be absent, and after a removal or rename is undone it should hold kGold1 itself; gold1Other
    // breaks either expectation.
    store.AddSample(gold1Other);
    EXPECT_EQ(history.RedoIfUnchanged(store), EditHistory::Outcome::kRefused);
    EXPECT_FALSE(history.CanRedo());
    // kNothing tells an empty history apart from a step that was refused.
    EXPECT_EQ(history.UndoIfUnchanged(store), EditHistory::Outcome::kNothing);
  }
}

}  // namespace
}  // namespace lithona::test
