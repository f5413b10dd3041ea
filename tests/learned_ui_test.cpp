// The materials Lithona learned, on the headless UI with real SDL events: the
// list in the idle panel, one material's view, removal, rename and merge,
// undo and redo, and a sample file dropped onto the window.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "capture.h"
#include "samples.h"
#include "storage_location.h"
#include "ui_harness.h"

namespace lithona::test {
namespace {

namespace fs = std::filesystem;

using Sample = Database::Sample;

// The id of a sample recorded at `second` (upper half) with random half `n`.
constexpr uint64_t Id(uint64_t second, uint64_t n) {
  return (second << 32) | n;
}

class Learned : public ::testing::Test {
 protected:
  Learned() { ui.Frame(); }

  void Seed(const std::vector<Sample>& samples) {
    ui.AddSamples(samples);
    trace.Clear();
  }
  std::string StoredFile() const { return ui.storage.Read(kSampleFileName); }
  bool Stored(const std::string& record) const {
    const std::vector<std::string> lines = Lines(StoredFile());
    return std::find(lines.begin(), lines.end(), record) != lines.end();
  }
  bool Shows(const std::string& part) const { return ui.Texts().find(part) != std::string::npos; }
  void OpenMaterial(const std::string& name) {
    ASSERT_TRUE(ui.ClickItem(name)) << name << " has no row";
    ui.Frame();
    ASSERT_TRUE(ui.scanner->materialView.IsOpen());
    ASSERT_TRUE(ui.ItemRect("Back"));
  }
  static std::string RemoveButton(uint64_t id) {
    char label[32];
    std::snprintf(label, sizeof label, "X##%llx", static_cast<unsigned long long>(id));
    return label;
  }
  // Types `name` into the material view's name field and presses Enter.
  void EnterName(const std::string& name) {
    ASSERT_TRUE(ui.ClickItem("##name"));
    ui.TypeText(name);
    ui.PressKey(SDLK_RETURN);
    ui.Frame();
  }
  void PressCtrlZ(bool shift = false) {
    const SDL_Keymod mod = shift ? SDL_Keymod(SDL_KMOD_LCTRL | SDL_KMOD_LSHIFT) : SDL_KMOD_LCTRL;
    ui.PressKey(SDLK_Z, mod);
    ui.Frame();
  }

