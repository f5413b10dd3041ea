#include <gtest/gtest.h>

#include <imgui_internal.h>
#include <imgui_stdlib.h>

#include <limits>
#include <map>
#include <vector>

#include "capture.h"
#include "ui_harness.h"

namespace lithona::test {
namespace {

// Stands in for the scanner to watch what the loop does with it: counts the
// predictions and frames, and offers a text field to take the keyboard.
struct FakeScanner {
  int32_t scanValue = 0;
  double elapsed = 0.0;
  float scale = 0.0f;
  int predictions = 0;
  int frames = 0;
  int refreshes = 0;
  // What SecondsToNextChange answers: when the picture would change by itself.
  double nextChange = std::numeric_limits<double>::infinity();
  std::string field;
  // The frames drawn when the loop finished the start-up, once per Run.
  std::vector<int> startUpFinishedAfter;

  void PredictType() { ++predictions; }
  void Refresh() { ++refreshes; }
  void FinishStartUp() { startUpFinishedAfter.push_back(frames); }
  double SecondsToNextChange() const { return nextChange; }
  bool RenderInputPad() { return false; }
  void RenderResult() {
    ++frames;
    ImGui::InputText("##field", &field);
  }
};

class EngineLoop : public ::testing::Test {
 protected:
  EngineLoop() {
    ui.loopPass = [this] {
      ui.engine->HandleEvents(app);
      ui.engine->DrawFrame(app);
    };
  }
  void Frame() { ui.Frame(); }
  void PressKey(SDL_Keycode key) { ui.PressKey(key); }

