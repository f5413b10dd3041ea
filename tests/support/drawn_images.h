// The rock images a frame drew, read from Dear ImGui's draw data.
#pragma once

#include <vector>

#include <imgui.h>
#include <imgui_internal.h>

#include "lithona.h"

namespace lithona::test {

// One textured quad drawn from a rock frame in the last frame.
struct DrawnImage {
  SDL_Texture* texture = nullptr;
  ImRect rect;
  ImU32 tint = 0;
};

// The rock images of the last frame (the glow's and the rock's), in drawing
// order: every quad drawn with one of `scanner`'s rock frames.
std::vector<DrawnImage> DrawnRockImages(const Lithona& scanner);

}  // namespace lithona::test
