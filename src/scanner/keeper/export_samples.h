// Samples handed on as a sample file: from the window's store, or, for
// scripts, from the sample file without a window.
#pragma once

#include <string>

#include "database.h"

namespace lithona {

// Writes the samples of `database` whose material is `material` (every
// sample when it is empty) to `path` in the sample file's format
// (ExportSampleFile: oldest first, any file there replaced only once the new
// one is complete), so that dropping or importing the file adds them.
// Returns what happened, for the user: "12 samples exported to friend.txt",
// or why the file was not written: "friend.txt: not written (Permission
// denied)".
std::string ExportSamples(const Database& database, const std::string& path,
                          const std::string& material = {});

// What `lithona --export FILE` did: whether FILE was written, and the line
// to show, if any.
struct StoredExport {
  bool written = false;
  // Why FILE was not written ("cannot write FILE: ..."), or what was left
  // out of it ("12 samples exported to FILE; 2 lines of data.txt could not
  // be read and were left out (the sample file keeps them)"); empty when
  // every sample was written and nothing left out.
  std::string message;
};

// `lithona --export FILE`: writes the samples of the sample file in the
// user's storage to `path` without opening a window and without a trace
// line. The sample file is read as a window reads it, and left as it is
// (ReadStoredSamples: under its lock, a killed window's part of a line left
// out, no folder made; no sample file is an empty export). An export onto
// Lithona's own files is refused (ExportSampleFile).
StoredExport ExportStoredSamples(const std::string& path);

}  // namespace lithona
