// Samples coming in and going out other than by recording: sample files
// imported from a file dialog, the command line or a drop; samples exported
// through a file dialog; the data folder opened for backups and hand edits.
#pragma once

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include <SDL3/SDL.h>

#include "database.h"
#include "file_dialog.h"
#include "sample_keeper.h"

namespace lithona {

// Opens `url` with the desktop's handler: SDL_OpenURL, or, in tests, a
// stand-in. False with the SDL error set when it could not be handed over.
using OpenUrlFunction = bool (*)(const char* url);
extern OpenUrlFunction OpenUrl;

// The "file://" URL of the local `path`, its bytes other than letters,
// digits, "/" and "-._~" escaped as "%XX"; a Windows path ("C:\...") with
// slashes for its separators ("file:///C:/...").
std::string FileUrl(const std::string& path);

// A name for a file of `material`'s samples: "lithona-Gold.txt", with
// characters no file name should hold ("/", control characters) as "-";
// "lithona-samples.txt" for every sample (`material` empty).
std::string ExportFileName(const std::string& material);

// The window's imports and exports. Each leaves one report for the user,
// Report(), shown until the store changes otherwise or the next report.
class SampleTransfers {
 public:
  // Keeps `keeper` and `database` (the keeper's store), which must outlive
  // this object.
  SampleTransfers(SampleKeeper& keeper, const Database& database);

  // Imports each sample file in turn through the keeper (SampleKeeper::Import,
  // one undo step a file), each named as coming from `source`; the report
  // lists what each brought, in order. Files named on the command line have
  // each file's report logged too.
  void Import(const std::vector<std::string>& paths, ImportSource source);

  // Shows the open-file dialog over `window`; the file chosen is imported
  // once Deliver() hands the answer over. Where no dialog can be shown the
  // report says so, with SDL's reason.
  void AskImport(SDL_Window* window);
  // Shows the save-file dialog over `window`, offering ExportFileName of
  // `material` in the home folder; the samples of `material` (every sample
  // when empty) as the store holds them then are written to the file chosen
  // (ExportSamples), and the report says how many, or why not.
  void AskExport(SDL_Window* window, const std::string& material);
  // Opens the folder of the sample file (and the settings file) in the
  // desktop's file manager; the report says whether it could, and
  // ReportPath() holds the folder's path, for the user to copy.
  void OpenDataFolder();

  // Hands the answers of file dialogs to what asked for them; call once a
  // frame on the UI thread. A dialog's answer also pushes an event, which
  // wakes the frame loop.
  void Deliver() { dialogs_.Deliver(); }
  // Whether a dialog it showed is not answered yet.
  bool Waiting() const { return dialogs_.Waiting(); }

  // The report of the last import, export or folder opened while the store
  // is as that left it; empty otherwise, or once closed.
  std::string Report() const;
  // The user closed the report's message.
  void CloseReport() {
    report_.clear();
    reportPath_.clear();
  }
  // The path that goes with Report(), shown on its own where it can be
  // selected and copied; empty when the report names none.
  std::string ReportPath() const;

 private:
  void Say(std::string report, std::string path = {});

  SampleKeeper& keeper_;
  const Database& database_;
  FileDialogs dialogs_;
  std::string report_;
  std::string reportPath_;
  // The store's revision when report_ was made.
  uint64_t reportRevision_ = std::numeric_limits<uint64_t>::max();
};

}  // namespace lithona
