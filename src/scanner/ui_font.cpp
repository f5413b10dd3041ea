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

// Dear ImGui asserts on a file it cannot open, so a missing one is caught
// here.
ImFont* InstallUiFont() {
  const std::string path = FindDataFile(kFontFile);
  if (path.empty()) return nullptr;
  ImFont* const font = ImGui::GetIO().Fonts->AddFontFromFileTTF(path.c_str(), kFontSize);
  if (font == nullptr) SDL_Log("Unable to use %s as the UI font; keeping the built-in one", path.c_str());
  return font;
}

// Orbitron has Latin letters without accents only, so a material named in
// another script would otherwise show "?".
void InstallFallbackFont(ImFont& font) {
  ImFontAtlas& atlas = *ImGui::GetIO().Fonts;
  // Dear ImGui merges into the font added last, which the UI font is.
  if (atlas.Fonts.empty() || atlas.Fonts.back() != &font) return;
  const std::string fallback = FindDataFile(kFallbackFontFile);
  if (fallback.empty()) return;
  // Each baked size keeps data for each of the font's sources, sized when
  // it was baked, and marks the letters no source had: a source added to
  // a baked font must start from no bakes. Dropping them resets the two
  // special characters too, which the second source would then choose.
  const ImWchar missing = font.FallbackChar;
  const ImWchar ellipsis = font.EllipsisChar;
  font.ClearOutputData();
  ImFontConfig merged;
  merged.MergeMode = true;
  if (!atlas.AddFontFromFileTTF(fallback.c_str(), kFontSize, &merged))
    SDL_Log("Unable to use %s for the glyphs the UI font lacks", fallback.c_str());
  font.FallbackChar = missing;
  font.EllipsisChar = ellipsis;
}

}  // namespace lithona
