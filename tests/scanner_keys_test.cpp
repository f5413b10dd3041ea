// What keys mean to the scanner, on the headless UI with real SDL events:
// digits of the main row (and of the number pad with Num Lock on) append to
// the scan value, Backspace drops a digit, Escape clears, every key press
// runs the prediction, Enter records a result shown as Add does, a field
// being edited keeps its keys, and gaining the focus takes in another
// window's samples.
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "capture.h"
#include "samples.h"
#include "storage_location.h"
#include "ui_harness.h"

namespace lithona::test {
namespace {

class ScannerKeys : public ::testing::Test {
 protected:
  // The "Likely ..." lines written since the last call: one per prediction
  // that ran from 3000 up (below, a prediction changes nothing).
  std::vector<std::string> Predictions() {
    const std::vector<std::string> lines = Lines(trace.Text());
    trace.Clear();
    return lines;
  }

  CaptureStderr trace;
  CaptureSdlLog platformLog;  // a fresh storage has no sample file yet
  UiHarness ui;
};

TEST_F(ScannerKeys, KeysEditTheScanValueAndEachRunsAPrediction) {
  struct Case {
    int32_t start;
    SDL_Keycode key;
    int32_t expected;
    SDL_Keymod modifiers = SDL_KMOD_NONE;
  };
  const Case cases[] = {
      {915, SDLK_0, 9150},
      {0, SDLK_7, 7},
      {12, SDLK_9, 129},
      {9150, SDLK_BACKSPACE, 915},
      {-17, SDLK_BACKSPACE, -1},
      {5, SDLK_BACKSPACE, 0},
      {9150, SDLK_ESCAPE, 0},
      {0, SDLK_ESCAPE, 0},
      {9150, SDLK_A, 9150},
      // The number pad's digits type while Num Lock is on; off, they are
      // the pad's arrows and Home, End, ..., which change nothing.
      {915, SDLK_KP_0, 9150, SDL_KMOD_NUM},
      {12, SDLK_KP_9, 129, SDL_KMOD_NUM},
      {0, SDLK_KP_1, 1, SDL_KMOD_NUM},
      {5, SDLK_KP_5, 55, SDL_Keymod(SDL_KMOD_NUM | SDL_KMOD_LSHIFT)},
      {9150, SDLK_KP_5, 9150},
      {9150, SDLK_KP_0, 9150},
      {9150, SDLK_KP_PERIOD, 9150, SDL_KMOD_NUM},
      {214748364, SDLK_KP_8, 214748364, SDL_KMOD_NUM},
      {9150, SDLK_SPACE, 9150},
      // A digit that would leave the 32-bit range is refused.
      {214748364, SDLK_7, 2147483647},
      {214748364, SDLK_8, 214748364},
      {std::numeric_limits<int32_t>::max(), SDLK_0, std::numeric_limits<int32_t>::max()},
      {-214748364, SDLK_8, -2147483632},
      {-214748365, SDLK_0, -214748365},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "start " << c.start << ", key " << c.key);
    ui.scanner->scanValue = c.start;
    ui.Frame();
    Predictions();
    ui.PressKey(c.key, c.modifiers);
    EXPECT_EQ(ui.scanner->scanValue, c.expected);
    EXPECT_EQ(Predictions().size(), c.expected >= 3000 ? 1u : 0u);
  }
}

TEST_F(ScannerKeys, TypingAScanValuePredictsFromItsFourthDigit) {
  for (SDL_Keycode key : {SDLK_9, SDLK_1, SDLK_5, SDLK_0})
    ui.PressKey(key);
  EXPECT_EQ(ui.scanner->scanValue, 9150);
  EXPECT_EQ(Predictions(), std::vector<std::string>{"Likely 2x Unknown (error 0.2%)"});
  EXPECT_EQ(ui.scanner->quantity, 2);
  EXPECT_EQ(ui.scanner->material, "Unknown");
}

TEST_F(ScannerKeys, AutoRepeatAppendsOncePerRepeat) {
  ui.KeyDown(SDLK_3);
  for (int i = 0; i < 3; ++i)
    ui.KeyDown(SDLK_3, true);
  ui.Frame();
  ui.KeyUp(SDLK_3);
  ui.Frame();
  EXPECT_EQ(ui.scanner->scanValue, 3333);
  EXPECT_EQ(Predictions(), std::vector<std::string>{"Likely 1x Unknown (error 0.2%)"});
}

TEST_F(ScannerKeys, KeysGoToAFocusedFieldOnly) {
  ui.scanner->scanValue = 9150;
  ui.scanner->PredictType();
  ui.Frame();
  // Clicking the field gives it the keyboard.
  ASSERT_TRUE(ui.ClickItem("##material"));
  ASSERT_TRUE(ImGui::GetIO().WantCaptureKeyboard);
  Predictions();

  ui.PressKey(SDLK_4);
  ui.TypeText("4");
  EXPECT_EQ(ui.scanner->material, "4");
  ui.PressKey(SDLK_KP_4, SDL_KMOD_NUM);
  ui.PressKey(SDLK_BACKSPACE);
  EXPECT_EQ(ui.scanner->material, "");
  EXPECT_EQ(ui.scanner->scanValue, 9150);
  EXPECT_TRUE(Predictions().empty());
}

// Enter in the material field records the entry and lets the field go; the
// next value's digits, typed before the window drew again (a busy machine),
// are the scan value's: none is lost to the field that went.
TEST_F(ScannerKeys, DigitsTypedAtOnceAfterEnterInTheMaterialFieldAreTheNextValue) {
  ui.scanner->database.AddSample({1, 6100, 2, "Gold"});
  for (SDL_Keycode key : {SDLK_3, SDLK_0, SDLK_5, SDLK_0})
    ui.PressKey(key);
  ASSERT_TRUE(ui.ClickItem("##material"));
  ui.KeyDown(SDLK_RETURN);
  ui.Frame();
  ASSERT_EQ(ui.scanner->database.samples.size(), 2u) << "Enter did not record";
  ui.KeyUp(SDLK_RETURN);
  for (SDL_Keycode key : {SDLK_4, SDLK_3, SDLK_2, SDLK_1}) {
    ui.KeyDown(key);
    ui.KeyUp(key);
  }
  ui.Frame();
  EXPECT_EQ(ui.scanner->scanValue, 4321);
}

// With a result showing and no field being edited, Enter and the number
// pad's Enter do what Add does, holds included; below 3001 they do nothing.
TEST_F(ScannerKeys, EnterRecordsTheResultShownAsAddDoes) {
  ui.scanner->database.AddSample({1, 6100, 2, "Gold"});
  for (const SDL_Keycode enter : {SDLK_RETURN, SDLK_KP_ENTER}) {
    SCOPED_TRACE(enter);
    const size_t before = ui.scanner->database.samples.size();
    for (SDL_Keycode key : {SDLK_9, SDLK_1, SDLK_5, SDLK_0})
      ui.PressKey(key);
    ASSERT_EQ(ui.scanner->material, "Gold");
    ui.PressKey(enter);
    EXPECT_EQ(ui.scanner->database.samples.size(), before + 1);
    EXPECT_EQ(ui.scanner->scanValue, 0);

    // Nothing to record below 3001.
    for (SDL_Keycode key : {SDLK_3, SDLK_0, SDLK_0, SDLK_0})
      ui.PressKey(key);
    ui.PressKey(enter);
    EXPECT_EQ(ui.scanner->database.samples.size(), before + 1);
    ui.PressKey(SDLK_ESCAPE);
  }

  // A hold holds, held down or not; pressed again, Enter records, and the
  // entry the user corrected is the one recorded.
  ui.scanner->scanValue = 6104;
  ui.scanner->PredictType();
  ui.scanner->quantity = 1;  // corrected from the proposed 2: 100 % off
  ui.scanner->material = "Gold";
  ui.Frame();
  const size_t before = ui.scanner->database.samples.size();
  ui.KeyDown(SDLK_RETURN);
  ui.KeyDown(SDLK_RETURN, true);
  ui.KeyDown(SDLK_RETURN, true);
  ui.Frame();
  ui.KeyUp(SDLK_RETURN);
  ui.Frame();
  EXPECT_EQ(ui.scanner->database.samples.size(), before);
  EXPECT_NE(ui.Texts().find("press Add again"), std::string::npos) << ui.Texts();
  EXPECT_EQ(ui.scanner->quantity, 1);
  ui.PressKey(SDLK_KP_ENTER);
  EXPECT_EQ(ui.scanner->database.samples.size(), before + 1);
  EXPECT_NE(trace.Text().find(" 6104 1 Gold\n"), std::string::npos) << trace.Text();
}

// The number pad's digits leave a material's view, as the main row's do.
TEST_F(ScannerKeys, NumberPadDigitsTypeInEveryViewTheMainRowsDo) {
  ui.scanner->database.AddSample({1, 6100, 2, "Gold"});
  ui.Frame();
  ASSERT_TRUE(ui.ClickItem("Gold"));
  ui.Frame();
  ASSERT_TRUE(ui.scanner->materialView.IsOpen());
  ui.PressKey(SDLK_KP_3, SDL_KMOD_NUM);
  EXPECT_FALSE(ui.scanner->materialView.IsOpen());
  EXPECT_EQ(ui.scanner->scanValue, 3);
  for (SDL_Keycode key : {SDLK_KP_0, SDLK_KP_5, SDLK_KP_0})
    ui.PressKey(key, SDL_KMOD_NUM);
  EXPECT_EQ(ui.scanner->scanValue, 3050);
  EXPECT_EQ(ui.scanner->material, "Gold");
  EXPECT_EQ(ui.scanner->quantity, 1);
}

// Switching back to this window shows what another one saved meanwhile.
TEST_F(ScannerKeys, GainingFocusTakesInWhatAnotherWindowSaved) {
  ui.Frame();
  const Database::Sample theirs{0x66000001'00000001, 6100, 2, "Gold"};
  ui.storage.Write(kSampleFileName, Record(theirs) + "\n");
  ui.GainFocus();
  ASSERT_EQ(ui.scanner->database.samples.count(theirs.id), 1u);
  EXPECT_EQ(ui.scanner->database.samples.at(theirs.id), theirs);
}

}  // namespace
}  // namespace lithona::test
