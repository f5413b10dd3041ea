#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "capture.h"
#include "drawn_images.h"
#include "storage_location.h"
#include "ui_harness.h"

namespace lithona::test {
namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr float kRockSize = 256.0f;

struct Hsv {
  float hue;  // degrees
  float saturation;
  float value;
};

Hsv ToHsv(SDL_Color color) {
  Hsv hsv{};
  ImGui::ColorConvertRGBtoHSV(color.r / 255.0f, color.g / 255.0f, color.b / 255.0f, hsv.hue, hsv.saturation,
                              hsv.value);
  hsv.hue *= 360.0f;
  return hsv;
}

float HueDistance(float a, float b) {
  const float d = std::fabs(a - b);
  return std::min(d, 360.0f - d);
}

bool IsRed(SDL_Color c) {
  return c.r > 100 && c.g < 40 && c.b < 40;
}
bool IsWhite(SDL_Color c) {
  return c.r > 128 && c.g > 128 && c.b > 128;
}

class ResultPanel : public ::testing::Test {
 protected:
  ResultPanel() { ui.Frame(); }

  void Seed(int32_t scan, int32_t quantity, const std::string& material) {
    ui.scanner->database.AddSample({Database::GenerateID(), scan, quantity, material});
  }
  // Puts the entry on screen as if the user had typed it, and draws it.
  void Show(int32_t scan, int32_t quantity, const std::string& material) {
    ui.scanner->scanValue = scan;
    ui.scanner->quantity = quantity;
    ui.scanner->material = material;
    ui.Frame();
  }
  bool ShowsLine(const std::string& line) const {
    const std::vector<std::string> lines = Lines(ui.Texts());
    return std::find(lines.begin(), lines.end(), line) != lines.end();
  }
  bool ShowsText(const std::string& part) const { return ui.Texts().find(part) != std::string::npos; }
  ImRect Box(const std::string& label) const {
    const std::optional<ImRect> box = ui.ItemRect(label);
    EXPECT_TRUE(box) << label << " not drawn";
    return box.value_or(ImRect());
  }
  size_t SampleCount() const { return ui.scanner->database.samples.size(); }

  // Pixels of `area` in the last frame that pass `test`.
  template <typename Test>
  int CountPixels(const SDL_Rect& area, Test test) {
    const std::vector<SDL_Color> pixels = ui.Pixels(area);
    EXPECT_EQ(pixels.size(), static_cast<size_t>(area.w * area.h)) << "pixels could not be read";
    return static_cast<int>(std::count_if(pixels.begin(), pixels.end(), test));
  }
  // The band of the error row: from the end of the rock's space to the
  // quantity field.
  SDL_Rect ErrorRowBand() {
    const ImRect quantity = Box("##qty");
    const int bottom = static_cast<int>(quantity.Min.y);
    const int top = bottom - static_cast<int>(ImGui::GetTextLineHeightWithSpacing()) - 2;
    return SDL_Rect{0, top, ui.engine->width, bottom - top};
  }
  // Rows of the window holding white (statistics) text, below `fromY`.
  std::vector<int> WhiteRows(int fromY) {
    const SDL_Rect area{8, fromY, ui.engine->width - 16, ui.engine->height - fromY};
    const std::vector<SDL_Color> pixels = ui.Pixels(area);
    std::vector<int> rows;
    for (int y = 0; y < area.h; ++y) {
      const auto row = pixels.begin() + static_cast<ptrdiff_t>(y) * area.w;
      if (std::any_of(row, row + area.w, IsWhite)) rows.push_back(fromY + y);
    }
    return rows;
  }

  // Leaves only the first frame of the strip, so that the rock cannot change
  // between two frames and only the glow can.
  void KeepOneRockFrame() {
    std::vector<SDL_Texture*>& frames = ui.scanner->rockFrames;
    ASSERT_GT(frames.size(), 1u);
    for (size_t i = 1; i < frames.size(); ++i)
      SDL_DestroyTexture(frames[i]);
    frames.resize(1);
  }
  // Replaces the strip by one plain white frame, so that a pixel of the rock
  // is exactly its tint whichever frame the clock picks.
  void UseWhiteRockFrame() {
    DropRockFrames();
    SDL_Surface* white = SDL_CreateSurface(128, 128, SDL_PIXELFORMAT_RGBA32);
    ASSERT_NE(white, nullptr);
    SDL_FillSurfaceRect(white, nullptr, SDL_MapSurfaceRGBA(white, 255, 255, 255, 255));
    ui.scanner->rockFrames.push_back(SDL_CreateTextureFromSurface(ui.engine->renderer, white));
    SDL_DestroySurface(white);
  }
  void DropRockFrames() {
    for (SDL_Texture* frame : ui.scanner->rockFrames)
      SDL_DestroyTexture(frame);
    ui.scanner->rockFrames.clear();
  }
  // Draws a few frames with Dear ImGui's clock set to `seconds` before each,
  // so that the translucent layers settle; the clock still advances by the
  // real time a frame takes, so callers read the time actually used back
  // with ImGui::GetTime().
  void FramesAtTime(double seconds) {
    for (int i = 0; i < 3; ++i) {
      ImGui::GetCurrentContext()->Time = seconds;
      ui.Frame();
    }
  }

