// Closing never drops a sample silently, on the headless UI with real SDL
// events: with samples not saved, a close first tries one more save, then
// asks; each answer, a second quit request and Escape do what they say.
// Saves fail while a directory stands where the sample file goes.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "capture.h"
#include "file_dialog.h"
#include "sample_keeper.h"
#include "sample_merge.h"
#include "samples.h"
#include "storage_location.h"
#include "ui_harness.h"

namespace lithona::test {
namespace {

namespace fs = std::filesystem;

// Stand-ins for SDL's save dialog, answering at once: a path, a cancel, or
// no dialog at all.
std::string answerPath;
void AnswerWithPath(FileDialogKind, SDL_Window*, const char*, SDL_DialogFileCallback callback,
                    void* userdata) {
  const char* files[] = {answerPath.c_str(), nullptr};
  callback(userdata, files, 0);
}
void AnswerCancelled(FileDialogKind, SDL_Window*, const char*, SDL_DialogFileCallback callback,
                     void* userdata) {
  const char* files[] = {nullptr};
  callback(userdata, files, 0);
}
void AnswerNoDialog(FileDialogKind, SDL_Window*, const char*, SDL_DialogFileCallback callback,
                    void* userdata) {
  SDL_SetError("File dialog driver unsupported");
  callback(userdata, nullptr, -1);
}
int dialogsAsked = 0;
void CountAndCancel(FileDialogKind kind, SDL_Window* window, const char* location,
                    SDL_DialogFileCallback callback, void* userdata) {
  ++dialogsAsked;
  AnswerCancelled(kind, window, location, callback, userdata);
}

class Closing : public ::testing::Test {
 protected:
  Closing() { ui.Frame(); }
  ~Closing() override { ShowFileDialog = previousDialog_; }

  // Saves fail from now on, or work again.
  void BreakSaves() { fs::create_directories(ui.storage.File(kSampleFileName)); }
  void MendSaves() { fs::remove_all(ui.storage.File(kSampleFileName)); }
  // The sample file cannot be written, or can again.
  void ReadOnly(bool readOnly) {
    fs::permissions(ui.storage.File(kSampleFileName), readOnly ? fs::perms(0444) : fs::perms(0644));
  }
  // Records `scan` as 3 rocks of Gold with Add.
  void Record(int32_t scan) {
    ui.scanner->scanValue = scan;
    ui.scanner->quantity = 3;
    ui.scanner->material = "Gold";
    ui.Frame();
    ASSERT_TRUE(ui.ClickItem("Add"));
    ui.Frame();
  }
  // Two samples recorded that could not be saved.
  void TwoUnsaved() {
    BreakSaves();
    Record(9150);
    Record(9153);
    ASSERT_EQ(ui.scanner->keeper.UnsavedSamples().size(), 2u);
  }
  // A quit request (the window's cross, Alt+F4, the desktop) and its frame.
  void RequestQuit() {
    ui.PushQuit();
    ui.Frame();
  }
  // The frames a question takes to appear or to settle after an answer:
  // Dear ImGui sizes a new popup on a first, hidden frame, and fits one
  // that grew a frame later.
  void ShowQuestion() { ui.Frames(2); }
  bool Shows(const std::string& part) const { return ui.Texts().find(part) != std::string::npos; }
  std::map<uint64_t, Sample> SamplesIn(const fs::path& file) const {
    std::ifstream in(file, std::ios::binary);
    const SampleMap samples = SamplesOfFile(std::string(std::istreambuf_iterator<char>(in), {}));
    return std::map<uint64_t, Sample>(samples.begin(), samples.end());
  }
  std::map<uint64_t, Sample> Unsaved() const {
    const SampleMap samples = ui.scanner->keeper.UnsavedSamples();
    return std::map<uint64_t, Sample>(samples.begin(), samples.end());
  }

  CaptureStderr trace;
  CaptureSdlLog platformLog;
  UiHarness ui;

