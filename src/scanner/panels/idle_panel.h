// The panel below the keypad while no result shows: the materials Lithona
// learned, a failed save in red, and the store's statistics at the bottom.
#pragma once

#include <string>

#include "database.h"
#include "edit_history.h"
#include "material_list.h"

namespace lithona {

struct IdlePanel {
  // Draws the materials list (MaterialList::Draw) in the room left above the
  // statistics, "%d samples loaded" and "%.0f mean scan value" pinned to the
  // bottom of the window, and `saveProblem`, when there is one, in red above
  // them without moving them. Returns what the user asked of the list.
  MaterialList::Request Draw(const Database& database, const EditHistory& history,
                             const std::string& importReport, const std::string& saveProblem);

  MaterialList materials;  // kept across frames
};

}  // namespace lithona
