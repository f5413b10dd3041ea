// SDL's open- and save-file dialogs, asked and answered on the UI thread.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <SDL3/SDL.h>

namespace lithona {

// What a file dialog gave back.
struct FileDialogAnswer {
  // The file the user chose; nothing when the dialog was cancelled or could
  // not be shown.
  std::optional<std::string> path;
  // Why no dialog could be shown (SDL found neither the desktop portal nor
  // zenity, say); empty when one was shown.
  std::string error;
};

enum class FileDialogKind { kOpen, kSave };

// Shows the dialog: SDL_ShowOpenFileDialog or SDL_ShowSaveFileDialog with
// one filter for text files, or, in tests, a stand-in that answers at once.
// `callback` gets `userdata` as SDL's dialog callback does.
using ShowFileDialogFunction = void (*)(FileDialogKind kind, SDL_Window* window, const char* defaultLocation,
                                        SDL_DialogFileCallback callback, void* userdata);
// Every dialog of the program is shown through this; tests replace it.
extern ShowFileDialogFunction ShowFileDialog;

// The dialogs a window asked for and not yet answered. SDL may call a
// dialog's callback on another thread, or before the call that showed it
// returns, so the answer is kept under a lock and an event wakes the frame
// loop; Deliver(), called on the UI thread, then hands it to what asked.
// Answers that come after this object is gone are dropped.
class FileDialogs {
 public:
  using Then = std::function<void(const FileDialogAnswer&)>;

  FileDialogs();
  ~FileDialogs();
  FileDialogs(const FileDialogs&) = delete;
  FileDialogs& operator=(const FileDialogs&) = delete;

  // Shows a dialog over `window` (null: none), starting at
  // `defaultLocation` (a folder, or for saving a file name; empty: the
  // system's choice). `then` runs in a later Deliver() with the answer.
  void Ask(FileDialogKind kind, SDL_Window* window, const std::string& defaultLocation, Then then);

  // Runs `then` of every dialog answered since the last call.
  void Deliver();

  // Whether a dialog was asked for and not yet delivered.
  bool Waiting() const;

 private:
  struct Shared;
  std::shared_ptr<Shared> shared_;
};

}  // namespace lithona
