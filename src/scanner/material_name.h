#pragma once

#include <string>

namespace lithona {

// A material name as the user typed it, without the white space around it.
std::string TrimmedName(const std::string& text);

// Why `name` (trimmed) cannot name a material, or an empty string when it
// can: recording a sample and renaming a material refuse the same names.
std::string MaterialNameProblem(const std::string& name);

}  // namespace lithona
