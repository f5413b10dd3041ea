// Lithona's own files in the user's storage, which only its saves write.
#pragma once

#include <string>

namespace lithona {

// What `path` is when it is one of Lithona's own files: "Lithona's own
// sample file" for the sample file, a link to it, the file a link there
// leads to or another name of that file (a hard link); "the lock of
// Lithona's own sample file", "a backup of Lithona's own sample file" or
// "Lithona's own settings file, beside its sample file" for the files kept
// with it. Files are told apart by what they are (device and inode, links
// followed), so no other spelling of a path gets past; a file not made yet
// by the name it will have in the folder it will be in. Empty when `path` is
// none of them, or when where the storage is cannot be told. Looks only:
// no folder is made.
//
// Whatever writes a file the user names checks this first: an export onto
// the sample file would put the window's samples over every other window's
// without the lock or the merge a save goes through, and over the lock, a
// backup or the settings would destroy what they keep.
std::string LithonasOwnFile(const std::string& path);

}  // namespace lithona
