#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace lithona {

// What tells one version of a file from another without reading it: which
// file it is (device, inode), its size and its modification time to the
// nanosecond. A save replaces the file with a new inode, so another process's
// save always shows here.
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

// Reads the whole file at `path` (symbolic links followed) into `bytes`, with
// the stamp of exactly what was read. A missing file is no failure: `exists`
// false, `bytes` empty. False with the SDL error set when the file exists
// but cannot be read.
bool ReadFileWithStamp(const std::string& path, std::string& bytes, FileStamp& stamp);

// Replaces the file at `path` with `bytes` in one step: the bytes go to a
// file named `temporaryName` beside the file a symbolic link at `path` leads
// to (or beside `path`), reach the disk, and that file is renamed over the
// target; then the folder is synced so the rename survives a power cut. So a
// link stays a link, and the new file keeps the old one's permission bits. A
// file without write permission is not replaced. On success `written` is the
// new file's stamp; on failure the old file is untouched, no temporary file
// is left and the SDL error says why.
bool ReplaceFile(const std::string& path, const char* temporaryName, std::string_view bytes,
                 FileStamp& written);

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
// part of the line stays behind; kFailed when it cannot be cut back.
AppendOutcome AppendToFile(const std::string& path, const FileStamp& expected, std::string_view line,
                           FileStamp& written);

}  // namespace lithona
