#pragma once

#include <cstddef>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>

#include "database.h"

namespace lithona {

// Parses one line holding a sample's text record, without its line break;
// white space before the id and every "\r" at the end (left by a "\r\n" line
// break) are ignored. Fields are separated by any run of blanks (spaces,
// tabs) and numbers may carry a leading "+". The material is everything after
// the blanks that follow the quantity, kept exactly, so every record that
// operator<< writes reads back unchanged as long as its material holds no
// "\n", does not start with a blank and does not end in "\r" (a recorded
// material is trimmed, so it never does). A line that ends right after the
// quantity has an empty material. Nothing when a number is malformed or out
// of its type's range.
std::optional<Database::Sample> ParseSampleRecord(std::string_view line);

// Reads the record at the start of `text` when its line is written as a
// window writes it: the id in lower-case hexadecimal, the scan value and the
// count in at most nine digits and no sign, each followed by one space, and
// a material that starts with no blank and ends in no "\r". Returns the
// bytes the line takes, its "\n" included, with the record in `sample`; 0
// for every other line (`sample` then holds nothing of use), which
// ParseSampleRecord reads alike. Nearly every line of a sample file is of
// this form, and reading it so takes a fraction of the general way.
size_t ReadWrittenLine(std::string_view text, Database::Sample& sample);

// Appends the sample's text record, as operator<< writes it, to `text`:
// where many records go into one string, no stream is needed.
void AppendSampleRecord(std::string& text, const Database::Sample& sample);

// The most bytes a record takes beside its material: the id in hex, both
// numbers with a sign, and the three spaces.
inline constexpr size_t kMaxRecordBytesBesideMaterial = 16 + 11 + 11 + 3;

// Writes the sample's text record at `out`, which has room for
// kMaxRecordBytesBesideMaterial bytes and the material, and returns the end
// of what it wrote: the one place the record's layout is spelled out.
char* WriteSampleRecord(char* out, const Database::Sample& sample);

// The sample's text record: hex id, scan, quantity and material separated by
// single spaces, without a line break.
std::ostream& operator<<(std::ostream& out, const Database::Sample& sample);

// Reads one text record: leading white space and blank lines are skipped, then
// the record is the rest of that one line (any "\r" before its "\n" excluded).
// Sets the stream's fail bit, leaving `sample` as it was, when the line holds
// no record. A record written by operator<< reads back unchanged as long as
// its material holds no "\n", does not start with a blank and does not end
// in "\r".
std::istream& operator>>(std::istream& in, Database::Sample& sample);

}  // namespace lithona
