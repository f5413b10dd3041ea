// The review of held imported samples.
#include "held_review.h"

#include <string>

#include <imgui.h>

#include "import_review.h"
#include "look.h"
#include "material_list.h"
#include "undo_line.h"

namespace lithona {

namespace {

// "3x Copper (9000) from friend.txt": the sample as its line in the file
// had it.
std::string HeldLabel(const HeldSample& held) {
  const Database::Sample& sample = held.sample;
  return std::to_string(sample.quantity) + "x " + sample.material + " (" + std::to_string(sample.scan) +
         ") from " + held.source;
}

// One held sample: what it is, what holds it back, and its buttons.
void DrawHeld(const HeldSample& held, HeldReview::Request& request) {
  // Every row has buttons with the same labels, and ImGui tells widgets apart by ID, so the
  // sample's place sets its row apart. Two rows with one place would share their buttons' IDs.
  ImGui::PushID(static_cast<int>(held.place));
  TextFitted(HeldLabel(held), ImGui::GetContentRegionAvail().x);
  WrappedColoredText(HeldReason(held), kWarningOrange);
  if (ImGui::SmallButton("Take")) {
    // A copy goes into the request and `held` stays as it is, so the loop in Draw can go on over
    // the list after a click.
    request.settle = {held};
    request.how = SampleKeeper::Settle::kTake;
  }
  if (ImGui::IsItemHovered()) Tooltip("Learn it as the file has it");
  // Only here is there a known name to offer: for "copper" with the twin "Copper", the button
  // reads "Take as Copper".
  if (held.why == HeldSample::Why::kCaseTwin) {
    ImGui::SameLine();
    if (ImGui::SmallButton(("Take as " + held.twin).c_str())) {
      request.settle = {held};
      request.how = SampleKeeper::Settle::kTakeAsTwin;
    }
    if (ImGui::IsItemHovered()) Tooltip("Learn it as a sample of " + held.twin);
  }
  ImGui::SameLine();
  if (ImGui::SmallButton("Leave")) {
    request.settle = {held};
    request.how = SampleKeeper::Settle::kLeave;
  }
  if (ImGui::IsItemHovered()) Tooltip("Do not learn it");
  ImGui::Separator();
  ImGui::PopID();
}

}  // namespace

// Changes neither the list nor `open`: a click is only reported, and the caller acts on it. An
// empty `settle` means no sample was answered, whatever `how` says.
HeldReview::Request HeldReview::Draw(const std::vector<HeldSample>& held, const EditHistory& history) {
  Request request;
  if (ImGui::Button("Back")) {
    request.back = true;
    return request;
  }
  ImGui::SameLine();
  ImGui::AlignTextToFramePadding();
  TextFitted(HeldLine(held.size()), ImGui::GetContentRegionAvail().x);
  if (ImGui::Button("Take all")) {
    request.settle = held;
    request.how = SampleKeeper::Settle::kTake;
  }
  if (ImGui::IsItemHovered()) Tooltip("Learn every one as the file has it");
  ImGui::SameLine();
  if (ImGui::Button("Leave all")) {
    request.settle = held;
    request.how = SampleKeeper::Settle::kLeave;
  }
  if (ImGui::IsItemHovered()) Tooltip("Learn none of them");
  const UndoAsked undo = DrawUndoLine(history);
  request.undo = undo.undo;
  request.redo = undo.redo;

  // The samples scroll in the rest of the window.
  if (ImGui::BeginChild("##held", ImVec2(0.0f, 0.0f), ImGuiChildFlags_Borders)) {
    for (const HeldSample& line : held)
      DrawHeld(line, request);
  }
  // ImGui wants EndChild even when BeginChild returned false and the rows were skipped.
  ImGui::EndChild();
  return request;
}

}  // namespace lithona
