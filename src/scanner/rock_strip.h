// The rock animation's frames, cut from the sprite strip "rocks.png".
#pragma once

#include <string>
#include <vector>

#include <SDL3/SDL.h>

namespace lithona {

// Cuts the horizontal strip of 128x128 frames in the PNG file `path` into
// one texture a frame on `renderer`, in strip order; the caller owns them
// (SDL_DestroyTexture). A width that is not a whole number of frames gives a
// last, partly empty frame. An unreadable file is logged and gives none.
std::vector<SDL_Texture*> CutRockFrames(SDL_Renderer* renderer, const std::string& path);

}  // namespace lithona
