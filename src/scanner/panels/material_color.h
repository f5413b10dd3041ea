// The colour of a material: its rock's tint, its swatch in the list and its
// dots on the plot.
#pragma once

#include <string>

#include <imgui.h>

namespace lithona {

// Grey for "Unknown", yellow-green for "Quantanium" (kQuantaniumTint), else
// a fixed hue hashed from the name's bytes (CityHash64). Names are compared
// whole and with their letter case, so "quantanium" gets a hue of its own.
ImVec4 MaterialColor(const std::string& material);

}  // namespace lithona
