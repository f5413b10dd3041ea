// One material's view.
//
// Index of this file:
// [SECTION] When a sample was recorded
// [SECTION] The name row and the merge question
// [SECTION] The plot
// [SECTION] The list of samples
// [SECTION] MaterialView

#include "material_view.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <utility>

#include <SDL3/SDL.h>
#include <imgui.h>
#include <imgui_stdlib.h>

#include "figure.h"
#include "fresh_ids.h"
#include "look.h"
#include "material_color.h"
#include "per_rock.h"
#include "plural.h"
#include "sample_rules.h"
#include "undo_line.h"

namespace lithona {

namespace {

//-----------------------------------------------------------------------------
// [SECTION] When a sample was recorded
//-----------------------------------------------------------------------------

// Today in local time, by `clock`; a date no sample has (year 0) when the
// clock cannot be read.
SDL_DateTime Today(const std::function<bool(SDL_Time*)>& clock) {
  SDL_Time now = 0;
  SDL_DateTime today{};
  if (!clock || !clock(&now) || !SDL_TimeToDateTime(now, &today, true)) today = {};
  return today;
}

// When the sample was recorded, in local time, from the seconds in the id's
// upper half, as short as the narrow window needs and never ambiguous:
// "14:03" on the day `today`, the ISO date "2025-07-25" on any other; Full()
// gives all of it for the tooltip. A sample from a line written by hand has
// no time (an id below 2^32, fresh_ids.h): a dash, not the first day of 1970.
struct RecordedAt {
  RecordedAt(uint64_t id, const SDL_DateTime& today) : timed(HoldsRecordedTime(id)), today(today) {
    const SDL_Time nanoseconds = static_cast<SDL_Time>(id >> 32) * SDL_NS_PER_SECOND;
    known = timed && SDL_TimeToDateTime(nanoseconds, &when, true);
  }
  std::string Short() const {
    char text[32];
    if (!timed) return "-";
    if (!known) return "?";
    if (today.year == when.year && today.month == when.month && today.day == when.day) {
      std::snprintf(text, sizeof text, "%02d:%02d", when.hour, when.minute);
    } else {
      std::snprintf(text, sizeof text, "%04d-%02d-%02d", when.year, when.month, when.day);
    }
    return text;
  }
  std::string Full() const {
    char text[48];
    if (!timed) return "with no time: a line written by hand";
    if (!known) return "?";
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", when.year, when.month, when.day,
                  when.hour, when.minute, when.second);
    return text;
  }

