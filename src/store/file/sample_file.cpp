#include "sample_file.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <utility>

#include "id_order.h"
#include "sample_record.h"

namespace lithona {

namespace {

// The fewest bytes a line that a window saves takes, its line break
// included: an id made by GenerateID has 16 hexadecimal digits, and the
// scan value, the count and the material at least a byte each.
constexpr size_t kSavedLineBytes = 16 + 1 + 1 + 1 + 1 + 1 + 1 + 1;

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

size_t RecordRoomFor(std::string_view text) {
  // A record a line, but no more than the lines a window writes could fill
  // (kSavedLineBytes): so a file of nothing but line breaks reserves at most
  // twice its size, which it never touches, and shorter lines written by
  // hand only grow the room as they come.
  if (text.starts_with(kByteOrderMark)) text.remove_prefix(kByteOrderMark.size());
  // Line by line with memchr, which looks at many bytes a step: counting
  // byte by byte took as long as building the samples' map.
  size_t lineBreaks = 0;
  for (size_t at = 0; at < text.size(); ++lineBreaks) {
    const void* found = std::memchr(text.data() + at, '\n', text.size() - at);
    if (found == nullptr) break;
    at = static_cast<size_t>(static_cast<const char*>(found) - text.data()) + 1;
  }
  return std::min(lineBreaks + 1, text.size() / kSavedLineBytes + 1);
}

bool ReadSampleRecords(std::string_view text, const std::function<bool(Database::Sample&&)>& take,
                       std::vector<size_t>& badLines) {
  if (text.starts_with(kByteOrderMark)) text.remove_prefix(kByteOrderMark.size());
  size_t lineNumber = 0;
  Database::Sample sample;
  while (!text.empty()) {
    ++lineNumber;
    bool read = true;
    if (const size_t length = ReadWrittenLine(text, sample)) {
      text.remove_prefix(length);
    } else {
      const size_t end = text.find('\n');
      const std::string_view line = text.substr(0, end);
      text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
      if (IsWhiteSpace(line)) continue;
      std::optional<Database::Sample> record = ParseSampleRecord(line);
      read = record.has_value();
      if (read) sample = std::move(*record);
    }
    if (!read || !CouldBeRecorded(sample)) {
      badLines.push_back(lineNumber);
    } else if (!take(std::move(sample))) {
      return false;
    }
  }
  return true;
}

SampleFileContents ParseSampleFile(std::string_view text) {
  SampleFileContents contents;
  // Reserved once: grown by doubling instead, the array of 100,000 records
  // would fill some 10 MB of fresh pages rather than 5 MB, moving every
  // record on each step.
  contents.records.reserve(RecordRoomFor(text));
  ReadSampleRecords(
      text,
      [&](Database::Sample&& record) {
        contents.records.push_back(std::move(record));
        return true;
      },
      contents.badLines);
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
