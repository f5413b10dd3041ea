// The keeper of what was learned, on its own, without a window: recording,
// saving (appending where it can, keeping samples in memory where it
// cannot), corrections as steps that undo and redo, and imports with their
// report. Each test has a temporary user storage of its own.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "capture.h"
#include "file_replacement.h"
#include "pipe_watchdog.h"
#include "sample_keeper.h"
#include "sample_merge.h"
#include "samples.h"
#include "storage_location.h"
#include "temp_user_storage.h"
#include "utf8_path.h"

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
  // What closing would lose, by id.
  std::map<uint64_t, Sample> Unsaved() const {
    const SampleMap samples = keeper.UnsavedSamples();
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

// What closing would lose: every sample recorded, imported or changed since
// the last save that worked, as the store holds it now, with the reason.
TEST_F(Keeper, UnsavedSamplesAreWhatTheFileLacksUntilASaveWorks) {
  Seed({kGold1, kIron});
  EXPECT_TRUE(Unsaved().empty());
  const fs::path friendFile = storage.Root() / "friend.txt";
  std::ofstream(friendFile) << "77000001aa 12000 4 Iron\n";
  fs::remove(storage.File(kSampleFileName));
  fs::create_directories(storage.File(kSampleFileName));

  const std::optional<Sample> recorded = keeper.Record({0, 9150, 3, "Gold"});
  ASSERT_TRUE(recorded);
  keeper.Rename("Iron", "Ferrum");
  keeper.Import(friendFile.string());
  const Sample ferrum{kIron.id, kIron.scan, kIron.quantity, "Ferrum"};
  const Sample imported{0x77000001aa, 12000, 4, "Iron"};
  EXPECT_EQ(Unsaved(), Sorted(std::vector<Sample>{*recorded, ferrum, imported}));
  EXPECT_FALSE(keeper.SaveError().empty());
  EXPECT_NE(keeper.SaveProblem().find(keeper.SaveError()), std::string::npos);

  // Undone, the import leaves nothing of it to lose.
  keeper.Undo();
  EXPECT_EQ(Unsaved(), Sorted(std::vector<Sample>{*recorded, ferrum}));

  fs::remove(storage.File(kSampleFileName));
  ASSERT_TRUE(keeper.Save());
  EXPECT_TRUE(keeper.UnsavedSamples().empty());
  EXPECT_TRUE(keeper.SaveError().empty());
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
  FileStamp before, after;
  ASSERT_TRUE(StampFile(Utf8(file), before));
  record(3200);
  ASSERT_TRUE(StampFile(Utf8(file), after));
  EXPECT_EQ(after.inode, before.inode) << "the file was replaced, not appended to";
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
  const fs::path changedFile = storage.Root() / "changed.txt";
  std::ofstream(changedFile) << Record({kIron.id, kIron.scan, kIron.quantity, "Ferrum"}) << "\n";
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
      {"Imported 1 sample from changed.txt", [&] { keeper.Import(changedFile.string()); }},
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

// A rename gives no sample a name that recording would refuse.
TEST_F(Keeper, RenamingRefusesWhatRecordingRefuses) {
  Seed({kGold1, kIron});
  for (const char* name : {"", "Go\nld", "Gold\r", "unknown", "UNKNOWN"}) {
    SCOPED_TRACE(name);
    keeper.Rename("Gold", name);
    EXPECT_EQ(database.profiles.at("Gold").count, 1);
    EXPECT_EQ(keeper.History().Latest(), nullptr);
    EXPECT_EQ(FileSamples(), Sorted(database));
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

// A file that cannot be read is named by the way it came, in the log and,
// for a file named at start, in the report.
TEST_F(Keeper, AnUnreadableFileIsNamedByTheWayItCame) {
  const std::string missing = (storage.Root() / "missing.txt").string();
  struct Case {
    ImportSource source;
    std::string logged;
    const char* report;
  };
  const Case cases[] = {
      {ImportSource::kDropped, "Unable to read dropped file " + missing + ": ",
       "missing.txt: could not be read ("},
      {ImportSource::kChosen, "Unable to read chosen file " + missing + ": ",
       "missing.txt: could not be read ("},
      {ImportSource::kCommandLine, "Unable to read file " + missing + " named on the command line: ",
       "missing.txt, named on the command line, could not be read ("},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.report);
    const size_t before = platformLog.Lines().size();
    keeper.Import(missing, c.source);
    EXPECT_EQ(keeper.ImportReport().rfind(c.report, 0), 0u) << keeper.ImportReport();
    ASSERT_EQ(platformLog.Lines().size(), before + 1) << testing::PrintToString(platformLog.Lines());
    EXPECT_EQ(platformLog.Lines()[before].rfind(c.logged, 0), 0u) << platformLog.Lines()[before];
  }
}

// A line whose id the store holds with other values changes that sample: the
// imported line wins, as a later line wins within one file, and of two lines
// of one id in the file the later one is the sample. The report counts the
// changes apart; the undo takes them back with the additions.
TEST_F(Keeper, AnImportedLineOfAKnownIdChangesThatSample) {
  Seed({kGold1, kGold2, kIron});
  const Sample aurum{kGold1.id, kGold1.scan, kGold1.quantity, "Aurum"};
  const fs::path friendFile = storage.Root() / "friend.txt";
  std::ofstream(friendFile) << Record(aurum) << "\n"
                            << Record(kIron) << "\n"
                            << Record({kGold2.id, 9999, 3, "Gold"}) << "\n"  // then as it is here
                            << Record(kGold2) << "\n"
                            << "77000001aa 12000 4 Iron\n"
                            << "77000002bb 3100 1 Gold\n"
                            << "77000002bb 3200 1 Gold\n"  // the later line of this id wins
                            << "not a record\n";
  const std::map<uint64_t, Sample> before = Sorted(database);

  keeper.Import(friendFile.string());
  EXPECT_EQ(keeper.ImportReport(),
            "friend.txt: 2 samples added, 1 changed, 2 already here, 1 line unreadable");
  ASSERT_NE(keeper.History().Latest(), nullptr);
  EXPECT_EQ(keeper.History().Latest()->label, "Imported 3 samples from friend.txt");
  const std::map<uint64_t, Sample> after = Sorted(std::vector<Sample>{
      aurum, kGold2, kIron, {0x77000001aa, 12000, 4, "Iron"}, {0x77000002bb, 3200, 1, "Gold"}});
  EXPECT_EQ(Sorted(database), after);
  EXPECT_EQ(FileSamples(), after);
  EXPECT_EQ(database.profiles.count("Aurum"), 1u);

  keeper.Undo();
  EXPECT_EQ(Sorted(database), before);
  EXPECT_EQ(FileSamples(), before);
  keeper.Redo();
  EXPECT_EQ(FileSamples(), after);

  // The same file again brings nothing: no step, nothing written.
  keeper.Import(friendFile.string());
  EXPECT_EQ(keeper.ImportReport(), "friend.txt: 0 samples added, 5 already here, 1 line unreadable");
  EXPECT_EQ(keeper.History().Latest()->label, "Imported 3 samples from friend.txt");
}

// An import is sorted against the sample file as it is now, under its lock:
// what another window saved meanwhile is already here, and the import's step
// holds only what it changed itself, so undoing it takes nothing of theirs.
TEST_F(Keeper, AnImportCountsAndUndoesOnlyWhatItBroughtWhateverOtherWindowsSaved) {
  Seed({kGold1});
  Database otherStore;
  SampleKeeper other(otherStore);
  other.Load();

  // B records after A last read the file; A imports a copy of the file.
  const std::optional<Sample> fromB = other.Record({0, 9150, 3, "Gold"});
  ASSERT_TRUE(fromB);
  const fs::path copy = storage.Root() / "copy.txt";
  fs::copy_file(storage.File(kSampleFileName), copy);
  keeper.Import(copy.string());
  EXPECT_EQ(keeper.ImportReport(), "copy.txt: 0 samples added, 2 already here, 0 lines unreadable");
  EXPECT_EQ(keeper.History().Latest(), nullptr);
  EXPECT_EQ(database.samples.count(fromB->id), 1u) << "the import took in the file as it is now";
  keeper.Undo();
  EXPECT_EQ(FileSamples().count(fromB->id), 1u);

  // Both import from one friend: B first, then A (without a reload) a file
  // that overlaps B's. A's undo leaves B's import; B's takes it back.
  const std::map<uint64_t, Sample> beforeImports = FileSamples();
  const Sample iron{0x77000001aa, 12000, 4, "Iron"};
  const Sample gold{0x77000002bb, 3100, 1, "Gold"};
  const Sample tin{0x77000003cc, 2500, 1, "Tin"};
  const fs::path friendFile = storage.Root() / "friend.txt";
  const fs::path laterFile = storage.Root() / "friend-later.txt";
  std::ofstream(friendFile) << Record(iron) << "\n" << Record(gold) << "\n";
  std::ofstream(laterFile) << Record(iron) << "\n" << Record(tin) << "\n";
  other.Import(friendFile.string());
  EXPECT_EQ(other.ImportReport(), "friend.txt: 2 samples added, 0 already here, 0 lines unreadable");
  keeper.Import(laterFile.string());
  EXPECT_EQ(keeper.ImportReport(), "friend-later.txt: 1 sample added, 1 already here, 0 lines unreadable");
  EXPECT_EQ(keeper.History().Latest()->label, "Imported 1 sample from friend-later.txt");

  keeper.Undo();
  std::map<uint64_t, Sample> expected = beforeImports;
  expected.emplace(iron.id, iron);
  expected.emplace(gold.id, gold);
  EXPECT_EQ(FileSamples(), expected);
  EXPECT_EQ(Sorted(database), expected);
  other.Undo();
  EXPECT_EQ(FileSamples(), beforeImports);
  EXPECT_EQ(other.Refusal(), "");

  // An import's undo is refused once another window changed what it
  // brought: the sample stays as that window left it.
  keeper.Redo();
  ASSERT_EQ(FileSamples().count(tin.id), 1u);
  other.Reload();
  other.Rename("Tin", "Zinn");
  keeper.Undo();
  EXPECT_EQ(keeper.Refusal(), "Not undone: another window changed these samples");
  EXPECT_EQ(FileSamples().at(tin.id).material, "Zinn");
}

// What closing would lose is every change a save missed, compared with the
// file: new and changed samples, which a file can carry, and removals, which
// it cannot. An undo or redo whose save failed counts as any other change; a
// change taken back before any save worked is nothing to lose.
TEST_F(Keeper, EveryChangeASaveMissedIsUnsavedUntilASaveWorks) {
  const fs::path file = storage.File(kSampleFileName);
  struct Case {
    const char* what;
    std::function<void()> saved;    // while saves work
    std::function<void()> unsaved;  // while the file is read-only
    size_t samples;
    size_t removals;
  };
  const Case cases[] = {
      {"a removal", [] {}, [&] { keeper.Remove(kGold1.id); }, 0, 1},
      {"a rename", [] {}, [&] { keeper.Rename("Gold", "Au"); }, 2, 0},
      {"undoing a saved rename", [&] { keeper.Rename("Gold", "Au"); }, [&] { keeper.Undo(); }, 2, 0},
      {"undoing a saved recording",
       [&] {
         keeper.Record({0, 9150, 3, "Gold"});
       },
       [&] { keeper.Undo(); }, 0, 1},
      {"redoing an undone removal",
       [&] {
         keeper.Remove(kIron.id);
         keeper.Undo();
       },
       [&] { keeper.Redo(); }, 0, 1},
      {"a recording and a removal", [] {},
       [&] {
         keeper.Record({0, 9150, 3, "Gold"});
         keeper.Remove(kIron.id);
       },
       1, 1},
      {"a rename taken back", [] {},
       [&] {
         keeper.Rename("Gold", "Au");
         keeper.Undo();
       },
       0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Seed({kGold1, kGold2, kIron});
    c.saved();
    ASSERT_TRUE(keeper.SaveProblem().empty()) << keeper.SaveProblem();
    const std::map<uint64_t, Sample> inFile = FileSamples();
    fs::permissions(file, fs::perms(0444));
    c.unsaved();
    EXPECT_EQ(FileSamples(), inFile);
    const SampleKeeper::UnsavedChanges unsaved = keeper.Unsaved();
    EXPECT_EQ(unsaved.samples.size(), c.samples);
    EXPECT_EQ(unsaved.removals.size(), c.removals);
    for (const auto& [id, sample] : unsaved.samples)
      EXPECT_EQ(database.samples.at(id), sample);
    for (const auto& [id, sample] : unsaved.removals) {
      EXPECT_EQ(database.samples.count(id), 0u);
      EXPECT_EQ(inFile.at(id), sample);
    }

    fs::permissions(file, fs::perms(0644));
    ASSERT_TRUE(keeper.Save()) << keeper.SaveProblem();
    EXPECT_TRUE(keeper.Unsaved().empty());
    EXPECT_EQ(FileSamples(), Sorted(database));
  }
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
  ASSERT_TRUE(MakeNamedPipe(pipe));
  EXPECT_TRUE(ReturnsWithin(std::chrono::seconds(2), pipe, [&] { keeper.Import(Utf8(pipe)); }));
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
