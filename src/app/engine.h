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
#include "title_bar_drag.h"
#include "window_edge_drag.h"
#include "window_placement.h"

namespace lithona {

// Owns the platform library, the borderless window, its renderer and the UI
// context with its two backends, and runs the event and frame loop. It keeps
// quitting, moving and resizing the window, the display's scale, the UI
// window with its title bar and close button, and the pacing of frames; what
// the events and the window's contents mean is the application's.
class Engine {
 public:
  // Starts the video subsystem, creates the window and its renderer and the
  // UI context. When one of the first three fails, the rest is not started,
  // `failure` says what failed and why (also logged once) and Started() is
  // false: the caller must not run the loop. The window opens where
  // `placement` says when its title bar would be on a display
  // (GraspableOnADisplay), else where the system puts it, and stays above
  // other windows when `placement` asks. The user can resize it from its
  // edges and corners, never below `width` by `height` at the display's
  // scale; it opens at `placement`'s size where there is one, cut to the
  // display's usable area but not below that.
  Engine(std::string title, int32_t width, int32_t height, const WindowPlacement& placement = {});
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  // Runs until the UI window is closed or the platform asks to quit, and
  // the application agrees (Ending); the frame in progress is still drawn
  // and presented. A frame is drawn only when the picture may change: for
  // an input (and a few frames after it, while hover and layout settle),
  // when `app.SecondsToNextChange()` has run out (a rock frame, the glow),
  // or when the caret of an edited field blinks. In between the loop waits
  // for the next event or that deadline, looking every kLookMs while
  // `app.AwaitsPumpedAnswer()`. After the first frame it calls
  // `app.FinishStartUp()`.
  template <Application App>
  void Run(App& app);

  // Handles the pending events: each goes to Dear ImGui's platform backend,
  // then to the engine's own concerns (quit, resize, display scale, a drag
  // of the title bar), then to `app.HandleEvent`; but the press on the
  // window's border that starts a resize, and its release, are the engine's
  // alone (FollowEdgeDrag). An event that may move the keyboard
  // (MayMoveTheKeyboard) is the last before the next frame, which settles
  // where the keys behind it go. Returns whether there was any event.
  template <Application App>
  bool HandleEvents(App& app);

  // After a frame: whether the loop ends there. When the close button or a
  // quit request cleared `running`, asks `app.MayQuit()`; when the
  // application would rather go on, sets `running` again.
  template <Application App>
  bool Ending(App& app);

  // Builds, renders and presents one frame: the full-window UI window with
  // the application's title-bar buttons (`app.RenderTitleBar`) and
  // `app.RenderContents()` inside, after advancing `app.elapsed` by the time
  // since the last frame and setting `app.scale`. Then Dear ImGui's
  // WantCaptureKeyboard says where the frame left the keyboard
  // (NoteWhereTheKeysGo).
  template <Application App>
  void DrawFrame(App& app);

  // Reads the display scale of the window's display and, when the UI is not
  // drawn at it yet, resizes the window and rescales the UI (UseScale). The
  // scale is never larger than what lets the window fit the display's usable
  // area.
  void FollowDisplayScale();

  // Draws the UI `uiScale` times its size at a scale of 1: the window keeps
  // its size relative to the UI (its base size times `uiScale` unless the
  // user made it larger) and may not get smaller than its base size times
  // `uiScale`; the style is rebuilt from a fresh dark style with its sizes
  // scaled, and the font is rasterised at that many times its size (sharp,
  // not stretched).
  void UseScale(float uiScale);

  // The smallest the window may be: its base size at the current scale.
  SDL_Point MinimumSize() const;

  // The largest scale up to `wanted` at which a window of `baseWidth` by
  // `baseHeight` at that scale fits in `usable`.
  static float FitScale(float wanted, const SDL_Rect& usable, int32_t baseWidth, int32_t baseHeight);

  // Seconds until the caret of the field being edited shows or hides; an
  // infinity when no field is being edited.
  static double CaretBlinkDelay();

