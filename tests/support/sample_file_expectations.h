#pragma once

#include <algorithm>
#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "capture.h"
#include "database.h"
#include "samples.h"
#include "storage_location.h"
#include "store_expectations.h"
#include "temp_user_storage.h"

namespace lithona::test {

// The line that loading logs for a line of the sample file that holds no
// record.
inline std::string SkipLog(size_t line) {
  return "Skipping line " + std::to_string(line) + " of " + kSampleFileName + ": it is not a sample record";
}

// Short enough for a failure message: long materials are shown by length.
inline std::string Describe(const Sample& sample) {
  std::string material = sample.material.size() > 40 ? std::to_string(sample.material.size()) + " bytes"
                                                     : "\"" + sample.material + "\"";
  return std::to_string(sample.id) + " " + std::to_string(sample.scan) + " " +
         std::to_string(sample.quantity) + " " + material;
}

// A sample file's text and what loading it must give: the samples (a later
// one of an id replacing an earlier one) and the numbers of the lines that
// hold no record.
struct FileCase {
  const char* what;
  std::string text;
  std::vector<Sample> expected;
  std::vector<size_t> badLines;
};

// Loads `c.text` from a fresh user storage and checks everything loading
// promises: the samples, the profiles (`relative` as ExpectProfilesMatchSamples
// takes it), a log line for each bad line and none without one, a backup
// holding the whole text exactly when a line was bad, and the file left as it
// was. Then saves (one line a sample) and loads again: the same samples.
inline void ExpectLoadsAndSurvivesASave(const FileCase& c, double relative = 0) {
  SCOPED_TRACE(c.what);
  TempUserStorage storage;
  CaptureSdlLog log;
  CaptureStderr traces;
  storage.Write(kSampleFileName, c.text);

  const std::optional<Database> loaded = Database::FromUserStorage();
  ASSERT_TRUE(loaded.has_value());
  const std::map<uint64_t, Sample> expected = Sorted(c.expected);
  ASSERT_EQ(loaded->samples.size(), expected.size());
  for (const auto& [id, sample] : expected) {
    const auto found = loaded->samples.find(id);
    ASSERT_NE(found, loaded->samples.end()) << Describe(sample);
    EXPECT_TRUE(found->second == sample) << Describe(found->second) << " instead of " << Describe(sample);
  }
  ExpectProfilesMatchSamples(*loaded, relative);
  for (const size_t line : c.badLines)
    EXPECT_TRUE(log.Contains(SkipLog(line))) << line;
  EXPECT_EQ(log.Contains("Skipping line"), !c.badLines.empty());
  EXPECT_EQ(storage.Exists(kBackupFileName), !c.badLines.empty()) << "a backup only when lines were skipped";
  if (!c.badLines.empty()) {
    EXPECT_TRUE(storage.Read(kBackupFileName) == c.text) << "the backup holds the whole file";
  }
  EXPECT_TRUE(storage.Read(kSampleFileName) == c.text) << "loading never changes the file";

  ASSERT_TRUE(loaded->WriteToUserStorage());
  const std::string saved = storage.Read(kSampleFileName);
  EXPECT_EQ(static_cast<size_t>(std::count(saved.begin(), saved.end(), '\n')), loaded->samples.size());
  const std::optional<Database> reloaded = Database::FromUserStorage();
  ASSERT_TRUE(reloaded.has_value());
  EXPECT_TRUE(Sorted(*reloaded) == Sorted(*loaded)) << "load, save, load changed the samples";
}

}  // namespace lithona::test
