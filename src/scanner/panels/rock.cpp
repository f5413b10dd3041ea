// The rock's frame at a time, its tint and glow, and the time to its next
// change.
#include "rock.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include <imgui.h>

#include "look.h"
#include "material_color.h"

namespace lithona {

namespace {

constexpr float kRockSize = 256.0f;
constexpr double kRockFramesPerSecond = 12.0;
// The glow is redrawn twice for every rock frame: smooth enough for its slow
// pulse, and on the rock's own clock, so each new rock frame falls on a step
// of the glow instead of adding a frame of its own between two steps.
constexpr double kGlowStepsPerSecond = 2 * kRockFramesPerSecond;
constexpr ImVec4 kNoBackground(0.0f, 0.0f, 0.0f, 0.0f);

// Dear ImGui's SDL_Renderer backend takes the SDL_Texture pointer itself as
// the texture identifier.
ImTextureRef TextureRef(SDL_Texture* texture) {
  return ImTextureRef(static_cast<ImTextureID>(reinterpret_cast<intptr_t>(texture)));
}

// The animation frame shown at `elapsed` seconds: 12 a second, wrapping over
// `frameCount` (not 0). Taken modulo the count before converting, so no run
// time, however long, overflows an integer, and a negative, infinite or NaN
// time still lands on a valid frame.
size_t RockFrameAt(double elapsed, size_t frameCount) {
  const double count = static_cast<double>(frameCount);
  double step = std::trunc(std::fmod(elapsed * kRockFramesPerSecond, count));
  if (std::isnan(step)) return 0;
  if (step < 0) step += count;
  return static_cast<size_t>(step) % frameCount;
}

}  // namespace

void DrawRock(const std::vector<SDL_Texture*>& frames, double elapsed, const std::string& material,
              float scale) {
  const float rockSize = kRockSize * scale;
  const float width = ImGui::GetContentRegionAvail().x;
  if (frames.empty()) {
    ImGui::SetCursorPosX((width - rockSize) / 2);
    ImGui::Dummy(ImVec2(rockSize, rockSize));
    return;
  }
  // Two clocks on purpose: the rock turns with `elapsed`, the scanner's own
  // time that the frame loop advances (setting it picks a frame), while the
  // glow pulses with Dear ImGui's running time, apart from the turning and
  // set through the UI context where the pulse is checked.
  const ImTextureRef frame = TextureRef(frames[RockFrameAt(elapsed, frames.size())]);
  if (material == kGlowingMaterial) {
    // A larger, translucent copy behind the rock, centred on it, pulsing
    // between the rock's size and 16 % more. The screen y is set back as a
    // window y: the window sits at the origin.
    const float y0 = ImGui::GetCursorScreenPos().y;
    const float f = static_cast<float>(std::sin(5.0 * ImGui::GetTime())) * 0.08f + 0.08f;
    const float size = (1.0f + f) * rockSize;
    ImGui::SetCursorPosX((width - size) / 2);
    ImGui::SetCursorPosY(y0 - f * rockSize / 2);
    const ImVec4 glow(kQuantaniumTint.x, kQuantaniumTint.y, kQuantaniumTint.z, 0.5f - f);
    ImGui::ImageWithBg(frame, ImVec2(size, size), ImVec2(0, 0), ImVec2(1, 1), kNoBackground, glow);
    ImGui::SetCursorPosY(y0);
  }
  ImGui::SetCursorPosX((width - rockSize) / 2);
  ImGui::ImageWithBg(frame, ImVec2(rockSize, rockSize), ImVec2(0, 0), ImVec2(1, 1), kNoBackground,
                     MaterialColor(material));
}

float RockScaleWithin(float height, float scale) {
  return std::clamp(height / kRockSize, 0.0f, scale);
}

double SecondsToNextRockChange(size_t frameCount, double elapsed, const std::string& material) {
  double rate = 0.0;  // changes a second
  if (frameCount > 1) rate = kRockFramesPerSecond;
  if (frameCount > 0 && material == kGlowingMaterial) rate = kGlowStepsPerSecond;
  if (rate == 0.0) return std::numeric_limits<double>::infinity();
  const double step = elapsed * rate;
  return (std::floor(step) + 1.0 - step) / rate;
}

}  // namespace lithona
