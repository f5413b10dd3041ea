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

bool ClosableMessage(const char* id, const std::string& text, const ImVec4& color) {
  const float side = ImGui::GetFontSize();
  const float left = ImGui::GetCursorPosX();
  const float right = left + ImGui::GetContentRegionAvail().x;
  // The cross first, at the right end of the line, then the text from the
  // line's start: no cursor is moved back over what was drawn.
  ImGui::SetCursorPosX(right - side);
  const bool closed = ImGui::InvisibleButton(id, ImVec2(side, side));
  const bool hovered = ImGui::IsItemHovered();
  // Drawn as Dear ImGui draws a window's close button.
  ImDrawList* draw = ImGui::GetWindowDrawList();
  const ImVec2 corner = ImGui::GetItemRectMin();
  const ImVec2 center(corner.x + side * 0.5f - 0.5f, corner.y + side * 0.5f - 0.5f);
  if (hovered) {
    draw->AddCircleFilled(
        center, side * 0.5f + 1.0f,
        ImGui::GetColorU32(ImGui::IsItemActive() ? ImGuiCol_ButtonActive : ImGuiCol_ButtonHovered));
  }
  const float reach = side * 0.5f * 0.7071f - 1.0f;
  const float thickness = std::max(1.0f, side / 21.0f);
  const ImU32 ink = ImGui::GetColorU32(ImGuiCol_Text);
  draw->AddLine(ImVec2(center.x + reach, center.y + reach), ImVec2(center.x - reach, center.y - reach), ink,
                thickness);
  draw->AddLine(ImVec2(center.x + reach, center.y - reach), ImVec2(center.x - reach, center.y + reach), ink,
                thickness);
  if (hovered) Tooltip("Close this message");
  // Back to the line's start (SameLine's own offset reads 0 as none).
  ImGui::SameLine();
  ImGui::SetCursorPosX(left);
  ImGui::PushTextWrapPos(right - side - ImGui::GetStyle().ItemSpacing.x);
  ImGui::TextColored(color, "%s", text.c_str());
  ImGui::PopTextWrapPos();
  return closed;
}

float ClosableMessageHeight(const std::string& text, float width) {
  const float side = ImGui::GetFontSize();
  const float wrap = width - side - ImGui::GetStyle().ItemSpacing.x;
  return std::max(side, ImGui::CalcTextSize(text.c_str(), nullptr, false, wrap).y);
}

bool BeginMessages(const char* id, float height, float most) {
  if (height <= most) return false;
  ImGui::BeginChild(id, ImVec2(0.0f, most));
  return true;
}

void EndMessages(bool scrolling) {
  if (scrolling) ImGui::EndChild();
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
