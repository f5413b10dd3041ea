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
#include "idle_panel.h"
#include "material_view.h"
#include "sample_keeper.h"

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

  // What the engine calls (the Application concept of src/app).
  //
  // One event, after Dear ImGui's platform backend saw it. While no field
  // has the keyboard, the digits of the main row, and of the number pad
  // while Num Lock is on, append to the scan value, Backspace drops its last
  // digit and Escape clears it (a digit or Escape also leaves a material's
  // view), Ctrl+Z undoes the newest change to the store and Ctrl+Shift+Z
  // redoes it, and every key press runs PredictType; but with a result
  // showing, Enter and the number pad's Enter do what Add does instead. A
  // file dropped onto the window is imported; gaining the focus takes in
  // what other windows saved.
  void HandleEvent(const SDL_Event& event);
  // The UI window's contents: RenderInputPad (and PredictType when it
  // changed the scan value), a spacer one frame high, RenderResult.
  void RenderContents();
  // Seconds until the picture changes by itself (the next rock frame, the
  // next step of the glow); an infinity while nothing moves.
  double SecondsToNextChange() const;
  // Asked when the user closes the window or the platform asks to quit.
  // While samples are not saved it tries one more save; when that fails, it
  // asks what to do with them (the closing question) and returns false. A
  // request while the question shows (the desktop logging out), or after
  // the user answered it, ends the run: true.
  bool MayQuit();
  // Cuts "rocks.png" into 128x128 textures on the renderer; once, later
  // calls do nothing. The frame loop calls it after its first frame: the
  // idle panel shows no rock, and the cut (reading the strip, one texture a
  // frame) is the longest part of the scanner's start-up.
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
  ClosingQuestion closing;
  // The file dialogs this window asked for, answered between frames.
  FileDialogs dialogs;

 private:
  // A key pressed while no field has the keyboard.
  void PressKey(const SDL_KeyboardEvent& key);
  // Back to the scanner from a material's view: the one place it closes.
  void CloseMaterialView();
  // The idle panel, or the material view it opened, and what the user asked
  // of either.
  void RenderLearned();

  // The closing question's answer: try the save again, save the samples to
  // a file the user picks, close without them, or go back to the window.
  void Answer(ClosingQuestion::Answer answer);
  // Asks the closing question anew: how many samples are not saved and why.
  void AskAboutUnsaved();
  // The save dialog's answer: the samples not saved written to the file
  // chosen (the run then ends), or why not on the question.
  void SaveUnsavedTo(const FileDialogAnswer& file);
  // Ends the run: a quit request that MayQuit then agrees to.
  void EndRun();

  // Where the rock textures are made; FinishStartUp clears it once done.
  SDL_Renderer* renderer_ = nullptr;
  // The window, the parent of the file dialogs.
  SDL_Window* window_ = nullptr;
  // The user answered the closing question so that the run may end.
  bool mayEnd_ = false;
};

}  // namespace lithona
