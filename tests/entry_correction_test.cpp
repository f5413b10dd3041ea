// Entering a correction in the result panel: a click into a field selects
// its text, Tab keeps and cycles known names, Enter in the count records, and
// a name that differs from a known one only in case is held once.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "capture.h"
#include "ui_harness.h"

namespace lithona::test {
namespace {

class EntryCorrection : public ::testing::Test {
 protected:
  EntryCorrection() { ui.Frame(); }

  void Seed(const std::vector<std::string>& materials) {
    uint64_t id = 1;
    for (const std::string& material : materials)
      ui.scanner->database.AddSample({id++, 6100, 2, material});
  }
  void Show(int32_t scan, int32_t quantity, const std::string& material) {
    ui.scanner->scanValue = scan;
    ui.scanner->quantity = quantity;
    ui.scanner->material = material;
    ui.Frame();
  }
  size_t SampleCount() const { return ui.scanner->database.samples.size(); }

  CaptureStderr trace;
  CaptureSdlLog platformLog;
  UiHarness ui;
};

TEST_F(EntryCorrection, ClickingIntoAFieldSelectsItsTextSoTypingReplacesIt) {
  Show(9150, 3, "Unknown");
  ASSERT_TRUE(ui.ClickItem("##material"));
  ui.TypeText("Gold");
  EXPECT_EQ(ui.scanner->material, "Gold");

  ASSERT_TRUE(ui.ClickItem("##qty"));
  ui.TypeText("5");
  ui.Frame();
  EXPECT_EQ(ui.scanner->quantity, 5);
}

TEST_F(EntryCorrection, TabKeepsAKnownNameAndCyclesThroughNamesWithTheSamePrefix) {
  Seed({"Iron Ore", "Ironwood", "Iron", "Gold", "Granite", "IRON"});
  struct Case {
    const char* typed;
    std::vector<const char*> tabs;  // the field after each Tab
  };
  const Case cases[] = {
      {"Iron", {"Iron", "Iron Ore", "Ironwood", "IRON", "Iron"}},  // the name typed first
      {"iron", {"IRON", "Iron"}},                                  // a stored spelling
      {"g", {"Gold", "Granite", "Gold"}},
      {"", {"Gold", "Granite", "IRON"}},  // every name, in name order
      {"xy", {"xy", "xy"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("typed \"") + c.typed + "\"");
    Show(9150, 3, "");
    ASSERT_TRUE(ui.ClickItem("##material"));
    if (*c.typed) ui.TypeText(c.typed);
    std::string before = c.typed;
    for (const char* expected : c.tabs) {
      trace.Clear();
      ui.PressKey(SDLK_TAB);
      EXPECT_EQ(ui.scanner->material, expected);
      EXPECT_EQ(trace.Text(), "Current buffer is " + before + "\n");
      before = expected;
    }
    ui.PressKey(SDLK_ESCAPE);
  }
}

// Tab and the hold set letter case aside in every script, and at both ends
// of the alphabet.
TEST_F(EntryCorrection, LetterCaseIsSetAsideInEveryScript) {
  Seed({"Железо", "Měď", "Ωμέγα", "Azurite", "zYmite"});
  struct Case {
    const char* typed;
    const char* known;
  };
  const Case cases[] = {
      {"ж", "Железо"}, {"MĚ", "Měď"}, {"ω", "Ωμέγα"}, {"az", "Azurite"}, {"ZY", "zYmite"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    Show(9150, 3, "");
    ASSERT_TRUE(ui.ClickItem("##material"));
    ui.TypeText(c.typed);
    ui.PressKey(SDLK_TAB);
    EXPECT_EQ(ui.scanner->material, c.known);
    // The first Escape clears the field, the second leaves it.
    ui.PressKey(SDLK_ESCAPE);
    ui.PressKey(SDLK_ESCAPE);
  }
  for (const char* twin : {"ЖЕЛЕЗО", "MĚĎ", "ΩΜΈΓΑ", "AZURITE", "ZYMITE"}) {
    SCOPED_TRACE(twin);
    Show(9150, 3, twin);
    ASSERT_TRUE(ui.ClickItem("Add"));
    ui.Frame();
    EXPECT_EQ(SampleCount(), 5u) << "held once";
    EXPECT_NE(ui.Texts().find(std::string(" is known: press Add again to record ") + twin), std::string::npos)
        << ui.Texts();
  }
}

TEST_F(EntryCorrection, EnterInTheQuantityFieldRecordsTheEntry) {
  Seed({"Gold"});
  Show(9150, 2, "Gold");
  ASSERT_TRUE(ui.ClickItem("##qty"));
  ui.TypeText("3");
  ui.PressKey(SDLK_RETURN);
  ASSERT_EQ(SampleCount(), 2u);
  EXPECT_NE(trace.Text().find(" 9150 3 Gold\n"), std::string::npos) << trace.Text();
  EXPECT_NE(trace.Text().find("Material chosen: Gold\n"), std::string::npos) << trace.Text();
  EXPECT_EQ(ui.scanner->scanValue, 0);
}

TEST_F(EntryCorrection, ANameDifferingOnlyInCaseIsHeldOnceThenRecorded) {
  Seed({"Gold"});
  struct Case {
    bool byEnter;
    const char* typed;
  };
  for (const Case c : {Case{false, "gold"}, Case{true, "GOLD"}}) {
    SCOPED_TRACE(c.typed);
    const bool byEnter = c.byEnter;
    const size_t before = SampleCount();
    Show(9150, 3, c.typed);
    const auto record = [&] {
      if (byEnter) {
        ASSERT_TRUE(ui.ClickItem("##material"));
        ui.PressKey(SDLK_END);
        ui.PressKey(SDLK_RETURN);
      } else {
        ASSERT_TRUE(ui.ClickItem("Add"));
      }
      ui.Frame();
    };
    record();
    EXPECT_EQ(SampleCount(), before);
    const std::string warning =
        std::string("Gold is known: press Add again to record ") + c.typed + " as a new material";
    EXPECT_NE(ui.Texts().find(warning), std::string::npos) << ui.Texts();
    record();
    EXPECT_EQ(SampleCount(), before + 1);
    EXPECT_EQ(ui.scanner->database.profiles.count(c.typed), 1u);
  }
  // The exact name records at once.
  Show(9150, 3, "Gold");
  ASSERT_TRUE(ui.ClickItem("Add"));
  EXPECT_EQ(SampleCount(), 4u);
}

}  // namespace
}  // namespace lithona::test
