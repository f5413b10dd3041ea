// The window around the panels, on the headless UI with real SDL events: the
// help that F1 and the title bar's "?" show, the pin that keeps the window on
// top, the title bar's buttons kept out of its drag, the resize by its border
// and the room it gives the panels, and the settings file that remembers the
// pin and the position from one run to the next.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <imgui_internal.h>

#include "capture.h"
#include "pipe_watchdog.h"
#include "sample_transfers.h"
#include "storage_location.h"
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

// The renderer's clear paints the UI window's background, and Dear ImGui
// draws none (blended pixel by pixel, it was the software renderer's
// dearest work): the picture stays the one Dear ImGui's background over a
// black clear gave, border and title bar included.
TEST(WindowPicture, BackgroundAndBorderLookAsWhenDearImGuiDrewTheBackground) {
  UiHarness ui;
  ui.Frames(2);
  const ImGuiStyle& style = ImGui::GetStyle();
  const ImVec4 background = style.Colors[ImGuiCol_WindowBg];
  const ImVec4 border = style.Colors[ImGuiCol_Border];
  const ImVec4 title = style.Colors[ImGuiCol_TitleBgActive];
  // `top` with its alpha over `under` (0 to 255 a channel).
  const auto over = [](const ImVec4& top, const ImVec4& under) {
    const auto channel = [&](float t, float u) { return t * 255 * top.w + u * (1 - top.w); };
    return ImVec4(channel(top.x, under.x), channel(top.y, under.y), channel(top.z, under.z), 255);
  };
  const ImVec4 ground = over(background, ImVec4(0, 0, 0, 255));
  const ImVec4 titleBar(title.x * 255, title.y * 255, title.z * 255, 255);
  struct Spot {
    const char* what;
    int x, y;
    ImVec4 color;
  };
  const std::vector<Spot> spots = {
      {"background", 460, 600, ground},
      {"left border", 0, 400, over(border, ground)},
      {"right border", 478, 400, over(border, ground)},
      {"border over the title bar", 240, 0, over(border, titleBar)},
  };
  for (const Spot& spot : spots) {
    SCOPED_TRACE(spot.what);
    const SDL_Color pixel = ui.Pixel(spot.x, spot.y);
    EXPECT_NEAR(pixel.r, spot.color.x, 1.5);
    EXPECT_NEAR(pixel.g, spot.color.y, 1.5);
    EXPECT_NEAR(pixel.b, spot.color.z, 1.5);
  }
}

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

// A hand on the title bar: the pointer as the display server reports it
// (on the screen, for the engine's drag) and the events that reach the
// window, each followed by a frame. The offscreen driver cannot place a
// window, so the moves the engine asks for are kept here.
class BarHand {
 public:
  explicit BarHand(UiHarness& ui) : ui_(ui), window_(WindowPosition(ui)) {
    ui_.engine->pointerOnScreen = [this] { return onScreen_; };
    ui_.engine->moveWindow = [this](SDL_Point to) { window_ = to; };
  }
  // The window's top-left corner, where the engine last put it.
  std::pair<int, int> Window() const { return {window_.x, window_.y}; }

  // The left button goes down at `at`, in window coordinates.
  void Press(SDL_FPoint at) {
    onScreen_ = {static_cast<float>(window_.x) + at.x, static_cast<float>(window_.y) + at.y};
    SDL_Event event{};
    event.type = SDL_EVENT_MOUSE_BUTTON_DOWN;
    event.button.windowID = SDL_GetWindowID(ui_.engine->window);
    event.button.button = SDL_BUTTON_LEFT;
    event.button.down = true;
    event.button.clicks = 1;
    event.button.x = at.x;
    event.button.y = at.y;
    Push(event);
  }
  // The pointer moves by (dx, dy) on the screen, the left button held or
  // not (a release that went to another window).
  void Move(float dx, float dy, bool held) {
    onScreen_.x += dx;
    onScreen_.y += dy;
    SDL_Event event{};
    event.type = SDL_EVENT_MOUSE_MOTION;
    event.motion.windowID = SDL_GetWindowID(ui_.engine->window);
    event.motion.state = held ? SDL_BUTTON_LMASK : 0;
    event.motion.x = onScreen_.x - static_cast<float>(window_.x);
    event.motion.y = onScreen_.y - static_cast<float>(window_.y);
    event.motion.xrel = dx;
    event.motion.yrel = dy;
    Push(event);
  }