  UiHarness ui;
  FakeScanner app;
};

TEST_F(EngineLoop, KeysEditTheScanValueAndEachRunsAPrediction) {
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
    app.scanValue = c.start;
    app.predictions = 0;
    PressKey(c.key);
    EXPECT_EQ(app.scanValue, c.expected) << "start " << c.start << ", key " << c.key;
    EXPECT_EQ(app.predictions, 1) << "start " << c.start << ", key " << c.key;
  }
}

TEST_F(EngineLoop, TypingADigitSequenceAppendsEachDigit) {
  for (SDL_Keycode key : {SDLK_9, SDLK_1, SDLK_5, SDLK_0})
    PressKey(key);
  EXPECT_EQ(app.scanValue, 9150);
  EXPECT_EQ(app.predictions, 4);
}

TEST_F(EngineLoop, AutoRepeatAppendsOncePerRepeat) {
  ui.KeyDown(SDLK_3);
  for (int i = 0; i < 3; ++i)
    ui.KeyDown(SDLK_3, true);
  Frame();
  ui.KeyUp(SDLK_3);
  Frame();
  EXPECT_EQ(app.scanValue, 3333);
  EXPECT_EQ(app.predictions, 4);
}

TEST_F(EngineLoop, KeysGoToAFocusedFieldOnly) {
  Frame();
  const std::optional<ImRect> field = ui.ItemRect("##field");
  ASSERT_TRUE(field);
  // Clicking the field gives it the keyboard.
  ui.Click(field->GetCenter());
  ASSERT_TRUE(ImGui::GetIO().WantCaptureKeyboard);

  app.scanValue = 12;
  PressKey(SDLK_4);
  ui.TypeText("4");
  EXPECT_EQ(app.field, "4");
  PressKey(SDLK_BACKSPACE);
  EXPECT_EQ(app.field, "");
  EXPECT_EQ(app.scanValue, 12);
  EXPECT_EQ(app.predictions, 0);
}

TEST_F(EngineLoop, QuitRequestEndsRunAfterOneMoreFrame) {
  ui.PushQuit();
  ui.KeyDown(SDLK_5);  // queued behind the quit request: still handled
  ui.engine->Run(app);
  EXPECT_EQ(app.frames, 1);
  EXPECT_EQ(app.scanValue, 5);
  EXPECT_FALSE(ui.engine->running);
}

TEST_F(EngineLoop, CloseButtonEndsRunAfterTheFrameThatClickedIt) {
  Frame();
  ImGuiWindow* window = ImGui::FindWindowByName("Lithona");
  ASSERT_NE(window, nullptr);
  const ImGuiID closeId = window->GetID("#CLOSE");
  Frame();
  // The close button reports its box to the item hooks under its own id.
  std::optional<ImRect> close;
  struct Finder : imgui_hooks::ItemObserver {
    ImGuiID wanted;
    std::optional<ImRect>* found;
    void ItemAdded(ImGuiID id, const ImRect& box) override {
      if (id == wanted) *found = box;
    }
    void ItemLabelled(ImGuiID, const char*) override {}
  } finder;
  finder.wanted = closeId;
  finder.found = &close;
  imgui_hooks::Observe(&finder);
  Frame();
  imgui_hooks::Observe(&ui);
  ASSERT_TRUE(close);

  ui.MoveMouse(close->GetCenter());
  SDL_Event event{};
  event.button.windowID = SDL_GetWindowID(ui.engine->window);
  event.button.button = SDL_BUTTON_LEFT;
  event.button.x = close->GetCenter().x;
  event.button.y = close->GetCenter().y;
  event.type = SDL_EVENT_MOUSE_BUTTON_DOWN;
  event.button.down = true;
  SDL_PushEvent(&event);
  event.type = SDL_EVENT_MOUSE_BUTTON_UP;
  event.button.down = false;
  SDL_PushEvent(&event);
  // Press and release must reach the UI on separate frames.
  const int before = app.frames;
  ui.engine->HandleEvents(app);
  ui.engine->DrawFrame(app);
  EXPECT_TRUE(ui.engine->running);
  ui.engine->Run(app);
  EXPECT_EQ(app.frames, before + 2);
  EXPECT_FALSE(ui.engine->running);
}

TEST_F(EngineLoop, ResizeEventsSetTheWindowSize) {
  SDL_Event event{};
  event.type = SDL_EVENT_WINDOW_RESIZED;
  event.window.windowID = SDL_GetWindowID(ui.engine->window);
  event.window.data1 = 400;
  event.window.data2 = 500;
  SDL_PushEvent(&event);
  Frame();
  EXPECT_EQ(ui.engine->width, 400);
  EXPECT_EQ(ui.engine->height, 500);
}

// Switching back to this window shows what another one saved meanwhile.
TEST_F(EngineLoop, GainingFocusRefreshesTheAppOnce) {
  Frame();  // the window's own focus when it appears
  const int before = app.refreshes;
  SDL_Event event{};
  event.type = SDL_EVENT_WINDOW_FOCUS_GAINED;
  event.window.windowID = SDL_GetWindowID(ui.engine->window);
  SDL_PushEvent(&event);
  Frame();
  Frame();
  EXPECT_EQ(app.refreshes, before + 1);
}

TEST_F(EngineLoop, ElapsedTimeFollowsTheMillisecondClock) {
  const uint64_t before = SDL_GetTicks();
  Frame();
  const double start = app.elapsed;
  SDL_Delay(30);
  Frame();
  const double passed = (SDL_GetTicks() - before) / 1000.0;
  EXPECT_GE(app.elapsed - start, 0.030);
  EXPECT_LE(app.elapsed - start, passed);
}

// Steps the engine's clock by hand: each pause of the loop moves it on at
// once. Events planned for a time are queued when the clock reaches it; a
// quit request is queued at `end`, or after `kMaxFrames` frames in case the
// loop stops pausing, so a loop that never waits fails instead of hanging.
class SteppedClock {
 public:
  static constexpr uint64_t kMaxFrames = 400;

  SteppedClock(Engine& engine, uint64_t endMs) : engine_(engine) {
    At(endMs, Quit());
    engine.ticks = [this] {
      if (engine_.framesDrawn - firstFrame_ >= kMaxFrames) Queue(Quit());
      return now_;
    };
    engine.pause = [this](uint32_t ms) { Advance(ms); };
    firstFrame_ = engine.framesDrawn;
  }
  ~SteppedClock() {
    engine_.ticks = [] { return SDL_GetTicks(); };
    engine_.pause = [](uint32_t ms) { SDL_Delay(ms); };
  }
  void At(uint64_t ms, const SDL_Event& event) { planned_.emplace(start_ + ms, event); }
  uint64_t FramesDrawn() const { return engine_.framesDrawn - firstFrame_; }

 private:
  static SDL_Event Quit() {
    SDL_Event event{};
    event.type = SDL_EVENT_QUIT;
    return event;
  }
  static void Queue(SDL_Event event) { SDL_PushEvent(&event); }
  void Advance(uint32_t ms) {
    now_ += ms;
    while (!planned_.empty() && planned_.begin()->first <= now_) {
      Queue(planned_.begin()->second);
      planned_.erase(planned_.begin());
    }
  }

