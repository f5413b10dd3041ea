// Lithona, the scanner: the application the engine runs. It holds what the
// user is entering, the store and the rock's frames, and owns the keeper of
// what was learned and the panels that draw the screen.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <SDL3/SDL.h>
#include <imgui.h>

#include "closing_question.h"
#include "database.h"
#include "entry_panel.h"
#include "file_dialog.h"
#include "held_review.h"
#include "help_panel.h"
#include "idle_panel.h"
#include "material_view.h"
#include "sample_keeper.h"
#include "sample_transfers.h"
#include "window_settings.h"

namespace lithona {

// The frame loop hands it every event and lets it draw the UI window's
// contents: the input pad, a spacer and, below, the idle panel, a material's
// view or the result panel. Lithona alone decides which of them shows.
class Lithona {
 public:
  // From this scan value up the result panel replaces the idle panel.
  static constexpr int32_t kFirstResultScan = 3001;

  // Loads the store from the sample file (empty when it cannot be read) and
  // installs the UI font (InstallUiFont): what the first frame shows. A
  // missing data file is logged and the scanner runs without it. The rock's
  // textures will be made on `renderer`, which must outlive the scanner.
  explicit Lithona(SDL_Renderer* renderer);
  ~Lithona();
  Lithona(const Lithona&) = delete;
  Lithona& operator=(const Lithona&) = delete;

  // What the engine calls (the Application concept of src/app; the title
  // bar's buttons, RenderTitleBar, are below with the window's other parts).
  //
  // One event, after Dear ImGui's platform backend saw it. F1 shows or hides
  // the help, and Escape hides it. While no field has the keyboard, the
  // digits of the main row, and of the number pad while Num Lock is on,
  // append to the scan value, Backspace drops its last digit and Escape
  // clears it (a digit or Escape also leaves a material's view), Ctrl+Z
  // undoes the newest change to the store and Ctrl+Shift+Z redoes it, and
  // every key press runs PredictType; but with a result showing, Enter and
  // the number pad's Enter do what Add does instead. A file dropped onto the
  // window is imported; gaining the focus takes in what other windows saved.
  void HandleEvent(const SDL_Event& event);
  // The UI window's contents: RenderInputPad (and PredictType when it
  // changed the scan value), a spacer one frame high, RenderResult; or, in
  // their place, the help while it shows. The answers of file dialogs are
  // handed over first.
  void RenderContents();
  // Seconds until the picture changes by itself (the next rock frame, the
  // next step of the glow); an infinity while nothing moves.
  double SecondsToNextChange() const;
  // Whether a file dialog waits for its answer, which the desktop portal
  // sends over D-Bus.
  bool AwaitsPumpedAnswer() const;
  // Asked when the user closes the window or the platform asks to quit.
  // While changes are not saved (samples, removals: SampleKeeper::Unsaved)
  // it tries one more save; when that fails, it asks what to do with them
  // (the closing question) and returns false. A
  // request while the question shows (the desktop logging out), or after
  // the user answered it, ends the run: true.
  bool MayQuit();
  // Cuts "rocks.png" into 128x128 textures on the renderer, and merges the
  // font for the letters the UI font lacks if the first frame did without
  // it (ShowsOnlyOwnWords); once, later calls do nothing. The frame loop
  // calls it after its first frame: the idle panel shows no rock, and the
  // cut (reading the strip, one texture a frame) is the longest part of the
  // scanner's start-up; the font is 700 KB read and parsed.
  void FinishStartUp();

  // From a scan value of 3000 up, sets `quantity` and `material` to the
  // store's prediction and writes a "Likely ..." line to standard error.
  void PredictType();

  // Records the entry as a new sample, resets it and saves the store
  // (SampleKeeper::Record). Returns an empty string when recorded, or, when
  // the entry is held back (EntryPanel::HoldBack: no rocks, no material,
  // "Unknown", a known name in other letter case), why; the entry is then
  // kept.
  std::string AddSample();

  // The scan value field and the keypad; true when `scanValue` changed. A
  // digit clicked leaves a material's view.
  bool RenderInputPad();

  // Below a scan value of 3001 the idle panel or the material view that its
  // list opened; from 3001 up the rock and the rows that record the entry.
  void RenderResult();

  // The colour a material's rock is tinted with: grey for "Unknown",
  // yellow-green for "Quantanium", else a fixed hue hashed from the name.
  static ImVec4 GetMaterialColor(const std::string& material);

