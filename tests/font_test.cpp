#include <gtest/gtest.h>

#include <imgui_internal.h>

#include <filesystem>
#include <fstream>
#include <memory>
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
  scanner.FinishStartUp();
  EXPECT_TRUE(log.Contains("Missing data file DejaVuSans-Bold.ttf"));
  ImFont* font = ImGui::GetIO().Fonts->Fonts.back();
  ASSERT_EQ(font->Sources.Size, 1);
  EXPECT_STREQ(font->Sources[0]->Name, "Orbitron-Bold.ttf");
  if (!LITHONA_UI_FONT_IS_DEJAVU) {
    EXPECT_EQ(font->GetFontBaked(21.0f)->FindGlyphNoFallback(U'Ж'), nullptr);
  }
}

// A scanner of its own, started as the program starts it, from a user
// storage holding `sampleFile` (none when empty) and the data files in the
// working directory; the harness's own scanner has no font.
class UiFontAtStart : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* file : {"rocks.png", "Orbitron-Bold.ttf", "DejaVuSans-Bold.ttf"})
      fs::copy_file(fs::path(LITHONA_TEST_DATA_DIR) / file, fs::current_path() / file);
  }

  // A start as the first, after the fonts of an earlier one are gone.
  std::unique_ptr<Lithona> StartAgainEmpty() {
    ImGui::GetIO().Fonts->Clear();
    ui.storage.Write("data.txt", "");
    return Start("");
  }

  std::unique_ptr<Lithona> Start(const std::string& sampleFile) {
    if (!sampleFile.empty()) ui.storage.Write("data.txt", sampleFile);
    auto scanner = std::make_unique<Lithona>(ui.engine->renderer);
    ui.Drive(*scanner);
    return scanner;
  }

  static ImFont* UiFont() { return ImGui::GetIO().Fonts->Fonts.back(); }

  UiHarness ui{UiHarness::Options{.dataFiles = false}};
};

// The first frame of an empty store shows only the program's own words,
// all of them in the UI font: the second font, 700 KB to read, waits until
// that frame is on screen, and nothing on it is drawn as "?" meanwhile.
TEST_F(UiFontAtStart, AnEmptyStoresFirstFrameNeedsOnlyTheUiFont) {
  std::unique_ptr<Lithona> scanner = Start("");
  ASSERT_EQ(UiFont()->Sources.Size, 1);
  const ImWchar missing = UiFont()->FallbackChar;
  const ImWchar ellipsis = UiFont()->EllipsisChar;
  ui.Frame();
  // Dear ImGui marks a letter that no source of the font has with this
  // index (IM_FONTGLYPH_INDEX_NOT_FOUND), and draws it as the fallback.
  constexpr ImU16 kNotFound = 0xFFFE;
  const ImVector<ImU16>& looked = UiFont()->GetFontBaked(21.0f)->IndexLookup;
  for (int c = 0; c < looked.Size; ++c)
    EXPECT_NE(looked[c], kNotFound) << "U+" << std::hex << c << " is not in the UI font";

  // Merged after frames were drawn, the second font serves every letter
  // the UI font lacks, also one looked up (and not found) before, and the
  // special characters stay the UI font's, as when both are installed at
  // once.
  scanner->scanValue = 9150;
  scanner->material = "Жёлтый";
  ui.Frame();
  scanner->FinishStartUp();
  ASSERT_EQ(UiFont()->Sources.Size, 2);
  EXPECT_STREQ(UiFont()->Sources[1]->Name, "DejaVuSans-Bold.ttf");
  EXPECT_EQ(UiFont()->FallbackChar, missing);
  EXPECT_EQ(UiFont()->EllipsisChar, ellipsis);
  scanner->material = "Жёлтый";
  ui.Frames(2);
  for (const ImWchar c : CodePoints("Жёлтый")) {
    SCOPED_TRACE(static_cast<int>(c));
    const ImFontGlyph* glyph = UiFont()->GetFontBaked(21.0f)->FindGlyphNoFallback(c);
    ASSERT_NE(glyph, nullptr) << "drawn as the fallback glyph";
    if (!LITHONA_UI_FONT_IS_DEJAVU) {
      EXPECT_EQ(glyph->SourceIdx, 1u);
    }
  }
}

// With samples, or anything reported at start, names and messages may need
// letters the UI font lacks on the first frame: both fonts are there before
// it.
TEST_F(UiFontAtStart, AStoreOrAReportGetsBothFontsBeforeTheFirstFrame) {
  {
    const std::unique_ptr<Lithona> scanner = Start("66a1b2c30d4e5f60 9150 3 Жёлтый\n");
    EXPECT_EQ(UiFont()->Sources.Size, 2);
  }
  const std::unique_ptr<Lithona> scanner = StartAgainEmpty();
  ASSERT_EQ(UiFont()->Sources.Size, 1);
  const fs::path friends = ui.storage.Root() / "friend.txt";
  std::ofstream(friends) << "66a1b2c30d4e5f61 6100 2 Gold\n";
  scanner->ImportAtStart({friends.string()});
  EXPECT_EQ(UiFont()->Sources.Size, 2);

  // A file dropped before the first frame: its report shows on it.
  const std::unique_ptr<Lithona> dropped = StartAgainEmpty();
  ASSERT_EQ(UiFont()->Sources.Size, 1);
  SDL_Event drop{};
  drop.type = SDL_EVENT_DROP_FILE;
  const std::string path = friends.string();
  drop.drop.data = path.c_str();
  dropped->HandleEvent(drop);
  EXPECT_EQ(UiFont()->Sources.Size, 2);
}

}  // namespace
}  // namespace lithona::test
