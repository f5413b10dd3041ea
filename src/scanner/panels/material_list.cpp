// The learned materials.
//
// Index of this file:
// [SECTION] The buttons above the list
// [SECTION] One row
// [SECTION] Sorting and filtering
// [SECTION] MaterialList

#include "material_list.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include <SDL3/SDL.h>
#include <imgui.h>
#include <imgui_internal.h>
#include <imgui_stdlib.h>

#include "look.h"
#include "material_color.h"
#include "plural.h"
#include "undo_line.h"

namespace lithona {

namespace {

constexpr const char* kEmptyStoreHint =
    "Nothing learned yet: type a scan value, correct the count and "
    "the material, then press Add to record the first sample.";
constexpr const char* kNothingMatches = "No material matches";

//-----------------------------------------------------------------------------
// [SECTION] The buttons above the list
//-----------------------------------------------------------------------------

void DrawTransferButtons(bool anySample, MaterialList::Request& request) {
  if (ImGui::Button("Import...")) request.importFile = true;
  if (ImGui::IsItemHovered())
    Tooltip("Add the samples of a sample file (dropping it onto the window does too)");
  ImGui::SameLine();
  ImGui::BeginDisabled(!anySample);
  if (ImGui::Button("Export...")) request.exportAll = true;
  if (ImGui::IsItemHovered()) Tooltip("Write every sample to a file, for a friend to import");
  ImGui::EndDisabled();
  ImGui::SameLine();
  if (ImGui::Button("Data folder")) request.openFolder = true;
  if (ImGui::IsItemHovered()) Tooltip("Open the folder that keeps the samples, for backups and hand edits");
}

// The line that offers the review of held imported samples.
void DrawHeldLine(size_t held, MaterialList::Request& request) {
  const float button = ImGui::CalcTextSize("Review").x + 2 * ImGui::GetStyle().FramePadding.x;
  ImGui::AlignTextToFramePadding();
  ImGui::PushStyleColor(ImGuiCol_Text, kWarningOrange);
  TextFitted(HeldLine(held), ImGui::GetContentRegionAvail().x - button - ImGui::GetStyle().ItemSpacing.x);
  ImGui::PopStyleColor();
  ImGui::SameLine();
  if (ImGui::SmallButton("Review")) request.review = true;
  if (ImGui::IsItemHovered()) Tooltip("See why each was held, and take or leave it");
}

//-----------------------------------------------------------------------------
// [SECTION] One row
//-----------------------------------------------------------------------------

// A square in the material's rock colour, one text line high.
void Swatch(const std::string& material) {
  const float side = ImGui::GetTextLineHeight();
  const ImVec2 corner = ImGui::GetCursorScreenPos();
  ImGui::GetWindowDrawList()->AddRectFilled(corner, ImVec2(corner.x + side, corner.y + side),
                                            ImGui::GetColorU32(MaterialColor(material)), 0.2f * side);
  ImGui::Dummy(ImVec2(side, side));
}

// Returns whether the row was clicked.
bool DrawRow(const MaterialSummary& row, size_t index, bool picked) {
  ImGui::TableNextRow();
  ImGui::PushID(static_cast<int>(index));
  ImGui::TableNextColumn();
  Swatch(row.name);
  ImGui::TableNextColumn();
  // The whole row is the button that opens the material. A name too long
  // for its column is cut with an ellipsis, under the same id.
  const std::string shown = FitWithEllipsis(row.name, ImGui::GetContentRegionAvail().x);
  const std::string label = shown == row.name ? row.name : shown + "###" + row.name;
  const bool clicked = ImGui::Selectable(label.c_str(), picked, ImGuiSelectableFlags_SpanAllColumns);
  if (shown != row.name && ImGui::IsItemHovered()) Tooltip(row.name);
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
      Tooltip("Within 0.4 % of a neighbour: a scan value between the two is ambiguous.");
  }
  ImGui::PopID();
  return clicked;
}

//-----------------------------------------------------------------------------
// [SECTION] Sorting and filtering
//-----------------------------------------------------------------------------

// The spread a row sorts by: none (one sample, or no per-rock value) below
// every spread.
double SortedSpread(const MaterialSummary& row) {
  return row.samples > 1 && row.spread == row.spread ? row.spread : -1.0;
}

// Compares rows `a` and `b` (indices into `rows`, which is by per-rock
// value) by `by`: negative, zero or positive.
int Compare(const std::vector<MaterialSummary>& rows, size_t a, size_t b, MaterialList::SortBy by) {
  const MaterialSummary& x = rows[a];
  const MaterialSummary& y = rows[b];
  switch (by) {
    case MaterialList::SortBy::kName:
      // Letter case set aside as completion sets it aside, in every script.
      if (const int folded = SDL_strcasecmp(x.name.c_str(), y.name.c_str())) return folded;
      return x.name.compare(y.name);
    case MaterialList::SortBy::kSeen:
      return (x.samples > y.samples) - (x.samples < y.samples);
    case MaterialList::SortBy::kSpread:
      return (SortedSpread(x) > SortedSpread(y)) - (SortedSpread(x) < SortedSpread(y));
    case MaterialList::SortBy::kPerRock:
      break;
  }
  return (a > b) - (a < b);
}

}  // namespace

