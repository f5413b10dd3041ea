#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "database.h"

namespace lithona {

// What the text of a sample file holds: its records in file order, and the
// numbers (from 1) of the lines that are no record. Lines of only white space
// are neither: they hold nothing that could be lost.
struct SampleFileContents {
  std::vector<Database::Sample> records;
  std::vector<size_t> badLines;
};

// Reads every line of a sample file on its own, so one bad line costs only
// itself. Lines end at "\n"; any "\r" before it is part of the line break.
SampleFileContents ParseSampleFile(std::string_view text);

// The whole file for `database`: every sample's record followed by "\n", in
// the samples map's order.
std::string FormatSampleFile(const Database& database);
std::string FormatSampleFile(const std::unordered_map<uint64_t, Database::Sample>& samples);
// The same into `text`, replacing what it held and reusing its memory: a
// save after every sample then touches no fresh memory, which costs more
// than the formatting itself on a machine where page faults are slow.
void FormatSampleFile(const std::unordered_map<uint64_t, Database::Sample>& samples, std::string& text);

}  // namespace lithona