  // Sets Dear ImGui's WantCaptureKeyboard as the frame just drawn left the
  // keyboard. Dear ImGui sets it as a frame begins, before the frame's items
  // take the keyboard or let it go: the keys that arrive before the next
  // frame would go by the frame before, and a digit typed just after Enter
  // left a field would reach neither the field nor the application.
  static void NoteWhereTheKeysGo();

  // Whether `event` may give the keyboard to another field or back to the
  // application: a mouse button, or a key while Dear ImGui has the keyboard
  // (Enter or Escape leaving a field).
  static bool MayMoveTheKeyboard(const SDL_Event& event);

  // What a press at `point` (window coordinates) on the window starts: a
  // resize within kResizeBorder of an edge (ResizeArea: a corner within
  // kResizeCorner of it); elsewhere a move on the UI window's title bar,
  // except over the buttons at its right end (the application's and the
  // close button).
  SDL_HitTestResult HitArea(const SDL_Point& point) const;

  // Moves the window with the pointer once a press on the title bar has
  // dragged it a few pixels (TitleBarDrag), and stops at the release; a tap
  // on the bar does nothing. Where the platform does not let a program place
  // its window (Wayland), the compositor moves it instead, asked through
  // SDL's hit test at the press, and this does nothing.
  void FollowTitleBarDrag(const SDL_Event& event);

  // Resizes the window with the pointer from a press on its border (HitArea)
  // until the release (WindowEdgeDrag); where the compositor resizes it
  // instead (Wayland, through SDL's hit test), does nothing. Returns whether
  // `event` was the drag's alone: the press that started it or the release
  // that ended it, which no UI item under the pointer may take for a click.
  bool FollowEdgeDrag(const SDL_Event& event);

  bool Started() const { return failure.empty(); }
  // Whether the program places and moves its window itself; false where the
  // compositor does (Wayland), and the window's position reads as nothing
  // useful.
  bool PlacesItsWindow() const { return !movedByCompositor_; }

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
  // The clock the loop reads, in milliseconds, and the wait for the next
  // event, for at most the given milliseconds (kNoDeadline: for as long as
  // it takes); tests step both by hand.
  std::function<uint64_t()> ticks = [] { return SDL_GetTicks(); };
  std::function<void(int32_t)> waitForEvent = [](int32_t ms) { SDL_WaitEventTimeout(nullptr, ms); };
  static constexpr int32_t kNoDeadline = -1;
  // How often the loop looks for events while the application awaits an
  // answer that only SDL's pumping takes in: soon enough after a choice in
  // the portal's dialog that it seems immediate, and each look without a
  // frame costs next to nothing.
  static constexpr int32_t kLookMs = 100;
  // Where the pointer is on the screen, as the display server has it now
  // (SDL_GetGlobalMouseState); tests, whose events move no pointer, say it.
  std::function<SDL_FPoint()> pointerOnScreen = [] {
    SDL_FPoint at{};
    SDL_GetGlobalMouseState(&at.x, &at.y);
    return at;
  };
  // Puts the window's top-left corner there, for the drag; tests watch it.
  std::function<void(SDL_Point)> moveWindow = [this](SDL_Point to) {
    SDL_SetWindowPosition(window, to.x, to.y);
  };

  // Frames drawn after the last event before the loop may sleep: Dear ImGui
  // settles hover and layout changes within a frame or two of an input.
  static constexpr int kSettleFrames = 3;
  // How far the pointer moves with the button held on the title bar before
  // the window follows, at a scale of 1.
  static constexpr float kDragThreshold = 4.0f;
  // How far in from an edge a press resizes the window, and how far along
  // it from a corner it takes the corner, at a scale of 1: a border inside
  // the UI window's padding, so that no UI item lies under it.
  static constexpr float kResizeBorder = 4.0f;
  static constexpr float kResizeCorner = 16.0f;

 private:
  // Lets items be drawn on the UI window's title bar, which Dear ImGui keeps
  // out of the contents' clip rectangle; returns where the contents begin,
  // for EndTitleBar to go back there.
  ImVec2 BeginTitleBar();
  void EndTitleBar(const ImVec2& contentsStart);
  // Draws the UI window's border where and as Dear ImGui draws it, which
  // it leaves out for a window without a background (the clear paints the
  // background: see DrawFrame).
  static void DrawWindowBorder();

