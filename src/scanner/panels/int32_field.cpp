// InputInt32: Dear ImGui's 64-bit scalar field, held to the 32-bit range.
#include "int32_field.h"

#include <limits>

#include <imgui.h>

namespace lithona {

bool InputInt32(const char* label, int32_t* value, int step, int fastStep) {
  // The text is read as a 64-bit number, which holds every value of ten
  // digits or fewer exactly; longer ones saturate, so they too are caught by
  // the range check below rather than wrapping into it.
  int64_t wide = *value;
  const int64_t wideStep = step;
  const int64_t wideFastStep = fastStep;
  if (!ImGui::InputScalar(label, ImGuiDataType_S64, &wide, step > 0 ? &wideStep : nullptr,
                          fastStep > 0 ? &wideFastStep : nullptr, "%lld"))
    return false;
  if (wide < std::numeric_limits<int32_t>::min() || wide > std::numeric_limits<int32_t>::max()) return false;
  const bool changed = wide != *value;
  *value = static_cast<int32_t>(wide);
  return changed;
}

}  // namespace lithona