  CaptureStderr trace;
  CaptureSdlLog platformLog;  // a fresh storage has no sample file yet
  UiHarness ui;
};

TEST_F(ResultPanel, IdlePanelShowsStoreStatistics) {
  Show(0, 0, "");
  EXPECT_TRUE(ShowsLine("0 samples loaded")) << ui.Texts();
  EXPECT_TRUE(ShowsLine("4000 mean scan value")) << ui.Texts();

  Seed(6100, 2, "Gold");  // 3050 a rock
  Seed(4000, 1, "Iron");  // 4000
  Seed(9001, 3, "Gold");  // 3000.33
  ui.Frame();
  EXPECT_TRUE(ShowsLine("3 samples loaded")) << ui.Texts();
  EXPECT_TRUE(ShowsLine("3350 mean scan value")) << ui.Texts();
  EXPECT_FALSE(ui.ItemRect("Add"));
}

TEST_F(ResultPanel, IdleStatisticsSitAtTheBottomAndASaveProblemGoesAboveThem) {
  Show(0, 0, "");
  // Below the list of learned materials (here the hint for an empty store).
  const int fromY = ui.engine->height - static_cast<int>(5 * ImGui::GetFrameHeightWithSpacing());
  const std::vector<int> rows = WhiteRows(fromY);
  ASSERT_FALSE(rows.empty());
  // Two text lines, the lower one ending near the bottom of the window.
  const float bottom = static_cast<float>(ui.engine->height) - ImGui::GetStyle().WindowPadding.y;
  EXPECT_GT(rows.back(), bottom - ImGui::GetFrameHeight());
  EXPECT_GT(rows.front(), bottom - 3 * ImGui::GetFrameHeightWithSpacing());
  EXPECT_EQ(CountPixels({0, fromY, ui.engine->width, ui.engine->height - fromY}, IsRed), 0);

  // A directory where the sample file should be: the save cannot replace it.
  std::filesystem::create_directories(ui.storage.File(kSampleFileName));
  ASSERT_FALSE(ui.scanner->keeper.Save());
  ui.Frame();
  // From the statistics' first row down: above them the problem's close
  // cross is white too.
  EXPECT_EQ(WhiteRows(rows.front()), rows) << "the statistics moved";
  EXPECT_TRUE(ui.ItemRect("##close save problem"));
  const std::vector<std::string> lines = Lines(ui.Texts());
  const auto problem = std::find(lines.begin(), lines.end(), ui.scanner->keeper.SaveProblem());
  const auto count = std::find(lines.begin(), lines.end(), "0 samples loaded");
  ASSERT_NE(problem, lines.end()) << ui.Texts();
  EXPECT_LT(problem, count);
  const int redAbove = CountPixels({0, fromY, ui.engine->width, rows.front() - fromY}, IsRed);
  EXPECT_GT(redAbove, 50);
}

TEST_F(ResultPanel, ResultPanelStartsAbove3000) {
  for (SDL_Keycode key : {SDLK_3, SDLK_0, SDLK_0, SDLK_0})
    ui.PressKey(key);
  ASSERT_EQ(ui.scanner->scanValue, 3000);
  // Prediction has run, yet the statistics stay.
  EXPECT_EQ(ui.scanner->material, "Unknown");
  EXPECT_TRUE(ShowsLine("0 samples loaded")) << ui.Texts();
  EXPECT_FALSE(ui.ItemRect("Add"));
  EXPECT_TRUE(DrawnRockImages(*ui.scanner).empty());

  ui.PressKey(SDLK_BACKSPACE);
  ui.PressKey(SDLK_1);
  ASSERT_EQ(ui.scanner->scanValue, 3001);
  EXPECT_FALSE(ShowsText("samples loaded")) << ui.Texts();
  EXPECT_TRUE(ui.ItemRect("Add"));
  EXPECT_TRUE(ui.ItemRect("##qty"));
  EXPECT_TRUE(ui.ItemRect("##material"));
  EXPECT_EQ(DrawnRockImages(*ui.scanner).size(), 1u);
}

TEST_F(ResultPanel, ErrorRowShowsTheRelativeErrorInRed) {
  Seed(6100, 2, "Gold");
  struct Case {
    int32_t scan;
    int32_t quantity;
    const char* material;
    const char* row;  // nullptr: the blank row
  };
  const Case cases[] = {
      {9200, 3, "Gold", "Error 0.55%"},  // 50 / 9150
      {9160, 3, "Gold", "Error 0.11%"},
      {9150, 3, "Gold", nullptr},
      {9151, 3, "Gold", "Error 0.01%"},  // 1 / 9150, just above the threshold
      {9200, 3, "Silver", nullptr},      // no profile: no error known
      // No rocks: an infinite error, which is no figure to show.
      {9200, 0, "Gold", nullptr},
      {9200, -3, "Gold", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.scan) + " " + std::to_string(c.quantity) + " " + c.material);
    Show(c.scan, c.quantity, c.material);
    const int red = CountPixels(ErrorRowBand(), IsRed);
    if (c.row) {
      EXPECT_TRUE(ShowsLine(c.row)) << ui.Texts();
      EXPECT_GT(red, 20);
    } else {
      EXPECT_FALSE(ShowsText("Error")) << ui.Texts();
      EXPECT_EQ(red, 0);
    }
  }
}