 private:
  void Push(SDL_Event& event) {
    SDL_PushEvent(&event);
    ui_.Frame();
  }

  UiHarness& ui_;
  SDL_Point window_;
  SDL_FPoint onScreen_{};
};

// A hand's press jitters: at a scale of 2 the bar is twice as far across,
// and so is the way the pointer goes before the window follows it.
TEST(TitleBar, AtAScaleOf2APressThatJitters6PixelsDoesNotMoveTheWindow) {
  UiHarness ui(UiHarness::Options{.scale = 2.0f});
  ui.Frame();
  BarHand hand(ui);
  const auto [x, y] = hand.Window();
  hand.Press({200, 20});
  hand.Move(6, 0, true);
  hand.Move(-3, 5, true);  // 3 and 5 from the press: 5.8 pixels
  EXPECT_EQ(hand.Window(), std::pair(x, y));
  // A drag goes past it: the point pressed stays under the pointer.
  hand.Move(37, 15, true);
  EXPECT_EQ(hand.Window(), std::pair(x + 40, y + 20));
}

// The release can reach another window (the pointer left this one at
// speed): the next move without the button ends the drag there.
TEST(TitleBar, APointerMoveWithoutTheButtonEndsADrag) {
  UiHarness ui;
  ui.Frame();
  BarHand hand(ui);
  const auto [x, y] = hand.Window();
  hand.Press({100, 10});
  hand.Move(30, 20, true);
  const std::pair dragged(x + 30, y + 20);
  ASSERT_EQ(hand.Window(), dragged);
  hand.Move(50, 40, false);
  EXPECT_EQ(hand.Window(), dragged) << "the window followed a pointer with no button held";
  // Held again without a press on the bar: no drag.
  hand.Move(20, 10, true);
  EXPECT_EQ(hand.Window(), dragged);
}

//-----------------------------------------------------------------------------
// Resizing: by the border, never below the size the UI was laid out for, and
// the room used
//-----------------------------------------------------------------------------

constexpr uint64_t Id(uint64_t n) {
  return (uint64_t{0x66000000} + n) << 32 | n;
}

// The program with 30 materials, and a pointer on the screen that the test
// moves, since its events move none.
class Resizing : public ::testing::Test {
 protected:
  explicit Resizing(float scale = 1.0f) : ui(UiHarness::Options{.scale = scale}) {
    ui.engine->pointerOnScreen = [this] { return pointer; };
    std::vector<Database::Sample> samples;
    for (int i = 0; i < 30; ++i)
      samples.push_back({Id(static_cast<uint64_t>(i)), 3000 + 10 * i, 1, "M" + std::to_string(10 + i)});
    ui.AddSamples(samples);
    ui.Frame();
  }

  // The rows of the materials list drawn in the last frame.
  size_t ListRows() const {
    size_t drawn = 0;
    for (int i = 0; i < 30; ++i)
      drawn += ui.ItemRect("M" + std::to_string(10 + i)) ? 1 : 0;
    return drawn;
  }
  SDL_Point Size() const {
    SDL_Point size{};
    SDL_GetWindowSize(ui.engine->window, &size.x, &size.y);
    return size;
  }
  // A press at `at` in the window, with the window's top-left corner at
  // `corner` of the screen, the pointer moved by `by` with the button held,
  // and the release.
  void Drag(SDL_Point corner, ImVec2 at, SDL_FPoint by) {
    pointer = {static_cast<float>(corner.x) + at.x, static_cast<float>(corner.y) + at.y};
    Mouse(SDL_EVENT_MOUSE_BUTTON_DOWN, at);
    pointer = {pointer.x + by.x, pointer.y + by.y};
    Mouse(SDL_EVENT_MOUSE_MOTION, at);
    Mouse(SDL_EVENT_MOUSE_BUTTON_UP, at);
    ui.Frame();
  }
  void Mouse(SDL_EventType type, ImVec2 at) {
    SDL_Event event{};
    event.type = type;
    if (type == SDL_EVENT_MOUSE_MOTION) {
      event.motion.windowID = SDL_GetWindowID(ui.engine->window);
      event.motion.x = at.x;
      event.motion.y = at.y;
      event.motion.state = SDL_BUTTON_LMASK;
    } else {
      event.button.windowID = SDL_GetWindowID(ui.engine->window);
      event.button.button = SDL_BUTTON_LEFT;
      event.button.down = type == SDL_EVENT_MOUSE_BUTTON_DOWN;
      event.button.clicks = 1;
      event.button.x = at.x;
      event.button.y = at.y;
    }
    SDL_PushEvent(&event);
    ui.Frame();
  }

