// The real engine and scanner on SDL's Wayland driver, run by wayland_test.sh
// under a headless weston with an X display beside it, as on a Wayland
// desktop session with XWayland.
//
// Input reaches the program here as SDL events pushed into SDL's queue, the
// events SDL's Wayland driver makes of a seat's pointer and keyboard. Weston's
// headless backend has no seat, so the compositor's own input cannot be driven
// here: the title-bar drag (SDL's hit test answers a real pointer press by
// asking the compositor to move the window) and input arriving from a display
// server are covered under Xvfb by the end-to-end test.
#include <gtest/gtest.h>

#include <imgui_internal.h>

#include <cstdlib>

#include "capture.h"
#include "storage_location.h"
#include "ui_harness.h"

namespace lithona::test {
namespace {

class OnWayland : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    if (!std::getenv("WAYLAND_DISPLAY"))
      GTEST_FAIL() << "no WAYLAND_DISPLAY: run this program through wayland_test.sh";
  }

  // The close button of the UI window's title bar, as laid out in the last
  // frame.
  std::optional<ImRect> CloseButton() {
    ImGuiWindow* window = ImGui::FindWindowByName("Lithona");
    if (!window) return std::nullopt;
    return ui.ItemRect(window->GetID("#CLOSE"));
  }

  // The driver is left to SDL, as the program leaves it.
  UiHarness ui{{.videoDriver = ""}};
};

TEST_F(OnWayland, SdlChoosesWaylandOverTheXDisplayForTheBorderlessWindow) {
  ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "the script starts an X display beside the compositor";
  EXPECT_STREQ(SDL_GetCurrentVideoDriver(), "wayland");
  ASSERT_NE(ui.engine->window, nullptr) << SDL_GetError();
  ASSERT_NE(ui.engine->renderer, nullptr) << SDL_GetError();
  EXPECT_TRUE(SDL_GetWindowFlags(ui.engine->window) & SDL_WINDOW_BORDERLESS);
  ui.Frames(3);
  int width = 0;
  int height = 0;
  ASSERT_TRUE(SDL_GetWindowSize(ui.engine->window, &width, &height));
  EXPECT_EQ(width, 480);
  EXPECT_EQ(height, 700);
  std::cerr << "wayland_test: renderer " << SDL_GetRendererName(ui.engine->renderer) << "\n";
}

TEST_F(OnWayland, KeysClicksAndTextReachTheScanner) {
  ui.scanner->database.AddSample({1, 6100, 2, "Gold"});
  ui.Frame();
  CaptureStderr trace;
  for (SDL_Keycode key : {SDLK_9, SDLK_1, SDLK_5, SDLK_0})
    ui.PressKey(key);
  EXPECT_EQ(ui.scanner->scanValue, 9150);
  EXPECT_NE(trace.Text().find("Likely 3x Gold (error 0%)"), std::string::npos) << trace.Text();

  ui.PressKey(SDLK_ESCAPE);
  for (const char* digit : {"3", "0", "5", "0"})
    ASSERT_TRUE(ui.ClickItem(digit)) << digit;
  EXPECT_EQ(ui.scanner->scanValue, 3050);
  EXPECT_EQ(ui.scanner->material, "Gold");

  ASSERT_TRUE(ui.ClickItem("##material"));
  ui.PressKey(SDLK_ESCAPE);  // clears the field
  ui.TypeText("Жёлтый");
  ui.PressKey(SDLK_RETURN);
  ASSERT_EQ(ui.scanner->database.samples.size(), 2u);
  bool recorded = false;
  for (const auto& [id, sample] : ui.scanner->database.samples)
    recorded |= sample.scan == 3050 && sample.quantity == 1 && sample.material == "Жёлтый";
  EXPECT_TRUE(recorded);
  EXPECT_EQ(ui.scanner->scanValue, 0);
  const std::string stored = ui.storage.Read(kSampleFileName);
  EXPECT_NE(stored.find(" 3050 1 Жёлтый\n"), std::string::npos) << stored;
}

TEST_F(OnWayland, CloseButtonEndsTheLoop) {
  ui.Frames(2);
  const std::optional<ImRect> close = CloseButton();
  ASSERT_TRUE(close);
  ui.Click(close->GetCenter());
  EXPECT_FALSE(ui.engine->running);
}

TEST_F(OnWayland, QuitRequestEndsTheLoop) {
  ui.PushQuit();
  ui.engine->Run(*ui.scanner);
  EXPECT_FALSE(ui.engine->running);
}

}  // namespace
}  // namespace lithona::test
