#include "engine.h"

#include <utility>

namespace lithona {

Engine::Engine(std::string windowTitle, int32_t windowWidth, int32_t windowHeight)
    : width(windowWidth), height(windowHeight), title(std::move(windowTitle)) {
  if (!SDL_Init(SDL_INIT_VIDEO)) SDL_Log("Unable to start the video subsystem: %s", SDL_GetError());
  // No frame of its own: the UI window's title bar, with its close button,
  // takes the place of the system's.
  if (!SDL_CreateWindowAndRenderer(title.c_str(), width, height, SDL_WINDOW_BORDERLESS, &window, &renderer))
    SDL_Log("Unable to create the window: %s", SDL_GetError());
  SDL_SetRenderVSync(renderer, 1);

  IMGUI_CHECKVERSION();
  ImGui::CreateContext();
  ImGui::StyleColorsDark();
  ImGui_ImplSDL3_InitForSDLRenderer(window, renderer);
  ImGui_ImplSDLRenderer3_Init(renderer);
}

Engine::~Engine() {
  ImGui_ImplSDLRenderer3_Shutdown();
  ImGui_ImplSDL3_Shutdown();
  ImGui::DestroyContext();
  SDL_DestroyRenderer(renderer);
  SDL_DestroyWindow(window);
  SDL_Quit();
}

}  // namespace lithona
