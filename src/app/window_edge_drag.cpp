/*
 * Decides which border a press lands on, then turns pointer positions into window rectangles until
 * the release. ResizeArea is a pure function of its arguments; its result is the kind of value
 * Press takes as the edge. Follow reckons each rectangle from the one stored at the press, so
 * rounding and the minimum size leave no drift behind.
 */
#include "window_edge_drag.h"

#include <algorithm>
#include <cmath>

namespace lithona {

namespace {

bool OnLeft(SDL_HitTestResult edge) {
  return edge == SDL_HITTEST_RESIZE_TOPLEFT || edge == SDL_HITTEST_RESIZE_LEFT ||
         edge == SDL_HITTEST_RESIZE_BOTTOMLEFT;
}
bool OnRight(SDL_HitTestResult edge) {
  return edge == SDL_HITTEST_RESIZE_TOPRIGHT || edge == SDL_HITTEST_RESIZE_RIGHT ||
         edge == SDL_HITTEST_RESIZE_BOTTOMRIGHT;
}
bool OnTop(SDL_HitTestResult edge) {
  return edge == SDL_HITTEST_RESIZE_TOPLEFT || edge == SDL_HITTEST_RESIZE_TOP ||
         edge == SDL_HITTEST_RESIZE_TOPRIGHT;
}
bool OnBottom(SDL_HitTestResult edge) {
  return edge == SDL_HITTEST_RESIZE_BOTTOMLEFT || edge == SDL_HITTEST_RESIZE_BOTTOM ||
         edge == SDL_HITTEST_RESIZE_BOTTOMRIGHT;
}

}  // namespace

SDL_HitTestResult ResizeArea(SDL_Point point, SDL_Point size, float border, float corner) {
  const float x = static_cast<float>(point.x);
  const float y = static_cast<float>(point.y);
  const float w = static_cast<float>(size.x);
  const float h = static_cast<float>(size.y);
  // The far bounds are exclusive: in a window 300 wide, x = 299 is the last column inside.
  if (x < 0 || y < 0 || x >= w || y >= h) return SDL_HITTEST_NORMAL;
  const bool left = x < border;
  const bool right = x >= w - border;
  const bool top = y < border;
  const bool bottom = y >= h - border;
  if (!left && !right && !top && !bottom) return SDL_HITTEST_NORMAL;
  const bool nearLeft = x < corner;
  const bool nearRight = x >= w - corner;
  const bool nearTop = y < corner;
  const bool nearBottom = y >= h - corner;
  // Either edge's strip leads to the corner. With a border of 6 and a corner of 16, (10, 2) is on
  // the top edge only, yet counts as top left. In a window too small to keep its corners apart,
  // the first match wins.
  if ((top && nearLeft) || (left && nearTop)) return SDL_HITTEST_RESIZE_TOPLEFT;
  if ((top && nearRight) || (right && nearTop)) return SDL_HITTEST_RESIZE_TOPRIGHT;
  if ((bottom && nearLeft) || (left && nearBottom)) return SDL_HITTEST_RESIZE_BOTTOMLEFT;
  if ((bottom && nearRight) || (right && nearBottom)) return SDL_HITTEST_RESIZE_BOTTOMRIGHT;
  if (top) return SDL_HITTEST_RESIZE_TOP;
  if (bottom) return SDL_HITTEST_RESIZE_BOTTOM;
  return left ? SDL_HITTEST_RESIZE_LEFT : SDL_HITTEST_RESIZE_RIGHT;
}

void WindowEdgeDrag::Press(SDL_HitTestResult edge, SDL_FPoint pointer, SDL_Rect window, SDL_Point minimum) {
  const bool resizes = OnLeft(edge) || OnRight(edge) || OnTop(edge) || OnBottom(edge);
  edge_ = resizes ? edge : SDL_HITTEST_NORMAL;
  pressedAt_ = pointer;
  windowAt_ = window;
  minimum_ = minimum;
  // Starting from the pressed rectangle keeps Follow silent until the drag changes something.
  last_ = window;
}

std::optional<SDL_Rect> WindowEdgeDrag::Follow(SDL_FPoint pointer) {
  if (edge_ == SDL_HITTEST_NORMAL) return std::nullopt;
  const int dx = static_cast<int>(std::lround(pointer.x - pressedAt_.x));
  const int dy = static_cast<int>(std::lround(pointer.y - pressedAt_.y));
  SDL_Rect to = windowAt_;
  // The edge across from the one dragged stays put: a left or top edge
  // moves the corner by what the size changed.
  if (OnLeft(edge_)) {
    // Width first, since the new x depends on the limited width. At x = 100, 300 wide with a
    // minimum of 200, a pull of 150 to the right gives a width of 200 and x = 200: the right edge
    // stays at 400.
    to.w = std::max(windowAt_.w - dx, minimum_.x);
    to.x = windowAt_.x + windowAt_.w - to.w;
  } else if (OnRight(edge_)) {
    to.w = std::max(windowAt_.w + dx, minimum_.x);
  }
  if (OnTop(edge_)) {
    to.h = std::max(windowAt_.h - dy, minimum_.y);
    to.y = windowAt_.y + windowAt_.h - to.h;
  } else if (OnBottom(edge_)) {
    to.h = std::max(windowAt_.h + dy, minimum_.y);
  }
  if (SDL_RectsEqual(&to, &last_)) return std::nullopt;
  last_ = to;
  return to;
}

bool WindowEdgeDrag::MovesCorner() const {
  return OnLeft(edge_) || OnTop(edge_);
}

}  // namespace lithona
