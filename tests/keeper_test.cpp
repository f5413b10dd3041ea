// The keeper of what was learned, on its own, without a window: recording,
// saving (appending where it can, keeping samples in memory where it
// cannot), corrections as steps that undo and redo, and imports with their
// report. Each test has a temporary user storage of its own.
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "capture.h"
#include "pipe_watchdog.h"
#include "sample_keeper.h"
#include "sample_merge.h"
#include "samples.h"
#include "storage_location.h"
#include "temp_user_storage.h"

namespace lithona::test {
namespace {

namespace fs = std::filesystem;

const Sample kGold1{0x66000001'00000001, 6100, 2, "Gold"};
const Sample kGold2{0x66000002'00000002, 9183, 3, "Gold"};
const Sample kGld{0x66000003'00000003, 3067, 1, "Gld"};
const Sample kIron{0x66000004'00000004, 4000, 1, "Iron"};

class Keeper : public ::testing::Test {
 protected:
  Keeper() { keeper.Load(); }

  std::string StoredFile() const { return storage.Read(kSampleFileName); }
  // The samples the sample file holds now, by id.
  std::map<uint64_t, Sample> FileSamples() const {
    const SampleMap samples = SamplesOfFile(StoredFile());
    return std::map<uint64_t, Sample>(samples.begin(), samples.end());
  }
  // The store holds `samples`, and so does the file.
  void Seed(const std::vector<Sample>& samples) {
    database = StoreOf(samples);
    ASSERT_TRUE(keeper.Save()) << keeper.SaveProblem();
  }

  TempUserStorage storage;
  CaptureStderr trace;
  CaptureSdlLog platformLog;  // a fresh storage has no sample file yet
  Database database;
  SampleKeeper keeper{database};
};

TEST_F(Keeper, RecordingStoresTheSampleUnderAFreshIdAndSavesIt) {
  const std::optional<Sample> recorded = keeper.Record({0, 9150, 3, "  Rough Gold \t"});
  ASSERT_TRUE(recorded);
  EXPECT_NE(recorded->id, 0u);
  EXPECT_EQ(recorded->material, "Rough Gold");  // without the surrounding blanks
  EXPECT_EQ(Sorted(database), Sorted(std::vector<Sample>{*recorded}));
  EXPECT_EQ(StoredFile(), Record(*recorded) + "\n");
  EXPECT_TRUE(keeper.SaveProblem().empty());
}

TEST_F(Keeper, RecordingRefusesWhatWouldSpoilTheStore) {
  const Sample cases[] = {
      {0, 9150, 0, "Gold"}, {0, 9150, -3, "Gold"},     {0, 9150, 3, ""},
      {0, 9150, 3, " \t "}, {0, 9150, 3, " Unknown "}, {0, 9150, 3, "Go\nld"},
  };
  for (const Sample& entry : cases) {
    SCOPED_TRACE(std::to_string(entry.quantity) + " '" + entry.material + "'");
    EXPECT_FALSE(keeper.Record(entry));
    EXPECT_TRUE(database.samples.empty());
    EXPECT_FALSE(keeper.History().CanUndo());
    EXPECT_FALSE(storage.Exists(kSampleFileName));
  }
}

TEST_F(Keeper, AFailedSaveKeepsTheSampleAndSaysSo) {
  // A directory where the file should be: the save cannot replace it.
  fs::create_directories(storage.File(kSampleFileName));
  ASSERT_TRUE(keeper.Record({0, 9150, 3, "Gold"}));
  EXPECT_EQ(database.samples.size(), 1u);
  EXPECT_EQ(keeper.SaveProblem().rfind("Last sample not saved: ", 0), 0u) << keeper.SaveProblem();

  // The next successful save writes every sample and clears the message.
  fs::remove(storage.File(kSampleFileName));
  ASSERT_TRUE(keeper.Record({0, 6100, 2, "Gold"}));
  EXPECT_TRUE(keeper.SaveProblem().empty());
  const std::string file = StoredFile();
  EXPECT_EQ(std::count(file.begin(), file.end(), '\n'), 2);
}

// Recording appends the sample's line while nothing else waits to be saved.
// After a refused save the store holds more than the file plus the new
// sample, so recording writes the whole store: appending only the new line
// would leave the refused sample out of the file for good (a chmod does not
// change the stamp the append compares).
TEST_F(Keeper, RecordingAppendsOnlyWhenNothingElseWaitsToBeSaved) {
  const fs::path file = storage.File(kSampleFileName);
  const auto record = [&](int32_t scan) { ASSERT_TRUE(keeper.Record({0, scan, 1, "Gold"})); };
  record(3100);
  const std::string first = StoredFile();
  struct stat before {};
  ASSERT_EQ(stat(file.c_str(), &before), 0);
  record(3200);
  struct stat after {};
  ASSERT_EQ(stat(file.c_str(), &after), 0);
  EXPECT_EQ(after.st_ino, before.st_ino) << "the file was replaced, not appended to";
  EXPECT_EQ(StoredFile().rfind(first, 0), 0u) << StoredFile();

  fs::permissions(file, fs::perms(0444));
  record(3300);
  EXPECT_FALSE(keeper.SaveProblem().empty());
  fs::permissions(file, fs::perms(0644));
  record(3400);
  EXPECT_TRUE(keeper.SaveProblem().empty()) << keeper.SaveProblem();
  EXPECT_EQ(FileSamples().size(), 4u) << StoredFile();
}

// A sample file that exists but cannot be read (a directory in its place;
// root reads any file) is never replaced: recorded samples stay in memory,
// and once the file can be read again, reloading (when the window gains the
// focus) saves both sides.
TEST_F(Keeper, AnUnreadableFileIsKeptAndTheSamplesWaitInMemory) {
  const fs::path file = storage.File(kSampleFileName);
  fs::create_directories(file / "kept");
  Database store;
  SampleKeeper late(store);
  late.Load();
  EXPECT_NE(late.SaveProblem().find(std::string(kSampleFileName) + " could not be read: "), std::string::npos)
      << late.SaveProblem();
  EXPECT_NE(late.SaveProblem().find("memory only"), std::string::npos);

  ASSERT_TRUE(late.Record({0, 9150, 3, "Gold"}));
  EXPECT_EQ(store.samples.size(), 1u);
  EXPECT_EQ(late.SaveProblem().rfind("Last sample not saved: ", 0), 0u) << late.SaveProblem();
  EXPECT_TRUE(fs::is_directory(file / "kept"));

  fs::remove_all(file);
  std::ofstream(file) << "1a 6100 2 Gold\n";
  late.Reload();
  EXPECT_TRUE(late.SaveProblem().empty()) << late.SaveProblem();
  EXPECT_EQ(store.samples.size(), 2u);
  const std::string text = StoredFile();
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 2) << text;
  EXPECT_NE(text.find("1a 6100 2 Gold\n"), std::string::npos) << text;
}

// Every change is one step, named for the undo line; undone, the store and
// the file are as before it, redone as after it.
TEST_F(Keeper, EachChangeIsOneStepThatUndoesAndRedoes) {
  const fs::path friendFile = storage.Root() / "friend.txt";
  std::ofstream(friendFile) << Record(kGold1) << "\n77000001aa 12000 4 Iron\n77000002bb 3100 1 Gold\n";
  struct Case {
    const char* label;
    std::function<void()> change;
  };
  const Case cases[] = {
      {"Recorded 3x Gold (9150)",
       [&] {
         keeper.Record({0, 9150, 3, "Gold"});
       }},
      {"Removed 1x Gld (3067)", [&] { keeper.Remove(kGld.id); }},
      {"Renamed Iron to Ferrum (1 sample)", [&] { keeper.Rename("Iron", "Ferrum"); }},
      {"Renamed Gold to Aurum (2 samples)", [&] { keeper.Rename("Gold", "Aurum"); }},
      {"Merged Gld into Gold (1 sample)", [&] { keeper.Rename("Gld", "Gold"); }},
      {"Imported 2 samples from friend.txt", [&] { keeper.Import(friendFile.string()); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    Seed({kGold1, kGold2, kGld, kIron});
    const std::map<uint64_t, Sample> before = Sorted(database);
    c.change();
    ASSERT_NE(keeper.History().Latest(), nullptr);
    EXPECT_EQ(keeper.History().Latest()->label, c.label);
    const std::map<uint64_t, Sample> after = Sorted(database);
    EXPECT_NE(after, before);
    EXPECT_EQ(FileSamples(), after);

    keeper.Undo();
    EXPECT_EQ(Sorted(database), before);
    EXPECT_EQ(FileSamples(), before);
    keeper.Redo();
    EXPECT_EQ(Sorted(database), after);
    EXPECT_EQ(FileSamples(), after);
    EXPECT_TRUE(keeper.SaveProblem().empty()) << keeper.SaveProblem();
  }
}

TEST_F(Keeper, AnImportSaysWhatTheFileBroughtUntilTheStoreChanges) {
  Seed({kGold1});
  const fs::path friendFile = storage.Root() / "friend.txt";
  std::ofstream(friendFile) << Record(kGold1) << "\nnot a record\n77000001aa 12000 4 Iron\n";
  keeper.Import(friendFile.string());
  EXPECT_EQ(keeper.ImportReport(), "friend.txt: 1 sample added, 1 already here, 1 line unreadable");
  EXPECT_EQ(database.samples.size(), 2u);

  // Nothing new: a report, but no step to undo.
  keeper.Import(friendFile.string());
  EXPECT_EQ(keeper.ImportReport(), "friend.txt: 0 samples added, 2 already here, 1 line unreadable");
  EXPECT_EQ(keeper.History().Latest()->label, "Imported 1 sample from friend.txt");

  // The next change of the store ends the report.
  keeper.Remove(kGold1.id);
  EXPECT_EQ(keeper.ImportReport(), "");

  keeper.Import((storage.Root() / "missing.txt").string());
  EXPECT_EQ(keeper.ImportReport().rfind("missing.txt: could not be read (", 0), 0u) << keeper.ImportReport();
  EXPECT_TRUE(platformLog.Contains("Unable to read dropped file"));
  EXPECT_EQ(keeper.History().Latest()->label, "Removed 2x Gold (6100)");
}

// Another window (a keeper of its own) removes a sample of this window's
// rename and renames the rest: undoing the rename here would bring the
// removed sample back and undo the other rename, so it is refused, and the
// step leaves the history.
TEST_F(Keeper, UndoAfterAnotherWindowsChangeIsRefused) {
  Seed({kGold1, kGold2, kIron});
  keeper.Rename("Gold", "Au");
  Database otherStore;
  SampleKeeper other(otherStore);
  other.Load();
  other.Remove(kGold1.id);
  other.Rename("Au", "Aurum");
  const std::map<uint64_t, Sample> afterOther = FileSamples();

  keeper.Undo();
  EXPECT_EQ(keeper.Refusal(), "Not undone: another window changed these samples");
  EXPECT_EQ(FileSamples(), afterOther);
  EXPECT_EQ(Sorted(database), afterOther);
  EXPECT_FALSE(keeper.History().CanUndo());
  EXPECT_TRUE(keeper.SaveProblem().empty()) << keeper.SaveProblem();

  // The other window's own steps still undo: its samples are as it left them.
  other.Undo();
  EXPECT_EQ(other.Refusal(), "");
  EXPECT_EQ(FileSamples().at(kGold2.id).material, "Au");
  // And the next change here ends the line.
  keeper.Record({0, 4000, 1, "Iron"});
  EXPECT_EQ(keeper.Refusal(), "");
}

// A named pipe dropped onto the window is refused at once, as a directory
// is: it would block any read.
TEST_F(Keeper, ANamedPipeIsNoFileToImport) {
  const fs::path pipe = storage.Root() / "friend.txt";
  ASSERT_EQ(mkfifo(pipe.c_str(), 0644), 0);
  EXPECT_TRUE(ReturnsWithin(std::chrono::seconds(2), pipe, [&] { keeper.Import(pipe.string()); }));
  EXPECT_EQ(keeper.ImportReport(),
            "friend.txt: could not be read (friend.txt is not a regular file (a named pipe))");
}

// Lines of the file no window could have recorded, or that hold no record,
// are named in one line until the next recorded change.
TEST(KeeperSetAside, TheLinesSetAsideAreNamedUntilTheNextRecordedChange) {
  TempUserStorage storage;
  const CaptureStderr trace;
  const CaptureSdlLog log;
  storage.Write(kSampleFileName, "1 4200 1 Copper\n3b 12000 0 Copper\nnot a record\n");
  Database database;
  SampleKeeper keeper(database);
  keeper.Load();
  EXPECT_EQ(keeper.SetAsideNotice(), "2 lines of data.txt could not be read; they are kept in data.txt.bak");
  EXPECT_EQ(database.samples.size(), 1u);
  keeper.Record({0, 4210, 1, "Copper"});
  EXPECT_EQ(keeper.SetAsideNotice(), "");

  // One more arrives through another window's file.
  storage.Write(kSampleFileName, storage.Read(kSampleFileName) + "3c 4200 -1 Copper\n");
  keeper.Reload();
  EXPECT_EQ(keeper.SetAsideNotice(), "1 line of data.txt could not be read; it is kept in data.txt.bak.2");
}

}  // namespace
}  // namespace lithona::test
