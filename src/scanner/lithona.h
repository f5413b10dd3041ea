#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <SDL3/SDL.h>
#include <imgui.h>

#include "database.h"
#include "sample_file_sync.h"
#include "edit_history.h"
#include "material_list.h"
#include "material_view.h"

namespace lithona {

// The scanner: what the user is entering (scan value, rock count, material),
// the sample store and the frames of the rock animation. The frame loop feeds
// it keys and time; its Render operations draw it inside the UI window.
class Lithona {
 public:
  // From this scan value up the result panel replaces the idle statistics.
  static constexpr int32_t kFirstResultScan = 3001;

  // Loads the store from the user's storage (empty on failure) and installs
  // "Orbitron-Bold.ttf" at 21 pixels as the UI font, with
  // "DejaVuSans-Bold.ttf" merged into it for the glyphs it lacks: what the
  // first frame shows. A missing data file is logged and the scanner runs
  // without it.
  explicit Lithona(SDL_Renderer* renderer);
  ~Lithona();
  Lithona(const Lithona&) = delete;
  Lithona& operator=(const Lithona&) = delete;

  // Cuts "rocks.png" into 128x128 textures on the renderer; once, later
  // calls do nothing. The frame loop calls it after its first frame: the
  // idle panel shows no rock, and the cut (reading the strip, one texture a
  // frame) is the longest part of the scanner's start-up.
  void FinishStartUp();

  // From a scan value of 3000 up, sets `quantity` and `material` to the
  // store's prediction and writes a "Likely ..." line to standard error.
  void PredictType();

  // Records the entry as a new sample, resets it and saves it to the sample
  // file (appending its line when nothing else waits to be saved). Returns
  // an empty string when recorded, or, when the entry cannot be recorded (no
  // rocks, no material, "Unknown"), why; the entry is then kept.
  std::string AddSample();

  // Writes the store to the sample file, merged with what other windows
  // saved there meanwhile, so the store then also holds their samples. On
  // failure keeps why in `saveProblem`, which the idle panel shows, and
  // returns false; no sample of the store is dropped either way, so the next
  // successful save carries everything.
  bool Save();

  // When the window gains focus: takes in what other windows saved since
  // (the store keeps its own unsaved samples). While the file could not be
  // read or saving failed, saves instead once the file can be read, so the
  // samples kept in memory reach it at once.
  void Refresh();

  // The scan value field and the keypad; true when `scanValue` changed.
  bool RenderInputPad();

  // The idle statistics below a scan value of 3001, else the rock, the error
  // row and the fields that record the entry.
  void RenderResult();

  // True while the result panel shows: its rock turns.
  bool Animating() const { return scanValue >= kFirstResultScan; }

  // Seconds until the picture changes by itself (the next rock frame, the
  // next step of the glow); an infinity while nothing moves.
  double SecondsToNextChange() const;

  // Corrections to what was learned (corrections.cpp). Each changes the
  // store, saves it and becomes one step of `history`.
  // Takes the sample `id` out of the store.
  void RemoveSample(uint64_t id);
  // Gives every sample of `from` the name `to`; when `to` is a known
  // material, that merges them into it.
  void RenameMaterial(const std::string& from, const std::string& to);
  // Adds the records of the sample file at `path` (only read) whose ids the
  // store lacks, and says in `importReport` what happened.
  void ImportFile(const std::string& path);
  // Takes back the newest change of this run, or makes the last one undone
  // again; nothing when there is none.
  void Undo();
  void Redo();
  // A digit or Escape typed or clicked: the scanner takes over again.
  void LeaveMaterialView() { materialView.Close(); }

  // The colour a material's rock is tinted with: grey for "Unknown",
  // yellow-green for "Quantanium", else a fixed hue hashed from the name.
  static ImVec4 GetMaterialColor(const std::string& material);

  int32_t scanValue = 0;
  double elapsed = 0.0;
  // How many times their size at a scale of 1 the panels draw what has a
  // fixed size (the rock, the quantity field); set by the frame loop.
  float scale = 1.0f;
  std::string material;
  int32_t quantity = 0;
  Database database;
  std::vector<SDL_Texture*> rockFrames;
  // Where the rock textures are made; FinishStartUp clears it once done.
  SDL_Renderer* renderer = nullptr;

  // Why the last attempt to record was refused; shown while the entry is the
  // one that was refused (`refusedEntry`).
  std::string refusal;
  Database::Sample refusedEntry;
  // Why the sample file could not be loaded or the last save failed; empty
  // once a save succeeds.
  std::string saveProblem;
  // What this window last read from or wrote to the sample file, which
  // other windows may share.
  SampleFileSync sampleFile;

  // Every sample recorded, removed, renamed or imported in this run.
  EditHistory history;
  // What the last dropped file brought, until the store changes otherwise.
  std::string importReport;
  // Tab in the material field: the text the user typed before the first
  // Tab, and the name the last Tab put there; a further Tab on that name
  // moves on to the next name with the same prefix.
  std::string completionPrefix;
  std::string lastCompletion;
  // The materials list in the idle panel, and one material in detail.
  MaterialList materialList;
  MaterialView materialView;

 private:
  // Applies `step` to the store, keeps it for undo and saves.
  void Do(EditHistory::Step step);
  // Keeps a sample just recorded for undo.
  void KeepRecorded(const Database::Sample& sample);
  // Keeps why a save failed in `saveProblem`, or clears it; returns `saved`.
  bool Saved(bool saved);
};

}  // namespace lithona
