// The engine's start and end, the display's scale, the caret's blink and
// the hit test; the frame loop itself is a template, in engine.h.
#include "engine.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <utility>

#include <imgui_internal.h>

namespace lithona {

Engine::Engine(std::string windowTitle, int32_t windowWidth, int32_t windowHeight,
               const WindowPlacement& placement)
    : width(windowWidth),
      height(windowHeight),
      title(std::move(windowTitle)),
      baseWidth(windowWidth),
      baseHeight(windowHeight) {
  if (!Start(placement)) {
    // Nothing can be drawn: say once what failed and let main end the run.
    SDL_Log("%s", failure.c_str());
  }
}

bool Engine::Start(const WindowPlacement& placement) {
  // SDL 3.2 takes Wayland over X11 by itself only from a compositor with the
  // fifo protocol, which the Wayland desktops of Debian 12 lack: asked first,
  // Wayland gives a Wayland session a native window instead of XWayland's,
  // and X11 stays for everywhere else. Only on a Wayland session: elsewhere
  // the attempt would only add libwayland's complaint to a failed start.
  // SDL_VIDEO_DRIVER still decides when set.
  if (SDL_getenv("WAYLAND_DISPLAY")) SDL_SetHint(SDL_HINT_VIDEO_DRIVER, "wayland,x11");
  if (!SDL_Init(SDL_INIT_VIDEO)) return Fail("Unable to start the video subsystem");
  // Created hidden, as SDL_CreateWindowAndRenderer does, so a renderer that
  // has to recreate the window shows no flash, and shown once it has the
  // size the display's scale asks for; two calls so that the message can
  // tell the window from the renderer. No frame of its own: the UI window's
  // title bar, with its close button, takes the place of the system's. Where
  // the platform scales window coordinates (Wayland), the back buffer gets
  // the display's pixels instead of being stretched. Resizable, though
  // borderless: from its own border (HitArea), where the window manager or
  // compositor must allow it.
  SDL_WindowFlags flags =
      SDL_WINDOW_BORDERLESS | SDL_WINDOW_RESIZABLE | SDL_WINDOW_HIGH_PIXEL_DENSITY | SDL_WINDOW_HIDDEN;
  if (placement.alwaysOnTop) flags |= SDL_WINDOW_ALWAYS_ON_TOP;
  // A remembered position is given at creation, so that the window manager
  // places the window there from the start instead of moving it after; one
  // whose title bar is in reach, moved as little as needed for the whole
  // window to lie on a display.
  std::optional<SDL_Point> at;
  if (placement.position && GraspableOnADisplay(*placement.position, width, DisplayBounds()))
    at = KeptOnDisplay(*placement.position, {width, height}, DisplayBounds());
  const SDL_PropertiesID properties = SDL_CreateProperties();
  SDL_SetStringProperty(properties, SDL_PROP_WINDOW_CREATE_TITLE_STRING, title.c_str());
  SDL_SetNumberProperty(properties, SDL_PROP_WINDOW_CREATE_WIDTH_NUMBER, width);
  SDL_SetNumberProperty(properties, SDL_PROP_WINDOW_CREATE_HEIGHT_NUMBER, height);
  SDL_SetNumberProperty(properties, SDL_PROP_WINDOW_CREATE_FLAGS_NUMBER, static_cast<Sint64>(flags));
  if (at) {
    SDL_SetNumberProperty(properties, SDL_PROP_WINDOW_CREATE_X_NUMBER, at->x);
    SDL_SetNumberProperty(properties, SDL_PROP_WINDOW_CREATE_Y_NUMBER, at->y);
  }
  window = SDL_CreateWindowWithProperties(properties);
  SDL_DestroyProperties(properties);
  if (!window) return Fail("Unable to create the window");
  // What the UI was laid out for is the least it gets.
  SDL_SetWindowMinimumSize(window, width, height);
  renderer = SDL_CreateRenderer(window, nullptr);
  if (!renderer) return Fail("Unable to create the renderer");
  SDL_SetRenderVSync(renderer, 1);
  // A Wayland compositor places windows itself and moves or resizes one
  // only when asked at a press; elsewhere the program moves and resizes its
  // window (FollowTitleBarDrag, FollowEdgeDrag): on X11 the hit test's
  // request reaches no one without a window manager, and reached openbox
  // only after a quick press had ended.
  movedByCompositor_ = SDL_strcmp(SDL_GetCurrentVideoDriver(), "wayland") == 0;
  if (movedByCompositor_) SDL_SetWindowHitTest(window, &Engine::HitTest, this);

  IMGUI_CHECKVERSION();
  ImGui::CreateContext();
  ImGui::StyleColorsDark();
  ImGui_ImplSDL3_InitForSDLRenderer(window, renderer);
  ImGui_ImplSDLRenderer3_Init(renderer);
  uiStarted_ = true;
  FollowDisplayScale();
  if (placement.size) {
    SDL_Point size{static_cast<int>(std::lround(static_cast<float>(placement.size->x) * scale)),
                   static_cast<int>(std::lround(static_cast<float>(placement.size->y) * scale))};
    SDL_Rect usable;
    if (!SDL_GetDisplayUsableBounds(SDL_GetDisplayForWindow(window), &usable))
      usable = {0, 0, size.x, size.y};
    size = SizeWithin(size, MinimumSize(), usable);
    width = size.x;
    height = size.y;
    SDL_SetWindowSize(window, width, height);
  }
  // Grown by the display's scale or to the remembered size, the window may
  // again reach off the display: moved onto it once more.
  const bool resized = scale != 1.0f || placement.size;
  if (at && resized) {
    at = KeptOnDisplay(*at, {width, height}, DisplayBounds());
    SDL_SetWindowPosition(window, at->x, at->y);
  } else if (!at && resized) {
    // Placed as a window of that size would have been: centred.
    SDL_SetWindowPosition(window, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
  }
  SDL_ShowWindow(window);
  // Asked once more now that it is shown: SDL 3.2 on X11 can read the
  // first configure events of a window that the window manager takes into a
  // frame as if made in the frame, and then reports twice the position (seen
  // with openbox at a scale of 2), which the next run would open at. The
  // window manager's answer to this request puts SDL's record right.
  if (at) SDL_SetWindowPosition(window, at->x, at->y);
  return true;
}

bool Engine::Fail(const char* what) {
  failure = std::string(what) + ": " + SDL_GetError();
  return false;
}

Engine::~Engine() {
  if (uiStarted_) {
    ImGui_ImplSDLRenderer3_Shutdown();
    ImGui_ImplSDL3_Shutdown();
    ImGui::DestroyContext();
  }
  if (renderer) SDL_DestroyRenderer(renderer);
  if (window) SDL_DestroyWindow(window);
  SDL_Quit();
}

void Engine::FollowDisplayScale() {
  // The display scale is the pixel density times the content scale; what is
  // left for the UI to do is the part the pixel density does not already do.
  const float density = SDL_GetWindowPixelDensity(window);
  const float displayScale = SDL_GetWindowDisplayScale(window);
  if (density <= 0.0f || displayScale <= 0.0f) return;  // no window
  // Hundredths: a density of 1.5 that comes out as 1.4999 is still 1.5.
  float wanted = std::round(displayScale / density * 100.0f) / 100.0f;
  SDL_Rect usable;
  const bool knowsUsable = SDL_GetDisplayUsableBounds(SDL_GetDisplayForWindow(window), &usable);
  if (knowsUsable) wanted = FitScale(wanted, usable, baseWidth, baseHeight);
  if (wanted == scale) return;
  UseScale(wanted);
  // A window the user made larger may now be larger than the display.
  if (!knowsUsable) return;
  const SDL_Point fits = SizeWithin(SDL_Point{width, height}, MinimumSize(), usable);
  if (fits.x == width && fits.y == height) return;
  width = fits.x;
  height = fits.y;
  SDL_SetWindowSize(window, width, height);
}

float Engine::FitScale(float wanted, const SDL_Rect& usable, int32_t baseWidth, int32_t baseHeight) {
  if (usable.w <= 0 || usable.h <= 0 || baseWidth <= 0 || baseHeight <= 0) return wanted;
  const float fits = std::min(static_cast<float>(usable.w) / static_cast<float>(baseWidth),
                              static_cast<float>(usable.h) / static_cast<float>(baseHeight));
  // Down to hundredths, so the window's rounded size still fits.
  return std::min(wanted, std::floor(fits * 100.0f) / 100.0f);
}

void Engine::UseScale(float uiScale) {
  const float grown = uiScale / scale;
  scale = uiScale;
  const SDL_Point minimum = MinimumSize();
  width = std::max(minimum.x, static_cast<int32_t>(std::lround(static_cast<float>(width) * grown)));
  height = std::max(minimum.y, static_cast<int32_t>(std::lround(static_cast<float>(height) * grown)));
  SDL_SetWindowMinimumSize(window, minimum.x, minimum.y);
  SDL_SetWindowSize(window, width, height);

  // Sizes scale once, from a fresh style: scaling the current one again
  // would compound its rounding.
  ImGuiStyle style;
  ImGui::StyleColorsDark(&style);
  style.ScaleAllSizes(uiScale);
  style.FontScaleDpi = uiScale;
  style.FontSizeBase = ImGui::GetStyle().FontSizeBase;
  ImGui::GetStyle() = style;
}

SDL_Point Engine::MinimumSize() const {
  return SDL_Point{static_cast<int>(std::lround(static_cast<float>(baseWidth) * scale)),
                   static_cast<int>(std::lround(static_cast<float>(baseHeight) * scale))};
}

double Engine::CaretBlinkDelay() {
  const ImGuiContext& g = *ImGui::GetCurrentContext();
  if (!ImGui::GetIO().WantTextInput || g.InputTextState.ID == 0 || !g.IO.ConfigInputTextCursorBlink)
    return std::numeric_limits<double>::infinity();
  // Dear ImGui shows the caret while its clock is below 0 (just after an
  // edit) and then for the first 0.8 s of every 1.2 s.
  constexpr double kPeriod = 1.2;
  constexpr double kShown = 0.8;
  const double clock = g.InputTextState.CursorAnim;
  if (clock < 0.0) return -clock + kShown;
  const double phase = std::fmod(clock, kPeriod);
  return phase < kShown ? kShown - phase : kPeriod - phase;
}

void Engine::NoteWhereTheKeysGo() {
  // As ImGui::NewFrame decides it, from the state the frame left: an item
  // still active (a field being edited) or a modal window open, unless the
  // frame asked otherwise (SetNextFrameWantCaptureKeyboard).
  ImGuiContext& g = *ImGui::GetCurrentContext();
  ImGuiIO& io = g.IO;
  bool wanted = false;
  if ((io.ConfigFlags & ImGuiConfigFlags_NoKeyboard) == 0) {
    // An active item the frame no longer drew is let go as the next begins.
    const bool active = g.ActiveId != 0 && g.ActiveIdIsAlive == g.ActiveId;
    const bool navigating = io.NavActive && (io.ConfigFlags & ImGuiConfigFlags_NavEnableKeyboard) != 0 &&
                            io.ConfigNavCaptureKeyboard;
    wanted = active || ImGui::GetTopMostPopupModal() != nullptr || navigating;
  }
  if (g.WantCaptureKeyboardNextFrame != -1) wanted = g.WantCaptureKeyboardNextFrame != 0;
  io.WantCaptureKeyboard = wanted;
}

bool Engine::MayMoveTheKeyboard(const SDL_Event& event) {
  switch (event.type) {
    case SDL_EVENT_MOUSE_BUTTON_DOWN:
    case SDL_EVENT_MOUSE_BUTTON_UP:
      return true;
    case SDL_EVENT_KEY_DOWN:
      return ImGui::GetIO().WantCaptureKeyboard;
    default:
      return false;
  }
}

SDL_HitTestResult Engine::HitTest(SDL_Window*, const SDL_Point* point, void* data) {
  return static_cast<const Engine*>(data)->HitArea(*point);
}

SDL_HitTestResult Engine::HitArea(const SDL_Point& point) const {
  const SDL_HitTestResult edge =
      ResizeArea(point, SDL_Point{width, height}, kResizeBorder * scale, kResizeCorner * scale);
  if (edge != SDL_HITTEST_NORMAL) return edge;
  const bool onBar = point.y >= 0 && point.y < titleBarHeight;
  const bool onButtons = static_cast<float>(point.x) >= titleButtonsLeft;
  return onBar && !onButtons ? SDL_HITTEST_DRAGGABLE : SDL_HITTEST_NORMAL;
}

ImVec2 Engine::BeginTitleBar() {
  const ImVec2 contentsStart = ImGui::GetCursorScreenPos();
  const ImRect bar = ImGui::GetCurrentWindow()->TitleBarRect();
  ImGui::PushClipRect(bar.Min, bar.Max, false);
  return contentsStart;
}

void Engine::EndTitleBar(const ImVec2& contentsStart) {
  ImGui::PopClipRect();
  ImGui::SetCursorScreenPos(contentsStart);
}

void Engine::DrawWindowBorder() {
  const ImGuiWindow& window = *ImGui::GetCurrentWindow();
  if (window.WindowBorderSize <= 0.0f) return;
  const ImVec2 end(window.Pos.x + window.Size.x, window.Pos.y + window.Size.y);
  // Over the title bar, under everything drawn after Begin, and outside
  // the contents' clip rectangle.
  ImGui::PushClipRect(window.Pos, end, false);
  window.DrawList->AddRect(window.Pos, end, ImGui::GetColorU32(ImGuiCol_Border), window.WindowRounding, 0,
                           window.WindowBorderSize);
  ImGui::PopClipRect();
}

void Engine::FollowTitleBarDrag(const SDL_Event& event) {
  if (movedByCompositor_) return;
  switch (event.type) {
    case SDL_EVENT_MOUSE_BUTTON_DOWN: {
      const SDL_Point at{static_cast<int>(event.button.x), static_cast<int>(event.button.y)};
      if (event.button.button != SDL_BUTTON_LEFT || HitArea(at) != SDL_HITTEST_DRAGGABLE) return;
      // Where the window is, from where the press was in it: SDL's own
      // record of the position can lag behind the window manager's. The
      // pointer is read on the screen throughout: the window-relative
      // position of an event queued before the window last moved would be
      // off by that move.
      const SDL_FPoint on = pointerOnScreen();
      drag_.threshold = kDragThreshold * scale;
      drag_.Press(on, SDL_Point{static_cast<int>(std::lround(on.x - event.button.x)),
                                static_cast<int>(std::lround(on.y - event.button.y))});
      return;
    }
    case SDL_EVENT_MOUSE_MOTION:
      // A release the window never saw (it went to another window) ends the
      // move as well.
      if ((event.motion.state & SDL_BUTTON_LMASK) == 0) {
        drag_.Release();
      } else if (const std::optional<SDL_Point> to = drag_.Follow(pointerOnScreen())) {
        moveWindow(*to);
      }
      return;
    case SDL_EVENT_MOUSE_BUTTON_UP:
      if (event.button.button == SDL_BUTTON_LEFT) drag_.Release();
      return;
    default:  // the focus went elsewhere
      drag_.Release();
      return;
  }
}

bool Engine::FollowEdgeDrag(const SDL_Event& event) {
  if (movedByCompositor_) return false;
  switch (event.type) {
    case SDL_EVENT_MOUSE_BUTTON_DOWN: {
      if (event.button.button != SDL_BUTTON_LEFT) return false;
      const SDL_HitTestResult edge = HitArea(SDL_Point{static_cast<int>(std::floor(event.button.x)),
                                                       static_cast<int>(std::floor(event.button.y))});
      if (edge < SDL_HITTEST_RESIZE_TOPLEFT || edge > SDL_HITTEST_RESIZE_LEFT) return false;
      // Where the window is, from where the press was in it, as for a move.
      const SDL_FPoint on = pointerOnScreen();
      const SDL_Rect now{static_cast<int>(std::lround(on.x - event.button.x)),
                         static_cast<int>(std::lround(on.y - event.button.y)), width, height};
      edgeDrag_.Press(edge, on, now, MinimumSize());
      return true;
    }
    case SDL_EVENT_MOUSE_MOTION:
      if (edgeDrag_.Edge() == SDL_HITTEST_NORMAL) return false;
      if ((event.motion.state & SDL_BUTTON_LMASK) == 0) {
        edgeDrag_.Release();  // released over another window
      } else if (const std::optional<SDL_Rect> to = edgeDrag_.Follow(pointerOnScreen())) {
        // The window manager's record of the position is left alone unless
        // the corner moves.
        if (edgeDrag_.MovesCorner()) SDL_SetWindowPosition(window, to->x, to->y);
        SDL_SetWindowSize(window, to->w, to->h);
      }
      return false;
    case SDL_EVENT_MOUSE_BUTTON_UP:
      if (event.button.button != SDL_BUTTON_LEFT || edgeDrag_.Edge() == SDL_HITTEST_NORMAL) return false;
      edgeDrag_.Release();
      return true;
    case SDL_EVENT_WINDOW_FOCUS_LOST:
      edgeDrag_.Release();
      return false;
    default:
      return false;
  }
}

void Engine::ShowResizeCursor() const {
  SDL_HitTestResult edge = edgeDrag_.Edge();
  if (edge == SDL_HITTEST_NORMAL && !drag_.Moving() && !ImGui::IsAnyItemActive() &&
      ImGui::IsMousePosValid()) {
    const ImVec2 at = ImGui::GetMousePos();
    edge = HitArea(SDL_Point{static_cast<int>(std::floor(at.x)), static_cast<int>(std::floor(at.y))});
  }
  switch (edge) {
    case SDL_HITTEST_RESIZE_TOPLEFT:
    case SDL_HITTEST_RESIZE_BOTTOMRIGHT:
      ImGui::SetMouseCursor(ImGuiMouseCursor_ResizeNWSE);
      break;
    case SDL_HITTEST_RESIZE_TOPRIGHT:
    case SDL_HITTEST_RESIZE_BOTTOMLEFT:
      ImGui::SetMouseCursor(ImGuiMouseCursor_ResizeNESW);
      break;
    case SDL_HITTEST_RESIZE_TOP:
    case SDL_HITTEST_RESIZE_BOTTOM:
      ImGui::SetMouseCursor(ImGuiMouseCursor_ResizeNS);
      break;
    case SDL_HITTEST_RESIZE_LEFT:
    case SDL_HITTEST_RESIZE_RIGHT:
      ImGui::SetMouseCursor(ImGuiMouseCursor_ResizeEW);
      break;
    default:
      break;
  }
}

void Engine::WaitForEvent(uint64_t deadline, bool looking) {
  // SDL's own wait, woken by the display server, a pushed event or the
  // deadline: while nothing happens the program takes no CPU at all. (Before
  // the program moved its window itself, a move that SDL's hit test asked of
  // an X11 window manager did not start while SDL blocked here, so the loop
  // looked at the queue every 16 ms instead, some 0.3-0.5 % of a core.) The
  // event is left in the queue for the next pass. SDL's wait watches the
  // display server alone: an answer that comes over D-Bus (the desktop
  // portal's) is read only when SDL_PollEvent pumps, so while one is
  // awaited the wait is cut into looks of kLookMs.
  while (!SDL_PollEvent(nullptr)) {
    const uint64_t now = ticks();
    if (now >= deadline) return;
    int32_t wait = kNoDeadline;
    if (deadline != UINT64_MAX) wait = static_cast<int32_t>(std::min<uint64_t>(deadline - now, INT32_MAX));
    if (looking && (wait == kNoDeadline || wait > kLookMs)) wait = kLookMs;
    waitForEvent(wait);
  }
}

}  // namespace lithona
