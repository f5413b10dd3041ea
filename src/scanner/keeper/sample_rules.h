// What may become a sample: the rules that recording an entry and renaming a
// material share.
#pragma once

#include <string>

#include "database.h"

namespace lithona {

// A material name as the user typed it, without the white space around it.
std::string TrimmedName(const std::string& text);

// Why `name` (trimmed) cannot name a material, or an empty string when it
// can: recording a sample and renaming a material refuse the same names.
std::string MaterialNameProblem(const std::string& name);

// Why `entry` (its material trimmed) cannot become a sample, or an empty
// string when it can: it needs one rock or more and a material name that
// MaterialNameProblem accepts.
std::string SampleProblem(const Database::Sample& entry);

}  // namespace lithona
