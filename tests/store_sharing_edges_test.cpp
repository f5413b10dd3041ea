// The edges of sharing the sample file: files that are no files, one file
// linked from two storage folders, a lock file removed while saves run, undo
// after another window's change, hand-written lines without an id, bad lines
// that arrive while windows run, a chmod during a save, a version that a
// reused inode and a coarse time stamp cannot confuse, and the lock itself.
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "capture.h"
#include "child_process.h"
#include "database.h"
#include "edit_history.h"
#include "file_lock.h"
#include "file_replacement.h"
#include "fresh_ids.h"
#include "lock_note.h"
#include "pipe_watchdog.h"
#include "sample_file.h"
#include "sample_file_window.h"
#include "sample_import.h"
#include "samples.h"
#include "storage_location.h"
#include "store_edits.h"
#include "store_expectations.h"
#include "temp_user_storage.h"
#include "utf8_path.h"

namespace lithona::test {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

class SharingEdges : public ::testing::Test {
 protected:
  TempUserStorage storage;
  CaptureSdlLog log;
  CaptureStderr traces;
};

// --- Files that are no files -------------------------------------------------

TEST_F(SharingEdges, ANamedPipeIsRefusedWithoutBlocking) {
  const fs::path fifo = storage.File(kSampleFileName);
  const auto makeFifo = [&] {
    fs::remove(fifo);
    ASSERT_TRUE(MakeNamedPipe(fifo));
  };

  // At start-up.
  fs::create_directories(storage.Dir());
  makeFifo();
  std::optional<Window> window;
  EXPECT_TRUE(ReturnsWithin(2s, fifo, [&] { window.emplace(); })) << "start-up blocked";
  EXPECT_NE(window->sync.problem.find("data.txt is not a regular file (a named pipe)"), std::string::npos)
      << window->sync.problem;

  // At a reload and a recording, once a window had loaded a file.
  fs::remove(fifo);
  storage.Write(kSampleFileName, "1 3050 1 Gold\n");
  window.emplace();
  makeFifo();
  EXPECT_TRUE(ReturnsWithin(2s, fifo, [&] { EXPECT_FALSE(window->sync.Reload(window->store)); }))
      << "a reload blocked";
  bool recorded = true;
  EXPECT_TRUE(ReturnsWithin(2s, fifo, [&] {
    recorded = window->RecordAndAppend({2, 6100, 2, "Gold"});
  })) << "a recording blocked";
  EXPECT_FALSE(recorded);
  EXPECT_NE(std::string(SDL_GetError()).find("not a regular file (a named pipe)"), std::string::npos)
      << SDL_GetError();
  EXPECT_EQ(fs::status(fifo).type(), fs::file_type::fifo) << "the pipe was replaced";

  // A dropped file.
  const fs::path dropped = storage.Root() / "friend.txt";
  ASSERT_TRUE(MakeNamedPipe(dropped));
  std::string text;
  bool read = true;
  EXPECT_TRUE(ReturnsWithin(2s, dropped, [&] { read = ReadSampleFileText(Utf8(dropped), text); }))
      << "import blocked";
  EXPECT_FALSE(read);
  EXPECT_STREQ(SDL_GetError(), "friend.txt is not a regular file (a named pipe)");
}

TEST_F(SharingEdges, ADroppedFileIsReadWhenItIsARegularFile) {
  const fs::path dropped = storage.Root() / "friend.txt";
  std::string text = "left over";
  EXPECT_FALSE(ReadSampleFileText(Utf8(dropped), text));
  EXPECT_NE(std::string(SDL_GetError()).find("No such file"), std::string::npos) << SDL_GetError();
  fs::create_directories(dropped);
  EXPECT_FALSE(ReadSampleFileText(Utf8(dropped), text));
  EXPECT_STREQ(SDL_GetError(), "friend.txt is not a regular file (a directory)");
  fs::remove(dropped);
  { std::ofstream(dropped, std::ios::binary) << "1 3050 1 Gold\n"; }
  ASSERT_TRUE(ReadSampleFileText(Utf8(dropped), text));
  EXPECT_EQ(text, "1 3050 1 Gold\n");
}

// --- Several processes on one file ---------------------------------------------

// `count` processes of the child's "save-loop", each in its own storage, run
// for `duration` while `meanwhile` runs here, then are killed. Every child was
// still saving when it was killed (a failed save ends it), and the file that
// `file` names holds every sample whose save had returned. Two saves that
// overlap lose one's samples, so this also holds the lock to being held for
// the whole of each save.
void ExpectConcurrentSavesLoseNothing(const std::vector<fs::path>& dataHomes, const fs::path& file,
                                      std::chrono::milliseconds duration,
                                      const std::function<void()>& meanwhile = {}) {
  std::vector<ChildProcess> children;
  for (const fs::path& home : dataHomes) {
    children.push_back(StartChild({LITHONA_SAMPLE_FILE_CHILD, "save-loop"}, {"XDG_DATA_HOME=" + Utf8(home)}));
    ASSERT_TRUE(children.back().Started());
  }
  // The time counts from the moment every child saves: a child takes a while
  // to start, under Wine on a busy machine seconds.
  std::vector<std::string> firsts;
  for (ChildProcess& child : children)
    firsts.push_back(ReadSome(child));
  const auto end = std::chrono::steady_clock::now() + duration;
  while (std::chrono::steady_clock::now() < end) {
    if (meanwhile) {
      meanwhile();
    } else {
      std::this_thread::sleep_for(10ms);
    }
  }
  std::set<uint64_t> acknowledged;
  for (size_t i = 0; i < children.size(); ++i) {
    EXPECT_TRUE(Kill(children[i])) << "a child stopped on its own: a save failed";
    acknowledged.merge(AcknowledgedIds(firsts[i] + ReadOutput(children[i])));
  }
  EXPECT_GT(acknowledged.size(), 20u) << "the children hardly saved";
  std::ifstream in(file, std::ios::binary);
  const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  const SampleMap inFile = SamplesOfFile(text);
  size_t lost = 0;
  for (const uint64_t id : acknowledged)
    lost += inFile.contains(id) ? 0 : 1;
  EXPECT_EQ(lost, 0u) << "of " << acknowledged.size() << " acknowledged samples";
}

// Two accounts (or two machines' homes) whose "data.txt" links to one synced
// file: the lock and the temporary files live beside that file, so the two
// are one file to every window.
TEST_F(SharingEdges, TwoStorageFoldersLinkingOneFileShareItsLock) {
  const fs::path synced = storage.Root() / "synced";
  fs::create_directories(synced);
  { std::ofstream(synced / "samples.txt") << "1 3050 1 Gold\n"; }
  std::vector<fs::path> homes;
  for (const char* name : {"first", "second", "third"}) {
    const fs::path home = storage.Root() / name;
    const fs::path dir = home / kStorageOrganization / kStorageApplication;
    fs::create_directories(dir);
    fs::create_symlink(synced / "samples.txt", dir / kSampleFileName);
    homes.push_back(home);
  }
  ExpectConcurrentSavesLoseNothing(homes, synced / "samples.txt", 3s);
  EXPECT_TRUE(fs::exists(synced / "samples.txt.lock"));
  // The killed children's temporary files go with the next save, from
  // either folder.
  storage.PointAt(homes[1]);
  Window next;
  ASSERT_TRUE(next.sync.Save(next.store)) << SDL_GetError();
  EXPECT_TRUE(TemporaryFiles(synced, "samples.txt.tmp").empty());
  for (const fs::path& home : homes)
    EXPECT_TRUE(fs::is_symlink(home / kStorageOrganization / kStorageApplication / kSampleFileName));
}

// A cleaner, a sync tool or a user tidying the folder removes the lock file
// again and again while two windows save.
TEST_F(SharingEdges, RemovingTheLockFileNeverLetsTwoSavesOverlap) {
  storage.Write(kSampleFileName, "1 3050 1 Gold\n");
  const fs::path lockFile = storage.File(kLockFileName);
  ExpectConcurrentSavesLoseNothing({storage.Root(), storage.Root()}, storage.File(kSampleFileName), 3s, [&] {
    std::error_code busy;  // on Windows, while a window holds it
    fs::remove(lockFile, busy);
    std::this_thread::sleep_for(1ms);
  });
}

// --- Undo after another window's change -----------------------------------------

// Undo (or redo) as the keeper does it: checked and saved under the lock.
EditHistory::Outcome CheckedStep(Window& window, EditHistory& history, bool undo) {
  EditHistory::Outcome outcome = EditHistory::Outcome::kNothing;
  EXPECT_TRUE(window.sync.SaveChange(window.store, [&](Database& store) {
    outcome = undo ? history.UndoIfUnchanged(store) : history.RedoIfUnchanged(store);
    return outcome == EditHistory::Outcome::kApplied;
  })) << SDL_GetError();
  return outcome;
}

// Window A renames Gold to Au; window B reloads, removes one of the samples
// and renames Au to Aurum; A reloads and presses Undo. The undo is refused:
// B's removal and rename stay, and the step leaves A's history.
TEST_F(SharingEdges, UndoNeverOverwritesAnotherWindowsChange) {
  storage.Write(kSampleFileName, "1 3050 1 Gold\n2 6100 2 Gold\n");
  Window a, b;
  EditHistory history;
  std::vector<SampleChange> rename = RenamingOf(a.store, "Gold", "Au");
  ApplyChanges(a.store, rename);
  history.Done({"Renamed Gold to Au", rename});
  ASSERT_TRUE(a.sync.Save(a.store));

  ASSERT_TRUE(b.sync.Reload(b.store));
  ApplyChanges(b.store, RemovalOf(b.store, 1));
  ApplyChanges(b.store, RenamingOf(b.store, "Au", "Aurum"));
  ASSERT_TRUE(b.sync.Save(b.store));
  const std::map<uint64_t, Sample> afterB = {{2, {2, 6100, 2, "Aurum"}}};
  ASSERT_EQ(InFile(storage), afterB);

  ASSERT_TRUE(a.sync.Reload(a.store));
  EXPECT_EQ(CheckedStep(a, history, true), EditHistory::Outcome::kRefused);
  EXPECT_EQ(InFile(storage), afterB);
  EXPECT_EQ(Ordered(a.store.samples), afterB);
  EXPECT_FALSE(history.CanUndo()) << "the refused step left the history";
  EXPECT_FALSE(history.CanRedo());
}

// The check runs on the file as it is under the lock: A has not reloaded
// since B's change, and undo still sees it.
TEST_F(SharingEdges, UndoChecksTheFileAsItIsNowNotAsThisWindowLastSawIt) {
  storage.Write(kSampleFileName, "1 3050 1 Gold\n2 6100 2 Gold\n");
  Window a, b;
  EditHistory history;
  std::vector<SampleChange> removal = RemovalOf(a.store, 1);
  ApplyChanges(a.store, removal);
  history.Done({"Removed 1x Gold (3050)", removal});
  ASSERT_TRUE(a.sync.Save(a.store));

  // Undone and redone while nobody else changed a thing: applied.
  for (const bool undo : {true, false}) {
    EXPECT_EQ(CheckedStep(a, history, undo), EditHistory::Outcome::kApplied) << undo;
    EXPECT_EQ(InFile(storage).contains(1), undo);
  }

  // B brings sample 1 back (its own undo, say) and A undoes its removal
  // again without a reload: the sample is there already, as B left it.
  ASSERT_TRUE(b.sync.Reload(b.store));
  b.Record({1, 3100, 1, "Gold"});
  ASSERT_TRUE(b.sync.Save(b.store));
  EXPECT_EQ(CheckedStep(a, history, true), EditHistory::Outcome::kRefused);
  EXPECT_EQ(InFile(storage).at(1), (Sample{1, 3100, 1, "Gold"}));
}

// --- Hand-written lines without an id -------------------------------------------

// With "0 7777 3 Handwritten" in the file, window A removes (or renames)
// that sample while window B appended one of its own since: the change
// sticks, and the file holds each sample once.
TEST_F(SharingEdges, ARemovalOrRenameOfAnIdZeroLineSticks) {
  for (const bool remove : {true, false}) {
    SCOPED_TRACE(remove ? "removed" : "renamed");
    storage.Write(kSampleFileName, "0 7777 3 Handwritten\n1 3050 1 Gold\n0 7777 3 Handwritten\n");
    Window a, b;
    ASSERT_TRUE(b.RecordAndAppend({2, 6100, 2, "Gold"}));
    const uint64_t first = DerivedId({0, 7777, 3, "Handwritten"}, 0, 0);
    ASSERT_TRUE(a.store.samples.contains(first));
    if (remove) {
      ApplyChanges(a.store, RemovalOf(a.store, first));
    } else {
      Sample renamed = a.store.samples.at(first);
      renamed.material = "Hand";
      a.Record(renamed);
    }
    ASSERT_TRUE(a.sync.Save(a.store)) << SDL_GetError();

    const std::map<uint64_t, Sample> file = InFile(storage);
    EXPECT_EQ(file.size(), remove ? 3u : 4u) << storage.Read(kSampleFileName);
    std::multiset<std::string> materials;
    for (const auto& [id, sample] : file)
      materials.insert(sample.material);
    const std::multiset<std::string> expected =
        remove ? std::multiset<std::string>{"Gold", "Gold", "Handwritten"}
               : std::multiset<std::string>{"Gold", "Gold", "Hand", "Handwritten"};
    EXPECT_EQ(materials, expected);
    EXPECT_EQ(Ordered(a.store.samples), file);
    // B finds A's change as it is.
    ASSERT_TRUE(b.sync.Reload(b.store));
    EXPECT_EQ(Ordered(b.store.samples), file);
  }
}

// --- Lines set aside ---------------------------------------------------------------

const std::string kImpossibleLines =
    "3b 12000 0 Copper\n"  // no rock
    "3c -4200 1 Copper\n"  // a negative scan value
    "3e 8400 -2 Copper\n"  // a negative count
    "3d 4200 1  \t\n";     // no material once trimmed

// Each kind of line no window could have recorded, at start-up: set aside
// like an unreadable line, so the material keeps its value.
TEST_F(SharingEdges, ImpossibleLinesAreSetAsideAtStartUp) {
  const std::string text = "1 4200 1 Copper\n" + kImpossibleLines + "not a record\n";
  storage.Write(kSampleFileName, text);
  const Window window;
  EXPECT_EQ(Ordered(window.store.samples), (std::map<uint64_t, Sample>{{1, {1, 4200, 1, "Copper"}}}));
  EXPECT_DOUBLE_EQ(window.store.profiles.at("Copper").Mean(), 4200.0);
  EXPECT_EQ(window.sync.setAside.lines, 5u);
  EXPECT_EQ(window.sync.setAside.backup, kBackupFileName);
  EXPECT_EQ(storage.Read(kBackupFileName), text);
}

// Bad and impossible lines that appear while windows run (a hand edit, a
// sync tool's partial write) reach a window through a merge: they are not
// merged in, and the file as read is kept in the backup before the save
// drops them.
TEST_F(SharingEdges, BadLinesArrivingBetweenTwoSavesAreKeptInTheBackup) {
  storage.Write(kSampleFileName, "1 4200 1 Copper\n");
  Window window;
  window.Record({2, 4210, 1, "Copper"});
  ASSERT_TRUE(window.sync.Save(window.store));
  const std::string edited = storage.Read(kSampleFileName) + kImpossibleLines + "half a li";
  storage.Write(kSampleFileName, edited);

  window.Record({3, 4190, 1, "Copper"});
  ASSERT_TRUE(window.sync.Save(window.store));
  EXPECT_EQ(InFile(storage).size(), 3u);
  EXPECT_EQ(Ordered(window.store.samples), InFile(storage));
  EXPECT_DOUBLE_EQ(window.store.profiles.at("Copper").Mean(), 4200.0);
  EXPECT_EQ(storage.Read(kBackupFileName), edited);
  EXPECT_EQ(window.sync.setAside.lines, 5u);
  EXPECT_EQ(window.sync.setAside.backup, kBackupFileName);

  // The same through a reload.
  storage.Write(kSampleFileName, storage.Read(kSampleFileName) + "3f 0 0 Tin\n");
  EXPECT_TRUE(window.sync.Reload(window.store));
  EXPECT_EQ(window.sync.setAside.lines, 1u);
  EXPECT_EQ(window.sync.setAside.backup, std::string(kBackupFileName) + ".2");
  EXPECT_EQ(window.store.samples.size(), 3u);
}

// --- The mode, the version, an interrupted append --------------------------------

// The mode given to the new file is the file's at the moment it is
// replaced: a chmod made while the new bytes were written holds, and a file
// made read-only meanwhile is left alone.
TEST_F(SharingEdges, TheModeKeptIsTheOneAtTheReplacement) {
  storage.Write(kSampleFileName, "1 3050 1 Gold\n");
  const fs::path path = storage.File(kSampleFileName);
  fs::permissions(path, fs::perms(0600));
  {
    FileReplacement replacement;
    ASSERT_TRUE(replacement.Write(Utf8(path), "2 6100 2 Gold\n"));
    fs::permissions(path, fs::perms(0640));
    FileStamp written;
    ASSERT_TRUE(replacement.Commit(written)) << SDL_GetError();
  }
  EXPECT_EQ(fs::status(path).permissions(), fs::perms(0640));
  EXPECT_EQ(storage.Read(kSampleFileName), "2 6100 2 Gold\n");
  {
    FileReplacement replacement;
    ASSERT_TRUE(replacement.Write(Utf8(path), "3 100 1 Tin\n"));
    fs::permissions(path, fs::perms(0444));
    FileStamp written;
    EXPECT_FALSE(replacement.Commit(written));
    EXPECT_NE(std::string(SDL_GetError()).find("read-only"), std::string::npos) << SDL_GetError();
  }
  EXPECT_EQ(storage.Read(kSampleFileName), "2 6100 2 Gold\n");
  EXPECT_TRUE(storage.TemporaryFiles().empty());
}

// On ext4 a save nearly always gets back the inode of the version before
// last; with the same size and a time stamp as coarse as some file systems
// keep (set back here by hand), the other window's version has the stamp
// this window remembers. The version in the lock file still tells them
// apart, so the rename is merged, not overwritten: by a full save, and by a
// recording, which must not append onto a file it only thinks it knows (its
// next full save would then write the old names back).
TEST_F(SharingEdges, AReusedInodeAndACoarseTimeStampDoNotHideAnotherWindowsSave) {
  const std::string path = Utf8(storage.File(kSampleFileName));
  const std::map<uint64_t, Sample> renamedWithTin = {
      {1, {1, 3050, 1, "Lead"}}, {2, {2, 6100, 2, "Lead"}}, {3, {3, 100, 1, "Tin"}}};
  for (const bool append : {false, true}) {
    SCOPED_TRACE(append ? "A appends" : "A saves");
    storage.Write(kSampleFileName, "1 3050 1 Gold\n2 6100 2 Gold\n");
    Window a;
    // Saves in a row settle into taking turns between two inodes.
    for (int save = 0; save < 4; ++save)
      ASSERT_TRUE(a.sync.Save(a.store));
    FileStamp known;
    ASSERT_TRUE(StampFile(path, known));
    const fs::file_time_type knownTime = fs::last_write_time(storage.File(kSampleFileName));

    Window b;
    ApplyChanges(b.store, RenamingOf(b.store, "Gold", "Lead"));  // the same size
    bool reused = false;
    for (int save = 0; save < 50 && !reused; ++save) {
      ASSERT_TRUE(b.sync.Save(b.store));
      FileStamp now;
      ASSERT_TRUE(StampFile(path, now));
      reused = now.inode == known.inode;
    }
    if (!reused) GTEST_SKIP() << "this file system did not hand the inode out again";
    fs::last_write_time(storage.File(kSampleFileName), knownTime);

    if (append) {
      ASSERT_TRUE(a.RecordAndAppend({3, 100, 1, "Tin"})) << SDL_GetError();
    } else {
      a.Record({3, 100, 1, "Tin"});
      ASSERT_TRUE(a.sync.Save(a.store)) << SDL_GetError();
    }
    EXPECT_EQ(InFile(storage), renamedWithTin);
    EXPECT_EQ(Ordered(a.store.samples), renamedWithTin) << "A does not know B's rename";
    // A's next full save writes what A knows.
    a.Record({4, 200, 2, "Tin"});
    ASSERT_TRUE(a.sync.Save(a.store)) << SDL_GetError();
    std::map<uint64_t, Sample> withMore = renamedWithTin;
    withMore[4] = {4, 200, 2, "Tin"};
    EXPECT_EQ(InFile(storage), withMore);
  }
}

// A window killed in the middle of an append can leave part of its line
// (the system stops a write at a page boundary for a fatal signal). The
// append named itself in the lock's note first, so the next window to take
// the lock cuts that part off instead of reading it as a sample or a bad
// line. One killed after its whole line reached the disk, before it cleared
// the note, recorded that sample: the line stays.
TEST_F(SharingEdges, APartOfALineAKilledAppendLeftIsCutBackAWholeLineKept) {
  const std::string whole = "1 3050 1 Gold\n";
  const std::string line = "66a1b2c30d4e5f60 6100 2 Gold\n";
  struct Case {
    const char* what;
    std::string written;  // of `line`, what reached the file
    std::string after;
  };
  const Case cases[] = {
      {"a part", line.substr(0, 19), whole},
      {"all but the line break", line.substr(0, line.size() - 1), whole},
      {"the whole line", line, whole + line},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    storage.Write(kSampleFileName, whole + c.written);
    FileStamp stamp;
    ASSERT_TRUE(StampFile(Utf8(storage.File(kSampleFileName)), stamp));
    LockNote note;
    note.version = 7;
    note.appending = true;
    note.device = stamp.device;
    note.inode = stamp.inode;
    note.size = whole.size();
    note.length = line.size();
    storage.Write(kLockFileName, FormatLockNote(note));

    const Window next;
    EXPECT_EQ(storage.Read(kSampleFileName), c.after);
    EXPECT_EQ(next.sync.setAside.lines, 0u);
    EXPECT_FALSE(storage.Exists(kBackupFileName));
    EXPECT_EQ(Ordered(next.store.samples), InFile(storage));
    EXPECT_FALSE(ParseLockNote(storage.Read(kLockFileName)).appending) << "cut back once only";
  }

  // An append that was not cut short leaves no note of itself: a last line
  // added by hand later, without a line break, is no cut append.
  storage.Write(kSampleFileName, whole);
  Window window;
  ASSERT_TRUE(window.RecordAndAppend({2, 6100, 2, "Gold"}));
  EXPECT_FALSE(ParseLockNote(storage.Read(kLockFileName)).appending);
  storage.Write(kSampleFileName, storage.Read(kSampleFileName) + "3 100 1 Tin");
  const Window other;
  EXPECT_EQ(other.store.samples.size(), 3u);
}

TEST(LockNote, ReadsBackWhatItWrites) {
  LockNote plain;
  plain.version = 0x66a1b2c30d4e5f60;
  EXPECT_EQ(FormatLockNote(plain), "version 66a1b2c30d4e5f60\n");
  const LockNote read = ParseLockNote(FormatLockNote(plain));
  EXPECT_EQ(read.version, plain.version);
  EXPECT_FALSE(read.appending);

  const LockNote appending{5, true, 2049, 123456, 4500000, 29};
  const LockNote back = ParseLockNote(FormatLockNote(appending));
  EXPECT_EQ(back.version, 5u);
  EXPECT_TRUE(back.appending);
  EXPECT_EQ(back.device, 2049u);
  EXPECT_EQ(back.inode, 123456u);
  EXPECT_EQ(back.size, 4500000u);
  EXPECT_EQ(back.length, 29u);

  for (const char* text : {"", "garbage", "version\n", "an old lock file"})
    EXPECT_EQ(ParseLockNote(text).version, 0u) << text;
}

// --- The lock --------------------------------------------------------------------

// Another window holds the lock for a while: a save waits for it (up to
// kSaveLockTimeoutMs), and one that waits longer gives up and says so.
TEST_F(SharingEdges, ASaveWaitsTwoSecondsForTheLock) {
  storage.Write(kSampleFileName, "1 3050 1 Gold\n");
  Window window;
  for (const auto held :
       {std::chrono::milliseconds(1200), std::chrono::milliseconds(kSaveLockTimeoutMs + 600)}) {
    SCOPED_TRACE(held.count());
    FileLock other;
    ASSERT_TRUE(other.Lock(Utf8(storage.File(kLockFileName)), 0));
    std::thread release([&] {
      std::this_thread::sleep_for(held);
      other.Unlock();
    });
    window.Record({static_cast<uint64_t>(10 + held.count()), 6100, 2, "Gold"});
    const auto start = std::chrono::steady_clock::now();
    const bool saved = window.sync.Save(window.store);
    const auto waited = std::chrono::steady_clock::now() - start;
    release.join();
    if (held.count() < kSaveLockTimeoutMs) {
      EXPECT_TRUE(saved) << SDL_GetError();
      EXPECT_GE(waited, held - 50ms);
    } else {
      EXPECT_FALSE(saved);
      EXPECT_NE(std::string(SDL_GetError()).find("locked for 2000 ms"), std::string::npos) << SDL_GetError();
    }
  }
}

// How many descriptors of this process have the file at `path` open.
int DescriptorsOpenOn(const fs::path& path) {
  std::error_code error;
  const fs::path file = fs::weakly_canonical(path, error);
  int count = 0;
  for (const fs::directory_entry& entry : fs::directory_iterator("/proc/self/fd", error))
    if (fs::read_symlink(entry.path(), error) == file) ++count;
  return count;
}

// Where folders cannot be locked (some network file systems) the lock file
// alone is the lock. A window that waits for it while a cleaner removes it
// must not take the removed file's lock once its holder lets go: a third
// window has locked the new file at the path meanwhile, and the two would
// save at once.
TEST_F(SharingEdges, WithoutAFolderLockARemovedLockFileLetsNoTwoWindowsIn) {
  fs::create_directories(storage.Dir());
  const std::string path = Utf8(storage.File(kLockFileName));
  using Folder = FileLock::Folder;
  FileLock holder(Folder::kNotLocked), waiter(Folder::kNotLocked), third(Folder::kNotLocked);
  ASSERT_TRUE(holder.Lock(path, 0)) << SDL_GetError();
  std::atomic<bool> thirdHolds = true;
  bool locked = false;
  bool whileThirdHeld = false;
  std::thread waiting([&] {
    locked = waiter.Lock(path, 10000);
    whileThirdHeld = thirdHolds;
  });
  // The waiter has the lock file open and waits for its lock.
  const auto deadline = std::chrono::steady_clock::now() + 5s;
  while (DescriptorsOpenOn(PathOf(path)) < 2 && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(1ms);
  EXPECT_EQ(DescriptorsOpenOn(PathOf(path)), 2);
  std::error_code removed;
  ASSERT_TRUE(fs::remove(PathOf(path), removed)) << removed.message();
  ASSERT_TRUE(third.Lock(path, 0)) << SDL_GetError();
  holder.Unlock();
  // The waiter would take the removed file's lock within a millisecond or
  // two; it is given far longer.
  std::this_thread::sleep_for(300ms);
  thirdHolds = false;
  third.Unlock();
  waiting.join();
  EXPECT_TRUE(locked) << "once the third let go";
  EXPECT_FALSE(whileThirdHeld) << "two windows held the lock at once";
}

// A lock file that another user made is ours to read only: it is locked all
// the same, and the save goes ahead.
TEST_F(SharingEdges, AnotherUsersLockFileIsLockedReadOnly) {
  if (!CanRunAsAnotherUser()) GTEST_SKIP() << "needs root to run the child as another user";
  ASSERT_TRUE(HandStorageToNobody(storage));
  storage.Write(kSampleFileName, "1 3050 1 Gold\n");
  ASSERT_TRUE(GiveToNobody(storage.File(kSampleFileName)));
  storage.Write(kLockFileName, "");
  fs::permissions(storage.File(kLockFileName), fs::perms(0644));  // root's

  int status = 0;
  const std::string out = RunAsNobody(storage.Root() / "bin", LITHONA_SAMPLE_FILE_CHILD, LITHONA_SDL_LIBRARY,
                                      {"add", "6100"}, status);
  EXPECT_EQ(status, 0) << out;
  EXPECT_NE(out.find("saved "), std::string::npos) << out;
  EXPECT_EQ(InFile(storage).size(), 2u);
}

}  // namespace
}  // namespace lithona::test
