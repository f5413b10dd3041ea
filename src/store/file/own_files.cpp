#include "own_files.h"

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

// Whether the stamps of two files that exist name one file: the same
// device and inode, or volume and file index on Windows.
bool SameIdentity(const FileStamp& a, const FileStamp& b) {
  return a.device == b.device && a.inode == b.inode;
}

// Whether `a` and `b`, both with their links followed, are one file: the same
// file when both exist; else the same name in the same folder, so that a
// file not made yet is known by where it will be.
bool SameFile(const std::string& a, const std::string& b) {
  // A file that cannot be looked at counts as one not there.
  FileStamp stampA, stampB;
  StampFile(a, stampA);
  StampFile(b, stampB);
  if (stampA.exists && stampB.exists) return SameIdentity(stampA, stampB);
  if (stampA.exists != stampB.exists || NameOfPath(a) != NameOfPath(b)) return false;
  FileStamp folderA, folderB;
  return StampFile(FolderOfPath(a), folderA) && StampFile(FolderOfPath(b), folderB) && folderA.exists &&
         folderB.exists && SameIdentity(folderA, folderB);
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
