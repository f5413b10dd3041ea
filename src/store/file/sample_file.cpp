#include "sample_file.h"

#include <algorithm>

#include "sample_record.h"

namespace lithona {

namespace {

bool IsWhiteSpace(std::string_view line) {
  return line.find_first_not_of(" \t\r\v\f") == std::string_view::npos;
}

}  // namespace

SampleFileContents ParseSampleFile(std::string_view text) {
  SampleFileContents contents;
  // One record a line, so the count of line feeds sizes the array at once
  // instead of growing it by copies through a large file.
  contents.records.reserve(static_cast<size_t>(std::count(text.begin(), text.end(), '\n')) + 1);
  size_t lineNumber = 0;
  while (!text.empty()) {
    ++lineNumber;
    const size_t end = text.find('\n');
    const std::string_view line = text.substr(0, end);
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    if (IsWhiteSpace(line)) continue;
    if (std::optional<Database::Sample> record = ParseSampleRecord(line)) {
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
  // Records are some 40 bytes: one allocation for the whole file, none when
  // `text` already has the room.
  constexpr size_t kTypicalLineBytes = 48;
  text.clear();
  text.reserve(samples.size() * kTypicalLineBytes);
  for (const auto& [id, sample] : samples) {
    AppendSampleRecord(text, sample);
    text += '\n';
  }
}

}  // namespace lithona
