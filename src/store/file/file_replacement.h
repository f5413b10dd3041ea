#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace lithona {

// Index:
// - FileStamp, StampFile: a version of a file told without reading it.
// - ReadFileWithStamp: reading a regular file without blocking.
// - ResolveLinks: the file a path leads to.
// - FileReplacement, ReplaceFile: a new version put in place in one step.
// - TemporaryFileName, RemoveStaleTemporaries: what killed writers left
//   behind.
// - FolderOfPath, NameOfPath: a path split as the system splits it.
// - AppendToFile: one line onto a known version.

// What tells one version of a file from another without reading it: which
// file it is (device, inode), its size and its modification time to the
// nanosecond. A save replaces the file with a new inode, but the system
// hands a freed inode out again and some file systems keep coarse times, so
// two versions can share a stamp: the sample file's saves also leave a
// version number in its lock file (lock_note.h).
struct FileStamp {
  bool exists = false;
  uint64_t device = 0;
  uint64_t inode = 0;
  uint64_t size = 0;
  int64_t modifiedSeconds = 0;
  int64_t modifiedNanoseconds = 0;

  bool operator==(const FileStamp&) const = default;
};

// The stamp of the file at `path`, symbolic links followed. A file that does
// not exist gives a stamp with `exists` false and true; any other failure
// (a folder that may not be searched, say) false with the SDL error set.
bool StampFile(const std::string& path, FileStamp& stamp);

// The largest file ReadFileWithStamp reads. A sample line is some 30 to 40
// bytes, so this is two million samples; a store of 100,000, more than years
// of recording, is some 4 MB. A window takes some 6.5 times a file's size in
// memory once its lines are samples (420 MB at its peak for 64 MiB), so a
// larger limit (256 MiB: 1.7 GB) would let a file exhaust a 1.5 GB address
// space, with samples not saved yet in the window. No sample file grows that
// large.
constexpr uint64_t kMaxReadBytes = uint64_t{64} << 20;

// Reads the whole file at `path` (symbolic links followed) into `bytes`, with
// the stamp of exactly what was read. The file is opened without blocking,
// and anything but a regular file is refused ("data.txt is not a regular
// file (a named pipe)"), so a named pipe or a device in its place cannot
// hang the caller. A file larger than kMaxReadBytes is refused ("data.txt
// is too large for a sample file: 300 MiB, at most 64 MiB"), as is one the
// memory cannot hold. A missing file is no failure: `exists` false, `bytes`
// empty. False with the SDL error set when the file exists but cannot be
// read.
bool ReadFileWithStamp(const std::string& path, std::string& bytes, FileStamp& stamp);

// Where `path` leads: the path itself, or the file its chain of symbolic
// links ends at, which need not exist yet (a link into a synced folder whose
// file was not made yet is kept a link too). Two links to one file lead to
// the same `target`, so whatever lives beside the target (the lock, the
// temporary files) is shared by every window that reaches the file. False
// with the SDL error set on a loop or a link that cannot be read.
bool ResolveLinks(const std::string& path, std::string& target);

// A new version of the file at a path, written beside the file the path
// leads to and put in its place in one step, so a failed or interrupted
// save never leaves a truncated file, and a link stays a link.
//
// Write makes a temporary file beside the target named by
// TemporaryFileName: unique to the writing process, so no writer can remove
// or rename another's. Errors name the target, never the temporary file.
// Commit renames it over the target; the permission bits it gives the new file, and the refusal of a
// read-only file, follow the target as it is at that moment, so a chmod made
// while the bytes were written holds. An uncommitted temporary file is
// removed when the object goes.
class FileReplacement {
 public:
  FileReplacement() = default;
  ~FileReplacement();
  FileReplacement(const FileReplacement&) = delete;
  FileReplacement& operator=(const FileReplacement&) = delete;

  // Writes `bytes` to the temporary file for `path` and makes them
  // durable. False with the SDL error set, and nothing left behind, on
  // failure (a read-only target is refused here already).
  bool Write(const std::string& path, std::string_view bytes);
  // Puts the written file in the target's place and syncs the folder so the
  // rename survives a power cut. On success `written` is the new file's
  // stamp; on failure the old file is untouched, the temporary file removed
  // and the SDL error says why.
  bool Commit(FileStamp& written);

 private:
  void Discard();

  std::string target_;
  std::string temporary_;
  int fd_ = -1;
  bool targetExisted_ = false;
};

// Write and Commit in one: replaces the file at `path` with `bytes`.
bool ReplaceFile(const std::string& path, std::string_view bytes, FileStamp& written);

// The folder part of `path` and the name after it, as the system splits a
// path (on Windows at "\\" and "/").
std::string FolderOfPath(const std::string& path);
std::string NameOfPath(const std::string& path);

// The name of the `number`th temporary file that process `process` writes
// for a target named `targetName`: ".lithona-", 16 hexadecimal digits that
// the target's name gives, "-", the process and the number in 8 each, and
// ".tmp". 46 bytes whatever the target's name, so a file of any name the
// system takes can be replaced; hidden, as a file the user did not make.
std::string TemporaryFileName(std::string_view targetName, uint32_t process, uint32_t number);

// Removes the temporary files that writers of `target` left when they were
// killed mid-write (those TemporaryFileName names for it beside it, and the
// "data.txt.tmp" and "data.txt.tmp-..." of earlier versions). Only safe
// while holding the lock every writer of `target` takes.
void RemoveStaleTemporaries(const std::string& target);

// What AppendToFile did.
enum class AppendOutcome {
  kAppended,     // the line is in the file and on the disk
  kNotAppended,  // nothing changed; a full replacement should be done instead
  kFailed,       // refused (a read-only file): the SDL error says why
};

// Appends `line` (one or more whole lines, each ended by "\n") to the file at
// `path` (symbolic links followed) in one write, and makes it durable; on
// success `written` is the file's new stamp. Appends only when the file is
// the version `expected` names and ends with a line break (or is empty), so
// the line joins no other; otherwise nothing is changed and kNotAppended
// says to replace the file instead. A file without write permission is
// refused as ReplaceFile refuses it. When the write or the flush fails, the
// file is cut back to its old size before kNotAppended is returned, so no
// part of the line stays behind; kFailed when it cannot be cut back. A
// process killed in the middle of the write can leave part of the line
// (the system stops a write to a file at a page boundary for a fatal
// signal): the sample file's lock note names the append so that the next
// holder of the lock cuts it back (CutBackInterruptedAppend).
AppendOutcome AppendToFile(const std::string& path, const FileStamp& expected, std::string_view line,
                           FileStamp& written);

// Cuts the file at `path` back to `size` bytes when it is still the file
// `stamp` names by device and inode and is longer than `size` but shorter
// than `size` + `length`: the state an append of `length` bytes onto `size`
// leaves when its writer was killed part-way. True when it cut.
bool CutBackInterruptedAppend(const std::string& path, const FileStamp& stamp, uint64_t size,
                              uint64_t length);

}  // namespace lithona