  // SDL's hit test callback: HitArea of the engine.
  static SDL_HitTestResult HitTest(SDL_Window* window, const SDL_Point* point, void* engine);

  // Returns when an event is queued or the clock reaches `deadline`,
  // without taking the event; `looking`: waits no longer than kLookMs at a
  // time, so that SDL pumps its events meanwhile.
  void WaitForEvent(uint64_t deadline, bool looking);

  // Shows the resize arrows while the pointer is on the window's border or
  // a resize goes on; call between ImGui::NewFrame and ImGui::Render.
  void ShowResizeCursor() const;

  // The steps of construction; false at the first that fails.
  bool Start(const WindowPlacement& placement);
  // Keeps `what` and the SDL error in `failure`; returns false.
  bool Fail(const char* what);

  // The UI context and its backends exist and must be shut down.
  bool uiStarted_ = false;

  uint64_t prevTicks = 0;
  // Height of the UI window's title bar, and the left edge of the buttons at
  // its right end, measured while drawing.
  float titleBarHeight = 0.0f;
  float titleButtonsLeft = 0.0f;
  // The compositor moves the window (SDL's hit test) instead of the program.
  bool movedByCompositor_ = false;
  TitleBarDrag drag_;
  WindowEdgeDrag edgeDrag_;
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
    WaitForEvent(deadline, app.AwaitsPumpedAnswer());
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
    if (FollowEdgeDrag(event)) continue;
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
      case SDL_EVENT_MOUSE_BUTTON_DOWN:
      case SDL_EVENT_MOUSE_MOTION:
      case SDL_EVENT_MOUSE_BUTTON_UP:
      case SDL_EVENT_WINDOW_FOCUS_LOST:
        FollowTitleBarDrag(event);
        break;
      default:
        break;
    }
    app.HandleEvent(event);
    if (MayMoveTheKeyboard(event)) {
      // The events behind it wait for the next pass. SDL_PollEvent ends a
      // pass at a marker it queues behind the events it found; left there,
      // the marker would end the next pass before them, a frame late.
      SDL_FlushEvent(SDL_EVENT_POLL_SENTINEL);
      break;
    }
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
  // The UI window covers the whole SDL window. Its background is drawn by
  // the clear below rather than by Dear ImGui: see there.
  ImGui::Begin(title.c_str(), &running,
               ImGuiWindowFlags_NoResize | ImGuiWindowFlags_NoCollapse | ImGuiWindowFlags_NoBackground);
  DrawWindowBorder();
  titleBarHeight = ImGui::GetFrameHeight();
  // The application's buttons end where Dear ImGui's close button begins,
  // with the spacing it keeps from the title.
  const ImGuiStyle& style = ImGui::GetStyle();
  const float buttonsRight =
      static_cast<float>(width) - style.FramePadding.x - ImGui::GetFontSize() - style.ItemInnerSpacing.x;
  const ImVec2 contentsStart = BeginTitleBar();
  titleButtonsLeft = std::min(buttonsRight, static_cast<float>(app.RenderTitleBar(buttonsRight)));
  EndTitleBar(contentsStart);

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
  ShowResizeCursor();
  ImGui::End();
  ImGui::Render();
  // The clear paints the UI window's background, which the style makes
  // slightly transparent, as it shows over black: it then covers every trace
  // of an earlier frame (such as the last rock), and the picture is the one
  // the background drawn over a black clear gave. SDL's software renderer
  // fills a rectangle at the speed of memory but blends one pixel by pixel:
  // drawn by Dear ImGui, the background alone took some 3 ms a frame there.
  const ImVec4 background = ImGui::GetStyle().Colors[ImGuiCol_WindowBg];
  SDL_SetRenderDrawColorFloat(renderer, background.x * background.w, background.y * background.w,
                              background.z * background.w, 1.0f);
  SDL_RenderClear(renderer);
  ImGui_ImplSDLRenderer3_RenderDrawData(ImGui::GetDrawData(), renderer);
  SDL_RenderPresent(renderer);
  NoteWhereTheKeysGo();
  ++framesDrawn;
}

}  // namespace lithona
