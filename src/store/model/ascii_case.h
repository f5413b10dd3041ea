#pragma once

#include <algorithm>
#include <string_view>

namespace lithona {

// Database::MatchMaterialPrefix ignores letter case as it always has: only
// the ASCII letters A to Z change case, byte by byte. Where the user looks
// for a material, names fold every script SDL folds (sample_rules.h).
inline char AsciiLower(char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

inline bool EqualIgnoringCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                            [](char x, char y) { return AsciiLower(x) == AsciiLower(y); });
}

inline bool StartsWithIgnoringCase(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() && EqualIgnoringCase(text.substr(0, prefix.size()), prefix);
}

}  // namespace lithona