TEST_F(ResultPanel, TabCompletesTheMaterialFromTheStore) {
  struct Case {
    const char* stored;  // nullptr: no materials
    const char* typed;
    const char* shown;
  };
  const Case cases[] = {
      {"Gold", "go", "Gold"}, {"Gold", "GOL", "Gold"}, {"Gold", "", "Gold"},
      {"Gold", "xy", "xy"},   {nullptr, "go", "go"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("typed \"") + c.typed + "\"");
    ui.scanner->database = Database();
    if (c.stored) Seed(6100, 2, c.stored);
    Show(9150, 3, "");
    ASSERT_TRUE(ui.ClickItem("##material"));
    if (*c.typed) ui.TypeText(c.typed);
    trace.Clear();
    ui.PressKey(SDLK_TAB);
    EXPECT_EQ(ui.scanner->material, c.shown);
    EXPECT_EQ(trace.Text(), std::string("Current buffer is ") + c.typed + "\n");
    ui.PressKey(SDLK_ESCAPE);  // leaves the field cleared for the next case
  }
}

TEST_F(ResultPanel, EnterOrAddRecordsTheEntryAndReturnsToIdle) {
  Seed(6100, 2, "Gold");
  for (const bool byEnter : {true, false}) {
    SCOPED_TRACE(byEnter ? "Enter in the material field" : "Add button");
    const size_t before = SampleCount();
    Show(9150, 3, "Gold");
    trace.Clear();
    if (byEnter) {
      ASSERT_TRUE(ui.ClickItem("##material"));
      ui.PressKey(SDLK_RETURN);
    } else {
      ASSERT_TRUE(ui.ClickItem("Add"));
    }
    EXPECT_EQ(SampleCount(), before + 1);
    EXPECT_EQ(ui.scanner->scanValue, 0);
    EXPECT_EQ(ui.scanner->quantity, 0);
    EXPECT_EQ(ui.scanner->material, "");
    EXPECT_NE(trace.Text().find(" 9150 3 Gold\n"), std::string::npos) << trace.Text();
    EXPECT_EQ(trace.Text().find("Material chosen: Gold\n") != std::string::npos, byEnter) << trace.Text();
    ui.Frame();
    EXPECT_TRUE(ShowsLine(std::to_string(before + 1) + " samples loaded")) << ui.Texts();
    EXPECT_FALSE(ui.ItemRect("Add"));
  }
}