std::string HeldLine(size_t held) {
  return Plural(held, "imported sample", "imported samples") + " held for review";
}

//-----------------------------------------------------------------------------
// [SECTION] MaterialList
//-----------------------------------------------------------------------------

const std::vector<MaterialSummary>& MaterialList::Rows(const Database& database) {
  if (database.revision != revision) {
    const bool filterFound = !filter.empty() && !Shown().empty();
    rows = SummarizeMaterials(database);
    revision = database.revision;
    arranged_ = false;
    if (filterFound && Shown().empty()) filter.clear();
  }
  return rows;
}

void MaterialList::FollowRename(const std::string& from, const std::string& to) {
  if (!filter.empty() && SDL_strcasestr(from.c_str(), filter.c_str()) &&
      !SDL_strcasestr(to.c_str(), filter.c_str()))
    filter = to;
  if (picked == from) picked = to;
}

const std::vector<size_t>& MaterialList::Shown() {
  if (arranged_ && arrangedFilter_ == filter) return shown_;
  shown_.clear();
  for (size_t i = 0; i < rows.size(); ++i)
    if (filter.empty() || SDL_strcasestr(rows[i].name.c_str(), filter.c_str())) shown_.push_back(i);
  // Equal keys keep the per-rock order, whichever the direction.
  std::stable_sort(shown_.begin(), shown_.end(), [this](size_t a, size_t b) {
    const int order = Compare(rows, a, b, sortBy);
    return descending ? order > 0 : order < 0;
  });
  arranged_ = true;
  arrangedFilter_ = filter;
  if (picked && std::none_of(shown_.begin(), shown_.end(), [&](size_t i) { return rows[i].name == *picked; }))
    picked.reset();
  return shown_;
}

void MaterialList::MovePick(int step) {
  const std::vector<size_t>& order = Shown();
  if (order.empty()) return;
  const auto at =
      std::find_if(order.begin(), order.end(), [&](size_t i) { return picked && rows[i].name == *picked; });
  const int last = static_cast<int>(order.size()) - 1;
  int next = 0;
  if (at == order.end()) {
    next = step > 0 ? 0 : last;
  } else {
    next = std::clamp(static_cast<int>(at - order.begin()) + step, 0, last);
  }
  picked = rows[order[static_cast<size_t>(next)]].name;
  scrollToPick_ = true;
}

