// The shared table, message and pinning helpers of look.h.
#include "look.h"

namespace lithona {

bool BeginListTable(const char* id, int columns, float height) {
  constexpr ImGuiTableFlags kFlags = ImGuiTableFlags_ScrollY | ImGuiTableFlags_RowBg |
                                     ImGuiTableFlags_SizingFixedFit | ImGuiTableFlags_PadOuterX;
  if (height > ImGui::GetFrameHeight() && ImGui::BeginTable(id, columns, kFlags, ImVec2(0.0f, height))) {
    ImGui::TableSetupScrollFreeze(0, 1);
    return true;
  }
  ImGui::Dummy(ImVec2(0.0f, height));
  return false;
}

float ColumnWidth(const char* widest) {
  return ImGui::CalcTextSize(widest).x;
}

void WrappedRedText(const std::string& text) {
  WrappedColoredText(text, kErrorRed);
}

void WrappedColoredText(const std::string& text, const ImVec4& color) {
  ImGui::PushTextWrapPos(0.0f);
  ImGui::TextColored(color, "%s", text.c_str());
  ImGui::PopTextWrapPos();
}

float ExtraWrappedHeight(const std::string& text, float width) {
  return ImGui::CalcTextSize(text.c_str(), nullptr, false, width).y - ImGui::GetTextLineHeight();
}

float PinnedRowsHeight(int rows, int gaps) {
  return static_cast<float>(rows) * ImGui::GetFrameHeight() +
         static_cast<float>(gaps) * ImGui::GetStyle().ItemSpacing.y;
}

void PinToBottom(float height) {
  ImGui::Dummy(ImVec2(0.0f, ImGui::GetContentRegionAvail().y - height));
}

}  // namespace lithona
