// The review of imported samples held back, on the headless UI with real SDL
// events: a file dropped with a far-off line and a name in other letter
// case, the list's line that offers the review, the review's buttons, and
// the whole flow: one taken, one left, and Ctrl+Z bringing them back to
// wait.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "capture.h"
#include "sample_merge.h"
#include "samples.h"
#include "storage_location.h"
#include "ui_harness.h"

namespace lithona::test {
namespace {

namespace fs = std::filesystem;

class HeldImportUi : public ::testing::Test {
 protected:
  HeldImportUi() {
    ui.Frame();
    // Copper learned at 4201 a rock, Gold at 3050.
    ui.AddSamples({{0x66000001'00000001, 8402, 2, "Copper"},
                   {0x66000002'00000002, 4201, 1, "Copper"},
                   {0x66000003'00000003, 3050, 1, "Gold"}});
  }

  void Drop(const fs::path& file) { ui.DropFile(file.string()); }
  void PressCtrlZ() {
    ui.PressKey(SDLK_Z, SDL_KMOD_LCTRL);
    ui.Frame();
  }
  // Hand-written lines, as a friend sends them (no ids): one far off
  // Copper, one "gold" while Gold is known, one learned at once.
  void DropFriendFile() {
    const fs::path friendFile = fs::current_path() / "friend.txt";
    std::ofstream(friendFile) << "0 9000 3 Copper\n0 3050 1 gold\n0 12603 3 Copper\n";
    Drop(friendFile);
  }
  const Database& Store() const { return ui.scanner->database; }
  size_t Held() const { return ui.scanner->keeper.Held().size(); }

  CaptureStderr trace;
  UiHarness ui;
};

// The list's line says how many wait and opens the review, which shows each
// with what holds it back; Back, or a digit typed, leaves it.
TEST_F(HeldImportUi, TheListOffersTheReviewWhichSaysWhatHoldsEachBack) {
  DropFriendFile();
  EXPECT_TRUE(ui.Shows("2 imported samples held for review")) << ui.Texts();
  EXPECT_FALSE(ui.Shows("Take as Gold"));

  ASSERT_TRUE(ui.ClickItem("Review")) << ui.Texts();
  ui.Frame();
  ASSERT_TRUE(ui.scanner->review.IsOpen());
  EXPECT_TRUE(ui.Shows("3x Copper (9000) from friend.txt")) << ui.Texts();
  EXPECT_TRUE(ui.Shows("28.6 % off")) << ui.Texts();
  EXPECT_TRUE(ui.Shows("1x gold (3050) from friend.txt")) << ui.Texts();
  EXPECT_TRUE(ui.Shows("gold: Gold is known")) << ui.Texts();
  EXPECT_TRUE(ui.ItemRect("Leave all"));
  EXPECT_EQ(ui.DrawnTopToBottom({"Take all", "Take as Gold"}),
            (std::vector<std::string>{"Take all", "Take as Gold"}));

  ASSERT_TRUE(ui.ClickItem("Back"));
  ui.Frame();
  EXPECT_FALSE(ui.scanner->review.IsOpen());
  EXPECT_EQ(Held(), 2u);
  ASSERT_TRUE(ui.ClickItem("Review"));
  ui.Frame();
  ui.PressKey(SDLK_7);
  EXPECT_FALSE(ui.scanner->review.IsOpen());
  EXPECT_EQ(ui.scanner->scanValue, 7);
}

// Take all and Leave all settle every held sample as one step each.
TEST_F(HeldImportUi, TakeAllAndLeaveAllAreOneStepEach) {
  DropFriendFile();
  ASSERT_TRUE(ui.ClickItem("Review"));
  ui.Frame();
  ASSERT_TRUE(ui.ClickItem("Take all"));
  ui.Frame();
  EXPECT_EQ(Held(), 0u);
  EXPECT_EQ(Store().profiles.at("Copper").count, 4);
  EXPECT_EQ(Store().profiles.count("gold"), 1u);  // as the file has it
  EXPECT_FALSE(ui.scanner->review.IsOpen());
  EXPECT_TRUE(ui.Shows("Took 2 held samples from friend.txt")) << ui.Texts();

  PressCtrlZ();
  EXPECT_EQ(Held(), 2u);
  EXPECT_EQ(Store().profiles.count("gold"), 0u);
  ASSERT_TRUE(ui.ClickItem("Review"));
  ui.Frame();
  ASSERT_TRUE(ui.ClickItem("Leave all"));
  ui.Frame();
  EXPECT_EQ(Held(), 0u);
  EXPECT_EQ(Store().profiles.at("Copper").count, 3);
  EXPECT_TRUE(ui.Shows("Left 2 held samples from friend.txt")) << ui.Texts();
}

// The whole flow: dropped, reported, reviewed (one taken, one left), and
// undone step by step back to the held state, then the import itself.
TEST_F(HeldImportUi, AFarOffLineAndACaseTwinWaitForReviewTakenAndLeftAndUndone) {
  DropFriendFile();

  EXPECT_TRUE(ui.Shows("friend.txt: 1 sample added, 2 held for review, 0 already here, 0 lines unreadable"))
      << ui.Texts();
  EXPECT_TRUE(ui.Shows("2 imported samples held for review")) << ui.Texts();
  EXPECT_EQ(Store().profiles.at("Copper").Mean(), 4201.0);
  EXPECT_EQ(Store().profiles.count("gold"), 0u);
  EXPECT_EQ(Store().profiles.at("Gold").count, 1);
  const Database imported = Store();

  ASSERT_TRUE(ui.ClickItem("Review")) << ui.Texts();
  ui.Frame();
  ASSERT_TRUE(ui.scanner->review.IsOpen());

  // The twin taken under the known name; the far-off line, the only one
  // left, left.
  ASSERT_TRUE(ui.ClickItem("Take as Gold"));
  ui.Frame();
  EXPECT_EQ(Store().profiles.at("Gold").count, 2);
  EXPECT_EQ(Store().profiles.count("gold"), 0u);
  EXPECT_EQ(Held(), 1u);
  EXPECT_TRUE(ui.Shows("Took 1x Gold (3050) from friend.txt")) << ui.Texts();
  EXPECT_FALSE(ui.Shows("Take as Gold"));
  ASSERT_TRUE(ui.ClickItem("Leave"));
  ui.Frame();
  EXPECT_EQ(Held(), 0u);
  EXPECT_EQ(Store().profiles.at("Copper").Mean(), 4201.0);
  // Nothing left to review: the list again, with what was done last.
  EXPECT_FALSE(ui.scanner->review.IsOpen());
  EXPECT_TRUE(ui.Shows("Left 3x Copper (9000) from friend.txt")) << ui.Texts();
  EXPECT_FALSE(ui.Shows("held for review")) << ui.Texts();

  // Undo brings them back to wait, one step at a time.
  PressCtrlZ();
  EXPECT_EQ(Held(), 1u);
  EXPECT_TRUE(ui.Shows("1 imported sample held for review")) << ui.Texts();
  PressCtrlZ();
  EXPECT_EQ(Held(), 2u);
  EXPECT_TRUE(ui.Shows("2 imported samples held for review")) << ui.Texts();
  EXPECT_EQ(Sorted(Store()), Sorted(imported));
  const SampleMap file = SamplesOfFile(ui.storage.Read(kSampleFileName));
  EXPECT_EQ((std::map<uint64_t, Sample>(file.begin(), file.end())), Sorted(imported));
  // And once more: the import itself, held lines and all.
  PressCtrlZ();
  EXPECT_EQ(Held(), 0u);
  EXPECT_EQ(Store().samples.size(), 3u);
}

}  // namespace
}  // namespace lithona::test