  CaptureStderr trace;
  UiHarness ui;
  SDL_FPoint pointer{};
};

TEST_F(Resizing, ALargerWindowShowsMoreOfTheListAndOfAMaterialsSamples) {
  const size_t rows = ListRows();
  ASSERT_GT(rows, 3u);
  ASSERT_LT(rows, 30u) << "the list must not all fit at first";
  SDL_SetWindowSize(ui.engine->window, 600, 1000);  // as the window manager would
  ui.Frames(2);
  EXPECT_EQ(ui.engine->width, 600);
  EXPECT_EQ(ui.engine->height, 1000);
  // 300 pixels more: some 11 rows of 27.
  EXPECT_GE(ListRows(), rows + 9) << rows;
  const ImGuiWindow* window = ImGui::FindWindowByName("Lithona");
  EXPECT_EQ(window->Size.x, 600.0f);
  EXPECT_EQ(window->ScrollMax.y, 0.0f);

  // A material's view: its list of samples takes the height too.
  const auto removeButtons = [&] {
    int drawn = 0;
    for (int i = 0; i < 40; ++i) {
      char label[32];
      std::snprintf(label, sizeof label, "X##%llx", static_cast<unsigned long long>(Id(100 + i)));
      drawn += ui.ItemRect(label) ? 1 : 0;
    }
    return drawn;
  };
  std::vector<Database::Sample> gold;
  for (int i = 0; i < 40; ++i)
    gold.push_back({Id(100 + static_cast<uint64_t>(i)), 6100 + i % 3, 2, "Gold"});
  ui.AddSamples(gold);
  SDL_SetWindowSize(ui.engine->window, 480, 700);
  ui.Frame();
  ui.scanner->materialView.Open("Gold");
  ui.Frames(2);
  const int small = removeButtons();
  ASSERT_GT(small, 2);
  SDL_SetWindowSize(ui.engine->window, 480, 1000);
  ui.Frames(2);
  EXPECT_GE(removeButtons(), small + 9) << small;
}

TEST_F(Resizing, TheWindowIsNeverSmallerThanTheSizeItWasLaidOutFor) {
  SDL_SetWindowSize(ui.engine->window, 300, 400);
  ui.Frame();
  EXPECT_EQ(Size().x, 480);
  EXPECT_EQ(Size().y, 700);
  EXPECT_EQ(ui.engine->width, 480);
  EXPECT_EQ(ui.engine->height, 700);
  SDL_SetWindowSize(ui.engine->window, 900, 500);
  ui.Frame();
  EXPECT_EQ(Size().x, 900);
  EXPECT_EQ(Size().y, 700);
}

class ResizingAtScale2 : public Resizing {
 protected:
  ResizingAtScale2() : Resizing(2.0f) {}
};

TEST_F(ResizingAtScale2, TheMinimumAndTheBorderScaleWithTheDisplay) {
  SDL_SetWindowSize(ui.engine->window, 500, 500);
  ui.Frame();
  EXPECT_EQ(Size().x, 960);
  EXPECT_EQ(Size().y, 1400);
  EXPECT_EQ(ui.engine->HitArea({953, 700}), SDL_HITTEST_RESIZE_RIGHT);
  EXPECT_EQ(ui.engine->HitArea({950, 700}), SDL_HITTEST_NORMAL);
  // Back at a scale of 1 the window keeps what the user added, in
  // proportion.
  SDL_SetWindowSize(ui.engine->window, 1200, 1400);
  ui.Frame();
  ui.engine->UseScale(1.0f);
  ui.Frame();
  EXPECT_EQ(Size().x, 600);
  EXPECT_EQ(Size().y, 700);
}

