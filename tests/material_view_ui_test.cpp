// One material's view, on the headless UI with real SDL events: dates that
// read one way only, the plot's range labelled, the undo line, its export,
// and messages and tooltips kept inside the window.
#include <gtest/gtest.h>

#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <imgui_internal.h>

#include "capture.h"
#include "ui_harness.h"

namespace lithona::test {
namespace {

namespace fs = std::filesystem;

constexpr uint64_t IdAt(uint64_t second, uint64_t n) {
  return second << 32 | n;
}

class View : public ::testing::Test {
 protected:
  View() { ui.Frame(); }

  void Open(const std::string& name) {
    ASSERT_TRUE(ui.ClickItem(name)) << name << " has no row\n" << ui.Texts();
    ui.Frame();
    ASSERT_TRUE(ui.scanner->materialView.IsOpen());
  }
  bool ShowsLine(const std::string& line) const {
    for (const std::string& shown : Lines(ui.Texts()))
      if (shown == line) return true;
    return false;
  }
  ImGuiWindow* MainWindow() const { return ImGui::FindWindowByName("Lithona"); }

  CaptureStderr trace;
  UiHarness ui;
};

// A local time, as mktime reads it.
time_t LocalTime(int year, int month, int day, int hour, int minute) {
  std::tm local{};
  local.tm_year = year - 1900;
  local.tm_mon = month - 1;
  local.tm_mday = day;
  local.tm_hour = hour;
  local.tm_min = minute;
  local.tm_isdst = -1;
  return std::mktime(&local);
}

// Today is the whole date: the same day of the month in another month or
// year is not today.
TEST_F(View, TodaysSamplesShowTheirTimeOlderOnesTheirIsoDate) {
  const time_t now = LocalTime(2026, 3, 23, 15, 40);
  ui.scanner->materialView.clock = [now](SDL_Time* ticks) {
    *ticks = static_cast<SDL_Time>(now) * SDL_NS_PER_SECOND;
    return true;
  };
  struct Case {
    time_t recorded;
    int scan;
    const char* shown;
  };
  const Case cases[] = {
      {LocalTime(2026, 3, 23, 0, 5), 3050, "00:05"},
      {LocalTime(2026, 3, 23, 15, 38), 3051, "15:38"},
      {LocalTime(2026, 3, 22, 23, 59), 3052, "2026-03-22"},
      {LocalTime(2026, 2, 23, 15, 40), 3053, "2026-02-23"},
      {LocalTime(2025, 3, 23, 15, 40), 3054, "2025-03-23"},
      {LocalTime(2024, 3, 23, 12, 0), 3055, "2024-03-23"},
  };
  std::vector<Database::Sample> samples;
  uint64_t n = 0;
  for (const Case& c : cases)
    samples.push_back({IdAt(static_cast<uint64_t>(c.recorded), ++n), c.scan, 1, "Gold"});
  ui.AddSamples(samples);
  Open("Gold");
  for (const Case& c : cases)
    EXPECT_TRUE(ui.Shows("| " + std::string(c.shown) + " | " + std::to_string(c.scan) + " / 1 |"))
        << c.shown << "\n"
        << ui.Texts();
}

TEST_F(View, ThePlotsEndsAreLabelledWithTheirValues) {
  // Per rock 3050, 3061 and an outlier at 3200: the plot runs from the
  // smallest to the largest.
  ui.AddSamples({{IdAt(0x66000001, 1), 6100, 2, "Gold"},
                 {IdAt(0x66000002, 2), 9183, 3, "Gold"},
                 {IdAt(0x66000003, 3), 3200, 1, "Gold"}});
  Open("Gold");
  EXPECT_TRUE(ShowsLine("3050 3200")) << ui.Texts();
  // Close together, the plot still spans the band that predictions accept
  // around the mean (3056 rounded): 0.4 % on either side.
  ui.PressKey(SDLK_ESCAPE);
  ui.AddSamples({{IdAt(0x66000004, 4), 4000, 1, "Iron"}, {IdAt(0x66000005, 5), 4002, 1, "Iron"}});
  Open("Iron");
  EXPECT_TRUE(ShowsLine("3985 4017")) << ui.Texts();
}

// Ctrl+Z undoes the newest change whichever material it touched: the view
// shows which, and offers Undo and Redo as the list does.
TEST_F(View, TheUndoLineShowsWhileAMaterialIsOpen) {
  ui.AddSamples({{IdAt(0x66000001, 1), 6100, 2, "Gold"}, {IdAt(0x66000002, 2), 4000, 1, "Iron"}});
  ui.scanner->keeper.Remove(IdAt(0x66000002, 2));
  ui.Frame();
  Open("Gold");
  EXPECT_TRUE(ui.Shows("Removed 1x Iron (4000)")) << ui.Texts();
  ASSERT_TRUE(ui.ClickItem("Undo"));
  ui.Frame();
  EXPECT_EQ(ui.scanner->database.samples.count(IdAt(0x66000002, 2)), 1u);
  EXPECT_TRUE(ui.scanner->materialView.IsOpen());
  EXPECT_TRUE(ui.Shows("Undone: Removed 1x Iron (4000)")) << ui.Texts();
  ASSERT_TRUE(ui.ClickItem("Redo"));
  ui.Frame();
  EXPECT_EQ(ui.scanner->database.samples.count(IdAt(0x66000002, 2)), 0u);
}

// A long change's name is cut to leave its buttons inside the window.
TEST_F(View, ALongUndoLineKeepsItsButtonsInsideTheWindow) {
  const std::string from = "A Material Whose Name Runs On And On";
  ui.AddSamples({{IdAt(0x66000001, 1), 6100, 2, from}, {IdAt(0x66000002, 2), 4000, 1, "Iron"}});
  ui.scanner->keeper.Rename(from, "Another Long Name For The Same Ore");
  ui.Frame();
  Open("Iron");
  const ImRect undo = *ui.ItemRect("Undo");
  EXPECT_LE(undo.Max.x, static_cast<float>(ui.engine->width));
  EXPECT_FALSE(ui.Shows("Renamed " + from)) << ui.Texts();
  EXPECT_TRUE(ui.Shows("Renamed A Material")) << ui.Texts();
}

// A sample from a line written by hand has no time: its "When" is a dash,
// not the first day of 1970, and it sits below every recorded one.
TEST_F(View, ASampleWithNoRecordedTimeShowsNoDateAndComesLast) {
  const Database::Sample handWritten{0x5, 6100, 2, "Gold"};
  const Database::Sample recorded{IdAt(0x66000001, 1), 9150, 3, "Gold"};
  ui.AddSamples({handWritten, recorded});
  Open("Gold");
  EXPECT_FALSE(ui.Shows("1970")) << ui.Texts();
  EXPECT_TRUE(ui.Shows("| - | 6100 / 2 |")) << ui.Texts();
  const auto removeButton = [](const Database::Sample& sample) {
    char label[32];
    std::snprintf(label, sizeof label, "X##%llx", static_cast<unsigned long long>(sample.id));
    return std::string(label);
  };
  EXPECT_EQ(ui.DrawnTopToBottom({removeButton(handWritten), removeButton(recorded)}),
            (std::vector<std::string>{removeButton(recorded), removeButton(handWritten)}));
  ui.MoveMouse(ui.ItemRect(removeButton(handWritten))->GetCenter());
  ui.Frame();
  EXPECT_TRUE(ui.Shows("Recorded with no time: a line written by hand")) << ui.Texts();
}

TEST_F(View, AMergeQuestionWrapsInsideTheWindowWithoutAScrollBar) {
  ui.AddSamples({{IdAt(0x66000001, 1), 6100, 2, "Gold"},
                 {IdAt(0x66000002, 2), 9183, 3, "Gold"},
                 {IdAt(0x66000003, 3), 3067, 1, "Gld"}});
  ui.scanner->keeper.Remove(IdAt(0x66000002, 2));  // an undo line too
  ui.Frame();
  Open("Gld");
  ASSERT_TRUE(ui.ClickItem("##name"));
  ui.TypeText("gold");
  ui.PressKey(SDLK_RETURN);
  ui.Frames(3);
  ASSERT_TRUE(ui.Shows("Gold is known: merge the 1 sample of Gld into Gold")) << ui.Texts();
  EXPECT_FALSE(MainWindow()->ScrollbarY);
  EXPECT_EQ(MainWindow()->ScrollMax.y, 0.0f);
  EXPECT_LE(ui.ItemRect("Cancel")->Max.y, static_cast<float>(ui.engine->height));
}

TEST_F(View, TheRemoveButtonsTooltipStaysInsideTheWindow) {
  const Database::Sample gold{IdAt(0x66000001, 1), 6100, 2, "Gold"};
  ui.AddSamples({gold});
  Open("Gold");
  char label[32];
  std::snprintf(label, sizeof label, "X##%llx", static_cast<unsigned long long>(gold.id));
  ui.MoveMouse(ui.ItemRect(label)->GetCenter());
  ui.Frame();
  ASSERT_TRUE(ui.Shows("Remove this sample")) << ui.Texts();
  EXPECT_TRUE(ui.TooltipInsideWindow());
}

// Dialogs answered by a stand-in, as in transfers_ui_test.cpp.
std::string exportTo;
void AnswerWithExportFile(FileDialogKind, SDL_Window*, const char*, SDL_DialogFileCallback callback,
                          void* userdata) {
  const char* files[] = {exportTo.c_str(), nullptr};
  callback(userdata, files, -1);
}

TEST_F(View, ExportWritesTheOpenMaterialsSamplesAlone) {
  const ShowFileDialogFunction previous = ShowFileDialog;
  ShowFileDialog = AnswerWithExportFile;
  exportTo = (ui.storage.Root() / "gold.txt").string();
  ui.AddSamples({{IdAt(0x66000002, 2), 9183, 3, "Gold"},
                 {IdAt(0x66000001, 1), 6100, 2, "Gold"},
                 {IdAt(0x66000003, 3), 4000, 1, "Iron"}});
  Open("Gold");
  ASSERT_TRUE(ui.ClickItem("Export..."));
  ui.Frames(2);
  ShowFileDialog = previous;
  std::ifstream in(exportTo);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}),
            "6600000100000001 6100 2 Gold\n6600000200000002 9183 3 Gold\n");
  EXPECT_TRUE(ui.Shows("2 samples exported to gold.txt")) << ui.Texts();
}

}  // namespace
}  // namespace lithona::test
