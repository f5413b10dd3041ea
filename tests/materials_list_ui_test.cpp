// The list of learned materials, on the headless UI with real SDL events:
// sorting by a column's header, the filter field, the walk with the arrow
// keys, and names too long for their column.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "capture.h"
#include "ui_harness.h"

namespace lithona::test {
namespace {

using Names = std::vector<std::string>;

constexpr uint64_t Id(uint64_t n) {
  return (uint64_t{0x66000000} + n) << 32 | n;
}

class MaterialsList : public ::testing::Test {
 protected:
  MaterialsList() { ui.Frame(); }

  // Materials M00 to M<count - 1>, one sample each, 10 apart per rock.
  void SeedMany(int count) {
    std::vector<Database::Sample> samples;
    for (int i = 0; i < count; ++i)
      samples.push_back({Id(100 + i), 3000 + 10 * i, 1, (i < 10 ? "M0" : "M") + std::to_string(i)});
    ui.AddSamples(samples);
  }
  // The list's columns: colour, name, per rock, seen, spread, mark.
  enum Column { kName = 1, kPerRock, kSeen, kSpread };
  void ClickHeader(Column column) {
    const std::optional<ImRect> header = ui.TableHeaderRect("##materials", column);
    ASSERT_TRUE(header) << column;
    ui.Click(header->GetCenter());
    ui.Frame();
  }
  void Filter(const std::string& text) {
    ASSERT_TRUE(ui.ClickItem("##filter"));
    ui.TypeText(text);
    ui.Frame();
  }
  MaterialList& List() { return ui.scanner->idle.materials; }

