#include "sample_file.h"

#include <algorithm>
#include <utility>

#include "id_order.h"
#include "sample_record.h"

namespace lithona {

namespace {

// Room a save sets aside for each record still to come when its text has
// to grow: a recorded line takes some 30 to 40 bytes.
constexpr size_t kRoomPerRecord = 48;

bool IsWhiteSpace(std::string_view line) {
  return line.find_first_not_of(" \t\r\v\f") == std::string_view::npos;
}

}  // namespace

bool CouldBeRecorded(const Database::Sample& sample) {
  return sample.quantity >= 1 && sample.scan >= 1 && !IsWhiteSpace(sample.material);
}

SampleFileContents ParseSampleFile(std::string_view text) {
  SampleFileContents contents;
  if (text.starts_with(kByteOrderMark)) text.remove_prefix(kByteOrderMark.size());
  // Nothing is reserved ahead by the count of line breaks: a file of nothing
  // but line breaks would reserve a sample's room for each (48 bytes for
  // every byte of the file) and exhaust the memory before a line was read.
  // The arrays grow with what the lines hold.
  size_t lineNumber = 0;
  while (!text.empty()) {
    ++lineNumber;
    const size_t end = text.find('\n');
    const std::string_view line = text.substr(0, end);
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    if (IsWhiteSpace(line)) continue;
    std::optional<Database::Sample> record = ParseSampleRecord(line);
    if (record && CouldBeRecorded(*record)) {
      contents.records.push_back(std::move(*record));
    } else {
      contents.badLines.push_back(lineNumber);
    }
  }
  return contents;
}

std::string FormatSampleFile(const Database& database) {
  return FormatSampleFile(database.samples);
}

std::string FormatSampleFile(const std::unordered_map<uint64_t, Database::Sample>& samples) {
  std::string text;
  FormatSampleFile(samples, text);
  return text;
}

void FormatSampleFile(const std::unordered_map<uint64_t, Database::Sample>& samples, std::string& text) {
  // Sorted as pairs, so sorting reads no sample; the arrays are kept for the
  // next save, like `text`, so sorting touches no fresh memory either. The
  // walk through the map reads only each node's link and key: the map's
  // order is not the order its nodes lie in memory, so every node it reaches
  // costs a cache miss, and the samples' fields are read below, in id order,
  // which is mostly the order a load or the recording allocated them in.
  thread_local std::vector<SampleById> order, scratch;
  order.clear();
  order.reserve(samples.size());
  for (const auto& [id, sample] : samples)
    order.emplace_back(id, &sample);
  // Samples without a recorded time (lines written by hand) have ids below
  // 2^32: they come first, as the oldest.
  SortById(order, scratch);
  // Written in place, then cut to what the records took: no check of the
  // room per field, and what `text` held (the save before last, about as
  // long) is overwritten rather than cleared first. Where a record may not
  // fit, the room grows for the rest at once.
  size_t used = 0;
  for (size_t i = 0; i < order.size(); ++i) {
    const Database::Sample& sample = *order[i].second;
    const size_t longest = kMaxRecordBytesBesideMaterial + sample.material.size() + 1;
    if (text.size() - used < longest) text.resize(used + longest + (order.size() - i) * kRoomPerRecord);
    char* const start = text.data() + used;
    char* out = WriteSampleRecord(start, sample);
    *out++ = '\n';
    used += static_cast<size_t>(out - start);
  }
  text.resize(used);
}

}  // namespace lithona
