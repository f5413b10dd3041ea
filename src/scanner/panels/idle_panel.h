// The panel below the keypad while no result shows: the materials Lithona
// learned, notes for the user, and the store's statistics at the bottom.
#pragma once

#include <string>

#include "database.h"
#include "edit_history.h"
#include "material_list.h"

namespace lithona {

struct IdlePanel {
  // What the panel tells the user above the statistics, one note each,
  // wrapped at the window's edge; an empty one is not shown.
  struct Notes {
    // Lines of the sample file set aside, in the warning colour of the
    // ambiguity mark.
    std::string setAside;
    // Why the last save failed, in red.
    std::string saveProblem;
    // What a value typed so far needs before it shows a result.
    std::string hint;
  };

  // Draws the materials list (MaterialList::Draw, with `importReport` and
  // `reportPath`) in the room left above the
  // statistics, "%d samples loaded" and "%.0f mean scan value" pinned to the
  // bottom of the window, and `notes` above them without moving them; a
  // cross closes the notes of lines set aside and of a failed save. Returns
  // what the user asked of the list.
  MaterialList::Request Draw(const Database& database, const EditHistory& history,
                             const std::string& importReport, const std::string& reportPath,
                             const Notes& notes);

  MaterialList materials;  // kept across frames
  // The notes the user closed, as they read then: a note shows again once it
  // says something else, or comes back after it was gone.
  std::string closedSetAside;
  std::string closedSaveProblem;
};

}  // namespace lithona
