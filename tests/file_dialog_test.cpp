// The file dialogs' hand-over from SDL's callback, on whatever thread it
// comes, to the UI thread.
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "file_dialog.h"

namespace lithona::test {
namespace {

// Stand-ins for SDL's dialogs: each keeps what it was asked and answers as
// the case says.
struct Asked {
  FileDialogKind kind;
  std::string defaultLocation;
  SDL_DialogFileCallback callback;
  void* userdata;
};
std::vector<Asked> asked;

void KeepAsked(FileDialogKind kind, SDL_Window*, const char* defaultLocation, SDL_DialogFileCallback callback,
               void* userdata) {
  asked.push_back({kind, defaultLocation ? defaultLocation : "", callback, userdata});
}

void Answer(const Asked& dialog, const char* path) {
  const char* files[] = {path, nullptr};
  dialog.callback(dialog.userdata, files, 0);
}

class FileDialogTest : public ::testing::Test {
 protected:
  FileDialogTest() {
    asked.clear();
    ShowFileDialog = KeepAsked;
  }
  ~FileDialogTest() override { ShowFileDialog = previous_; }

 private:
  ShowFileDialogFunction previous_ = ShowFileDialog;
};

TEST_F(FileDialogTest, AnAnswerReachesWhatAskedOnlyWhenDelivered) {
  FileDialogs dialogs;
  std::vector<FileDialogAnswer> got;
  dialogs.Ask(FileDialogKind::kSave, nullptr, "lithona-samples.txt",
              [&](const FileDialogAnswer& answer) { got.push_back(answer); });
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0].kind, FileDialogKind::kSave);
  EXPECT_EQ(asked[0].defaultLocation, "lithona-samples.txt");
  EXPECT_TRUE(dialogs.Waiting());

  // SDL's callback, here on another thread, as a desktop portal calls it.
  std::thread([] { Answer(asked[0], "/home/me/friend.txt"); }).join();
  EXPECT_TRUE(got.empty());
  dialogs.Deliver();
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].path, "/home/me/friend.txt");
  EXPECT_EQ(got[0].error, "");
  EXPECT_FALSE(dialogs.Waiting());
  dialogs.Deliver();
  EXPECT_EQ(got.size(), 1u);
}

TEST_F(FileDialogTest, CancelledAndFailedDialogsAnswerWithoutAPath) {
  FileDialogs dialogs;
  std::vector<FileDialogAnswer> got;
  const auto keep = [&](const FileDialogAnswer& answer) { got.push_back(answer); };
  dialogs.Ask(FileDialogKind::kOpen, nullptr, "", keep);
  dialogs.Ask(FileDialogKind::kOpen, nullptr, "", keep);
  ASSERT_EQ(asked.size(), 2u);
  EXPECT_EQ(asked[0].defaultLocation, "");
  const char* none[] = {nullptr};
  asked[0].callback(asked[0].userdata, none, -1);  // cancelled
  SDL_SetError("No dialog backend available");
  asked[1].callback(asked[1].userdata, nullptr, -1);  // could not be shown
  dialogs.Deliver();
  ASSERT_EQ(got.size(), 2u);
  EXPECT_FALSE(got[0].path);
  EXPECT_EQ(got[0].error, "");
  EXPECT_FALSE(got[1].path);
  EXPECT_EQ(got[1].error, "No dialog backend available");
}

TEST_F(FileDialogTest, AnswersDeliverWhatAskedForEach) {
  FileDialogs dialogs;
  std::string first;
  std::string second;
  dialogs.Ask(FileDialogKind::kOpen, nullptr, "", [&](const FileDialogAnswer& a) { first = *a.path; });
  dialogs.Ask(FileDialogKind::kSave, nullptr, "", [&](const FileDialogAnswer& a) { second = *a.path; });
  Answer(asked[1], "b.txt");
  dialogs.Deliver();
  EXPECT_EQ(first, "");
  EXPECT_EQ(second, "b.txt");
  EXPECT_TRUE(dialogs.Waiting());
  Answer(asked[0], "a.txt");
  dialogs.Deliver();
  EXPECT_EQ(first, "a.txt");
}

// The user closes the window while a dialog is open: its late answer must
// not reach the freed window.
TEST_F(FileDialogTest, AnAnswerAfterTheWindowIsGoneIsDropped) {
  bool ran = false;
  {
    FileDialogs dialogs;
    dialogs.Ask(FileDialogKind::kOpen, nullptr, "", [&](const FileDialogAnswer&) { ran = true; });
  }
  Answer(asked[0], "late.txt");
  EXPECT_FALSE(ran);
}

}  // namespace
}  // namespace lithona::test
