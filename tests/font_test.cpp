#include <gtest/gtest.h>

#include <imgui_internal.h>

#include <filesystem>
#include <string>
#include <vector>

#include "capture.h"
#include "ui_harness.h"

namespace lithona::test {
namespace {

namespace fs = std::filesystem;

std::vector<ImWchar> CodePoints(const std::string& text) {
  std::vector<ImWchar> points;
  for (const char* p = text.c_str(); *p;) {
    unsigned int c = 0;
    p += ImTextCharFromUtf8(&c, p, nullptr);
    points.push_back(static_cast<ImWchar>(c));
  }
  return points;
}

bool SourceHas(ImFontConfig* source, ImWchar c) {
  ImFontAtlas* atlas = ImGui::GetIO().Fonts;
  return atlas->FontLoader->FontSrcContainsGlyph(atlas, source, c);
}

// Material names in the result panel's field, drawn at the UI font's 21
// pixels.
class UiFont : public ::testing::Test {
 protected:
  ImFontBaked* ShowMaterial(const std::string& name) {
    ui.scanner->scanValue = 9150;
    ui.scanner->quantity = 3;
    ui.scanner->material = name;
    ui.Frames(2);
    return ImGui::GetIO().Fonts->Fonts[0]->GetFontBaked(21.0f);
  }

  UiHarness ui;
};

// Orbitron has the Latin letters of western Europe only. Every other letter
// of a name is drawn from DejaVu Sans Bold, merged into the same font: no
// name shows "?".
TEST_F(UiFont, LettersOrbitronLacksAreDrawnFromTheMergedDejaVu) {
  ImFont* font = ImGui::GetIO().Fonts->Fonts[0];
  ASSERT_EQ(font->Sources.Size, 2);
  EXPECT_STREQ(font->Sources[0]->Name, "Orbitron-Bold.ttf");
  EXPECT_STREQ(font->Sources[1]->Name, "DejaVuSans-Bold.ttf");
  for (const char* name : {"Žluťoučký", "Жёлтый", "Łódź", "Ωμέγα", "Gold"}) {
    SCOPED_TRACE(name);
    ImFontBaked* baked = ShowMaterial(name);
    for (const ImWchar c : CodePoints(name)) {
      SCOPED_TRACE(static_cast<int>(c));
      EXPECT_TRUE(baked->IsGlyphLoaded(c)) << "not drawn";
      const ImFontGlyph* glyph = baked->FindGlyphNoFallback(c);
      ASSERT_NE(glyph, nullptr) << "drawn as the fallback glyph";
      const bool inOrbitron = SourceHas(font->Sources[0], c);
      EXPECT_EQ(glyph->SourceIdx, inOrbitron ? 0u : 1u);
      if (!inOrbitron) {
        EXPECT_TRUE(SourceHas(font->Sources[1], c));
      }
    }
  }
  // The table holds letters from both fonts, unless this build's UI font is
  // DejaVu itself (npm could not fetch Orbitron).
  if (!LITHONA_UI_FONT_IS_DEJAVU) {
    EXPECT_FALSE(SourceHas(font->Sources[0], U'Ж'));
    EXPECT_TRUE(SourceHas(font->Sources[0], U'G'));
  }
}

// Without DejaVu Sans Bold the UI font stands alone and says so: the same
// letters then have no glyph.
TEST(UiFontAlone, WithoutTheSecondFontTheMissingFileIsLogged) {
  UiHarness ui(UiHarness::Options{.dataFiles = false});
  for (const char* file : {"rocks.png", "Orbitron-Bold.ttf"})
    fs::copy_file(fs::path(LITHONA_TEST_DATA_DIR) / file, fs::current_path() / file);
  CaptureSdlLog log;
  Lithona scanner(ui.engine->renderer);
  EXPECT_TRUE(log.Contains("Missing data file DejaVuSans-Bold.ttf"));
  ImFont* font = ImGui::GetIO().Fonts->Fonts.back();
  ASSERT_EQ(font->Sources.Size, 1);
  EXPECT_STREQ(font->Sources[0]->Name, "Orbitron-Bold.ttf");
  if (!LITHONA_UI_FONT_IS_DEJAVU) {
    EXPECT_EQ(font->GetFontBaked(21.0f)->FindGlyphNoFallback(U'Ж'), nullptr);
  }
}

}  // namespace
}  // namespace lithona::test
