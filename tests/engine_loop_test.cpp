#include <gtest/gtest.h>

#include <imgui_internal.h>
#include <imgui_stdlib.h>

#include <algorithm>
#include <limits>
#include <map>
#include <vector>

#include "application.h"
#include "ui_harness.h"

namespace lithona::test {
namespace {

// Stands in for the scanner to watch what the loop does with it: keeps the
// events it is handed and counts its frames, and offers a text field to take
// the keyboard.
struct FakeScanner {
  double elapsed = 0.0;
  float scale = 0.0f;
  int frames = 0;
  // The type of every event handed over, in order.
  std::vector<Uint32> events;
  // The keys pressed, and for each whether Dear ImGui's backend had queued
  // it before the app saw it.
  std::vector<SDL_Keycode> keys;
  std::vector<bool> keysSeenByTheUi;
  // For each key pressed, whether Dear ImGui said it wanted the keyboard
  // (WantCaptureKeyboard): where the app leaves the key.
  std::vector<bool> keysForTheUi;
  // What SecondsToNextChange answers: when the picture would change by itself.
  double nextChange = std::numeric_limits<double>::infinity();
  // What AwaitsPumpedAnswer answers.
  bool awaiting = false;
  std::string field;
  // The frames drawn when the loop finished the start-up, once per Run.
  std::vector<int> startUpFinishedAfter;
  // How often the loop asked whether it may end, and how many of the first
  // requests to refuse; the frames drawn when asked.
  int refusals = 0;
  std::vector<int> quitAskedAfter;

  void HandleEvent(const SDL_Event& event) {
    events.push_back(event.type);
    if (event.type != SDL_EVENT_KEY_DOWN) return;
    keys.push_back(event.key.key);
    keysSeenByTheUi.push_back(ImGui::GetCurrentContext()->InputEventsQueue.Size > 0);
    keysForTheUi.push_back(ImGui::GetIO().WantCaptureKeyboard);
  }
  void RenderContents() {
    ++frames;
    ImGui::InputText("##field", &field);
  }
  float RenderTitleBar(float right) { return right; }
  double SecondsToNextChange() const { return nextChange; }
  bool AwaitsPumpedAnswer() const { return awaiting; }
  void FinishStartUp() { startUpFinishedAfter.push_back(frames); }
  bool MayQuit() {
    quitAskedAfter.push_back(frames);
    return static_cast<int>(quitAskedAfter.size()) > refusals;
  }
  int Count(Uint32 type) const { return static_cast<int>(std::count(events.begin(), events.end(), type)); }
};
static_assert(Application<FakeScanner>);

class EngineLoop : public ::testing::Test {
 protected:
  EngineLoop() { ui.Drive(app); }
  void Frame() { ui.Frame(); }
  // Clicks the app's text field, which gives it the keyboard.
  void ClickTheField() {
    Frame();
    const std::optional<ImRect> field = ui.ItemRect("##field");
    ASSERT_TRUE(field);
    ui.Click(field->GetCenter());
  }

