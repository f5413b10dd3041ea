// The closing question as a modal popup.
#include "closing_question.h"

#include <utility>

#include <imgui.h>

#include "look.h"

namespace lithona {

namespace {

constexpr const char* kTitle = "Samples not saved";

}  // namespace

void ClosingQuestion::Ask(std::string text, bool canSaveToFile) {
  open = true;
  question = std::move(text);
  outcome.clear();
  waiting = false;
  saveToFile = canSaveToFile;
}

ClosingQuestion::Answer ClosingQuestion::Draw() {
  if (!open) return Answer::kNone;
  if (!ImGui::IsPopupOpen(kTitle)) ImGui::OpenPopup(kTitle);
  // As wide as the window's content and as tall as it needs, its bottom
  // two thirds of the way down, where the answers are: the texts above them
  // grow it upwards, so no answer moves under the pointer, whatever the
  // reason or what an answer came to.
  const ImGuiViewport* viewport = ImGui::GetMainViewport();
  ImGui::SetNextWindowPos(ImVec2(viewport->GetCenter().x, viewport->Pos.y + viewport->Size.y * 2 / 3),
                          ImGuiCond_Always, ImVec2(0.5f, 1.0f));
  ImGui::SetNextWindowSize(ImVec2(ImGui::GetContentRegionAvail().x, 0.0f));
  Answer answer = Answer::kNone;
  if (!ImGui::BeginPopupModal(kTitle, nullptr, ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoResize))
    return answer;
  ImGui::TextWrapped("%s", question.c_str());
  if (!outcome.empty()) WrappedRedText(outcome);
  const ImVec2 row(ImGui::GetContentRegionAvail().x, 0.0f);
  ImGui::BeginDisabled(waiting);
  if (ImGui::Button("Try again", row)) answer = Answer::kTryAgain;
  ImGui::BeginDisabled(!saveToFile);
  if (ImGui::Button("Save them to a file...", row)) answer = Answer::kSaveToFile;
  ImGui::EndDisabled();
  ImGui::EndDisabled();
  if (ImGui::Button("Close without them", row)) answer = Answer::kCloseWithout;
  if (answer == Answer::kNone && !waiting && ImGui::IsKeyPressed(ImGuiKey_Escape, false))
    answer = Answer::kBack;
  if (answer == Answer::kCloseWithout || answer == Answer::kBack) {
    open = false;
    ImGui::CloseCurrentPopup();
  }
  ImGui::EndPopup();
  return answer;
}

}  // namespace lithona
