// Fuzzes loading a whole sample file into a store and saving it again. Every
// input goes through the pure functions that loading and saving are made of;
// one input in kStorageEvery also goes through SDL's user storage in a
// temporary directory, where the backup of a file with bad lines and the
// replacement of the file are added.
#include <cmath>
#include <filesystem>
#include <functional>
#include <limits>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include <SDL3/SDL.h>

#include "fuzz_support.h"
#include "sample_file.h"
#include "sample_record.h"
#include "storage_location.h"
#include "temp_user_storage.h"

namespace lithona::fuzz {
namespace {

namespace fs = std::filesystem;

constexpr size_t kStorageEvery = 16;

bool IsBlankLine(std::string_view line) {
  return line.find_first_not_of(" \t\r\v\f") == std::string_view::npos;
}

// Parsing drops no line silently: every line that is not blank is either a
// record or reported as bad, and bad lines are numbered in file order.
// A byte-order mark before the first line is no part of it.
void CheckEveryLineAccountedFor(std::string_view text, const SampleFileContents& contents) {
  if (text.starts_with(kByteOrderMark)) text.remove_prefix(kByteOrderMark.size());
  const std::vector<std::string_view> lines = Lines(text);
  size_t filled = 0;
  for (const std::string_view line : lines)
    filled += IsBlankLine(line) ? 0 : 1;
  FUZZ_REQUIRE(contents.records.size() + contents.badLines.size() == filled,
               "every line that is not blank is a record or a bad line");
  for (size_t i = 0; i < contents.badLines.size(); ++i) {
    const size_t number = contents.badLines[i];
    FUZZ_REQUIRE(number >= 1 && number <= lines.size(), "bad line numbers lie within the file");
    FUZZ_REQUIRE(i == 0 || number > contents.badLines[i - 1], "bad lines are reported in file order");
    FUZZ_REQUIRE(!IsBlankLine(lines[number - 1]), "a blank line is never reported as bad");
  }
}

using Entry = std::tuple<int32_t, int32_t, std::string>;

Entry EntryOf(const Sample& sample) {
  return {sample.scan, sample.quantity, sample.material};
}

// Loading keeps, for every id, the last record that names it, and gives
// every record with id 0 a sample of its own under a fresh id.
void CheckLoadedRecords(const Database& loaded, const std::vector<Sample>& records) {
  std::map<uint64_t, Sample> named;
  std::multiset<Entry> unnamed;
  for (const Sample& record : records) {
    if (record.id == 0) {
      unnamed.insert(EntryOf(record));
    } else {
      named[record.id] = record;
    }
  }
  FUZZ_REQUIRE(loaded.samples.size() == named.size() + unnamed.size(),
               "one sample per id named in the file, and one per record with id 0");
  std::multiset<Entry> fresh;
  size_t namedFound = 0;
  for (const auto& [id, sample] : loaded.samples) {
    FUZZ_REQUIRE(id == sample.id && id != 0, "every sample is stored under its own, non-zero id");
    if (const auto found = named.find(id); found != named.end()) {
      FUZZ_REQUIRE(found->second == sample, "a named id holds the last record that names it");
      ++namedFound;
    } else {
      fresh.insert(EntryOf(sample));
    }
  }
  FUZZ_REQUIRE(namedFound == named.size() && fresh == unnamed, "every id-0 record is kept under a fresh id");
}

// A sum of per-rock values, kept so that the store's sum, taken in another
// order, can be compared: the infinities and NaNs of samples with no rocks
// decide the result whatever the order, finite sums agree up to rounding.
struct Sum {
  double finite = 0.0;
  double magnitude = 0.0;
  int32_t count = 0;
  bool positiveInfinity = false;
  bool negativeInfinity = false;
  bool nan = false;

