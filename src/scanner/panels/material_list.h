// The materials Lithona learned, listed in the idle panel, with what the last
// import brought and the line that offers to undo the newest change.
#pragma once

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "edit_history.h"
#include "material_summary.h"

namespace lithona {

// One row a material, sorted by per-rock value; the rows are summarised again
// only when the store changed.
struct MaterialList {
  // What the user asked of the list in one frame.
  struct Request {
    std::optional<std::string> open;  // the material whose row was clicked
    bool undo = false;
    bool redo = false;
  };

  // Draws, in exactly `height` from the cursor down: `importReport`, the
  // line that offers to undo `history`'s newest change (or redo the last one
  // undone), and the list of `database`'s materials (scrolling, only the
  // visible rows drawn).
  Request Draw(const Database& database, const EditHistory& history, const std::string& importReport,
               float height);

  // The summaries of `database`, brought up to date when it changed.
  const std::vector<MaterialSummary>& Rows(const Database& database);

  // Kept across frames, until the store's revision moves on.
  std::vector<MaterialSummary> rows;
  uint64_t revision = std::numeric_limits<uint64_t>::max();
};

}  // namespace lithona
