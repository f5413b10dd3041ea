// The materials list above the notes and the statistics pinned to the
// bottom.
#include "idle_panel.h"

#include <imgui.h>

#include "figure.h"
#include "look.h"

namespace lithona {

namespace {

// The notes in the order they are drawn, each with its colour and, when the
// user may close it, the text it had when closed and its cross's label.
struct ShownNote {
  const std::string& text;
  ImVec4 color;
  std::string* closed;
  const char* closeId;

  bool Shows() const { return !text.empty() && (!closed || *closed != text); }
};

}  // namespace

MaterialList::Request IdlePanel::Draw(const Database& database, const EditHistory& history,
                                      const std::string& importReport, const std::string& reportPath,
                                      const Notes& notes) {
  const ShownNote shown[] = {{notes.setAside, kWarningOrange, &closedSetAside, "##close set-aside note"},
                             {notes.saveProblem, kErrorRed, &closedSaveProblem, "##close save problem"},
                             {notes.hint, ImGui::GetStyleColorVec4(ImGuiCol_Text), nullptr, nullptr}};
  // The idle panel counts a spacing above each of its lines.
  const float width = ImGui::GetContentRegionAvail().x;
  float notesHeight = 0.0f;
  for (const ShownNote& note : shown) {
    if (note.closed && note.text.empty()) note.closed->clear();  // gone: it shows when it comes back
    if (!note.Shows()) continue;
    notesHeight += (note.closed ? ClosableMessageHeight(note.text, width)
                                : ImGui::GetTextLineHeight() + ExtraWrappedHeight(note.text, width)) +
                   ImGui::GetStyle().ItemSpacing.y;
  }
  const MaterialList::Request request =
      materials.Draw(database, history, importReport, reportPath,
                     ImGui::GetContentRegionAvail().y - PinnedRowsHeight(2, 2) - notesHeight);
  for (const ShownNote& note : shown) {
    if (!note.Shows()) continue;
    if (!note.closed) {
      WrappedColoredText(note.text, note.color);
    } else if (ClosableMessage(note.closeId, note.text, note.color)) {
      *note.closed = note.text;
    }
  }
  ImGui::Text("%d samples loaded", static_cast<int>(database.samples.size()));
  ImGui::Text("%s mean scan value", Figure("%.0f", database.MeanScanValue()).c_str());
  return request;
}

}  // namespace lithona
