// Sample files no save of ours would write: NUL bytes, odd line ends, lines of
// megabytes, numbers past their types' ranges, tens of thousands of lines.
// Whatever a file holds, loading gives a clear answer for every line (a
// sample, or a logged bad line kept in the backup), and a save followed by a
// load gives the same samples back.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "capture.h"
#include "database.h"
#include "file_replacement.h"
#include "fresh_ids.h"
#include "sample_file.h"
#include "sample_file_expectations.h"
#include "sample_file_sync.h"
#include "sample_import.h"
#include "sample_record.h"
#include "samples.h"
#include "storage_location.h"
#include "store_expectations.h"
#include "temp_user_storage.h"
#include "utf8_path.h"

namespace lithona::test {
namespace {

using namespace std::string_literals;

// Stores of tens of thousands of samples sum them in file order, the checks
// in the map's: their sums agree to within this fraction.
constexpr double kRounding = 1e-12;

// The line "1a 9150 3 Gold", which most cases hold beside their odd ones.
const Sample kGold{0x1a, 9150, 3, "Gold"};

TEST(BadSampleFile, OddBytesAndLineEnds) {
  const std::vector<FileCase> cases = {
      {"NUL bytes: inside a material they are kept, elsewhere the line is bad",
       "1a 9150 3 Go\0ld\n\0\n2b 61\0"
       "00 2 Iron\n3c 6100 2 Iron\0\n"s,
       {{0x1a, 9150, 3, "Go\0ld"s}, {0x3c, 6100, 2, "Iron\0"s}},
       {2, 3}},
      {"CRLF line ends",
       "1a 9150 3 Gold\r\n2b 6100 2 Rough Gold\r\n",
       {kGold, {0x2b, 6100, 2, "Rough Gold"}},
       {}},
      // Found by the fuzzer: the material kept the first "\r" of "\r\r\n", and
      // the next save's "\r\n" made it vanish on the reload after.
      {"line ends converted twice",
       "1a 9150 3 Gold\r\r\n2b 6100 2 Tin\r\r\n",
       {kGold, {0x2b, 6100, 2, "Tin"}},
       {}},
      {"line ends converted twice after an empty material: set aside",
       "1a 9150 3 Gold\r\r\n2b 6100 2 \r\r\n",
       {kGold},
       {2}},
      // Found by the fuzzer: operator>> skipped "\r", "\v" and "\f" before a
      // record, the file reader called the line bad.
      {"white space of any kind before a record",
       "\r1a 9150 3 Gold\n\v2b 6100 2 Iron\n\f 3c 1 1 Tin\n",
       {kGold, {0x2b, 6100, 2, "Iron"}, {0x3c, 1, 1, "Tin"}},
       {}},
      {"UTF-8 and control bytes in a material",
       "1a 9150 3 \xc3\x89rz \xe2\x9c\x93\n2b 6100 2 a\tb\x01\x7f\n",
       {{0x1a, 9150, 3, "\xc3\x89rz \xe2\x9c\x93"}, {0x2b, 6100, 2, "a\tb\x01\x7f"}},
       {}},
      {"bytes that are no text at all", "\xff\xfe\x00\x01\n1a 9150 3 Gold\n"s, {kGold}, {1}},
      {"a UTF-8 byte-order mark before the first line, as some editors save",
       "\xEF\xBB\xBF"
       "1a 9150 3 Gold\n2b 6100 2 Iron\n",
       {kGold, {0x2b, 6100, 2, "Iron"}},
       {}},
      {"a byte-order mark anywhere else is part of its line",
       "1a 9150 3 Gold\n\xEF\xBB\xBF"
       "2b 6100 2 Iron\n",
       {kGold},
       {2}},
  };
  for (const FileCase& c : cases)
    ExpectLoadsAndSurvivesASave(c);
}

TEST(BadSampleFile, NumbersAtAndPastTheirLimits) {
  const std::vector<FileCase> cases = {
      {"the largest id, scan and quantity; the smallest scan is set aside",
       "ffffffffffffffff 2147483647 2147483647 A\n1 -2147483648 1 B\n",
       {{0xffffffffffffffff, 2147483647, 2147483647, "A"}},
       {2}},
      {"ids past 64 bits or negative",
       "10000000000000000 1 1 A\n-1 1 1 B\n0000000000000000000001a 9150 3 Gold\n",
       {kGold},
       {1, 2}},
      {"scan and quantity past 32 bits",
       "1a 2147483648 1 A\n1b -2147483649 1 B\n1c 1 2147483648 C\n1d 1 -2147483649 D\n1e "
       "99999999999999999999 1 E\n"
       "1f 9150 3 Gold\n",
       {{0x1f, 9150, 3, "Gold"}},
       {1, 2, 3, 4, 5}},
      {"no window records a count or a scan value below 1: set aside",
       "1a 9150 0 Gold\n3c -5 -1 Iron\n3d 0 1 Iron\n3e 1 1 Iron\n",
       {{0x3e, 1, 1, "Iron"}},
       {1, 2, 3}},
  };
  for (const FileCase& c : cases)
    ExpectLoadsAndSurvivesASave(c);
}

TEST(BadSampleFile, LinesOfMegabytes) {
  const std::string longName(3 << 20, 'x');
  const std::string garbage(3 << 20, '?');
  const std::vector<FileCase> cases = {
      {"a record with a material of 3 MiB",
       "1a 9150 3 " + longName + "\n2b 6100 2 Gold\n",
       {{0x1a, 9150, 3, longName}, {0x2b, 6100, 2, "Gold"}},
       {}},
      {"3 MiB that are no record",
       "1a 9150 3 Gold\n" + garbage + "\n2b 6100 2 Iron",
       {kGold, {0x2b, 6100, 2, "Iron"}},
       {2}},
  };
  for (const FileCase& c : cases)
    ExpectLoadsAndSurvivesASave(c);
}

TEST(BadSampleFile, TensOfThousandsOfLines) {
  constexpr int kLines = 50000;
  std::string named, unnamed;
  std::vector<Sample> expected;
  for (int i = 0; i < kLines; ++i) {
    const Sample sample{static_cast<uint64_t>(i + 1), 3000 + i, 1 + i % 7, "M" + std::to_string(i % 100)};
    expected.push_back(sample);
    const std::string line = Record(sample) + "\n";
    named += line;
    unnamed += "0" + line.substr(line.find(' '));
  }
  ExpectLoadsAndSurvivesASave({"50000 distinct ids", named, expected, {}}, kRounding);

  // Fresh identifiers share their upper half within a second; 50000 random
  // lower halves repeat with a chance of about one in four, and a repeat
  // must not make one sample replace another.
  TempUserStorage storage;
  CaptureStderr traces;
  storage.Write(kSampleFileName, unnamed);
  const std::optional<Database> loaded = Database::FromUserStorage();
  ASSERT_TRUE(loaded.has_value());
  EXPECT_EQ(loaded->samples.size(), static_cast<size_t>(kLines));
  ExpectProfilesMatchSamples(*loaded, kRounding);
}

TEST(BadSampleFile, AFreshIdNeverReplacesASample) {
  CaptureStderr traces;
  // Three id-0 records, and later records naming the ids the first and the
  // last of them would be given first, which they must not take.
  const uint64_t a = DerivedId({0, 100, 1, "A"}, 0, 0);
  const uint64_t d = DerivedId({0, 400, 1, "D"}, 0, 0);
  const Database loaded = Database::FromRecords(
      {{0, 100, 1, "A"}, {0, 200, 1, "B"}, {a, 300, 1, "C"}, {0, 400, 1, "D"}, {d, 500, 1, "E"}});
  ASSERT_EQ(loaded.samples.size(), 5u);
  std::multiset<std::string> materials;
  for (const auto& [id, sample] : loaded.samples)
    materials.insert(sample.material);
  EXPECT_EQ(materials, (std::multiset<std::string>{"A", "B", "C", "D", "E"}));
  EXPECT_EQ(loaded.samples.at(a).material, "C");
  EXPECT_EQ(loaded.samples.at(d).material, "E");
}

// A file larger than any sample file could be is refused unread, whether it
// is the sample file or one imported.
TEST(BadSampleFile, AFileTooLargeForASampleFileIsRefusedUnread) {
  TempUserStorage storage;
  CaptureSdlLog log;
  storage.Write(kSampleFileName, "");
  std::error_code error;
  std::filesystem::resize_file(storage.File(kSampleFileName), kMaxReadBytes + 1, error);
  ASSERT_FALSE(error) << error.message();
  std::string text;
  SDL_ClearError();
  EXPECT_FALSE(ReadSampleFileText(Utf8(storage.File(kSampleFileName)), text));
  EXPECT_STREQ(SDL_GetError(), "data.txt is too large for a sample file: 65 MiB, at most 64 MiB");
  EXPECT_TRUE(text.empty());

  SampleFileSync sync;
  EXPECT_FALSE(sync.Load().has_value());
  EXPECT_NE(sync.problem.find("too large for a sample file"), std::string::npos) << sync.problem;
  Database database = StoreOf({kGold});
  EXPECT_FALSE(sync.Save(database)) << "a file that cannot be read is never replaced";
  EXPECT_EQ(std::filesystem::file_size(storage.File(kSampleFileName)), kMaxReadBytes + 1);
}

// Inputs on which the fuzzer found load, save, load unstable, kept as found.
TEST(BadSampleFile, LoadSaveLoadIsStableOnInputsTheFuzzerFound) {
  const std::vector<std::string> inputs = {
      "  \n2b 6100 2 \x89rz\n3c1 10 2 Iro\x18&\xfd\0@`\0\0n11a 915\r\r\n0 0150 0 Go"s,
      "\r1a 9150 3 1a 9150 3 Rough \nG8\n3&64"s,
  };
  CaptureStderr traces;
  for (const std::string& input : inputs) {
    const Database loaded = Database::FromRecords(ParseSampleFile(input).records);
    const SampleFileContents saved = ParseSampleFile(FormatSampleFile(loaded));
    EXPECT_TRUE(saved.badLines.empty());
    const Database reloaded = Database::FromRecords(saved.records);
    EXPECT_TRUE(Sorted(reloaded) == Sorted(loaded));
  }
}

}  // namespace
}  // namespace lithona::test
