#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "database.h"
#include "store_edits.h"

namespace lithona {

// What a sample file brought in (dropped onto the window, chosen, or named on
// the command line) holds for the store, sample by sample. Each kind is a
// list of its own, so that what is applied can be chosen kind by kind.
struct Import {
  std::vector<SampleChange> additions;     // records whose id the store lacks
  std::vector<SampleChange> replacements;  // records whose id the store holds with other values:
                                           // the stored sample before, the imported one after
  size_t alreadyHere = 0;                  // records the store holds as they are
  size_t unreadable = 0;                   // lines set aside: no record, or one no window could record

  // The additions, then the replacements: what applying the import does
  // (ApplyChanges), and what undoing it takes back.
  std::vector<SampleChange> Changes() const;
};

// Reads the text of a sample file, line by line as the sample file is read
// (ParseSampleFile), and sorts its samples against the store: a record with
// id 0 (no id) gets the id its values give it (AssignFreshIds, fresh_ids.h),
// so a file imported twice adds its hand-written lines once; of two lines
// with one id, the later one is the sample, as in the sample file itself.
// Each sample of the file then is new, already here, or replaces the stored
// one of its id: the imported line wins, as a later line wins within one
// file. The store itself is not changed: applying Changes() does.
Import ImportOf(const Database& database, std::string_view text);

// Reads the file at `path` (a file dropped onto the window or named on the
// command line) into `text`, as the sample file is read: without blocking,
// and only when it is a regular file, so a named pipe cannot hang the
// window. False, with the SDL error saying why ("friend.txt is not a
// regular file (a named pipe)", "Can't open ...: No such file or
// directory"), when it cannot be read.
bool ReadSampleFileText(const std::string& path, std::string& text);

}  // namespace lithona