TEST_F(Resizing, ADragOnTheBorderResizesTheWindowFromThatEdge) {
  SDL_Point corner{};
  SDL_GetWindowPosition(ui.engine->window, &corner.x, &corner.y);
  // The bottom-right corner, out by 120 and 300: the window grows.
  Drag(corner, ImVec2(478, 698), {120, 300});
  EXPECT_EQ(Size().x, 600);
  EXPECT_EQ(Size().y, 1000);
  // The right edge, in by 400: it stops at the minimum.
  Drag(corner, ImVec2(599, 500), {-400, 0});
  EXPECT_EQ(Size().x, 480);
  EXPECT_EQ(Size().y, 1000);
  // The left edge, out by 50: the window grows by as much. (It also moves
  // left by as much, which SDL's offscreen driver cannot do: the end-to-end
  // test on X11 sees that.)
  Drag(corner, ImVec2(1, 500), {-50, 20});
  EXPECT_EQ(Size().x, 530);
  EXPECT_EQ(Size().y, 1000);
}

// The top edge runs over the close button's top row: a press there that
// resizes is no click on the button.
TEST_F(Resizing, APressThatResizesIsNoClickOnWhatLiesUnderIt) {
  SDL_Point corner{};
  SDL_GetWindowPosition(ui.engine->window, &corner.x, &corner.y);
  const ImVec2 closeTop(static_cast<float>(ui.engine->width) - 14, 3);
  ASSERT_EQ(ui.engine->HitArea({static_cast<int>(closeTop.x), 3}), SDL_HITTEST_RESIZE_TOPRIGHT);
  Drag(corner, closeTop, {0, 0});  // a press and release without a move
  ui.Frames(2);
  EXPECT_TRUE(ui.engine->running) << "the close button took the press";
  EXPECT_FALSE(ui.Ended());
  Drag(corner, closeTop, {0, -40});
  ui.Frames(2);
  EXPECT_TRUE(ui.engine->running);
  EXPECT_EQ(Size().y, 740);
}

TEST_F(Resizing, ThePointerOnTheBorderShowsWhichWayItResizes) {
  struct Case {
    ImVec2 at;
    ImGuiMouseCursor cursor;
  };
  const Case cases[] = {
      {ImVec2(478, 300), ImGuiMouseCursor_ResizeEW}, {ImVec2(1, 300), ImGuiMouseCursor_ResizeEW},
      {ImVec2(200, 698), ImGuiMouseCursor_ResizeNS}, {ImVec2(478, 698), ImGuiMouseCursor_ResizeNWSE},
      {ImVec2(2, 698), ImGuiMouseCursor_ResizeNESW}, {ImVec2(240, 300), ImGuiMouseCursor_Arrow},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.at.x << "," << c.at.y);
    ui.MoveMouse(c.at);
    ui.Frame();
    EXPECT_EQ(ImGui::GetMouseCursor(), c.cursor);
  }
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

// Sample files for a friend's import, each with one sample of its own
// material; their paths.
std::vector<std::string> FriendsFiles(const UiHarness& ui, int count) {
  std::vector<std::string> paths;
  for (int i = 0; i < count; ++i) {
    const std::filesystem::path path =
        ui.storage.Root() / ("a-friend-with-a-long-name-" + std::to_string(i) + ".txt");
    std::ofstream(path) << std::hex << (0x77000000aa + i) << std::dec << " " << 5000 + 10 * i << " 1 F"
                        << 10 + i << "\n";
    paths.push_back(path.string());
  }
  return paths;
}