  CaptureStderr trace;
  CaptureSdlLog platformLog;
  UiHarness ui;
};

const Sample kGold1{Id(0x66000001, 1), 6100, 2, "Gold"};  // 3050
const Sample kGold2{Id(0x66000002, 2), 9183, 3, "Gold"};  // 3061
const Sample kGld{Id(0x66000003, 3), 3067, 1, "Gld"};     // the typo, 0.36 % above Gold's 3056
const Sample kIron{Id(0x66000004, 4), 4000, 1, "Iron"};
const Sample kTin{Id(0x66000005, 5), 5000, 1, "Tin"};
const Sample kZinc{Id(0x66000006, 6), 5020, 1, "Zinc"};  // 0.4 % above Tin: not ambiguous

TEST_F(Learned, ListShowsEveryMaterialByPerRockValueAndMarksNeighboursTooClose) {
  Seed({kZinc, kGold1, kIron, kGld, kTin, kGold2});
  EXPECT_EQ(ui.DrawnTopToBottom({"Gold", "Gld", "Iron", "Tin", "Zinc"}),
            (std::vector<std::string>{"Gold", "Gld", "Iron", "Tin", "Zinc"}));
  // Swatch, name, per-rock value as prediction rounds it, samples, spread
  // (none for one sample) and the mark.
  for (const char* row :
       {"| | Gold | 3056 | 2 | \u00b10.18% | ! |", "| | Gld | 3067 | 1 | | ! |", "| | Iron | 4000 | 1 | | |",
        "| | Tin | 5000 | 1 | | |", "| | Zinc | 5020 | 1 | | |"})
    EXPECT_TRUE(Shows(row)) << row << "\n" << ui.Texts();
  // The statistics stay at the bottom.
  EXPECT_TRUE(Shows("6 samples loaded")) << ui.Texts();
}

TEST_F(Learned, EmptyStoreSaysHowToRecordTheFirstSample) {
  EXPECT_TRUE(Shows("Nothing learned yet")) << ui.Texts();
  EXPECT_TRUE(Shows("0 samples loaded"));
}

TEST_F(Learned, ThousandMaterialsDrawOnlyTheVisibleRows) {
  for (int i = 0; i < 1000; ++i)
    ui.scanner->database.AddSample({Id(0x66000000, i + 1), 3000 + 10 * i, 1, "M" + std::to_string(i)});
  ui.Frames(2);
  int drawn = 0;
  for (int i = 0; i < 1000; ++i)
    drawn += ui.ItemRect("M" + std::to_string(i)).has_value();
  EXPECT_GT(drawn, 3);
  EXPECT_LT(drawn, 30);
  EXPECT_TRUE(ui.ItemRect("M0"));
  EXPECT_FALSE(ui.ItemRect("M999"));
}

TEST_F(Learned, DigitKeysStillEditTheScanValueWhileTheListIsShown) {
  Seed({kGold1, kIron});
  for (SDL_Keycode key : {SDLK_9, SDLK_1, SDLK_5, SDLK_0})
    ui.PressKey(key);
  EXPECT_EQ(ui.scanner->scanValue, 9150);
  EXPECT_EQ(ui.scanner->material, "Gold");
}

TEST_F(Learned, AMaterialOpensAndBackEscapeOrADigitReturnToTheScanner) {
  Seed({kGold1, kGold2, kIron});
  struct Case {
    const char* what;
    std::function<void()> leave;
    int32_t scanAfter;
  };
  const Case cases[] = {
      {"Back", [&] { ASSERT_TRUE(ui.ClickItem("Back")); }, 0},
      {"Escape", [&] { ui.PressKey(SDLK_ESCAPE); }, 0},
      {"a digit key", [&] { ui.PressKey(SDLK_7); }, 7},
      {"a keypad button", [&] { ASSERT_TRUE(ui.ClickItem("8")); }, 8},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ui.scanner->scanValue = 0;
    OpenMaterial("Gold");
    EXPECT_TRUE(Shows("2 samples, mean 3055.5 a rock")) << ui.Texts();
    EXPECT_TRUE(ui.ItemRect(RemoveButton(kGold1.id)));
    EXPECT_FALSE(Shows("samples loaded"));
    c.leave();
    ui.Frame();
    EXPECT_FALSE(ui.scanner->materialView.IsOpen());
    EXPECT_EQ(ui.scanner->scanValue, c.scanAfter);
    EXPECT_TRUE(Shows("samples loaded")) << ui.Texts();
  }
}

// Another window's save is merged in when this one gets the focus: the list
// and an open view follow the store that replaced theirs.
TEST_F(Learned, ViewsFollowAStoreThatChangedUnderThem) {
  Seed({kGold1, kGld, kIron});
  OpenMaterial("Gld");
  Database merged;
  {
    CaptureStderr quiet;
    merged.AddSample(kGold1);
    merged.AddSample(kTin);
  }
  ui.scanner->database = std::move(merged);
  ui.Frames(2);
  EXPECT_FALSE(ui.scanner->materialView.IsOpen()) << "Gld is gone";
  EXPECT_EQ(ui.DrawnTopToBottom({"Gold", "Gld", "Iron", "Tin"}), (std::vector<std::string>{"Gold", "Tin"}));
}

TEST_F(Learned, SampleRowsAreNewestFirstAndHoveringARowHighlightsItsDot) {
  Seed({kGold1, kGold2});
  OpenMaterial("Gold");
  const ImRect newer = *ui.ItemRect(RemoveButton(kGold2.id));
  const ImRect older = *ui.ItemRect(RemoveButton(kGold1.id));
  EXPECT_LT(newer.Min.y, older.Min.y);
  const std::vector<std::string> lines = Lines(ui.Texts());
  EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const std::string& line) {
    return line.find("| 9183 / 3 | 3061 | +0.18% | [ X ] |") != std::string::npos;
  })) << ui.Texts();

  ui.MoveMouse(ImVec2(ui.engine->width / 3.0f, older.GetCenter().y));
  ui.Frame();
  EXPECT_EQ(ui.scanner->materialView.hovered, kGold1.id);
  ui.MoveMouse(ImVec2(0, 0));
  ui.Frame();
  EXPECT_FALSE(ui.scanner->materialView.hovered);
}

