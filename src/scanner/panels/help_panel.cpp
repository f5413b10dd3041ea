// What the help lists, and how it is drawn.
#include "help_panel.h"

#include <imgui.h>

namespace lithona {

namespace {

struct KeyHelp {
  const char* keys;
  const char* what;
};

constexpr KeyHelp kKeys[] = {
    {"0-9", "type the scan value (the number pad too)"},
    {"Backspace", "drop the last digit"},
    {"Escape", "clear the value; leave a list, a view or this help"},
    {"Enter", "record the result shown; open the material picked in the list"},
    {"Tab", "complete a material's name"},
    {"Up, Down", "pick a material in the list"},
    {"Ctrl+Z", "undo the last change"},
    {"Ctrl+Shift+Z", "redo it"},
    {"F1", "this help"},
};

constexpr const char* kImporting =
    "To add a friend's samples, drop their sample file onto the window, or "
    "click Import... under the keypad and choose it. Export... writes yours "
    "to a file for them.";

}  // namespace

void HelpPanel::Draw() {
  if (!open) return;
  // A region of the UI window rather than a window of its own: a window in
  // front would take the focus from the UI window at every click on the
  // title bar, and with it the click.
  if (ImGui::BeginChild("##help", ImVec2(0.0f, 0.0f))) {
    ImGui::TextUnformatted("Keys");
    ImGui::Separator();
    if (ImGui::BeginTable("##keys", 2)) {
      ImGui::TableSetupColumn("##key", ImGuiTableColumnFlags_WidthFixed);
      ImGui::TableSetupColumn("##what", ImGuiTableColumnFlags_WidthStretch);
      for (const KeyHelp& key : kKeys) {
        ImGui::TableNextRow();
        ImGui::TableNextColumn();
        ImGui::TextUnformatted(key.keys);
        ImGui::TableNextColumn();
        ImGui::TextWrapped("%s", key.what);
      }
      ImGui::EndTable();
    }
    ImGui::Spacing();
    ImGui::TextUnformatted("Import");
    ImGui::Separator();
    ImGui::TextWrapped("%s", kImporting);
    ImGui::Spacing();
    ImGui::TextDisabled("Click or press Escape to close.");
  }
  if (ImGui::IsWindowHovered(ImGuiHoveredFlags_ChildWindows) && ImGui::IsMouseClicked(ImGuiMouseButton_Left))
    open = false;
  ImGui::EndChild();
}

}  // namespace lithona
