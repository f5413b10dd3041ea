// What may become a sample: the rules that recording an entry and renaming a
// material share, and how names compare when letter case is set aside.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "database.h"

namespace lithona {

// A material name as the user typed it, without the white space around it.
std::string TrimmedName(const std::string& text);

// Why `name` (trimmed) cannot name a material, or an empty string when it
// can: recording a sample and renaming a material refuse the same names.
// "Unknown" is refused in any letter case.
std::string MaterialNameProblem(const std::string& name);

// Why `entry` (its material trimmed) cannot become a sample, or an empty
// string when it can: it needs one rock or more and a material name that
// MaterialNameProblem accepts.
std::string SampleProblem(const Database::Sample& entry);

// Further off than this (2 %) from its material's value per rock, a sample
// would pull the mean that later predictions use: a typed entry is held once,
// an imported line waits for review.
inline constexpr float kFarOff = 0.02f;

// How far a sample lies from its known material's value per rock.
struct FarOff {
  int32_t learnedPerRock = 0;  // the material's mean, rounded
  float off = 0.0f;            // Database::GetError of the sample
};

// `sample`'s distance from its material's value per rock in `database`, when
// the material is known, has a finite value per rock and `sample` lies more
// than kFarOff from it. Nothing otherwise: a new material is never far off.
std::optional<FarOff> FarOffLearned(const Database::Sample& sample, const Database& database);

// Letter case set aside, in every script SDL folds (SDL_strcasecmp: Latin
// with its accents, Greek, Cyrillic and the rest of Unicode's simple and
// full case folding), where the user looks for a material: Tab completion,
// the hold before a near-duplicate is recorded, the merge a rename offers.
// Database::MatchMaterialPrefix keeps its rule of A to Z alone.
//
// Whether `a` and `b` name the same material but for letter case: "MĚĎ"
// and "Měď", "ЖЕЛЕЗО" and "Железо".
bool SameNameIgnoringCase(std::string_view a, std::string_view b);

// Whether `name` starts with `prefix`, letter case aside: "ж" starts
// "Железо". The prefix ends where a character of `name` ends.
bool NameStartsWithIgnoringCase(std::string_view name, std::string_view prefix);

// Every material of `database` whose name starts with `prefix` (letter case
// aside), by name ignoring case, then by bytes: the order Tab goes through
// them.
std::vector<std::string> NamesStartingWith(const Database& database, std::string_view prefix);

// The stored material, other than `except`, named `name` but for letter
// case, the exact name first; of several spellings, the bytewise first, the
// same one every time. Nothing when there is none.
std::optional<std::string> KnownNameIgnoringCase(const Database& database, std::string_view name,
                                                 std::string_view except = {});

}  // namespace lithona