 private:
  ShowFileDialogFunction previousDialog_ = ShowFileDialog;
};

TEST_F(Closing, NothingUnsavedClosesAtOnce) {
  Record(9150);
  RequestQuit();
  EXPECT_TRUE(ui.Ended());
  EXPECT_FALSE(ui.scanner->closing.IsOpen());
}

TEST_F(Closing, OneMoreSaveThatWorksClosesWithoutAQuestion) {
  TwoUnsaved();
  const std::map<uint64_t, Sample> unsaved = Unsaved();
  MendSaves();
  RequestQuit();
  EXPECT_TRUE(ui.Ended());
  EXPECT_FALSE(ui.scanner->closing.IsOpen());
  EXPECT_EQ(SamplesIn(ui.storage.File(kSampleFileName)), unsaved);
}

TEST_F(Closing, TheQuestionSaysHowManyAndWhyAndTryAgainSaves) {
  TwoUnsaved();
  RequestQuit();
  EXPECT_FALSE(ui.Ended());
  ShowQuestion();
  const std::string question = "2 samples are not saved: " + ui.scanner->keeper.SaveError();
  EXPECT_TRUE(Shows(question)) << ui.Texts();
  for (const char* answer : {"Try again", "Save them to a file...", "Close without them"})
    EXPECT_TRUE(ui.ItemRect(answer)) << answer;
  // Keys go to the question only.
  ui.PressKey(SDLK_7);
  EXPECT_EQ(ui.scanner->scanValue, 0);

  ASSERT_TRUE(ui.ClickItem("Try again"));
  ShowQuestion();
  EXPECT_FALSE(ui.Ended());
  EXPECT_TRUE(Shows("Tried again: still not saved.")) << ui.Texts();

  const std::map<uint64_t, Sample> unsaved = Unsaved();
  MendSaves();
  ASSERT_TRUE(ui.ClickItem("Try again"));
  ui.Frame();
  EXPECT_TRUE(ui.Ended());
  EXPECT_EQ(SamplesIn(ui.storage.File(kSampleFileName)), unsaved);
}

TEST_F(Closing, SaveThemToAFileWritesWhatDroppingImports) {
  TwoUnsaved();
  RequestQuit();
  ShowQuestion();

  // No dialog can be shown, or the user cancels it: the question stays.
  ShowFileDialog = AnswerNoDialog;
  ASSERT_TRUE(ui.ClickItem("Save them to a file..."));
  ShowQuestion();
  EXPECT_FALSE(ui.Ended());
  EXPECT_TRUE(Shows("No file dialog could be shown: File dialog driver unsupported")) << ui.Texts();
  ShowFileDialog = AnswerCancelled;
  ASSERT_TRUE(ui.ClickItem("Save them to a file..."));
  ShowQuestion();
  EXPECT_FALSE(ui.Ended());
  EXPECT_TRUE(ui.scanner->closing.IsOpen());

  // A file that cannot be written (its folder is missing) says why.
  ShowFileDialog = AnswerWithPath;
  answerPath = (ui.storage.Root() / "missing" / "kept.txt").string();
  ASSERT_TRUE(ui.ClickItem("Save them to a file..."));
  ShowQuestion();
  EXPECT_FALSE(ui.Ended());
  EXPECT_TRUE(Shows("Could not write " + answerPath + ": ")) << ui.Texts();

  // Written, the run ends: the answer arrives for a frame, whose quit
  // request the next one takes.
  answerPath = (ui.storage.Root() / "kept.txt").string();
  ASSERT_TRUE(ui.ClickItem("Save them to a file..."));
  ui.Frames(2);
  EXPECT_TRUE(ui.Ended());
  EXPECT_EQ(SamplesIn(answerPath), Unsaved());
}

// Every change a save missed is asked about and named: an undo or a redo
// whose save failed, and a removal, which no file can carry; the question
// says so, and with nothing a file could carry offers no file.
TEST_F(Closing, EveryChangeNotSavedIsAskedAboutAndNamed) {
  SampleKeeper& keeper = ui.scanner->keeper;
  Record(9150);
  Record(9153);
  ShowFileDialog = CountAndCancel;
  struct Case {
    const char* what;
    std::function<void()> saved;    // while saves work
    std::function<void()> unsaved;  // while the sample file is read-only
    std::vector<std::string> shown;
    bool toFile;  // whether "Save them to a file..." asks for a file
  };
  const auto undo = [&] { ui.PressKey(SDLK_Z, SDL_KMOD_LCTRL); };
  const Case cases[] = {
      {"undoing a saved rename",
       [&] { keeper.Rename("Gold", "Au"); },
       undo,
       {"2 samples are not saved: "},
       true},
      {"undoing a saved recording",
       [&] { Record(9156); },
       undo,
       {"1 removal is not saved: ",
        "A file cannot carry a removal: unless a save works, the removed sample stays in data.txt."},
       false},
      {"a removal and a recording",
       [] {},
       [&] {
         keeper.Remove(ui.scanner->database.samples.begin()->first);
         Record(9160);
       },
       {"1 sample and 1 removal are not saved: ",
        "A file cannot carry a removal: \"Save them to a file...\" writes the 1 sample, and the removed "
        "sample stays in data.txt."},
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.saved();
    ASSERT_TRUE(keeper.SaveProblem().empty()) << keeper.SaveProblem();
    ReadOnly(true);
    c.unsaved();
    ASSERT_FALSE(keeper.SaveProblem().empty());
    RequestQuit();
    EXPECT_FALSE(ui.Ended());
    ShowQuestion();
    for (const std::string& part : c.shown)
      EXPECT_TRUE(Shows(part)) << ui.Texts();
    dialogsAsked = 0;
    ASSERT_TRUE(ui.ClickItem("Save them to a file..."));
    ShowQuestion();
    EXPECT_EQ(dialogsAsked, c.toFile ? 1 : 0);

    // Back to the window; saved, nothing is left to ask about.
    ui.PressKey(SDLK_ESCAPE);
    ASSERT_FALSE(ui.scanner->closing.IsOpen());
    ReadOnly(false);
    ASSERT_TRUE(keeper.Save()) << keeper.SaveProblem();
  }
  RequestQuit();
  EXPECT_TRUE(ui.Ended());
}

// A rename the save missed reaches the file "Save them to a file..." writes
// as the renamed samples under their ids, and importing that file renames
// them in the sample file.
TEST_F(Closing, ARenameSavedToAFileIsAppliedByImportingIt) {
  Record(9150);
  Record(9153);
  ReadOnly(true);
  ui.scanner->keeper.Rename("Gold", "Au");
  RequestQuit();
  ShowQuestion();
  ShowFileDialog = AnswerWithPath;
  answerPath = (ui.storage.Root() / "kept.txt").string();
  ASSERT_TRUE(ui.ClickItem("Save them to a file..."));
  ui.Frames(2);
  ASSERT_TRUE(ui.Ended());

  // The next start, with saves working again.
  ReadOnly(false);
  Database store;
  SampleKeeper next(store);
  next.Load();
  ASSERT_EQ(store.profiles.count("Gold"), 1u);
  next.Import(answerPath);
  EXPECT_EQ(next.ImportReport(), "kept.txt: 0 samples added, 2 changed, 0 already here, 0 lines unreadable");
  EXPECT_EQ(store.profiles.count("Gold"), 0u);
  EXPECT_EQ(store.profiles.at("Au").count, 2);
  EXPECT_EQ(SamplesIn(ui.storage.File(kSampleFileName)), SamplesIn(answerPath));
}

TEST_F(Closing, CloseWithoutThemCloses) {
  TwoUnsaved();
  RequestQuit();
  ShowQuestion();
  ASSERT_TRUE(ui.ClickItem("Close without them"));
  ui.Frame();
  EXPECT_TRUE(ui.Ended());
}

// The desktop logging out asks once more: it is not kept waiting.
TEST_F(Closing, ASecondQuitRequestWhileTheQuestionShowsCloses) {
  TwoUnsaved();
  RequestQuit();
  EXPECT_FALSE(ui.Ended());
  RequestQuit();
  EXPECT_TRUE(ui.Ended());
}

// Escape goes back to the window with the samples still in memory; the
// next close asks again.
TEST_F(Closing, EscapeGoesBackToTheWindow) {
  TwoUnsaved();
  RequestQuit();
  ShowQuestion();
  ui.PressKey(SDLK_ESCAPE);
  EXPECT_FALSE(ui.scanner->closing.IsOpen());
  EXPECT_FALSE(ui.Ended());
  ui.PressKey(SDLK_7);
  EXPECT_EQ(ui.scanner->scanValue, 7);
  EXPECT_EQ(Unsaved().size(), 2u);
  RequestQuit();
  EXPECT_FALSE(ui.Ended());
  EXPECT_TRUE(ui.scanner->closing.IsOpen());
}

}  // namespace
}  // namespace lithona::test
