// The error row, the other materials that fit, the two fields with Tab
// completion and Add, and what holds an entry back.
#include "entry_panel.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include <imgui.h>
#include <imgui_internal.h>
#include <imgui_stdlib.h>

#include "int32_field.h"
#include "look.h"
#include "per_rock.h"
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

// What to ask before `entry` (its material trimmed, a sample it may be) is
// recorded, in the order asked: a name that differs from a known one only in
// letter case is most likely that one mistyped; an entry far off its known
// material's value per rock most likely has a wrong count or material, and
// would pull the mean that predictions use; a count beyond what the samples
// have seen most likely comes from a mistyped value. A new material is never
// held for its name or value.
std::vector<std::string> HoldWarnings(const Database::Sample& entry, const Database& database,
                                      const LargestCounts& largest) {
  std::vector<std::string> warnings;
  const auto known = database.profiles.find(entry.material);
  if (known == database.profiles.end()) {
    if (const std::optional<std::string> twin = KnownNameIgnoringCase(database, entry.material))
      warnings.push_back(*twin + " is known: press Add again to record " + entry.material +
                         " as a new material");
  } else {
    if (const std::optional<FarOff> far = FarOffLearned(entry, database)) {
      char percent[32];
      std::snprintf(percent, sizeof percent, "%.1f", far->off * 100);
      warnings.push_back(std::to_string(entry.scan) + " is " + percent + " % off " + entry.material + " (" +
                         std::to_string(far->learnedPerRock) + " a rock): press Add again to record it.");
    }
  }
  if (const std::optional<CountBeyondExperience> beyond =
          BeyondExperience(largest, entry.material, entry.quantity))
    warnings.push_back(BeyondExperienceLine(entry.quantity, *beyond) + ". Press Add again to record it.");
  return warnings;
}

// The rock count's field. Its - button stops at one rock (a count it finds
// below that, it leaves alone); a count typed in stays as typed, and the
// hold says what is wrong with it.
void QuantityField(int32_t& quantity) {
  const int32_t before = quantity;
  // The field's text has the id of the whole field; while it is being
  // edited, a change is typed, else it came from - or +.
  if (InputInt32("##qty", &quantity, 1, 100) && ImGui::GetActiveID() != ImGui::GetID("##qty") &&
      quantity < std::min(before, 1))
    quantity = std::min(before, 1);
}

// "or 3x Silver, 0.00 %": an alternative as its button reads.
std::string AlternativeLabel(const Prediction& alternative) {
  char error[32];
  std::snprintf(error, sizeof error, "%.2f", alternative.error * 100);
  return "or " + std::to_string(alternative.count) + "x " + alternative.material + ", " + error + " %";
}

// "closest: 2x Gold, 0.23 % off": the closest miss as its button reads.
std::string ClosestMissLabel(const Prediction& closest) {
  char error[32];
  std::snprintf(error, sizeof error, "%.2f", closest.error * 100);
  return "closest: " + std::to_string(closest.count) + "x " + closest.material + ", " + error + " % off";
}

}  // namespace

bool EntryPanel::ShowsRefusal(int32_t scanValue, int32_t quantity, const std::string& material) const {
  return !refusal.empty() && scanValue == refusedEntry.scan && quantity == refusedEntry.quantity &&
         material == refusedEntry.material;
}

const LargestCounts& EntryPanel::LargestOf(const Database& database) {
  if (!largest.known || largest.revision != database.revision)
    largest = {database.revision, true, FindLargestCounts(database)};
  return largest.counts;
}

std::string EntryPanel::CountMark(const Database& database, int32_t quantity, const std::string& material) {
  const std::string name = TrimmedName(material);
  if (!MaterialNameProblem(name).empty()) return {};
  const std::optional<CountBeyondExperience> beyond = BeyondExperience(LargestOf(database), name, quantity);
  return beyond ? BeyondExperienceLine(quantity, *beyond) : std::string();
}

std::string EntryPanel::ShownCountMark(const Database& database, int32_t scanValue, int32_t quantity,
                                       const std::string& material) {
  std::string mark = CountMark(database, quantity, material);
  if (!mark.empty() && ShowsRefusal(scanValue, quantity, material) && refusal.starts_with(mark)) return {};
  return mark;
}

const EntryPanel::Fits& EntryPanel::FitsOf(const Database& database, int32_t scanValue) {
  if (!fits.known || fits.revision != database.revision || fits.scan != scanValue)
    fits = {database.revision, scanValue, true, database.Candidates(scanValue), database.Closest(scanValue)};
  return fits;
}

std::optional<Prediction> EntryPanel::ClosestMiss(const Database& database, int32_t scanValue,
                                                  const std::string& material) {
  if (material != "Unknown") return std::nullopt;
  const Fits& known = FitsOf(database, scanValue);
  // Within the band it would be the proposal, or an alternative.
  if (!known.candidates.empty() || !known.closest || !(known.closest->error < kClosestMissBand))
    return std::nullopt;
  return known.closest;
}

