// Imported lines held to the rules typed entries follow, in the keeper
// without a window: which lines wait for review, what the report and the
// undo line say, and taking or leaving them as steps that undo and redo.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "capture.h"
#include "import_review.h"
#include "sample_keeper.h"
#include "sample_merge.h"
#include "samples.h"
#include "storage_location.h"
#include "temp_user_storage.h"

namespace lithona::test {
namespace {

namespace fs = std::filesystem;

// Copper learned at 4201 a rock, Gold at 3050.
const Sample kCopper1{0x66000001'00000001, 8402, 2, "Copper"};
const Sample kCopper2{0x66000002'00000002, 4201, 1, "Copper"};
const Sample kGold{0x66000003'00000003, 3050, 1, "Gold"};

class ImportReview : public ::testing::Test {
 protected:
  ImportReview() {
    keeper.Load();
    database = StoreOf({kCopper1, kCopper2, kGold});
    EXPECT_TRUE(keeper.Save()) << keeper.SaveProblem();
  }

  // Imports `lines` as the file "friend.txt".
  void ImportLines(const std::vector<Sample>& lines) {
    const fs::path file = storage.Root() / "friend.txt";
    std::ofstream out(file);
    for (const Sample& line : lines)
      out << Record(line) << "\n";
    out.close();
    keeper.Import(file.string());
  }
  std::map<uint64_t, Sample> FileSamples() const {
    const SampleMap samples = SamplesOfFile(storage.Read(kSampleFileName));
    return std::map<uint64_t, Sample>(samples.begin(), samples.end());
  }
  std::vector<Sample> HeldSamples() const {
    std::vector<Sample> samples;
    for (const HeldSample& held : keeper.Held())
      samples.push_back(held.sample);
    return samples;
  }
  std::string UndoLabel() const { return keeper.History().Latest() ? keeper.History().Latest()->label : ""; }

  TempUserStorage storage;
  CaptureStderr trace;
  CaptureSdlLog platformLog;
  Database database;
  SampleKeeper keeper{database};
};

// Each line on its own against Copper (4201 a rock) and Gold: whether it
// waits, and what the review says of it.
TEST_F(ImportReview, FarOffLinesAndCaseTwinsWaitTheRestIsLearned) {
  struct Case {
    Sample line;
    const char* reason;  // empty: learned at once
  };
  const Case cases[] = {
      {{0x77000001, 9000, 3, "Copper"}, "9000 / 3 = 3000 a rock, Copper is 4201 a rock, 28.6 % off"},
      {{0x77000002, 12603, 3, "Copper"}, ""},
      {{0x77000003, 8570, 2, "Copper"}, ""},  // 168 off 8402: 1.9995 %
      {{0x77000004, 8571, 2, "Copper"}, "8571 / 2 = 4286 a rock, Copper is 4201 a rock, 2.0 % off"},
      {{0x77000005, 3050, 1, "gold"}, "gold: Gold is known"},
      {{0x77000006, 6100, 2, "GOLD"}, "GOLD: Gold is known"},
      {{0x77000007, 3500, 1, "Titanium"}, ""},  // new: never far off, however it spreads
      {{0x77000008, 9000, 1, "Titanium"}, ""},
      // A line of a known id with other values is held as an added one is.
      {{kGold.id, 4000, 1, "Gold"}, "4000 / 1 = 4000 a rock, Gold is 3050 a rock, 31.1 % off"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Record(c.line));
    const std::map<uint64_t, Sample> before = Sorted(database);
    keeper.Import([&] {
      const fs::path file = storage.Root() / "friend.txt";
      std::ofstream(file) << Record(c.line) << "\n";
      return file.string();
    }());
    if (*c.reason == '\0') {
      EXPECT_TRUE(keeper.Held().empty());
      EXPECT_EQ(database.samples.at(c.line.id), c.line);
    } else {
      ASSERT_EQ(keeper.Held().size(), 1u);
      EXPECT_EQ(keeper.Held().front().sample, c.line);
      EXPECT_EQ(keeper.Held().front().source, "friend.txt");
      EXPECT_EQ(HeldReason(keeper.Held().front()), c.reason);
      EXPECT_EQ(Sorted(database), before);
      EXPECT_EQ(FileSamples(), before);
      EXPECT_NE(keeper.ImportReport().find("1 held for review"), std::string::npos) << keeper.ImportReport();
    }
    keeper.Undo();
    EXPECT_TRUE(keeper.Held().empty());
    EXPECT_EQ(Sorted(database), before);
  }
}

// The file: Copper's value is not moved by a far-off line, a twin
// makes no material beside Gold, and the report counts them apart.
TEST_F(ImportReview, TheReportCountsHeldLinesApartAndTheStepTakesThemBack) {
  const Sample farOff{0x77000001, 9000, 3, "Copper"};
  const Sample twin{0x77000002, 3050, 1, "gold"};
  const Sample clean{0x77000003, 12603, 3, "Copper"};
  ImportLines({farOff, twin, clean});
  EXPECT_EQ(keeper.ImportReport(),
            "friend.txt: 1 sample added, 2 held for review, 0 already here, 0 lines unreadable");
  EXPECT_EQ(UndoLabel(), "Imported 1 sample from friend.txt (2 held for review)");
  EXPECT_EQ(database.profiles.at("Copper").Mean(), 4201.0);
  EXPECT_EQ(database.profiles.count("gold"), 0u);
  EXPECT_EQ(HeldSamples(), (std::vector<Sample>{farOff, twin}));
  const std::map<uint64_t, Sample> imported = Sorted(std::vector<Sample>{kCopper1, kCopper2, kGold, clean});
  EXPECT_EQ(FileSamples(), imported);

  // The same file again: nothing new is learned, nothing waits twice.
  ImportLines({farOff, twin, clean});
  EXPECT_EQ(keeper.ImportReport(),
            "friend.txt: 0 samples added, 2 held for review, 1 already here, 0 lines unreadable");
  EXPECT_EQ(HeldSamples(), (std::vector<Sample>{farOff, twin}));
  EXPECT_EQ(UndoLabel(), "Imported 1 sample from friend.txt (2 held for review)");

  keeper.Undo();
  EXPECT_TRUE(keeper.Held().empty());
  EXPECT_EQ(FileSamples(), Sorted(std::vector<Sample>{kCopper1, kCopper2, kGold}));
  keeper.Redo();
  EXPECT_EQ(HeldSamples(), (std::vector<Sample>{farOff, twin}));
  EXPECT_EQ(FileSamples(), imported);

  // A file of held lines alone is still a step: its undo takes them away.
  keeper.SettleHeld(keeper.Held(), SampleKeeper::Settle::kLeave);
  ImportLines({farOff});
  EXPECT_EQ(UndoLabel(), "Imported 0 samples from friend.txt (1 held for review)");
  keeper.Undo();
  EXPECT_TRUE(keeper.Held().empty());
}

// Take, Take as the twin's name, Leave, and all at once: each one step,
// saved under the lock as an import is, and undone back to waiting.
TEST_F(ImportReview, TakingAndLeavingAreStepsThatUndo) {
  const Sample farOff{0x77000001, 9000, 3, "Copper"};
  const Sample twin{0x77000002, 3050, 1, "gold"};
  const Sample otherTwin{0x77000003, 6100, 2, "GOLD"};
  ImportLines({farOff, twin, otherTwin});
  const std::map<uint64_t, Sample> start = Sorted(database);
  const std::vector<HeldSample> held = keeper.Held();
  ASSERT_EQ(held.size(), 3u);

  keeper.SettleHeld({held[0]}, SampleKeeper::Settle::kTake);
  EXPECT_EQ(UndoLabel(), "Took 3x Copper (9000) from friend.txt");
  EXPECT_EQ(database.samples.at(farOff.id), farOff);
  EXPECT_EQ(FileSamples(), Sorted(database));

  keeper.SettleHeld({held[1]}, SampleKeeper::Settle::kTakeAsTwin);
  EXPECT_EQ(UndoLabel(), "Took 1x Gold (3050) from friend.txt");
  EXPECT_EQ(database.samples.at(twin.id).material, "Gold");
  EXPECT_EQ(database.profiles.count("gold"), 0u);

  keeper.SettleHeld({held[2]}, SampleKeeper::Settle::kLeave);
  EXPECT_EQ(UndoLabel(), "Left 2x GOLD (6100) from friend.txt");
  EXPECT_TRUE(keeper.Held().empty());
  EXPECT_EQ(database.samples.count(otherTwin.id), 0u);
  const std::map<uint64_t, Sample> settled = Sorted(database);
  EXPECT_EQ(FileSamples(), settled);

  // A sample no longer held is not settled again.
  keeper.SettleHeld({held[2]}, SampleKeeper::Settle::kTake);
  EXPECT_EQ(UndoLabel(), "Left 2x GOLD (6100) from friend.txt");

  keeper.Undo();
  EXPECT_EQ(keeper.Held(), std::vector<HeldSample>{held[2]});
  keeper.Undo();
  keeper.Undo();
  EXPECT_EQ(keeper.Held(), held);  // back in their places
  EXPECT_EQ(Sorted(database), start);
  EXPECT_EQ(FileSamples(), start);
  keeper.Redo();
  keeper.Redo();
  keeper.Redo();
  EXPECT_TRUE(keeper.Held().empty());
  EXPECT_EQ(FileSamples(), settled);
  for (int i = 0; i < 3; ++i)
    keeper.Undo();

  keeper.SettleHeld(keeper.Held(), SampleKeeper::Settle::kTake);
  EXPECT_EQ(UndoLabel(), "Took 3 held samples from friend.txt");
  EXPECT_EQ(database.profiles.count("gold"), 1u);
  EXPECT_EQ(database.profiles.count("GOLD"), 1u);
  keeper.Undo();
  keeper.SettleHeld(keeper.Held(), SampleKeeper::Settle::kLeave);
  EXPECT_EQ(UndoLabel(), "Left 3 held samples from friend.txt");
  EXPECT_EQ(Sorted(database), start);
  keeper.Undo();
  EXPECT_EQ(keeper.Held(), held);
}

// Taking a held sample is checked against the file as it is now: what
// another window saved meanwhile stays, and a line it already learned as it
// is changes nothing.
TEST_F(ImportReview, TakingMergesWhatOtherWindowsSaved) {
  const Sample farOff{0x77000001, 9000, 3, "Copper"};
  ImportLines({farOff});
  Database otherStore;
  SampleKeeper other(otherStore);
  other.Load();
  const std::optional<Sample> theirs = other.Record({0, 3050, 1, "Gold"});
  ASSERT_TRUE(theirs);

  keeper.SettleHeld(keeper.Held(), SampleKeeper::Settle::kTake);
  EXPECT_EQ(FileSamples(), Sorted(std::vector<Sample>{kCopper1, kCopper2, kGold, *theirs, farOff}));
  keeper.Undo();
  EXPECT_EQ(FileSamples(), Sorted(std::vector<Sample>{kCopper1, kCopper2, kGold, *theirs}));
  EXPECT_EQ(keeper.Held().size(), 1u);
}

}  // namespace
}  // namespace lithona::test
