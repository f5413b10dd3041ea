#include <gtest/gtest.h>

#include <imgui_internal.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "drawn_images.h"
#include "ui_harness.h"

namespace lithona::test {
namespace {

// Items of the scanner window compared between scales: the keypad and its
// field on the idle panel, the fields and the button of the result panel.
const char* const kPadItems[] = {"##value", "7", "8", "9", "4", "5", "6", "1", "2", "3", "0", "Clear"};
const char* const kResultItems[] = {"##qty", "##material", "Add"};

// What one scale looks like: where the items were laid out, the rock's
// visible bounds and the font.
struct Layout {
  std::map<std::string, ImRect> items;
  ImRect rock;
  int windowWidth = 0;
  int windowHeight = 0;
  float fontSize = 0.0f;
  // Every size the font atlas holds glyphs at, in pixels. Dear ImGui rounds
  // font sizes to whole pixels: 21 x 1.5 is drawn at 32.
  std::vector<float> bakedSizes;
  float glyphHeight = 0.0f;  // of "M" as rasterised
};

// The box around every pixel of `area` that differs from the pixel at its
// top left (the window's background); in window coordinates.
ImRect DrawnBounds(UiHarness& ui, const SDL_Rect& area) {
  const std::vector<SDL_Color> pixels = ui.Pixels(area);
  ImRect bounds(FLT_MAX, FLT_MAX, -FLT_MAX, -FLT_MAX);
  if (pixels.empty()) return bounds;
  const SDL_Color background = pixels.front();
  for (int y = 0; y < area.h; ++y) {
    for (int x = 0; x < area.w; ++x) {
      const SDL_Color p =
          pixels[static_cast<size_t>(y) * static_cast<size_t>(area.w) + static_cast<size_t>(x)];
      if (std::abs(p.r - background.r) + std::abs(p.g - background.g) + std::abs(p.b - background.b) > 24)
        bounds.Add(ImVec2(static_cast<float>(area.x + x), static_cast<float>(area.y + y)));
    }
  }
  return bounds;
}

void ReadFont(Layout& layout) {
  ImFontAtlas* atlas = ImGui::GetIO().Fonts;
  ImFontAtlasBuilder* builder = atlas->Builder;
  for (int i = 0; builder && i < builder->BakedPool.Size; ++i) {
    ImFontBaked& baked = builder->BakedPool[i];
    if (baked.Glyphs.Size == 0) continue;
    layout.bakedSizes.push_back(baked.Size * baked.RasterizerDensity);
    if (const ImFontGlyph* glyph = baked.FindGlyphNoFallback('M')) layout.glyphHeight = glyph->Y1 - glyph->Y0;
  }
}

Layout LayoutAt(float scale) {
  Layout layout;
  UiHarness ui(UiHarness::Options{.scale = scale});
  ui.Frame();
  for (const char* label : kPadItems)
    if (std::optional<ImRect> box = ui.ItemRect(label)) layout.items[label] = *box;
  SDL_GetWindowSize(ui.engine->window, &layout.windowWidth, &layout.windowHeight);

  ui.scanner->scanValue = 9150;
  ui.scanner->PredictType();
  ui.Frame();
  // The first rock frame, whatever the clock says.
  ui.scanner->elapsed = 0.0;
  ui.Frame();
  for (const char* label : kResultItems)
    if (std::optional<ImRect> box = ui.ItemRect(label)) layout.items[label] = *box;
  // The rock lies between the keypad and the error row above the fields,
  // inside the window's border.
  const std::optional<ImRect> clear = ui.ItemRect("Clear");
  const std::optional<ImRect> quantity = ui.ItemRect("##qty");
  const std::optional<ImRect> field = ui.ItemRect("##value");
  if (clear && quantity && field) {
    const int top = static_cast<int>(clear->Max.y) + 1;
    const int bottom = static_cast<int>(quantity->Min.y - 2 * quantity->GetHeight());
    const int left = static_cast<int>(field->Min.x);
    layout.rock = DrawnBounds(ui, SDL_Rect{left, top, static_cast<int>(field->Max.x) - left, bottom - top});
  }
  ReadFont(layout);
  // The font's size as laid out: a field is as tall as a line and its padding.
  if (field) layout.fontSize = field->GetHeight() - 2 * ImGui::GetStyle().FramePadding.y;
  return layout;
}

// `actual` is `scale` times `base`, give or take the rounding of the style's
// sizes to whole pixels (at 1.5 the frame is 39.5 pixels high, not 40.5).
void ExpectScaled(float actual, float base, float scale, const std::string& what) {
  EXPECT_NEAR(actual, base * scale, 0.03f * base * scale + 2.0f) << what << " at " << base << " x " << scale;
}

void ExpectScaled(const ImRect& actual, const ImRect& base, float scale, const std::string& what) {
  ExpectScaled(actual.Min.x, base.Min.x, scale, what + " left");
  ExpectScaled(actual.Min.y, base.Min.y, scale, what + " top");
  ExpectScaled(actual.Max.x, base.Max.x, scale, what + " right");
  ExpectScaled(actual.Max.y, base.Max.y, scale, what + " bottom");
}

class Scales : public ::testing::TestWithParam<float> {
 protected:
  static void SetUpTestSuite() { base_ = new Layout(LayoutAt(1.0f)); }
  static void TearDownTestSuite() {
    delete base_;
    base_ = nullptr;
  }
  static Layout* base_;
};
Layout* Scales::base_ = nullptr;

TEST_P(Scales, TheWindowAndEveryItemAreScaleTimesTheirSize) {
  const float scale = GetParam();
  const Layout layout = LayoutAt(scale);
  EXPECT_EQ(layout.windowWidth, std::lround(480 * scale));
  EXPECT_EQ(layout.windowHeight, std::lround(700 * scale));
  ASSERT_EQ(base_->items.size(), std::size(kPadItems) + std::size(kResultItems));
  for (const auto& [label, box] : base_->items) {
    ASSERT_TRUE(layout.items.count(label)) << label;
    ExpectScaled(layout.items.at(label), box, scale, label);
  }
  // The rock: the same frame, drawn scale times as large, centred.
  ASSERT_GT(base_->rock.GetWidth(), 100.0f);
  ExpectScaled(layout.rock.GetWidth(), base_->rock.GetWidth(), scale, "rock width");
  ExpectScaled(layout.rock.GetHeight(), base_->rock.GetHeight(), scale, "rock height");
  ExpectScaled(layout.rock.GetCenter().x, base_->rock.GetCenter().x, scale, "rock centre");
}

// Sharp, not stretched: glyphs are rasterised at the scaled size (to the
// pixel), and at no other size.
TEST_P(Scales, TheFontIsRasterisedAtScaleTimes21Pixels) {
  const float scale = GetParam();
  const Layout layout = LayoutAt(scale);
  EXPECT_FLOAT_EQ(base_->fontSize, 21.0f);
  EXPECT_FLOAT_EQ(layout.fontSize, std::round(21.0f * scale));
  ASSERT_FALSE(layout.bakedSizes.empty());
  for (float size : layout.bakedSizes)
    EXPECT_FLOAT_EQ(size, std::round(21.0f * scale));
  ExpectScaled(layout.glyphHeight, base_->glyphHeight, scale, "height of M");
}

// Clicks at scale times where the buttons are at a scale of 1 land on them.
TEST_P(Scales, ClicksAtTheScaledPositionsLand) {
  const float scale = GetParam();
  UiHarness ui(UiHarness::Options{.scale = scale});
  ui.Frame();
  auto scaled = [&](const char* label) {
    const ImVec2 centre = base_->items.at(label).GetCenter();
    return ImVec2(centre.x * scale, centre.y * scale);
  };
  for (const char* digit : {"9", "1", "5", "0"})
    ui.Click(scaled(digit));
  EXPECT_EQ(ui.scanner->scanValue, 9150);

  ui.scanner->material.clear();  // the prediction's "Unknown"
  ui.Click(scaled("##material"));
  ui.TypeText("Gold");
  ui.Click(scaled("Add"));
  ASSERT_EQ(ui.scanner->database.samples.size(), 1u);
  EXPECT_EQ(ui.scanner->database.samples.begin()->second.material, "Gold");
  EXPECT_EQ(ui.scanner->scanValue, 0);
}

// A drag on the title bar moves the window wherever the bar is drawn; the
// close button at its end does not, nor the window's top edge, which resizes
// it.
TEST_P(Scales, TheTitleBarFollowsTheScale) {
  const float scale = GetParam();
  UiHarness ui(UiHarness::Options{.scale = scale});
  ui.Frame();
  const float bar = 27.0f * scale;  // as tall as a frame
  auto at = [&](float x, float y) {
    return ui.engine->HitArea(SDL_Point{static_cast<int>(x * scale), static_cast<int>(y)});
  };
  EXPECT_EQ(at(100, bar - 3), SDL_HITTEST_DRAGGABLE);
  EXPECT_EQ(at(100, 2), SDL_HITTEST_RESIZE_TOP);
  EXPECT_EQ(at(100, Engine::kResizeBorder * scale), SDL_HITTEST_DRAGGABLE);
  EXPECT_EQ(at(100, bar + 3), SDL_HITTEST_NORMAL);
  EXPECT_EQ(at(470, bar / 2), SDL_HITTEST_NORMAL);  // the close button
  EXPECT_EQ(at(400, bar / 2), SDL_HITTEST_DRAGGABLE);
}

// The result panel with three alternatives under the error row: where its
// rows and the rock, made smaller to leave them room, are drawn at `scale`.
std::map<std::string, ImRect> AlternativesLayoutAt(float scale) {
  UiHarness ui(UiHarness::Options{.scale = scale});
  for (const Database::Sample& sample :
       {Database::Sample{1, 4200, 1, "Copper"}, Database::Sample{2, 5601, 1, "Silver"},
        Database::Sample{3, 8402, 1, "Iron"}, Database::Sample{4, 16806, 1, "Tin"}})
    ui.scanner->database.AddSample(sample);
  ui.scanner->scanValue = 16800;
  ui.scanner->PredictType();
  ui.Frame();
  ui.scanner->elapsed = 0.0;
  ui.Frame();
  std::map<std::string, ImRect> layout;
  for (const char* label :
       {"or 3x Silver, 0.02 %", "or 2x Iron, 0.02 %", "or 1x Tin, 0.04 %", "##qty", "##material", "Add"})
    if (std::optional<ImRect> box = ui.ItemRect(label)) layout[label] = *box;
  const std::vector<DrawnImage> rock = DrawnRockImages(*ui.scanner);
  if (rock.size() == 1) layout["rock"] = rock.front().rect;
  return layout;
}

TEST_P(Scales, AlternativesAndTheRockKeepTheLayout) {
  const float scale = GetParam();
  const std::map<std::string, ImRect> base = AlternativesLayoutAt(1.0f);
  const std::map<std::string, ImRect> scaled = AlternativesLayoutAt(scale);
  ASSERT_EQ(base.size(), 7u);
  for (const auto& [label, box] : base) {
    ASSERT_TRUE(scaled.count(label)) << label;
    ExpectScaled(scaled.at(label), box, scale, label);
  }
  // At either scale the rock ends above the first alternative, and each row
  // below the one before.
  for (const std::map<std::string, ImRect>* layout : {&base, &scaled}) {
    float bottom = layout->at("rock").Max.y;
    for (const char* label :
         {"or 3x Silver, 0.02 %", "or 2x Iron, 0.02 %", "or 1x Tin, 0.04 %", "##qty", "Add"}) {
      EXPECT_LE(bottom, layout->at(label).Min.y) << label;
      bottom = layout->at(label).Max.y;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(OneAndAHalfAndTwo, Scales, ::testing::Values(1.5f, 2.0f));

// The offscreen display's scale is 1: a scale change reported for it puts the
// UI back at 1, with a style built afresh, not scaled down from 2.
TEST(DisplayScale, AScaleChangeEventRescalesTheUi) {
  UiHarness ui(UiHarness::Options{.scale = 2.0f});
  ui.Frame();
  EXPECT_FLOAT_EQ(ui.ItemRect("##value")->GetHeight(), 54.0f);
  EXPECT_FLOAT_EQ(ui.scanner->scale, 2.0f);

  for (SDL_EventType type : {SDL_EVENT_WINDOW_DISPLAY_SCALE_CHANGED, SDL_EVENT_WINDOW_DISPLAY_CHANGED,
                             SDL_EVENT_DISPLAY_CONTENT_SCALE_CHANGED}) {
    SCOPED_TRACE(type);
    ui.engine->UseScale(2.0f);
    SDL_Event event{};
    event.type = type;
    event.window.windowID = SDL_GetWindowID(ui.engine->window);
    event.display.displayID = SDL_GetDisplayForWindow(ui.engine->window);
    SDL_PushEvent(&event);
    ui.Frame();
    EXPECT_FLOAT_EQ(ui.engine->scale, 1.0f);
    EXPECT_FLOAT_EQ(ui.scanner->scale, 1.0f);
    EXPECT_EQ(ui.engine->width, 480);
    EXPECT_EQ(ui.engine->height, 700);
    ui.Frame();
    EXPECT_FLOAT_EQ(ui.ItemRect("##value")->GetHeight(), 27.0f);
    EXPECT_EQ(ImGui::GetStyle().ItemSpacing.x, 8.0f);
    EXPECT_EQ(ImGui::GetStyle().FramePadding.y, 3.0f);
  }
}

TEST(DisplayScale, FitsTheUsableAreaOfTheDisplay) {
  struct Case {
    float wanted;
    SDL_Rect usable;
    float expected;
  };
  const Case cases[] = {
      {1.0f, {0, 0, 1920, 1050}, 1.0f}, {2.0f, {0, 0, 3840, 2110}, 2.0f},
      {2.0f, {0, 0, 1920, 1050}, 1.5f},  // 1400 pixels do not fit: 1050 / 700
      {2.0f, {0, 0, 900, 2000}, 1.87f},  // too narrow: 900 / 480, in hundredths
      {1.5f, {0, 24, 720, 1050}, 1.5f},  // exactly
      {1.0f, {0, 0, 1024, 600}, 0.85f},  // a small screen: smaller than at 1
      {1.25f, {0, 0, 0, 0}, 1.25f},      // no usable area known
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.wanted << " on " << c.usable.w << "x" << c.usable.h);
    const float fit = Engine::FitScale(c.wanted, c.usable, 480, 700);
    EXPECT_NEAR(fit, c.expected, 1e-4f);
    if (c.usable.w > 0) {
      EXPECT_LE(std::lround(480 * fit), c.usable.w);
      EXPECT_LE(std::lround(700 * fit), c.usable.h);
    }
  }
}

}  // namespace
}  // namespace lithona::test