void MaterialList::FollowKeys(bool fromFilter, Request& request) {
  if (ImGui::IsKeyPressed(ImGuiKey_DownArrow)) MovePick(1);
  if (ImGui::IsKeyPressed(ImGuiKey_UpArrow)) MovePick(-1);
  if (ImGui::IsKeyPressed(ImGuiKey_Enter, false) || ImGui::IsKeyPressed(ImGuiKey_KeypadEnter, false)) {
    if (picked) {
      request.open = picked;
    } else if (fromFilter && !Shown().empty()) {
      request.open = rows[Shown().front()].name;
    }
  }
  if (ImGui::IsKeyPressed(ImGuiKey_Escape, false)) picked.reset();
}

MaterialList::Request MaterialList::Draw(const Database& database, const EditHistory& history,
                                         const std::string& report, const std::string& reportPath,
                                         float height, size_t held) {
  Request request;
  const float top = ImGui::GetCursorPosY();
  DrawTransferButtons(!database.samples.empty(), request);
  if (!report.empty()) {
    // The report of an import of many files can run long: past what leaves
    // the undo line, the filter, the list's header and up to three rows
    // their room, it scrolls.
    const ImGuiStyle& style = ImGui::GetStyle();
    const float listRow = ImGui::GetTextLineHeight() + 2 * style.CellPadding.y;
    const size_t kept = Rows(database).empty() ? 3 : std::min<size_t>(rows.size(), 3);
    const int lines = held > 0 ? 3 : 2;  // the held line, the undo line, the filter
    const float most = height - (ImGui::GetCursorPosY() - top) - PinnedRowsHeight(lines, lines) -
                       static_cast<float>(kept + 1) * listRow;
    const float needed =
        ClosableMessageHeight(report, ImGui::GetContentRegionAvail().x) + style.ItemSpacing.y;
    const bool scrolling = BeginMessages("##report", needed, std::max(most, ImGui::GetTextLineHeight()));
    request.closeReport = ClosableMessage("##close report", report, ImGui::GetStyleColorVec4(ImGuiCol_Text));
    EndMessages(scrolling);
  }
  if (!report.empty() && !reportPath.empty()) CopyableLine("##reportPath", reportPath);
  if (held > 0) DrawHeldLine(held, request);
  const UndoAsked undo = DrawUndoLine(history);
  request.undo = undo.undo;
  request.redo = undo.redo;

  Rows(database);
  float left = height - (ImGui::GetCursorPosY() - top);
  if (rows.empty()) {
    ImGui::TextWrapped("%s", kEmptyStoreHint);
    ImGui::Dummy(ImVec2(0.0f, height - (ImGui::GetCursorPosY() - top)));
    return request;
  }

  // The filter shows once the rows (and the header) no longer fit.
  const ImGuiStyle& style = ImGui::GetStyle();
  const float rowHeight = ImGui::GetTextLineHeight() + 2 * style.CellPadding.y;
  bool filterHadKeys = false;
  if (!filter.empty() || static_cast<float>(rows.size() + 1) * rowHeight > left) {
    ImGui::SetNextItemWidth(-FLT_MIN);
    ImGui::InputTextWithHint("##filter", "Filter by name", &filter, ImGuiInputTextFlags_EscapeClearsAll);
    // Escape clears the text and lets the field go at once (the flag alone
    // lets go only at a second Escape): what is typed next is a scan value.
    if (ImGui::IsItemActive() && ImGui::IsKeyPressed(ImGuiKey_Escape, false)) ImGui::ClearActiveID();
    // This frame's keys were the field's: it had them, or Enter or Escape
    // just let it go.
    filterHadKeys = ImGui::IsItemActive() || ImGui::IsItemDeactivated();
    left = height - (ImGui::GetCursorPosY() - top);
  }
  const bool shownBefore = drawnInFrame_ == ImGui::GetFrameCount() - 1;
  drawnInFrame_ = ImGui::GetFrameCount();
  if (shownBefore && (!ImGui::GetIO().WantCaptureKeyboard || filterHadKeys))
    FollowKeys(filterHadKeys, request);

  if (Shown().empty()) {
    ImGui::TextUnformatted(kNothingMatches);
    ImGui::Dummy(ImVec2(0.0f, std::max(0.0f, height - (ImGui::GetCursorPosY() - top))));
    return request;
  }

  if (!BeginListTable("##materials", 6, left, ImGuiTableFlags_Sortable | ImGuiTableFlags_NoSavedSettings))
    return request;
  // Fixed columns as wide as their header or the widest value they hold;
  // the headers that sort leave room for the sort arrow.
  const float arrow = ImGui::GetTextLineHeight() * 0.65f + style.ItemInnerSpacing.x;
  constexpr ImGuiTableColumnFlags kNumber =
      ImGuiTableColumnFlags_WidthFixed | ImGuiTableColumnFlags_PreferSortDescending;
  ImGui::TableSetupColumn("##colour", ImGuiTableColumnFlags_WidthFixed | ImGuiTableColumnFlags_NoSort,
                          ImGui::GetTextLineHeight());
  ImGui::TableSetupColumn("Material", ImGuiTableColumnFlags_WidthStretch, 0.0f,
                          static_cast<ImGuiID>(SortBy::kName));
  ImGui::TableSetupColumn("Per rock", ImGuiTableColumnFlags_WidthFixed | ImGuiTableColumnFlags_DefaultSort,
                          ColumnWidth("Per rock") + arrow, static_cast<ImGuiID>(SortBy::kPerRock));
  ImGui::TableSetupColumn("Seen", kNumber, ColumnWidth("0000") + arrow, static_cast<ImGuiID>(SortBy::kSeen));
  ImGui::TableSetupColumn("Spread", kNumber, ColumnWidth("\u00b10.00%") + arrow,
                          static_cast<ImGuiID>(SortBy::kSpread));
  ImGui::TableSetupColumn("##mark", ImGuiTableColumnFlags_WidthFixed | ImGuiTableColumnFlags_NoSort,
                          ColumnWidth("!"));
  // The table starts from its default sort; the order the list holds (one
  // remembered from an earlier run) is handed to it once.
  if (!sortHandedOver_) {
    ImGui::TableSetColumnSortDirection(
        static_cast<int>(sortBy) + 1,
        descending ? ImGuiSortDirection_Descending : ImGuiSortDirection_Ascending, false);
    sortHandedOver_ = true;
  }
  if (ImGuiTableSortSpecs* sort = ImGui::TableGetSortSpecs(); sort && sort->SpecsDirty) {
    if (sort->SpecsCount > 0) {
      sortBy = static_cast<SortBy>(sort->Specs[0].ColumnUserID);
      descending = sort->Specs[0].SortDirection == ImGuiSortDirection_Descending;
    }
    sort->SpecsDirty = false;
    arranged_ = false;
  }
  ImGui::TableHeadersRow();

  const std::vector<size_t>& order = Shown();
  int pickedAt = -1;
  for (size_t i = 0; picked && i < order.size(); ++i)
    if (rows[order[i]].name == *picked) pickedAt = static_cast<int>(i);
  ImGuiListClipper clipper;
  clipper.Begin(static_cast<int>(order.size()));
  if (scrollToPick_ && pickedAt >= 0) clipper.IncludeItemByIndex(pickedAt);
  while (clipper.Step()) {
    for (int i = clipper.DisplayStart; i < clipper.DisplayEnd; ++i) {
      const MaterialSummary& row = rows[order[static_cast<size_t>(i)]];
      if (DrawRow(row, order[static_cast<size_t>(i)], i == pickedAt)) request.open = row.name;
      if (i == pickedAt && scrollToPick_) {
        ImGui::ScrollToItem(ImGuiScrollFlags_KeepVisibleEdgeY);
        scrollToPick_ = false;
      }
    }
  }
  ImGui::EndTable();
  return request;
}

}  // namespace lithona
