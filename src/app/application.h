// What the engine's frame loop needs from the application it runs, and
// nothing more: the engine knows no scanner.
#pragma once

#include <concepts>

#include <SDL3/SDL_events.h>

namespace lithona {

// An application Engine::Run can drive. The engine keeps the window, its UI
// window with title bar and close button, quitting, resizing, the display's
// scale and the pacing of frames; everything else is the application's.
template <typename App>
concept Application = requires(App& app, const App& shown, const SDL_Event& event) {
  // Every event, after Dear ImGui's platform backend has seen it: the
  // application decides what keys, dropped files and the focus mean to it,
  // and whether a key belongs to the UI (ImGuiIO::WantCaptureKeyboard).
  { app.HandleEvent(event) } -> std::same_as<void>;
  // The contents of the engine's UI window, drawn between its Begin and End.
  { app.RenderContents() } -> std::same_as<void>;
  // The application's own buttons on the UI window's title bar, drawn
  // before the contents, each placed (ImGui::SetCursorScreenPos) so that the
  // last ends at `right` (window coordinates: where the close button's
  // margin begins). Returns the left edge of the leftmost, or `right` when
  // there are none: a press on the bar left of it starts a move of the
  // window, one on the buttons is a click.
  { app.RenderTitleBar(float{}) } -> std::convertible_to<float>;
  // Seconds until the picture changes by itself; an infinity while nothing
  // moves. The loop sleeps until then when no input comes.
  { shown.SecondsToNextChange() } -> std::convertible_to<double>;
  // Whether it awaits an answer that SDL takes in only while it pumps
  // events, never while it waits for one: the desktop portal answers a file
  // dialog over D-Bus. The loop then looks for events every
  // Engine::kLookMs, drawing nothing until one comes.
  { shown.AwaitsPumpedAnswer() } -> std::convertible_to<bool>;
  // Called once, after the first frame is presented: what that frame does
  // not show is made here, so it appears sooner.
  { app.FinishStartUp() } -> std::same_as<void>;
  // Asked after the frame in which the UI window's close button or a quit
  // request (SDL_EVENT_QUIT) asked to end the run: true ends it; false keeps
  // the loop running, for the application to ask the user something first.
  // An application that then ends the run itself pushes SDL_EVENT_QUIT and
  // answers true.
  { app.MayQuit() } -> std::same_as<bool>;
  // The application's clock in seconds, advanced by the engine before each
  // frame from the platform's millisecond ticks.
  { app.elapsed } -> std::same_as<double&>;
  // How many times its size at a scale of 1 the UI is drawn; set by the
  // engine before each frame.
  { app.scale } -> std::same_as<float&>;
};

}  // namespace lithona
