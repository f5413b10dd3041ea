#include "own_files.h"

#include <sys/stat.h>

#include <vector>

#include "file_replacement.h"
#include "storage_location.h"
#include "user_storage.h"

namespace lithona {

namespace {

struct OwnFile {
  std::string path;
  const char* what;
};

std::string FolderOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

std::string NameOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool SameInode(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Whether `a` and `b`, both with their links followed, are one file: the same
// inode when both exist; else the same name in the same folder, so that a
// file not made yet is known by where it will be.
bool SameFile(const std::string& a, const std::string& b) {
  struct stat infoA, infoB;
  const bool aExists = stat(a.c_str(), &infoA) == 0;
  const bool bExists = stat(b.c_str(), &infoB) == 0;
  if (aExists && bExists) return SameInode(infoA, infoB);
  if (aExists != bExists || NameOf(a) != NameOf(b)) return false;
  return stat(FolderOf(a).c_str(), &infoA) == 0 && stat(FolderOf(b).c_str(), &infoB) == 0 &&
         SameInode(infoA, infoB);
}

std::vector<OwnFile> OwnFiles(const std::string& folder) {
  constexpr const char* kSample = "Lithona's own sample file";
  constexpr const char* kLock = "the lock of Lithona's own sample file";
  constexpr const char* kBackup = "a backup of Lithona's own sample file";
  const std::string sampleFile = folder + kSampleFileName;
  std::string target = sampleFile;
  ResolveLinks(sampleFile, target);  // a link that cannot be followed leads nowhere else
  std::vector<OwnFile> files{
      {sampleFile, kSample},
      {target, kSample},
      {folder + kLockFileName, kLock},
      {target + kLockSuffix, kLock},
      {folder + kSettingsFileName, "Lithona's own settings file, beside its sample file"},
      {folder + kBackupFileName, kBackup}};
  for (int number = 2; number <= kMaxBackupFiles; ++number)
    files.push_back({folder + kBackupFileName + "." + std::to_string(number), kBackup});
  return files;
}

}  // namespace

std::string LithonasOwnFile(const std::string& path) {
  const std::string folder = UserStoragePathWithoutCreating("");
  std::string target;
  if (folder.empty() || !ResolveLinks(path, target)) return {};
  for (const OwnFile& own : OwnFiles(folder)) {
    std::string ownTarget;
    if (!ResolveLinks(own.path, ownTarget)) ownTarget = own.path;
    if (SameFile(target, ownTarget)) return own.what;
  }
  return {};
}

}  // namespace lithona
