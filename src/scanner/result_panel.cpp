#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include <imgui.h>
#include <imgui_stdlib.h>

#include "int32_field.h"
#include "lithona.h"
#include "material_summary.h"
#include "trace.h"

namespace lithona {

namespace {

constexpr float kRockSize = 256.0f;
constexpr double kRockFramesPerSecond = 12.0;
// The glow is redrawn twice for every rock frame: smooth enough for its slow
// pulse, and on the rock's own clock, so each new rock frame falls on a step
// of the glow instead of adding a frame of its own between two steps.
constexpr double kGlowStepsPerSecond = 2 * kRockFramesPerSecond;
// Smaller errors would print as "0.00%", so they are not shown at all.
constexpr float kSmallestShownError = 0.00005f;
constexpr const char* kGlowingMaterial = "Quantanium";
const ImVec4 kErrorRed(0.8f, 0.0f, 0.0f, 1.0f);
const ImVec4 kNoBackground(0.0f, 0.0f, 0.0f, 0.0f);
constexpr float kQuantityFieldWidth = 200.0f;

// Dear ImGui's SDL_Renderer backend takes the SDL_Texture pointer itself as
// the texture identifier.
ImTextureRef TextureRef(SDL_Texture* texture) {
  return ImTextureRef(static_cast<ImTextureID>(reinterpret_cast<intptr_t>(texture)));
}

// The animation frame shown at `elapsed` seconds: 12 a second, wrapping over
// `frameCount` (not 0). Taken modulo the count before converting, so no run
// time, however long, overflows an integer, and a negative, infinite or NaN
// time still lands on a valid frame.
size_t RockFrameAt(double elapsed, size_t frameCount) {
  const double count = static_cast<double>(frameCount);
  double step = std::trunc(std::fmod(elapsed * kRockFramesPerSecond, count));
  if (std::isnan(step)) return 0;
  if (step < 0) step += count;
  return static_cast<size_t>(step) % frameCount;
}

// The name a Tab in the material field puts there. The first Tab on a text
// keeps a known name it already is (ignoring case, written as stored), else
// takes the first name in name order that starts with it; each further Tab
// on the name it put there moves to the next name with the same prefix, and
// from the last back to the first. Empty when nothing matches.
std::string NextCompletion(Lithona& scanner, std::string_view text) {
  const bool continuing = !scanner.lastCompletion.empty() && text == scanner.lastCompletion;
  if (!continuing) scanner.completionPrefix = text;
  const std::vector<std::string> names = MaterialsStartingWith(scanner.database, scanner.completionPrefix);
  if (names.empty()) return {};
  if (continuing) {
    const auto current = std::find(names.begin(), names.end(), text);
    if (current != names.end() && current + 1 != names.end()) return *(current + 1);
    return names.front();
  }
  if (std::optional<std::string> known = KnownMaterialIgnoringCase(scanner.database, text)) return *known;
  return names.front();
}

// Tab in the material field.
int CompleteMaterial(ImGuiInputTextCallbackData* data) {
  auto& scanner = *static_cast<Lithona*>(data->UserData);
  trace::CurrentBuffer(data->Buf);
  const std::string match =
      NextCompletion(scanner, std::string_view(data->Buf, static_cast<size_t>(data->BufTextLen)));
  scanner.lastCompletion = match;
  if (!match.empty()) {
    data->DeleteChars(0, data->BufTextLen);
    data->InsertChars(0, match.c_str());
  }
  return 0;
}

// Red text wrapped at the window's edge, for messages whose length we do not
// control.
void WrappedRedText(const std::string& text) {
  ImGui::PushTextWrapPos(0.0f);
  ImGui::TextColored(kErrorRed, "%s", text.c_str());
  ImGui::PopTextWrapPos();
}

// How much taller than one line WrappedRedText draws `text` in `width`.
float ExtraWrappedHeight(const std::string& text, float width) {
  return ImGui::CalcTextSize(text.c_str(), nullptr, false, width).y - ImGui::GetTextLineHeight();
}

// The height that the rows pinned to the bottom of the window are given:
// `rows` rows of a frame's height and `gaps` item spacings. The idle panel
// counts a spacing above each of its two lines, the result panel one between
// each two of its three rows.
float PinnedRowsHeight(int rows, int gaps) {
  return static_cast<float>(rows) * ImGui::GetFrameHeight() +
         static_cast<float>(gaps) * ImGui::GetStyle().ItemSpacing.y;
}

// A spacer that leaves `height` of the window's remaining content region below
// it, so that what follows sits at the bottom.
void PinToBottom(float height) {
  ImGui::Dummy(ImVec2(0.0f, ImGui::GetContentRegionAvail().y - height));
}

// The learned materials, and the store's statistics pinned to the bottom of
// the window; a failed save adds a red line above them without moving them.
void RenderIdlePanel(Lithona& scanner) {
  float problemHeight = 0.0f;
  if (!scanner.saveProblem.empty())
    problemHeight = ImGui::GetTextLineHeight() +
                    ExtraWrappedHeight(scanner.saveProblem, ImGui::GetContentRegionAvail().x) +
                    ImGui::GetStyle().ItemSpacing.y;
  RenderLearnedMaterials(scanner, ImGui::GetContentRegionAvail().y - PinnedRowsHeight(2, 2) - problemHeight);
  if (!scanner.saveProblem.empty()) WrappedRedText(scanner.saveProblem);
  ImGui::Text("%d samples loaded", static_cast<int>(scanner.database.samples.size()));
  ImGui::Text("%.0f mean scan value", scanner.database.MeanScanValue());
}

}  // namespace

double Lithona::SecondsToNextChange() const {
  double rate = 0.0;  // changes a second
  if (Animating() && !rockFrames.empty()) {
    if (rockFrames.size() > 1) rate = kRockFramesPerSecond;
    if (material == kGlowingMaterial) rate = kGlowStepsPerSecond;
  }
  if (rate == 0.0) return std::numeric_limits<double>::infinity();
  const double step = elapsed * rate;
  return (std::floor(step) + 1.0 - step) / rate;
}

void Lithona::RenderResult() {
  const float rockSize = kRockSize * scale;
  // Prediction already runs from 3000, so at 3000 the entry is filled while
  // the statistics are still shown.
  if (scanValue < kFirstResultScan) {
    // Its last sample removed, or renamed or merged in another window.
    if (materialView.IsOpen() && database.profiles.count(materialView.material) == 0) materialView.Close();
    if (materialView.IsOpen()) {
      RenderMaterialView(*this);
    } else {
      RenderIdlePanel(*this);
    }
    return;
  }
  materialView.Close();  // a scan value typed into the field takes over too

  const ImVec2 avail = ImGui::GetContentRegionAvail();

  if (rockFrames.empty()) {
    // Without a sprite strip there is no rock to draw; its space is kept so
    // the rows below stay where they always are.
    ImGui::SetCursorPosX((avail.x - rockSize) / 2);
    ImGui::Dummy(ImVec2(rockSize, rockSize));
  } else {
    // Two clocks on purpose: the rock turns with `elapsed`, the scanner's own
    // time that the frame loop advances (setting it picks a frame), while the
    // glow pulses with Dear ImGui's running time, apart from the turning and
    // set through the UI context where the pulse is checked.
    const ImTextureRef frame = TextureRef(rockFrames[RockFrameAt(elapsed, rockFrames.size())]);
    if (material == kGlowingMaterial) {
      // A larger, translucent copy behind the rock, centred on it, pulsing
      // between the rock's size and 16 % more. The screen y is set back as a
      // window y: the window sits at the origin.
      const float y0 = ImGui::GetCursorScreenPos().y;
      const float f = static_cast<float>(std::sin(5.0 * ImGui::GetTime())) * 0.08f + 0.08f;
      const float size = (1.0f + f) * rockSize;
      ImGui::SetCursorPosX((avail.x - size) / 2);
      ImGui::SetCursorPosY(y0 - f * rockSize / 2);
      ImGui::ImageWithBg(frame, ImVec2(size, size), ImVec2(0, 0), ImVec2(1, 1), kNoBackground,
                         ImVec4(0.847f, 1.0f, 0.0f, 0.5f - f));
      ImGui::SetCursorPosY(y0);
    }
    ImGui::SetCursorPosX((avail.x - rockSize) / 2);
    ImGui::ImageWithBg(frame, ImVec2(rockSize, rockSize), ImVec2(0, 0), ImVec2(1, 1), kNoBackground,
                       GetMaterialColor(material));
  }

  const float error = database.GetError(scanValue, quantity, material);
  // A refused entry keeps its reason on the error row until it is edited.
  const bool showRefusal = !refusal.empty() && scanValue == refusedEntry.scan &&
                           quantity == refusedEntry.quantity && material == refusedEntry.material;

  // Pushes the error row, the fields and the button to the bottom; a reason
  // that wraps takes its extra lines from this space.
  const float extraHeight = showRefusal ? ExtraWrappedHeight(refusal, avail.x) : 0.0f;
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
  if (ImGui::InputText("##material", &material, kMaterialFlags, CompleteMaterial, this) || quantityEntered) {
    trace::MaterialChosen(material);
    AddSample();
  }

  if (ImGui::Button("Add", ImVec2(avail.x, 0.0f))) AddSample();
}

}  // namespace lithona
