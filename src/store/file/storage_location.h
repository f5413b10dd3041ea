#pragma once

namespace lithona {

// Where the sample file lives: SDL's user storage of this organization and
// application (on Linux $XDG_DATA_HOME/lithona/database, on Windows
// %APPDATA%\lithona\database, or XDG_DATA_HOME\lithona\database when that is
// set). Users find, copy and back up their samples there, so these names
// stay as they are.
constexpr const char* kStorageOrganization = "lithona";
constexpr const char* kStorageApplication = "database";
constexpr const char* kSampleFileName = "data.txt";
// Saves go to a temporary file beside the sample file first
// (FileReplacement, TemporaryFileName: ".lithona-....tmp"), renamed over
// kSampleFileName only once complete, so a failed or interrupted save never
// leaves a truncated sample file. Earlier versions named it this, with "-",
// the process id and a counter added; what they left behind is removed too.
constexpr const char* kTemporaryFileName = "data.txt.tmp";
// A sample file with lines that could not be read is kept under this name (or
// the next free one with ".2", ".3", ... added) before a save drops them.
constexpr const char* kBackupFileName = "data.txt.bak";
constexpr int kMaxBackupFiles = 100;
// Every window that reads or saves the sample file holds an exclusive lock on
// this file (and its folder, FileLock) for the time of it, so two saves never
// interleave. Beside a file that "data.txt" links to, the lock is that
// file's name with kLockSuffix added, so every link to it shares one lock.
constexpr const char* kLockFileName = "data.txt.lock";
constexpr const char* kLockSuffix = ".lock";
// The window's settings (where it was, whether it stays on top), beside the
// sample file in the same folder but never in it: a friend's sample file
// carries no one else's window.
constexpr const char* kSettingsFileName = "settings.txt";

}  // namespace lithona