TEST_F(Learned, RemovingASampleSavesTracesAndUndoAndRedoFollow) {
  Seed({kGold1, kGold2, kGld});
  OpenMaterial("Gld");
  ASSERT_TRUE(ui.ClickItem(RemoveButton(kGld.id)));
  ui.Frame();
  const std::string record = "66000003" + std::string("00000003 3067 1 Gld");
  EXPECT_EQ(trace.Text(), "Removed sample: " + record + "\n");
  EXPECT_EQ(ui.scanner->database.samples.count(kGld.id), 0u);
  EXPECT_EQ(ui.scanner->database.profiles.count("Gld"), 0u);
  EXPECT_FALSE(Stored(record));
  EXPECT_TRUE(Stored("6600000100000001 6100 2 Gold"));
  // Its last sample gone, the material's view closes.
  EXPECT_FALSE(ui.scanner->materialView.IsOpen());
  EXPECT_TRUE(Shows("Removed 1x Gld (3067)")) << ui.Texts();

  trace.Clear();
  PressCtrlZ();
  EXPECT_EQ(trace.Text(), "Added new sample: " + record + "\n");
  EXPECT_EQ(ui.scanner->database.samples.at(kGld.id), kGld);
  EXPECT_TRUE(Stored(record));
  EXPECT_TRUE(Shows("Undone: Removed 1x Gld (3067)")) << ui.Texts();

  trace.Clear();
  PressCtrlZ(true);
  EXPECT_EQ(trace.Text(), "Removed sample: " + record + "\n");
  EXPECT_FALSE(Stored(record));
  // Undo by its button too.
  ASSERT_TRUE(ui.ClickItem("Undo"));
  EXPECT_TRUE(Stored(record));
}

// Another window removed the sample this one recorded: undoing the record
// would take out nothing of this window's, and redoing it later would bring
// back what the other window removed. The step is refused and says so.
TEST_F(Learned, AnUndoOfSamplesAnotherWindowChangedIsRefusedAndSaysSo) {
  Seed({kIron});
  ASSERT_TRUE(ui.scanner->keeper.Save());
  ui.scanner->scanValue = 8000;
  ui.scanner->quantity = 2;
  ui.scanner->material = "Iron";
  ui.Frame();
  ASSERT_TRUE(ui.ClickItem("Add"));
  ui.Frame();
  ASSERT_EQ(ui.scanner->database.samples.size(), 2u);
  // The other window: the file again holds only the first sample.
  ui.storage.Write(kSampleFileName, Record(kIron) + "\n");
  PressCtrlZ();
  EXPECT_TRUE(Shows("Not undone: another window changed these samples")) << ui.Texts();
  EXPECT_FALSE(ui.scanner->keeper.History().CanUndo());
  EXPECT_EQ(StoredFile(), Record(kIron) + "\n");
}

TEST_F(Learned, RenamingToANewNameRenamesEverySample) {
  Seed({kGold1, kGold2, kIron});
  OpenMaterial("Gold");
  // A name no sample may have is refused, as when recording.
  EnterName("Unknown");
  EXPECT_TRUE(Shows("Name the material: \"Unknown\" is not one.")) << ui.Texts();
  EXPECT_EQ(ui.scanner->database.profiles.at("Gold").count, 2);
  EXPECT_EQ(trace.Text(), "");
  EnterName("Aurum");
  EXPECT_EQ(ui.scanner->database.profiles.count("Gold"), 0u);
  EXPECT_EQ(ui.scanner->database.profiles.at("Aurum").count, 2);
  EXPECT_EQ(Lines(trace.Text()).size(), 2u);
  EXPECT_NE(trace.Text().find("Updated sample: 6600000100000001 6100 2 Aurum\n"), std::string::npos)
      << trace.Text();
  EXPECT_TRUE(Stored("6600000200000002 9183 3 Aurum"));
  EXPECT_EQ(ui.scanner->materialView.material, "Aurum");

  PressCtrlZ();
  EXPECT_EQ(ui.scanner->database.profiles.at("Gold").count, 2);
  EXPECT_TRUE(Stored("6600000200000002 9183 3 Gold"));
}

