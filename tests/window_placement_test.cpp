// The window's own move by its title bar and resize by its border, and
// whether a remembered position can still be used: the engine's rules,
// without a window.
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "title_bar_drag.h"
#include "window_edge_drag.h"
#include "window_placement.h"

namespace lithona::test {
namespace {

bool operator==(const SDL_Point& a, const SDL_Point& b) {
  return a.x == b.x && a.y == b.y;
}

// Pointer positions after a press at (100, 10) with the window at (300, 200)
// and the window positions asked for, in order; nothing where it stays.
struct Step {
  enum Kind { kMove, kRelease, kPress } kind;
  SDL_FPoint pointer;
  std::optional<SDL_Point> window;
};

TEST(TitleBarDrag, TheWindowFollowsOnlyOnceThePointerWentAFewPixelsWithTheButtonHeld) {
  struct Case {
    const char* what;
    std::vector<Step> steps;
  };
  const Case cases[] = {
      {"a tap: press and release where it was",
       {{Step::kRelease, {100, 10}, std::nullopt}, {Step::kMove, {300, 300}, std::nullopt}}},
      {"a press that jitters by less than the threshold, then a release",
       {{Step::kMove, {102, 11}, std::nullopt},
        {Step::kMove, {97, 12}, std::nullopt},
        {Step::kRelease, {97, 12}, std::nullopt},
        {Step::kMove, {150, 60}, std::nullopt}}},
      {"a drag: the point pressed stays under the pointer, even back at the start",
       {{Step::kMove, {103, 13}, SDL_Point{303, 203}},
        {Step::kMove, {160, 40}, SDL_Point{360, 230}},
        {Step::kMove, {101, 10}, SDL_Point{301, 200}},
        {Step::kRelease, {101, 10}, std::nullopt},
        {Step::kMove, {200, 200}, std::nullopt}}},
      {"a second press starts over from where the window is then",
       {{Step::kMove, {150, 10}, SDL_Point{350, 200}},
        {Step::kRelease, {150, 10}, std::nullopt},
        {Step::kPress, {150, 10}, std::nullopt},
        {Step::kMove, {151, 11}, std::nullopt},
        {Step::kMove, {140, 30}, SDL_Point{340, 220}},
        {Step::kRelease, {140, 30}, std::nullopt}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TitleBarDrag drag;
    drag.threshold = 4.0f;
    SDL_Point window{300, 200};
    drag.Press({100, 10}, window);
    for (const Step& step : c.steps) {
      std::optional<SDL_Point> moved;
      if (step.kind == Step::kRelease) {
        drag.Release();
      } else if (step.kind == Step::kPress) {
        drag.Press(step.pointer, window);
      } else {
        moved = drag.Follow(step.pointer);
        if (moved) window = *moved;
      }
      EXPECT_EQ(moved.has_value(), step.window.has_value()) << step.pointer.x << "," << step.pointer.y;
      if (moved && step.window) {
        EXPECT_TRUE(*moved == *step.window) << moved->x << "," << moved->y;
      }
    }
    EXPECT_FALSE(drag.Moving());
  }
}

TEST(TitleBarDrag, TheThresholdIsADistanceInAnyDirection) {
  for (const SDL_FPoint pointer :
       {SDL_FPoint{104, 10}, SDL_FPoint{96, 10}, SDL_FPoint{100, 14}, SDL_FPoint{103, 13}}) {
    TitleBarDrag drag;
    drag.threshold = 4.0f;
    drag.Press({100, 10}, {0, 0});
    EXPECT_TRUE(drag.Follow(pointer)) << pointer.x << "," << pointer.y;
  }
  TitleBarDrag drag;
  drag.threshold = 8.0f;  // a scale of 2
  drag.Press({100, 10}, {0, 0});
  EXPECT_FALSE(drag.Follow({105, 15}));
  EXPECT_TRUE(drag.Follow({106, 16}));
}

TEST(WindowEdge, APressWithinTheBorderResizesFromThatEdgeAndNearACornerFromTheCorner) {
  // A 480x700 window, a border of 4 and corners of 16.
  struct Case {
    SDL_Point point;
    SDL_HitTestResult area;
  };
  const Case cases[] = {
      {{240, 0}, SDL_HITTEST_RESIZE_TOP},
      {{240, 3}, SDL_HITTEST_RESIZE_TOP},
      {{240, 4}, SDL_HITTEST_NORMAL},
      {{240, 699}, SDL_HITTEST_RESIZE_BOTTOM},
      {{240, 696}, SDL_HITTEST_RESIZE_BOTTOM},
      {{240, 695}, SDL_HITTEST_NORMAL},
      {{0, 350}, SDL_HITTEST_RESIZE_LEFT},
      {{479, 350}, SDL_HITTEST_RESIZE_RIGHT},
      {{475, 350}, SDL_HITTEST_NORMAL},
      {{0, 0}, SDL_HITTEST_RESIZE_TOPLEFT},
      {{15, 2}, SDL_HITTEST_RESIZE_TOPLEFT},
      {{16, 2}, SDL_HITTEST_RESIZE_TOP},  // past the corner
      {{2, 15}, SDL_HITTEST_RESIZE_TOPLEFT},
      {{2, 16}, SDL_HITTEST_RESIZE_LEFT},
      {{470, 1}, SDL_HITTEST_RESIZE_TOPRIGHT},
      {{478, 10}, SDL_HITTEST_RESIZE_TOPRIGHT},
      {{1, 690}, SDL_HITTEST_RESIZE_BOTTOMLEFT},
      {{10, 698}, SDL_HITTEST_RESIZE_BOTTOMLEFT},
      {{479, 699}, SDL_HITTEST_RESIZE_BOTTOMRIGHT},
      {{465, 697}, SDL_HITTEST_RESIZE_BOTTOMRIGHT},
      {{-1, 350}, SDL_HITTEST_NORMAL},
      {{480, 350}, SDL_HITTEST_NORMAL},  // outside
      {{240, 700}, SDL_HITTEST_NORMAL},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.point.x << "," << c.point.y);
    EXPECT_EQ(ResizeArea(c.point, {480, 700}, 4.0f, 16.0f), c.area);
  }
  // At a scale of 2 the border is 8 wide.
  EXPECT_EQ(ResizeArea({953, 700}, {960, 1400}, 8.0f, 32.0f), SDL_HITTEST_RESIZE_RIGHT);
  EXPECT_EQ(ResizeArea({951, 700}, {960, 1400}, 8.0f, 32.0f), SDL_HITTEST_NORMAL);
}

TEST(WindowEdge, TheEdgesPressedFollowThePointerTheOthersStayAndTheMinimumHolds) {
  // The window at (300, 200), 480x700 and no smaller; the press at (x, y)
  // of the screen, the pointer then moved by (+50, +80).
  const SDL_Rect window{300, 200, 480, 700};
  const SDL_Point minimum{480, 700};
  struct Case {
    SDL_HitTestResult edge;
    SDL_FPoint moved;
    std::optional<SDL_Rect> to;
  };
  const Case cases[] = {
      {SDL_HITTEST_RESIZE_RIGHT, {50, 80}, SDL_Rect{300, 200, 530, 700}},
      {SDL_HITTEST_RESIZE_BOTTOM, {50, 80}, SDL_Rect{300, 200, 480, 780}},
      {SDL_HITTEST_RESIZE_BOTTOMRIGHT, {50, 80}, SDL_Rect{300, 200, 530, 780}},
      {SDL_HITTEST_RESIZE_LEFT, {-50, 80}, SDL_Rect{250, 200, 530, 700}},
      {SDL_HITTEST_RESIZE_TOP, {50, -80}, SDL_Rect{300, 120, 480, 780}},
      {SDL_HITTEST_RESIZE_TOPLEFT, {-50, -80}, SDL_Rect{250, 120, 530, 780}},
      {SDL_HITTEST_RESIZE_TOPRIGHT, {50, -80}, SDL_Rect{300, 120, 530, 780}},
      {SDL_HITTEST_RESIZE_BOTTOMLEFT, {-50, 80}, SDL_Rect{250, 200, 530, 780}},
      // Inward, below the minimum: the edge stops there, the far one stays.
      {SDL_HITTEST_RESIZE_RIGHT, {-50, 0}, std::nullopt},
      {SDL_HITTEST_RESIZE_LEFT, {50, 0}, std::nullopt},
      {SDL_HITTEST_RESIZE_TOPLEFT, {50, 80}, std::nullopt},
      {SDL_HITTEST_RESIZE_BOTTOMLEFT, {50, 80}, SDL_Rect{300, 200, 480, 780}},
      // A press that is no resize starts nothing.
      {SDL_HITTEST_DRAGGABLE, {50, 80}, std::nullopt},
      {SDL_HITTEST_NORMAL, {50, 80}, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.edge << " by " << c.moved.x << "," << c.moved.y);
    WindowEdgeDrag drag;
    drag.Press(c.edge, {600, 500}, window, minimum);
    const std::optional<SDL_Rect> to = drag.Follow({600 + c.moved.x, 500 + c.moved.y});
    ASSERT_EQ(to.has_value(), c.to.has_value());
    if (to) {
      EXPECT_TRUE(SDL_RectsEqual(&*to, &*c.to)) << to->x << "," << to->y << " " << to->w << "x" << to->h;
    }
  }
}

TEST(WindowEdge, AGrownWindowShrinksBackToTheMinimumAndNoFurtherAndTheReleaseEndsIt) {
  WindowEdgeDrag drag;
  drag.Press(SDL_HITTEST_RESIZE_LEFT, {300, 500}, {300, 200, 480, 700}, {480, 700});
  EXPECT_TRUE(drag.MovesCorner());
  EXPECT_FALSE(drag.Follow({300, 520})) << "along the edge: nothing changes";
  ASSERT_TRUE(drag.Follow({200, 500}));
  const std::optional<SDL_Rect> back = drag.Follow({400, 500});  // past where it was pressed
  ASSERT_TRUE(back);
  EXPECT_EQ(back->x, 300);
  EXPECT_EQ(back->w, 480);
  EXPECT_FALSE(drag.Follow({420, 500})) << "already at the minimum";
  drag.Release();
  EXPECT_EQ(drag.Edge(), SDL_HITTEST_NORMAL);
  EXPECT_FALSE(drag.Follow({100, 500}));
  drag.Press(SDL_HITTEST_RESIZE_BOTTOM, {300, 900}, {300, 200, 480, 700}, {480, 700});
  EXPECT_FALSE(drag.MovesCorner());
}

TEST(WindowPlacement, ASizeIsCutToTheUsableAreaButNeverBelowTheMinimum) {
  const SDL_Rect usable{0, 24, 1280, 1000};
  struct Case {
    SDL_Point size;
    SDL_Point fits;
  };
  const Case cases[] = {
      {{600, 900}, {600, 900}},
      {{2000, 900}, {1280, 900}},
      {{600, 1200}, {600, 1000}},
      {{300, 300}, {480, 700}},  // smaller than the minimum
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.size.x << "x" << c.size.y);
    const SDL_Point fits = SizeWithin(c.size, {480, 700}, usable);
    EXPECT_TRUE(fits == c.fits) << fits.x << "x" << fits.y;
  }
  // A display smaller than the minimum: the minimum still.
  const SDL_Point small = SizeWithin({900, 900}, {480, 700}, SDL_Rect{0, 0, 400, 600});
  EXPECT_TRUE((small == SDL_Point{480, 700}));
}

TEST(WindowPlacement, ARememberedPositionIsUsedOnlyWhereItsTopEdgeCanBeGrabbed) {
  const std::vector<SDL_Rect> one{{0, 0, 1920, 1080}};
  const std::vector<SDL_Rect> two{{0, 0, 1920, 1080}, {1920, 0, 1280, 1024}};
  struct Case {
    SDL_Point position;
    const std::vector<SDL_Rect>* displays;
    bool used;
  };
  const Case cases[] = {
      {{100, 50}, &one, true},     {{2200, 100}, &one, false},   // on a second display that is gone
      {{2200, 100}, &two, true},                                 // which is there
      {{1900, 1000}, &one, false},                               // 20 pixels of the edge on screen
      {{1856, 100}, &one, true},                                 // 64 of it
      {{-440, 100}, &one, false},                                // 40 on screen, to the left
      {{-400, 100}, &one, true},                                 // 80
      {{100, -10}, &one, false},                                 // the top edge above the screen
      {{100, 1064}, &one, true},                                 // 16 pixels of the edge at the bottom
      {{100, 1070}, &one, false},  {{1900, 1030}, &two, false},  // 20 pixels on the first, below the second
      {{100, 50}, nullptr, false},                               // no display known
  };
  const std::vector<SDL_Rect> none;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.position.x << "," << c.position.y);
    EXPECT_EQ(GraspableOnADisplay(c.position, 480, c.displays ? *c.displays : none), c.used);
  }
}

