#pragma once

#include <string>
#include <vector>

#include "held_sample.h"
#include "store_edits.h"

namespace lithona {

// What the user changed in the store during this run, newest last, so that
// each change can be taken back and made again: a recorded, removed or
// renamed sample, or a whole import, is one step.
class EditHistory {
 public:
  struct Step {
    std::string label;  // names the change for the user: "Recorded 3x Gold (9150)"
    std::vector<SampleChange> changes;
    // Imported samples this step set aside for review (an import), and
    // those it settled (taken or left): whoever keeps the held samples takes
    // the first back and puts the second back when the step is undone.
    std::vector<HeldSample> heldAdded{};
    std::vector<HeldSample> heldSettled{};
  };

  // Adds a step that has just been applied; the steps that were undone
  // before it can no longer be redone.
  void Done(Step step);

  bool CanUndo() const { return undoneFrom_ > 0; }
  bool CanRedo() const { return undoneFrom_ < steps_.size(); }

  // Takes the newest step that is not undone back in `database` and returns
  // it; nullptr (the store untouched) when there is none.
  const Step* Undo(Database& database);
  // Makes the oldest undone step again and returns it; nullptr when none.
  const Step* Redo(Database& database);

  // What a checked undo or redo did.
  enum class Outcome {
    kNothing,  // no step to take back or make again
    kApplied,  // done, as Undo or Redo does it
    kRefused,  // another window changed or removed a sample of the step
  };

  // Undo and Redo for a store that other windows change too: the step is
  // taken back (made again) only when `database` still holds every sample it
  // touches as the step left it (as it was before the step) (HoldsAfters).
  // A step that fails the check leaves the history and the store is not
  // touched, so undo never brings back a sample another window removed nor
  // overwrites another window's change. To be run on the file's current
  // content under its lock (SampleFileSync::SaveChange), so no other window
  // changes it between the check and the save.
  Outcome UndoIfUnchanged(Database& database);
  Outcome RedoIfUnchanged(Database& database);

  // The step Undo would take back, or nullptr.
  const Step* Latest() const { return CanUndo() ? &steps_[undoneFrom_ - 1] : nullptr; }
  // The step Redo would make again, or nullptr.
  const Step* NextRedo() const { return CanRedo() ? &steps_[undoneFrom_] : nullptr; }

 private:
  std::vector<Step> steps_;
  // steps_[undoneFrom_] and later are undone.
  size_t undoneFrom_ = 0;
};

}  // namespace lithona
