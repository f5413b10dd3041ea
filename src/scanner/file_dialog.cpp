#include "file_dialog.h"

#include <mutex>
#include <utility>
#include <vector>

namespace lithona {

namespace {

const SDL_DialogFileFilter kTextFiles[] = {{"Sample files", "txt"}, {"All files", "*"}};

void ShowSdlFileDialog(FileDialogKind kind, SDL_Window* window, const char* defaultLocation,
                       SDL_DialogFileCallback callback, void* userdata) {
  const int filters = static_cast<int>(SDL_arraysize(kTextFiles));
  if (kind == FileDialogKind::kOpen) {
    SDL_ShowOpenFileDialog(callback, userdata, window, kTextFiles, filters, defaultLocation, false);
  } else {
    SDL_ShowSaveFileDialog(callback, userdata, window, kTextFiles, filters, defaultLocation);
  }
}

}  // namespace

ShowFileDialogFunction ShowFileDialog = ShowSdlFileDialog;

// Lives as long as the window's FileDialogs or a dialog still open,
// whichever is longer: a callback may come after the window is gone.
struct FileDialogs::Shared {
  struct Pending {
    uint64_t number = 0;
    Then then;  // touched on the UI thread only
    std::optional<FileDialogAnswer> answer;
  };
  // What SDL's callback gets: the shared state and which dialog it answers.
  struct Dialog {
    std::shared_ptr<Shared> shared;
    uint64_t number = 0;
  };
  std::mutex mutex;
  std::vector<Pending> pending;
  uint64_t next = 0;
};

FileDialogs::FileDialogs() : shared_(std::make_shared<Shared>()) {}

FileDialogs::~FileDialogs() {
  const std::lock_guard<std::mutex> lock(shared_->mutex);
  shared_->pending.clear();
}

void FileDialogs::Ask(FileDialogKind kind, SDL_Window* window, const std::string& defaultLocation,
                      Then then) {
  uint64_t number = 0;
  {
    const std::lock_guard<std::mutex> lock(shared_->mutex);
    number = ++shared_->next;
    shared_->pending.push_back({number, std::move(then), std::nullopt});
  }
  // Freed by the callback, which SDL calls exactly once.
  auto* data = new Shared::Dialog{shared_, number};
  const auto callback = [](void* userdata, const char* const* files, int) {
    auto* data = static_cast<Shared::Dialog*>(userdata);
    FileDialogAnswer answer;
    if (!files) {
      answer.error = SDL_GetError();
    } else if (files[0]) {
      answer.path = files[0];
    }
    {
      const std::lock_guard<std::mutex> lock(data->shared->mutex);
      for (Shared::Pending& pending : data->shared->pending)
        if (pending.number == data->number) pending.answer = std::move(answer);
    }
    delete data;
    // Wakes the frame loop, which may be waiting for an event.
    SDL_Event wake{};
    wake.type = SDL_EVENT_USER;
    SDL_PushEvent(&wake);
  };
  ShowFileDialog(kind, window, defaultLocation.empty() ? nullptr : defaultLocation.c_str(), callback, data);
}

void FileDialogs::Deliver() {
  std::vector<std::pair<Then, FileDialogAnswer>> answered;
  {
    const std::lock_guard<std::mutex> lock(shared_->mutex);
    auto& pending = shared_->pending;
    for (auto it = pending.begin(); it != pending.end();) {
      if (it->answer) {
        answered.emplace_back(std::move(it->then), std::move(*it->answer));
        it = pending.erase(it);
      } else {
        ++it;
      }
    }
  }
  // Outside the lock: what runs may ask for another dialog.
  for (auto& [then, answer] : answered)
    if (then) then(answer);
}

bool FileDialogs::Waiting() const {
  const std::lock_guard<std::mutex> lock(shared_->mutex);
  return !shared_->pending.empty();
}

}  // namespace lithona
