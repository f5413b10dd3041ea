#include "window_placement.h"

#include <SDL3/SDL.h>

namespace lithona {

bool GraspableOnADisplay(SDL_Point position, int width, const std::vector<SDL_Rect>& displays) {
  const SDL_Rect edge{position.x, position.y, width, kGraspableHeight};
  for (const SDL_Rect& display : displays) {
    SDL_Rect shown;
    if (!SDL_GetRectIntersection(&edge, &display, &shown)) continue;
    if (shown.w >= kGraspableWidth && shown.h >= kGraspableHeight) return true;
  }
  return false;
}

SDL_Point SizeWithin(SDL_Point size, SDL_Point minimum, const SDL_Rect& usable) {
  return SDL_Point{SDL_max(SDL_min(size.x, usable.w), minimum.x),
                   SDL_max(SDL_min(size.y, usable.h), minimum.y)};
}

std::vector<SDL_Rect> DisplayBounds() {
  std::vector<SDL_Rect> bounds;
  int count = 0;
  SDL_DisplayID* displays = SDL_GetDisplays(&count);
  if (!displays) return bounds;
  for (int i = 0; i < count; ++i) {
    SDL_Rect rect;
    if (SDL_GetDisplayBounds(displays[i], &rect)) bounds.push_back(rect);
  }
  SDL_free(displays);
  return bounds;
}

}  // namespace lithona