// The import report, a failed opening of the data folder and an undo that
// another window made impossible each close with their cross, and only
// they go.
TEST(Messages, TheListsReportsCloseWithTheirCross) {
  CaptureStderr trace;
  CaptureSdlLog log;
  UiHarness ui;
  ui.AddSamples({{0x6600000100000001, 6100, 2, "Gold"}});
  ui.scanner->transfers.Import(FriendsFiles(ui, 1), ImportSource::kDropped);
  ui.Frame();
  const std::string report = "a-friend-with-a-long-name-0.txt: 1 sample added";
  ASSERT_TRUE(ui.Shows(report)) << ui.Texts();
  ASSERT_TRUE(ui.ClickItem("##close report"));
  ui.Frame();
  EXPECT_FALSE(ui.Shows(report)) << ui.Texts();
  EXPECT_EQ(ui.scanner->database.samples.size(), 2u) << "closing the report undoes nothing";
  EXPECT_TRUE(ui.Shows("Imported 1 sample")) << "the undo line stays\n" << ui.Texts();

  const OpenUrlFunction previous = OpenUrl;
  OpenUrl = [](const char*) { return SDL_SetError("no file manager"); };
  ASSERT_TRUE(ui.ClickItem("Data folder"));
  ui.Frame();
  OpenUrl = previous;
  ASSERT_TRUE(ui.Shows("No file manager could open the data folder.")) << ui.Texts();
  ASSERT_TRUE(ui.ItemRect("##reportPath"));
  ASSERT_TRUE(ui.ClickItem("##close report"));
  ui.Frame();
  EXPECT_FALSE(ui.Shows("No file manager could open")) << ui.Texts();
  EXPECT_FALSE(ui.ItemRect("##reportPath")) << "the path goes with its message";
  EXPECT_FALSE(ui.ItemRect("##close report")) << "no cross without a message";
}

// Ten files imported at once report ten lines: the report scrolls, and the
// list keeps its rows.
TEST(Messages, ALongReportScrollsAndTheListKeepsItsRows) {
  CaptureStderr trace;
  CaptureSdlLog log;
  UiHarness ui;
  ui.AddSamples({{0x6600000100000001, 6100, 2, "Gold"}, {0x6600000100000002, 4000, 1, "Iron"}});
  ui.scanner->transfers.Import(FriendsFiles(ui, 10), ImportSource::kDropped);
  ui.Frames(2);
  const ImGuiWindow* window = ImGui::FindWindowByName("Lithona");
  EXPECT_EQ(window->ScrollMax.y, 0.0f);
  int rows = 0;
  for (const std::string name : {"Gold", "Iron", "F10", "F11", "F12"}) {
    if (const std::optional<ImRect> row = ui.ItemRect(name); row && row->Max.y <= ui.engine->height - 50.0f)
      ++rows;
  }
  EXPECT_GE(rows, 3) << ui.Texts();
  const std::optional<ImRect> cross = ui.ItemRect("##close report");
  ASSERT_TRUE(cross);
  EXPECT_LT(cross->Max.y, ui.ItemRect("Undo")->Min.y);
  ASSERT_TRUE(ui.ClickItem("##close report"));
  ui.Frame();
  EXPECT_FALSE(ui.Shows("a-friend-with-a-long-name-9.txt")) << ui.Texts();
}

