// The materials list above the notes and the statistics pinned to the
// bottom.
#include "idle_panel.h"

#include <imgui.h>

#include "figure.h"
#include "look.h"

namespace lithona {

namespace {

// The notes in the order they are drawn, each with its colour.
struct ShownNote {
  const std::string& text;
  ImVec4 color;
};

}  // namespace

MaterialList::Request IdlePanel::Draw(const Database& database, const EditHistory& history,
                                      const std::string& importReport, const std::string& reportPath,
                                      const Notes& notes) {
  const ShownNote shown[] = {{notes.setAside, kWarningOrange},
                             {notes.saveProblem, kErrorRed},
                             {notes.hint, ImGui::GetStyleColorVec4(ImGuiCol_Text)}};
  // The idle panel counts a spacing above each of its lines.
  const float width = ImGui::GetContentRegionAvail().x;
  float notesHeight = 0.0f;
  for (const ShownNote& note : shown) {
    if (!note.text.empty())
      notesHeight +=
          ImGui::GetTextLineHeight() + ExtraWrappedHeight(note.text, width) + ImGui::GetStyle().ItemSpacing.y;
  }
  const MaterialList::Request request =
      materials.Draw(database, history, importReport, reportPath,
                     ImGui::GetContentRegionAvail().y - PinnedRowsHeight(2, 2) - notesHeight);
  for (const ShownNote& note : shown) {
    if (!note.text.empty()) WrappedColoredText(note.text, note.color);
  }
  ImGui::Text("%d samples loaded", static_cast<int>(database.samples.size()));
  ImGui::Text("%s mean scan value", Figure("%.0f", database.MeanScanValue()).c_str());
  return request;
}

}  // namespace lithona
