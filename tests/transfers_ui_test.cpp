// Samples in and out of the window, on the headless UI with real SDL events:
// Import... and Export... through file dialogs (a stand-in answers in place
// of SDL's), what the window says when no dialog can be shown, the data
// folder, and the files named on the command line.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "capture.h"
#include "command_line.h"
#include "sample_merge.h"
#include "sample_transfers.h"
#include "storage_location.h"
#include "ui_harness.h"
#include "utf8_path.h"

namespace lithona::test {
namespace {

namespace fs = std::filesystem;

// What the stand-in for SDL's dialogs was asked, and how it answers: with
// `path`, as cancelled (no path, no error) or as unable to show a dialog
// (`error`).
struct DialogStandIn {
  std::vector<FileDialogKind> kinds;
  std::vector<std::string> offered;
  std::optional<std::string> path;
  std::string error;
};
DialogStandIn dialog;

void AnswerAtOnce(FileDialogKind kind, SDL_Window*, const char* defaultLocation,
                  SDL_DialogFileCallback callback, void* userdata) {
  dialog.kinds.push_back(kind);
  dialog.offered.push_back(defaultLocation ? defaultLocation : "");
  if (!dialog.error.empty()) {
    SDL_SetError("%s", dialog.error.c_str());
    callback(userdata, nullptr, -1);
    return;
  }
  const char* files[] = {dialog.path ? dialog.path->c_str() : nullptr, nullptr};
  callback(userdata, files, -1);
}

std::vector<std::string> urlsOpened;
bool openUrlWorks = true;
bool KeepUrl(const char* url) {
  urlsOpened.push_back(url);
  if (!openUrlWorks) SDL_SetError("no program handles it");
  return openUrlWorks;
}

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

class Transfers : public ::testing::Test {
 protected:
  Transfers() {
    dialog = {};
    urlsOpened.clear();
    openUrlWorks = true;
    ShowFileDialog = AnswerAtOnce;
    OpenUrl = KeepUrl;
    ui.Frame();
  }
  ~Transfers() override {
    ShowFileDialog = previousDialog_;
    OpenUrl = previousOpenUrl_;
  }
  // Clicks the button and lets the dialog's answer be delivered.
  void Press(const std::string& button) {
    ASSERT_TRUE(ui.ClickItem(button)) << button;
    ui.Frames(2);
  }
  fs::path Scratch(const std::string& name) const { return ui.storage.Root() / name; }

  CaptureStderr trace;
  CaptureSdlLog log;
  UiHarness ui;

