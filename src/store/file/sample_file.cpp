#include "sample_file.h"

#include <algorithm>
#include <utility>

#include "id_order.h"
#include "sample_record.h"

namespace lithona {

namespace {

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
  // next save, like `text`, so sorting touches no fresh memory either.
  thread_local std::vector<SampleById> order, scratch;
  order.clear();
  order.reserve(samples.size());
  size_t most = 0;
  for (const auto& [id, sample] : samples) {
    order.emplace_back(id, &sample);
    most += kMaxRecordBytesBesideMaterial + sample.material.size() + 1;
  }
  // Samples without a recorded time (lines written by hand) have ids below
  // 2^32: they come first, as the oldest.
  SortById(order, scratch);
  // Written in place into room for the longest records, then cut to what
  // they took: one allocation for the whole file, none when `text` already
  // has the room, and no check of the room per field. What `text` held is
  // overwritten, not cleared first, so only the room it lacks is filled twice.
  if (text.size() < most) text.resize(most);
  char* out = text.data();
  for (const auto& [id, sample] : order) {
    out = WriteSampleRecord(out, *sample);
    *out++ = '\n';
  }
  text.resize(static_cast<size_t>(out - text.data()));
}

}  // namespace lithona
