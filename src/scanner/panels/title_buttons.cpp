#include "title_buttons.h"

#include <imgui_internal.h>

#include "look.h"

namespace lithona {

namespace {

// A square button of the text's height at `x` on the title bar, its hover
// light as the close button's; returns whether it was clicked.
bool BarButton(const char* id, float x, bool& hovered) {
  const ImGuiStyle& style = ImGui::GetStyle();
  const float side = ImGui::GetFontSize();
  const ImVec2 at(x, ImGui::GetCurrentWindow()->Pos.y + style.FramePadding.y);
  ImGui::SetCursorScreenPos(at);
  const bool clicked = ImGui::InvisibleButton(id, ImVec2(side, side));
  hovered = ImGui::IsItemHovered();
  if (hovered)
    ImGui::GetWindowDrawList()->AddRectFilled(
        at, ImVec2(at.x + side, at.y + side),
        ImGui::GetColorU32(ImGui::IsItemActive() ? ImGuiCol_ButtonActive : ImGuiCol_ButtonHovered));
  return clicked;
}

// A push pin seen from the side, its head up: filled and bright while it
// holds the window on top, an outline while it does not.
void DrawPin(const ImRect& box, bool pinned) {
  ImDrawList* draw = ImGui::GetWindowDrawList();
  const float s = box.GetWidth();
  const ImVec2 c = box.GetCenter();
  const ImU32 colour = ImGui::GetColorU32(pinned ? kWarningOrange : ImGui::GetStyleColorVec4(ImGuiCol_Text));
  const float thickness = ImMax(1.0f, s / 14.0f);
  const ImVec2 headMin(c.x - 0.22f * s, c.y - 0.40f * s);
  const ImVec2 headMax(c.x + 0.22f * s, c.y - 0.10f * s);
  const ImVec2 collarMin(c.x - 0.34f * s, c.y - 0.10f * s);
  const ImVec2 collarMax(c.x + 0.34f * s, c.y + 0.02f * s);
  if (pinned) {
    draw->AddRectFilled(headMin, headMax, colour, 0.08f * s);
    draw->AddRectFilled(collarMin, collarMax, colour);
  } else {
    draw->AddRect(headMin, headMax, colour, 0.08f * s, 0, thickness);
    draw->AddRect(collarMin, collarMax, colour, 0.0f, 0, thickness);
  }
  draw->AddLine(ImVec2(c.x, c.y + 0.02f * s), ImVec2(c.x, c.y + 0.42f * s), colour, thickness);
}

}  // namespace

TitleBarAsked DrawTitleBarButtons(float right, bool pinned, float& left) {
  TitleBarAsked asked;
  const float side = ImGui::GetFontSize();
  const float gap = ImGui::GetStyle().ItemInnerSpacing.x;
  bool hovered = false;

  const float helpX = right - side;
  asked.help = BarButton("?", helpX, hovered);
  ImGui::GetWindowDrawList()->AddText(
      ImVec2(helpX + (side - ImGui::CalcTextSize("?").x) / 2, ImGui::GetItemRectMin().y),
      ImGui::GetColorU32(ImGuiCol_Text), "?");
  if (hovered) Tooltip("Keys and how to import (F1)");

  const float pinX = helpX - gap - side;
  asked.pin = BarButton("##pin", pinX, hovered);
  DrawPin(ImRect(ImGui::GetItemRectMin(), ImGui::GetItemRectMax()), pinned);
  if (hovered) Tooltip(pinned ? "Kept above other windows: click to stop" : "Keep above other windows");

  left = pinX;
  return asked;
}

}  // namespace lithona