  CaptureStderr trace;
  UiHarness ui;
};

// Names whose orders differ by every column: per rock, name (with letter
// case folded: "iron" between "Gold" and "Zinc"), seen, spread.
const std::vector<Database::Sample> kFour = {
    {Id(1), 6100, 2, "Zinc"},     {Id(2), 9183, 3, "Zinc"},  // 3055.5, spread 0.18 %
    {Id(3), 4000, 1, "Agricium"},                            // 4000, one sample: no spread
    {Id(4), 5000, 1, "iron"},     {Id(5), 5100, 1, "iron"},  // 5050, spread 0.99 %
    {Id(6), 6000, 1, "Gold"},     {Id(7), 6000, 1, "Gold"}, {Id(8), 12000, 2, "Gold"},  // 6000, spread 0
};
const Names kFourNames = {"Zinc", "Agricium", "iron", "Gold"};

TEST_F(MaterialsList, SortsByTheHeaderClickedPerRockAtFirst) {
  ui.AddSamples(kFour);
  EXPECT_EQ(ui.DrawnTopToBottom(kFourNames), (Names{"Zinc", "Agricium", "iron", "Gold"}));
  struct Case {
    Column header;
    Names order;
  };
  const Case cases[] = {
      {kName, {"Agricium", "Gold", "iron", "Zinc"}},
      {kName, {"Zinc", "iron", "Gold", "Agricium"}},    // again: the other way
      {kSeen, {"Gold", "Zinc", "iron", "Agricium"}},    // most first; a tie keeps the per-rock order
      {kSpread, {"iron", "Zinc", "Gold", "Agricium"}},  // widest first; no spread last
      {kPerRock, {"Zinc", "Agricium", "iron", "Gold"}},
      {kPerRock, {"Gold", "iron", "Agricium", "Zinc"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.header);
    ClickHeader(c.header);
    EXPECT_EQ(ui.DrawnTopToBottom(kFourNames), c.order);
  }
  // The order holds when the store changes: a new sample joins its place.
  ui.AddSamples({{Id(9), 5500, 1, "Tin"}});
  EXPECT_EQ(ui.DrawnTopToBottom({"Zinc", "Agricium", "iron", "Gold", "Tin"}),
            (Names{"Gold", "Tin", "iron", "Agricium", "Zinc"}));
}

TEST_F(MaterialsList, TheFilterShowsOnlyOnceTheRowsDoNotFit) {
  ui.AddSamples(kFour);
  EXPECT_FALSE(ui.ItemRect("##filter"));
  SeedMany(40);
  EXPECT_TRUE(ui.ItemRect("##filter"));
  // It stays while it holds text, even when what it leaves fits.
  Filter("Zin");
  EXPECT_EQ(ui.DrawnTopToBottom(kFourNames), Names{"Zinc"});
  EXPECT_TRUE(ui.ItemRect("##filter"));
}

TEST_F(MaterialsList, TheFilterMatchesAnywhereInTheNameWithLetterCaseFolded) {
  SeedMany(40);
  ui.AddSamples({{Id(1), 2000, 1, "Laranite"},
                 {Id(2), 2010, 1, "TARANITE"},
                 {Id(3), 2020, 1, "Aluminium"},
                 {Id(4), 2030, 1, "\xc3\x89tain"},             // Étain
                 {Id(5), 2040, 1, "m\xc3\xa9tal \xc3\xa9"}});  // métal é
  const Names names = {"Laranite", "TARANITE", "Aluminium", "\xc3\x89tain", "m\xc3\xa9tal \xc3\xa9", "M01"};
  Filter("ANIT");
  EXPECT_EQ(ui.DrawnTopToBottom(names), (Names{"Laranite", "TARANITE"}));
  ASSERT_TRUE(ui.ClickItem("##filter"));
  ui.PressKey(SDLK_ESCAPE);  // empties the field
  ui.Frame();
  EXPECT_EQ(List().filter, "");
  Filter("\xc3\xa9t");  // ét: SDL folds beyond ASCII
  EXPECT_EQ(ui.DrawnTopToBottom(names), (Names{"\xc3\x89tain", "m\xc3\xa9tal \xc3\xa9"}));
  ui.PressKey(SDLK_ESCAPE);
  Filter("nothing like it");
  EXPECT_TRUE(ui.DrawnTopToBottom(names).empty());
  EXPECT_TRUE(ui.Shows("No material matches")) << ui.Texts();
}

// Escape in the filter field empties it and gives the keyboard back at
// once: the digits typed next are the scan value's.
TEST_F(MaterialsList, EscapeInTheFilterGivesTheKeyboardBackToTheScanValue) {
  SeedMany(40);
  Filter("cop");
  ui.PressKey(SDLK_ESCAPE);
  EXPECT_EQ(List().filter, "");
  for (const SDL_Keycode digit : {SDLK_8, SDLK_4, SDLK_0, SDLK_0})
    ui.PressKey(digit);
  EXPECT_EQ(ui.scanner->scanValue, 8400);
  EXPECT_EQ(List().filter, "");
}

// Ctrl+A in the filter selects its text: what is typed next replaces it.
TEST_F(MaterialsList, CtrlASelectsTheFiltersText) {
  SeedMany(40);
  Filter("M1");
  ui.PressKey(SDLK_A, SDL_KMOD_CTRL);
  ui.KeyUp(SDLK_LCTRL);  // Ctrl let go: held, it keeps typed text out
  ui.Frame();
  ui.TypeText("M2");
  ui.Frame();
  EXPECT_EQ(List().filter, "M2");
}

// After a rename or a merge the filter follows the material it found, and
// after an undo that takes the name away it lets go: never an empty list
// for a name that no longer exists.
TEST_F(MaterialsList, TheFilterFollowsARenameOrAMerge) {
  SeedMany(40);
  const auto renameTo = [&](const std::string& name) {
    ASSERT_TRUE(ui.ClickItem("##name"));
    ui.TypeText(name);
    ui.PressKey(SDLK_RETURN);
    ui.Frame();
  };
  const auto back = [&] {
    ASSERT_TRUE(ui.ClickItem("Back"));
    ui.Frame();
  };
  Filter("M13");
  ui.PressKey(SDLK_RETURN);  // opens M13, the one row left
  ui.Frame();
  ASSERT_EQ(ui.scanner->materialView.material, "M13");
  renameTo("Tin");
  back();
  EXPECT_EQ(List().filter, "Tin");
  EXPECT_EQ(ui.DrawnTopToBottom({"M12", "Tin", "M14"}), Names{"Tin"});

  // Merged into M14: the filter holds the name merged into.
  ASSERT_TRUE(ui.ClickItem("Tin"));
  ui.Frame();
  ASSERT_EQ(ui.scanner->materialView.material, "Tin");
  renameTo("m14");
  ASSERT_TRUE(ui.ClickItem("Merge")) << ui.Texts();
  ui.Frame();
  back();
  EXPECT_EQ(List().filter, "M14");
  EXPECT_EQ(ui.DrawnTopToBottom({"M12", "Tin", "M14"}), Names{"M14"});

  // The merge undone: "M14" still finds M14. The rename undone too: "Tin"
  // would find nothing, so the filter lets go and every row shows.
  List().filter = "Tin";
  ui.PressKey(SDLK_Z, SDL_KMOD_CTRL);
  ui.Frame();
  EXPECT_EQ(ui.DrawnTopToBottom({"M12", "Tin", "M14"}), Names{"Tin"});
  ui.PressKey(SDLK_Z, SDL_KMOD_CTRL);
  ui.Frame();
  EXPECT_EQ(List().filter, "");
  EXPECT_FALSE(ui.Shows("No material matches"));
  EXPECT_TRUE(ui.ItemRect("M00"));
}

// Digits typed while the filter field is not being edited are the scan
// value's, the list shown or not; typed into the field they filter.
TEST_F(MaterialsList, DigitsStayTheScanValuesUnlessTheFilterIsBeingEdited) {
  SeedMany(40);
  ui.PressKey(SDLK_1);
  ui.PressKey(SDLK_2);
  EXPECT_EQ(ui.scanner->scanValue, 12);
  EXPECT_EQ(List().filter, "");
  ui.PressKey(SDLK_ESCAPE);
  Filter("12");
  ui.PressKey(SDLK_5);  // the key of a digit typed into the field
  EXPECT_EQ(List().filter, "12");
  EXPECT_EQ(ui.scanner->scanValue, 0);
  EXPECT_EQ(ui.DrawnTopToBottom({"M11", "M12", "M13"}), Names{"M12"});
}

TEST_F(MaterialsList, UpAndDownPickARowEnterOpensItEscapeDropsThePick) {
  ui.AddSamples(kFour);
  ui.PressKey(SDLK_DOWN);
  EXPECT_EQ(List().picked, "Zinc");
  ui.PressKey(SDLK_DOWN);
  ui.PressKey(SDLK_DOWN);
  ui.PressKey(SDLK_UP);
  EXPECT_EQ(List().picked, "Agricium");
  // The digits still type the scan value, and the pick stays.
  ui.PressKey(SDLK_4);
  EXPECT_EQ(ui.scanner->scanValue, 4);
  EXPECT_EQ(List().picked, "Agricium");
  ui.PressKey(SDLK_ESCAPE);
  EXPECT_FALSE(List().picked);
  EXPECT_EQ(ui.scanner->scanValue, 0);
  // From no pick, Up starts at the bottom; the ends hold.
  ui.PressKey(SDLK_UP);
  ui.PressKey(SDLK_DOWN);
  EXPECT_EQ(List().picked, "Gold");
  ui.PressKey(SDLK_RETURN);
  ui.Frame();
  ASSERT_TRUE(ui.scanner->materialView.IsOpen());
  EXPECT_EQ(ui.scanner->materialView.material, "Gold");
  EXPECT_EQ(ui.scanner->database.samples.size(), kFour.size()) << "Enter recorded nothing";
}

// Enter pressed with a result showing is the result's; when the same frame
// brings the list back (Backspace typed right after), it must not also open
// the material picked before.
TEST_F(MaterialsList, AKeyPressedAsTheListComesBackIsNotItsOwn) {
  ui.AddSamples(kFour);
  ui.PressKey(SDLK_DOWN);
  ASSERT_EQ(List().picked, "Zinc");
  for (SDL_Keycode digit : {SDLK_9, SDLK_1, SDLK_5, SDLK_0})
    ui.PressKey(digit);
  // Enter records the result shown (3x Zinc), which brings the list back in
  // the same pass; neither it nor the Backspace after it is the list's.
  ui.KeyDown(SDLK_RETURN);
  ui.KeyDown(SDLK_BACKSPACE);
  ui.Frames(2);
  EXPECT_EQ(ui.scanner->database.samples.size(), kFour.size() + 1);
  EXPECT_EQ(ui.scanner->scanValue, 0);
  EXPECT_FALSE(ui.scanner->materialView.IsOpen());
  EXPECT_EQ(List().picked, "Zinc");
}

TEST_F(MaterialsList, ThePickFollowsTheSortAndIsScrolledIntoView) {
  SeedMany(40);
  ui.PressKey(SDLK_UP);  // the last row, far below the visible ones
  EXPECT_EQ(List().picked, "M39");
  ui.Frame();
  EXPECT_TRUE(ui.ItemRect("M39"));
  EXPECT_FALSE(ui.ItemRect("M00"));
  ClickHeader(kPerRock);  // now the other way: M39 first
  ui.PressKey(SDLK_DOWN);
  EXPECT_EQ(List().picked, "M38");
}

TEST_F(MaterialsList, KeysWalkTheFilteredRowsWhileTheFilterIsBeingEdited) {
  SeedMany(40);
  Filter("3");  // M03, M13, M23, M30 to M39
  ui.PressKey(SDLK_DOWN);
  ui.PressKey(SDLK_DOWN);
  EXPECT_EQ(List().picked, "M13");
  ui.PressKey(SDLK_RETURN);
  ui.Frame();
  EXPECT_EQ(ui.scanner->materialView.material, "M13");
  // Back in the list the filter still holds "3", and the pick where it
  // was. Enter without a pick opens the first row the filter leaves.
  ui.PressKey(SDLK_ESCAPE);
  ui.Frame();
  EXPECT_EQ(List().picked, "M13");
  ASSERT_TRUE(ui.ClickItem("##filter"));
  ui.PressKey(SDLK_ESCAPE);  // empties it and lets it go
  Filter("7");
  EXPECT_EQ(ui.DrawnTopToBottom({"M07", "M13", "M17", "M27", "M37"}), (Names{"M07", "M17", "M27", "M37"}));
  ui.PressKey(SDLK_RETURN);
  ui.Frame();
  ASSERT_TRUE(ui.scanner->materialView.IsOpen());
  EXPECT_EQ(ui.scanner->materialView.material, "M07");
}

TEST_F(MaterialsList, ANameTooLongForItsColumnEndsInAnEllipsisAndShowsWholeOnHover) {
  const std::string name = "Extraordinarily Long Material Name From A Friend";
  ui.AddSamples({{Id(1), 7020, 1, name}, {Id(2), 3000, 1, "Gold"}});
  EXPECT_FALSE(ui.Shows(name)) << ui.Texts();
  EXPECT_TRUE(ui.Shows("| | Extraordin")) << ui.Texts();
  EXPECT_TRUE(ui.Shows("\u2026 | 7020 | 1 |")) << ui.Texts();
  EXPECT_TRUE(ui.Shows("| | Gold | 3000 | 1 |")) << "a short name stays whole";
  const ImRect gold = *ui.ItemRect("Gold");
  ui.MoveMouse(ImVec2(gold.GetCenter().x, gold.GetCenter().y + gold.GetHeight()));
  ui.Frame();
  EXPECT_TRUE(ui.Shows(name)) << ui.Texts();
  EXPECT_TRUE(ui.TooltipInsideWindow());
}

// The "!" sits at the window's right edge, and its explanation is wider than
// the window at one line.
TEST_F(MaterialsList, TheAmbiguityTooltipStaysInsideTheWindow) {
  ui.AddSamples({{Id(1), 5000, 1, "Tin"}, {Id(2), 5010, 1, "Zinc"}});
  const ImRect zinc = *ui.ItemRect("Zinc");
  ui.MoveMouse(ImVec2(static_cast<float>(ui.engine->width) - 16, zinc.GetCenter().y));
  ui.Frame();
  EXPECT_TRUE(ui.Shows("a scan value between the two is ambiguous")) << ui.Texts();
  EXPECT_TRUE(ui.TooltipInsideWindow());
}

}  // namespace
}  // namespace lithona::test
