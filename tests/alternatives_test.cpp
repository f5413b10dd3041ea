// Every material that fits a reading, on the headless UI with real SDL
// events: the proposal names the best, the others are listed under the error
// row, best first and at most three, and a click on one puts it into the
// fields as if typed.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "capture.h"
#include "drawn_images.h"
#include "ui_harness.h"

namespace lithona::test {
namespace {

class Alternatives : public ::testing::Test {
 protected:
  Alternatives() { ui.Frame(); }

  void Seed(const std::vector<Database::Sample>& samples) { ui.AddSamples(samples); }
  void Type(const std::string& digits) {
    for (const char digit : digits)
      ui.PressKey(SDLK_0 + (digit - '0'));
  }
  CaptureStderr trace;
  CaptureSdlLog platformLog;
  UiHarness ui;
};

// Copper at 4200 a rock and Silver at 5600: 16800 is 4 of one and 3 of the
// other, exactly.
TEST_F(Alternatives, AnAmbiguousReadingShowsBothAndAClickTakesTheOther) {
  Seed({{1, 8400, 2, "Copper"}, {2, 11200, 2, "Silver"}});
  Type("16800");
  const std::string winner = ui.scanner->material;
  ASSERT_TRUE(winner == "Copper" || winner == "Silver") << winner;
  EXPECT_EQ(ui.scanner->quantity, winner == "Copper" ? 4 : 3);
  const std::string copper = "or 4x Copper, 0.00 %";
  const std::string silver = "or 3x Silver, 0.00 %";
  const std::string other = winner == "Copper" ? silver : copper;
  EXPECT_EQ(ui.DrawnTopToBottom({copper, silver}), std::vector<std::string>{other});
  // The proposal and its trace line stay the best one's.
  EXPECT_NE(
      trace.Text().find("Likely " + std::to_string(ui.scanner->quantity) + "x " + winner + " (error 0%)"),
      std::string::npos)
      << trace.Text();

  ASSERT_TRUE(ui.ClickItem(other));
  const std::string taken = winner == "Copper" ? "Silver" : "Copper";
  EXPECT_EQ(ui.scanner->material, taken);
  EXPECT_EQ(ui.scanner->quantity, taken == "Copper" ? 4 : 3);
  EXPECT_EQ(ui.scanner->scanValue, 16800);
  // Now the best one is the other.
  ui.Frame();
  EXPECT_EQ(ui.DrawnTopToBottom({copper, silver}),
            std::vector<std::string>{winner == "Copper" ? copper : silver});

  ASSERT_TRUE(ui.ClickItem("Add"));
  ui.Frame();
  EXPECT_NE(trace.Text().find(" 16800 " + std::to_string(taken == "Copper" ? 4 : 3) + " " + taken + "\n"),
            std::string::npos)
      << trace.Text();
}

// Five materials fit 16800; the best is proposed and the next three are
// listed, best first.
TEST_F(Alternatives, AtMostThreeBestFirst) {
  Seed({{1, 4200, 1, "Copper"},  // 4 rocks, exact
        {2, 5601, 1, "Silver"},  // 3 rocks: 16803
        {3, 8402, 1, "Iron"},    // 2 rocks: 16804
        {4, 16806, 1, "Tin"},    // 1 rock
        {5, 3362, 1, "Lead"}});  // 5 rocks: 16810
  // A reading with no alternative and no closest miss first: where the rows
  // sit without them.
  Type("15300");
  const std::optional<ImRect> addAlone = ui.ItemRect("Add");
  ASSERT_TRUE(addAlone);
  ui.PressKey(SDLK_ESCAPE);
  Type("16800");
  EXPECT_EQ(ui.scanner->material, "Copper");
  const std::vector<std::string> labels = {"or 3x Silver, 0.02 %", "or 2x Iron, 0.02 %", "or 1x Tin, 0.04 %",
                                           "or 5x Lead, 0.06 %"};
  EXPECT_EQ(ui.DrawnTopToBottom(labels), std::vector<std::string>(labels.begin(), labels.begin() + 3))
      << ui.Texts();

  // The rows below keep their place at the bottom, and the rock, smaller,
  // stays above them.
  const std::optional<ImRect> first = ui.ItemRect(labels.front());
  const std::optional<ImRect> quantity = ui.ItemRect("##qty");
  const std::optional<ImRect> add = ui.ItemRect("Add");
  ASSERT_TRUE(first && quantity && add);
  EXPECT_EQ(add->Max.y, addAlone->Max.y);
  EXPECT_LT(ui.ItemRect(labels[2])->Max.y, quantity->Min.y);
  const std::vector<DrawnImage> rock = DrawnRockImages(*ui.scanner);
  ASSERT_EQ(rock.size(), 1u);
  EXPECT_LE(rock.front().rect.Max.y, first->Min.y - ImGui::GetTextLineHeight());
  EXPECT_GT(rock.front().rect.GetHeight(), 150.0f);

  // No alternative, no row: the rock has its whole size.
  ui.PressKey(SDLK_ESCAPE);
  Type("15300");
  EXPECT_TRUE(ui.DrawnTopToBottom(labels).empty());
  EXPECT_FLOAT_EQ(DrawnRockImages(*ui.scanner).front().rect.GetHeight(), 256.0f);
}

// "Unknown" names the closest miss within 1 %, and a click takes it; the
// trace line stays the one of "Unknown". Gold at 3055 a rock: 6124 is 0.23 %
// above 2 rocks.
TEST_F(Alternatives, UnknownNamesTheClosestMissAndAClickTakesIt) {
  Seed({{1, 6110, 2, "Gold"}, {2, 4200, 1, "Copper"}});
  Type("6124");
  EXPECT_EQ(ui.scanner->material, "Unknown");
  EXPECT_NE(trace.Text().find("Likely 2x Unknown (error 0.2%)\n"), std::string::npos) << trace.Text();
  const std::string closest = "closest: 2x Gold, 0.23 % off";
  ASSERT_TRUE(ui.ClickItem(closest)) << ui.Texts();
  EXPECT_EQ(ui.scanner->material, "Gold");
  EXPECT_EQ(ui.scanner->quantity, 2);
  ui.Frame();
  EXPECT_FALSE(ui.Shows("closest:")) << "only while the entry reads Unknown";
  // The rows keep their place at the bottom with the line too.
  EXPECT_LE(ui.ItemRect("Add")->Max.y, static_cast<float>(ui.engine->height));

  // Further than 1 % from every multiple, or a material typed: nothing.
  struct Case {
    const char* digits;
    const char* material;
  };
  for (const Case c : {Case{"6200", nullptr}, Case{"6124", "Tin"}}) {
    SCOPED_TRACE(c.digits);
    ui.PressKey(SDLK_ESCAPE);
    Type(c.digits);
    if (c.material) {
      ui.scanner->material = c.material;
      ui.Frame();
    }
    EXPECT_FALSE(ui.Shows("closest:")) << ui.Texts();
  }
}

}  // namespace
}  // namespace lithona::test
