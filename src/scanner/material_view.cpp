#include "material_view.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include <imgui.h>
#include <imgui_stdlib.h>

#include "lithona.h"
#include "material_name.h"
#include "per_rock.h"

namespace lithona {

namespace {

const ImVec4 kProblemRed(0.8f, 0.0f, 0.0f, 1.0f);

// When the sample was recorded, in local time, from the seconds in the id's
// upper half, as short as the narrow window needs: "14:03" today, "07-25"
// this year, "2023" before; Full() gives all of it for the tooltip.
struct RecordedAt {
  explicit RecordedAt(uint64_t id) {
    const SDL_Time nanoseconds = static_cast<SDL_Time>(id >> 32) * SDL_NS_PER_SECOND;
    SDL_Time now = 0;
    known = SDL_TimeToDateTime(nanoseconds, &when, true);
    if (!SDL_GetCurrentTime(&now) || !SDL_TimeToDateTime(now, &today, true)) today = {};
  }
  std::string Short() const {
    char text[32];
    if (!known) return "?";
    if (today.year == when.year && today.month == when.month && today.day == when.day) {
      std::snprintf(text, sizeof text, "%02d:%02d", when.hour, when.minute);
    } else if (today.year == when.year) {
      std::snprintf(text, sizeof text, "%02d-%02d", when.month, when.day);
    } else {
      std::snprintf(text, sizeof text, "%04d", when.year);
    }
    return text;
  }
  std::string Full() const {
    char text[48];
    if (!known) return "?";
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", when.year, when.month, when.day,
                  when.hour, when.minute, when.second);
    return text;
  }

