// Installing the UI font and the font merged into it.
#include "ui_font.h"

#include <string>

#include <SDL3/SDL.h>
#include <imgui.h>

#include "data_files.h"

namespace lithona {

namespace {

constexpr float kFontSize = 21.0f;
constexpr const char* kFontFile = "Orbitron-Bold.ttf";
constexpr const char* kFallbackFontFile = "DejaVuSans-Bold.ttf";

}  // namespace

// Orbitron has Latin letters without accents only, so a material named in
// another script would otherwise show "?". Dear ImGui asserts on a file it
// cannot open, so a missing one is caught here.
void InstallUiFont() {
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

}  // namespace lithona
