#include "lithona.h"

#include <utility>

#include <SDL3_image/SDL_image.h>

#include "data_files.h"
#include "material_name.h"
#include "material_summary.h"
#include "trace.h"

namespace lithona {

namespace {

constexpr int kFrameSize = 128;
constexpr float kFontSize = 21.0f;
constexpr const char* kFontFile = "Orbitron-Bold.ttf";
constexpr const char* kFallbackFontFile = "DejaVuSans-Bold.ttf";
constexpr int32_t kFirstPredictedScan = 3000;

// Cuts the horizontal strip `path` into kFrameSize squares, one texture each,
// in strip order. A width that is not a whole number of frames gives a last,
// partly empty frame.
std::vector<SDL_Texture*> CutRockFrames(SDL_Renderer* renderer, const std::string& path) {
  std::vector<SDL_Texture*> frames;
  SDL_Surface* strip = IMG_Load(path.c_str());
  if (!strip) {
    SDL_Log("Unable to load %s: %s", path.c_str(), SDL_GetError());
    return frames;
  }
  // Copy pixels as they are: blending onto the empty frame would darken
  // every partly transparent pixel.
  SDL_SetSurfaceBlendMode(strip, SDL_BLENDMODE_NONE);
  for (int x = 0; x < strip->w; x += kFrameSize) {
    SDL_Surface* frame = SDL_CreateSurface(kFrameSize, kFrameSize, strip->format);
    if (!frame) continue;
    const SDL_Rect source{x, 0, kFrameSize, kFrameSize};
    SDL_BlitSurface(strip, &source, frame, nullptr);
    if (SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer, frame)) frames.push_back(texture);
    SDL_DestroySurface(frame);
  }
  SDL_DestroySurface(strip);
  return frames;
}

// Installs the UI font with a second font merged into it for the glyphs the
// first lacks: Orbitron has Latin letters without accents only, so a material
// named in another script would otherwise show "?". Dear ImGui asserts on a
// file it cannot open, so a missing one is caught here; without the UI font
// the built-in one stays, without the second the UI font stands alone.
void InstallFont() {
  ImFontAtlas& atlas = *ImGui::GetIO().Fonts;
  const std::string path = FindDataFile(kFontFile);
  if (path.empty()) return;
  if (!atlas.AddFontFromFileTTF(path.c_str(), kFontSize)) {
    SDL_Log("Unable to use %s as the UI font; keeping the built-in one", path.c_str());
    return;
  }
  const std::string fallback = FindDataFile(kFallbackFontFile);
  if (fallback.empty()) return;
  ImFontConfig merged;
  merged.MergeMode = true;
  if (!atlas.AddFontFromFileTTF(fallback.c_str(), kFontSize, &merged))
    SDL_Log("Unable to use %s for the glyphs the UI font lacks", fallback.c_str());
}

// Why `entry` cannot become a sample, or an empty string when it can.
std::string Refusal(const Database::Sample& entry) {
  if (entry.quantity < 1) return "Enter a rock count of 1 or more.";
  return MaterialNameProblem(entry.material);
}

}  // namespace

Lithona::Lithona(SDL_Renderer* rockRenderer) : renderer(rockRenderer) {
  if (std::optional<Database> stored = sampleFile.Load()) database = std::move(*stored);
  saveProblem = sampleFile.problem;
  InstallFont();
}

void Lithona::FinishStartUp() {
  if (!renderer) return;
  if (const std::string strip = FindDataFile("rocks.png"); !strip.empty())
    rockFrames = CutRockFrames(renderer, strip);
  renderer = nullptr;
}

Lithona::~Lithona() {
  for (SDL_Texture* frame : rockFrames)
    SDL_DestroyTexture(frame);
}

void Lithona::PredictType() {
  if (scanValue < kFirstPredictedScan) return;
  const Prediction prediction = database.Predict(scanValue);
  quantity = prediction.count;
  material = prediction.material;
  trace::Likely(quantity, material, prediction.error);
}

std::string Lithona::AddSample() {
  Database::Sample entry{0, scanValue, quantity, TrimmedName(material)};
  const Database::Sample asEntered{0, scanValue, quantity, material};
  std::string reason = Refusal(entry);
  // A name that differs from a known one only in letter case is most likely
  // that one mistyped: held once, recorded when the user insists.
  if (reason.empty() && database.profiles.count(entry.material) == 0) {
    if (const std::optional<std::string> known = KnownMaterialIgnoringCase(database, entry.material)) {
      std::string warning =
          *known + " is known: press Add again to record " + entry.material + " as a new material";
      if (warning != refusal || asEntered != refusedEntry) reason = std::move(warning);
    }
  }
  if (!reason.empty()) {
    refusal = reason;
    refusedEntry = asEntered;
    return reason;
  }
  entry.id = Database::GenerateID();
  database.AddSample(entry);
  KeepRecorded(entry);
  lastCompletion.clear();  // the next entry's first Tab starts afresh
  scanValue = 0;
  quantity = 0;
  material.clear();
  refusal.clear();
  // With nothing unsaved, the store is the file plus this sample, which is
  // what appending the one line needs; else the whole store goes out.
  if (saveProblem.empty() && sampleFile.problem.empty()) {
    Saved(sampleFile.Append(database, entry));
  } else {
    Save();
  }
  return {};
}

bool Lithona::Save() {
  return Saved(sampleFile.Save(database));
}

bool Lithona::Saved(bool saved) {
  if (!saved) {
    saveProblem = std::string("Last sample not saved: ") + SDL_GetError() + ". It is kept in memory only.";
    return false;
  }
  saveProblem.clear();
  return true;
}

void Lithona::Refresh() {
  if (saveProblem.empty()) {
    sampleFile.Reload(database);
  } else if (sampleFile.CanRead()) {
    Save();  // what waited in memory, merged with the file
  }
}

}  // namespace lithona