  bool timed = false;
  SDL_DateTime when{};
  SDL_DateTime today;
  bool known = false;
};

//-----------------------------------------------------------------------------
// [SECTION] The name row and the merge question
//-----------------------------------------------------------------------------

// The name field with Back before it: Enter asks for a rename to a name
// that MaterialNameProblem accepts, or, when the name is another known
// material (letter case aside), asks first whether to merge into it.
void DrawNameRow(const Database& database, MaterialView& view, MaterialView::Request& request) {
  if (ImGui::Button("Back")) {
    request.back = true;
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
  if (std::optional<std::string> known = KnownNameIgnoringCase(database, name, view.material)) {
    view.mergeInto = std::move(known);
    view.mergeFrom = view.material;
    return;
  }
  request.rename = MaterialView::Request::Rename{view.material, name};
}

// What a rename that merges two materials asks once, or nothing when no
// merge waits or either material went meanwhile (the merge is then dropped).
std::optional<std::string> MergeQuestion(const Database& database, MaterialView& view) {
  if (!view.mergeInto) return std::nullopt;
  const auto from = database.profiles.find(view.mergeFrom);
  const auto into = database.profiles.find(*view.mergeInto);
  if (from == database.profiles.end() || into == database.profiles.end()) {
    view.mergeInto.reset();
    return std::nullopt;
  }
  const std::string fromSamples = Plural(static_cast<size_t>(from->second.count), "sample", "samples");
  const std::string intoSamples = Plural(static_cast<size_t>(into->second.count), "sample", "samples");
  return into->first + " is known: merge the " + fromSamples + " of " + from->first + " into " + into->first +
         " (" + intoSamples + ")?";
}

// The merge question with its answers.
void DrawMergeQuestion(const std::string& question, MaterialView& view, MaterialView::Request& request) {
  ImGui::TextWrapped("%s", question.c_str());
  if (ImGui::Button("Merge")) {
    request.rename = MaterialView::Request::Rename{view.mergeFrom, *view.mergeInto};
    return;
  }
  ImGui::SameLine();
  if (ImGui::Button("Cancel")) {
    view.mergeInto.reset();
    view.nameEdit = view.material;
  }
}

// The messages under the name row, `height` tall at most: why the last new
// name was refused, the merge question and `report`; a cross closes the
// first and the last.
void DrawMessages(const std::optional<std::string>& question, const std::string& report, float most,
                  MaterialView& view, MaterialView::Request& request) {
  const float width = ImGui::GetContentRegionAvail().x;
  const ImGuiStyle& style = ImGui::GetStyle();
  float height = 0.0f;
  if (!view.problem.empty()) height += ClosableMessageHeight(view.problem, width) + style.ItemSpacing.y;
  if (question) {
    height += ImGui::CalcTextSize(question->c_str(), nullptr, false, width).y + PinnedRowsHeight(1, 2);
  }
  if (!report.empty()) height += ClosableMessageHeight(report, width) + style.ItemSpacing.y;
  if (height == 0.0f) return;
  const bool scrolling = BeginMessages("##messages", height, most);
  if (!view.problem.empty() && ClosableMessage("##close problem", view.problem, kErrorRed))
    view.problem.clear();
  if (question) DrawMergeQuestion(*question, view, request);
  if (!report.empty())
    request.closeReport = ClosableMessage("##close report", report, ImGui::GetStyleColorVec4(ImGuiCol_Text));
  EndMessages(scrolling);
}

//-----------------------------------------------------------------------------
// [SECTION] The plot
//-----------------------------------------------------------------------------

// Every sample's per-rock value as a dot along one axis, the mean as a line
// and the band prediction accepts around the rounded mean shaded. Dots are
// spread over the height by their place in the list, so equal values stay
// apart. Returns the sample under the pointer.
std::optional<uint64_t> DrawPlot(const std::vector<MaterialSample>& rows, double mean, ImU32 dot,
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
  if (hoveredRow) {
    const std::string text = std::to_string(hoveredRow->sample.scan) + " / " +
                             std::to_string(hoveredRow->sample.quantity) + " = " +
                             Figure("%.1f", hoveredRow->perRock) + " a rock, " +
                             Figure("%+.2f%%", hoveredRow->deviation * 100);
    Tooltip(text);
  }
  // The values at the plot's two ends, under them.
  ImGui::Text("%.0f", low);
  char highText[32];
  std::snprintf(highText, sizeof highText, "%.0f", high);
  ImGui::SameLine(width - ImGui::CalcTextSize(highText).x + ImGui::GetStyle().WindowPadding.x);
  ImGui::TextUnformatted(highText);
  return hovered;
}

//-----------------------------------------------------------------------------
// [SECTION] The list of samples
//-----------------------------------------------------------------------------

// One sample in the list: when, scan value, rocks, per-rock value and its
// deviation from the mean, and a button that removes it. Returns whether the
// pointer is on the row.
bool DrawSampleRow(const MaterialSample& row, const SDL_DateTime& today, bool highlighted,
                   MaterialView::Request& request) {
  ImGui::TableNextRow();
  ImGui::PushID(static_cast<int>(row.sample.id ^ (row.sample.id >> 32)));
  ImGui::TableNextColumn();
  const RecordedAt when(row.sample.id, today);
  ImGui::Selectable(when.Short().c_str(), highlighted,
                    ImGuiSelectableFlags_SpanAllColumns | ImGuiSelectableFlags_AllowOverlap);
  const bool hovered = ImGui::IsItemHovered();
  if (hovered) Tooltip("Recorded " + when.Full());
  ImGui::TableNextColumn();
  ImGui::Text("%d / %d", row.sample.scan, row.sample.quantity);
  ImGui::TableNextColumn();
  ImGui::TextUnformatted(Figure("%.0f", row.perRock).c_str());
  ImGui::TableNextColumn();
  ImGui::TextUnformatted(Figure("%+.2f%%", row.deviation * 100).c_str());
  ImGui::TableNextColumn();
  char label[32];
  std::snprintf(label, sizeof label, "X##%llx", static_cast<unsigned long long>(row.sample.id));
  if (ImGui::SmallButton(label)) request.remove = row.sample.id;
  if (ImGui::IsItemHovered()) Tooltip("Remove this sample (Ctrl+Z brings it back)");
  ImGui::PopID();
  return hovered || ImGui::IsItemHovered();
}

}  // namespace

//-----------------------------------------------------------------------------
// [SECTION] MaterialView
//-----------------------------------------------------------------------------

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

MaterialView::Request MaterialView::Draw(const Database& database, const EditHistory& history,
                                         const std::string& report) {
  Request request;
  DrawNameRow(database, *this, request);
  if (request.back) return request;
  // Below the messages: the undo line, the plot with its ends, the caption
  // row, and the list of samples' header and three rows at least.
  const ImGuiStyle& style = ImGui::GetStyle();
  const float line = ImGui::GetTextLineHeight();
  const bool undoLine = history.Latest() || history.NextRedo();
  const float below = PinnedRowsHeight((undoLine ? 1 : 0) + 3 + 1, (undoLine ? 1 : 0) + 3) + line +
                      4 * (line + 2 * style.CellPadding.y);
  DrawMessages(MergeQuestion(database, *this), report,
               std::max(line, ImGui::GetContentRegionAvail().y - below), *this, request);
  // The change Ctrl+Z takes back, which may be another material's.
  const UndoAsked undo = DrawUndoLine(history);
  request.undo = undo.undo;
  request.redo = undo.redo;

  const Database::Profile& profile = database.profiles.at(material);
  const double mean = profile.Mean();
  const std::vector<MaterialSample>& shown = Rows(database);
  const ImU32 dot = ImGui::GetColorU32(MaterialColor(material));
  std::optional<uint64_t> pointed = DrawPlot(shown, mean, dot, hovered);
  ImGui::AlignTextToFramePadding();
  ImGui::Text("%s, mean %s a rock", Plural(static_cast<size_t>(profile.count), "sample", "samples").c_str(),
              Figure("%.1f", mean).c_str());
  ImGui::SameLine(ImGui::GetContentRegionMax().x - ImGui::CalcTextSize("Export...").x -
                  2 * ImGui::GetStyle().FramePadding.x);
  if (ImGui::Button("Export...")) request.exportMaterial = true;
  if (ImGui::IsItemHovered()) Tooltip("Write this material's samples to a file, for a friend to import");

  // Five columns fit the narrow window at the UI's font: scan value and
  // rocks share one, which takes what the whole date leaves (a scan of six
  // digits and a count of two, with the scroll bar showing).
  if (BeginListTable("##samples", 5, ImGui::GetContentRegionAvail().y)) {
    ImGui::TableSetupColumn("When", ImGuiTableColumnFlags_WidthFixed, ColumnWidth("0000-00-00"));
    ImGui::TableSetupColumn("Scan", ImGuiTableColumnFlags_WidthStretch);
    ImGui::TableSetupColumn("Rock", ImGuiTableColumnFlags_WidthFixed, ColumnWidth("00000"));
    ImGui::TableSetupColumn("Off", ImGuiTableColumnFlags_WidthFixed, ColumnWidth("+00.00%"));
    ImGui::TableSetupColumn("##remove", ImGuiTableColumnFlags_WidthFixed,
                            ColumnWidth("X") + 2 * ImGui::GetStyle().FramePadding.x);
    ImGui::TableHeadersRow();
    const SDL_DateTime today = Today(clock);
    ImGuiListClipper clipper;
    clipper.Begin(static_cast<int>(shown.size()));
    while (clipper.Step()) {
      for (int i = clipper.DisplayStart; i < clipper.DisplayEnd; ++i) {
        const MaterialSample& row = shown[static_cast<size_t>(i)];
        if (DrawSampleRow(row, today, hovered == row.sample.id, request)) pointed = row.sample.id;
      }
    }
    ImGui::EndTable();
  }
  hovered = pointed;
  return request;
}

}  // namespace lithona
