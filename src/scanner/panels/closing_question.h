// The question the window asks before it closes with samples not saved.
#pragma once

#include <string>

namespace lithona {

// A modal question over the whole window: why samples are not saved, with
// three answers, one a row. The scanner opens it when closing would lose
// samples, and acts on the answer.
struct ClosingQuestion {
  enum class Answer { kNone, kTryAgain, kSaveToFile, kCloseWithout, kBack };

  // Shows `question` ("2 samples are not saved: REASON") from the next
  // Draw on, with no outcome yet. Without `canSaveToFile` (nothing unsaved
  // that a file could carry) "Save them to a file..." cannot be clicked.
  void Ask(std::string question, bool canSaveToFile = true);
  bool IsOpen() const { return open; }

  // Draws the question, what the last answer came to (`outcome`, in red),
  // and the answers "Try again", "Save them to a file..." and "Close
  // without them", one a row at the bottom, where they stay whatever the
  // texts above; while `waiting` (a file dialog is open) the first two
  // cannot be clicked, nor the second without `saveToFile`. Returns the
  // answer clicked in this frame; Escape is kBack (back to the window).
  // "Close without them" and Escape close the question. Draw inside the UI
  // window.
  Answer Draw();

  // Kept from one Ask to the next.
  bool open = false;
  std::string question;
  std::string outcome;
  bool waiting = false;
  bool saveToFile = true;
};

}  // namespace lithona
