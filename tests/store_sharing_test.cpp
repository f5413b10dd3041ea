// The sample file shared by several windows, and kept whole when it cannot be
// read, written or replaced: SampleFileSync on real files in a temporary user
// storage, and a second process (tests/sample_file_child.cpp) where another
// user or a kill is needed.
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "capture.h"
#include "child_process.h"
#include "database.h"
#include "file_replacement.h"
#include "sample_file.h"
#include "sample_file_sync.h"
#include "sample_file_window.h"
#include "sample_merge.h"
#include "samples.h"
#include "small_file_system.h"
#include "storage_location.h"
#include "store_expectations.h"
#include "temp_user_storage.h"
#include "utf8_path.h"

namespace lithona::test {
namespace {

namespace fs = std::filesystem;

// Every test gets its own empty user storage; the log and trace lines are
// captured.
class SharedFile : public ::testing::Test {
 protected:
  TempUserStorage storage;
  CaptureSdlLog log;
  CaptureStderr traces;
};

// Random adds, replacements and removals in two windows, each followed by a
// save, through real files: the file always holds what applying every change
// to it directly in save order gives, and each window after its save holds
// exactly the file.
TEST_F(SharedFile, RandomInterleavingsOfTwoWindowsLoseNothing) {
  std::mt19937 random(7);
  for (int round = 0; round < 5; ++round) {
    SCOPED_TRACE(round);
    fs::remove_all(storage.Dir());
    storage.Write(kSampleFileName, "1 3050 1 Gold\n");
    std::map<uint64_t, Sample> expected = {{1, {1, 3050, 1, "Gold"}}};
    Window windows[2];
    uint64_t nextId = 2;
    for (int step = 0; step < 30; ++step) {
      Window& w = windows[random() % 2];
      const unsigned kind = random() % 3;
      if (kind == 0 || w.store.samples.empty()) {
        const Sample added{nextId++, static_cast<int32_t>(3000 + random() % 10000), 1, "Gold"};
        expected[added.id] = added;
        // Half of the adds as recording does them: only the line is
        // appended, so the next save's merge depends on the baseline having
        // taken it in.
        if (random() % 2) {
          ASSERT_TRUE(w.RecordAndAppend(added)) << SDL_GetError();
          ASSERT_EQ(InFile(storage), expected) << "step " << step;
          ASSERT_EQ(Ordered(w.store.samples), expected) << "step " << step;
          continue;
        }
        w.Record(added);
      } else {
        auto it = w.store.samples.begin();
        std::advance(it, random() % w.store.samples.size());
        if (kind == 1) {
          Sample replaced = it->second;
          replaced.scan += 1 + static_cast<int32_t>(random() % 100);
          w.Record(replaced);
          expected[replaced.id] = replaced;
        } else {
          expected.erase(it->first);
          w.store.samples.erase(it);
          w.store.RecalculateProfiles();
        }
      }
      ASSERT_TRUE(w.sync.Save(w.store)) << SDL_GetError();
      ASSERT_EQ(InFile(storage), expected) << "step " << step;
      ASSERT_EQ(Ordered(w.store.samples), expected) << "step " << step;
      ExpectProfilesMatchSamples(w.store);
    }
  }
}

TEST_F(SharedFile, ASaveWithNoOtherWriterReadsNothingBack) {
  Window window;
  for (uint64_t id = 1; id <= 3; ++id) {
    window.Record({id, 3050, 1, "Gold"});
    ASSERT_TRUE(window.sync.Save(window.store));
  }
  EXPECT_FALSE(log.Contains("merged")) << "the file was read back";
  EXPECT_EQ(InFile(storage).size(), 3u);
}

// Recording one sample onto the version of the file this window knows
// appends its line to that same file (same inode, same permission bits, a
// link stays a link); in every other case the full save runs, merging, and
// nothing is lost.
TEST_F(SharedFile, RecordingAppendsOnlyOntoTheVersionThisWindowKnows) {
  const std::string added = "2 6100 2 Gold\n";
  struct Case {
    const char* what;
    std::string text;                 // the file before the window loads it
    bool linked;                      // kSampleFileName is a link to the file in another folder
    std::function<void()> meanwhile;  // between the load and the record
    bool appended;
    std::vector<uint64_t> expected;  // the ids in the file and the store after
  };
  const std::vector<Case> cases = {
      {"a file that ends with a line break", "1 3050 1 Gold\n", false, {}, true, {1, 2}},
      {"an empty file", "", false, {}, true, {2}},
      {"through a symbolic link", "1 3050 1 Gold\n", true, {}, true, {1, 2}},
      {"a last line without a line break", "1 3050 1 Gold", false, {}, false, {1, 2}},
      {"another window saved meanwhile",
       "1 3050 1 Gold\n",
       false,
       [] {
         Window other;
         other.Record({3, 100, 1, "Tin"});
         ASSERT_TRUE(other.sync.Save(other.store));
       },
       false,
       {1, 2, 3}},
      {"the file vanished",
       "1 3050 1 Gold\n",
       false,
       [&] { fs::remove(storage.File(kSampleFileName)); },
       false,
       {1, 2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(storage.Dir());
    fs::create_directories(storage.Dir());
    fs::path file = storage.File(kSampleFileName);
    if (c.linked) {
      const fs::path synced = storage.Root() / "synced";
      fs::create_directories(synced);
      fs::create_symlink(fs::relative(synced / "samples.txt", storage.Dir()), file);
      file = synced / "samples.txt";
    }
    { std::ofstream(file, std::ios::binary) << c.text; }
    fs::permissions(file, fs::perms(0640));
    Window window;
    if (c.meanwhile) c.meanwhile();
    FileStamp before;
    ASSERT_TRUE(StampFile(Utf8(file), before)) << SDL_GetError();
    const bool existed = before.exists;
    const std::string old = storage.Read(kSampleFileName);

    ASSERT_TRUE(window.RecordAndAppend({2, 6100, 2, "Gold"})) << SDL_GetError();
    FileStamp after;
    ASSERT_TRUE(StampFile(Utf8(file), after)) << SDL_GetError();
    ASSERT_TRUE(after.exists);
    if (c.appended) {
      EXPECT_EQ(storage.Read(kSampleFileName), old + added);
      EXPECT_EQ(after.inode, before.inode) << "the file was replaced";
    }
    const std::map<uint64_t, Sample> known = {
        {1, {1, 3050, 1, "Gold"}}, {2, {2, 6100, 2, "Gold"}}, {3, {3, 100, 1, "Tin"}}};
    std::map<uint64_t, Sample> expected;
    for (const uint64_t id : c.expected)
      expected[id] = known.at(id);
    EXPECT_EQ(InFile(storage), expected);
    EXPECT_EQ(Ordered(window.store.samples), expected);
    EXPECT_EQ(storage.Read(kSampleFileName).back(), '\n');
    if (existed) {
      EXPECT_EQ(fs::status(file).permissions(), fs::perms(0640)) << "permission bits changed";
    }
    EXPECT_EQ(fs::is_symlink(storage.File(kSampleFileName)), c.linked);
    EXPECT_TRUE(storage.TemporaryFiles().empty());
  }
}

// The same rule as for a whole save: even root, whom the system would let
// write, leaves a read-only file alone, and does not fall back to replacing
// it.
TEST_F(SharedFile, ARecordedSampleIsNotAppendedToAReadOnlyFile) {
  storage.Write(kSampleFileName, "1 3050 1 Gold\n");
  fs::permissions(storage.File(kSampleFileName), fs::perms(0444));
  Window window;
  SDL_ClearError();
  EXPECT_FALSE(window.RecordAndAppend({2, 6100, 2, "Gold"}));
  EXPECT_NE(std::string(SDL_GetError()).find("read-only"), std::string::npos) << SDL_GetError();
  EXPECT_EQ(storage.Read(kSampleFileName), "1 3050 1 Gold\n");
  EXPECT_EQ(fs::status(storage.File(kSampleFileName)).permissions(), fs::perms(0444));
  EXPECT_EQ(window.store.samples.size(), 2u) << "the sample stays in memory";
  EXPECT_TRUE(log.Contains("Failed to write to user storage: "));
}

TEST_F(SharedFile, FocusTakesTheOtherWindowsSamplesAndKeepsUnsavedOnes) {
  storage.Write(kSampleFileName, "1 3050 1 Gold\n");
  Window a, b;
  EXPECT_FALSE(a.sync.Reload(a.store)) << "nothing changed yet";
  b.Record({2, 6100, 2, "Gold"});
  ASSERT_TRUE(b.sync.Save(b.store));
  // A sample of A's that its save did not carry yet (the save failed, say).
  a.Record({3, 100, 1, "Tin"});
  EXPECT_TRUE(a.sync.Reload(a.store));
  EXPECT_EQ(Ordered(a.store.samples),
            (std::map<uint64_t, Sample>{
                {1, {1, 3050, 1, "Gold"}}, {2, {2, 6100, 2, "Gold"}}, {3, {3, 100, 1, "Tin"}}}));
  ExpectProfilesMatchSamples(a.store);
  EXPECT_EQ(InFile(storage).size(), 2u) << "a reload writes nothing";
  EXPECT_FALSE(a.sync.Reload(a.store)) << "the same version twice";
  ASSERT_TRUE(a.sync.Save(a.store));
  EXPECT_EQ(InFile(storage), Ordered(a.store.samples));
}

// A file that exists but cannot be read is never replaced: a directory in
// its place here (root reads any file; the permission case runs as another
// user below).
TEST_F(SharedFile, AnUnreadableFileRefusesSavesUntilItCanBeRead) {
  fs::create_directories(storage.File(kSampleFileName) / "kept");
  Window window;
  EXPECT_NE(window.sync.problem.find("could not be read"), std::string::npos) << window.sync.problem;
  EXPECT_NE(window.sync.problem.find("memory only"), std::string::npos);
  EXPECT_TRUE(log.Contains("Unable to read database file: "));

  window.Record({2, 6100, 2, "Gold"});
  EXPECT_FALSE(window.sync.Save(window.store));
  EXPECT_TRUE(fs::is_directory(storage.File(kSampleFileName) / "kept"));
  EXPECT_EQ(window.store.samples.size(), 1u);

  // Readable again, with samples of its own: both sides are kept.
  fs::remove_all(storage.File(kSampleFileName));
  storage.Write(kSampleFileName, "1 3050 1 Gold\n");
  ASSERT_TRUE(window.sync.Save(window.store));
  EXPECT_EQ(InFile(storage),
            (std::map<uint64_t, Sample>{{1, {1, 3050, 1, "Gold"}}, {2, {2, 6100, 2, "Gold"}}}));
  EXPECT_EQ(window.store.samples.size(), 2u);
}

// A storage back end that gets ready after a number of questions, counted
// here: SampleFileSync takes a plain function to open its storage.
int readyAfter = 0;
int readyAsked = 0;
SDL_Storage* OpenSlowStorage() {
  SDL_StorageInterface iface;
  SDL_INIT_INTERFACE(&iface);
  iface.ready = [](void*) { return ++readyAsked > readyAfter; };
  return SDL_OpenStorage(&iface, nullptr);
}

TEST_F(SharedFile, AStorageThatNeverGotReadyRefusesSavesUntilItIs) {
  storage.Write(kSampleFileName, "1 3050 1 Gold\n");
  readyAfter = 1 << 30;
  readyAsked = 0;
  Window window(OpenSlowStorage, 20);
  EXPECT_NE(window.sync.problem.find("not ready"), std::string::npos) << window.sync.problem;
  EXPECT_TRUE(log.Contains("Unable to open user storage: "));
  window.Record({2, 6100, 2, "Gold"});
  EXPECT_FALSE(window.sync.Save(window.store));
  EXPECT_EQ(storage.Read(kSampleFileName), "1 3050 1 Gold\n");

  readyAfter = readyAsked;  // ready from the next question on
  ASSERT_TRUE(window.sync.Save(window.store));
  EXPECT_EQ(InFile(storage).size(), 2u) << "the file's sample and the one kept in memory";
}

// What the file is (a link, its permission bits) survives a save; a file
// that may not be written is left alone.
TEST_F(SharedFile, ASaveKeepsTheFilesIdentity) {
  const fs::path synced = storage.Root() / "synced";
  fs::create_directories(synced);
  { std::ofstream(synced / "samples.txt") << "1 3050 1 Gold\n"; }
  fs::create_directories(storage.Dir());
  fs::create_symlink(fs::relative(synced / "samples.txt", storage.Dir()), storage.File(kSampleFileName));
  {
    Window window;
    window.Record({2, 6100, 2, "Gold"});
    ASSERT_TRUE(window.sync.Save(window.store)) << SDL_GetError();
  }
  EXPECT_TRUE(fs::is_symlink(storage.File(kSampleFileName))) << "the link was replaced by a file";
  EXPECT_EQ(InFile(storage).size(), 2u);
  EXPECT_TRUE(TemporaryFiles(synced, "samples.txt.tmp").empty());
  EXPECT_TRUE(storage.TemporaryFiles().empty());

  for (const fs::perms mode : {fs::perms(0600), fs::perms(0640), fs::perms(0604)}) {
    SCOPED_TRACE(static_cast<int>(mode));
    fs::remove(storage.File(kSampleFileName));
    storage.Write(kSampleFileName, "1 3050 1 Gold\n");
    fs::permissions(storage.File(kSampleFileName), mode);
    Window window;
    window.Record({2, 6100, 2, "Gold"});
    ASSERT_TRUE(window.sync.Save(window.store)) << SDL_GetError();
    EXPECT_EQ(fs::status(storage.File(kSampleFileName)).permissions(), mode);
  }

  // Read-only: even root, whom the system would let write, leaves it.
  fs::permissions(storage.File(kSampleFileName), fs::perms(0444));
  const std::string before = storage.Read(kSampleFileName);
  Window window;
  window.Record({3, 100, 1, "Tin"});
  SDL_ClearError();
  EXPECT_FALSE(window.sync.Save(window.store));
  EXPECT_NE(std::string(SDL_GetError()).find("read-only"), std::string::npos) << SDL_GetError();
  EXPECT_EQ(storage.Read(kSampleFileName), before);
  EXPECT_TRUE(log.Contains("Failed to write to user storage: "));
}

// Left by a killed window: the fixed name of earlier versions, and one of
// the names each process makes now.
TEST_F(SharedFile, StaleTemporaryFilesAreRemoved) {
  storage.Write(kTemporaryFileName, "half a line of a killed sa");
  storage.Write(std::string(kTemporaryFileName) + "-99999-1", "half a line of a killed sa");
  storage.Write(TemporaryFileName(kSampleFileName, 99999, 1), "half a line of a killed sa");
  // Another file's, whose writer may be at work: not this file's to remove.
  const std::string others = TemporaryFileName("friend.txt", 99999, 1);
  storage.Write(others, "half a line");
  Window window;
  window.Record({2, 6100, 2, "Gold"});
  ASSERT_TRUE(window.sync.Save(window.store)) << SDL_GetError();
  EXPECT_EQ(storage.Read(kSampleFileName), "2 6100 2 Gold\n");
  EXPECT_EQ(storage.TemporaryFiles(), std::vector<std::string>{others});
}

// A small file system of its own, mounted by the test, filled up.
TEST_F(SharedFile, AFullFileSystemKeepsTheOldFile) {
  const SmallFileSystem small(storage.Root() / kStorageOrganization);
  if (!small.Mounted()) GTEST_SKIP() << small.Why();

  storage.Write(kSampleFileName, "1 3050 1 Gold\n");
  const std::string before = storage.Read(kSampleFileName);
  Window window;
  // The lock file exists before the file system fills up, so the save fails
  // on the sample file itself.
  ASSERT_TRUE(window.sync.Save(window.store));
  {
    std::ofstream filler(storage.File("filler"), std::ios::binary);
    const std::string block(4096, 'x');
    while (filler.write(block.data(), block.size()) && filler.flush()) {
    }
  }
  for (uint64_t id = 2; id < 2000; ++id)
    window.Record({id, 3050, 1, "Gold with a long name to fill the disk"});
  SDL_ClearError();
  EXPECT_FALSE(window.sync.Save(window.store));
  EXPECT_NE(std::string(SDL_GetError()).find("No space left"), std::string::npos) << SDL_GetError();
  EXPECT_EQ(storage.Read(kSampleFileName), before);
  EXPECT_TRUE(storage.TemporaryFiles().empty());
}

// An append that runs out of room part-way through its line: the part that
// was written is taken back, so the file does not end in a cut record (which
// would read as another sample or a bad line), and the full save that
// follows fails as well, keeping the file.
TEST_F(SharedFile, AnAppendCutShortByAFullFileSystemLeavesNoPartOfTheLine) {
  const SmallFileSystem small(storage.Root() / kStorageOrganization);
  if (!small.Mounted()) GTEST_SKIP() << small.Why();

  // A file 10 bytes short of a whole page: the first 10 bytes of the next
  // line fit, the rest needs a page the full file system does not have.
  const std::string text = "1 3050 1 " + std::string(4096 - 10 - 10, 'G') + "\n";
  storage.Write(kSampleFileName, text);
  // The lock file already has a page for its note, so the append's note of
  // itself fits and the append itself meets the full file system.
  storage.Write(kLockFileName, "version 1\n");
  Window window;
  {
    std::ofstream filler(storage.File("filler"), std::ios::binary);
    const std::string block(4096, 'x');
    while (filler.write(block.data(), block.size()) && filler.flush()) {
    }
  }
  SDL_ClearError();
  EXPECT_FALSE(window.RecordAndAppend({2, 6100, 2, "Gold with a name longer than ten bytes"}));
  EXPECT_NE(std::string(SDL_GetError()).find("No space left"), std::string::npos) << SDL_GetError();
  EXPECT_EQ(storage.Read(kSampleFileName), text);
  EXPECT_EQ(window.store.samples.size(), 2u) << "the sample stays in memory";
}

// kSampleFileName left by another user, checked by a process of another user
// (root reads everything): unreadable, it is kept and the save refused, also
// when the user could write it; readable but not writable, the save is
// refused as read-only.
TEST_F(SharedFile, AnotherUsersFileIsKept) {
  if (!CanRunAsAnotherUser()) GTEST_SKIP() << "needs root to run the child as another user";
  ASSERT_TRUE(HandStorageToNobody(storage));
  struct Case {
    fs::perms mode;
    const char* problem;  // on loading, or empty
    const char* refusal;
  };
  // 602: the other user may write the file but not read it, so only the
  // refusal to replace what could not be read keeps it.
  for (const Case c : {Case{fs::perms(0600), "Permission denied", "Permission denied"},
                       Case{fs::perms(0602), "Permission denied", "Permission denied"},
                       Case{fs::perms(0644), "", "read-only"}}) {
    SCOPED_TRACE(static_cast<int>(c.mode));
    storage.Write(kSampleFileName, "1 3050 1 Gold\n");
    fs::permissions(storage.File(kSampleFileName), c.mode);
    int status = 0;
    const std::string out = RunAsNobody(storage.Root() / "bin", LITHONA_SAMPLE_FILE_CHILD,
                                        LITHONA_SDL_LIBRARY, {"add", "6100"}, status);
    EXPECT_EQ(status, 1) << out;
    if (*c.problem) {
      EXPECT_NE(out.find(std::string("problem: ") + kSampleFileName + " could not be read: "),
                std::string::npos)
          << out;
      EXPECT_NE(out.find(c.problem), std::string::npos) << out;
    }
    EXPECT_NE(out.find(std::string("refused: ")), std::string::npos) << out;
    EXPECT_NE(out.find(c.refusal), std::string::npos) << out;
    EXPECT_EQ(storage.Read(kSampleFileName), "1 3050 1 Gold\n");
    EXPECT_TRUE(storage.TemporaryFiles().empty());
  }
}

// A process that saves in a loop, appending every other sample, killed at
// random moments: the next window to read the file finds it whole, holding
// every sample whose save had returned. The kill can cut an append short (the
// system stops a write to a file at a page boundary for a fatal signal, so a
// line that crosses one can be left in part); the next holder of the lock
// cuts that part off, so it is checked as that window sees it.
TEST_F(SharedFile, KilledInTheMiddleOfSavesNothingAcknowledgedIsLost) {
  std::mt19937 random(3);
  std::set<uint64_t> acknowledged;
  // At least 10 kills, however slowly children start; up to 40 within 12 s.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(12);
  int kills = 0;
  while (kills < 10 || (kills < 40 && std::chrono::steady_clock::now() < deadline)) {
    ChildProcess child = StartChild({LITHONA_SAMPLE_FILE_CHILD, "save-loop"});
    ASSERT_TRUE(child.Started());
    // From its first acknowledged save on, the child is saving: the kill
    // falls among saves however long the child took to start (under Wine
    // longer than the pause).
    const std::string first = ReadSome(child);
    std::this_thread::sleep_for(std::chrono::microseconds(20000 + random() % 200000));
    Kill(child);
    ++kills;
    acknowledged.merge(AcknowledgedIds(first + ReadOutput(child)));

    const Window next;
    ASSERT_EQ(next.sync.setAside.lines, 0u) << "kill " << kills << ": the file does not read whole";
    const std::string file = storage.Read(kSampleFileName);
    ASSERT_TRUE(file.empty() || file.back() == '\n') << "kill " << kills;
    const SampleFileContents contents = ParseSampleFile(file);
    std::set<uint64_t> ids;
    for (const Sample& record : contents.records) {
      ids.insert(record.id);
      ASSERT_EQ(record.material, "Gold") << "kill " << kills << ": a line cut inside its material";
    }
    for (const uint64_t id : acknowledged)
      ASSERT_TRUE(ids.contains(id)) << "kill " << kills << ": acknowledged sample " << std::hex << id
                                    << " lost";
  }
  EXPECT_GT(acknowledged.size(), 10u) << "the child hardly saved at all";
}

}  // namespace
}  // namespace lithona::test