  void Add(double value) {
    ++count;
    if (std::isnan(value)) {
      nan = true;
    } else if (std::isinf(value)) {
      (value > 0 ? positiveInfinity : negativeInfinity) = true;
    } else {
      finite += value;
      magnitude += std::fabs(value);
    }
  }
  bool Matches(double total) const {
    if (nan || (positiveInfinity && negativeInfinity)) return std::isnan(total);
    if (positiveInfinity) return total == std::numeric_limits<double>::infinity();
    if (negativeInfinity) return total == -std::numeric_limits<double>::infinity();
    const double slack = magnitude * (count + 1) * std::numeric_limits<double>::epsilon();
    return std::fabs(total - finite) <= slack;
  }
};

// The store's invariant: one profile per material that has samples, holding
// the sum and count of their per-rock values, and perRockSum over all.
void CheckProfiles(const Database& database) {
  std::map<std::string, Sum> expected;
  Sum all;
  for (const auto& [id, sample] : database.samples) {
    const double value = static_cast<double>(sample.scan) / static_cast<double>(sample.quantity);
    expected[sample.material].Add(value);
    all.Add(value);
  }
  FUZZ_REQUIRE(database.profiles.size() == expected.size(), "one profile per material with samples");
  for (const auto& [material, sum] : expected) {
    const auto profile = database.profiles.find(material);
    FUZZ_REQUIRE(profile != database.profiles.end(), "every material with samples has a profile");
    FUZZ_REQUIRE(profile->second.count == sum.count, "a profile counts its material's samples");
    FUZZ_REQUIRE(sum.Matches(profile->second.total), "a profile sums its samples' per-rock values");
  }
  FUZZ_REQUIRE(all.Matches(database.perRockSum), "perRockSum sums every per-rock value");
}

// What a save writes: one record a line, each ended by "\n", every line a
// record that reads back; loading it gives the same samples, and saving that
// store writes the same lines.
void CheckSaveLoadIsStable(const Database& loaded) {
  const std::string saved = FormatSampleFile(loaded);
  FUZZ_REQUIRE(saved.empty() || saved.back() == '\n', "a saved file ends its last line");
  const std::vector<std::string_view> lines = Lines(saved);
  FUZZ_REQUIRE(lines.size() == loaded.samples.size(), "a saved file holds one line per sample");

  const SampleFileContents contents = ParseSampleFile(saved);
  FUZZ_REQUIRE(contents.badLines.empty(), "every line a save writes reads back as a record");
  const Database reloaded = Database::FromRecords(contents.records);
  FUZZ_REQUIRE(Sorted(reloaded) == Sorted(loaded), "load, save, load gives the same samples");

  const std::string savedAgain = FormatSampleFile(reloaded);
  std::multiset<std::string_view> first(lines.begin(), lines.end());
  const std::vector<std::string_view> againLines = Lines(savedAgain);
  FUZZ_REQUIRE(first == std::multiset<std::string_view>(againLines.begin(), againLines.end()),
               "saving the reloaded store writes the same lines");
}

// The storage layer around the pure functions: the whole original kept as a
// backup exactly when lines were skipped, and a save replacing the file with
// what FormatSampleFile makes.
class UserStorage {
 public:
  UserStorage() {
    SDL_SetLogOutputFunction([](void*, int, SDL_LogPriority, const char*) {}, nullptr);
  }

  void Check(std::string_view text, const SampleFileContents& contents) {
    std::error_code ignored;
    fs::remove_all(storage_.Dir(), ignored);
    storage_.Write(kSampleFileName, std::string(text));

    const std::optional<Database> loaded = Database::FromUserStorage();
    FUZZ_REQUIRE(loaded.has_value(), "a readable file always loads");
    CheckLoadedRecords(*loaded, contents.records);
    FUZZ_REQUIRE(storage_.Exists(kBackupFileName) == !contents.badLines.empty(),
                 "the file is backed up exactly when lines were skipped");
    if (!contents.badLines.empty())
      FUZZ_REQUIRE(storage_.Read(kBackupFileName) == text, "the backup holds the whole original file");
    FUZZ_REQUIRE(storage_.Read(kSampleFileName) == text, "loading leaves the file as it was");

    FUZZ_REQUIRE(loaded->WriteToUserStorage(), "a save into a writable storage succeeds");
    FUZZ_REQUIRE(storage_.Read(kSampleFileName) == FormatSampleFile(*loaded), "a save writes every sample");
    const std::optional<Database> reloaded = Database::FromUserStorage();
    FUZZ_REQUIRE(reloaded && Sorted(*reloaded) == Sorted(*loaded), "load, save, load through the storage");
    FUZZ_REQUIRE(!storage_.Exists(std::string(kBackupFileName) + ".2") && storage_.TemporaryFiles().empty(),
                 "a clean reload adds no backup and leaves no temporary file");
  }

 private:
  test::TempUserStorage storage_;
};

}  // namespace
}  // namespace lithona::fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace lithona;
  using namespace lithona::fuzz;
  static const bool silenced = (SilenceTraces(), true);
  (void)silenced;
  const std::string_view text = AsText(data, size);

  const SampleFileContents contents = ParseSampleFile(text);
  CheckEveryLineAccountedFor(text, contents);
  const Database loaded = Database::FromRecords(contents.records);
  CheckLoadedRecords(loaded, contents.records);
  CheckProfiles(loaded);
  CheckSaveLoadIsStable(loaded);

  if (std::hash<std::string_view>{}(text) % kStorageEvery == 0) {
    static UserStorage storage;
    storage.Check(text, contents);
  }
  return 0;
}
