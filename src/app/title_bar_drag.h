// A move of the window by its title bar that the program carries out itself,
// so that a tap on the bar never starts one.
#pragma once

#include <optional>

#include <SDL3/SDL_rect.h>

namespace lithona {

// Follows the pointer from a press on the title bar: the window moves only
// once the pointer, its button still held, has gone `threshold` pixels from
// where it was pressed, and the move ends with the release. A window manager
// asked to move the window at the press instead (SDL's hit test) may get
// the request after a quick tap's release and then keep the window on the
// pointer until the next click; here a release always ends it.
//
// Positions are on the screen (the pointer) and of the window's top-left
// corner, in the platform's window coordinates.
class TitleBarDrag {
 public:
  // The button went down on the bar with the pointer at `pointer` and the
  // window at `window`.
  void Press(SDL_FPoint pointer, SDL_Point window);

  // The pointer is at `pointer` with the button held: where the window goes
  // so that the point pressed stays under the pointer; nothing while no
  // press is held or the pointer is still within `threshold` of the press
  // (once past it, every later position moves the window, even back there).
  std::optional<SDL_Point> Follow(SDL_FPoint pointer);

  // The button went up, or the window lost the pointer: no move until the
  // next press.
  void Release() { pressed_ = false; }

  bool Moving() const { return pressed_ && moving_; }

  // How far, in window coordinates, the pointer must move before the window
  // does: a few pixels, as a hand's press jitters.
  float threshold = 4.0f;

 private:
  bool pressed_ = false;
  bool moving_ = false;
  SDL_FPoint pressedAt_{};
  SDL_Point windowAt_{};
};

}  // namespace lithona