  Engine& engine_;
  static constexpr uint64_t start_ = 100000;
  uint64_t now_ = start_;
  uint64_t firstFrame_ = 0;
  std::multimap<uint64_t, SDL_Event> planned_;
};

class IdleLoop : public EngineLoop {
 protected:
  SDL_Event Key(SDL_Keycode key) { return ui.KeyEvent(key, true); }
};

TEST_F(IdleLoop, DrawsNothingWhileNothingHappens) {
  SteppedClock clock(*ui.engine, 10000);
  ui.engine->Run(app);
  // A few frames to settle, then wait until the quit request's last frame.
  EXPECT_LE(app.frames, Engine::kSettleFrames + 2);
}

TEST_F(IdleLoop, FinishesTheStartUpOnceTheFirstFrameIsPresented) {
  SteppedClock clock(*ui.engine, 1000);
  clock.At(500, Key(SDLK_5));
  ui.engine->Run(app);
  EXPECT_EQ(app.startUpFinishedAfter, std::vector<int>{1});
}

TEST_F(IdleLoop, AKeyWakesTheLoopAndIsAnswered) {
  SteppedClock clock(*ui.engine, 4000);
  clock.At(1500, Key(SDLK_5));
  ui.engine->Run(app);
  EXPECT_EQ(app.scanValue, 5);
  EXPECT_EQ(app.predictions, 1);
  EXPECT_LE(app.frames, 2 * (Engine::kSettleFrames + 2));
}

// Frames over two seconds of the stepped clock when the picture changes by
// itself every so often: one frame a change, besides the few that settle
// the start.
TEST_F(IdleLoop, DrawsOneFrameForEachChangeOfThePicture) {
  struct Case {
    double every;  // seconds between two changes
    int changes;   // in the two seconds
  };
  for (const Case c : {Case{1.0 / 12, 24}, Case{1.0 / 30, 60}, Case{0.5, 4}}) {
    SCOPED_TRACE(c.every);
    app.nextChange = c.every;
    app.frames = 0;
    SteppedClock clock(*ui.engine, 2000);
    ui.engine->Run(app);
    // Each wait ends a millisecond past the change, so a few fewer fit.
    EXPECT_GE(app.frames, c.changes * 0.95);
    EXPECT_LE(app.frames, c.changes + Engine::kSettleFrames + 2);
  }
}

TEST_F(IdleLoop, AnEditedFieldIsRedrawnWhenItsCaretBlinks) {
  Frame();
  const std::optional<ImRect> field = ui.ItemRect("##field");
  ASSERT_TRUE(field);
  ui.Click(field->GetCenter());
  ASSERT_TRUE(ImGui::GetIO().WantTextInput);
  app.frames = 0;
  SteppedClock clock(*ui.engine, 12000);
  ui.engine->Run(app);
  // The caret shows for 0.8 s and hides for 0.4 s; Dear ImGui's caret clock
  // follows real time, which hardly moves while the stepped clock runs, so
  // each wait is one of the longest (up to 1.1 s after an edit): at least
  // one frame a blink, nowhere near one a display refresh.
  EXPECT_GE(app.frames, 12000 / 1100);
  EXPECT_LE(app.frames, Engine::kSettleFrames + 12000 / 400 + 2);
}

TEST(ScannerLoop, TypingAScanValuePredictsFromItsFourthDigit) {
  UiHarness ui;
  CaptureStderr err;
  for (SDL_Keycode key : {SDLK_9, SDLK_1, SDLK_5, SDLK_0})
    ui.PressKey(key);
  EXPECT_EQ(ui.scanner->scanValue, 9150);
  EXPECT_EQ(err.Text(), "Likely 2x Unknown (error 0.2%)\n");
  EXPECT_EQ(ui.scanner->quantity, 2);
  EXPECT_EQ(ui.scanner->material, "Unknown");
}

// The real scanner: frames over two seconds of the stepped clock. Its rock
// turns 12 times a second and the glow of "Quantanium" steps 24 times; the
// idle panel does not move at all.
TEST(ScannerLoop, DrawsAsOftenAsThePictureChanges) {
  struct Case {
    int32_t scanValue;
    const char* material;
    int changes;  // in the two seconds
  };
  for (const Case c : {Case{9150, "Gold", 24}, Case{9150, "Quantanium", 48}, Case{0, "", 0}}) {
    SCOPED_TRACE(c.material);
    UiHarness ui;
    ui.scanner->scanValue = c.scanValue;
    ui.scanner->quantity = 3;
    ui.scanner->material = c.material;
    SteppedClock clock(*ui.engine, 2000);
    ui.engine->Run(*ui.scanner);
    EXPECT_GE(clock.FramesDrawn(), c.changes * 0.95);
    EXPECT_LE(clock.FramesDrawn(), c.changes + Engine::kSettleFrames + 2);
  }
}

}  // namespace
}  // namespace lithona::test
