// A resize of the borderless window by its edges and corners: where on the
// window a press starts one, and the resize the program carries out itself.
#pragma once

#include <optional>

#include <SDL3/SDL_rect.h>
#include <SDL3/SDL_video.h>

namespace lithona {

// Which edge or corner of a window `size` big the point `point` (window
// coordinates) lies on: SDL_HITTEST_RESIZE_* within `border` of an edge,
// a corner where it is also within `corner` of the edge across (so that a
// corner is as easy to grab as an edge); SDL_HITTEST_NORMAL elsewhere,
// outside the window included.
SDL_HitTestResult ResizeArea(SDL_Point point, SDL_Point size, float border, float corner);

// Follows the pointer from a press on the window's border: the edges
// pressed (one, or two at a corner) go with the pointer, the others stay
// where they were, and the window never gets smaller than `minimum`, an
// edge that would pass it stopping there. A release ends it. Where the
// platform cannot ask a window manager to resize the window (X11 without
// one) or asks it only after a press has ended, the program resizes the
// window itself; a Wayland compositor does it instead, asked through SDL's
// hit test.
//
// Positions are on the screen (the pointer) and the window's rectangle is
// its top-left corner and size, in the platform's window coordinates.
class WindowEdgeDrag {
 public:
  // The button went down on `edge` (an SDL_HITTEST_RESIZE_* value; anything
  // else starts nothing) with the pointer at `pointer` and the window at
  // `window`.
  void Press(SDL_HitTestResult edge, SDL_FPoint pointer, SDL_Rect window, SDL_Point minimum);

  // The pointer is at `pointer` with the button held: the window's rectangle
  // now; nothing while no press is held or when it is the one last given.
  std::optional<SDL_Rect> Follow(SDL_FPoint pointer);

  // The button went up, or the window lost the pointer.
  void Release() { edge_ = SDL_HITTEST_NORMAL; }

  // The edge or corner being dragged; SDL_HITTEST_NORMAL when none.
  SDL_HitTestResult Edge() const { return edge_; }
  // Whether the drag moves the window's top-left corner too (its left or
  // top edge).
  bool MovesCorner() const;

 private:
  SDL_HitTestResult edge_ = SDL_HITTEST_NORMAL;
  SDL_FPoint pressedAt_{};
  SDL_Rect windowAt_{};
  SDL_Point minimum_{};
  SDL_Rect last_{};
};

}  // namespace lithona
