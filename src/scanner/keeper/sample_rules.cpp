// The names and counts a sample may have, and names compared with letter
// case set aside through SDL's Unicode case folding.
#include "sample_rules.h"

#include <algorithm>
#include <cmath>

#include <SDL3/SDL_stdinc.h>

#include "per_rock.h"

namespace lithona {

namespace {

// UTF-8 bytes that continue a character rather than start one.
bool ContinuesCharacter(char byte) {
  return (static_cast<unsigned char>(byte) & 0xC0) == 0x80;
}

// SDL compares NUL-terminated strings.
int CompareIgnoringCase(std::string_view a, std::string_view b) {
  return SDL_strcasecmp(std::string(a).c_str(), std::string(b).c_str());
}

}  // namespace

std::string TrimmedName(const std::string& text) {
  constexpr const char* kSpace = " \t\n\r\v\f";
  const size_t first = text.find_first_not_of(kSpace);
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(kSpace) - first + 1);
}

std::string MaterialNameProblem(const std::string& name) {
  if (name.empty()) return "Enter the material's name.";
  if (SameNameIgnoringCase(name, "Unknown")) return "Name the material: \"Unknown\" is not one.";
  if (name.find_first_of("\r\n") != std::string::npos) return "A material name cannot contain a line break.";
  return {};
}

std::string SampleProblem(const Database::Sample& entry) {
  if (entry.quantity < 1) return "Enter a rock count of 1 or more.";
  return MaterialNameProblem(entry.material);
}

std::optional<FarOff> FarOffLearned(const Database::Sample& sample, const Database& database) {
  const auto known = database.profiles.find(sample.material);
  if (known == database.profiles.end()) return std::nullopt;
  const std::optional<int32_t> perRock = RoundedPerRock(known->second);
  const float off = database.GetError(sample.scan, sample.quantity, sample.material);
  if (!perRock || !std::isfinite(off) || !(off > kFarOff)) return std::nullopt;
  return FarOff{*perRock, off};
}

bool SameNameIgnoringCase(std::string_view a, std::string_view b) {
  return CompareIgnoringCase(a, b) == 0;
}

bool NameStartsWithIgnoringCase(std::string_view name, std::string_view prefix) {
  // A letter and its other case may differ in length ("ẞ" is three bytes,
  // "ß" two), so every head of the name that ends a character is tried, not
  // only the one as long as the prefix: SDL_strncasecmp would cut both at
  // the same byte. Each head is ended in place in one copy of the name, and
  // SDL stops at the first difference, so a long name costs no more than a
  // walk along it.
  std::string head(name);
  const std::string wanted(prefix);
  for (size_t end = 0; end <= head.size(); ++end) {
    if (end < head.size() && ContinuesCharacter(head[end])) continue;
    const char kept = head[end];
    head[end] = '\0';
    const bool same = SDL_strcasecmp(head.c_str(), wanted.c_str()) == 0;
    head[end] = kept;
    if (same) return true;
  }
  return false;
}

std::vector<std::string> NamesStartingWith(const Database& database, std::string_view prefix) {
  std::vector<std::string> names;
  for (const auto& [name, profile] : database.profiles) {
    if (NameStartsWithIgnoringCase(name, prefix)) names.push_back(name);
  }
  std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
    const int order = CompareIgnoringCase(a, b);
    return order != 0 ? order < 0 : a < b;
  });
  return names;
}

std::optional<std::string> KnownNameIgnoringCase(const Database& database, std::string_view name,
                                                 std::string_view except) {
  if (name != except && database.profiles.count(std::string(name)) != 0) return std::string(name);
  std::optional<std::string> known;
  for (const auto& [material, profile] : database.profiles) {
    if (material == except || !SameNameIgnoringCase(material, name)) continue;
    if (!known || material < *known) known = material;
  }
  return known;
}

}  // namespace lithona
