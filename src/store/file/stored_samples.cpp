#include "stored_samples.h"

#include <string>

#include <SDL3/SDL.h>

#include "file_lock.h"
#include "file_replacement.h"
#include "lock_note.h"
#include "storage_location.h"
#include "user_storage.h"

namespace lithona {

namespace {

// The length `text`, read from the file with `stamp`, had before an append
// that `note` names and whose writer was killed part-way; its own length when
// no such append was cut short (CutBackInterruptedAppend's rule).
size_t BeforeInterruptedAppend(const std::string& text, const FileStamp& stamp, const LockNote& note) {
  if (!note.appending || stamp.device != note.device || stamp.inode != note.inode) return text.size();
  const uint64_t size = text.size();
  return size > note.size && size < note.size + note.length ? static_cast<size_t>(note.size) : text.size();
}

}  // namespace

bool ReadStoredSamples(StoredSamples& stored) {
  stored = {};
  const std::string path = UserStoragePathWithoutCreating(kSampleFileName);
  std::string target;
  FileStamp there;
  if (path.empty() || !ResolveLinks(path, target) || !StampFile(target, there)) return false;
  if (!there.exists) return true;  // nothing recorded yet (or no storage at all)

  FileLock lock;
  LockNote note;
  if (lock.Lock(target + kLockSuffix, kSaveLockTimeoutMs)) {
    note = ParseLockNote(lock.ReadNote());
  } else {
    SDL_Log("Reading %s without its lock: %s", kSampleFileName, SDL_GetError());
  }
  std::string text;
  FileStamp stamp;
  if (!ReadFileWithStamp(target, text, stamp)) return false;
  text.resize(BeforeInterruptedAppend(text, stamp, note));
  stored.samples = SamplesOfFile(text, &stored.setAside);
  return true;
}

}  // namespace lithona
