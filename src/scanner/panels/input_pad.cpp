// The scan value's field and the keypad.
#include "input_pad.h"

#include <cfloat>

#include <imgui.h>

#include "int32_field.h"
#include "scan_value.h"

namespace lithona {

PadInput DrawInputPad(int32_t& scanValue) {
  const int32_t before = scanValue;
  PadInput input;

  // The number field fills the row up to the right edge; no +/- buttons.
  ImGui::SetNextItemWidth(-FLT_MIN);
  InputInt32("##value", &scanValue, 0, 100);

  // Three buttons and the two gaps between them fill a row exactly.
  const float spacing = ImGui::GetStyle().ItemSpacing.x;
  const float width = (ImGui::GetContentRegionAvail().x - 2 * spacing) / 3;
  const ImVec2 size(width, 2 * ImGui::GetFrameHeight());

  constexpr const char* kRows[3][3] = {{"7", "8", "9"}, {"4", "5", "6"}, {"1", "2", "3"}};
  for (const auto& row : kRows) {
    for (int column = 0; column < 3; ++column) {
      if (column > 0) ImGui::SameLine(0, -1);
      if (ImGui::Button(row[column], size)) {
        scanValue = AppendDigit(scanValue, row[column][0] - '0');
        input.digitClicked = true;
      }
    }
  }
  // "0" spans two buttons and the gap between them, so "Clear" sits under
  // the right-hand column.
  if (ImGui::Button("0", ImVec2(2 * width + spacing, size.y))) {
    scanValue = AppendDigit(scanValue, 0);
    input.digitClicked = true;
  }
  ImGui::SameLine(0, -1);
  if (ImGui::Button("Clear", size)) scanValue = 0;

  input.changed = scanValue != before;
  return input;
}

}  // namespace lithona
