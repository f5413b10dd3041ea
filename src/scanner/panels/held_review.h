// The review of imported samples held back: each shown with what taking it
// would do, to take or to leave, one by one or all at once.
#pragma once

#include <vector>

#include "edit_history.h"
#include "held_sample.h"
#include "sample_keeper.h"

namespace lithona {

// Shown in place of the idle panel, as a material's view is, while the user
// reviews; the materials list offers it while samples wait.
struct HeldReview {
  // What the user asked of the review in one frame.
  struct Request {
    bool back = false;               // Back was clicked
    std::vector<HeldSample> settle;  // the samples a Take or Leave was clicked for
    SampleKeeper::Settle how = SampleKeeper::Settle::kTake;
    bool undo = false;  // the undo line's Undo
    bool redo = false;  // and its Redo
  };

  bool IsOpen() const { return open; }
  void Open() { open = true; }
  void Close() { open = false; }

  // Draws Back, Take all and Leave all, the line that offers to undo
  // `history`'s newest change, and, scrolling below, every sample of `held`:
  // the sample and its file, what holds it back (HeldReason), and Take (and,
  // for a name that differs from a known one only in letter case, "Take as"
  // the known name) and Leave. Returns what the user asked; a click on Back
  // ends the frame's drawing there.
  Request Draw(const std::vector<HeldSample>& held, const EditHistory& history);

  bool open = false;
};

}  // namespace lithona