TEST_F(Learned, RenamingOntoAKnownNameMergesAfterOneConfirmation) {
  Seed({kGold1, kGold2, kGld, kIron});
  OpenMaterial("Gld");
  EnterName("gold");  // differs from Gold only in case
  EXPECT_EQ(ui.scanner->database.profiles.count("Gld"), 1u) << "nothing moves before the confirmation";
  EXPECT_TRUE(Shows("Gold is known: merge the 1 sample of Gld into Gold (2 samples)?")) << ui.Texts();
  EXPECT_EQ(trace.Text(), "");

  ASSERT_TRUE(ui.ClickItem("Merge"));
  ui.Frame();
  EXPECT_EQ(ui.scanner->database.profiles.count("Gld"), 0u);
  EXPECT_EQ(ui.scanner->database.profiles.at("Gold").count, 3);
  EXPECT_EQ(trace.Text(), "Updated sample: 6600000300000003 3067 1 Gold\n");
  EXPECT_TRUE(Stored("6600000300000003 3067 1 Gold"));
  EXPECT_EQ(ui.scanner->materialView.material, "Gold");

  // Cancel leaves both as they are.
  ui.PressKey(SDLK_ESCAPE);
  OpenMaterial("Iron");
  EnterName("GOLD");
  ASSERT_TRUE(ui.ClickItem("Cancel"));
  ui.Frame();
  EXPECT_EQ(ui.scanner->database.profiles.at("Iron").count, 1);
  EXPECT_EQ(ui.scanner->database.profiles.at("Gold").count, 3);
}

// A rename refuses the names recording refuses, and merges into a known
// material whatever the letter case, in every script.
TEST_F(Learned, RenamingFollowsTheRulesOfRecording) {
  Seed({kGold1,
        kIron,
        {Id(0x66000007, 7), 5000, 1, "Měď"},
        {Id(0x66000008, 8), 6000, 1, "Железо"},
        {Id(0x66000009, 9), 7000, 1, "Χαλκός"}});
  OpenMaterial("Gold");
  // A line break cannot be typed or pasted into the field; one that came
  // from elsewhere is refused all the same.
  ui.scanner->materialView.nameEdit = "Go\nld";
  ASSERT_TRUE(ui.ClickItem("##name"));
  ui.PressKey(SDLK_RETURN);
  ui.Frame();
  EXPECT_TRUE(Shows("A material name cannot contain a line break.")) << ui.Texts();
  EnterName("UNKNOWN");
  EXPECT_TRUE(Shows("Name the material: \"Unknown\" is not one.")) << ui.Texts();
  EXPECT_EQ(ui.scanner->database.profiles.at("Gold").count, 1);
  EXPECT_EQ(trace.Text(), "");

  struct Case {
    const char* typed;
    const char* known;
  };
  for (const Case c : {Case{"MĚĎ", "Měď"}, Case{"железо", "Железо"}, Case{"ΧΑΛΚΌΣ", "Χαλκός"}}) {
    SCOPED_TRACE(c.typed);
    ui.PressKey(SDLK_ESCAPE);
    OpenMaterial("Iron");
    EnterName(c.typed);
    EXPECT_TRUE(Shows(std::string(c.known) + " is known: merge the 1 sample of Iron into " + c.known))
        << ui.Texts();
    ASSERT_TRUE(ui.ClickItem("Cancel"));
    ui.Frame();
  }
  EXPECT_EQ(ui.scanner->database.profiles.at("Iron").count, 1);
}

