// The engine: the platform library, the window, its renderer and the UI
// context, and the event and frame loop that runs an Application.
#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>

#include <SDL3/SDL.h>
#include <imgui.h>
#include <imgui_impl_sdl3.h>
#include <imgui_impl_sdlrenderer3.h>

#include "application.h"

namespace lithona {

// Owns the platform library, the borderless window, its renderer and the UI
// context with its two backends, and runs the event and frame loop. It keeps
// quitting, resizing, the display's scale, the UI window with its title bar
// and close button, and the pacing of frames; what the events and the
// window's contents mean is the application's.
class Engine {
 public:
  // Starts the video subsystem, creates the window and its renderer and the
  // UI context. When one of the first three fails, the rest is not started,
  // `failure` says what failed and why (also logged once) and Started() is
  // false: the caller must not run the loop.
  Engine(std::string title, int32_t width, int32_t height);
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  // Runs until the UI window is closed or the platform asks to quit, and
  // the application agrees (Ending); the frame in progress is still drawn
  // and presented. A frame is drawn only when the picture may change: for
  // an input (and a few frames after it, while hover and layout settle),
  // when `app.SecondsToNextChange()` has run out (a rock frame, the glow),
  // or when the caret of an edited field blinks. In between the loop waits
  // for the next event or that deadline. After the first frame it calls
  // `app.FinishStartUp()`.
  template <Application App>
  void Run(App& app);

  // Handles every pending event: each goes to Dear ImGui's platform backend,
  // then to the engine's own concerns (quit, resize, display scale), then to
  // `app.HandleEvent`. Returns whether there was any event.
  template <Application App>
  bool HandleEvents(App& app);

  // After a frame: whether the loop ends there. When the close button or a
  // quit request cleared `running`, asks `app.MayQuit()`; when the
  // application would rather go on, sets `running` again.
  template <Application App>
  bool Ending(App& app);

  // Builds, renders and presents one frame: the full-window UI window with
  // `app.RenderContents()` inside, after advancing `app.elapsed` by the time
  // since the last frame and setting `app.scale`.
  template <Application App>
  void DrawFrame(App& app);

  // Reads the display scale of the window's display and, when the UI is not
  // drawn at it yet, resizes the window and rescales the UI (UseScale). The
  // scale is never larger than what lets the window fit the display's usable
  // area.
  void FollowDisplayScale();

  // Draws the UI `uiScale` times its size at a scale of 1: the window
  // becomes that many times its base size, the style is rebuilt from a fresh
  // dark style with its sizes scaled, and the font is rasterised at that many
  // times its size (sharp, not stretched).
  void UseScale(float uiScale);

  // The largest scale up to `wanted` at which a window of `baseWidth` by
  // `baseHeight` at that scale fits in `usable`.
  static float FitScale(float wanted, const SDL_Rect& usable, int32_t baseWidth, int32_t baseHeight);

  // Seconds until the caret of the field being edited shows or hides; an
  // infinity when no field is being edited.
  static double CaretBlinkDelay();

  // Whether a press at `point` (window coordinates) on the window starts a
  // move: on the UI window's title bar, except over the close button.
  SDL_HitTestResult HitArea(const SDL_Point& point) const;

  bool Started() const { return failure.empty(); }

  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  int32_t width = 0;
  int32_t height = 0;
  std::string title;
  // Cleared by the UI window's close button or a quit request; set again
  // when the application does not agree to end (Ending).
  bool running = true;
  // What failed at start-up and the SDL error; empty once started.
  std::string failure;
  // The size of the window at a scale of 1, in window coordinates.
  int32_t baseWidth = 0;
  int32_t baseHeight = 0;
  // How many times its size at a scale of 1 the UI is drawn: the display's
  // scale where window coordinates are pixels (X11), 1 where the platform
  // scales window coordinates itself and the back buffer has more pixels
  // (Wayland).
  float scale = 1.0f;
  // Frames drawn since the engine started.
  uint64_t framesDrawn = 0;
  // The clock the loop reads, in milliseconds, and the pause between two
  // looks at the event queue; tests step both by hand.
  std::function<uint64_t()> ticks = [] { return SDL_GetTicks(); };
  std::function<void(uint32_t)> pause = [](uint32_t ms) { SDL_Delay(ms); };

  // Frames drawn after the last event before the loop may sleep: Dear ImGui
  // settles hover and layout changes within a frame or two of an input.
  static constexpr int kSettleFrames = 3;
  // Sleep between two looks at the platform's event queue while waiting. Each
  // look costs about 0.1 ms of CPU here (SDL pumps its X11 connection), so
  // looking every 10 ms came to about 1 % of a core; 16 ms cuts that by a
  // third and still notices an input within one frame at 60 Hz, no later than
  // a loop that draws every frame would.
  static constexpr uint32_t kIdlePollMs = 16;

