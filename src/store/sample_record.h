#pragma once

#include <optional>
#include <string_view>

#include "database.h"

namespace lithona {

// Parses one line holding a sample's text record, without its line break;
// white space before the id and every "\r" at the end (left by a "\r\n" line
// break) are ignored. The material is everything after the single space that
// follows the quantity, kept exactly, so every record that operator<< writes
// reads back unchanged as long as its material holds no "\n" and does not end
// in "\r". A line that ends right after the quantity has an empty material.
// Nothing when a number is malformed or out of its type's range.
std::optional<Database::Sample> ParseSampleRecord(std::string_view line);

}  // namespace lithona
