// The keys and the ways to import, shown over the current view on F1 or the
// title bar's "?".
#pragma once

namespace lithona {

struct HelpPanel {
  // Draws the help in the whole remaining content region, while `open`, in
  // place of the view it covers. A click on it closes it and reaches nothing
  // beneath; so does Escape (the scanner's to handle: Close()).
  void Draw();

  void Toggle() { open = !open; }
  void Close() { open = false; }

  bool open = false;  // until closed
};

}  // namespace lithona
