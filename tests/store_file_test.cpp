#include <algorithm>
#include <chrono>
#include <filesystem>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "capture.h"
#include "database.h"
#include "store_test_support.h"
#include "temp_user_storage.h"
#include "user_storage.h"

namespace lithona::test {
namespace {

namespace fs = std::filesystem;

std::map<uint64_t, Sample> Sorted(const Database& database) {
  return {database.samples.begin(), database.samples.end()};
}

std::map<uint64_t, Sample> Sorted(const std::vector<Sample>& samples) {
  std::map<uint64_t, Sample> sorted;
  for (const Sample& sample : samples)
    sorted[sample.id] = sample;
  return sorted;
}

std::string Record(const Sample& sample) {
  std::ostringstream out;
  out << sample;
  return out.str();
}

uint64_t NowSeconds() {
  return static_cast<uint64_t>(
      std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
          .count());
}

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
  storage.Write("data.txt", "");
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
  struct Case {
    const char* what;
    std::string text;
    std::vector<Sample> expected;
    std::vector<std::string> skipLogs;
  };
  const std::vector<Case> cases = {
      {"material with spaces", "1a 9150 3 Rough Gold\n", {{0x1a, 9150, 3, "Rough Gold"}}, {}},
      {"last line without a line feed",
       "1a 9150 3 Gold\n2b 6100 2 Silver",
       {{0x1a, 9150, 3, "Gold"}, {0x2b, 6100, 2, "Silver"}},
       {}},
      {"CRLF line ends",
       "1a 9150 3 Gold\r\n2b 6100 2 Rough Silver\r\n",
       {{0x1a, 9150, 3, "Gold"}, {0x2b, 6100, 2, "Rough Silver"}},
       {}},
      {"empty material keeps the next line its own",
       "1a 9150 3 \n2b 6100 2 Gold\n",
       {{0x1a, 9150, 3, ""}, {0x2b, 6100, 2, "Gold"}},
       {}},
      {"repeated id: the later line wins",
       "1a 9150 3 Gold\n2b 100 1 Silver\n1a 6200 2 Iron\n",
       {{0x1a, 6200, 2, "Iron"}, {0x2b, 100, 1, "Silver"}},
       {}},
      {"bad line in the middle",
       "1a 9150 3 Gold\nnot a record\n2b 6100 2 Silver\n",
       {{0x1a, 9150, 3, "Gold"}, {0x2b, 6100, 2, "Silver"}},
       {"Skipping line 2 of data.txt: it is not a sample record"}},
      {"several bad lines, blank lines ignored",
       "zz 1 1 A\n\n1a 9150 3 Gold\n1b 99999999999 1 B\n\n",
       {{0x1a, 9150, 3, "Gold"}},
       {"Skipping line 1 of data.txt: it is not a sample record",
        "Skipping line 4 of data.txt: it is not a sample record"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempUserStorage storage;
    CaptureSdlLog log;
    CaptureStderr traces;
    storage.Write("data.txt", c.text);
    const std::optional<Database> loaded = Database::FromUserStorage();
    ASSERT_TRUE(loaded.has_value());
    EXPECT_EQ(Sorted(*loaded), Sorted(c.expected));
    ExpectProfilesMatchSamples(*loaded);
    for (const std::string& skip : c.skipLogs)
      EXPECT_TRUE(log.Contains(skip)) << skip;
    EXPECT_EQ(log.Contains("Skipping line"), !c.skipLogs.empty());
    EXPECT_EQ(storage.Exists("data.txt.bak"), !c.skipLogs.empty()) << "a backup only when lines were skipped";
    EXPECT_EQ(storage.Read("data.txt"), c.text) << "loading never changes the file";
  }
}

TEST_F(SampleFile, RepeatedIdsTraceEveryLineAndEndWithTheLastOne) {
  std::string text = "1a 9150 3 Gold\n2b 100 1 Silver\n1a 6200 2 Iron\n";
  // Many repeats of one id, as a file rewritten by hand might hold.
  for (int i = 0; i < 500; ++i)
    text += "3c " + std::to_string(1000 + i) + " 1 " + (i % 2 ? "Tin" : "Lead") + "\n";
  storage.Write("data.txt", text);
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

TEST_F(SampleFile, IdZeroGetsAFreshIdentifierButTheFileKeepsIt) {
  storage.Write("data.txt", "0 9150 3 Gold\n");
  const uint64_t before = NowSeconds();
  const std::optional<Database> loaded = Database::FromUserStorage();
  const uint64_t after = NowSeconds();
  ASSERT_TRUE(loaded.has_value());
  ASSERT_EQ(loaded->samples.size(), 1u);
  const Sample& sample = loaded->samples.begin()->second;
  EXPECT_GE(sample.id >> 32, before);
  EXPECT_LE(sample.id >> 32, after);
  EXPECT_EQ(sample, (Sample{sample.id, 9150, 3, "Gold"}));
  EXPECT_EQ(traces.Text(), "Added new sample: " + Record(sample) + "\n");
  EXPECT_EQ(storage.Read("data.txt"), "0 9150 3 Gold\n");
}

TEST_F(SampleFile, SkippedLinesSurviveTheNextSaveInABackup) {
  const std::string original = "1a 9150 3 Gold\nnot a record\n2b 6100 2 Silver\n";
  storage.Write("data.txt", original);
  std::optional<Database> loaded = Database::FromUserStorage();
  ASSERT_TRUE(loaded.has_value());
  EXPECT_EQ(storage.Read("data.txt.bak"), original);
  EXPECT_TRUE(log.Contains("kept as data.txt.bak"));

  loaded->AddSample({0x3c, 100, 1, "Tin"});
  ASSERT_TRUE(loaded->WriteToUserStorage());
  EXPECT_EQ(Lines(storage.Read("data.txt")).size(), 3u);
  EXPECT_EQ(storage.Read("data.txt.bak"), original);
}

TEST_F(SampleFile, AnExistingBackupIsNeverOverwritten) {
  const std::string original = "1a 9150 3 Gold\n???\n";
  storage.Write("data.txt", original);
  storage.Write("data.txt.bak", "an older backup\n");
  ASSERT_TRUE(Database::FromUserStorage().has_value());
  EXPECT_EQ(storage.Read("data.txt.bak"), "an older backup\n");
  EXPECT_EQ(storage.Read("data.txt.bak.2"), original);
  EXPECT_TRUE(log.Contains("kept as data.txt.bak.2"));

  // Starting again on the same file finds its backup instead of adding one.
  ASSERT_TRUE(Database::FromUserStorage().has_value());
  EXPECT_FALSE(storage.Exists("data.txt.bak.3"));
}

TEST_F(SampleFile, SaveWritesOneLinePerSample) {
  const Database store =
      StoreOf({{0x66a1b2c30d4e5f60, 9150, 3, "Gold"}, {0x66a1b2c30d4e6071, 6100, 2, "Gold"}});
  storage.Write("data.txt", "an old line that must go\n");
  ASSERT_TRUE(store.WriteToUserStorage());
  const std::string text = storage.Read("data.txt");
  ASSERT_FALSE(text.empty());
  EXPECT_EQ(text.back(), '\n');
  std::vector<std::string> lines = Lines(text);
  std::sort(lines.begin(), lines.end());
  EXPECT_EQ(lines,
            (std::vector<std::string>{"66a1b2c30d4e5f60 9150 3 Gold", "66a1b2c30d4e6071 6100 2 Gold"}));
  EXPECT_FALSE(storage.Exists("data.txt.tmp"));
}

TEST_F(SampleFile, SavedSamplesLoadBackTheSame) {
  const Database store = StoreOf({
      {0x1a, 9150, 3, "Rough Gold"},
      {0x2b, 6100, 2, ""},
      {0x3c, -7, -2, " spaced  out "},
      {0xffffffffffffffff, 2147483647, 1, "Gold"},
  });
  ASSERT_TRUE(store.WriteToUserStorage());
  const std::optional<Database> loaded = Database::FromUserStorage();
  ASSERT_TRUE(loaded.has_value());
  EXPECT_EQ(Sorted(*loaded), Sorted(store));
  ExpectProfilesMatchSamples(*loaded);
  EXPECT_FALSE(log.Contains("Skipping"));
}

TEST_F(SampleFile, EmptyStoreSavesAnEmptyFile) {
  ASSERT_TRUE(Database().WriteToUserStorage());
  EXPECT_TRUE(storage.Exists("data.txt"));
  EXPECT_EQ(storage.Read("data.txt"), "");
}

// Tests run as root, where permissions do not stop a write, so the storage is
// made unwritable by putting directories where files must go.
TEST(SampleFileSaving, FailedSaveKeepsTheOldFileAndReportsIt) {
  struct Case {
    const char* what;
    void (*block)(TempUserStorage&);
  };
  const std::vector<Case> cases = {
      {"temporary file cannot be written",
       [](TempUserStorage& s) { fs::create_directories(s.File("data.txt.tmp") / "inside"); }},
      {"sample file cannot be replaced",
       [](TempUserStorage& s) {
         fs::remove(s.File("data.txt"));
         fs::create_directories(s.File("data.txt") / "inside");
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
    storage.Write("data.txt", "2b 6100 2 Gold\n");
    c.block(storage);
    const bool fileBefore = fs::is_regular_file(storage.File("data.txt"));

    SDL_ClearError();
    EXPECT_FALSE(store.WriteToUserStorage());
    EXPECT_TRUE(log.Contains("Failed to write to user storage: ")) << log.Lines().size();
    EXPECT_STRNE(SDL_GetError(), "") << "the caller can show why";
    if (fileBefore) {
      EXPECT_EQ(storage.Read("data.txt"), "2b 6100 2 Gold\n");
    }
    EXPECT_TRUE(fs::is_directory(storage.File("data.txt.tmp")) || !storage.Exists("data.txt.tmp"))
        << "no partial temporary file is left behind";
  }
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
