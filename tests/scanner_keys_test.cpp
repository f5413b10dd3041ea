// What keys mean to the scanner, on the headless UI with real SDL events:
// digits of the main row append to the scan value, Backspace drops a digit,
// Escape clears, every key press runs the prediction, a field being edited
// keeps its keys, and gaining the focus takes in another window's samples.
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
      {9150, SDLK_KP_5, 9150},  // the keypad's digits are other keys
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
    ui.PressKey(c.key);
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
  ui.PressKey(SDLK_BACKSPACE);
  EXPECT_EQ(ui.scanner->material, "");
  EXPECT_EQ(ui.scanner->scanValue, 9150);
  EXPECT_TRUE(Predictions().empty());
}

// Switching back to this window shows what another one saved meanwhile.
TEST_F(ScannerKeys, GainingFocusTakesInWhatAnotherWindowSaved) {
  ui.Frame();
  const Database::Sample theirs{0x66000001'00000001, 6100, 2, "Gold"};
  ui.storage.Write(kSampleFileName, Record(theirs) + "\n");
  SDL_Event event{};
  event.type = SDL_EVENT_WINDOW_FOCUS_GAINED;
  event.window.windowID = SDL_GetWindowID(ui.engine->window);
  SDL_PushEvent(&event);
  ui.Frame();
  ASSERT_EQ(ui.scanner->database.samples.count(theirs.id), 1u);
  EXPECT_EQ(ui.scanner->database.samples.at(theirs.id), theirs);
}

}  // namespace
}  // namespace lithona::test