std::vector<Prediction> EntryPanel::Alternatives(const Database& database, int32_t scanValue,
                                                 const std::string& material) {
  FitsOf(database, scanValue);
  const std::vector<Prediction>& candidates = fits.candidates;
  const auto entered = std::find_if(candidates.begin(), candidates.end(),
                                    [&](const Prediction& fit) { return fit.material == material; });
  // The one the fields already hold is no alternative.
  const size_t held = entered == candidates.end() ? 0 : static_cast<size_t>(entered - candidates.begin());
  std::vector<Prediction> others;
  for (size_t i = 0; i < candidates.size() && others.size() < kMostAlternatives; ++i) {
    if (i != held) others.push_back(candidates[i]);
  }
  return others;
}

float EntryPanel::Height(const Database& database, int32_t scanValue, int32_t quantity,
                         const std::string& material, float width) {
  // A reason that wraps takes its extra lines; each alternative is a small
  // button, one text line high.
  float height = PinnedRowsHeight(3, 2);
  if (ShowsRefusal(scanValue, quantity, material)) height += ExtraWrappedHeight(refusal, width);
  if (const std::string mark = ShownCountMark(database, scanValue, quantity, material); !mark.empty())
    height += ImGui::GetTextLineHeight() + ExtraWrappedHeight(mark, width) + ImGui::GetStyle().ItemSpacing.y;
  const size_t alternatives = Alternatives(database, scanValue, material).size() +
                              (ClosestMiss(database, scanValue, material) ? 1 : 0);
  height += static_cast<float>(alternatives) * (ImGui::GetTextLineHeight() + ImGui::GetStyle().ItemSpacing.y);
  return height;
}

bool EntryPanel::Draw(const Database& database, int32_t scanValue, int32_t& quantity, std::string& material,
                      float scale) {
  const float width = ImGui::GetContentRegionAvail().x;
  const float error = database.GetError(scanValue, quantity, material);
  // An entry changed since it was held is asked about afresh, even if it
  // is changed back.
  if (!ShowsRefusal(scanValue, quantity, material)) {
    refusal.clear();
    answered.clear();
  }
  // Pushes the rows to the bottom of the window.
  PinToBottom(Height(database, scanValue, quantity, material, width));

  // A refused entry keeps its reason on the error row until it is edited.
  // No rocks, or a material whose mean has no finite value, give no figure:
  // the row stays blank rather than read "inf" or "nan".
  if (ShowsRefusal(scanValue, quantity, material)) {
    WrappedRedText(refusal);
  } else if (std::isfinite(error) && error > kSmallestShownError) {
    ImGui::TextColored(kErrorRed, "Error %0.2f%%", error * 100);
  } else {
    ImGui::Text(" ");  // keeps the row's height
  }

  const std::vector<Prediction> alternatives = Alternatives(database, scanValue, material);
  for (size_t i = 0; i < alternatives.size(); ++i) {
    ImGui::PushID(static_cast<int>(i));
    if (ImGui::SmallButton(AlternativeLabel(alternatives[i]).c_str())) {
      quantity = alternatives[i].count;
      material = alternatives[i].material;
    }
    ImGui::PopID();
  }
  if (const std::optional<Prediction> closest = ClosestMiss(database, scanValue, material)) {
    if (ImGui::SmallButton(ClosestMissLabel(*closest).c_str())) {
      quantity = closest->count;
      material = closest->material;
    }
  }

  // Beside the count it is about, in the colour of what deserves a look.
  if (const std::string mark = ShownCountMark(database, scanValue, quantity, material); !mark.empty())
    WrappedColoredText(mark, kWarningOrange);

  ImGui::SetNextItemWidth(kQuantityFieldWidth * scale);
  QuantityField(quantity);
  // Enter leaves a number field; here it records the entry, as in the
  // material field, whether or not the count was changed.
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
  if (reason.empty()) {
    // Asked again with the same entry, the warning shown is answered; each
    // holds it once, and with none left it is recorded.
    if (!refusal.empty() && asEntered == refusedEntry) answered.push_back(refusal);
    if (asEntered != refusedEntry) answered.clear();
    for (std::string& warning : HoldWarnings(entry, database, LargestOf(database))) {
      if (std::find(answered.begin(), answered.end(), warning) == answered.end()) {
        reason = std::move(warning);
        break;
      }
    }
  }
  if (!reason.empty()) {
    refusal = reason;
    refusedEntry = asEntered;
  }
  return reason;
}

void EntryPanel::Recorded(const Database& database, const std::optional<Database::Sample>& recorded,
                          uint64_t revisionBefore) {
  refusal.clear();
  answered.clear();
  completion.last.clear();  // the next entry's first Tab starts afresh
  // Revisions come from one counter of the process, so the very next number
  // after the one the counts were found at is the revision that storing
  // this sample gave the store: nothing else (a merge of another window's
  // samples on the way to the file, a rebuild of the profiles) changed it
  // since. Walking 100,000 samples again on every record made recording
  // five times slower.
  if (recorded && largest.known && largest.revision == revisionBefore &&
      database.revision == revisionBefore + 1) {
    CountSample(largest.counts, *recorded);
    largest.revision = database.revision;
  }
}

}  // namespace lithona
