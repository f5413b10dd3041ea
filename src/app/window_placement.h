// Where the window opens: a position, a size and the stay-on-top state
// remembered from an earlier run, and whether such a position can still be
// used.
#pragma once

#include <optional>
#include <vector>

#include <SDL3/SDL_rect.h>

namespace lithona {

// How the window opens. The engine knows nothing of where this was kept;
// the program hands it over at start.
struct WindowPlacement {
  // The window's top-left corner in the platform's window coordinates;
  // nothing: where the system puts a new window.
  std::optional<SDL_Point> position;
  // Kept above other windows (SDL_SetWindowAlwaysOnTop).
  bool alwaysOnTop = false;
  // The window's size at a display scale of 1, taken times the display's
  // scale; nothing: the size the UI was laid out for.
  std::optional<SDL_Point> size;
};

// Whether a window `width` wide with its top-left corner at `position` could
// be grabbed by its top edge on one of `displays` (their bounds): a piece of
// that edge kGraspableWidth wide and kGraspableHeight tall lies on one
// display. A position remembered from a display that is gone, or from a
// larger arrangement of displays, fails this, and a window opened there
// could not be reached.
bool GraspableOnADisplay(SDL_Point position, int width, const std::vector<SDL_Rect>& displays);
constexpr int kGraspableWidth = 64;
constexpr int kGraspableHeight = 16;

// `size` made to fit in `usable` (a display's usable area), but never
// smaller than `minimum`, which wins where the two disagree.
SDL_Point SizeWithin(SDL_Point size, SDL_Point minimum, const SDL_Rect& usable);

// Where a window of `size` with its top-left corner at `position` lies
// wholly on a display: moved as little as needed onto the display of
// `displays` that shows most of it (the first when none shows any). A window
// larger than that display keeps its top-left corner on it, so its title bar
// stays in reach. `position` itself when `displays` is empty.
SDL_Point KeptOnDisplay(SDL_Point position, SDL_Point size, const std::vector<SDL_Rect>& displays);

// The bounds of every display SDL knows now; empty when it knows none.
std::vector<SDL_Rect> DisplayBounds();

}  // namespace lithona
