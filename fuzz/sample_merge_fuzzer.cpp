// Fuzzes the merge of two windows' changes to one sample file. An input is
// the file as this window last read it (its baseline), the file as another
// window saved it since, and the edits this window made meanwhile (samples
// added, changed, removed). The merge must keep every sample either window
// saved (this window's change wins an id both changed), bring back no sample
// this window removed, and make up none. One input in kStorageEvery also
// goes through SampleFileSync on real files in a temporary user storage: the
// file written is the merge, and the other window's lines that cannot be read
// are kept whole in a backup before the save drops them.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include <SDL3/SDL.h>

#include "fuzz_support.h"
#include "lock_note.h"
#include "sample_file.h"
#include "sample_file_sync.h"
#include "sample_merge.h"
#include "storage_location.h"
#include "temp_user_storage.h"

namespace lithona::fuzz {
namespace {

namespace fs = std::filesystem;

constexpr size_t kStorageEvery = 8;
constexpr size_t kMaxText = 4096;
constexpr int kMaxEdits = 24;

// A sample a window could record: what the window's own edits make.
Sample RecordableSample(FuzzedDataProvider& in, uint64_t id) {
  static const char* const kMaterials[] = {"Gold", "Iron", "Rough Gold", "Quantanium", "É"};
  return {id, in.ConsumeIntegralInRange<int32_t>(1, 200000), in.ConsumeIntegralInRange<int32_t>(1, 40),
          kMaterials[in.ConsumeIntegralInRange<size_t>(0, std::size(kMaterials) - 1)]};
}

// An id of a sample of `samples`, chosen by the input; none when it is empty.
std::optional<uint64_t> PickId(FuzzedDataProvider& in, const SampleMap& samples) {
  if (samples.empty()) return std::nullopt;
  auto at = samples.begin();
  std::advance(at, in.ConsumeIntegralInRange<size_t>(0, samples.size() - 1));
  return at->first;
}

// This window's store after its edits: the baseline's samples with samples
// added (fresh ids, or an id the other window's file holds: both windows
// made it), changed and removed.
SampleMap Edited(FuzzedDataProvider& in, const SampleMap& baseline, const SampleMap& file) {
  SampleMap mine = baseline;
  const int edits = in.ConsumeIntegralInRange(0, kMaxEdits);
  for (int i = 0; i < edits && in.remaining_bytes() > 0; ++i) {
    switch (in.ConsumeIntegralInRange(0, 3)) {
      case 0: {  // a new sample
        const uint64_t id = in.ConsumeIntegralInRange<uint64_t>(1, UINT64_MAX);
        mine.insert_or_assign(id, RecordableSample(in, id));
        break;
      }
      case 1:  // a sample of the other window's file under the same id
        if (const std::optional<uint64_t> id = PickId(in, file))
          mine.insert_or_assign(*id, RecordableSample(in, *id));
        break;
      case 2:  // a sample changed (a rename, a correction)
        if (const std::optional<uint64_t> id = PickId(in, mine))
          mine.insert_or_assign(*id, RecordableSample(in, *id));
        break;
      default:  // a sample removed
        if (const std::optional<uint64_t> id = PickId(in, mine)) mine.erase(*id);
        break;
    }
  }
  return mine;
}

// The merge's rule, sample by sample.
void CheckMerge(const SampleMap& baseline, const SampleMap& mine, const SampleMap& file,
                const SampleMap& merged) {
  for (const auto& [id, sample] : mine) {
    const auto before = baseline.find(id);
    if (before != baseline.end() && before->second == sample) continue;
    const auto kept = merged.find(id);
    FUZZ_REQUIRE(kept != merged.end() && kept->second == sample,
                 "a sample this window added or changed is in the merge as this window left it");
  }
  for (const auto& [id, sample] : baseline)
    if (!mine.contains(id))
      FUZZ_REQUIRE(!merged.contains(id), "a sample this window removed does not come back");
  for (const auto& [id, sample] : file) {
    const auto own = mine.find(id);
    const auto before = baseline.find(id);
    const bool changedHere =
        own != mine.end() && (before == baseline.end() || !(before->second == own->second));
    const bool removedHere = before != baseline.end() && own == mine.end();
    if (changedHere || removedHere) continue;
    const auto kept = merged.find(id);
    FUZZ_REQUIRE(kept != merged.end() && kept->second == sample,
                 "a sample the other window saved, which this window left alone, is in the merge as saved");
  }
  for (const auto& [id, sample] : merged) {
    FUZZ_REQUIRE(sample.id == id, "every sample is kept under its own id");
    FUZZ_REQUIRE(file.contains(id) || mine.contains(id), "the merge makes up no sample");
  }
}

// The same two windows on real files: this one loads the baseline, edits
// its store, the other one saves its file (a new version in the lock's
// note), and this one saves.
class UserStorage {
 public:
  UserStorage() {
    SDL_SetLogOutputFunction([](void*, int, SDL_LogPriority, const char*) {}, nullptr);
  }

  void Check(std::string_view baselineText, const SampleMap& mine, std::string_view fileText,
             const SampleMap& merged) {
    std::error_code ignored;
    fs::remove_all(storage_.Dir(), ignored);
    storage_.Write(kSampleFileName, std::string(baselineText));

    SampleFileSync sync;
    std::optional<Database> loaded = sync.Load();
    FUZZ_REQUIRE(loaded.has_value(), "a readable file always loads");
    Database database = std::move(*loaded);
    FUZZ_REQUIRE(database.samples == SamplesOfFile(baselineText),
                 "loading reads what the merge takes as baseline");
    database.samples = mine;
    database.RecalculateProfiles();

    // The other window's save.
    storage_.Write(kSampleFileName, std::string(fileText));
    LockNote note;
    note.version = NewFileVersion();
    storage_.Write(kLockFileName, FormatLockNote(note));

    FUZZ_REQUIRE(sync.Save(database), "a save into a writable storage succeeds");
    FUZZ_REQUIRE(database.samples == merged, "the store becomes the merge");
    FUZZ_REQUIRE(storage_.Read(kSampleFileName) == FormatSampleFile(merged), "the file written is the merge");
    size_t unreadable = 0;
    SamplesOfFile(fileText, &unreadable);
    FUZZ_REQUIRE(sync.setAside.lines == unreadable, "the save counts the other window's unreadable lines");
    if (unreadable > 0)
      FUZZ_REQUIRE(!sync.setAside.backup.empty() && storage_.Read(sync.setAside.backup) == fileText,
                   "the other window's file with unreadable lines is kept whole in a backup");
    FUZZ_REQUIRE(storage_.TemporaryFiles().empty(), "a save leaves no temporary file");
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
  FuzzedDataProvider in(data, size);
  const std::string baselineText = in.ConsumeRandomLengthString(kMaxText);
  const std::string fileText = in.ConsumeRandomLengthString(kMaxText);
  const SampleMap baseline = SamplesOfFile(baselineText);
  const SampleMap file = SamplesOfFile(fileText);
  const SampleMap mine = Edited(in, baseline, file);

  const SampleMap merged = MergeSamples(baseline, mine, file);
  CheckMerge(baseline, mine, file, merged);

  if (std::hash<std::string_view>{}(AsText(data, size)) % kStorageEvery == 0) {
    static UserStorage storage;
    storage.Check(baselineText, mine, fileText, merged);
  }
  return 0;
}
