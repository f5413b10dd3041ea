// Imported lines held to the rules typed entries follow: which wait for the
// user's review, and what taking them does to the store.
#pragma once

#include <string>
#include <vector>

#include "database.h"
#include "held_sample.h"
#include "sample_import.h"
#include "store_edits.h"

namespace lithona {

// Moves out of `import`'s additions and replacements every line that typing
// it would have held (HoldBack's rules for names and values): a line more
// than kFarOff from its material's value per rock in `database`, and a line
// whose material `database` does not know but knows in other letter case.
// `database` is the store before the import: a material the file brings
// anew is never far off, however its lines spread. Returns the lines moved,
// in the file's order, each from `source` and with why it waits; the rest of
// `import` goes in as before.
std::vector<HeldSample> HoldForReview(const Database& database, Import& import, const std::string& source);

// What taking `held` does to `database`: each sample, under its known twin's
// name when `asTwin` and it has one, is added, or replaces the one of its id
// when that differs; one already here as it is changes nothing.
std::vector<SampleChange> TakingOf(const Database& database, const std::vector<HeldSample>& held,
                                   bool asTwin);

// "9000 / 3 = 3000 a rock, Copper is 4201 a rock, 28.6 % off" or "gold:
// Gold is known": what holds `held` back, as the review shows it.
std::string HeldReason(const HeldSample& held);

}  // namespace lithona
