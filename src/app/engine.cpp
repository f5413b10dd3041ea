#include "engine.h"

#include <utility>

namespace lithona {

Engine::Engine(std::string windowTitle, int32_t windowWidth, int32_t windowHeight)
    : width(windowWidth), height(windowHeight), title(std::move(windowTitle)) {
  if (!Start()) {
    // Nothing can be drawn: say once what failed and let main end the run.
    SDL_Log("%s", failure.c_str());
  }
}

bool Engine::Start() {
  // SDL 3.2 takes Wayland over X11 by itself only from a compositor with the
  // fifo protocol, which the Wayland desktops of Debian 12 lack: asked first,
  // Wayland gives a Wayland session a native window instead of XWayland's,
  // and X11 stays for everywhere else. Only on a Wayland session: elsewhere
  // the attempt would only add libwayland's complaint to a failed start.
  // SDL_VIDEO_DRIVER still decides when set.
  if (SDL_getenv("WAYLAND_DISPLAY")) SDL_SetHint(SDL_HINT_VIDEO_DRIVER, "wayland,x11");
  if (!SDL_Init(SDL_INIT_VIDEO)) return Fail("Unable to start the video subsystem");
  // Created hidden, as SDL_CreateWindowAndRenderer does, so a renderer that
  // has to recreate the window shows no flash; two calls so that the message
  // can tell the window from the renderer. No frame of its own: the UI
  // window's title bar, with its close button, takes the place of the
  // system's.
  window = SDL_CreateWindow(title.c_str(), width, height, SDL_WINDOW_BORDERLESS | SDL_WINDOW_HIDDEN);
  if (!window) return Fail("Unable to create the window");
  renderer = SDL_CreateRenderer(window, nullptr);
  if (!renderer) return Fail("Unable to create the renderer");
  SDL_ShowWindow(window);
  SDL_SetRenderVSync(renderer, 1);
  SDL_SetWindowHitTest(window, &Engine::HitTest, this);

  IMGUI_CHECKVERSION();
  ImGui::CreateContext();
  ImGui::StyleColorsDark();
  ImGui_ImplSDL3_InitForSDLRenderer(window, renderer);
  ImGui_ImplSDLRenderer3_Init(renderer);
  uiStarted_ = true;
  return true;
}

bool Engine::Fail(const char* what) {
  failure = std::string(what) + ": " + SDL_GetError();
  return false;
}

SDL_HitTestResult Engine::HitTest(SDL_Window*, const SDL_Point* point, void* data) {
  const auto* engine = static_cast<const Engine*>(data);
  const float bar = engine->titleBarHeight;
  // The close button is a square as tall as the bar at its right end.
  const bool onBar = point->y >= 0 && point->y < bar;
  const bool onCloseButton = point->x >= engine->width - 1.5f * bar;
  return onBar && !onCloseButton ? SDL_HITTEST_DRAGGABLE : SDL_HITTEST_NORMAL;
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

}  // namespace lithona
