// The materials list above the statistics pinned to the bottom.
#include "idle_panel.h"

#include <imgui.h>

#include "figure.h"
#include "look.h"

namespace lithona {

MaterialList::Request IdlePanel::Draw(const Database& database, const EditHistory& history,
                                      const std::string& importReport, const std::string& saveProblem) {
  // The idle panel counts a spacing above each of its two lines.
  float problemHeight = 0.0f;
  if (!saveProblem.empty())
    problemHeight = ImGui::GetTextLineHeight() +
                    ExtraWrappedHeight(saveProblem, ImGui::GetContentRegionAvail().x) +
                    ImGui::GetStyle().ItemSpacing.y;
  const MaterialList::Request request =
      materials.Draw(database, history, importReport,
                     ImGui::GetContentRegionAvail().y - PinnedRowsHeight(2, 2) - problemHeight);
  if (!saveProblem.empty()) WrappedRedText(saveProblem);
  ImGui::Text("%d samples loaded", static_cast<int>(database.samples.size()));
  ImGui::Text("%s mean scan value", Figure("%.0f", database.MeanScanValue()).c_str());
  return request;
}

}  // namespace lithona
