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
// line written by hand) is not the oldest of all: it comes last.
TEST_F(Export, WritesEveryRecordOldestFirstThoseWithoutATimeLastAndReadsBackWhole) {
  const fs::path path = scratch.Root() / "friend.txt";
  ASSERT_TRUE(ExportSampleFile(Utf8(path), samples));
  const std::string text = ReadAll(path);
  EXPECT_EQ(text,
            "66a1b2c30d4e5f60 9150 3 Gold\n"
            "66a1b2c30d4e6071 6100 2 Gold\n"
            "5 4000 1 Rough Iron\n");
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

}  // namespace
}  // namespace lithona::test
