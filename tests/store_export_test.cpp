// Samples exported to a file of the user's choice, for a friend to import.
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include <SDL3/SDL.h>
#include <gtest/gtest.h>

#include "sample_export.h"
#include "sample_file.h"
#include "sample_import.h"
#include "samples.h"
#include "storage_location.h"
#include "temp_user_storage.h"
#include "utf8_path.h"

namespace lithona::test {
namespace {

namespace fs = std::filesystem;

std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

class Export : public ::testing::Test {
 protected:
  TempUserStorage scratch;
  const SampleMap samples{{0x66a1b2c30d4e6071, {0x66a1b2c30d4e6071, 6100, 2, "Gold"}},
                          {0x5, {0x5, 4000, 1, "Rough Iron"}},
                          {0x66a1b2c30d4e5f60, {0x66a1b2c30d4e5f60, 9150, 3, "Gold"}}};
};

// Oldest first; a sample with no recorded time (an id below 2^32, from a
// line written by hand) sorts as the oldest of all.
TEST_F(Export, WritesEveryRecordOldestFirstAndReadsBackWhole) {
  const fs::path path = scratch.Root() / "friend.txt";
  ASSERT_TRUE(ExportSampleFile(Utf8(path), samples));
  const std::string text = ReadAll(path);
  EXPECT_EQ(text,
            "5 4000 1 Rough Iron\n"
            "66a1b2c30d4e5f60 9150 3 Gold\n"
            "66a1b2c30d4e6071 6100 2 Gold\n");
  EXPECT_EQ(
      Sorted(ParseSampleFile(text).records),
      Sorted(StoreOf({samples.at(0x5), samples.at(0x66a1b2c30d4e5f60), samples.at(0x66a1b2c30d4e6071)})));
  // Only the file itself is left: no temporary file beside it.
  EXPECT_EQ(std::distance(fs::directory_iterator(scratch.Root()), fs::directory_iterator()), 1);
}

TEST_F(Export, ReplacesAFileThereAndKeepsItsPermissionBits) {
  const fs::path path = scratch.Root() / "friend.txt";
  std::ofstream(path) << "old\n";
  fs::permissions(path, fs::perms(0640));
  ASSERT_TRUE(ExportSampleFile(Utf8(path), {}));
  EXPECT_EQ(ReadAll(path), "");
  EXPECT_EQ(fs::status(path).permissions(), fs::perms(0640));
}

TEST_F(Export, AFileThatCannotBeWrittenIsLeftAsItWasAndSaysWhy) {
  const fs::path readOnly = scratch.Root() / "kept.txt";
  std::ofstream(readOnly, std::ios::binary) << "mine\n";
  fs::permissions(readOnly, fs::perms(0444));
  struct Case {
    fs::path path;
    const char* why;
  };
  for (const Case& c :
       {Case{readOnly, "read-only"}, Case{scratch.Root() / "no such folder" / "x.txt", "No such"}}) {
    SCOPED_TRACE(c.path);
    SDL_ClearError();
    EXPECT_FALSE(ExportSampleFile(Utf8(c.path), samples));
    EXPECT_NE(std::string(SDL_GetError()).find(c.why), std::string::npos) << SDL_GetError();
  }
  EXPECT_EQ(ReadAll(readOnly), "mine\n");
  EXPECT_EQ(std::distance(fs::directory_iterator(scratch.Root()), fs::directory_iterator()), 1)
      << "no temporary file is left";
}

// Any name the system takes can be written to, and a file that cannot be
// written is named as the user named it, never by a temporary file's name.
TEST_F(Export, AnyNameTheSystemTakesCanBeWrittenAndErrorsNameIt) {
  constexpr size_t kLongestName = 255;  // NAME_MAX of Linux's file systems
  const std::string longest(kLongestName, 'x');
  const fs::path path = scratch.Root() / (longest.substr(0, kLongestName - 4) + ".txt");
  ASSERT_TRUE(ExportSampleFile(Utf8(path), samples)) << SDL_GetError();
  EXPECT_EQ(SamplesOfFile(ReadAll(path)), samples);
  EXPECT_EQ(std::distance(fs::directory_iterator(scratch.Root()), fs::directory_iterator()), 1);

  const fs::path missing = scratch.Root() / "no such folder" / "friend.txt";
  EXPECT_FALSE(ExportSampleFile(Utf8(missing), samples));
  EXPECT_EQ(std::string(SDL_GetError()), "Can't write " + Utf8(missing) + ": No such file or directory");
  const fs::path tooLong = scratch.Root() / (longest + "x");
  EXPECT_FALSE(ExportSampleFile(Utf8(tooLong), samples));
  EXPECT_TRUE(std::string(SDL_GetError()).ends_with(" " + Utf8(tooLong) + ": File name too long"))
      << SDL_GetError();
}

// What a friend's window makes of it: every sample, nothing unreadable; and
// never the sample file's lock, which is no business of an export.
TEST_F(Export, AFriendImportsEverySampleAndNoLockIsTaken) {
  const fs::path path = scratch.Root() / "friend.txt";
  ASSERT_TRUE(ExportSampleFile(Utf8(path), samples));
  std::string text;
  ASSERT_TRUE(ReadSampleFileText(Utf8(path), text));
  const Import import = ImportOf(Database{}, text);
  EXPECT_EQ(import.additions.size(), samples.size());
  EXPECT_EQ(import.unreadable, 0u);
  EXPECT_FALSE(scratch.Exists(kLockFileName));
  // A folder in the way is no file to write either.
  fs::create_directories(scratch.Root() / "a folder");
  SDL_ClearError();
  EXPECT_FALSE(ExportSampleFile(Utf8(scratch.Root() / "a folder"), samples));
  EXPECT_STREQ(SDL_GetError(), "a folder is not a regular file (a directory)");
}

// An export onto one of Lithona's own files would write the sample file
// without its lock and its merge, or destroy a lock, backup or settings: it
// is refused, however the file is named, and the file is left as it was.
TEST_F(Export, LithonasOwnFilesAreRefusedByWhatTheyAreNotByName) {
  const fs::path synced = scratch.Root() / "synced";
  fs::create_directories(synced);
  const std::string stored = "66a1b2c30d4e5f60 9150 3 Gold\n";
  std::ofstream(synced / "samples.txt") << stored;
  fs::create_directories(scratch.Dir());
  fs::create_symlink(synced / "samples.txt", scratch.File(kSampleFileName));
  std::ofstream(synced / "samples.txt.lock") << "version 1\n";
  scratch.Write(kBackupFileName, "kept\n");
  scratch.Write(std::string(kBackupFileName) + ".2", "kept\n");
  scratch.Write(kSettingsFileName, "on-top yes\n");
  fs::create_symlink(scratch.File(kSampleFileName), scratch.Root() / "link to data.txt");
  fs::create_hard_link(synced / "samples.txt", scratch.Root() / "hard link.txt");

  constexpr const char* kSample = "it is Lithona's own sample file; pick another name";
  struct Case {
    fs::path path;
    const char* why;
  };
  for (const Case& c : {
           Case{scratch.File(kSampleFileName), kSample},
           Case{scratch.Dir() / "." / kSampleFileName, kSample},
           Case{scratch.Root() / "link to data.txt", kSample},
           Case{synced / "samples.txt", kSample},
           Case{scratch.Root() / "hard link.txt", kSample},
           Case{synced / "samples.txt.lock",
                "it is the lock of Lithona's own sample file; pick another name"},
           Case{scratch.File(kBackupFileName),
                "it is a backup of Lithona's own sample file; pick another name"},
           Case{scratch.File(std::string(kBackupFileName) + ".2"),
                "it is a backup of Lithona's own sample file; pick another name"},
           Case{scratch.File(kSettingsFileName),
                "it is Lithona's own settings file, beside its sample file; pick another name"},
       }) {
    SCOPED_TRACE(c.path);
    SDL_ClearError();
    EXPECT_FALSE(ExportSampleFile(Utf8(c.path), samples));
    EXPECT_STREQ(SDL_GetError(), c.why);
  }
  EXPECT_EQ(ReadAll(synced / "samples.txt"), stored);
  EXPECT_TRUE(fs::is_symlink(scratch.File(kSampleFileName)));
  EXPECT_EQ(ReadAll(synced / "samples.txt.lock"), "version 1\n");
  EXPECT_EQ(scratch.Read(kBackupFileName), "kept\n");
  EXPECT_EQ(scratch.Read(kSettingsFileName), "on-top yes\n");

  // Files not made yet are known by where they will be; the folder beside
  // them is free for exports.
  fs::remove(scratch.File(kSampleFileName));
  fs::remove(scratch.File(std::string(kBackupFileName) + ".2"));
  for (const std::string& name :
       {std::string(kSampleFileName), std::string(kLockFileName), std::string(kBackupFileName) + ".2"}) {
    SCOPED_TRACE(name);
    EXPECT_FALSE(ExportSampleFile(Utf8(scratch.File(name)), samples));
    EXPECT_FALSE(scratch.Exists(name));
  }
  EXPECT_TRUE(ExportSampleFile(Utf8(scratch.File("friend.txt")), samples));
  EXPECT_TRUE(ExportSampleFile(Utf8(synced / "friend.txt"), samples));
}

// Looking for Lithona's own files makes no folder: with no storage yet there
// is none of them.
TEST_F(Export, NoStorageFolderIsMadeByTheCheck) {
  ASSERT_TRUE(ExportSampleFile(Utf8(scratch.Root() / "friend.txt"), samples));
  EXPECT_FALSE(fs::exists(scratch.Dir().parent_path()));
}

}  // namespace
}  // namespace lithona::test