  SDL_DateTime when{};
  SDL_DateTime today{};
  bool known = false;
};

// The name field, and the rename or merge it asks for on Enter.
void RenderNameRow(Lithona& scanner, MaterialView& view) {
  if (ImGui::Button("Back")) {
    view.Close();
    return;
  }
  ImGui::SameLine();
  ImGui::SetNextItemWidth(-FLT_MIN);
  constexpr ImGuiInputTextFlags kFlags =
      ImGuiInputTextFlags_EnterReturnsTrue | ImGuiInputTextFlags_AutoSelectAll;
  if (!ImGui::InputText("##name", &view.nameEdit, kFlags)) return;

  const std::string name = TrimmedName(view.nameEdit);
  view.problem.clear();
  view.mergeInto.reset();
  if (name == view.material) return;
  if (std::string problem = MaterialNameProblem(name); !problem.empty()) {
    view.problem = std::move(problem);
    return;
  }
  if (std::optional<std::string> known = KnownMaterialIgnoringCase(scanner.database, name, view.material)) {
    view.mergeInto = std::move(known);
    view.mergeFrom = view.material;
    return;
  }
  scanner.RenameMaterial(view.material, name);
  view.Open(name);
}

// Asks once before a rename merges two materials.
void RenderMergeQuestion(Lithona& scanner, MaterialView& view) {
  const auto from = scanner.database.profiles.find(view.mergeFrom);
  const auto into = scanner.database.profiles.find(*view.mergeInto);
  if (from == scanner.database.profiles.end() || into == scanner.database.profiles.end()) {
    view.mergeInto.reset();  // either went meanwhile
    return;
  }
  ImGui::TextWrapped("%s is known: merge the %d sample%s of %s into %s (%d sample%s)?", into->first.c_str(),
                     from->second.count, from->second.count == 1 ? "" : "s", from->first.c_str(),
                     into->first.c_str(), into->second.count, into->second.count == 1 ? "" : "s");
  if (ImGui::Button("Merge")) {
    const std::string target = *view.mergeInto;
    scanner.RenameMaterial(view.mergeFrom, target);
    view.Open(target);
    return;
  }
  ImGui::SameLine();
  if (ImGui::Button("Cancel")) {
    view.mergeInto.reset();
    view.nameEdit = view.material;
  }
}

// Every sample's per-rock value as a dot along one axis, the mean as a line
// and the band prediction accepts around the rounded mean shaded. Dots are
// spread over the height by their place in the list, so equal values stay
// apart. Returns the sample under the pointer.
std::optional<uint64_t> RenderPlot(const std::vector<MaterialSample>& rows, double mean, ImU32 dot,
                                   std::optional<uint64_t> highlighted) {
  const float width = ImGui::GetContentRegionAvail().x;
  const float height = 3 * ImGui::GetFrameHeight();
  const ImVec2 origin = ImGui::GetCursorScreenPos();
  ImGui::InvisibleButton("##plot", ImVec2(width, height));
  const bool plotHovered = ImGui::IsItemHovered();
  ImDrawList* draw = ImGui::GetWindowDrawList();
  draw->AddRectFilled(origin, ImVec2(origin.x + width, origin.y + height),
                      ImGui::GetColorU32(ImGuiCol_FrameBg));

  const double center = RoundToInt32(mean).value_or(0);
  double low = center * (1 - 2 * kAcceptedError);
  double high = center * (1 + 2 * kAcceptedError);
  for (const MaterialSample& row : rows) {
    if (!std::isfinite(row.perRock)) continue;
    low = std::min(low, row.perRock);
    high = std::max(high, row.perRock);
  }
  const float radius = 0.2f * ImGui::GetTextLineHeight();
  const float margin = 2 * radius;
  const double span = high > low ? high - low : 1.0;
  const auto x = [&](double value) {
    return origin.x + margin + static_cast<float>((value - low) / span) * (width - 2 * margin);
  };

  const ImU32 band = ImGui::GetColorU32(ImVec4(0.3f, 0.7f, 0.3f, 0.35f));
  draw->AddRectFilled(ImVec2(x(center * (1 - kAcceptedError)), origin.y),
                      ImVec2(x(center * (1 + kAcceptedError)), origin.y + height), band);
  draw->AddLine(ImVec2(x(mean), origin.y), ImVec2(x(mean), origin.y + height),
                ImGui::GetColorU32(ImGuiCol_Text), 0.1f * radius + 1.0f);

  std::optional<uint64_t> hovered;
  float nearest = 2 * radius;
  const ImVec2 mouse = ImGui::GetMousePos();
  const ImU32 bright = ImGui::GetColorU32(ImGuiCol_Text);
  const size_t count = rows.size();
  const int columns = static_cast<int>(width / radius) + 1;
  std::vector<bool> drawn(static_cast<size_t>(columns) * static_cast<size_t>(height / radius + 1), false);
  ImVec2 highlightAt(-1, -1);
  const MaterialSample* hoveredRow = nullptr;
  for (size_t i = 0; i < count; ++i) {
    if (!std::isfinite(rows[i].perRock)) continue;
    // Spread by golden-ratio steps: neighbours in the list land far apart.
    const float fraction =
        static_cast<float>(std::fmod(0.5 + 0.618033988749895 * static_cast<double>(i), 1.0));
    const ImVec2 at(x(rows[i].perRock), origin.y + margin + fraction * (height - 2 * margin));
    // One dot per cell of half a dot's size: thousands of samples would
    // otherwise draw thousands of overlapping dots (each a dozen triangles
    // for the software renderer) where a few hundred look the same.
    const int column = static_cast<int>((at.x - origin.x) / radius);
    const int row = static_cast<int>((at.y - origin.y) / radius);
    const size_t cell = static_cast<size_t>(row) * static_cast<size_t>(columns) + static_cast<size_t>(column);
    if (cell < drawn.size() && !drawn[cell]) {
      drawn[cell] = true;
      draw->AddCircleFilled(at, radius, dot, 8);
    }
    if (highlighted == rows[i].sample.id) highlightAt = at;
    if (plotHovered) {
      const float distance = std::hypot(mouse.x - at.x, mouse.y - at.y);
      if (distance < nearest) {
        nearest = distance;
        hovered = rows[i].sample.id;
        hoveredRow = &rows[i];
      }
    }
  }
  if (highlightAt.x >= 0) {
    draw->AddCircleFilled(highlightAt, 2 * radius, dot, 12);
    draw->AddCircle(highlightAt, 2 * radius, bright, 12, 0.1f * radius + 1.0f);
  }
  if (hoveredRow)
    ImGui::SetTooltip("%d / %d = %.1f a rock, %+.2f%%", hoveredRow->sample.scan, hoveredRow->sample.quantity,
                      hoveredRow->perRock, hoveredRow->deviation * 100);
  return hovered;
}

// One sample in the list: when, scan value, rocks, per-rock value and its
// deviation from the mean, and a button that removes it. Returns whether the
// pointer is on the row.
bool RenderSampleRow(Lithona& scanner, const MaterialSample& row, bool highlighted) {
  ImGui::TableNextRow();
  ImGui::PushID(static_cast<int>(row.sample.id ^ (row.sample.id >> 32)));
  ImGui::TableNextColumn();
  const RecordedAt when(row.sample.id);
  ImGui::Selectable(when.Short().c_str(), highlighted,
                    ImGuiSelectableFlags_SpanAllColumns | ImGuiSelectableFlags_AllowOverlap);
  const bool hovered = ImGui::IsItemHovered();
  if (hovered) ImGui::SetTooltip("Recorded %s", when.Full().c_str());
  ImGui::TableNextColumn();
  ImGui::Text("%d / %d", row.sample.scan, row.sample.quantity);
  ImGui::TableNextColumn();
  ImGui::Text("%.0f", row.perRock);
  ImGui::TableNextColumn();
  ImGui::Text("%+.2f%%", row.deviation * 100);
  ImGui::TableNextColumn();
  char label[32];
  std::snprintf(label, sizeof label, "X##%llx", static_cast<unsigned long long>(row.sample.id));
  if (ImGui::SmallButton(label)) scanner.RemoveSample(row.sample.id);
  if (ImGui::IsItemHovered()) ImGui::SetTooltip("Remove this sample (Ctrl+Z brings it back)");
  ImGui::PopID();
  return hovered || ImGui::IsItemHovered();
}

}  // namespace

