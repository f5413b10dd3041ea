#include "edit_history.h"

#include <utility>

namespace lithona {

void EditHistory::Done(Step step) {
  steps_.resize(undoneFrom_);
  steps_.push_back(std::move(step));
  undoneFrom_ = steps_.size();
}

const EditHistory::Step* EditHistory::Undo(Database& database) {
  if (!CanUndo()) return nullptr;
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

}  // namespace lithona
