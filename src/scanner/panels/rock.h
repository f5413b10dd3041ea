// The turning rock of the result panel: which frame shows when, its tint,
// the glow of "Quantanium", and when the picture next changes by itself.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include <SDL3/SDL_render.h>

namespace lithona {

// Draws the frame of `frames` that shows at `elapsed` seconds (12 a second,
// wrapping) as a square 256 times `scale` wide, centred across the content
// region and tinted in MaterialColor(material); for "Quantanium" a larger,
// translucent copy pulses behind it. Without frames nothing is drawn but the
// space is kept, so what follows stays where it always is.
void DrawRock(const std::vector<SDL_Texture*>& frames, double elapsed, const std::string& material,
              float scale);

// The scale at which DrawRock's square fits in `height`, at most `scale`:
// the rock gives up size before the rows below it give up room.
float RockScaleWithin(float height, float scale);

// Seconds from `elapsed` until DrawRock draws another picture for
// `material`: the next of `frameCount` frames, or the next step of the
// glow; an infinity when nothing moves (one frame or none, and no glow).
double SecondsToNextRockChange(size_t frameCount, double elapsed, const std::string& material);

}  // namespace lithona
