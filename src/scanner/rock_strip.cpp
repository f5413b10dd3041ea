// Cutting the sprite strip into one texture a frame.
#include "rock_strip.h"

#include <SDL3_image/SDL_image.h>

namespace lithona {

namespace {

constexpr int kFrameSize = 128;

}  // namespace

std::vector<SDL_Texture*> CutRockFrames(SDL_Renderer* renderer, const std::string& path) {
  std::vector<SDL_Texture*> frames;
  SDL_Surface* strip = IMG_Load(path.c_str());
  if (!strip) {
    SDL_Log("Unable to load %s: %s", path.c_str(), SDL_GetError());
    return frames;
  }
  // Copy pixels as they are: blending onto the empty frame would darken
  // every partly transparent pixel.
  SDL_SetSurfaceBlendMode(strip, SDL_BLENDMODE_NONE);
  for (int x = 0; x < strip->w; x += kFrameSize) {
    SDL_Surface* frame = SDL_CreateSurface(kFrameSize, kFrameSize, strip->format);
    if (!frame) continue;
    const SDL_Rect source{x, 0, kFrameSize, kFrameSize};
    SDL_BlitSurface(strip, &source, frame, nullptr);
    if (SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer, frame)) frames.push_back(texture);
    SDL_DestroySurface(frame);
  }
  SDL_DestroySurface(strip);
  return frames;
}

}  // namespace lithona
