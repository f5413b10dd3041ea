// The colour rule of a material name.
#include "material_color.h"

#include "city_hash.h"
#include "look.h"

namespace lithona {

ImVec4 MaterialColor(const std::string& material) {
  if (material == "Unknown") return ImVec4(0.5f, 0.5f, 0.5f, 1.0f);
  if (material == kGlowingMaterial) return kQuantaniumTint;
  // Every other name, the empty one included, gets a fixed hue of its own at
  // a saturation and brightness that read well on the dark window.
  const float hue = static_cast<float>(CityHash64(material) % 360) / 360.0f;
  ImVec4 color(0.0f, 0.0f, 0.0f, 1.0f);
  ImGui::ColorConvertHSVtoRGB(hue, 0.6f, 0.9f, color.x, color.y, color.z);
  return color;
}

}  // namespace lithona
