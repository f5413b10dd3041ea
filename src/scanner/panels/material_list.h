// The materials Lithona learned, listed in the idle panel: the buttons that
// import, export and open the data folder, what the last of them said, the
// line that offers to undo the newest change, and the list itself, sorted
// by a column, filtered by name and walked with the arrow keys.
#pragma once

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "edit_history.h"
#include "material_summary.h"

namespace lithona {

// "2 imported samples held for review".
std::string HeldLine(size_t held);

// One row a material; the rows are summarised again only when the store
// changed, and sorted and filtered again only when that or the user's choice
// changed.
struct MaterialList {
  // What the user asked of the list in one frame.
  struct Request {
    std::optional<std::string> open;  // the material whose row was clicked or picked with Enter
    bool undo = false;
    bool redo = false;
    bool importFile = false;   // Import...
    bool exportAll = false;    // Export...
    bool openFolder = false;   // Data folder
    bool closeReport = false;  // the report's close cross
    bool review = false;       // Review (the imported samples held)
  };

  // The columns the list sorts by (Dear ImGui's table sort specs): per rock
  // until the user clicks another header.
  enum class SortBy { kName, kPerRock, kSeen, kSpread };

  // Draws, in exactly `height` from the cursor down: the row of Import...,
  // Export... and Data folder, `report` with a cross that closes it (a long
  // one scrolls, the list keeping a few rows) and the path that goes with it
  // (`reportPath`, on one line that can be selected and copied), the line
  // that offers to undo
  // `history`'s newest change (or redo the last one undone), a filter field
  // once the rows do not all fit (or while it holds text), and the list of
  // `database`'s materials (scrolling, only the visible rows drawn). While
  // no field has the keyboard, or while the filter field has it, Up and Down
  // move the pick, Enter opens the picked material (from the filter field,
  // the first row when none is picked) and Escape drops the pick; digits are
  // left to the scan value. Escape in the filter field also clears it and
  // gives the keyboard back, so that digits typed next go to the scan value.
  // A filter that matches nothing says so. Keys pressed in the frame that
  // brings the list back are not its own.
  // While `held` imported samples wait for review, a line says so above the
  // undo line, with Review.
  Request Draw(const Database& database, const EditHistory& history, const std::string& report,
               const std::string& reportPath, float height, size_t held = 0);

  // The summaries of `database`, brought up to date when it changed, in the
  // order SummarizeMaterials gives (by per-rock value). A filter that showed
  // rows and shows none once the store changed is cleared: the names it
  // found are gone (renamed, merged, removed, undone), and an empty list
  // would only hide the others.
  const std::vector<MaterialSummary>& Rows(const Database& database);

  // The rows shown, as indices into `rows`: those whose name holds `filter`
  // (letter case folded as SDL_strcasestr folds it), sorted by `sortBy`.
  const std::vector<size_t>& Shown();

  // `from` was renamed to `to`, or merged into it: a filter that found
  // `from` and would not find `to` becomes `to`, and the pick follows.
  void FollowRename(const std::string& from, const std::string& to);

  // Chosen by the user, kept across frames and, through the settings file,
  // across runs.
  SortBy sortBy = SortBy::kPerRock;
  bool descending = false;
  std::string filter;
  // The material picked with the arrow keys; dropped when it is no longer
  // shown.
  std::optional<std::string> picked;

  // Kept across frames, until the store's revision moves on.
  std::vector<MaterialSummary> rows;
  uint64_t revision = std::numeric_limits<uint64_t>::max();

 private:
  // Moves the pick `step` rows down (up when negative) among those shown.
  void MovePick(int step);
  // Up, Down, Enter and Escape, when they are the list's (see Draw).
  void FollowKeys(bool fromFilter, Request& request);

  // `rows` as shown, and whether that still matches rows, filter and sort.
  std::vector<size_t> shown_;
  bool arranged_ = false;
  // The table was given sortBy and descending.
  bool sortHandedOver_ = false;
  std::string arrangedFilter_;
  // The pick moved: its row is scrolled into view when next drawn.
  bool scrollToPick_ = false;
  // The UI frame that last drew the list: keys are the list's only from the
  // frame after, so that a key meant for the view it replaces (Enter
  // recording a result, say) does not reach it too.
  int drawnInFrame_ = -1;
};

}  // namespace lithona