  // The entry, kept until it is recorded or changed; the frame loop advances
  // `elapsed` (which turns the rock) and sets `scale` before each frame.
  int32_t scanValue = 0;
  double elapsed = 0.0;
  // How many times their size at a scale of 1 the panels draw what has a
  // fixed size (the rock, the quantity field).
  float scale = 1.0f;
  std::string material;
  int32_t quantity = 0;
  // The store, for the whole run; the keeper records, corrects and saves it.
  Database database;
  // One texture per frame of the rock strip, once FinishStartUp made them.
  std::vector<SDL_Texture*> rockFrames;

  SampleKeeper keeper{database};
  // The panels, each keeping its own state across frames.
  EntryPanel entry;
  IdlePanel idle;
  MaterialView materialView;
  HeldReview review;
  ClosingQuestion closing;
  // The file dialogs this window asked for, answered between frames.
  FileDialogs dialogs;

  // The window around the panels: its title bar's buttons (RenderTitleBar),
  // the help they and F1 show, the samples its buttons, the command line and
  // drops bring in or hand out, and what it remembers for the next run.
  //
  // Draws the pin and "?" on the title bar, ending at `right`; the pin keeps
  // the window above others (SDL_SetWindowAlwaysOnTop) or stops, "?" shows
  // or hides the help. Returns the left edge of the pin.
  float RenderTitleBar(float right);
  // Imports the sample files named on the command line, as dropping them
  // would; each file's report is also logged, an unreadable one included.
  void ImportAtStart(const std::vector<std::string>& paths);
  // Where the window is now, its size at a scale of 1, whether it is pinned
  // and how the list is sorted, for the next run.
  WindowSettings CurrentWindowSettings() const;
  // What the last run left that the scanner keeps itself (the list's order;
  // the engine placed the window).
  void RestoreSettings(const WindowSettings& settings);

  HelpPanel help;
  SampleTransfers transfers{keeper, database};
  // The title bar's pin: the window stays above other windows. As the
  // window was made (WindowSettings), then as the user clicks it.
  bool pinned = false;

 private:
  // A key pressed while no field has the keyboard.
  void PressKey(const SDL_KeyboardEvent& key);
  // F1, and Escape while the help shows: true when `key` was the help's.
  bool PressHelpKey(const SDL_KeyboardEvent& key);
  // Back to the scanner from a material's view or the review of held
  // imported samples: the one place either closes.
  void CloseMaterialView();
  // The idle panel, or the material view it opened, and what the user asked
  // of either.
  void RenderLearned();
  // The line above the undo line: why the last undo or redo did nothing
  // (another window changed its samples), else what the last import,
  // export or folder opened did.
  std::string LearnedReport() const;
  // Its close cross was clicked: it goes until the next one.
  void CloseLearnedReport();
  // The path that goes with LearnedReport(), to copy; empty when it names
  // none.
  std::string LearnedReportPath() const;

  // The closing question's answer: try the save again, save the samples to
  // a file the user picks, close without them, or go back to the window.
  void Answer(ClosingQuestion::Answer answer);
  // Asks the closing question anew: how many samples and removals are not
  // saved, why, and what a file cannot carry.
  void AskAboutUnsaved();
  // The save dialog's answer: the samples not saved written to the file
  // chosen (the run then ends), or why not on the question.
  void SaveUnsavedTo(const FileDialogAnswer& file);
  // Ends the run: a quit request that MayQuit then agrees to.
  void EndRun();

  // Whether the window shows only this program's own words: an empty store
  // and nothing reported. The UI font has every letter of those, so the font
  // merged into it for the letters it lacks waits for FinishStartUp while
  // this holds; names and messages (a path, say) need it at once.
  bool ShowsOnlyOwnWords() const;
  // Merges the fallback font into the UI font once (InstallFallbackFont).
  void InstallFallbackFontOnce();
  // The same, unless it is merged already or ShowsOnlyOwnWords: called
  // whenever what the next frame shows may have grown before the first.
  void InstallFallbackFontWhenNeeded();

  // The UI font until the font for the letters it lacks is merged into it.
  ImFont* fontWithoutFallback_ = nullptr;
  // Where the rock textures are made; FinishStartUp clears it once done.
  SDL_Renderer* renderer_ = nullptr;
  // The renderer's window: dialogs open over it, the pin keeps it on top.
  SDL_Window* window_ = nullptr;
  // The user answered the closing question so that the run may end.
  bool mayEnd_ = false;
};

}  // namespace lithona