 private:
  // SDL's hit test callback: HitArea of the engine.
  static SDL_HitTestResult HitTest(SDL_Window* window, const SDL_Point* point, void* engine);

  // Returns when an event is queued or the clock reaches `deadline`,
  // looking at the queue every kIdlePollMs without taking the event.
  void WaitForEvent(uint64_t deadline);

  // The steps of construction; false at the first that fails.
  bool Start();
  // Keeps `what` and the SDL error in `failure`; returns false.
  bool Fail(const char* what);

  // The UI context and its backends exist and must be shut down.
  bool uiStarted_ = false;

  uint64_t prevTicks = 0;
  // Height of the UI window's title bar, measured while drawing.
  float titleBarHeight = 0.0f;
};

template <Application App>
void Engine::Run(App& app) {
  running = true;
  prevTicks = ticks();
  int quietFrames = 0;
  bool firstFrame = true;
  for (;;) {
    quietFrames = HandleEvents(app) ? 0 : quietFrames + 1;
    DrawFrame(app);
    if (Ending(app)) break;
    // What the first frame does not show is made once it is on screen.
    if (firstFrame) app.FinishStartUp();
    firstFrame = false;
    if (quietFrames < kSettleFrames) continue;
    const double seconds = std::min(app.SecondsToNextChange(), CaretBlinkDelay());
    // One millisecond past the change, so the frame drawn then shows it; a
    // change a day or more away is as good as none.
    uint64_t deadline = UINT64_MAX;
    if (seconds < 86400.0) deadline = prevTicks + static_cast<uint64_t>(std::max(0.0, seconds) * 1000.0) + 1;
    WaitForEvent(deadline);
  }
}

template <Application App>
bool Engine::Ending(App& app) {
  if (running) return false;
  if (app.MayQuit()) return true;
  running = true;
  return false;
}

template <Application App>
bool Engine::HandleEvents(App& app) {
  bool any = false;
  SDL_Event event;
  while (SDL_PollEvent(&event)) {
    any = true;
    ImGui_ImplSDL3_ProcessEvent(&event);
    switch (event.type) {
      case SDL_EVENT_WINDOW_RESIZED:
        width = event.window.data1;
        height = event.window.data2;
        break;
      case SDL_EVENT_QUIT:
        running = false;
        break;
      case SDL_EVENT_DISPLAY_CONTENT_SCALE_CHANGED:
      case SDL_EVENT_WINDOW_DISPLAY_SCALE_CHANGED:
      case SDL_EVENT_WINDOW_DISPLAY_CHANGED:
        FollowDisplayScale();
        break;
      default:
        break;
    }
    app.HandleEvent(event);
  }
  return any;
}

template <Application App>
void Engine::DrawFrame(App& app) {
  ImGui_ImplSDLRenderer3_NewFrame();
  ImGui_ImplSDL3_NewFrame();
  ImGui::NewFrame();

  ImGui::SetNextWindowSize(ImVec2(static_cast<float>(width), static_cast<float>(height)));
  ImGui::SetNextWindowPos(ImVec2(0, 0), ImGuiCond_None, ImVec2(0, 0));
  ImGui::Begin(title.c_str(), &running, ImGuiWindowFlags_NoResize | ImGuiWindowFlags_NoCollapse);
  titleBarHeight = ImGui::GetFrameHeight();

  // The millisecond difference is taken as a signed 32-bit number, the rule
  // kept from SDL's earlier 32-bit tick count, which wrapped after 49.7 days:
  // across such a wrap the difference is still the few milliseconds that
  // passed, and a count that ever stepped back takes a little time off
  // instead of adding some 49 days: the application's clock may step back.
  const uint64_t now = ticks();
  app.elapsed += static_cast<int32_t>(static_cast<uint32_t>(now - prevTicks)) / 1000.0;
  prevTicks = now;
  app.scale = scale;
  app.RenderContents();
  ImGui::End();
  ImGui::Render();
  // The UI window's background is slightly transparent: clear first so no
  // trace of an earlier frame (such as the last rock) shows through.
  SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
  SDL_RenderClear(renderer);
  ImGui_ImplSDLRenderer3_RenderDrawData(ImGui::GetDrawData(), renderer);
  SDL_RenderPresent(renderer);
  ++framesDrawn;
}

}  // namespace lithona