TEST_F(Learned, RecordedSampleIsOfferedForUndo) {
  Seed({kGold1});
  ui.scanner->scanValue = 9150;
  ui.scanner->PredictType();
  ui.Frame();
  ASSERT_TRUE(ui.ClickItem("Add"));
  ui.Frame();
  ASSERT_EQ(ui.scanner->database.samples.size(), 2u);
  EXPECT_TRUE(Shows("Recorded 3x Gold (9150)")) << ui.Texts();
  trace.Clear();
  ASSERT_TRUE(ui.ClickItem("Undo"));
  ui.Frame();
  EXPECT_EQ(ui.scanner->database.samples.size(), 1u);
  EXPECT_NE(trace.Text().find("Removed sample: "), std::string::npos);
  EXPECT_EQ(Lines(StoredFile()).size(), 1u);
}

TEST_F(Learned, DroppedSampleFileAddsNewIdsKeepsPresentOnesAndSkipsUnreadableLines) {
  Seed({kGold1});
  const fs::path friendFile = fs::current_path() / "friend.txt";  // the program's working directory
  const std::string text =
      "6600000100000001 6100 2 Gold\n"  // already here
      "77000001aa 12000 4 Iron\n"
      "not a record\n"
      "77000002bb 3100 1 Gold\n";
  std::ofstream(friendFile, std::ios::binary) << text;

  ui.DropFile(friendFile.string());

  EXPECT_TRUE(Shows("friend.txt: 2 samples added, 1 already here, 1 line unreadable")) << ui.Texts();
  EXPECT_EQ(ui.scanner->database.samples.size(), 3u);
  EXPECT_EQ(ui.scanner->database.samples.at(kGold1.id), kGold1);
  EXPECT_TRUE(Stored("77000001aa 12000 4 Iron"));
  EXPECT_TRUE(Stored("77000002bb 3100 1 Gold"));
  EXPECT_NE(trace.Text().find("Added new sample: 77000001aa 12000 4 Iron\n"), std::string::npos);
  std::ifstream in(friendFile, std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), text) << "the dropped file is only read";

  PressCtrlZ();
  EXPECT_EQ(ui.scanner->database.samples.size(), 1u);
  EXPECT_EQ(Lines(StoredFile()).size(), 1u);
}

// The spread is the largest deviation of one sample from the mean, not a
// standard deviation: three samples, one far out, tell the two apart (3000,
// 3000 and 3090 a rock: mean 3030, largest deviation 1.98 %, standard
// deviation 1.40 %).
TEST_F(Learned, SpreadIsTheLargestDeviationOfOneSample) {
  Seed({{Id(0x66000011, 1), 3000, 1, "Tin"},
        {Id(0x66000012, 2), 6000, 2, "Tin"},
        {Id(0x66000013, 3), 3090, 1, "Tin"}});
  EXPECT_TRUE(Shows("| | Tin | 3030 | 3 | \u00b11.98% | |")) << ui.Texts();
}

// Neighbours too close are marked wherever they sit in the list: here the
// last two, and no other.
TEST_F(Learned, TheLastTwoMaterialsCanBeMarkedAmbiguous) {
  Seed({kIron, kTin, {Id(0x66000014, 4), 5008, 1, "Zn"}});
  for (const char* row :
       {"| | Iron | 4000 | 1 | | |", "| | Tin | 5000 | 1 | | ! |", "| | Zn | 5008 | 1 | | ! |"})
    EXPECT_TRUE(Shows(row)) << row << "\n" << ui.Texts();
}

// The view's rows are kept between frames: opening another material with
// the store unchanged must show that one's samples, not the first one's.
TEST_F(Learned, TheViewShowsTheSamplesOfTheMaterialOpenedEvenWithTheStoreUnchanged) {
  Seed({kGold1, kGold2, kIron});
  OpenMaterial("Gold");
  EXPECT_TRUE(ui.ItemRect(RemoveButton(kGold1.id)));
  ASSERT_TRUE(ui.ClickItem("Back"));
  ui.Frame();
  OpenMaterial("Iron");
  EXPECT_TRUE(ui.ItemRect(RemoveButton(kIron.id)));
  EXPECT_FALSE(ui.ItemRect(RemoveButton(kGold1.id)));
  EXPECT_FALSE(ui.ItemRect(RemoveButton(kGold2.id)));
  EXPECT_TRUE(Shows("1 sample, mean 4000.0 a rock")) << ui.Texts();
}

}  // namespace
}  // namespace lithona::test
