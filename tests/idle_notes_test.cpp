// The notes the idle panel shows above its statistics, on the headless UI:
// lines of the sample file set aside (unreadable, or no window could have
// recorded them), at start-up or from another window's file, in the warning
// colour, until the next recorded change or its cross closes it; and where
// results start while a smaller value is typed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "capture.h"
#include "storage_location.h"
#include "ui_harness.h"

namespace lithona::test {
namespace {

// The warning orange of the ambiguity mark, as rendered.
bool IsOrange(SDL_Color c) {
  return c.r > 200 && c.g > 120 && c.g < 190 && c.b < 60;
}

class IdleNotes : public ::testing::Test {
 protected:
  IdleNotes() { ui.Frame(); }

  bool Shows(const std::string& part) const { return ui.Texts().find(part) != std::string::npos; }
  // Starts the scanner afresh on the sample file `text`, as a new run does.
  void StartOn(const std::string& text) {
    ui.storage.Write(kSampleFileName, text);
    ui.scanner = std::make_unique<Lithona>(ui.engine->renderer);
    ui.Frame();
  }
  int OrangePixels() {
    const std::vector<SDL_Color> pixels = ui.Pixels({0, 0, ui.engine->width, ui.engine->height});
    return static_cast<int>(std::count_if(pixels.begin(), pixels.end(), IsOrange));
  }

  CaptureStderr trace;
  CaptureSdlLog platformLog;
  UiHarness ui;
};

TEST_F(IdleNotes, LinesSetAsideAtStartUpAreShownUntilTheNextRecordedChange) {
  struct Case {
    std::string file;
    std::string note;
  };
  const Case cases[] = {
      {"66000001 6100 2 Gold\nnot a record\n66000002 4200 1 Copper\nzz\n",
       "2 lines of data.txt could not be read; they are kept in data.txt.bak"},
      // Lines no window could have recorded: no rock, a negative value or
      // count, a material that is only blanks. Copper keeps its value.
      {"66000002 4200 1 Copper\n3b 12000 0 Copper\n3c -4200 1 Copper\n3d 8400 -2 Copper\n3e 4200 1  \n",
       "4 lines of data.txt could not be read; they are kept in data.txt.bak.2"},
      {"66000001 6100 2 Gold\n12 x Gold\n",
       "1 line of data.txt could not be read; it is kept in data.txt.bak.3"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.note);
    StartOn(c.file);
    EXPECT_TRUE(Shows(c.note)) << ui.Texts();
    EXPECT_TRUE(ui.storage.Exists(c.note.substr(c.note.rfind(' ') + 1)));
    EXPECT_GT(OrangePixels(), 100);
    for (const auto& [name, profile] : ui.scanner->database.profiles)
      EXPECT_TRUE(std::isfinite(profile.Mean())) << name;
    if (ui.scanner->database.profiles.count("Copper")) {
      EXPECT_DOUBLE_EQ(ui.scanner->database.profiles.at("Copper").Mean(), 4200.0);
    }
    // Still there after a while: only a change of the store ends it.
    ui.Frames(3);
    EXPECT_TRUE(Shows(c.note)) << ui.Texts();

    ui.scanner->scanValue = 9150;
    ui.scanner->PredictType();
    ui.Frame();
    ASSERT_TRUE(ui.ClickItem("Add"));
    ui.Frame();
    EXPECT_FALSE(Shows("could not be read")) << ui.Texts();
    EXPECT_EQ(OrangePixels(), 0);
  }
}

// Lines set aside when another window's file is taken in say so too.
TEST_F(IdleNotes, LinesSetAsideFromAnotherWindowsFileAreShown) {
  ui.storage.Write(kSampleFileName, "66000002 4200 1 Copper\n");
  ui.scanner = std::make_unique<Lithona>(ui.engine->renderer);
  ui.Frame();
  EXPECT_FALSE(Shows("could not be read")) << ui.Texts();
  ui.storage.Write(kSampleFileName, "66000002 4200 1 Copper\n66000003 8400 2 Copper\n3b 12000 0 Copper\n");
  ui.GainFocus();
  EXPECT_EQ(ui.scanner->database.samples.size(), 2u);
  EXPECT_TRUE(Shows("1 line of data.txt could not be read; it is kept in data.txt.bak")) << ui.Texts();
}

// The note closes with its cross; one that says something new shows again.
TEST_F(IdleNotes, ANoteOnLinesSetAsideClosesWithItsCross) {
  StartOn("66000001 6100 2 Gold\nnot a record\n");
  ASSERT_TRUE(Shows("1 line of data.txt could not be read")) << ui.Texts();
  ASSERT_TRUE(ui.ClickItem("##close set-aside note"));
  ui.Frames(2);
  EXPECT_FALSE(Shows("could not be read")) << ui.Texts();
  EXPECT_EQ(OrangePixels(), 0);
  EXPECT_EQ(ui.scanner->database.samples.size(), 1u);

  ui.storage.Write(kSampleFileName, "66000001 6100 2 Gold\nzz\nyy\n");
  ui.GainFocus();
  EXPECT_TRUE(Shows("2 lines of data.txt could not be read")) << ui.Texts();
}

TEST_F(IdleNotes, AValueBelow3001SaysWhereResultsStart) {
  const std::string hint = "Results start at 3001.";
  EXPECT_FALSE(Shows(hint));
  ui.PressKey(SDLK_3);
  EXPECT_TRUE(Shows(hint)) << ui.Texts();
  for (SDL_Keycode key : {SDLK_0, SDLK_0, SDLK_0})
    ui.PressKey(key);
  ASSERT_EQ(ui.scanner->scanValue, 3000);
  EXPECT_TRUE(Shows(hint)) << ui.Texts();
  EXPECT_TRUE(Shows("0 samples loaded")) << ui.Texts();
  ui.PressKey(SDLK_ESCAPE);
  EXPECT_FALSE(Shows(hint)) << ui.Texts();

  ui.scanner->scanValue = -5;  // typed into the field
  ui.Frame();
  EXPECT_TRUE(Shows(hint)) << ui.Texts();
  ui.scanner->scanValue = 3001;
  ui.Frame();
  EXPECT_FALSE(Shows(hint)) << ui.Texts();
  EXPECT_TRUE(ui.ItemRect("Add"));
}

}  // namespace
}  // namespace lithona::test
