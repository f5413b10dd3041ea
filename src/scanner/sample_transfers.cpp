// Imports and exports through file dialogs, and the data folder.
#include "sample_transfers.h"

#include <cstdio>
#include <utility>

#include "export_samples.h"
#include "user_storage.h"

namespace lithona {

namespace {

// Opens a parenthesis that both endings below close; the dialog's own error text goes in between.
constexpr const char* kNoDialog = "No file dialog on this desktop (";
// What a desktop without SDL's file dialogs still offers.
constexpr const char* kImportWithoutDialog =
    "): drop a sample file onto the window instead, or install zenity.";
constexpr const char* kExportWithoutDialog =
    "): \"lithona --export FILE\" writes the samples from a terminal, or install zenity.";

}  // namespace

OpenUrlFunction OpenUrl = SDL_OpenURL;

std::string FileUrl(const std::string& path) {
  // A path with a drive ("C:\Users\...") is a Windows one: its URL is
  // "file:///C:/Users/...", separators as slashes, the drive's colon kept.
  const bool drive = path.size() >= 2 && path[1] == ':' &&
                     ((path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z'));
  std::string url = drive ? "file:///" : "file://";
  for (size_t i = 0; i < path.size(); ++i) {
    const char c = drive && path[i] == '\\' ? '/' : path[i];
    // Unsigned, because a negative char would be widened to an int with more than two hex digits;
    // the UTF-8 bytes of "é" come out as "%C3%A9".
    const unsigned char byte = static_cast<unsigned char>(c);
    if ((byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') || (byte >= '0' && byte <= '9') ||
        c == '/' || c == '-' || c == '.' || c == '_' || c == '~' || (drive && i == 1)) {
      url += c;
    } else {
      char escaped[4];
      std::snprintf(escaped, sizeof escaped, "%%%02X", byte);
      url += escaped;
    }
  }
  return url;
}

std::string ExportFileName(const std::string& material) {
  if (material.empty()) return "lithona-samples.txt";
  std::string name = "lithona-";
  // The cast keeps bytes from 0x80 up, and so names in UTF-8: as negative chars they would count
  // as below 0x20 and turn into "-".
  for (const char c : material)
    name += (c == '/' || static_cast<unsigned char>(c) < 0x20 || c == 0x7f) ? '-' : c;
  return name + ".txt";
}

SampleTransfers::SampleTransfers(SampleKeeper& keeper, const Database& database)
    : keeper_(keeper), database_(database) {}

void SampleTransfers::Import(const std::vector<std::string>& paths, ImportSource source) {
  std::string reports;
  for (const std::string& path : paths) {
    keeper_.Import(path, source);
    if (source == ImportSource::kCommandLine) SDL_Log("%s", keeper_.ImportReport().c_str());
    reports += (reports.empty() ? "" : "\n") + keeper_.ImportReport();
  }
  // Said once after the last file, so the report carries the revision the whole batch left behind;
  // an empty list leaves the earlier report standing.
  if (!paths.empty()) Say(std::move(reports));
}

void SampleTransfers::AskImport(SDL_Window* window) {
  // The answer arrives later, through Deliver(). One with neither a path nor an error changes
  // nothing, so the previous report stays.
  dialogs_.Ask(FileDialogKind::kOpen, window, "", [this](const FileDialogAnswer& answer) {
    if (answer.path) {
      Import({*answer.path}, ImportSource::kChosen);
    } else if (!answer.error.empty()) {
      Say(kNoDialog + answer.error + kImportWithoutDialog);
    }
  });
}

void SampleTransfers::AskExport(SDL_Window* window, const std::string& material) {
  std::string offered = ExportFileName(material);
  // Without a home folder the bare file name is offered.
  if (const char* home = SDL_GetUserFolder(SDL_FOLDER_HOME)) offered = home + offered;  // ends in "/"
  // The material is captured by value, since the caller's string may be gone by the time the user
  // answers.
  dialogs_.Ask(FileDialogKind::kSave, window, offered, [this, material](const FileDialogAnswer& answer) {
    if (answer.path) {
      Say(ExportSamples(database_, *answer.path, material));
    } else if (!answer.error.empty()) {
      Say(kNoDialog + answer.error + kExportWithoutDialog);
    }
  });
}

void SampleTransfers::OpenDataFolder() {
  const std::string folder = UserStoragePath("");
  if (folder.empty()) {
    Say(std::string("The data folder could not be found (") + SDL_GetError() + ").");
  } else if (!OpenUrl(FileUrl(folder).c_str())) {
    // SDL's reason names the call that failed ("posix_spawn() failed:
    // Unknown error 512" when xdg-open finds no file manager), which tells
    // the user nothing: it goes to the log, the window says what to do.
    SDL_Log("Unable to open %s: %s", FileUrl(folder).c_str(), SDL_GetError());
    Say("No file manager could open the data folder. Open it yourself, or copy its path:", folder);
  } else {
    Say("Opened the data folder:", folder);
  }
}

// A report is hidden by comparison, not cleared: one made at revision 7 stops showing as soon as
// the store's revision is another.
std::string SampleTransfers::Report() const {
  return database_.revision == reportRevision_ ? report_ : std::string();
}

std::string SampleTransfers::ReportPath() const {
  return database_.revision == reportRevision_ ? reportPath_ : std::string();
}

// Call this after the work it reports on, as it stamps the store's current revision: a change made
// afterwards would hide the message. Leaving out the path clears the one from an earlier report.
void SampleTransfers::Say(std::string report, std::string path) {
  report_ = std::move(report);
  reportPath_ = std::move(path);
  reportRevision_ = database_.revision;
}

}  // namespace lithona