// A remembered position moved as little as needed for the whole window to
// lie on one display: at a display scale of 2 the window grows below a
// title bar that is in reach.
TEST(KeptOnDisplay, TheWholeWindowLiesOnTheDisplayThatShowsMostOfIt) {
  const std::vector<SDL_Rect> one{{0, 0, 1280, 1024}};
  const std::vector<SDL_Rect> two{{0, 0, 1920, 1080}, {1920, 0, 1280, 1024}};
  struct Case {
    const char* what;
    SDL_Point position;
    SDL_Point size;
    const std::vector<SDL_Rect>* displays;
    SDL_Point expected;
  };
  const std::vector<SDL_Rect> none;
  const Case cases[] = {
      {"already on it", {100, 50}, {480, 700}, &one, {100, 50}},
      {"160 below the bottom, at scale 2", {300, 162}, {701, 1022}, &one, {300, 2}},
      {"off the right and the bottom", {1000, 600}, {480, 700}, &one, {800, 324}},
      {"off the left and the top", {-100, -20}, {480, 700}, &one, {0, 0}},
      {"taller than the display: the top on it", {100, 50}, {480, 1100}, &one, {100, 0}},
      {"across two: onto the one with most of it", {1800, 100}, {480, 700}, &two, {1920, 100}},
      {"mostly on the first", {1600, 100}, {480, 700}, &two, {1440, 100}},
      {"below the second, shorter one", {2000, 500}, {480, 700}, &two, {2000, 324}},
      {"on no display: onto the first", {5000, 5000}, {480, 700}, &two, {1440, 380}},
      {"no display known: as it was", {5000, 5000}, {480, 700}, &none, {5000, 5000}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const SDL_Point kept = KeptOnDisplay(c.position, c.size, *c.displays);
    EXPECT_TRUE(kept == c.expected) << kept.x << "," << kept.y;
  }
}

}  // namespace
}  // namespace lithona::test
