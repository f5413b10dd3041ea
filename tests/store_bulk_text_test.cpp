// Loading and saving many samples build their text in bulk (the trace lines of
// a load go out in large pieces, a saved file is one string) rather than
// record by record through a stream. The text must be exactly what the record
// by record way writes: nothing lost, doubled or reordered at the seams
// between pieces, every record as operator<< writes it.
#include <algorithm>
#include <cstdint>
#include <functional>
#include <limits>
#include <random>
#include <string>
#include <unordered_map>
#include <vector>

#include <gtest/gtest.h>

#include "capture.h"
#include "database.h"
#include "fresh_ids.h"
#include "sample_file.h"
#include "sample_load.h"
#include "samples.h"
#include "storage_location.h"
#include "temp_user_storage.h"

namespace lithona::test {
namespace {

// Materials of every kind a record can hold: empty, with spaces, longer than
// a short string's inline buffer, with bytes beyond ASCII.
const char* const kMaterials[] = {
    "Gold", "", "Rough Gold", "A material name well past sixteen bytes", "Stein\xc3\xa4", "trailing space "};

// `count` samples with distinct ids; then every fifth record again under the
// id of an earlier one with other values, as a file that was edited by hand.
std::vector<Sample> ManyRecords(int count) {
  std::vector<Sample> records;
  for (int i = 0; i < count; ++i) {
    const uint64_t id = (uint64_t{0x66a1b2c3} << 32) + static_cast<uint64_t>(i) * 7919 + 1;
    records.push_back({id, 3000 + 17 * i - (i % 3 == 0 ? 10000 : 0), 1 + i % 9, kMaterials[i % 6]});
    if (i % 5 == 4) records.push_back({records[records.size() - 3].id, 6100, 2, kMaterials[(i + 1) % 6]});
  }
  records.push_back({std::numeric_limits<uint64_t>::max(), std::numeric_limits<int32_t>::min(),
                     std::numeric_limits<int32_t>::max(), "Extremes"});
  return records;
}

TEST(BulkText, LoadingLogsEveryRecordOnceInFileOrder) {
  // Some 300 KB of trace lines: several pieces of the load's buffer.
  const std::vector<Sample> records = ManyRecords(5000);
  std::string expected;
  std::vector<uint64_t> seen;
  for (const Sample& record : records) {
    const bool repeat = std::find(seen.begin(), seen.end(), record.id) != seen.end();
    expected += (repeat ? "Updated sample: " : "Added new sample: ") + Record(record) + "\n";
    if (!repeat) seen.push_back(record.id);
  }

  const CaptureStderr trace;
  const Database database = Database::FromRecords(records);
  EXPECT_EQ(trace.Text(), expected);
  EXPECT_EQ(database.samples.size(), seen.size());
}

TEST(BulkText, ASavedFileHoldsEverySampleAsItsRecordLine) {
  Database database;
  {
    const CaptureStderr quiet;
    database = Database::FromRecords(ManyRecords(3000));
  }
  // By id: Sorted's order.
  std::string expected;
  for (const auto& [id, sample] : Sorted(database))
    expected += Record(sample) + "\n";
  EXPECT_EQ(FormatSampleFile(database), expected);

  // And the same bytes reach the file through the user storage.
  const TempUserStorage storage;
  ASSERT_TRUE(database.WriteToUserStorage());
  EXPECT_EQ(storage.Read(kSampleFileName), expected);
}

TEST(BulkText, AFileReadBackGivesTheSameStoreAndTrace) {
  const TempUserStorage storage;
  Database saved;
  {
    const CaptureStderr quiet;
    saved = Database::FromRecords(ManyRecords(2000));
  }
  storage.Write(kSampleFileName, FormatSampleFile(saved));

  const CaptureStderr trace;
  const CaptureSdlLog log;
  const std::optional<Database> loaded = Database::FromUserStorage();
  ASSERT_TRUE(loaded.has_value());
  // Samples no window could have recorded (ManyRecords has some) are set
  // aside; the file's order is the ids', and the trace follows the file.
  std::unordered_map<uint64_t, Sample> recordable;
  std::string expected;
  for (const auto& [id, sample] : Sorted(saved)) {
    if (!CouldBeRecorded(sample)) continue;
    recordable[id] = sample;
    expected += "Added new sample: " + Record(sample) + "\n";
  }
  EXPECT_LT(recordable.size(), saved.samples.size());
  EXPECT_EQ(loaded->samples, recordable);
  EXPECT_EQ(trace.Text(), expected);
}

// The save sorts the ids' upper half (their time) a digit at a time,
// skipping the digits every id shares, then each run of ids that share the
// upper half: ids that differ only in their highest byte, only in their
// lowest, in one byte in the middle, everywhere, or a few in each second
// must all come out in order.
TEST(BulkText, ASavedFileIsInIdOrderWhicheverBytesTheIdsShare) {
  std::mt19937_64 random(7);
  const std::vector<std::pair<const char*, std::function<uint64_t(int)>>> kinds = {
      {"only the highest byte differs", [](int i) { return (uint64_t(i * 37 % 256) << 56) | 0x1234; }},
      {"only the lowest byte differs",
       [](int i) { return (uint64_t{0x66a1b2c3} << 32) | uint64_t(i * 37 % 256); }},
      {"one middle byte differs", [](int i) { return (uint64_t(i * 37 % 256) << 24) | 0xff00000000ff; }},
      {"every byte differs", [&](int) { return random() | 1; }},
      {"ten in each second", [&](int i) { return (uint64_t(0x66a1b2c3 + i / 10) << 32) | (random() >> 32); }},
      {"some written by hand", [&](int i) { return i % 4 ? random() | 1 : uint64_t(i + 1); }},
      {"one id", [](int) { return uint64_t{42}; }},
  };
  for (const auto& [what, idOf] : kinds) {
    SCOPED_TRACE(what);
    std::unordered_map<uint64_t, Sample> samples;
    for (int i = 0; i < 256; ++i) {
      const uint64_t id = idOf(i);
      samples[id] = {id, 100 + i, 1, "Gold"};
    }
    std::vector<uint64_t> ids;
    const std::string text = FormatSampleFile(samples);
    for (size_t start = 0; start < text.size(); start = text.find('\n', start) + 1)
      ids.push_back(std::stoull(text.substr(start, text.find(' ', start) - start), nullptr, 16));
    EXPECT_EQ(ids.size(), samples.size());
    EXPECT_TRUE(std::is_sorted(ids.begin(), ids.end()));
  }
}

// Start-up reads a file as windows write it (every id given, none repeated)
// straight into the store, and any other file the long way, through an
// array of its records; where the file turns out to need the long way, even
// on its last line, nothing of the direct way may show. Either way the
// store, its profiles to the last bit, the trace lines and where the note on
// lines set aside comes among them are those of the long way.
TEST(BulkText, LoadingAFileDirectlyGivesWhatTheLongWayGives) {
  Database saved;
  {
    const CaptureStderr quiet;
    saved = Database::FromRecords(ManyRecords(2000));
  }
  // Sorted by id and with lines no window could have recorded among them.
  const std::string written = FormatSampleFile(saved);
  // The id of ManyRecords' third record, which a window could have recorded.
  const uint64_t recordable = (uint64_t{0x66a1b2c3} << 32) + 2 * 7919 + 1;
  ASSERT_TRUE(CouldBeRecorded(saved.samples.at(recordable)));
  const struct {
    const char* what;
    std::string text;
  } cases[] = {
      {"as windows write it", written},
      {"a repeated id on the last line", written + Record({recordable, 6100, 2, "Gold"}) + "\n"},
      {"a line without an id last", written + "0 6100 2 Gold\n"},
      {"lines without an id at both ends", "0 6100 2 Gold\n" + written + "0 6100 2 Gold\n"},
      {"a byte-order mark, line ends with returns and blank lines",
       std::string(kByteOrderMark) +
           "66a1b2c300000001 6100 2 Gold\r\n\n  \n66a1b2c300000002 3050 1 Gold\r\n"},
      {"nothing but blank lines", "\n \n\t\n"},
      {"no line break at the end", "66a1b2c300000001 6100 2 Gold\nnot a record"},
  };
  // The note on lines set aside, written among the trace lines.
  const auto noteTo = [](std::ostream& out) {
    return [&out](const std::vector<size_t>& badLines) {
      out << "set aside:";
      for (const size_t line : badLines)
        out << " " << line;
      out << "\n";
    };
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::string expectedTrace;
    Database expected;
    {
      const CaptureStderr trace;
      SampleFileContents contents = ParseSampleFile(c.text);
      noteTo(std::cerr)(contents.badLines);
      AssignFreshIds(contents.records);
      expected = Database::FromRecords(contents.records);
      expectedTrace = trace.Text();
    }
    const CaptureStderr trace;
    const Database loaded = LoadSampleText(c.text, noteTo(std::cerr));
    EXPECT_EQ(trace.Text(), expectedTrace);
    EXPECT_EQ(loaded.samples, expected.samples);
    EXPECT_EQ(loaded.perRockSum, expected.perRockSum);
    ASSERT_EQ(loaded.profiles.size(), expected.profiles.size());
    for (const auto& [material, profile] : expected.profiles) {
      const auto found = loaded.profiles.find(material);
      ASSERT_NE(found, loaded.profiles.end()) << material;
      EXPECT_EQ(found->second.total, profile.total) << material;
      EXPECT_EQ(found->second.count, profile.count) << material;
    }
  }
}

}  // namespace
}  // namespace lithona::test
