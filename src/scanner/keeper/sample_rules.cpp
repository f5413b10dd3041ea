// The names and counts a sample may have.
#include "sample_rules.h"

namespace lithona {

std::string TrimmedName(const std::string& text) {
  constexpr const char* kSpace = " \t\n\r\v\f";
  const size_t first = text.find_first_not_of(kSpace);
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(kSpace) - first + 1);
}

std::string MaterialNameProblem(const std::string& name) {
  if (name.empty()) return "Enter the material's name.";
  if (name == "Unknown") return "Name the material: \"Unknown\" is not one.";
  if (name.find_first_of("\r\n") != std::string::npos) return "A material name cannot contain a line break.";
  return {};
}

std::string SampleProblem(const Database::Sample& entry) {
  if (entry.quantity < 1) return "Enter a rock count of 1 or more.";
  return MaterialNameProblem(entry.material);
}

}  // namespace lithona
