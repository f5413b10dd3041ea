// Lithona's members, the one place they are defined.
//
// Index of this file:
// [SECTION] Start-up and end
// [SECTION] Events and keys
// [SECTION] The entry
// [SECTION] Drawing, and which view shows
// [SECTION] Closing
// [SECTION] The window: title bar, help, imports, settings

#include "lithona.h"

#include <cmath>
#include <limits>
#include <optional>

#include "data_files.h"
#include "input_pad.h"
#include "material_color.h"
#include "plural.h"
#include "rock.h"
#include "rock_strip.h"
#include "sample_export.h"
#include "scan_value.h"
#include "storage_location.h"
#include "title_buttons.h"
#include "trace.h"
#include "ui_font.h"

namespace lithona {

namespace {

constexpr int32_t kFirstPredictedScan = 3000;

// The digit a key types into the scan value: those of the main row, and
// those of the number pad while Num Lock is on (off, they are the pad's
// arrows and Home, End, ..., which the scan value has no use for).
std::optional<int> TypedDigit(const SDL_KeyboardEvent& key) {
  if (key.key >= SDLK_0 && key.key <= SDLK_9) return static_cast<int>(key.key - SDLK_0);
  if ((key.mod & SDL_KMOD_NUM) == 0) return std::nullopt;
  if (key.key >= SDLK_KP_1 && key.key <= SDLK_KP_9) return static_cast<int>(key.key - SDLK_KP_1) + 1;
  if (key.key == SDLK_KP_0) return 0;
  return std::nullopt;
}

}  // namespace

//-----------------------------------------------------------------------------
// [SECTION] Start-up and end
//-----------------------------------------------------------------------------

Lithona::Lithona(SDL_Renderer* renderer) : renderer_(renderer), window_(SDL_GetRenderWindow(renderer)) {
  keeper.Load();
  fontWithoutFallback_ = InstallUiFont();
  InstallFallbackFontWhenNeeded();
  pinned = window_ && (SDL_GetWindowFlags(window_) & SDL_WINDOW_ALWAYS_ON_TOP) != 0;
}

bool Lithona::ShowsOnlyOwnWords() const {
  return database.samples.empty() && keeper.Held().empty() && keeper.SaveProblem().empty() &&
         keeper.SetAsideNotice().empty() && LearnedReport().empty();
}

void Lithona::InstallFallbackFontOnce() {
  if (fontWithoutFallback_ != nullptr) InstallFallbackFont(*fontWithoutFallback_);
  fontWithoutFallback_ = nullptr;
}

void Lithona::InstallFallbackFontWhenNeeded() {
  if (fontWithoutFallback_ != nullptr && !ShowsOnlyOwnWords()) InstallFallbackFontOnce();
}

void Lithona::FinishStartUp() {
  InstallFallbackFontOnce();
  if (!renderer_) return;
  if (const std::string strip = FindDataFile("rocks.png"); !strip.empty())
    rockFrames = CutRockFrames(renderer_, strip);
  renderer_ = nullptr;
}

Lithona::~Lithona() {
  for (SDL_Texture* frame : rockFrames)
    SDL_DestroyTexture(frame);
}

//-----------------------------------------------------------------------------
// [SECTION] Events and keys
//-----------------------------------------------------------------------------

void Lithona::HandleEvent(const SDL_Event& event) {
  switch (event.type) {
    case SDL_EVENT_KEY_DOWN:
      if (PressHelpKey(event.key)) break;
      // A field being edited takes every key, digits included; the closing
      // question takes them all.
      if (!ImGui::GetIO().WantCaptureKeyboard && !closing.IsOpen()) PressKey(event.key);
      break;
    case SDL_EVENT_DROP_FILE:
      // A sample file dropped onto the window: its samples join the store.
      if (event.drop.data) transfers.Import({event.drop.data}, ImportSource::kDropped);
      break;
    case SDL_EVENT_WINDOW_FOCUS_GAINED:
      // Another window may have saved samples meanwhile.
      keeper.Reload();
      break;
    default:
      break;
  }
  // Before the first frame too (a file dropped, say), what it will show may
  // need the second font.
  InstallFallbackFontWhenNeeded();
}

void Lithona::PressKey(const SDL_KeyboardEvent& key) {
  if (key.key == SDLK_Z && (key.mod & SDL_KMOD_CTRL) != 0) {
    if ((key.mod & SDL_KMOD_SHIFT) != 0) {
      keeper.Redo();
    } else {
      keeper.Undo();
    }
  }
  // With a result showing, Enter does what Add does, holds included. Not
  // again on its own repeat, which would record what it just held; and with
  // no prediction after it, which would undo the user's corrections of an
  // entry held back.
  if ((key.key == SDLK_RETURN || key.key == SDLK_KP_ENTER) && scanValue >= kFirstResultScan) {
    if (!key.repeat) AddSample();
    return;
  }
  const std::optional<int> digit = TypedDigit(key);
  if (digit) {
    scanValue = AppendDigit(scanValue, *digit);
  } else if (key.key == SDLK_BACKSPACE) {
    scanValue /= 10;
  } else if (key.key == SDLK_ESCAPE) {
    scanValue = 0;
  }
  // A digit or Escape always brings the scanner back, from any view.
  if (digit || key.key == SDLK_ESCAPE) CloseMaterialView();
  PredictType();
}

bool Lithona::PressHelpKey(const SDL_KeyboardEvent& key) {
  if (key.key == SDLK_F1) {
    help.Toggle();
    return true;
  }
  // Escape takes the help away and nothing else: the value stays.
  if (key.key == SDLK_ESCAPE && help.open) {
    help.Close();
    return true;
  }
  return false;
}

//-----------------------------------------------------------------------------
// [SECTION] The entry
//-----------------------------------------------------------------------------

void Lithona::PredictType() {
  if (scanValue < kFirstPredictedScan) return;
  const Prediction prediction = database.Predict(scanValue);
  quantity = prediction.count;
  material = prediction.material;
  trace::Likely(quantity, material, prediction.error);
}

std::string Lithona::AddSample() {
  if (std::string reason = entry.HoldBack({0, scanValue, quantity, material}, database); !reason.empty())
    return reason;
  const uint64_t revisionBefore = database.revision;
  const std::optional<Database::Sample> recorded = keeper.Record({0, scanValue, quantity, material});
  entry.Recorded(database, recorded, revisionBefore);
  scanValue = 0;
  quantity = 0;
  material.clear();
  return {};
}

//-----------------------------------------------------------------------------
// [SECTION] Drawing, and which view shows
//-----------------------------------------------------------------------------

void Lithona::RenderContents() {
  dialogs.Deliver();
  transfers.Deliver();
  // The help covers the view it was asked from, which comes back as it was.
  if (help.open) {
    help.Draw();
    return;
  }
  if (RenderInputPad()) PredictType();
  ImGui::Dummy(ImVec2(0, ImGui::GetFrameHeight()));
  RenderResult();
  Answer(closing.Draw());
}

double Lithona::SecondsToNextChange() const {
  if (scanValue < kFirstResultScan) return std::numeric_limits<double>::infinity();
  return SecondsToNextRockChange(rockFrames.size(), elapsed, material);
}

bool Lithona::AwaitsPumpedAnswer() const {
  return dialogs.Waiting() || transfers.Waiting();
}

bool Lithona::RenderInputPad() {
  const PadInput input = DrawInputPad(scanValue);
  // A digit clicked brings the scanner back, as a digit typed does.
  if (input.digitClicked) CloseMaterialView();
  return input.changed;
}

void Lithona::RenderResult() {
  // Prediction already runs from 3000, so at 3000 the entry is filled while
  // the idle panel is still shown.
  if (scanValue < kFirstResultScan) {
    RenderLearned();
    return;
  }
  CloseMaterialView();  // a scan value typed into the field takes over too
  // The rows below the rock keep their room: alternatives or a reason that
  // wraps take it from the rock.
  const ImVec2 room = ImGui::GetContentRegionAvail();
  const float rows = entry.Height(database, scanValue, quantity, material, room.x);
  DrawRock(rockFrames, elapsed, material,
           RockScaleWithin(room.y - rows - ImGui::GetStyle().ItemSpacing.y, scale));
  if (entry.Draw(database, scanValue, quantity, material, scale)) AddSample();
}

std::string Lithona::LearnedReport() const {
  // An undo refused is about what the user just did, beside the undo line.
  if (!keeper.Refusal().empty()) return keeper.Refusal();
  return transfers.Report();
}

void Lithona::CloseLearnedReport() {
  if (!keeper.Refusal().empty()) {
    keeper.CloseRefusal();
  } else {
    transfers.CloseReport();
  }
}

std::string Lithona::LearnedReportPath() const {
  return keeper.Refusal().empty() ? transfers.ReportPath() : std::string();
}

void Lithona::RenderLearned() {
  // Its last sample removed, or renamed or merged in another window.
  if (materialView.IsOpen() && database.profiles.count(materialView.material) == 0) CloseMaterialView();
  // Nothing left to review: back to the list.
  if (review.IsOpen() && keeper.Held().empty()) review.Close();
  if (review.IsOpen()) {
    const HeldReview::Request asked = review.Draw(keeper.Held(), keeper.History());
    if (asked.back) review.Close();
    if (!asked.settle.empty()) keeper.SettleHeld(asked.settle, asked.how);
    if (asked.undo) keeper.Undo();
    if (asked.redo) keeper.Redo();
    return;
  }
  if (!materialView.IsOpen()) {
    // A value typed below the first result says why nothing shows yet.
    const std::string hint =
        scanValue != 0 ? "Results start at " + std::to_string(kFirstResultScan) + "." : std::string();
    const MaterialList::Request asked =
        idle.Draw(database, keeper.History(), LearnedReport(), LearnedReportPath(),
                  {keeper.SetAsideNotice(), keeper.SaveProblem(), hint}, keeper.Held().size());
    if (asked.open) materialView.Open(*asked.open);
    if (asked.review) review.Open();
    if (asked.undo) keeper.Undo();
    if (asked.redo) keeper.Redo();
    if (asked.importFile) transfers.AskImport(window_);
    if (asked.exportAll) transfers.AskExport(window_, {});
    if (asked.openFolder) transfers.OpenDataFolder();
    if (asked.closeReport) CloseLearnedReport();
    return;
  }
  const MaterialView::Request asked = materialView.Draw(database, keeper.History(), LearnedReport());
  if (asked.undo) keeper.Undo();
  if (asked.redo) keeper.Redo();
  if (asked.exportMaterial) transfers.AskExport(window_, materialView.material);
  if (asked.closeReport) CloseLearnedReport();
  if (asked.remove) keeper.Remove(*asked.remove);
  if (asked.rename) {
    keeper.Rename(asked.rename->from, asked.rename->to);
    idle.materials.FollowRename(asked.rename->from, asked.rename->to);
    materialView.Open(asked.rename->to);
  }
  if (asked.back) CloseMaterialView();
}

void Lithona::CloseMaterialView() {
  materialView.Close();
  review.Close();
}

ImVec4 Lithona::GetMaterialColor(const std::string& material) {
  return MaterialColor(material);
}

//-----------------------------------------------------------------------------
// [SECTION] Closing
//-----------------------------------------------------------------------------

bool Lithona::MayQuit() {
  if (mayEnd_ || closing.IsOpen()) return true;
  if (!keeper.SaveProblem().empty()) keeper.Save();  // one more try
  if (keeper.Unsaved().empty()) return true;
  AskAboutUnsaved();
  return false;
}

void Lithona::AskAboutUnsaved() {
  const SampleKeeper::UnsavedChanges unsaved = keeper.Unsaved();
  const size_t samples = unsaved.samples.size();
  const size_t removals = unsaved.removals.size();
  std::string what = samples > 0 ? Plural(samples, "sample", "samples") : std::string();
  if (removals > 0) what += (what.empty() ? "" : " and ") + Plural(removals, "removal", "removals");
  std::string question =
      what + (samples + removals == 1 ? " is" : " are") + " not saved: " + keeper.SaveError();
  // A sample file holds samples: there is no line that takes one away.
  if (removals > 0) {
    const std::string stays = removals == 1 ? "the removed sample stays in " + std::string(kSampleFileName)
                                            : "the removed samples stay in " + std::string(kSampleFileName);
    question += samples > 0 ? "\nA file cannot carry a removal: \"Save them to a file...\" writes the " +
                                  Plural(samples, "sample", "samples") + ", and " + stays + "."
                            : "\nA file cannot carry a removal: unless a save works, " + stays + ".";
  }
  closing.Ask(std::move(question), samples > 0);
}

void Lithona::Answer(ClosingQuestion::Answer answer) {
  switch (answer) {
    case ClosingQuestion::Answer::kNone:
    case ClosingQuestion::Answer::kBack:
      break;
    case ClosingQuestion::Answer::kTryAgain:
      if (keeper.Save() || keeper.Unsaved().empty()) {
        EndRun();
      } else {
        AskAboutUnsaved();
        closing.outcome = "Tried again: still not saved.";
      }
      break;
    case ClosingQuestion::Answer::kSaveToFile:
      closing.waiting = true;
      dialogs.Ask(FileDialogKind::kSave, window_, "unsaved-samples.txt",
                  [this](const FileDialogAnswer& file) { SaveUnsavedTo(file); });
      break;
    case ClosingQuestion::Answer::kCloseWithout:
      EndRun();
      break;
  }
}

void Lithona::SaveUnsavedTo(const FileDialogAnswer& file) {
  closing.waiting = false;
  if (file.path) {
    if (ExportSampleFile(*file.path, keeper.UnsavedSamples())) {
      EndRun();
    } else {
      closing.outcome = "Could not write " + *file.path + ": " + SDL_GetError();
    }
  } else if (!file.error.empty()) {
    closing.outcome = "No file dialog could be shown: " + file.error;
  }  // else cancelled: the question stays
}

void Lithona::EndRun() {
  mayEnd_ = true;
  SDL_Event quit{};
  quit.type = SDL_EVENT_QUIT;
  SDL_PushEvent(&quit);
}

//-----------------------------------------------------------------------------
// [SECTION] The window: title bar, help, imports, settings
//-----------------------------------------------------------------------------

float Lithona::RenderTitleBar(float right) {
  float left = right;
  const TitleBarAsked asked = DrawTitleBarButtons(right, pinned, left);
  if (asked.help) help.Toggle();
  if (asked.pin) {
    pinned = !pinned;
    SDL_SetWindowAlwaysOnTop(window_, pinned);
  }
  return left;
}

void Lithona::ImportAtStart(const std::vector<std::string>& paths) {
  transfers.Import(paths, ImportSource::kCommandLine);
  InstallFallbackFontWhenNeeded();
}

void Lithona::RestoreSettings(const WindowSettings& settings) {
  idle.materials.sortBy = settings.listSortBy;
  idle.materials.descending = settings.listDescending;
}

WindowSettings Lithona::CurrentWindowSettings() const {
  WindowSettings settings;
  settings.onTop = pinned;
  settings.listSortBy = idle.materials.sortBy;
  settings.listDescending = idle.materials.descending;
  SDL_Point at{};
  if (window_ && SDL_GetWindowPosition(window_, &at.x, &at.y)) settings.position = at;
  SDL_Point size{};
  if (window_ && scale > 0.0f && SDL_GetWindowSize(window_, &size.x, &size.y)) {
    settings.size = SDL_Point{static_cast<int>(std::lround(static_cast<float>(size.x) / scale)),
                              static_cast<int>(std::lround(static_cast<float>(size.y) / scale))};
  }
  return settings;
}

}  // namespace lithona
