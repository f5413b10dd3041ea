/*
 * Checks and corrects window rectangles against the displays. The functions keep no state: the
 * caller passes in the display rectangles, which DisplayBounds can supply from SDL.
 */
#include "window_placement.h"

#include <algorithm>
#include <cstdint>

#include <SDL3/SDL.h>

namespace lithona {

bool GraspableOnADisplay(SDL_Point position, int width, const std::vector<SDL_Rect>& displays) {
  const SDL_Rect edge{position.x, position.y, width, kGraspableHeight};
  for (const SDL_Rect& display : displays) {
    SDL_Rect shown;
    if (!SDL_GetRectIntersection(&edge, &display, &shown)) continue;
    // Pieces on two displays are not added together. The strip is only kGraspableHeight tall, so a
    // top edge even one pixel above the display fails.
    if (shown.w >= kGraspableWidth && shown.h >= kGraspableHeight) return true;
  }
  return false;
}

SDL_Point SizeWithin(SDL_Point size, SDL_Point minimum, const SDL_Rect& usable) {
  return SDL_Point{SDL_max(SDL_min(size.x, usable.w), minimum.x),
                   SDL_max(SDL_min(size.y, usable.h), minimum.y)};
}

SDL_Point KeptOnDisplay(SDL_Point position, SDL_Point size, const std::vector<SDL_Rect>& displays) {
  if (displays.empty()) return position;
  const SDL_Rect window{position.x, position.y, size.x, size.y};
  const SDL_Rect* best = &displays.front();
  int64_t bestArea = 0;
  for (const SDL_Rect& display : displays) {
    SDL_Rect shown;
    if (!SDL_GetRectIntersection(&window, &display, &shown)) continue;
    const int64_t area = int64_t{shown.w} * shown.h;
    // Strictly greater, so on a tie the earlier display is kept.
    if (area > bestArea) {
      bestArea = area;
      best = &display;
    }
  }
  // The far edge first, then the near one: a window larger than the display
  // ends with its top-left corner on it.
  const auto keep = [](int at, int length, int start, int extent) {
    // On a display from 0 to 1920, a window 800 wide at 1500 moves to 1120; one 2500 wide gets
    // -580 from the far edge, then 0.
    return std::max(std::min(at, start + extent - length), start);
  };
  return {keep(position.x, size.x, best->x, best->w), keep(position.y, size.y, best->y, best->h)};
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
  // SDL hands the array over to the caller, who must free it.
  SDL_free(displays);
  return bounds;
}

}  // namespace lithona
