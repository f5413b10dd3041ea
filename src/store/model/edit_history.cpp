/*
 * Keeps all steps in one vector split at `undoneFrom_`: those before it are applied, the rest
 * undone. Undo and redo move the split by one and apply the step's changes, inverted or as stored.
 * The checked variants compare the store first, then call the plain ones.
 */
#include "edit_history.h"

#include <cstddef>
#include <utility>

namespace lithona {

void EditHistory::Done(Step step) {
  steps_.resize(undoneFrom_);
  steps_.push_back(std::move(step));
  undoneFrom_ = steps_.size();
}

const EditHistory::Step* EditHistory::Undo(Database& database) {
  if (!CanUndo()) return nullptr;
  // The returned pointer leads into `steps_`, so it holds only until a step is added or erased.
  const Step& step = steps_[--undoneFrom_];
  ApplyChanges(database, Inverted(step.changes));
  return &step;
}

const EditHistory::Step* EditHistory::Redo(Database& database) {
  if (!CanRedo()) return nullptr;
  const Step& step = steps_[undoneFrom_++];
  ApplyChanges(database, step.changes);
  return &step;
}

EditHistory::Outcome EditHistory::UndoIfUnchanged(Database& database) {
  if (!CanUndo()) return Outcome::kNothing;
  if (!HoldsAfters(database, steps_[undoneFrom_ - 1].changes)) {
    // With three applied steps this erases index 2 and leaves the split at 2, so undone steps stay
    // redoable.
    steps_.erase(steps_.begin() + static_cast<std::ptrdiff_t>(--undoneFrom_));
    return Outcome::kRefused;
  }
  Undo(database);
  return Outcome::kApplied;
}

EditHistory::Outcome EditHistory::RedoIfUnchanged(Database& database) {
  if (!CanRedo()) return Outcome::kNothing;
  if (!HoldsAfters(database, Inverted(steps_[undoneFrom_].changes))) {
    steps_.erase(steps_.begin() + static_cast<std::ptrdiff_t>(undoneFrom_));
    return Outcome::kRefused;
  }
  Redo(database);
  return Outcome::kApplied;
}

}  // namespace lithona
