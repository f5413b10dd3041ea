// The error row, the two fields with Tab completion and Add, and what holds
// an entry back.
#include "entry_panel.h"

#include <algorithm>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include <imgui.h>
#include <imgui_stdlib.h>

#include "int32_field.h"
#include "look.h"
#include "material_summary.h"
#include "sample_rules.h"
#include "trace.h"

namespace lithona {

namespace {

// Smaller errors would print as "0.00%", so they are not shown at all.
constexpr float kSmallestShownError = 0.00005f;
constexpr float kQuantityFieldWidth = 200.0f;

// What the material field's completion callback works on, for one call of
// InputText.
struct CompletionContext {
  EntryPanel::Completion& state;
  const Database& database;
};

// The name a Tab in the material field puts there. The first Tab on a text
// keeps a known name it already is (ignoring case, written as stored), else
// takes the first name in name order that starts with it; each further Tab
// on the name it put there moves to the next name with the same prefix, and
// from the last back to the first. Empty when nothing matches.
std::string NextCompletion(CompletionContext& context, std::string_view text) {
  EntryPanel::Completion& state = context.state;
  const bool continuing = !state.last.empty() && text == state.last;
  if (!continuing) state.prefix = text;
  const std::vector<std::string> names = NamesStartingWith(context.database, state.prefix);
  if (names.empty()) return {};
  if (continuing) {
    const auto current = std::find(names.begin(), names.end(), text);
    if (current != names.end() && current + 1 != names.end()) return *(current + 1);
    return names.front();
  }
  if (std::optional<std::string> known = KnownNameIgnoringCase(context.database, text)) return *known;
  return names.front();
}

// Tab in the material field.
int CompleteMaterial(ImGuiInputTextCallbackData* data) {
  auto& context = *static_cast<CompletionContext*>(data->UserData);
  trace::CurrentBuffer(data->Buf);
  const std::string match =
      NextCompletion(context, std::string_view(data->Buf, static_cast<size_t>(data->BufTextLen)));
  context.state.last = match;
  if (!match.empty()) {
    data->DeleteChars(0, data->BufTextLen);
    data->InsertChars(0, match.c_str());
  }
  return 0;
}

}  // namespace

bool EntryPanel::Draw(const Database& database, int32_t scanValue, int32_t& quantity, std::string& material,
                      float scale) {
  const float width = ImGui::GetContentRegionAvail().x;
  const float error = database.GetError(scanValue, quantity, material);
  // A refused entry keeps its reason on the error row until it is edited.
  const bool showRefusal = !refusal.empty() && scanValue == refusedEntry.scan &&
                           quantity == refusedEntry.quantity && material == refusedEntry.material;

  // Pushes the error row, the fields and the button to the bottom; a reason
  // that wraps takes its extra lines from this space.
  const float extraHeight = showRefusal ? ExtraWrappedHeight(refusal, width) : 0.0f;
  PinToBottom(PinnedRowsHeight(3, 2) + extraHeight);

  if (showRefusal) {
    WrappedRedText(refusal);
  } else if (error > kSmallestShownError) {
    ImGui::TextColored(kErrorRed, "Error %0.2f%%", error * 100);
  } else {
    ImGui::Text(" ");  // keeps the row's height; a NaN error lands here too
  }

  ImGui::SetNextItemWidth(kQuantityFieldWidth * scale);
  InputInt32("##qty", &quantity, 1, 100);
  // Enter leaves a number field; here it records the entry, as in the
  // material field.
  const bool quantityEntered =
      ImGui::IsItemDeactivated() &&
      (ImGui::IsKeyPressed(ImGuiKey_Enter, false) || ImGui::IsKeyPressed(ImGuiKey_KeypadEnter, false));

  ImGui::SameLine();
  ImGui::SetNextItemWidth(ImGui::GetContentRegionAvail().x);
  // Clicking in selects the whole text, so what is typed replaces the
  // proposal instead of joining it.
  constexpr ImGuiInputTextFlags kMaterialFlags =
      ImGuiInputTextFlags_EnterReturnsTrue | ImGuiInputTextFlags_EscapeClearsAll |
      ImGuiInputTextFlags_CallbackCompletion | ImGuiInputTextFlags_AutoSelectAll;
  CompletionContext context{completion, database};
  bool record = false;
  if (ImGui::InputText("##material", &material, kMaterialFlags, CompleteMaterial, &context) ||
      quantityEntered) {
    trace::MaterialChosen(material);
    record = true;
  }

  if (ImGui::Button("Add", ImVec2(width, 0.0f))) record = true;
  return record;
}

std::string EntryPanel::HoldBack(const Database::Sample& asEntered, const Database& database) {
  const Database::Sample entry{0, asEntered.scan, asEntered.quantity, TrimmedName(asEntered.material)};
  std::string reason = SampleProblem(entry);
  // A name that differs from a known one only in letter case is most likely
  // that one mistyped: held once, recorded when the user insists.
  if (reason.empty() && database.profiles.count(entry.material) == 0) {
    if (const std::optional<std::string> known = KnownNameIgnoringCase(database, entry.material)) {
      std::string warning =
          *known + " is known: press Add again to record " + entry.material + " as a new material";
      if (warning != refusal || asEntered != refusedEntry) reason = std::move(warning);
    }
  }
  if (!reason.empty()) {
    refusal = reason;
    refusedEntry = asEntered;
  }
  return reason;
}

void EntryPanel::Recorded() {
  refusal.clear();
  completion.last.clear();  // the next entry's first Tab starts afresh
}

}  // namespace lithona