TEST_F(ResultPanel, RefusedEntryShowsWhyUntilItIsEdited) {
  Seed(6100, 2, "Gold");
  Show(9150, 3, "Gold");
  const ImRect addWhenAccepted = Box("Add");
  struct Case {
    int32_t quantity;
    const char* material;
  };
  const Case cases[] = {{0, "Gold"}, {-2, "Gold"}, {3, ""}, {3, "   "}, {3, "Unknown"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.quantity) + " \"" + c.material + "\"");
    Show(9150, c.quantity, c.material);
    ASSERT_TRUE(ui.ClickItem("Add"));
    ui.Frame();
    EXPECT_EQ(SampleCount(), 1u);
    EXPECT_EQ(ui.scanner->scanValue, 9150);
    EXPECT_EQ(ui.scanner->quantity, c.quantity);
    EXPECT_EQ(ui.scanner->material, c.material);
    const std::string reason = ui.scanner->entry.refusal;
    ASSERT_FALSE(reason.empty());
    EXPECT_TRUE(ShowsText(reason)) << ui.Texts();
    EXPECT_GT(CountPixels(ErrorRowBand(), IsRed), 20);
    // However long the reason, the rows stay at the bottom.
    EXPECT_EQ(Box("Add").Max.y, addWhenAccepted.Max.y);

    ui.scanner->quantity += 1;
    ui.Frame();
    EXPECT_FALSE(ShowsText(reason)) << ui.Texts();
  }

  // Enter refuses the same way.
  Show(9150, 3, "Unknown");
  ASSERT_TRUE(ui.ClickItem("##material"));
  ui.PressKey(SDLK_RETURN);
  EXPECT_EQ(SampleCount(), 1u);
  EXPECT_EQ(ui.scanner->material, "Unknown");
  EXPECT_TRUE(ShowsText(ui.scanner->entry.refusal)) << ui.Texts();
}

TEST_F(ResultPanel, RockIsCentredAndTintedWithTheMaterialColour) {
  struct Case {
    const char* material;
    float hue;  // degrees; negative: grey
  };
  const Case cases[] = {
      {"Unknown", -1.0f},     {"Quantanium", 70.8f},  // (0.847, 1, 0)
      {"quantanium", 349.0f}, {"Gold", 63.0f},       {"Hephaestanite", 227.0f},
  };
  const float availX = static_cast<float>(ui.engine->width) - 2 * ImGui::GetStyle().WindowPadding.x;
  UseWhiteRockFrame();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.material);
    Show(9150, 3, c.material);
    const std::vector<DrawnImage> images = DrawnRockImages(*ui.scanner);
    ASSERT_FALSE(images.empty());
    const ImRect rock = images.back().rect;
    EXPECT_EQ(rock.Min.x, (availX - kRockSize) / 2);
    EXPECT_EQ(rock.GetWidth(), kRockSize);
    EXPECT_EQ(rock.GetHeight(), kRockSize);
    const ImVec2 centre = rock.GetCenter();
    const Hsv pixel = ToHsv(ui.Pixel(static_cast<int>(centre.x), static_cast<int>(centre.y)));
    EXPECT_GT(pixel.value, 0.3f) << "no rock at the centre";
    if (c.hue < 0) {
      EXPECT_LT(pixel.saturation, 0.05f);
    } else {
      EXPECT_GT(pixel.saturation, 0.4f);
      EXPECT_LT(HueDistance(pixel.hue, c.hue), 5.0f) << pixel.hue;
    }
  }
}

TEST_F(ResultPanel, RockAnimatesAtTwelveFramesPerSecond) {
  ASSERT_EQ(ui.scanner->rockFrames.size(), 8u);
  Show(9150, 3, "Gold");
  for (const double start : {0.0, 0.09, 0.5, 0.6, 0.7, 2.0 / 3 + 0.01, 100.05}) {
    ui.scanner->elapsed = start;
    ui.Frame();
    // The loop adds the real time since the last frame; the frame shown
    // follows the time it used.
    const double used = ui.scanner->elapsed;
    const auto expected = static_cast<size_t>(used * 12) % 8;
    const std::vector<DrawnImage> images = DrawnRockImages(*ui.scanner);
    ASSERT_EQ(images.size(), 1u);
    EXPECT_EQ(images[0].texture, ui.scanner->rockFrames[expected]) << "at " << used << " s";
  }
}