  UiHarness ui;
  FakeScanner app;
};

// What a key means is the app's to decide; the engine hands over every
// event, each after Dear ImGui's backend saw it.
TEST_F(EngineLoop, HandsEveryEventToTheAppAfterTheUiSawIt) {
  Frame();
  app.events.clear();
  const SDL_WindowID window = SDL_GetWindowID(ui.engine->window);
  std::vector<SDL_Event> pushed(4);
  pushed[0] = ui.KeyEvent(SDLK_5, true);
  pushed[1] = ui.KeyEvent(SDLK_5, false);
  pushed[2].type = SDL_EVENT_WINDOW_FOCUS_GAINED;
  pushed[2].window.windowID = window;
  pushed[3].type = SDL_EVENT_DROP_FILE;
  pushed[3].drop.windowID = window;
  for (SDL_Event& event : pushed)
    SDL_PushEvent(&event);
  Frame();
  std::vector<Uint32> handed;
  for (const Uint32 type : app.events)
    if (type == SDL_EVENT_KEY_DOWN || type == SDL_EVENT_KEY_UP || type == SDL_EVENT_WINDOW_FOCUS_GAINED ||
        type == SDL_EVENT_DROP_FILE)
      handed.push_back(type);
  EXPECT_EQ(handed, (std::vector<Uint32>{SDL_EVENT_KEY_DOWN, SDL_EVENT_KEY_UP, SDL_EVENT_WINDOW_FOCUS_GAINED,
                                         SDL_EVENT_DROP_FILE}));
  EXPECT_EQ(app.keys, std::vector<SDL_Keycode>{SDLK_5});
  EXPECT_EQ(app.keysSeenByTheUi, std::vector<bool>{true});
}

// A field being edited gets the key from the UI; the app is still handed
// it, and decides (WantCaptureKeyboard) to leave it to the field.
TEST_F(EngineLoop, KeysReachAFocusedFieldAndTheApp) {
  ClickTheField();
  ASSERT_TRUE(ImGui::GetIO().WantCaptureKeyboard);

  ui.PressKey(SDLK_4);
  ui.TypeText("4");
  EXPECT_EQ(app.field, "4");
  ui.PressKey(SDLK_BACKSPACE);
  EXPECT_EQ(app.field, "");
  EXPECT_EQ(app.keys, (std::vector<SDL_Keycode>{SDLK_4, SDLK_BACKSPACE}));
}

// Keys that arrive before the next frame go where the last frame left the
// keyboard. Enter leaves the field: a digit typed at once after it is the
// app's. A press on the field gives it the keyboard: keys queued behind the
// press wait for the frame that does, and are the field's.
TEST_F(EngineLoop, KeysGoWhereTheLastFrameLeftTheKeyboard) {
  ClickTheField();
  ui.KeyDown(SDLK_RETURN);
  Frame();
  ASSERT_EQ(ImGui::GetActiveID(), 0u) << "Enter left the field";
  app.keys.clear();
  app.keysForTheUi.clear();
  ui.KeyUp(SDLK_RETURN);
  ui.KeyDown(SDLK_5);
  Frame();
  EXPECT_EQ(app.keys, std::vector<SDL_Keycode>{SDLK_5});
  EXPECT_EQ(app.keysForTheUi, std::vector<bool>{false}) << "the app left the digit to a field gone";

  // Pointer on the field, press, release, a key and its text: all queued
  // before the next frame.
  ui.KeyUp(SDLK_5);
  Frame();
  app.keys.clear();
  app.keysForTheUi.clear();
  app.field.clear();
  const ImVec2 at = ui.ItemRect("##field")->GetCenter();
  const SDL_WindowID window = SDL_GetWindowID(ui.engine->window);
  std::vector<SDL_Event> pushed(5);
  pushed[0].type = SDL_EVENT_MOUSE_MOTION;
  pushed[0].motion.windowID = window;
  pushed[0].motion.x = at.x;
  pushed[0].motion.y = at.y;
  for (const int i : {1, 2}) {
    pushed[i].type = i == 1 ? SDL_EVENT_MOUSE_BUTTON_DOWN : SDL_EVENT_MOUSE_BUTTON_UP;
    pushed[i].button.windowID = window;
    pushed[i].button.button = SDL_BUTTON_LEFT;
    pushed[i].button.down = i == 1;
    pushed[i].button.clicks = 1;
    pushed[i].button.x = at.x;
    pushed[i].button.y = at.y;
  }
  pushed[3] = ui.KeyEvent(SDLK_7, true);
  pushed[4].type = SDL_EVENT_TEXT_INPUT;
  pushed[4].text.windowID = window;
  pushed[4].text.text = "7";
  for (SDL_Event& event : pushed)
    SDL_PushEvent(&event);
  ui.Frames(5);
  EXPECT_EQ(app.keys, std::vector<SDL_Keycode>{SDLK_7});
  EXPECT_EQ(app.keysForTheUi, std::vector<bool>{true}) << "the app took the field's key";
  EXPECT_EQ(app.field, "7");
}

TEST_F(EngineLoop, QuitRequestEndsRunAfterOneMoreFrame) {
  ui.PushQuit();
  ui.KeyDown(SDLK_5);  // queued behind the quit request: still handled
  ui.engine->Run(app);
  EXPECT_EQ(app.frames, 1);
  EXPECT_EQ(app.keys, std::vector<SDL_Keycode>{SDLK_5});
  EXPECT_FALSE(ui.engine->running);
}

// The app may keep the loop running when asked to end (to ask the user
// first); each further request asks it again, after its frame.
TEST_F(EngineLoop, AnAppThatAsksFirstKeepsTheLoopRunningUntilItAgrees) {
  app.refusals = 2;
  ui.PushQuit();
  Frame();
  EXPECT_FALSE(ui.Ended());
  EXPECT_TRUE(ui.engine->running);
  Frame();
  EXPECT_EQ(app.quitAskedAfter, std::vector<int>{1}) << "asked once a request";
  ui.PushQuit();
  Frame();
  EXPECT_FALSE(ui.Ended());
  ui.PushQuit();
  ui.KeyDown(SDLK_5);  // queued behind the request: still handled
  ui.engine->Run(app);
  EXPECT_EQ(app.quitAskedAfter, (std::vector<int>{1, 3, 4}));
  EXPECT_EQ(app.keys, std::vector<SDL_Keycode>{SDLK_5});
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

// Switching back to this window is the app's to answer (the scanner takes
// in what another window saved meanwhile): one event, handed over once.
TEST_F(EngineLoop, GainingFocusReachesTheAppOnce) {
  Frame();  // the window's own focus when it appears
  const int before = app.Count(SDL_EVENT_WINDOW_FOCUS_GAINED);
  SDL_Event event{};
  event.type = SDL_EVENT_WINDOW_FOCUS_GAINED;
  event.window.windowID = SDL_GetWindowID(ui.engine->window);
  SDL_PushEvent(&event);
  Frame();
  Frame();
  EXPECT_EQ(app.Count(SDL_EVENT_WINDOW_FOCUS_GAINED), before + 1);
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

// Steps the engine's clock by hand: each wait of the loop for an event moves
// it on at once, by the time waited or, for a wait without a deadline, to the
// next planned event. Events planned for a time are queued when the clock
// reaches it; a quit request is queued at `end`, or after `kMaxFrames` frames
// in case the loop stops waiting, so a loop that never waits fails instead
// of hanging.
class SteppedClock {
 public:
  static constexpr uint64_t kMaxFrames = 400;

  SteppedClock(Engine& engine, uint64_t endMs) : engine_(engine) {
    At(endMs, Quit());
    engine.ticks = [this] {
      if (engine_.framesDrawn - firstFrame_ >= kMaxFrames) Queue(Quit());
      return now_;
    };
    engine.waitForEvent = [this](int32_t ms) {
      ++waits_;
      if (ms != Engine::kNoDeadline) {
        Advance(static_cast<uint64_t>(ms));
      } else if (!planned_.empty()) {
        Advance(planned_.begin()->first - now_);
      } else {
        Queue(Quit());  // nothing would ever come
      }
    };
    firstFrame_ = engine.framesDrawn;
  }
  ~SteppedClock() {
    engine_.ticks = [] { return SDL_GetTicks(); };
    engine_.waitForEvent = [](int32_t ms) { SDL_WaitEventTimeout(nullptr, ms); };
  }
  void At(uint64_t ms, const SDL_Event& event) { planned_.emplace(start_ + ms, event); }
  uint64_t FramesDrawn() const { return engine_.framesDrawn - firstFrame_; }
  // How many times the loop waited for an event.
  int Waits() const { return waits_; }

 private:
  static SDL_Event Quit() {
    SDL_Event event{};
    event.type = SDL_EVENT_QUIT;
    return event;
  }
  static void Queue(SDL_Event event) { SDL_PushEvent(&event); }
  void Advance(uint64_t ms) {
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
  int waits_ = 0;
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

// Nothing to draw and nothing due: one wait until the next event, not a
// look at the queue every few milliseconds.
TEST_F(IdleLoop, WaitsForTheNextEventWithoutLookingAgainAndAgain) {
  SteppedClock clock(*ui.engine, 10000);
  clock.At(4000, Key(SDLK_5));
  ui.engine->Run(app);
  EXPECT_EQ(app.keys, std::vector<SDL_Keycode>{SDLK_5});
  EXPECT_LE(clock.Waits(), 2);
}

// An answer that SDL takes in only as it pumps events (the desktop portal's,
// over D-Bus) would wait for the next input if the loop slept until then: it
// looks every kLookMs instead, and draws nothing until an event comes.
TEST_F(IdleLoop, WhileAnAnswerIsAwaitedItLooksOftenAndDrawsNothing) {
  app.awaiting = true;
  SteppedClock clock(*ui.engine, 2000);
  clock.At(1500, Key(SDLK_5));
  ui.engine->Run(app);
  EXPECT_EQ(app.keys, std::vector<SDL_Keycode>{SDLK_5});
  EXPECT_GE(clock.Waits(), 1500 / Engine::kLookMs);
  EXPECT_LE(app.frames, 2 * (Engine::kSettleFrames + 2));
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
  EXPECT_EQ(app.keys, std::vector<SDL_Keycode>{SDLK_5});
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
  ClickTheField();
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
