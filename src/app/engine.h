#pragma once

#include <cstdint>
#include <string>

#include <SDL3/SDL.h>
#include <imgui.h>
#include <imgui_impl_sdl3.h>
#include <imgui_impl_sdlrenderer3.h>

#include "scan_value.h"

namespace lithona {

// Owns the platform library, the borderless window, its renderer and the UI
// context with its two backends, and runs the event and frame loop.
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

  // Runs until the UI window is closed or the platform asks to quit; the
  // frame in progress is still drawn and presented. While nothing moves on
  // screen (`app.Animating()` is false, no text field is being edited and no
  // input came for a few frames) it sleeps until the next event instead of
  // drawing the same picture at every display refresh.
  template <typename App>
  void Run(App& app);

  // Handles every pending event; key presses the UI does not claim edit the
  // scan value and run the prediction. Returns whether there was any event.
  template <typename App>
  bool HandleEvents(App& app);

  // Builds, renders and presents one frame of the full-window UI window.
  template <typename App>
  void DrawFrame(App& app);

  // Applies one key press to `app`: digits of the main row append, Backspace
  // drops the last digit, Escape clears; every key runs the prediction.
  template <typename App>
  static void PressKey(App& app, SDL_Keycode key);

  bool Started() const { return failure.empty(); }

  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  int32_t width = 0;
  int32_t height = 0;
  std::string title;
  // Cleared by the UI window's close button or a quit request.
  bool running = true;
  // What failed at start-up and the SDL error; empty once started.
  std::string failure;

  // Frames drawn after the last event before the loop may sleep: Dear ImGui
  // settles hover and layout changes within a frame or two of an input.
  static constexpr int kSettleFrames = 3;
  // Sleep between two looks at the platform's event queue while idle. Each
  // look costs about 0.1 ms of CPU here (SDL pumps its X11 connection), so
  // looking every 10 ms came to about 1 % of a core; 16 ms cuts that by a
  // third and still notices an input within one frame at 60 Hz, no later than
  // a loop that draws every frame would.
  static constexpr uint32_t kIdlePollMs = 16;

 private:
  // Lets a drag on the UI window's title bar move the borderless window,
  // except over the close button.
  static SDL_HitTestResult HitTest(SDL_Window* window, const SDL_Point* point, void* engine);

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

template <typename App>
void Engine::Run(App& app) {
  running = true;
  prevTicks = SDL_GetTicks();
  int quietFrames = 0;
  for (;;) {
    quietFrames = HandleEvents(app) ? 0 : quietFrames + 1;
    DrawFrame(app);
    if (!running) break;
    if (quietFrames >= kSettleFrames && !app.Animating() && !ImGui::GetIO().WantTextInput) {
      // Sleep until an event is queued, looking at the platform's queue every
      // few milliseconds without drawing, and leave the event for the next
      // pass. Not SDL_WaitEvent: while SDL blocks in its X11 wait, a window
      // move that a title-bar drag asks of the window manager does not start
      // (seen with openbox), and neither does it when the loop looks every
      // millisecond: the pause between looks is part of what makes it work.
      while (!SDL_PollEvent(nullptr))
        SDL_Delay(kIdlePollMs);
    }
  }
}

template <typename App>
void Engine::PressKey(App& app, SDL_Keycode key) {
  if (key >= SDLK_0 && key <= SDLK_9) {
    app.scanValue = AppendDigit(app.scanValue, static_cast<int>(key - SDLK_0));
  } else if (key == SDLK_BACKSPACE) {
    app.scanValue /= 10;
  } else if (key == SDLK_ESCAPE) {
    app.scanValue = 0;
  }
  // A digit or Escape always brings the scanner back, from any view.
  if constexpr (requires { app.LeaveMaterialView(); }) {
    if ((key >= SDLK_0 && key <= SDLK_9) || key == SDLK_ESCAPE) app.LeaveMaterialView();
  }
  app.PredictType();
}

template <typename App>
bool Engine::HandleEvents(App& app) {
  bool any = false;
  SDL_Event event;
  while (SDL_PollEvent(&event)) {
    any = true;
    ImGui_ImplSDL3_ProcessEvent(&event);
    switch (event.type) {
      case SDL_EVENT_KEY_DOWN:
        if (ImGui::GetIO().WantCaptureKeyboard) break;
        // Ctrl+Z undoes the newest change to the store, Ctrl+Shift+Z redoes.
        if constexpr (requires { app.Undo(); }) {
          if (event.key.key == SDLK_Z && (event.key.mod & SDL_KMOD_CTRL) != 0) {
            if ((event.key.mod & SDL_KMOD_SHIFT) != 0) {
              app.Redo();
            } else {
              app.Undo();
            }
          }
        }
        PressKey(app, event.key.key);
        break;
      case SDL_EVENT_DROP_FILE:
        // A sample file dropped onto the window: its new samples join the store.
        if constexpr (requires { app.ImportFile(std::string()); }) {
          if (event.drop.data) app.ImportFile(event.drop.data);
        }
        break;
      case SDL_EVENT_WINDOW_FOCUS_GAINED:
        // Another window may have saved samples meanwhile.
        app.Refresh();
        break;
      case SDL_EVENT_WINDOW_RESIZED:
        width = event.window.data1;
        height = event.window.data2;
        break;
      case SDL_EVENT_QUIT:
        running = false;
        break;
      default:
        break;
    }
  }
  return any;
}

template <typename App>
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
  // instead of adding some 49 days. The rock's frame copes with either sign.
  const uint64_t now = SDL_GetTicks();
  app.elapsed += static_cast<int32_t>(static_cast<uint32_t>(now - prevTicks)) / 1000.0;
  prevTicks = now;

  if (app.RenderInputPad()) app.PredictType();
  ImGui::Dummy(ImVec2(0, ImGui::GetFrameHeight()));
  app.RenderResult();

  ImGui::End();
  ImGui::Render();
  // The UI window's background is slightly transparent: clear first so no
  // trace of an earlier frame (such as the last rock) shows through.
  SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
  SDL_RenderClear(renderer);
  ImGui_ImplSDLRenderer3_RenderDrawData(ImGui::GetDrawData(), renderer);
  SDL_RenderPresent(renderer);
}

}  // namespace lithona
