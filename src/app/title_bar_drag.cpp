/*
 * Works out where a dragged window goes from the pointer and window positions stored at the press,
 * not from the previous call, so rounding to whole pixels never adds up.
 */
#include "title_bar_drag.h"

#include <cmath>

namespace lithona {

void TitleBarDrag::Press(SDL_FPoint pointer, SDL_Point window) {
  pressed_ = true;
  moving_ = false;
  pressedAt_ = pointer;
  windowAt_ = window;
}

std::optional<SDL_Point> TitleBarDrag::Follow(SDL_FPoint pointer) {
  if (!pressed_) return std::nullopt;
  const float dx = pointer.x - pressedAt_.x;
  const float dy = pointer.y - pressedAt_.y;
  if (!moving_ && std::hypot(dx, dy) < threshold) return std::nullopt;
  moving_ = true;
  return SDL_Point{windowAt_.x + static_cast<int>(std::lround(dx)),
                   windowAt_.y + static_cast<int>(std::lround(dy))};
}

}  // namespace lithona
