#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "database.h"

namespace lithona {

// What the text of a sample file holds: its records in file order, and the
// numbers (from 1) of the lines set aside: those that are no record, and
// those whose record no window could have recorded (CouldBeRecorded). Lines
// of only white space are neither: they hold nothing that could be lost.
struct SampleFileContents {
  std::vector<Database::Sample> records;
  std::vector<size_t> badLines;
};

// Whether a window could have recorded `sample`: at least one rock, a scan
// value of at least 1 and a material that is not empty once blanks are
// trimmed. Lines of other samples (written by hand, or by a foreign program)
// would poison a material's value per rock, so they are set aside like
// unreadable lines.
bool CouldBeRecorded(const Database::Sample& sample);

// What some editors put before the first line of a text they save as UTF-8.
inline constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// Reads every line of a sample file on its own, so one bad line costs only
// itself. Lines end at "\n"; any "\r" before it is part of the line break.
// A byte-order mark (kByteOrderMark) at the very start is skipped, so the
// first line of a file saved by such an editor is read; anywhere else it is
// part of its line.
SampleFileContents ParseSampleFile(std::string_view text);

// The same, one record at a time: `take` gets each record in file order and
// `badLines` the number of each line set aside. Stops, returning false, at
// the first record `take` returns false for.
bool ReadSampleRecords(std::string_view text, const std::function<bool(Database::Sample&&)>& take,
                       std::vector<size_t>& badLines);

// The room to reserve for the records of `text`: one a line, but no more
// than lines as short as a window writes them could hold.
size_t RecordRoomFor(std::string_view text);

// The whole file for `database`: every sample's record followed by "\n",
// sorted by id, so the file reads oldest first (an id starts with its time)
// and a change shows in a comparison of two versions as its own lines only.
// Samples with no recorded time (HoldsRecordedTime) come first, as the
// oldest.
std::string FormatSampleFile(const Database& database);
std::string FormatSampleFile(const std::unordered_map<uint64_t, Database::Sample>& samples);
// The same into `text`, replacing what it held and reusing its memory: a
// save after every sample then touches no fresh memory, which costs more
// than the formatting itself on a machine where page faults are slow.
void FormatSampleFile(const std::unordered_map<uint64_t, Database::Sample>& samples, std::string& text);

}  // namespace lithona
