// The rows at the bottom of the result panel where the user corrects and
// records the entry: the error row, the rock count and material fields (Tab
// completes known names) and Add; and what holds an entry back.
#pragma once

#include <cstdint>
#include <string>

#include "database.h"

namespace lithona {

struct EntryPanel {
  // Draws the error row, the fields and Add pinned to the bottom of the
  // window, the fields editing `quantity` and `material`. The error row says
  // why the entry was held back while it is unchanged, else how far the
  // entry is from `database`'s profile of its material. Returns true when the
  // user asks to record the entry: Enter in either field ("Material chosen:"
  // traced) or a click on Add.
  bool Draw(const Database& database, int32_t scanValue, int32_t& quantity, std::string& material,
            float scale);

  // Why `asEntered` (the material as typed) is held back instead of
  // recorded: its SampleProblem, or, once, that its material differs from a
  // known one of `database` only in letter case (asked again, it is
  // recorded). Empty when it may be recorded. The reason is kept for the
  // error row.
  std::string HoldBack(const Database::Sample& asEntered, const Database& database);

  // The entry was recorded: no reason stands, and the next Tab completes
  // afresh.
  void Recorded();

  // Tab in the material field, kept across frames: the text the user typed
  // before the first Tab, and the name the last Tab put there; a further Tab
  // on that name moves on to the next name with the same prefix.
  struct Completion {
    std::string prefix;
    std::string last;
  };
  Completion completion;
  // Why the last attempt to record was held back, and the entry as it was
  // then: shown while the entry is that one, kept until the next attempt.
  std::string refusal;
  Database::Sample refusedEntry;
};

}  // namespace lithona
