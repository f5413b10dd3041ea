#pragma once

#include <cstdint>
#include <limits>
#include <vector>

#include "material_summary.h"

namespace lithona {

class Lithona;

// The learned materials in the idle panel: one row each, sorted by per-rock
// value. The rows are summarised again only when the store changed.
struct MaterialList {
  // The summaries of `database`, brought up to date when it changed.
  const std::vector<MaterialSummary>& Rows(const Database& database);

  std::vector<MaterialSummary> rows;
  uint64_t revision = std::numeric_limits<uint64_t>::max();
};

// Draws, in exactly `height` from the cursor down: what the last import
// brought, the line that offers to undo the newest change, and the list of
// materials (scrolling, only the visible rows drawn). Clicking a row opens
// its material's view.
void RenderLearnedMaterials(Lithona& scanner, float height);

}  // namespace lithona
