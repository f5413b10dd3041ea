// The rows at the bottom of the result panel where the user corrects and
// records the entry: the error row, the other materials that fit the scan
// value, the rock count and material fields (Tab completes known names) and
// Add; and what holds an entry back.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "count_experience.h"
#include "database.h"
#include "sample_rules.h"

namespace lithona {

struct EntryPanel {
  // Draws the error row, the other materials that fit (Alternatives), the
  // fields and Add pinned to the bottom of the window, the fields editing
  // `quantity` and `material`. The error row says why the entry was held
  // back while it is unchanged, else how far the entry is from `database`'s
  // profile of its material (nothing when that is not a finite figure). An
  // alternative, or the closest miss of an "Unknown" entry (ClosestMiss),
  // clicked puts its count and material into the fields, as if typed. Returns true when the user asks to
  // record the entry: Enter in either field ("Material chosen:" traced) or a click on Add.
  bool Draw(const Database& database, int32_t scanValue, int32_t& quantity, std::string& material,
            float scale);

  // The height Draw takes for this entry at the current style and font, in
  // a content region `width` wide: the caller keeps that much room below
  // what it draws above the rows.
  float Height(const Database& database, int32_t scanValue, int32_t quantity, const std::string& material,
               float width);

  // The materials besides the entry's that fit `scanValue` within 0.2 %
  // (Database::Candidates), best first, at most kMostAlternatives. While
  // the entry names one of them, the others and the best one; otherwise
  // every one but the best, which the proposal already names.
  std::vector<Prediction> Alternatives(const Database& database, int32_t scanValue,
                                       const std::string& material);
  static constexpr size_t kMostAlternatives = 3;

  // While the entry reads "Unknown", the material whose nearest multiple
  // comes closest to `scanValue` (Database::Closest), when it lies within
  // kClosestMissBand: drawn with the alternatives, and taken the same way.
  std::optional<Prediction> ClosestMiss(const Database& database, int32_t scanValue,
                                        const std::string& material);
  // Five times the accepted error: close enough to be worth a look, too far
  // to be named.
  static constexpr double kClosestMissBand = 5 * kAcceptedError;

  // Why `asEntered` (the material as typed) is held back instead of
  // recorded: its SampleProblem, or, once, that its material differs from a
  // known one of `database` only in letter case, or that it lies more than
  // kFarOff from its known material's value per rock (asked again, either is
  // recorded), or that its count lies beyond what the samples have seen
  // (BeyondExperience). Each of these holds the entry once: asked again
  // with the same entry, the next one not yet shown holds it, and with
  // none left it is recorded. Empty when it may be recorded. The reason is
  // kept for the error row.
  std::string HoldBack(const Database::Sample& asEntered, const Database& database);
  // Further off than this (2 %) from its material's value per rock, an entry
  // is held once: it would pull the mean that later predictions use.
  static constexpr float kFarOff = lithona::kFarOff;

  // The entry was recorded as `recorded` into `database`, whose revision was
  // `revisionBefore` just before: no reason stands, and the next Tab
  // completes afresh. When storing the sample was the store's only change,
  // the largest counts take it in instead of walking the whole store again.
  void Recorded(const Database& database, const std::optional<Database::Sample>& recorded,
                uint64_t revisionBefore);

  // Whether the error row shows `refusal`: the entry is still the one held.
  bool ShowsRefusal(int32_t scanValue, int32_t quantity, const std::string& material) const;

  // Tab in the material field, kept across frames: the text the user typed
  // before the first Tab, and the name the last Tab put there; a further Tab
  // on that name moves on to the next name with the same prefix.
  struct Completion {
    std::string prefix;
    std::string last;
  };
  Completion completion;
  // Why the last attempt to record was held back, and the entry as it was
  // then: shown while the entry is that one, forgotten once it changes. The
  // warnings the user already pressed on for that entry, with the refusal.
  std::string refusal;
  Database::Sample refusedEntry;
  std::vector<std::string> answered;
  // Every material that fits a scan value, and the closest one, kept while the store and the scan
  // value stay the same: Height and Draw both need them each frame.
  struct Fits {
    uint64_t revision = 0;
    int32_t scan = 0;
    bool known = false;
    std::vector<Prediction> candidates;
    std::optional<Prediction> closest;
  };
  Fits fits;
  const Fits& FitsOf(const Database& database, int32_t scanValue);
  // The largest counts of the store, kept while it stays the same.
  struct Largest {
    uint64_t revision = 0;
    bool known = false;
    LargestCounts counts;
  };
  Largest largest;
  const LargestCounts& LargestOf(const Database& database);
  // The line beside the count when `quantity` rocks of `material` lie
  // beyond what the samples have seen; empty otherwise, and for no name or
  // "Unknown".
  std::string CountMark(const Database& database, int32_t quantity, const std::string& material);
  // CountMark, unless the error row already says it: the entry is held for
  // that count.
  std::string ShownCountMark(const Database& database, int32_t scanValue, int32_t quantity,
                             const std::string& material);
};

}  // namespace lithona
