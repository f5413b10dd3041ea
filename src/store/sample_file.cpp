/*
 * Converts between the text of a sample file and samples, one line each. A line that
 * ParseSampleRecord rejects does not stop the parsing; its number is collected beside the good
 * records.
 */
#include "sample_file.h"

#include <sstream>

#include "sample_record.h"

namespace lithona {

namespace {

bool IsWhiteSpace(std::string_view line) {
  return line.find_first_not_of(" \t\r\v\f") == std::string_view::npos;
}

}  // namespace

SampleFileContents ParseSampleFile(std::string_view text) {
  SampleFileContents contents;
  size_t lineNumber = 0;
  while (!text.empty()) {
    // Counted before blank lines are skipped, so numbers start at 1 and match the file.
    ++lineNumber;
    const size_t end = text.find('\n');
    const std::string_view line = text.substr(0, end);
    // Without a last line break `end` is npos, and end + 1 would wrap to 0 and loop forever.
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
  std::ostringstream text;
  for (const auto& [id, sample] : database.samples)
    text << sample << '\n';
  return std::move(text).str();
}

}  // namespace lithona
