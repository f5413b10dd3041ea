// Entering a correction in the result panel: a click into a field selects
// its text, Tab keeps and cycles known names, Enter in the count records, and
// a name that differs from a known one only in case is held once.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "capture.h"
#include "entry_panel.h"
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

// The count's - button stops at one rock, however it is pressed; a count
// typed in stays as typed.
TEST_F(EntryCorrection, TheCountsMinusButtonStopsAtOneRock) {
  Show(9150, 3, "Gold");
  for (const int32_t expected : {2, 1, 1, 1}) {
    ASSERT_TRUE(ui.ClickItem("-"));
    EXPECT_EQ(ui.scanner->quantity, expected);
  }
  // Ctrl steps by 100: from 50, not to -50.
  Show(9150, 50, "Gold");
  const std::optional<ImRect> minus = ui.ItemRect("-");
  ASSERT_TRUE(minus);
  ui.KeyDown(SDLK_LCTRL, false, SDL_KMOD_LCTRL);
  ui.Click(minus->GetCenter());
  ui.KeyUp(SDLK_LCTRL);
  ui.Frame();
  EXPECT_EQ(ui.scanner->quantity, 1);

  ASSERT_TRUE(ui.ClickItem("##qty"));
  ui.TypeText("0");
  ui.Frame();
  EXPECT_EQ(ui.scanner->quantity, 0);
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

  // The count as proposed, not changed: Enter records it all the same.
  Show(9150, 3, "Gold");
  ASSERT_TRUE(ui.ClickItem("##qty"));
  ui.PressKey(SDLK_RETURN);
  EXPECT_EQ(SampleCount(), 3u);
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

// An entry more than 2 % off its material's value per rock is held once,
// with a line that says how far; changing the entry clears the hold, and a
// new material or an entry within 2 % is recorded at once.
TEST_F(EntryCorrection, AFarOffEntryIsHeldOnceThenRecorded) {
  ui.scanner->database.AddSample({1, 4200, 1, "Copper"});
  const std::string hold = "6104 is 45.3 % off Copper (4200 a rock): press Add again to record it.";
  Show(6104, 1, "Copper");
  ASSERT_TRUE(ui.ClickItem("Add"));
  ui.Frame();
  EXPECT_EQ(SampleCount(), 1u);
  EXPECT_EQ(ui.scanner->entry.refusal, hold);
  EXPECT_NE(ui.Texts().find("6104 is 45.3 % off Copper"), std::string::npos) << ui.Texts();
  // However long the line, the rows stay inside the window, below the rock.
  const std::optional<ImRect> add = ui.ItemRect("Add");
  ASSERT_TRUE(add);
  EXPECT_LE(add->Max.y, static_cast<float>(ui.engine->height));

  // Changed and changed back, the entry is asked about afresh.
  ui.scanner->quantity = 2;
  ui.Frame();
  ui.scanner->quantity = 1;
  ui.Frame();
  EXPECT_EQ(ui.Texts().find(hold), std::string::npos) << ui.Texts();
  ASSERT_TRUE(ui.ClickItem("Add"));
  ui.Frame();
  EXPECT_EQ(SampleCount(), 1u);
  ASSERT_TRUE(ui.ClickItem("Add"));
  ui.Frame();
  EXPECT_EQ(SampleCount(), 2u);
  EXPECT_NE(trace.Text().find(" 6104 1 Copper\n"), std::string::npos) << trace.Text();

  struct Case {
    int32_t scan;
    int32_t quantity;
    const char* material;
  };
  const size_t before = SampleCount();
  // Within 2 % of Copper's mean, now 5152, at one rock or two; a new
  // material.
  for (const Case c : {Case{5200, 1, "Copper"}, Case{6104, 1, "Zinc"}, Case{10400, 2, "Copper"}}) {
    SCOPED_TRACE(testing::Message() << c.scan << " " << c.quantity << " " << c.material);
    Show(c.scan, c.quantity, c.material);
    ASSERT_TRUE(ui.ClickItem("Add"));
    ui.Frame();
    EXPECT_EQ(ui.scanner->entry.refusal, "");
  }
  EXPECT_EQ(SampleCount(), before + 3);
}

// A count beyond what the samples have seen is marked beside the count and
// held once, like a far-off entry; the trace lines stay as they were. Silver
// at 5600 a rock, seen at most 6 at a time: 84000 (8400 with an extra 0) is
// 15 rocks.
TEST_F(EntryCorrection, ACountBeyondTheSamplesIsMarkedAndHeldOnce) {
  ui.AddSamples({{1, 11200, 2, "Silver"}, {2, 33600, 6, "Silver"}});
  const std::string mark = "15 rocks: more than any sample so far, at most 6";
  for (const char digit : std::string("84000"))
    ui.PressKey(SDLK_0 + (digit - '0'));
  EXPECT_NE(trace.Text().find("Likely 15x Silver (error 0%)\n"), std::string::npos) << trace.Text();
  EXPECT_TRUE(ui.Shows(mark)) << ui.Texts();
  // Between the alternatives and the count, and the rows still inside.
  const std::optional<ImRect> quantity = ui.ItemRect("##qty");
  const std::optional<ImRect> add = ui.ItemRect("Add");
  ASSERT_TRUE(quantity && add);
  EXPECT_LE(add->Max.y, static_cast<float>(ui.engine->height));

  // Enter holds it once, with the mark as the reason, shown once.
  ui.PressKey(SDLK_RETURN);
  EXPECT_EQ(SampleCount(), 2u);
  EXPECT_EQ(ui.scanner->entry.refusal, mark + ". Press Add again to record it.");
  const std::string texts = ui.Texts();
  EXPECT_EQ(texts.find(mark), texts.rfind(mark)) << texts;
  ui.PressKey(SDLK_RETURN);
  EXPECT_EQ(SampleCount(), 3u);
  EXPECT_NE(trace.Text().find(" 84000 15 Silver\n"), std::string::npos) << trace.Text();

  // Within twice the most seen, no mark and no hold.
  Show(16800, 3, "Silver");
  EXPECT_FALSE(ui.Shows("more than any sample")) << ui.Texts();
  ASSERT_TRUE(ui.ClickItem("Add"));
  EXPECT_EQ(SampleCount(), 4u);
}

// An entry both far off and beyond the counts seen is held once for each.
TEST_F(EntryCorrection, EachWarningHoldsTheEntryOnce) {
  ui.AddSamples({{1, 33600, 6, "Silver"}});
  Show(84000, 14, "Silver");  // 7.1 % off 14 rocks, and 14 > 12
  const std::vector<std::string> holds = {
      "84000 is 7.1 % off Silver (5600 a rock): press Add again to record it.",
      "14 rocks: more than any sample so far, at most 6. Press Add again to record it."};
  for (const std::string& hold : holds) {
    ASSERT_TRUE(ui.ClickItem("Add"));
    ui.Frame();
    EXPECT_EQ(SampleCount(), 1u);
    EXPECT_EQ(ui.scanner->entry.refusal, hold);
  }
  ASSERT_TRUE(ui.ClickItem("Add"));
  EXPECT_EQ(SampleCount(), 2u);
}

// With no sample yet there is nothing to go by: no mark, no hold.
TEST_F(EntryCorrection, AnEmptyStoreHoldsNoCount) {
  Show(84000, 15, "Silver");
  EXPECT_FALSE(ui.Shows("rocks:")) << ui.Texts();
  ASSERT_TRUE(ui.ClickItem("Add"));
  EXPECT_EQ(SampleCount(), 1u);
}

// Recording keeps the largest counts the entry holds by taking the recorded
// sample in when that was the store's only change, without walking the
// store again; any other change on the way (another window's samples merged
// before or after, a rebuild, a store replaced) must still be seen. The
// marks must be those a panel that never saw the store finds.
TEST(EntryCounts, AfterARecordTheMarksAreThoseOfTheStoreAsItIs) {
  const CaptureStderr quiet;
  struct Case {
    const char* what;
    std::function<void(Database&)> before;  // between the hold and the record
    std::function<void(Database&)> after;   // between the record and the panel's news
  };
  const auto nothing = [](Database&) {};
  const Case cases[] = {
      {"the record alone", nothing, nothing},
      {"a merged sample before it",
       [](Database& db) {
         db.TakeNewSample({7, 224000, 40, "Silver"});
       },
       nothing},
      {"a merged sample after it", nothing,
       [](Database& db) {
         db.TakeNewSample({7, 224000, 40, "Silver"});
       }},
      {"a sample replaced after it, lowering the most", nothing,
       [](Database& db) {
         db.AddSample({2, 5600, 1, "Silver"});
       }},
      {"a rebuild after it", nothing, [](Database& db) { db.RecalculateProfiles(); }},
      {"another store after it", nothing,
       [](Database& db) {
         Database other;
         other.AddSample({9, 9150, 3, "Gold"});
         db = other;
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Database database;
    database.AddSample({1, 11200, 2, "Silver"});
    database.AddSample({2, 33600, 6, "Silver"});
    EntryPanel panel;
    const Database::Sample recorded{5, 56000, 10, "Silver"};
    ASSERT_EQ(panel.HoldBack(recorded, database), "");
    c.before(database);
    const uint64_t revisionBefore = database.revision;
    database.AddSample(recorded);
    c.after(database);
    panel.Recorded(database, recorded, revisionBefore);
    for (const int32_t count : {3, 7, 13, 21, 61, 81}) {
      EntryPanel fresh;
      EXPECT_EQ(panel.CountMark(database, count, "Silver"), fresh.CountMark(database, count, "Silver"))
          << count;
      EXPECT_EQ(panel.CountMark(database, count, "Tin"), fresh.CountMark(database, count, "Tin")) << count;
    }
  }
}

}  // namespace
}  // namespace lithona::test
