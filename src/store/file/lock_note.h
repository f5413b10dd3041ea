#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace lithona {

// What the sample file's lock file says about the sample file, written by the
// holder of the lock (FileLock::WriteNote), one line:
//
//   version 66a1b2c30d4e5f60
//   version 66a1b2c30d4e5f60 append DEVICE INODE SIZE LENGTH
//
// `version` changes with every write of the sample file under the lock, to a
// number no earlier write had, so a window that remembers the version it
// last read or wrote tells a later write from its own even when the new file
// got the old one's inode back, the same size and, on a file system with
// coarse time stamps, the same modification time. A file changed by hand
// changes no version; its stamp (FileStamp) shows it, as before.
//
// An append names itself before it writes: when its writer is killed
// part-way, the next holder of the lock finds the file still longer than
// SIZE but shorter than SIZE + LENGTH and cuts the part of a line off
// (CutBackInterruptedAppend).
struct LockNote {
  uint64_t version = 0;  // 0: none written (no lock file, another program's, or ours to read only)
  bool appending = false;
  uint64_t device = 0;
  uint64_t inode = 0;
  uint64_t size = 0;    // the file's size before the append
  uint64_t length = 0;  // the bytes the append adds
};

std::string FormatLockNote(const LockNote& note);
// The note in `text`; a note with version 0 when `text` holds none.
LockNote ParseLockNote(std::string_view text);

// A version number for the next write: never 0, and with the time in its
// upper half and a random lower half, unlike any earlier one.
uint64_t NewFileVersion();

}  // namespace lithona