void MaterialView::Open(const std::string& name) {
  open = true;
  material = name;
  nameEdit = name;
  mergeInto.reset();
  problem.clear();
  hovered.reset();
}

const std::vector<MaterialSample>& MaterialView::Rows(const Database& database) {
  if (database.revision != revision || rowsMaterial != material) {
    rows = SamplesOf(database, material);
    revision = database.revision;
    rowsMaterial = material;
  }
  return rows;
}

void RenderMaterialView(Lithona& scanner) {
  MaterialView& view = scanner.materialView;
  const auto profile = scanner.database.profiles.find(view.material);
  if (profile == scanner.database.profiles.end()) return;
  RenderNameRow(scanner, view);
  if (!view.IsOpen() || !scanner.database.profiles.count(view.material)) return;
  if (!view.problem.empty()) ImGui::TextColored(kProblemRed, "%s", view.problem.c_str());
  if (view.mergeInto) RenderMergeQuestion(scanner, view);

  const auto& profileNow = scanner.database.profiles.at(view.material);
  const double mean = profileNow.Mean();
  const std::vector<MaterialSample>& rows = view.Rows(scanner.database);
  const ImU32 dot = ImGui::GetColorU32(Lithona::GetMaterialColor(view.material));
  std::optional<uint64_t> hovered = RenderPlot(rows, mean, dot, view.hovered);
  ImGui::Text("%d sample%s, mean %.1f a rock", profileNow.count, profileNow.count == 1 ? "" : "s", mean);

  constexpr ImGuiTableFlags kFlags = ImGuiTableFlags_ScrollY | ImGuiTableFlags_RowBg |
                                     ImGuiTableFlags_SizingFixedFit | ImGuiTableFlags_PadOuterX;
  const float left = ImGui::GetContentRegionAvail().y;
  // Five columns fit the narrow window at the UI's font: scan value and
  // rocks share one.
  if (left > ImGui::GetFrameHeight() && ImGui::BeginTable("##samples", 5, kFlags, ImVec2(0.0f, left))) {
    ImGui::TableSetupScrollFreeze(0, 1);
    // Widths set from the widest values expected rather than fitted to the
    // rows: fitting takes a frame or two, in which the columns jump.
    const auto width = [](const char* widest) { return ImGui::CalcTextSize(widest).x; };
    ImGui::TableSetupColumn("When", ImGuiTableColumnFlags_WidthStretch);
    ImGui::TableSetupColumn("Scan", ImGuiTableColumnFlags_WidthFixed, width("000000 / 00"));
    ImGui::TableSetupColumn("Rock", ImGuiTableColumnFlags_WidthFixed, width("000000"));
    ImGui::TableSetupColumn("Off", ImGuiTableColumnFlags_WidthFixed, width("+00.00%"));
    ImGui::TableSetupColumn("##remove", ImGuiTableColumnFlags_WidthFixed,
                            width("X") + 2 * ImGui::GetStyle().FramePadding.x);
    ImGui::TableHeadersRow();
    ImGuiListClipper clipper;
    clipper.Begin(static_cast<int>(rows.size()));
    while (clipper.Step()) {
      for (int i = clipper.DisplayStart; i < clipper.DisplayEnd; ++i) {
        // A removal changes `rows`: stop drawing the old list.
        if (static_cast<size_t>(i) >= rows.size()) break;
        const MaterialSample row = rows[static_cast<size_t>(i)];
        if (RenderSampleRow(scanner, row, view.hovered == row.sample.id)) hovered = row.sample.id;
      }
    }
    ImGui::EndTable();
  }
  view.hovered = hovered;
}

}  // namespace lithona
