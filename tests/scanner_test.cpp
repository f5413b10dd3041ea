#include <gtest/gtest.h>

#include <SDL3_image/SDL_image.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "capture.h"
#include "samples.h"
#include "storage_location.h"
#include "ui_harness.h"

namespace lithona::test {
namespace {

namespace fs = std::filesystem;

// A scanner on the headless engine, with the program's data files or none.
class Scanner : public ::testing::Test {
 protected:
  explicit Scanner(bool dataFiles = true) : ui(UiHarness::Options{dataFiles}) {}

  std::string StoredFile() const { return ui.storage.Read(kSampleFileName); }

  // What the user entered: scan value, rock count and material.
  void Enter(int32_t scan, int32_t quantity, const std::string& material) {
    ui.scanner->scanValue = scan;
    ui.scanner->quantity = quantity;
    ui.scanner->material = material;
  }

  UiHarness ui;
};

class ScannerWithoutDataFiles : public Scanner {
 protected:
  ScannerWithoutDataFiles() : Scanner(false) {}
};

TEST_F(Scanner, CutsTheStripIntoFramesAndInstallsTheFont) {
  EXPECT_EQ(ui.scanner->rockFrames.size(), 8u);
  for (SDL_Texture* frame : ui.scanner->rockFrames) {
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->w, 128);
    EXPECT_EQ(frame->h, 128);
  }
  ImFontAtlas* atlas = ImGui::GetIO().Fonts;
  ASSERT_EQ(atlas->Fonts.Size, 1);
  EXPECT_NE(std::string(atlas->Sources[0].Name).find("Orbitron-Bold.ttf"), std::string::npos);
  ui.Frame();
  EXPECT_FLOAT_EQ(ImGui::GetFontSize(), 21.0f);
}

// The idle panel of the first frame shows no rock: the strip is cut when the
// loop finishes the start-up after that frame, and only once.
TEST_F(Scanner, CutsTheStripWhenTheStartUpFinishes) {
  Lithona scanner(ui.engine->renderer);
  EXPECT_TRUE(scanner.rockFrames.empty());
  scanner.FinishStartUp();
  ASSERT_EQ(scanner.rockFrames.size(), 8u);
  const SDL_Texture* first = scanner.rockFrames.front();
  scanner.FinishStartUp();
  ASSERT_EQ(scanner.rockFrames.size(), 8u);
  EXPECT_EQ(scanner.rockFrames.front(), first);
}

// Strips of any width: every started 128 pixels make a frame, the last one
// only partly covered, and its pixels are copied as they are.
TEST_F(Scanner, StripWidthsThatAreNotWholeFrames) {
  struct Case {
    int width;
    size_t frames;
  };
  for (const Case c : {Case{1024, 8}, Case{1000, 8}, Case{128, 1}, Case{129, 2}, Case{100, 1}}) {
    SCOPED_TRACE(c.width);
    SDL_Surface* strip = SDL_CreateSurface(c.width, 128, SDL_PIXELFORMAT_RGBA32);
    ASSERT_NE(strip, nullptr);
    // Half-transparent grey: a blend onto the empty frame would darken it.
    SDL_FillSurfaceRect(strip, nullptr, SDL_MapSurfaceRGBA(strip, 200, 200, 200, 128));
    ASSERT_TRUE(IMG_SavePNG(strip, "rocks.png"));
    SDL_DestroySurface(strip);

    Lithona scanner(ui.engine->renderer);
    scanner.FinishStartUp();
    ASSERT_EQ(scanner.rockFrames.size(), c.frames);
    SDL_Texture* last = scanner.rockFrames.back();
    SDL_Surface* pixels = nullptr;
    // Draw the last frame alone and read back its first column.
    SDL_SetRenderDrawColor(ui.engine->renderer, 0, 0, 0, 0);
    SDL_RenderClear(ui.engine->renderer);
    SDL_SetTextureBlendMode(last, SDL_BLENDMODE_NONE);
    const SDL_FRect place{0, 0, 128, 128};
    SDL_RenderTexture(ui.engine->renderer, last, nullptr, &place);
    const SDL_Rect column{0, 0, 1, 1};
    pixels = SDL_RenderReadPixels(ui.engine->renderer, &column);
    ASSERT_NE(pixels, nullptr);
    Uint8 r, g, b, a;
    SDL_ReadSurfacePixel(pixels, 0, 0, &r, &g, &b, &a);
    SDL_DestroySurface(pixels);
    EXPECT_NEAR(r, 200, 1);
  }
}

TEST_F(ScannerWithoutDataFiles, RunsWithoutRockOrFontAndSaysWhatIsMissing) {
  CaptureSdlLog log;
  Lithona scanner(ui.engine->renderer);
  scanner.FinishStartUp();
  EXPECT_TRUE(scanner.rockFrames.empty());
  EXPECT_TRUE(log.Contains("Missing data file rocks.png: looked in the working directory")) << log.Lines()[0];
  EXPECT_TRUE(log.Contains("Missing data file Orbitron-Bold.ttf"));
  EXPECT_EQ(ImGui::GetIO().Fonts->Fonts.Size, 0);  // the built-in font is added on first use

  ui.scanner->scanValue = 9150;
  ui.scanner->PredictType();
  ui.Frames(3);  // the result panel draws without rock frames
  EXPECT_NE(ui.Texts().find("Unknown"), std::string::npos);
}

TEST_F(ScannerWithoutDataFiles, UnreadableStripAndFontAreLoggedAndSkipped) {
  std::ofstream("rocks.png") << "not a picture";
  std::ofstream("Orbitron-Bold.ttf") << "not a font";
  CaptureSdlLog log;
  Lithona scanner(ui.engine->renderer);
  scanner.FinishStartUp();
  EXPECT_TRUE(scanner.rockFrames.empty());
  EXPECT_TRUE(log.Contains("Unable to load rocks.png"));
  EXPECT_TRUE(log.Contains("Unable to use Orbitron-Bold.ttf as the UI font"));
}

TEST_F(Scanner, PredictsFrom3000Up) {
  ui.scanner->database.AddSample({1, 6100, 2, "Gold"});
  struct Case {
    int32_t scan;
    int32_t quantity;
    const char* material;
    const char* trace;
  };
  const Case cases[] = {
      {12000, 4, "Unknown", "Likely 4x Unknown (error 0.2%)\n"},  // 3 x 3050 is 24 % short
      {9150, 3, "Gold", "Likely 3x Gold (error 0%)\n"},
      {9160, 3, "Gold", "Likely 3x Gold (error 0.10929%)\n"},
      {3000, 1, "Unknown", "Likely 1x Unknown (error 0.2%)\n"},
      {2999, 1, "Unknown", ""},  // below 3000: the last proposal stays
  };
  for (const Case& c : cases) {
    CaptureStderr err;
    ui.scanner->scanValue = c.scan;
    ui.scanner->PredictType();
    EXPECT_EQ(ui.scanner->quantity, c.quantity) << c.scan;
    EXPECT_EQ(ui.scanner->material, c.material) << c.scan;
    EXPECT_EQ(err.Text(), c.trace) << c.scan;
  }
}

TEST_F(Scanner, EmptyStoreEstimatesTheCountFrom4000) {
  CaptureStderr err;
  ui.scanner->scanValue = 12000;
  ui.scanner->PredictType();
  EXPECT_EQ(ui.scanner->quantity, 3);
  EXPECT_EQ(ui.scanner->material, "Unknown");
  EXPECT_EQ(err.Text(), "Likely 3x Unknown (error 0.2%)\n");
}

TEST_F(Scanner, AddSampleRecordsResetsAndRewritesTheFile) {
  CaptureStderr err;
  Enter(9150, 3, "  Rough Gold \t");
  EXPECT_EQ(ui.scanner->AddSample(), "");
  EXPECT_EQ(ui.scanner->scanValue, 0);
  EXPECT_EQ(ui.scanner->quantity, 0);
  EXPECT_EQ(ui.scanner->material, "");
  ASSERT_EQ(ui.scanner->database.samples.size(), 1u);
  const Database::Sample& stored = ui.scanner->database.samples.begin()->second;
  EXPECT_EQ(stored.material, "Rough Gold");  // recorded without the surrounding blanks
  EXPECT_NE(stored.id, 0u);
  EXPECT_EQ(err.Text().rfind("Added new sample: ", 0), 0u) << err.Text();
  EXPECT_EQ(StoredFile(), Record(stored) + "\n");
  EXPECT_TRUE(ui.scanner->keeper.SaveProblem().empty());
}

TEST_F(Scanner, AddSampleRefusesWhatWouldSpoilTheStore) {
  struct Case {
    int32_t quantity;
    const char* material;
  };
  const Case cases[] = {
      {0, "Gold"}, {-3, "Gold"}, {3, ""}, {3, " \t "}, {3, "Unknown"}, {3, " Unknown "}, {3, "Go\nld"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.quantity) + " '" + c.material + "'");
    Enter(9150, c.quantity, c.material);
    const std::string reason = ui.scanner->AddSample();
    EXPECT_FALSE(reason.empty());
    EXPECT_EQ(ui.scanner->entry.refusal, reason);
    EXPECT_EQ(ui.scanner->scanValue, 9150);
    EXPECT_EQ(ui.scanner->quantity, c.quantity);
    EXPECT_EQ(ui.scanner->material, c.material);
    EXPECT_TRUE(ui.scanner->database.samples.empty());
    EXPECT_FALSE(fs::exists(ui.storage.File(kSampleFileName)));
  }
}

// A sample file that exists but cannot be read (a directory in its place;
// root reads any file) is kept (keeper_test.cpp), and the idle panel says
// why in red.
TEST_F(Scanner, AnUnreadableFileIsShownOnTheIdlePanel) {
  fs::create_directories(ui.storage.File(kSampleFileName) / "kept");
  ui.scanner = std::make_unique<Lithona>(ui.engine->renderer);
  const std::string& problem = ui.scanner->keeper.SaveProblem();
  EXPECT_NE(problem.find("memory only"), std::string::npos) << problem;
  ui.Frame();
  EXPECT_NE(ui.Texts().find(problem), std::string::npos) << ui.Texts();
}

}  // namespace
}  // namespace lithona::test
