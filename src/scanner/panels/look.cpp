// The shared table, message, tooltip and pinning helpers of look.h.
#include "look.h"

#include <algorithm>
#include <cfloat>

#include <imgui_stdlib.h>

namespace lithona {

bool BeginListTable(const char* id, int columns, float height, ImGuiTableFlags moreFlags) {
  constexpr ImGuiTableFlags kFlags = ImGuiTableFlags_ScrollY | ImGuiTableFlags_RowBg |
                                     ImGuiTableFlags_SizingFixedFit | ImGuiTableFlags_PadOuterX;
  if (height > ImGui::GetFrameHeight() &&
      ImGui::BeginTable(id, columns, kFlags | moreFlags, ImVec2(0.0f, height))) {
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

void CopyableLine(const char* id, const std::string& text) {
  std::string shown = text;  // the field wants a buffer; read-only, it leaves it as it is
  ImGui::SetNextItemWidth(-FLT_MIN);
  ImGui::InputText(id, &shown, ImGuiInputTextFlags_ReadOnly | ImGuiInputTextFlags_AutoSelectAll);
}

float ExtraWrappedHeight(const std::string& text, float width) {
  return ImGui::CalcTextSize(text.c_str(), nullptr, false, width).y - ImGui::GetTextLineHeight();
}

void Tooltip(const std::string& text) {
  if (!ImGui::BeginTooltip()) return;
  // The tooltip's own padding on both sides, and the window's margin.
  const ImGuiStyle& style = ImGui::GetStyle();
  const float room = ImGui::GetMainViewport()->Size.x - 4 * style.WindowPadding.x;
  ImGui::PushTextWrapPos(ImGui::GetCursorPosX() + std::min(ImGui::CalcTextSize(text.c_str()).x, room));
  ImGui::TextUnformatted(text.c_str());
  ImGui::PopTextWrapPos();
  ImGui::EndTooltip();
}

std::string FitWithEllipsis(const std::string& text, float width) {
  if (ImGui::CalcTextSize(text.c_str()).x <= width) return text;
  constexpr const char* kEllipsis = "\u2026";
  const float room = width - ImGui::CalcTextSize(kEllipsis).x;
  // The longest head that fits, cut before a byte that continues a UTF-8
  // character.
  size_t length = 0;
  for (size_t next = 1; next <= text.size(); ++next) {
    if (next < text.size() && (static_cast<unsigned char>(text[next]) & 0xC0) == 0x80) continue;
    if (ImGui::CalcTextSize(text.data(), text.data() + next).x > room) break;
    length = next;
  }
  return text.substr(0, length) + kEllipsis;
}

void TextFitted(const std::string& text, float width) {
  const std::string shown = FitWithEllipsis(text, width);
  ImGui::TextUnformatted(shown.c_str());
  if (shown != text && ImGui::IsItemHovered()) Tooltip(text);
}

float PinnedRowsHeight(int rows, int gaps) {
  return static_cast<float>(rows) * ImGui::GetFrameHeight() +
         static_cast<float>(gaps) * ImGui::GetStyle().ItemSpacing.y;
}

void PinToBottom(float height) {
  const float room = ImGui::GetContentRegionAvail().y - height;
  if (room >= 0.0f) {
    ImGui::Dummy(ImVec2(0.0f, room));
    return;
  }
  // Rows taller than the room left (a reason wrapped over two lines under
  // the rock) go up over what is above them, the rock's clear margin,
  // rather than past the window's bottom, where they would add a scroll bar.
  ImGui::SetCursorPosY(ImGui::GetCursorPosY() + room);
}

}  // namespace lithona
