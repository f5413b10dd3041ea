// Fuzzes the text record of a sample from both ends: arbitrary bytes through
// the line reader and the stream reader, and arbitrary samples through the
// writer and back; and the reading of lines as windows write them against
// the general reading.
#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_support.h"
#include "sample_file.h"
#include "sample_record.h"

namespace lithona::fuzz {
namespace {

// Whatever a line holds, a record read from it is one the writer keeps:
// written and read again, it is the same sample.
void ReadRecordsSurviveRewriting(std::string_view bytes) {
  for (const std::string_view line : Lines(bytes)) {
    const std::optional<Sample> parsed = ParseSampleRecord(line);
    if (!parsed) continue;
    const std::optional<Sample> again = ParseSampleRecord(Record(*parsed));
    FUZZ_REQUIRE(again && *again == *parsed, "a record read from a line reads back the same once written");
  }
}

// operator>> reads what the file reader reads, up to the first line that
// holds no record, where it stops; of those records the file reader keeps the
// ones a window could have recorded and sets the others aside.
void StreamReaderAgreesWithFileReader(std::string_view bytes) {
  std::string_view beforeBadLine = bytes;
  size_t start = 0;
  for (const std::string_view line : Lines(bytes)) {
    const bool blank = line.find_first_not_of(" \t\r\v\f") == std::string_view::npos;
    if (!blank && !ParseSampleRecord(line)) {
      beforeBadLine = bytes.substr(0, start);
      break;
    }
    start += line.size() + 1;
  }
  const std::vector<Sample> expected = ParseSampleFile(beforeBadLine).records;

  std::istringstream in{std::string(bytes)};
  std::vector<Sample> streamed;
  Sample sample;
  // Bounded, so a reader that stopped consuming would fail here, not hang.
  const size_t most = Lines(beforeBadLine).size();
  for (size_t read = 0; read <= most && in >> sample; ++read)
    if (CouldBeRecorded(sample)) streamed.push_back(sample);
  FUZZ_REQUIRE(
      streamed == expected,
      "operator>> reads the records the file reader keeps, and those it sets aside, before a bad line");
}

// A material the record can carry: the writer adds no escaping, so a "\n"
// would end the record and a "\r" at its end would read as part of a "\r\n".
// The scanner refuses both in a name. Blanks before the name read as part of
// the separator; the scanner trims a name before recording it.
std::string Writable(std::string material) {
  std::erase(material, '\n');
  while (!material.empty() && material.back() == '\r')
    material.pop_back();
  material.erase(0, std::min(material.find_first_not_of(" \t"), material.size()));
  return material;
}

// Every record the writer produces reads back identically, on its own, from a
// stream and as the lines of a sample file.
void WrittenRecordsReadBack(const uint8_t* data, size_t size) {
  FuzzedDataProvider provider(data, size);
  std::vector<Sample> samples;
  std::string text;
  while (provider.remaining_bytes() > 0 && samples.size() < 64) {
    Sample sample;
    sample.id = provider.ConsumeIntegral<uint64_t>();
    sample.scan = provider.ConsumeIntegral<int32_t>();
    sample.quantity = provider.ConsumeIntegral<int32_t>();
    sample.material = Writable(provider.ConsumeRandomLengthString(512));
    const std::string record = Record(sample);
    const std::optional<Sample> parsed = ParseSampleRecord(record);
    FUZZ_REQUIRE(parsed && *parsed == sample, "a written record reads back identically");
    samples.push_back(sample);
    text += record + '\n';
  }

  std::istringstream in(text);
  std::vector<Sample> streamed;
  Sample sample;
  while (streamed.size() <= samples.size() && in >> sample)
    streamed.push_back(sample);
  FUZZ_REQUIRE(streamed == samples, "written records read back identically through operator>>");

  // As a sample file, every record a window could have recorded reads back
  // identically, and every other one is a line set aside.
  std::vector<Sample> recordable;
  for (const Sample& written : samples)
    if (CouldBeRecorded(written)) recordable.push_back(written);
  const SampleFileContents contents = ParseSampleFile(text);
  FUZZ_REQUIRE(
      contents.records == recordable && contents.badLines.size() == samples.size() - recordable.size(),
      "written records read back identically as a sample file, or are set aside");
}

// Lines as windows write them are read by a way of their own, and a line
// with a blank before it always goes the general way, which skips the
// blank: the two ways read every line alike, one by one and as a file.
void BothWaysReadAlike(std::string_view bytes) {
  // A byte-order mark belongs to the file, not to its first line.
  std::string indented;
  std::string_view lines = bytes;
  if (lines.starts_with(kByteOrderMark)) {
    indented = kByteOrderMark;
    lines.remove_prefix(kByteOrderMark.size());
  }
  for (const std::string_view line : Lines(lines)) {
    const std::string generally = " " + std::string(line);
    FUZZ_REQUIRE(ParseSampleRecord(line) == ParseSampleRecord(generally),
                 "a line reads the same with a blank before it");
    indented += generally + '\n';
  }
  const SampleFileContents direct = ParseSampleFile(bytes);
  const SampleFileContents general = ParseSampleFile(indented);
  FUZZ_REQUIRE(direct.records == general.records && direct.badLines == general.badLines,
               "a file reads the same with a blank before every line");
}

}  // namespace
}  // namespace lithona::fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace lithona::fuzz;
  const std::string_view bytes = AsText(data, size);
  ReadRecordsSurviveRewriting(bytes);
  StreamReaderAgreesWithFileReader(bytes);
  WrittenRecordsReadBack(data, size);
  BothWaysReadAlike(bytes);
  return 0;
}