// In a material's view: why a new name was refused and the report of an
// import close with their cross; stacked, they scroll, and the list of
// samples keeps its header and rows on screen.
TEST(Messages, AMaterialViewsMessagesCloseAndNeverPushItsSamplesOffTheBottom) {
  CaptureStderr trace;
  CaptureSdlLog log;
  UiHarness ui;
  std::vector<Database::Sample> gold;
  for (uint64_t i = 0; i < 6; ++i)
    gold.push_back({0x6600000100000000 + i, 6100, 2, "Gold"});
  ui.AddSamples(gold);
  ui.scanner->materialView.Open("Gold");
  ui.Frame();
  ASSERT_TRUE(ui.ClickItem("##name"));
  ui.PressKey(SDLK_BACKSPACE, SDL_KMOD_NONE);  // the whole name is selected
  ui.PressKey(SDLK_RETURN);
  ui.Frames(2);
  ASSERT_TRUE(ui.Shows("Enter the material's name.")) << ui.Texts();
  ASSERT_TRUE(ui.ClickItem("##close problem"));
  ui.Frame();
  EXPECT_FALSE(ui.Shows("Enter the material's name.")) << ui.Texts();

  // The refusal again, and the report of ten files below it.
  ASSERT_TRUE(ui.ClickItem("##name"));
  ui.PressKey(SDLK_RETURN);
  ui.scanner->transfers.Import(FriendsFiles(ui, 10), ImportSource::kDropped);
  ui.Frames(3);
  ASSERT_TRUE(ui.scanner->materialView.IsOpen());
  ASSERT_TRUE(ui.ItemRect("##close problem"));
  ASSERT_TRUE(ui.ItemRect("##close report")) << ui.Texts();
  const ImGuiWindow* window = ImGui::FindWindowByName("Lithona");
  EXPECT_EQ(window->ScrollMax.y, 0.0f);
  int rows = 0;
  for (const Database::Sample& sample : gold) {
    char label[32];
    std::snprintf(label, sizeof label, "X##%llx", static_cast<unsigned long long>(sample.id));
    const std::optional<ImRect> button = ui.ItemRect(label);
    if (button && button->Max.y <= static_cast<float>(ui.engine->height)) ++rows;
  }
  EXPECT_GE(rows, 3) << ui.Texts();
  ASSERT_TRUE(ui.ClickItem("##close report"));
  ui.Frame();
  EXPECT_FALSE(ui.ItemRect("##close report"));
  EXPECT_TRUE(ui.Shows("Enter the material's name.")) << "the other message stays";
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
      {"# Lithona's window\non-top yes\nposition 120 -40\n",
       WindowSettings{SDL_Point{120, -40}, true, std::nullopt}, ""},
      {"size 600 820\nposition 1 2\n", WindowSettings{SDL_Point{1, 2}, false, SDL_Point{600, 820}}, ""},
      {"on-top no\n", WindowSettings{std::nullopt, false, std::nullopt}, ""},
      {"\n  position\t7 8  \r\n", WindowSettings{SDL_Point{7, 8}, false, std::nullopt}, ""},
      {"", WindowSettings{}, ""},
      {"on-top yes\nposition 1 2 3\n", std::nullopt, "line 2 is no setting"},
      {"on-top maybe\n", std::nullopt, "line 1 is no setting"},
      {"position 12x 4\n", std::nullopt, "line 1 is no setting"},
      {"position 99999999999 4\n", std::nullopt, "line 1 is no setting"},
      {"\x89PNG\r\n\x1a\n", std::nullopt, "line 1 is no setting"},
      {"size 0 700\n", std::nullopt, "line 1 is no setting"},
      {"on-top no\nsize 480 -700\n", std::nullopt, "line 2 is no setting"},
      {"size 480\n", std::nullopt, "line 1 is no setting"},
      {"width 480 700\n", std::nullopt, "line 1 is no setting"},
      {"list-sort seen descending\n",
       WindowSettings{std::nullopt, false, std::nullopt, MaterialList::SortBy::kSeen, true}, ""},
      {"list-sort name ascending\n",
       WindowSettings{std::nullopt, false, std::nullopt, MaterialList::SortBy::kName, false}, ""},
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
  for (const WindowSettings& settings :
       {WindowSettings{SDL_Point{-1200, 300}, true, std::nullopt},
        WindowSettings{SDL_Point{5, 6}, false, SDL_Point{640, 900}},
        WindowSettings{std::nullopt, false, std::nullopt, MaterialList::SortBy::kSpread, true}}) {
    std::string problem;
    EXPECT_EQ(ParseWindowSettings(FormatWindowSettings(settings), problem), settings);
  }
  EXPECT_NE((WindowSettings{std::nullopt, false, SDL_Point{640, 900}}),
            (WindowSettings{std::nullopt, false, SDL_Point{640, 901}}));
}

class Settings : public ::testing::Test {
 protected:
  TempUserStorage storage;
  CaptureSdlLog log;
};

