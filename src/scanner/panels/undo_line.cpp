/*
 * Turns the edit history into one row, a label followed by the buttons that apply, and hands the
 * clicks back to the caller without changing the history itself.
 */
#include "undo_line.h"

#include <string>

#include <imgui.h>

#include "look.h"

namespace lithona {

namespace {

float SmallButtonWidth(const char* label) {
  return ImGui::CalcTextSize(label).x + 2 * ImGui::GetStyle().FramePadding.x;
}

}  // namespace

UndoAsked DrawUndoLine(const EditHistory& history) {
  UndoAsked asked;
  const EditHistory::Step* latest = history.Latest();
  const EditHistory::Step* redo = history.NextRedo();
  if (!latest && !redo) return asked;
  const float spacing = ImGui::GetStyle().ItemSpacing.x;
  // Each button is counted with the spacing SameLine puts before it, so with both shown the label
  // gives up two spacings and two button widths.
  float buttons = 0.0f;
  if (latest) buttons += spacing + SmallButtonWidth("Undo");
  if (redo) buttons += spacing + SmallButtonWidth("Redo");
  ImGui::AlignTextToFramePadding();
  TextFitted(latest ? latest->label : "Undone: " + redo->label, ImGui::GetContentRegionAvail().x - buttons);
  if (latest) {
    ImGui::SameLine();
    if (ImGui::SmallButton("Undo")) asked.undo = true;
  }
  if (redo) {
    ImGui::SameLine();
    if (ImGui::SmallButton("Redo")) asked.redo = true;
  }
  return asked;
}

}  // namespace lithona