TEST_F(ResultPanel, QuantaniumGlowsBehindTheRockAndPulses) {
  KeepOneRockFrame();
  const float maxGrowth = 0.16f * kRockSize;
  std::vector<SDL_Color> widest;
  SDL_Rect area{};
  for (const double peak : {kPi / 10, 3 * kPi / 10}) {  // sin(5t) = 1, then -1
    Show(9150, 3, "Quantanium");
    FramesAtTime(peak);
    const float f = static_cast<float>(std::sin(5.0 * ImGui::GetTime())) * 0.08f + 0.08f;
    const std::vector<DrawnImage> images = DrawnRockImages(*ui.scanner);
    ASSERT_EQ(images.size(), 2u);
    const ImRect glow = images[0].rect;
    const ImRect rock = images[1].rect;
    EXPECT_NEAR(glow.GetWidth(), (1 + f) * kRockSize, 0.5f);
    EXPECT_NEAR(glow.GetHeight(), (1 + f) * kRockSize, 0.5f);
    EXPECT_NEAR(glow.GetCenter().x, rock.GetCenter().x, 0.5f);
    EXPECT_NEAR(glow.GetCenter().y, rock.GetCenter().y, 0.5f);
    const ImVec4 glowTint = ImGui::ColorConvertU32ToFloat4(images[0].tint);
    EXPECT_NEAR(glowTint.w, 0.5f - f, 0.01f);
    EXPECT_NEAR(glowTint.x, 0.847f, 0.01f);
    EXPECT_EQ(glowTint.y, 1.0f);
    EXPECT_EQ(glowTint.z, 0.0f);

    if (widest.empty()) {
      EXPECT_GT(f, 0.15f);
      area =
          SDL_Rect{static_cast<int>(rock.Min.x - maxGrowth / 2), static_cast<int>(rock.Min.y - maxGrowth / 2),
                   static_cast<int>(kRockSize + maxGrowth), static_cast<int>(kRockSize + maxGrowth)};
      widest = ui.Pixels(area);
    } else {
      EXPECT_LT(f, 0.01f);
      const std::vector<SDL_Color> narrowest = ui.Pixels(area);
      ASSERT_EQ(narrowest.size(), widest.size());
      int changed = 0;
      for (size_t i = 0; i < widest.size(); ++i)
        changed += std::abs(widest[i].r - narrowest[i].r) + std::abs(widest[i].g - narrowest[i].g) > 24;
      EXPECT_GT(changed, 1000) << "the glow around the rock did not change";
    }
  }

  // The same name in lower case is an ordinary material: no glow, so nothing
  // changes over time.
  Show(9150, 3, "quantanium");
  FramesAtTime(kPi / 10);
  EXPECT_EQ(DrawnRockImages(*ui.scanner).size(), 1u);
  const std::vector<SDL_Color> first = ui.Pixels(area);
  FramesAtTime(3 * kPi / 10);
  const std::vector<SDL_Color> second = ui.Pixels(area);
  ASSERT_EQ(first.size(), second.size());
  EXPECT_TRUE(std::equal(first.begin(), first.end(), second.begin(),
                         [](SDL_Color a, SDL_Color b) { return a.r == b.r && a.g == b.g && a.b == b.b; }));
}

TEST_F(ResultPanel, WithoutRockFramesNothingIsDrawnAndRowsStayPut) {
  Show(9150, 3, "Quantanium");
  const ImRect quantity = Box("##qty");
  const ImRect material = Box("##material");
  const ImRect add = Box("Add");

  DropRockFrames();
  for (const char* name : {"Quantanium", "Gold"}) {
    SCOPED_TRACE(name);
    Show(9150, 3, name);
    EXPECT_TRUE(DrawnRockImages(*ui.scanner).empty());
    EXPECT_EQ(Box("##qty").Min.y, quantity.Min.y);
    EXPECT_EQ(Box("##material").Min.y, material.Min.y);
    EXPECT_EQ(Box("Add").Min.y, add.Min.y);
  }
  // The rows themselves sit at the bottom of the window: the quantity field
  // (with its step buttons) 200 wide, the material field up to the right
  // edge, the button across the whole width.
  const ImGuiStyle& style = ImGui::GetStyle();
  const float right = ui.engine->width - style.WindowPadding.x;
  EXPECT_NEAR(add.Max.y, ui.engine->height - style.WindowPadding.y, style.ItemSpacing.y);
  EXPECT_EQ(add.Min.x, style.WindowPadding.x);
  EXPECT_EQ(add.Max.x, right);
  EXPECT_EQ(material.Min.x - style.ItemSpacing.x - quantity.Min.x, 200.0f);
  EXPECT_EQ(material.Max.x, right);
  EXPECT_EQ(quantity.Min.y, material.Min.y);
}

}  // namespace
}  // namespace lithona::test
