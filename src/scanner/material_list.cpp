/*
 * Draws the learned materials in immediate mode, reading the scanner's state anew on each call.
 * RenderLearnedMaterials measures what the import report and undo line take up, then gives the
 * remaining height to the table or to a hint when there are no rows. Row data comes from
 * MaterialList::Rows, a cache keyed on the database revision. Clicks act at once on the same
 * scanner, through Undo, Redo or materialView.Open, so the order of the steps matters.
 */
#include "material_list.h"

#include <cstdio>
#include <string>

#include <imgui.h>

#include "lithona.h"

namespace lithona {

namespace {

const ImVec4 kAmbiguousOrange(1.0f, 0.65f, 0.1f, 1.0f);
constexpr const char* kEmptyStoreHint =
    "Nothing learned yet: type a scan value, correct the count and "
    "the material, then press Add to record the first sample.";

// A square in the material's rock colour, one text line high.
void Swatch(const std::string& material) {
  const float side = ImGui::GetTextLineHeight();
  const ImVec2 corner = ImGui::GetCursorScreenPos();
  ImGui::GetWindowDrawList()->AddRectFilled(corner, ImVec2(corner.x + side, corner.y + side),
                                            ImGui::GetColorU32(Lithona::GetMaterialColor(material)),
                                            0.2f * side);
  // Drawing through the draw list does not move the cursor, so this reserves the square's space in
  // the layout.
  ImGui::Dummy(ImVec2(side, side));
}

// The line offering to take the newest change back (or to make the last
// undone one again), with its buttons; nothing before the first change.
void RenderUndoLine(Lithona& scanner) {
  const EditHistory::Step* latest = scanner.history.Latest();
  const EditHistory::Step* redo = scanner.history.NextRedo();
  if (!latest && !redo) return;
  if (latest) {
    ImGui::AlignTextToFramePadding();
    ImGui::TextUnformatted(latest->label.c_str());
  } else {
    ImGui::AlignTextToFramePadding();
    ImGui::Text("Undone: %s", redo->label.c_str());
  }
  if (latest) {
    ImGui::SameLine();
    if (ImGui::SmallButton("Undo")) scanner.Undo();
  }
  // The Undo click above may already have changed the history, so from here `redo` is only tested,
  // not read.
  if (redo) {
    ImGui::SameLine();
    if (ImGui::SmallButton("Redo")) scanner.Redo();
  }
}

void RenderRow(Lithona& scanner, const MaterialSummary& row, int index) {
  ImGui::TableNextRow();
  // The list position keeps widget ids distinct between rows.
  ImGui::PushID(index);
  ImGui::TableNextColumn();
  Swatch(row.name);
  ImGui::TableNextColumn();
  // The whole row is the button that opens the material.
  if (ImGui::Selectable(row.name.c_str(), false, ImGuiSelectableFlags_SpanAllColumns))
    scanner.materialView.Open(row.name);
  ImGui::TableNextColumn();
  if (row.perRock) {
    ImGui::Text("%d", *row.perRock);
  } else {
    ImGui::TextUnformatted("-");
  }
  ImGui::TableNextColumn();
  ImGui::Text("%d", row.samples);
  ImGui::TableNextColumn();
  // One sample has no spread to show, and the self-comparison is false for NaN; both leave the
  // cell blank. A spread of 0.0042 shows as 0.42%.
  if (row.samples > 1 && row.spread == row.spread) ImGui::Text("\u00b1%.2f%%", row.spread * 100);
  ImGui::TableNextColumn();
  if (row.ambiguous) {
    ImGui::TextColored(kAmbiguousOrange, "!");
    if (ImGui::IsItemHovered())
      ImGui::SetTooltip("Within 0.4 %% of a neighbour: a scan value between the two is ambiguous.");
  }
  ImGui::PopID();
}

}  // namespace

const std::vector<MaterialSummary>& MaterialList::Rows(const Database& database) {
  // The starting revision is the largest uint64_t, so a first call with any other revision fills
  // the cache.
  if (database.revision != revision) {
    rows = SummarizeMaterials(database);
    revision = database.revision;
  }
  return rows;
}

void RenderLearnedMaterials(Lithona& scanner, float height) {
  const float top = ImGui::GetCursorPosY();
  if (!scanner.importReport.empty()) ImGui::TextWrapped("%s", scanner.importReport.c_str());
  RenderUndoLine(scanner);

  // Fetched after the undo line, so an undo that changes the revision already shows in this pass.
  const std::vector<MaterialSummary>& rows = scanner.materialList.Rows(scanner.database);
  const float left = height - (ImGui::GetCursorPosY() - top);
  if (rows.empty()) {
    ImGui::TextWrapped("%s", kEmptyStoreHint);
    // Measured again because the wrapped hint has moved the cursor.
    ImGui::Dummy(ImVec2(0.0f, height - (ImGui::GetCursorPosY() - top)));
    return;
  }

  constexpr ImGuiTableFlags kFlags = ImGuiTableFlags_ScrollY | ImGuiTableFlags_RowBg |
                                     ImGuiTableFlags_SizingFixedFit | ImGuiTableFlags_PadOuterX;
  // BeginTable would take a zero or negative height as relative to the available space, hence the
  // check first.
  if (left > ImGui::GetFrameHeight() && ImGui::BeginTable("##materials", 6, kFlags, ImVec2(0.0f, left))) {
    // Fixed columns as wide as their header or the widest value they hold.
    const auto width = [](const char* widest) { return ImGui::CalcTextSize(widest).x; };
    // Keeps the header row in view while the rows scroll.
    ImGui::TableSetupScrollFreeze(0, 1);
    ImGui::TableSetupColumn("##colour", ImGuiTableColumnFlags_WidthFixed, ImGui::GetTextLineHeight());
    ImGui::TableSetupColumn("Material", ImGuiTableColumnFlags_WidthStretch);
    ImGui::TableSetupColumn("Per rock", ImGuiTableColumnFlags_WidthFixed, width("Per rock"));
    ImGui::TableSetupColumn("Seen", ImGuiTableColumnFlags_WidthFixed, width("0000"));
    ImGui::TableSetupColumn("Spread", ImGuiTableColumnFlags_WidthFixed, width("\u00b10.00%"));
    ImGui::TableSetupColumn("##mark", ImGuiTableColumnFlags_WidthFixed, width("!"));
    ImGui::TableHeadersRow();

    ImGuiListClipper clipper;
    clipper.Begin(static_cast<int>(rows.size()));
    while (clipper.Step()) {
      for (int i = clipper.DisplayStart; i < clipper.DisplayEnd; ++i)
        RenderRow(scanner, rows[static_cast<size_t>(i)], i);
    }
    ImGui::EndTable();
  } else {
    ImGui::Dummy(ImVec2(0.0f, left));
  }
}

}  // namespace lithona
