// Buttons on the UI window's title bar beside its close button, drawn as
// Dear ImGui draws that one: a square as tall as the text, lit on hover.
#pragma once

#include <string>

#include <imgui.h>

namespace lithona {

// What the user asked of the title bar's buttons in one frame.
struct TitleBarAsked {
  bool help = false;  // "?": show or hide the help
  bool pin = false;   // the pin: keep the window above others, or stop
};

// Draws the pin (lit while `pinned`) and "?" right to left from `right`
// (screen coordinates) on the title bar. `left` becomes the left edge of
// the leftmost.
TitleBarAsked DrawTitleBarButtons(float right, bool pinned, float& left);

}  // namespace lithona
