// The line that names the newest change to what Lithona learned, with the
// buttons that take it back and make it again.
#pragma once

#include "edit_history.h"

namespace lithona {

// What the user asked of the undo line in one frame.
struct UndoAsked {
  bool undo = false;
  bool redo = false;
};

// Draws the newest change of `history` that can be undone, or the last one
// undone, with Undo and Redo as they apply; nothing before the first change.
// The label is shortened to leave the buttons inside the window, and shown
// whole on hover.
UndoAsked DrawUndoLine(const EditHistory& history);

}  // namespace lithona