TEST_F(Settings, KeptInTheirOwnFileBesideTheSamplesAndReadBack) {
  EXPECT_EQ(LoadWindowSettings(), WindowSettings{}) << "none before the first close";
  const WindowSettings settings{SDL_Point{300, 120}, true, SDL_Point{600, 700}};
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

// A named pipe as settings.txt would block the start for ever (and the close,
// when written): it is refused at once, with a log line, and left in place.
TEST_F(Settings, ANamedPipeInItsPlaceIsIgnoredWithoutWaiting) {
  storage.Write(kSampleFileName, "");
  const std::filesystem::path pipe = storage.File(kSettingsFileName);
  ASSERT_TRUE(MakeNamedPipe(pipe));
  WindowSettings loaded{SDL_Point{1, 2}, true, std::nullopt};
  ASSERT_TRUE(ReturnsWithin(std::chrono::seconds(5), pipe, [&] { loaded = LoadWindowSettings(); }));
  EXPECT_EQ(loaded, WindowSettings{});
  EXPECT_TRUE(log.Contains("Ignoring settings.txt: settings.txt is not a regular file (a named pipe)"))
      << testing::PrintToString(log.Lines());
  EXPECT_FALSE(SaveWindowSettings(WindowSettings{SDL_Point{3, 4}, true, std::nullopt}));
  EXPECT_TRUE(std::filesystem::is_fifo(pipe));
}

// The run as main() makes it: the settings the last run saved place the
// window and set the pin; a position off every display is not used.
TEST(WindowAtStart, OpensWhereTheLastRunLeftItPinnedAsItWas) {
  WindowSettings saved;
  {
    UiHarness ui(UiHarness::Options{.placement = {SDL_Point{120, 40}, false, std::nullopt}});
    ui.Frame();
    EXPECT_EQ(WindowPosition(ui).x, 120);
    EXPECT_EQ(WindowPosition(ui).y, 40);
    ASSERT_TRUE(ui.ClickItem("##pin"));
    ASSERT_TRUE(SaveWindowSettings(ui.scanner->CurrentWindowSettings()));
    saved = LoadWindowSettings();
  }
  EXPECT_EQ(saved, (WindowSettings{SDL_Point{120, 40}, true, SDL_Point{480, 700}}));
  UiHarness next(UiHarness::Options{.placement = {saved.position, saved.onTop, saved.size}});
  next.Frame();
  EXPECT_EQ(WindowPosition(next).x, 120);
  EXPECT_EQ(WindowPosition(next).y, 40);
  EXPECT_TRUE(next.scanner->pinned);
  EXPECT_NE(SDL_GetWindowFlags(next.engine->window) & SDL_WINDOW_ALWAYS_ON_TOP, 0u);
}

// The size the last run left, kept at a scale of 1: a window of 1200x1480
// at a scale of 2 is remembered as 600x740 and opens so again at 1.
TEST(WindowAtStart, OpensAtTheSizeTheLastRunLeftItAtItsScale) {
  WindowSettings saved;
  {
    UiHarness ui(UiHarness::Options{.scale = 2.0f});
    ui.Frame();
    SDL_SetWindowSize(ui.engine->window, 1200, 1480);
    ui.Frame();
    ASSERT_TRUE(SaveWindowSettings(ui.scanner->CurrentWindowSettings()));
    saved = LoadWindowSettings();
  }
  ASSERT_TRUE(saved.size);
  EXPECT_EQ(saved.size->x, 600);
  EXPECT_EQ(saved.size->y, 740);
  UiHarness next(UiHarness::Options{.placement = {saved.position, saved.onTop, saved.size}});
  next.Frame();
  EXPECT_EQ(next.engine->width, 600);
  EXPECT_EQ(next.engine->height, 740);
  SDL_Point size{};
  SDL_GetWindowSize(next.engine->window, &size.x, &size.y);
  EXPECT_EQ(size.x, 600);
  EXPECT_EQ(size.y, 740);
}

// A remembered size larger than the display is cut to its usable area, one
// smaller than the minimum grows to it.
TEST(WindowAtStart, ARememberedSizeFitsTheDisplayAndTheMinimum) {
  SDL_Rect usable{};
  {
    UiHarness probe;
    SDL_GetDisplayUsableBounds(SDL_GetPrimaryDisplay(), &usable);
  }
  ASSERT_GT(usable.h, 700);
  struct Case {
    SDL_Point remembered;
    SDL_Point opens;
  };
  const Case cases[] = {
      {{usable.w + 400, usable.h + 300}, {usable.w, usable.h}},
      {{200, 300}, {480, 700}},
      {{520, usable.h + 1}, {520, usable.h}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.remembered.x << "x" << c.remembered.y);
    UiHarness ui(UiHarness::Options{.placement = {std::nullopt, false, c.remembered}});
    ui.Frame();
    EXPECT_EQ(ui.engine->width, c.opens.x);
    EXPECT_EQ(ui.engine->height, c.opens.y);
  }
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
    UiHarness ui(UiHarness::Options{.placement = {far, false, std::nullopt}});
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
  UiHarness ui(UiHarness::Options{.placement = {low, false, std::nullopt}});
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
