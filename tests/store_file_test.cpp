#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "capture.h"
#include "database.h"
#include "file_replacement.h"
#include "fresh_ids.h"
#include "sample_file_expectations.h"
#include "samples.h"
#include "storage_location.h"
#include "store_expectations.h"
#include "temp_user_storage.h"
#include "user_storage.h"

namespace lithona::test {
namespace {

namespace fs = std::filesystem;

// Every test gets its own empty user storage and captures the log and the
// trace lines.
class SampleFile : public ::testing::Test {
 protected:
  TempUserStorage storage;
  CaptureSdlLog log;
  CaptureStderr traces;
};

TEST_F(SampleFile, NoFileLoadsNothing) {
  EXPECT_FALSE(Database::FromUserStorage().has_value());
  EXPECT_TRUE(log.Contains("Unable to get database file: ")) << log.Lines().size();
}

TEST_F(SampleFile, EmptyFileLoadsAnEmptyStore) {
  storage.Write(kSampleFileName, "");
  const std::optional<Database> loaded = Database::FromUserStorage();
  ASSERT_TRUE(loaded.has_value());
  EXPECT_TRUE(loaded->samples.empty());
  // SDL_Log drops the message's own trailing line feed.
  EXPECT_EQ(log.Lines(), std::vector<std::string>{"Database empty."});
}

TEST_F(SampleFile, StorageThatCannotBeOpenedLoadsNothing) {
  storage.Write("blocker", "a regular file");
  storage.PointAt(storage.File("blocker"));
  EXPECT_FALSE(Database::FromUserStorage().has_value());
  EXPECT_TRUE(log.Contains("Unable to open user storage: "));
}

TEST(SampleFileLoading, ReadsEveryRecordLineByLine) {
  const Sample gold{0x1a, 9150, 3, "Gold"}, silver{0x2b, 6100, 2, "Silver"};
  const Sample roughGold{0x1a, 9150, 3, "Rough Gold"};
  // Line ends of other systems, and bytes that are no text, are tried in
  // store_bad_input_test.cpp.
  const std::vector<FileCase> cases = {
      {"material with spaces", "1a 9150 3 Rough Gold\n", {roughGold}, {}},
      {"hand-aligned fields and a plus sign name the same material",
       "1a  9150\t3   Rough Gold\n2b +6100 +2\tRough Gold\n",
       {roughGold, {0x2b, 6100, 2, "Rough Gold"}},
       {}},
      {"last line without a line feed", "1a 9150 3 Gold\n2b 6100 2 Silver", {gold, silver}, {}},
      {"empty material: set aside, and the next line stays its own",
       "1a 9150 3 \n2b 6100 2 Gold\n",
       {{0x2b, 6100, 2, "Gold"}},
       {1}},
      {"repeated id: the later line wins",
       "1a 9150 3 Gold\n2b 100 1 Silver\n1a 6200 2 Iron\n",
       {{0x1a, 6200, 2, "Iron"}, {0x2b, 100, 1, "Silver"}},
       {}},
      {"bad line in the middle", "1a 9150 3 Gold\nnot a record\n2b 6100 2 Silver\n", {gold, silver}, {2}},
      {"blank and white-space lines between records, no bad line",
       "\n1a 9150 3 Gold\n\n \t\r\n2b 6100 2 Silver\n\n",
       {gold, silver},
       {}},
      {"several bad lines, blank lines ignored",
       "zz 1 1 A\n\n1a 9150 3 Gold\n1b 99999999999 1 B\n\n",
       {gold},
       {1, 4}},
  };
  for (const FileCase& c : cases)
    ExpectLoadsAndSurvivesASave(c);
}

TEST_F(SampleFile, RepeatedIdsTraceEveryLineAndEndWithTheLastOne) {
  std::string text = "1a 9150 3 Gold\n2b 100 1 Silver\n1a 6200 2 Iron\n";
  // Many repeats of one id, as a file rewritten by hand might hold.
  for (int i = 0; i < 500; ++i)
    text += "3c " + std::to_string(1000 + i) + " 1 " + (i % 2 ? "Tin" : "Lead") + "\n";
  storage.Write(kSampleFileName, text);
  const std::optional<Database> loaded = Database::FromUserStorage();
  ASSERT_TRUE(loaded.has_value());

  const std::vector<std::string> lines = Lines(traces.Text());
  ASSERT_EQ(lines.size(), 503u);
  EXPECT_EQ(lines[0], "Added new sample: 1a 9150 3 Gold");
  EXPECT_EQ(lines[1], "Added new sample: 2b 100 1 Silver");
  EXPECT_EQ(lines[2], "Updated sample: 1a 6200 2 Iron");
  EXPECT_EQ(lines[3], "Added new sample: 3c 1000 1 Lead");
  EXPECT_EQ(lines[4], "Updated sample: 3c 1001 1 Tin");
  EXPECT_EQ(lines[502], "Updated sample: 3c 1499 1 Tin");

  EXPECT_EQ(loaded->samples.size(), 3u);
  EXPECT_EQ(loaded->samples.at(0x3c), (Sample{0x3c, 1499, 1, "Tin"}));
  EXPECT_EQ(loaded->profiles.count("Gold"), 0u);
  EXPECT_EQ(loaded->profiles.count("Lead"), 0u);
  ExpectProfilesMatchSamples(*loaded);
}

TEST_F(SampleFile, IdZeroGetsTheIdItsLineGivesButTheFileKeepsIt) {
  storage.Write(kSampleFileName, "0 9150 3 Gold\n");
  const std::optional<Database> loaded = Database::FromUserStorage();
  ASSERT_TRUE(loaded.has_value());
  ASSERT_EQ(loaded->samples.size(), 1u);
  const Sample& sample = loaded->samples.begin()->second;
  EXPECT_EQ(sample, (Sample{DerivedId({0, 9150, 3, "Gold"}, 0, 0), 9150, 3, "Gold"}));
  EXPECT_EQ(traces.Text(), "Added new sample: " + Record(sample) + "\n");
  EXPECT_EQ(storage.Read(kSampleFileName), "0 9150 3 Gold\n");
}

TEST_F(SampleFile, SkippedLinesSurviveTheNextSaveInABackup) {
  const std::string original = "1a 9150 3 Gold\nnot a record\n2b 6100 2 Silver\n";
  storage.Write(kSampleFileName, original);
  std::optional<Database> loaded = Database::FromUserStorage();
  ASSERT_TRUE(loaded.has_value());
  EXPECT_EQ(storage.Read(kBackupFileName), original);
  EXPECT_TRUE(log.Contains(std::string("kept as ") + kBackupFileName));

  loaded->AddSample({0x3c, 100, 1, "Tin"});
  ASSERT_TRUE(loaded->WriteToUserStorage());
  EXPECT_EQ(Lines(storage.Read(kSampleFileName)).size(), 3u);
  EXPECT_EQ(storage.Read(kBackupFileName), original);
}

// Only a backup that holds exactly the file counts as the file's own; one of
// the same length is compared byte by byte.
TEST(SampleFileBackup, AnExistingBackupIsNeverOverwritten) {
  const std::string original = "1a 9150 3 Gold\n???\n";
  const std::vector<std::pair<const char*, std::string>> olderBackups = {
      {"of another length", "an older backup\n"},
      {"of the same length, other bytes", "1a 9150 3 Gold\n!!!\n"},
  };
  const std::string secondBackup = std::string(kBackupFileName) + ".2";
  for (const auto& [what, older] : olderBackups) {
    SCOPED_TRACE(what);
    TempUserStorage storage;
    CaptureSdlLog log;
    CaptureStderr traces;
    storage.Write(kSampleFileName, original);
    storage.Write(kBackupFileName, older);
    ASSERT_TRUE(Database::FromUserStorage().has_value());
    EXPECT_EQ(storage.Read(kBackupFileName), older);
    EXPECT_EQ(storage.Read(secondBackup), original);
    EXPECT_TRUE(log.Contains("kept as " + secondBackup));

    // Starting again on the same file finds its backup instead of adding one.
    ASSERT_TRUE(Database::FromUserStorage().has_value());
    EXPECT_FALSE(storage.Exists(std::string(kBackupFileName) + ".3"));
  }
}

// In id order, that is oldest first (a line written by hand, with no time in
// its id, before every recorded one): a change shows in a comparison of two
// versions of the file as its own lines.
TEST_F(SampleFile, SaveWritesOneLinePerSampleInIdOrder) {
  const Database store = StoreOf({{0x66a1b2c30d4e6071, 6100, 2, "Gold"},
                                  {0x66a1b2c30d4e5f60, 9150, 3, "Gold"},
                                  {0x1a, 3000, 1, "Hand"},
                                  {0x66a1b2c40d4e0000, 100, 1, "Tin"}});
  storage.Write(kSampleFileName, "an old line that must go\n");
  ASSERT_TRUE(store.WriteToUserStorage());
  const std::string text = storage.Read(kSampleFileName);
  ASSERT_FALSE(text.empty());
  EXPECT_EQ(text.back(), '\n');
  EXPECT_EQ(Lines(text),
            (std::vector<std::string>{"1a 3000 1 Hand", "66a1b2c30d4e5f60 9150 3 Gold",
                                      "66a1b2c30d4e6071 6100 2 Gold", "66a1b2c40d4e0000 100 1 Tin"}));
  EXPECT_TRUE(storage.TemporaryFiles().empty());
}

// Samples no window records (handed to the store directly) are written as
// they are, and set aside when read.
TEST_F(SampleFile, SavedSamplesLoadBackTheSame) {
  const std::vector<Sample> recordable = {{0x1a, 9150, 3, "Rough Gold"},
                                          {0x3d, 7, 2, "spaced  out "},
                                          {0xffffffffffffffff, 2147483647, 1, "Gold"}};
  std::vector<Sample> all = recordable;
  all.push_back({0x2b, 6100, 2, ""});
  all.push_back({0x3c, -7, -2, "spaced  out "});
  ASSERT_TRUE(StoreOf(all).WriteToUserStorage());
  const std::optional<Database> loaded = Database::FromUserStorage();
  ASSERT_TRUE(loaded.has_value());
  EXPECT_EQ(Sorted(*loaded), Sorted(recordable));
  ExpectProfilesMatchSamples(*loaded);
  EXPECT_TRUE(log.Contains(SkipLog(2))) << "2b, sorted after 1a";
  EXPECT_TRUE(log.Contains(SkipLog(3)));
  EXPECT_TRUE(storage.Exists(kBackupFileName));
}

TEST_F(SampleFile, EmptyStoreSavesAnEmptyFile) {
  ASSERT_TRUE(Database().WriteToUserStorage());
  EXPECT_TRUE(storage.Exists(kSampleFileName));
  EXPECT_EQ(storage.Read(kSampleFileName), "");
}

// A large file is written in pieces, the disk starting on each while the
// next is copied: every byte must arrive once and in place, whether the
// text ends at the end of a piece, just before or just after it.
TEST(SampleFileSaving, ALargeFileArrivesWholeWhereverItsPiecesEnd) {
  const TempUserStorage storage;
  storage.Write(kSampleFileName, "");  // the folder, made as the storage makes it
  constexpr size_t kPiece = 256 * 1024;
  for (const size_t size : {size_t{1}, kPiece - 1, kPiece, kPiece + 1, 4 * kPiece + 17}) {
    SCOPED_TRACE(size);
    std::string text(size, '\0');
    for (size_t i = 0; i < size; ++i)
      text[i] = static_cast<char>('a' + (i * 7 + i / 4093) % 26);
    FileStamp written;
    ASSERT_TRUE(ReplaceFile(storage.File(kSampleFileName).string(), text, written)) << SDL_GetError();
    EXPECT_EQ(written.size, size);
    EXPECT_EQ(storage.Read(kSampleFileName), text);
    EXPECT_TRUE(storage.TemporaryFiles().empty());
  }
}

// Tests run as root, where permissions do not stop a write, so the storage is
// made unwritable by putting directories where files must go.
TEST(SampleFileSaving, FailedSaveKeepsTheOldFileAndReportsIt) {
  struct Case {
    const char* what;
    void (*block)(TempUserStorage&);
  };
  const std::vector<Case> cases = {
      {"the lock cannot be taken",
       [](TempUserStorage& s) { fs::create_directories(s.File(kLockFileName) / "inside"); }},
      {"sample file cannot be replaced",
       [](TempUserStorage& s) {
         fs::remove(s.File(kSampleFileName));
         fs::create_directories(s.File(kSampleFileName) / "inside");
       }},
      {"storage cannot be opened",
       [](TempUserStorage& s) {
         s.Write("blocker", "a regular file");
         s.PointAt(s.File("blocker"));
       }},
  };
  const Database store = StoreOf({{0x1a, 9150, 3, "Gold"}});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempUserStorage storage;
    CaptureSdlLog log;
    storage.Write(kSampleFileName, "2b 6100 2 Gold\n");
    c.block(storage);
    const bool fileBefore = fs::is_regular_file(storage.File(kSampleFileName));

    SDL_ClearError();
    EXPECT_FALSE(store.WriteToUserStorage());
    EXPECT_TRUE(log.Contains("Failed to write to user storage: ")) << log.Lines().size();
    EXPECT_STRNE(SDL_GetError(), "") << "the caller can show why";
    if (fileBefore) {
      EXPECT_EQ(storage.Read(kSampleFileName), "2b 6100 2 Gold\n");
    }
    EXPECT_TRUE(storage.TemporaryFiles().empty()) << "no partial temporary file is left behind";
  }
}

// Users find, copy and back up their samples under these names, and every
// earlier version kept them there: the one place where they are spelled out
// besides storage_location.h.
TEST(StorageLocation, KeepsTheNamesUsersRelyOn) {
  EXPECT_STREQ(kStorageOrganization, "lithona");
  EXPECT_STREQ(kStorageApplication, "database");
  EXPECT_STREQ(kSampleFileName, "data.txt");
  EXPECT_STREQ(kTemporaryFileName, "data.txt.tmp");
  EXPECT_STREQ(kBackupFileName, "data.txt.bak");
  EXPECT_STREQ(kLockFileName, "data.txt.lock");

  // SDL's user storage puts them where users look: under XDG_DATA_HOME.
  TempUserStorage storage;
  CaptureSdlLog log;
  CaptureStderr traces;
  const fs::path dir = storage.Root() / "lithona" / "database";
  fs::create_directories(dir);
  std::ofstream(dir / "data.txt") << "1a 9150 3 Gold\nnot a record\n";
  const std::optional<Database> loaded = Database::FromUserStorage();
  ASSERT_TRUE(loaded.has_value());
  EXPECT_EQ(loaded->samples.size(), 1u);
  EXPECT_TRUE(fs::is_regular_file(dir / "data.txt.bak"));
}

// A storage back end whose readiness the test controls.
struct FakeBackEnd {
  int readyAfterCalls;
  int calls = 0;
};

SDL_Storage* OpenFakeStorage(FakeBackEnd& backEnd) {
  SDL_StorageInterface iface;
  SDL_INIT_INTERFACE(&iface);
  iface.ready = [](void* data) {
    auto* fake = static_cast<FakeBackEnd*>(data);
    return ++fake->calls > fake->readyAfterCalls;
  };
  return SDL_OpenStorage(&iface, &backEnd);
}

TEST(WaitUntilReady, WaitsForAStorageThatGetsReady) {
  FakeBackEnd backEnd{3};
  SDL_Storage* storage = OpenFakeStorage(backEnd);
  ASSERT_NE(storage, nullptr);
  EXPECT_TRUE(WaitUntilReady(storage, 60000));
  EXPECT_EQ(backEnd.calls, 4);
  SDL_CloseStorage(storage);
}

TEST(WaitUntilReady, GivesUpOnAStorageThatNeverGetsReady) {
  FakeBackEnd backEnd{1 << 30};
  SDL_Storage* storage = OpenFakeStorage(backEnd);
  ASSERT_NE(storage, nullptr);
  EXPECT_FALSE(WaitUntilReady(storage, 20));
  EXPECT_NE(std::string(SDL_GetError()).find("not ready"), std::string::npos) << SDL_GetError();
  SDL_CloseStorage(storage);
}

}  // namespace
}  // namespace lithona::test
