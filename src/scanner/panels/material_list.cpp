// The learned materials: the import report, the undo line and one row a
// material.
#include "material_list.h"

#include <cmath>

#include <imgui.h>

#include "look.h"
#include "material_color.h"

namespace lithona {

namespace {

constexpr const char* kEmptyStoreHint =
    "Nothing learned yet: type a scan value, correct the count and "
    "the material, then press Add to record the first sample.";

// A square in the material's rock colour, one text line high.
void Swatch(const std::string& material) {
  const float side = ImGui::GetTextLineHeight();
  const ImVec2 corner = ImGui::GetCursorScreenPos();
  ImGui::GetWindowDrawList()->AddRectFilled(corner, ImVec2(corner.x + side, corner.y + side),
                                            ImGui::GetColorU32(MaterialColor(material)), 0.2f * side);
  ImGui::Dummy(ImVec2(side, side));
}

// The line offering to take the newest change back (or to make the last
// undone one again), with its buttons; nothing before the first change.
void DrawUndoLine(const EditHistory& history, MaterialList::Request& request) {
  const EditHistory::Step* latest = history.Latest();
  const EditHistory::Step* redo = history.NextRedo();
  if (!latest && !redo) return;
  ImGui::AlignTextToFramePadding();
  if (latest) {
    ImGui::TextUnformatted(latest->label.c_str());
    ImGui::SameLine();
    if (ImGui::SmallButton("Undo")) request.undo = true;
  } else {
    ImGui::Text("Undone: %s", redo->label.c_str());
  }
  if (redo) {
    ImGui::SameLine();
    if (ImGui::SmallButton("Redo")) request.redo = true;
  }
}

void DrawRow(const MaterialSummary& row, int index, MaterialList::Request& request) {
  ImGui::TableNextRow();
  ImGui::PushID(index);
  ImGui::TableNextColumn();
  Swatch(row.name);
  ImGui::TableNextColumn();
  // The whole row is the button that opens the material.
  if (ImGui::Selectable(row.name.c_str(), false, ImGuiSelectableFlags_SpanAllColumns))
    request.open = row.name;
  ImGui::TableNextColumn();
  if (row.perRock) {
    ImGui::Text("%d", *row.perRock);
  } else {
    ImGui::TextUnformatted("-");
  }
  ImGui::TableNextColumn();
  ImGui::Text("%d", row.samples);
  ImGui::TableNextColumn();
  // A mean of 0 makes the spread infinite, a sample without rocks NaN.
  if (row.samples > 1 && std::isfinite(row.spread)) ImGui::Text("\u00b1%.2f%%", row.spread * 100);
  ImGui::TableNextColumn();
  if (row.ambiguous) {
    ImGui::TextColored(kWarningOrange, "!");
    if (ImGui::IsItemHovered())
      ImGui::SetTooltip("Within 0.4 %% of a neighbour: a scan value between the two is ambiguous.");
  }
  ImGui::PopID();
}

}  // namespace

const std::vector<MaterialSummary>& MaterialList::Rows(const Database& database) {
  if (database.revision != revision) {
    rows = SummarizeMaterials(database);
    revision = database.revision;
  }
  return rows;
}

MaterialList::Request MaterialList::Draw(const Database& database, const EditHistory& history,
                                         const std::string& importReport, float height) {
  Request request;
  const float top = ImGui::GetCursorPosY();
  if (!importReport.empty()) ImGui::TextWrapped("%s", importReport.c_str());
  DrawUndoLine(history, request);

  const std::vector<MaterialSummary>& shown = Rows(database);
  const float left = height - (ImGui::GetCursorPosY() - top);
  if (shown.empty()) {
    ImGui::TextWrapped("%s", kEmptyStoreHint);
    ImGui::Dummy(ImVec2(0.0f, height - (ImGui::GetCursorPosY() - top)));
    return request;
  }
  if (!BeginListTable("##materials", 6, left)) return request;
  // Fixed columns as wide as their header or the widest value they hold.
  ImGui::TableSetupColumn("##colour", ImGuiTableColumnFlags_WidthFixed, ImGui::GetTextLineHeight());
  ImGui::TableSetupColumn("Material", ImGuiTableColumnFlags_WidthStretch);
  ImGui::TableSetupColumn("Per rock", ImGuiTableColumnFlags_WidthFixed, ColumnWidth("Per rock"));
  ImGui::TableSetupColumn("Seen", ImGuiTableColumnFlags_WidthFixed, ColumnWidth("0000"));
  ImGui::TableSetupColumn("Spread", ImGuiTableColumnFlags_WidthFixed, ColumnWidth("\u00b10.00%"));
  ImGui::TableSetupColumn("##mark", ImGuiTableColumnFlags_WidthFixed, ColumnWidth("!"));
  ImGui::TableHeadersRow();

  ImGuiListClipper clipper;
  clipper.Begin(static_cast<int>(shown.size()));
  while (clipper.Step()) {
    for (int i = clipper.DisplayStart; i < clipper.DisplayEnd; ++i)
      DrawRow(shown[static_cast<size_t>(i)], i, request);
  }
  ImGui::EndTable();
  return request;
}

}  // namespace lithona
