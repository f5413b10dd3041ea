/*
 * Converts a lock note to its one line of text and back; both directions must keep the same words,
 * field order and number bases.
 */
#include "lock_note.h"

#include <cinttypes>
#include <cstdio>

#include "database.h"

namespace lithona {

std::string FormatLockNote(const LockNote& note) {
  // The longest note takes 8 + 16 + 8 + 4 * 20 + 3 + 1 = 116 characters, so it fits with its
  // terminator.
  char line[160];
  if (note.appending) {
    std::snprintf(line, sizeof line,
                  "version %" PRIx64 " append %" PRIu64 " %" PRIu64 " %" PRIu64 " %" PRIu64 "\n",
                  note.version, note.device, note.inode, note.size, note.length);
  } else {
    std::snprintf(line, sizeof line, "version %" PRIx64 "\n", note.version);
  }
  return line;
}

LockNote ParseLockNote(std::string_view text) {
  const std::string line(text.substr(0, text.find('\n')));
  LockNote note;
  if (std::sscanf(line.c_str(), "version %" SCNx64, &note.version) != 1) return {};
  // Scanned into a copy: a line cut off after "append 5 7" fills only some fields, and the plain
  // version is returned instead.
  LockNote append = note;
  if (std::sscanf(line.c_str(), "version %" SCNx64 " append %" SCNu64 " %" SCNu64 " %" SCNu64 " %" SCNu64,
                  &append.version, &append.device, &append.inode, &append.size, &append.length) == 5) {
    append.appending = true;
    return append;
  }
  return note;
}

uint64_t NewFileVersion() {
  // GenerateID's form: what makes sample ids unique serves here too.
  return Database::GenerateID();
}

}  // namespace lithona