 private:
  ShowFileDialogFunction previousDialog_ = ShowFileDialog;
  OpenUrlFunction previousOpenUrl_ = OpenUrl;
};

const Database::Sample kGold{0x6600000100000001, 6100, 2, "Gold"};
const Database::Sample kIron{0x6600000200000002, 4000, 1, "Iron"};
const Database::Sample kGold2{0x6600000300000003, 9183, 3, "Gold"};

TEST_F(Transfers, ImportOpensTheFileDialogAndImportsAsADropDoesWithItsReportAndUndo) {
  ui.AddSamples({kGold});
  const fs::path friendFile = Scratch("friend.txt");
  std::ofstream(friendFile) << "6600000100000001 1 1 Changed\n77000001aa 12000 4 Iron\nnot a record\n";
  dialog.path = friendFile.string();
  Press("Import...");
  ASSERT_EQ(dialog.kinds, std::vector<FileDialogKind>{FileDialogKind::kOpen});
  EXPECT_TRUE(ui.Shows("friend.txt: 1 sample added, 1 changed, 0 already here, 1 line unreadable"))
      << ui.Texts();
  EXPECT_TRUE(ui.Shows("Imported 2 samples from friend.txt")) << ui.Texts();
  EXPECT_EQ(ui.scanner->database.samples.size(), 2u);
  EXPECT_EQ(ui.scanner->database.samples.at(kGold.id), (Database::Sample{kGold.id, 1, 1, "Changed"}));
  EXPECT_NE(ui.storage.Read(kSampleFileName).find("77000001aa 12000 4 Iron"), std::string::npos);
  ASSERT_TRUE(ui.ClickItem("Undo"));
  ui.Frame();
  EXPECT_EQ(ui.scanner->database.samples.size(), 1u);
  EXPECT_EQ(ui.scanner->database.samples.at(kGold.id), kGold);
  EXPECT_FALSE(ui.Shows("friend.txt:")) << "the report goes with the change it told of";
}

TEST_F(Transfers, ACancelledDialogDoesNothingAndAMissingOneIsExplained) {
  ui.AddSamples({kGold});
  Press("Import...");
  EXPECT_EQ(dialog.kinds.size(), 1u);
  EXPECT_FALSE(ui.Shows("No file dialog"));
  EXPECT_EQ(ui.scanner->database.samples.size(), 1u);

  dialog.error = "File dialog driver unsupported";
  Press("Import...");
  EXPECT_TRUE(
      ui.Shows("No file dialog on this desktop (File dialog driver unsupported): drop a sample file onto "
               "the window instead, or install zenity."))
      << ui.Texts();
  Press("Export...");
  EXPECT_TRUE(
      ui.Shows("No file dialog on this desktop (File dialog driver unsupported): \"lithona --export "
               "FILE\" writes the samples from a terminal, or install zenity."))
      << ui.Texts();
}

// The desktop portal's answer comes over D-Bus, which SDL reads only while
// the loop pumps events: while a dialog waits, the loop must not sleep until
// the next input (it looks every Engine::kLookMs), or the file chosen is
// imported only once the pointer moves.
SDL_DialogFileCallback keptCallback = nullptr;
void* keptUserdata = nullptr;
void KeepOpen(FileDialogKind, SDL_Window*, const char*, SDL_DialogFileCallback callback, void* userdata) {
  keptCallback = callback;
  keptUserdata = userdata;
}

TEST_F(Transfers, WhileADialogWaitsForItsAnswerTheLoopKeepsLooking) {
  ui.AddSamples({kGold});
  ShowFileDialog = KeepOpen;
  ASSERT_FALSE(ui.scanner->AwaitsPumpedAnswer());
  for (const char* button : {"Import...", "Export..."}) {
    SCOPED_TRACE(button);
    Press(button);
    ASSERT_NE(keptCallback, nullptr);
    EXPECT_TRUE(ui.scanner->AwaitsPumpedAnswer());
    const char* cancelled[] = {nullptr};
    keptCallback(keptUserdata, cancelled, -1);
    keptCallback = nullptr;
    ui.Frames(2);
    EXPECT_FALSE(ui.scanner->AwaitsPumpedAnswer()) << "no dialog waits: the loop sleeps until the next input";
  }
}

TEST_F(Transfers, ExportWritesEverySampleOldestFirstToTheFileChosen) {
  ui.AddSamples({kGold2, kIron, kGold});
  const fs::path out = Scratch("for a friend.txt");
  dialog.path = out.string();
  Press("Export...");
  ASSERT_EQ(dialog.kinds, std::vector<FileDialogKind>{FileDialogKind::kSave});
  EXPECT_EQ(fs::path(dialog.offered[0]).filename(), "lithona-samples.txt");
  EXPECT_EQ(fs::path(dialog.offered[0]).parent_path(),
            fs::path(SDL_GetUserFolder(SDL_FOLDER_HOME)).parent_path());
  EXPECT_EQ(ReadFile(out),
            "6600000100000001 6100 2 Gold\n6600000200000002 4000 1 Iron\n6600000300000003 9183 3 Gold\n");
  EXPECT_TRUE(ui.Shows("3 samples exported to for a friend.txt")) << ui.Texts();

  // What a friend's window reads of it is the store.
  EXPECT_EQ(SamplesOfFile(ReadFile(out)), ui.scanner->database.samples);
}

TEST_F(Transfers, AFileThatCannotBeWrittenIsSaidAndNothingIsLeftBehind) {
  ui.AddSamples({kGold});
  const fs::path out = Scratch("no such folder") / "out.txt";
  dialog.path = out.string();
  Press("Export...");
  EXPECT_TRUE(ui.Shows("out.txt: not written (")) << ui.Texts();
  EXPECT_FALSE(fs::exists(out.parent_path()));
}

// Window B's sample in the file is not written over by this window's older
// samples: an export onto the sample file is refused.
TEST_F(Transfers, ExportOntoTheSampleFileIsRefusedAndTheFileKept) {
  ui.AddSamples({kGold});
  const std::string stored = ui.storage.Read(kSampleFileName) + "6600000200000002 4000 1 Iron\n";
  ui.storage.Write(kSampleFileName, stored);
  dialog.path = ui.storage.File(kSampleFileName).string();
  Press("Export...");
  EXPECT_TRUE(ui.Shows("data.txt: not written (it is Lithona's own sample file; pick another name)"))
      << ui.Texts();
  EXPECT_EQ(ui.storage.Read(kSampleFileName), stored);
}

TEST_F(Transfers, ExportWaitsForASample) {
  Press("Export...");
  EXPECT_TRUE(dialog.kinds.empty());
}

// The folder's path shows whole on a line of its own, in a field that can
// be selected and copied; a failure says in plain words what to do, and
// SDL's reason goes to the log.
TEST_F(Transfers, TheDataFolderOpensWithTheDesktopsFileManager) {
  Press("Data folder");
  const std::string folder = Utf8(ui.storage.Dir() / "");  // ends in the system's separator
  ASSERT_EQ(urlsOpened.size(), 1u);
  EXPECT_EQ(urlsOpened[0], FileUrl(folder));
  EXPECT_TRUE(ui.Shows("Opened the data folder:")) << ui.Texts();
  EXPECT_TRUE(ui.Shows(folder)) << ui.Texts();
  openUrlWorks = false;
  Press("Data folder");
  EXPECT_TRUE(ui.Shows("No file manager could open the data folder. Open it yourself, or copy its path:"))
      << ui.Texts();
  EXPECT_FALSE(ui.Shows("no program handles it")) << ui.Texts();
  EXPECT_TRUE(log.Contains("Unable to open " + FileUrl(folder) + ": no program handles it"));

  // The path is the text of a read-only field as wide as the window: Ctrl+A
  // and Ctrl+C take it whole, and no edit changes it.
  const std::optional<ImRect> path = ui.ItemRect("##reportPath");
  ASSERT_TRUE(path);
  EXPECT_LT(path->GetHeight(), 2 * ImGui::GetTextLineHeight());
  ASSERT_TRUE(ui.ClickItem("##reportPath"));
  ui.PressKey(SDLK_A, SDL_KMOD_CTRL);
  ui.PressKey(SDLK_C, SDL_KMOD_CTRL);
  ui.KeyUp(SDLK_LCTRL);
  ui.TypeText("x");
  EXPECT_EQ(ImGui::GetClipboardText(), folder);
  EXPECT_TRUE(ui.Shows(folder)) << ui.Texts();
  EXPECT_EQ(ui.scanner->transfers.ReportPath(), folder);
}

TEST(FileNames, UrlsAndOfferedNamesHoldNoCharacterThatWouldBreakThem) {
  EXPECT_EQ(FileUrl("/home/me/.local/share/lithona/database/"),
            "file:///home/me/.local/share/lithona/database/");
  EXPECT_EQ(FileUrl("/tmp/a b%#?\xc3\xa9"), "file:///tmp/a%20b%25%23%3F%C3%A9");
  EXPECT_EQ(FileUrl("C:\\Users\\J\xc3\xb6 K\\AppData\\Roaming\\lithona\\database\\"),
            "file:///C:/Users/J%C3%B6%20K/AppData/Roaming/lithona/database/");
  EXPECT_EQ(ExportFileName(""), "lithona-samples.txt");
  EXPECT_EQ(ExportFileName("Gold"), "lithona-Gold.txt");
  EXPECT_EQ(ExportFileName("AC/DC\tore"), "lithona-AC-DC-ore.txt");
}

//-----------------------------------------------------------------------------
// The command line
//-----------------------------------------------------------------------------

TEST(CommandLineArguments, FilesToImportAnExportOrWhyNot) {
  struct Case {
    std::vector<const char*> arguments;
    std::vector<std::string> imports;
    std::optional<std::string> exportTo;
    const char* problem;  // the start of it
  };
  const Case cases[] = {
      {{}, {}, std::nullopt, ""},
      {{"friend.txt", "b.txt"}, {"friend.txt", "b.txt"}, std::nullopt, ""},
      {{"--export", "out.txt"}, {}, "out.txt", ""},
      {{"--", "--export", "-"}, {"--export", "-"}, std::nullopt, ""},
      {{"--export"}, {}, std::nullopt, "--export needs a file name (usage: "},
      {{"--export", "a", "--export", "b"}, {}, "a", "--export is given twice"},
      {{"--export", "a", "friend.txt"}, {"friend.txt"}, "a", "--export takes no files to import"},
      {{"-x"}, {}, std::nullopt, "unknown option -x (usage: lithona [FILE...]"},
  };
  for (const Case& c : cases) {
    std::vector<const char*> argv = {"lithona"};
    argv.insert(argv.end(), c.arguments.begin(), c.arguments.end());
    SCOPED_TRACE(testing::PrintToString(c.arguments));
    const CommandLine read = ReadCommandLine(static_cast<int>(argv.size()), argv.data());
    EXPECT_EQ(read.problem.substr(0, std::string(c.problem).size()), c.problem) << read.problem;
    EXPECT_EQ(read.problem.empty(), std::string(c.problem).empty());
    if (!read.problem.empty()) continue;
    EXPECT_EQ(read.imports, c.imports);
    EXPECT_EQ(read.exportTo, c.exportTo);
  }
}

TEST_F(Transfers, FilesNamedAtStartAreImportedEachReportedInTheWindowAndTheLog) {
  ui.AddSamples({kGold});
  const fs::path friendFile = Scratch("friend.txt");
  std::ofstream(friendFile) << "77000001aa 12000 4 Iron\n77000002bb 3100 1 Gold\n";
  ui.scanner->ImportAtStart({friendFile.string(), Scratch("missing.txt").string()});
  ui.Frame();
  EXPECT_TRUE(ui.Shows("friend.txt: 2 samples added, 0 already here, 0 lines unreadable")) << ui.Texts();
  EXPECT_TRUE(ui.Shows("missing.txt, named on the command line, could not be read (")) << ui.Texts();
  EXPECT_TRUE(log.Contains("friend.txt: 2 samples added")) << testing::PrintToString(log.Lines());
  EXPECT_TRUE(
      log.Contains("Unable to read file " + Scratch("missing.txt").string() + " named on the command line: "))
      << testing::PrintToString(log.Lines());
  EXPECT_TRUE(log.Contains("missing.txt, named on the command line, could not be read"))
      << testing::PrintToString(log.Lines());
  EXPECT_FALSE(log.Contains("dropped")) << testing::PrintToString(log.Lines());
  EXPECT_EQ(ui.scanner->database.samples.size(), 3u);
  EXPECT_NE(ui.storage.Read(kSampleFileName).find("77000002bb 3100 1 Gold"), std::string::npos);
}

}  // namespace
}  // namespace lithona::test
