// The window around the panels, on the headless UI with real SDL events: the
// help that F1 and the title bar's "?" show, the pin that keeps the window on
// top, the title bar's buttons kept out of its drag, and the settings file
// that remembers the pin and the position from one run to the next.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "capture.h"
#include "ui_harness.h"
#include "window_settings.h"

namespace lithona::test {
namespace {

SDL_Point WindowPosition(const UiHarness& ui) {
  SDL_Point at{};
  SDL_GetWindowPosition(ui.engine->window, &at.x, &at.y);
  return at;
}

//-----------------------------------------------------------------------------
// The help
//-----------------------------------------------------------------------------

class Help : public ::testing::Test {
 protected:
  Help() { ui.Frame(); }
  bool HelpShows() const { return ui.Shows("Ctrl+Shift+Z") && ui.Shows("drop their sample file"); }

  CaptureStderr trace;
  UiHarness ui;
};

TEST_F(Help, F1ShowsTheKeysAndTheWaysToImportAndEscapeClosesItKeepingTheValue) {
  ui.PressKey(SDLK_5);
  ASSERT_FALSE(HelpShows());
  ui.PressKey(SDLK_F1);
  ui.Frame();
  EXPECT_TRUE(HelpShows()) << ui.Texts();
  for (const char* key : {"Enter", "Tab", "Escape", "Ctrl+Z", "Up, Down", "the number pad", "Import..."})
    EXPECT_TRUE(ui.Shows(key)) << key;
  ui.PressKey(SDLK_ESCAPE);
  ui.Frame();
  EXPECT_FALSE(HelpShows());
  EXPECT_EQ(ui.scanner->scanValue, 5) << "Escape closed the help and did not clear the value";
  // F1 toggles it, also from the scanner's view of a material.
  ui.PressKey(SDLK_F1);
  ui.PressKey(SDLK_F1);
  ui.Frame();
  EXPECT_FALSE(HelpShows());
}

TEST_F(Help, TheTitleBarQuestionMarkShowsItAndAClickOnItClosesItReachingNothingBeneath) {
  const ImVec2 seven = ui.ItemRect("7")->GetCenter();
  ASSERT_TRUE(ui.ClickItem("?"));
  ui.Frame();
  EXPECT_TRUE(HelpShows());
  ui.Click(seven);  // the help lies over the keypad's 7
  ui.Frame();
  EXPECT_FALSE(HelpShows());
  EXPECT_EQ(ui.scanner->scanValue, 0);
  ui.Click(seven);
  EXPECT_EQ(ui.scanner->scanValue, 7) << "with the help gone the keypad answers again";
  // "?" again closes it as well.
  ASSERT_TRUE(ui.ClickItem("?"));
  ASSERT_TRUE(ui.ClickItem("?"));
  ui.Frame();
  EXPECT_FALSE(HelpShows());
}

//-----------------------------------------------------------------------------
// The title bar: pin, "?", close, and the part that moves the window
//-----------------------------------------------------------------------------

TEST(TitleBar, ThePinKeepsTheWindowOnTopUntilClickedAgain) {
  UiHarness ui;
  ui.Frame();
  EXPECT_FALSE(ui.scanner->pinned) << "off by default";
  ASSERT_TRUE(ui.ClickItem("##pin"));
  EXPECT_TRUE(ui.scanner->pinned);
  EXPECT_TRUE(ui.scanner->CurrentWindowSettings().onTop);
  ASSERT_TRUE(ui.ClickItem("##pin"));
  EXPECT_FALSE(ui.scanner->pinned);
  EXPECT_FALSE(ui.scanner->CurrentWindowSettings().onTop);
}

TEST(TitleBar, ItsButtonsAreClicksAndTheRestOfItMovesTheWindow) {
  for (const float scale : {1.0f, 2.0f}) {
    SCOPED_TRACE(scale);
    UiHarness ui(UiHarness::Options{.scale = scale});
    ui.Frame();
    const auto at = [&](ImVec2 point) {
      return ui.engine->HitArea(SDL_Point{static_cast<int>(point.x), static_cast<int>(point.y)});
    };
    const ImRect help = *ui.ItemRect("?");
    const ImRect pin = *ui.ItemRect("##pin");
    EXPECT_LT(pin.Max.x, help.Min.x);
    EXPECT_LT(help.Max.x, ui.engine->width - ImGui::GetFontSize()) << "left of the close button";
    EXPECT_EQ(at(help.GetCenter()), SDL_HITTEST_NORMAL);
    EXPECT_EQ(at(pin.GetCenter()), SDL_HITTEST_NORMAL);
    EXPECT_EQ(at(ImVec2(pin.Min.x - 2, pin.GetCenter().y)), SDL_HITTEST_DRAGGABLE);
    EXPECT_EQ(at(ImVec2(60 * scale, pin.GetCenter().y)), SDL_HITTEST_DRAGGABLE);
  }
}

// A press and release on the bar, without moving, changes nothing.
TEST(TitleBar, AClickOnTheBarDoesNothing) {
  UiHarness ui;
  ui.Frame();
  const SDL_Point before = WindowPosition(ui);
  ui.Click(ImVec2(100, 10));
  ui.Frames(2);
  EXPECT_EQ(WindowPosition(ui).x, before.x);
  EXPECT_EQ(WindowPosition(ui).y, before.y);
  EXPECT_FALSE(ui.scanner->pinned);
  EXPECT_FALSE(ui.scanner->help.open);
  EXPECT_TRUE(ui.engine->running);
}

//-----------------------------------------------------------------------------
// Messages
//-----------------------------------------------------------------------------

// "Gold is known: press Add again ..." wraps over two lines under the rock,
// where one was planned for: the rows still end at the window's bottom.
TEST(Messages, AReasonThatWrapsUnderTheRockAddsNoScrollBar) {
  CaptureStderr trace;
  UiHarness ui;
  ui.scanner->database.AddSample({0x6600000100000001, 3055, 1, "Gold"});
  ui.scanner->scanValue = 3055;
  ui.scanner->PredictType();
  ui.Frame();
  ASSERT_TRUE(ui.ClickItem("##material"));
  ui.TypeText("gold");
  ASSERT_TRUE(ui.ClickItem("Add"));
  ui.Frames(3);
  ASSERT_TRUE(ui.Shows("Gold is known: press Add again")) << ui.Texts();
  const ImGuiWindow* window = ImGui::FindWindowByName("Lithona");
  EXPECT_FALSE(window->ScrollbarY);
  EXPECT_EQ(window->ScrollMax.y, 0.0f);
  EXPECT_LE(ui.ItemRect("Add")->Max.y, static_cast<float>(ui.engine->height));
}

//-----------------------------------------------------------------------------
// The settings file
//-----------------------------------------------------------------------------

TEST(WindowSettingsText, ReadsWhatItWritesAndRefusesAnythingElse) {
  struct Case {
    const char* text;
    std::optional<WindowSettings> read;
    const char* problem;
  };
  const Case cases[] = {
      {"# Lithona's window\non-top yes\nposition 120 -40\n", WindowSettings{SDL_Point{120, -40}, true}, ""},
      {"on-top no\n", WindowSettings{std::nullopt, false}, ""},
      {"\n  position\t7 8  \r\n", WindowSettings{SDL_Point{7, 8}, false}, ""},
      {"", WindowSettings{}, ""},
      {"on-top yes\nposition 1 2 3\n", std::nullopt, "line 2 is no setting"},
      {"on-top maybe\n", std::nullopt, "line 1 is no setting"},
      {"position 12x 4\n", std::nullopt, "line 1 is no setting"},
      {"position 99999999999 4\n", std::nullopt, "line 1 is no setting"},
      {"\x89PNG\r\n\x1a\n", std::nullopt, "line 1 is no setting"},
      {"size 480 700\n", std::nullopt, "line 1 is no setting"},
      {"list-sort seen descending\n", WindowSettings{std::nullopt, false, MaterialList::SortBy::kSeen, true},
       ""},
      {"list-sort name ascending\n", WindowSettings{std::nullopt, false, MaterialList::SortBy::kName, false},
       ""},
      {"list-sort colour ascending\n", std::nullopt, "line 1 is no setting"},
      {"list-sort spread\n", std::nullopt, "line 1 is no setting"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::string problem;
    const std::optional<WindowSettings> read = ParseWindowSettings(c.text, problem);
    EXPECT_EQ(read, c.read);
    EXPECT_EQ(problem, c.problem);
  }
  const WindowSettings settings{SDL_Point{-1200, 300}, true, MaterialList::SortBy::kSpread, true};
  std::string problem;
  EXPECT_EQ(ParseWindowSettings(FormatWindowSettings(settings), problem), settings);
}

class Settings : public ::testing::Test {
 protected:
  TempUserStorage storage;
  CaptureSdlLog log;
};

TEST_F(Settings, KeptInTheirOwnFileBesideTheSamplesAndReadBack) {
  EXPECT_EQ(LoadWindowSettings(), WindowSettings{}) << "none before the first close";
  const WindowSettings settings{SDL_Point{300, 120}, true};
  ASSERT_TRUE(SaveWindowSettings(settings));
  EXPECT_TRUE(storage.Exists(kSettingsFileName));
  EXPECT_FALSE(storage.Exists("data.txt")) << "never in the sample file";
  EXPECT_EQ(LoadWindowSettings(), settings);
}

TEST_F(Settings, ADamagedFileIsIgnoredWithALogLine) {
  storage.Write(kSettingsFileName, "on-top yes\nposition 300 oops\n");
  EXPECT_EQ(LoadWindowSettings(), WindowSettings{});
  EXPECT_TRUE(log.Contains("Ignoring settings.txt: line 2 is no setting"))
      << testing::PrintToString(log.Lines());
}

// The run as main() makes it: the settings the last run saved place the
// window and set the pin; a position off every display is not used.
TEST(WindowAtStart, OpensWhereTheLastRunLeftItPinnedAsItWas) {
  WindowSettings saved;
  {
    UiHarness ui(UiHarness::Options{.placement = {SDL_Point{120, 40}, false}});
    ui.Frame();
    EXPECT_EQ(WindowPosition(ui).x, 120);
    EXPECT_EQ(WindowPosition(ui).y, 40);
    ASSERT_TRUE(ui.ClickItem("##pin"));
    ASSERT_TRUE(SaveWindowSettings(ui.scanner->CurrentWindowSettings()));
    saved = LoadWindowSettings();
  }
  EXPECT_EQ(saved, (WindowSettings{SDL_Point{120, 40}, true}));
  UiHarness next(UiHarness::Options{.placement = {saved.position, saved.onTop}});
  next.Frame();
  EXPECT_EQ(WindowPosition(next).x, 120);
  EXPECT_EQ(WindowPosition(next).y, 40);
  EXPECT_TRUE(next.scanner->pinned);
  EXPECT_NE(SDL_GetWindowFlags(next.engine->window) & SDL_WINDOW_ALWAYS_ON_TOP, 0u);
}

TEST(WindowAtStart, APositionOffEveryDisplayIsNotUsed) {
  SDL_Rect display{};
  {
    UiHarness probe;
    SDL_GetDisplayBounds(SDL_GetPrimaryDisplay(), &display);
  }
  ASSERT_GT(display.w, 0);
  for (const SDL_Point far : {SDL_Point{display.x + display.w + 500, 100}, SDL_Point{100, -300},
                              SDL_Point{display.x + display.w - 20, 100}}) {
    SCOPED_TRACE(testing::Message() << far.x << "," << far.y);
    UiHarness ui(UiHarness::Options{.placement = {far, false}});
    ui.Frame();
    const SDL_Point at = WindowPosition(ui);
    EXPECT_TRUE(GraspableOnADisplay(at, ui.engine->width, DisplayBounds())) << at.x << "," << at.y;
  }
}

// A remembered position whose title bar is in reach but whose lower part
// would hang below the display is moved up: the whole window is on it.
TEST(WindowAtStart, ARememberedPositionKeepsTheWholeWindowOnTheDisplay) {
  SDL_Rect display{};
  {
    UiHarness probe;
    SDL_GetDisplayBounds(SDL_GetPrimaryDisplay(), &display);
  }
  ASSERT_GT(display.h, 0);
  const SDL_Point low{display.x + 40, display.y + display.h - 200};
  UiHarness ui(UiHarness::Options{.placement = {low, false}});
  ui.Frame();
  const SDL_Point at = WindowPosition(ui);
  EXPECT_EQ(at.x, low.x);
  EXPECT_EQ(at.y + ui.engine->height, display.y + display.h) << at.y;
}

// The list's order chosen by a header is written with the window's
// settings, and the next run's list starts in it.
TEST(WindowAtStart, TheListKeepsTheOrderTheLastRunLeftItIn) {
  const std::vector<Database::Sample> samples = {{1, 4000, 1, "Agricium"}, {2, 5000, 1, "Iron"},
                                                 {3, 5100, 1, "Iron"},     {4, 6000, 1, "Gold"},
                                                 {5, 6000, 1, "Gold"},     {6, 12000, 2, "Gold"}};
  const std::vector<std::string> names = {"Agricium", "Iron", "Gold"};
  const std::vector<std::string> bySeen = {"Gold", "Iron", "Agricium"};
  std::string text;
  {
    UiHarness ui;
    ui.AddSamples(samples);
    const std::optional<ImRect> seen = ui.TableHeaderRect("##materials", 3);
    ASSERT_TRUE(seen);
    ui.Click(seen->GetCenter());
    ui.Frame();
    ASSERT_EQ(ui.DrawnTopToBottom(names), bySeen);
    text = FormatWindowSettings(ui.scanner->CurrentWindowSettings());
  }
  EXPECT_NE(text.find("list-sort seen descending\n"), std::string::npos) << text;
  std::string problem;
  const std::optional<WindowSettings> read = ParseWindowSettings(text, problem);
  ASSERT_TRUE(read) << problem;
  UiHarness next;
  next.scanner->RestoreSettings(*read);
  next.AddSamples(samples);
  next.Frame();
  EXPECT_EQ(next.DrawnTopToBottom(names), bySeen);
  // Clicked again, the header turns the order round, as it would have.
  next.Click(next.TableHeaderRect("##materials", 3)->GetCenter());
  next.Frame();
  EXPECT_EQ(next.DrawnTopToBottom(names), (std::vector<std::string>{"Agricium", "Iron", "Gold"}));
}

}  // namespace
}  // namespace lithona::test
